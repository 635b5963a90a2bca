// The stored form of a PkString member of a persistent class:
//
//   u16 length counting the terminating zero (0 for an empty text); then that many bytes, the zero included
//
// "abc" is stored as 00 04 61 62 63 00; an empty text as 00 00 and reads back as the shared empty text.
#pragma once

class PkArchive;
class PkString;

void KlayWriteStoreString(PkArchive& archive, const PkString& string);
// Binds the string to the heap of the archive's database and reads the text. A length the image cannot
// hold, or a text without its terminating zero, is a damaged image (PkException).
void KlayReadStoreString(PkArchive& archive, PkString& string);
