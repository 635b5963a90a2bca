// Stored images of layout objects: see layout_images.h.
#include "testing/layout/layout_images.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_rod_table.h"

#include <algorithm>

namespace {

// An archive in write mode that keeps what is written instead of storing it.
class CaptureArchive : public PkArchive {
public:
    // The base is opened without an image, and Write below replaces the storing one, so the bytes
    // go only to `captured`. The database is still passed on, as the base archive takes one.
    explicit CaptureArchive(PkDatabase* database) : PkArchive(database, 0, kNoImage, kWriteMode) {}
    bool Write(const void* buffer, std::size_t n) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        captured.insert(captured.end(), bytes, bytes + n);
        return true;
    }
    TstBytes captured;
};

}  // namespace

TstBytes TstImageOf(PkObject& object)
{
    return TstCaptured(object.GetDatabase(), [&](PkArchive& archive) { object.Write(archive); });
}

TstBytes TstCaptured(PkDatabase* database, const std::function<void(PkArchive&)>& write)
{
    CaptureArchive archive(database);
    write(archive);
    return archive.captured;
}

// Reads from the start of the image to the end of its block, then drops the first 4 bytes, the
// object word: a block of 12 bytes gives 8. Fewer than 4 bytes give an empty result instead of an
// invalid range.
TstBytes TstStoredImageOf(PkDatabase& database, const PkObject& object)
{
    const PkRodEntry* entry = object.GetRodEntry();
    if (!entry || !entry->HasImage())
        return {};
    PkArchive archive(&database, entry->Id(), entry->ImagePosition(), PkArchive::kReadMode);
    TstBytes bytes(archive.Remaining());
    if (!bytes.empty())
        archive.Read(bytes.data(), bytes.size());
    return bytes.size() >= 4 ? TstBytes(bytes.begin() + 4, bytes.end()) : TstBytes{};
}

bool TstRewritesAsStored(PkDatabase& database, PkObject& object)
{
    const TstBytes written = TstImageOf(object);
    const TstBytes stored = TstStoredImageOf(database, object);
    // Only the front of the stored bytes is compared: 10 written bytes match a stored 12 when the
    // first 10 agree. The size test must come first, since std::equal reads as many stored bytes
    // as were written.
    return stored.size() >= written.size() && std::equal(written.begin(), written.end(), stored.begin());
}

// Cuts fields off the end, the last one first. With 100 current bytes and a table of 16, version
// 1099 gives 96 and version 811 gives 96 - 4 - 16 = 76. Value 2 is removed whatever the version,
// so call it only for versions below 1100, with an image at least as long as the parts removed.
TstBytes TstToeprintImageBefore(const TstBytes& current, std::int32_t version, std::size_t tableBytes)
{
    TstBytes old(current.begin(), current.end() - 4);   // value 2
    if (version < 812)
        old.resize(old.size() - 4 - tableBytes);         // table flag and table
    return old;
}

// From version 802 on the image comes back unchanged; below it the last 4 bytes go, so `current`
// must hold at least that many.
TstBytes TstFootprintImageBefore(const TstBytes& current, std::int32_t version)
{
    return version < 802 ? TstBytes(current.begin(), current.end() - 4) : current;
}
