// Stored PkString members: see klay_store_string.h.
#include "model/layout/klay_store_string.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_string.h"

#include <algorithm>
#include <cstring>

// Converts a string to and from a two-byte length followed by the text and its zero. The reader
// binds the heap first, checks the length against the bytes left, and checks the terminator last.
void KlayWriteStoreString(PkArchive& archive, const PkString& string)
{
    // The length field holds at most 65535: a longer text is cut to 65534 bytes and its zero.
    const std::size_t length = std::min<std::size_t>(std::strlen(string.Text()), 0xFFFE);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(length == 0 ? 0 : length + 1));
    if (length == 0)
        return;
    archive.Write(string.Text(), length);
    archive.Write("", 1);
}

void KlayReadStoreString(PkArchive& archive, PkString& string)
{
    if (PkDatabase* database = archive.Database())
        string.SetHeap(database->Heap());
    const auto length = archive.ReadBe<std::uint16_t>();
    if (length == 0) {
        string.Clear();
        return;
    }
    // Tested before the string is sized, so a damaged length cannot ask for memory the image could
    // never fill.
    if (length > archive.Remaining())
        archive.Corrupt();
    if (!string.Resize(length))
        archive.Corrupt();
    archive.Read(string.MutableText(), length);
    // Text() is used as a C string elsewhere, so an unterminated text is cleared before the image
    // is refused.
    if (string.Text()[length - 1] != '\0') {
        string.Clear();
        archive.Corrupt();
    }
}
