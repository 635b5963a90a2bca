// Reading a field or two of an object that is not loaded, straight from its stored image: a walk over
// many objects that needs only one link of each (a primitive's net reference, say) then loads none of
// them. The caller makes an archive over entry->ImagePosition() of the database named here, reads the
// class word with PkReadClassId and then the fields as the class's stored form lays them out. A walk that
// reads only the first words of small images takes them in place with PkImageHead, and falls back to the
// archive for whatever that does not answer.
#pragma once

#include <cstddef>
#include <cstdint>

class PkArchive;
class PkDatabase;
struct PkRodEntry;

// The open database to read the entry's image from; null for a loaded, deleted or free entry, one
// without an image, or a closed database. Nothing of the entry changes; a damaged image raises as its
// load would.
PkDatabase* PkImageDatabase(const PkRodEntry* entry);
// The class id of the image an archive was just made over (its first word).
std::int32_t PkReadClassId(PkArchive& archive);
// The stored image of an unloaded entry, read in place without an archive: its bytes (the object word
// first) and their count, from the page cache's image of the file or copied into `buffer`. Null when
// PkImageDatabase answers null, or the image does not fit `capacity` or needs the block's full check: the
// caller then reads through an archive, which answers those cases. A damaged block raises as an archive
// over it would, naming the entry's object. `*database` is the database of the image.
const std::uint8_t* PkImageHead(const PkRodEntry* entry, std::uint8_t* buffer, std::size_t capacity,
                                std::uint32_t* bytes, PkDatabase** database);
// The first two words of an unloaded entry's stored image (the object word, then the first field), read
// where they lie when the page cache holds the whole file and the image's block is sound. False when it
// cannot answer so (PkImageDatabase answers null, no image of the file in memory, or a block that is not
// sound): the caller then reads through PkImageHead, which answers or reports those cases. Never raises.
// `*database` is the database of the image.
bool PkImageFirstWords(const PkRodEntry* entry, std::uint32_t* first, std::uint32_t* second, PkDatabase** database);
// The class id of an object word.
std::int32_t PkClassIdOfWord(std::uint32_t word);
