// Stored records of polylines and polygons: see klay_poly_records.h.
#include "model/layout/klay_poly_records.h"

#include "model/layout/klay_vertex_packing.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_swap.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace {

void WritePacked(PkArchive& archive, const std::vector<std::uint32_t>& words)
{
    archive.WriteBe<std::uint32_t>(static_cast<std::uint32_t>(words.size()));
}

void WriteWords(PkArchive& archive, std::vector<std::uint32_t>& words)
{
    if (!words.empty())
        archive.WriteSwapped(words.data(), sizeof(std::uint32_t), words.size());
}

// The W (already read) packed words as stored, read into a buffer of their own that every such read reuses
// (the answer stays valid until the next read): an image not held in memory, or cut short. A buffer grown by
// an unusually large figure is let go by the next ordinary one.
const std::uint8_t* CopyStoredWords(PkArchive& archive, std::size_t bytes)
{
    constexpr std::size_t kKeptBytes = std::size_t(1) << 18;
    static thread_local std::vector<std::uint8_t> buffer;
    if (buffer.capacity() > kKeptBytes && bytes <= kKeptBytes)
        buffer = {};
    buffer.resize(bytes);
    if (bytes > 0)
        archive.Read(buffer.data(), bytes);
    return buffer.data();
}

// The W packed words as stored: where they lie when the image is in memory (every figure of a loaded
// board), else CopyStoredWords'.
inline const std::uint8_t* ReadStoredWords(PkArchive& archive, std::uint32_t wordCount)
{
    const std::size_t bytes = std::size_t(wordCount) * 4;
    if (const std::uint8_t* inPlace = archive.ReadInPlace(bytes))
        return inPlace;
    return CopyStoredWords(archive, bytes);
}

// Room for the records of W packed words (at most W) beyond the reader's own small room, reused by every
// such read; a room grown by an unusually large figure is let go by the next ordinary one.
KpatVertex* LargeRecordRoom(std::uint32_t wordCount)
{
    constexpr std::size_t kKeptRecords = std::size_t(1) << 14;
    static thread_local std::vector<KpatVertex> room;
    if (room.size() > kKeptRecords && wordCount <= kKeptRecords)
        room = {};
    if (room.size() < wordCount)
        room.resize(wordCount);
    return room.data();
}

// Reads W (already read) packed words, unpacks them in one pass and gives an empty figure exactly the
// records they hold, copied into its own block (one allocation); a damaged stream refuses the image. The
// caller sets the figure's other fields afterwards. A track's or a pad's few records are unpacked on the
// stack.
template <class Figure>
void ReadPackedInto(PkArchive& archive, Figure& figure, std::uint32_t wordCount, KlayPackMode mode)
{
    constexpr std::uint32_t kSmallRoom = 64;
    alignas(KpatVertex) std::byte small[kSmallRoom * sizeof(KpatVertex)];   // left unset: every slot used is written
    const std::uint8_t* words = ReadStoredWords(archive, wordCount);
    KpatVertex* records =
        wordCount <= kSmallRoom ? std::launder(reinterpret_cast<KpatVertex*>(small)) : LargeRecordRoom(wordCount);
    const int count = KlayUnpackStoredWords(words, wordCount, mode, records);
    if (count < 0)
        archive.Corrupt();
    if (count == 0)
        return;
    if (figure.AssignRecords(records, count) != 1 || figure.Capacity() != count)
        archive.Corrupt();
}

std::vector<KpatVertex> ReadPlain(PkArchive& archive, std::uint16_t count)
{
    if (std::size_t(count) * KpatVertex::kStoredSize > archive.Remaining())
        archive.Corrupt();
    std::vector<KpatVertex> records(count);
    if (count > 0)   // four big-endian words per record, in one read
        archive.ReadSwapped(records.data(), sizeof(std::int32_t), std::size_t(count) * 4);
    return records;
}

// Gives an empty figure exactly the records read, as its slots, in one block through the figure's own Alloc
// (not grown record by record). The caller sets the figure's other fields afterwards.
template <class Figure>
void Fill(PkArchive& archive, Figure& figure, const std::vector<KpatVertex>& records)
{
    if (records.empty())
        return;
    const auto count = static_cast<int>(records.size());
    if (figure.AssignRecords(records.data(), count) != 1 || figure.Capacity() != count)
        archive.Corrupt();
}

}  // namespace

int KlayWritePolyline(PkArchive& archive, const KpatPolyline& polyline)
{
    for (std::int32_t dash : {polyline.dash1, polyline.dash2, polyline.dash3})
        archive.WriteBe<std::int32_t>(dash);
    std::vector<std::uint32_t> words;
    KlayPackVertices(polyline.Records(), polyline.Capacity(), words, KlayPackMode::Path);
    WritePacked(archive, words);
    archive.WriteBe<std::uint16_t>(polyline.flags);
    WriteWords(archive, words);
    return 1;
}

int KlayReadPolyline(PkArchive& archive, KpatPolyline& polyline)
{
    std::int32_t dashes[3];
    std::uint32_t wordCount = 0;
    std::uint16_t flags = 0;
    // The fixed fields (three dashes, W, flags) decoded where they lie when the image is in memory: every
    // line of a board passes here. Else, or when the image ends among them, read one by one.
    if (const std::uint8_t* fixed = archive.ReadInPlace(18)) {
        for (int i = 0; i < 3; ++i)
            dashes[i] = static_cast<std::int32_t>(PkReadBe32(fixed + 4 * i));
        wordCount = PkReadBe32(fixed + 12);
        flags = PkReadBe16(fixed + 16);
    } else {
        archive.ReadSwapped(dashes, sizeof(std::int32_t), 3);
        wordCount = archive.ReadBe<std::uint32_t>();
        flags = archive.ReadBe<std::uint16_t>();
    }
    if (std::size_t(wordCount) * 4 > archive.Remaining())
        archive.Corrupt();
    ReadPackedInto(archive, polyline, wordCount, KlayPackMode::Path);
    polyline.SetDashPattern(dashes[0], dashes[1], dashes[2]);
    polyline.flags = flags;
    return 1;
}

int KlayReadPolylineOld(PkArchive& archive, KpatPolyline& polyline)
{
    std::int32_t dashes[3];
    archive.ReadSwapped(dashes, sizeof(std::int32_t), 3);
    const std::uint16_t count = archive.ReadBe<std::uint16_t>();
    const std::uint16_t flags = archive.ReadBe<std::uint16_t>();
    Fill(archive, polyline, ReadPlain(archive, count));
    polyline.SetDashPattern(dashes[0], dashes[1], dashes[2]);
    polyline.flags = flags;
    return 1;
}

int KlayWritePolygon(PkArchive& archive, const KpatPolygon& polygon)
{
    archive.WriteBe<std::int32_t>(polygon.penWidth);
    std::vector<std::uint32_t> words;
    KlayPackVertices(polygon.Records(), polygon.Capacity(), words, KlayPackMode::Outline);
    WritePacked(archive, words);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(polygon.flags));
    WriteWords(archive, words);
    return 1;
}

int KlayReadPolygon(PkArchive& archive, KpatPolygon& polygon)
{
    const std::int32_t penWidth = archive.ReadBe<std::int32_t>();
    const std::uint32_t wordCount = archive.ReadBe<std::uint32_t>();
    const std::uint16_t flags = archive.ReadBe<std::uint16_t>();
    if (std::size_t(wordCount) * 4 > archive.Remaining())
        archive.Corrupt();
    ReadPackedInto(archive, polygon, wordCount, KlayPackMode::Outline);
    polygon.penWidth = penWidth;
    polygon.flags = flags;
    return 1;
}

int KlayReadPolygonOld(PkArchive& archive, KpatPolygon& polygon)
{
    const std::int32_t penWidth = archive.ReadBe<std::int32_t>();
    const std::uint16_t count = archive.ReadBe<std::uint16_t>();
    const std::uint16_t flags = archive.ReadBe<std::uint16_t>();
    Fill(archive, polygon, ReadPlain(archive, count));
    polygon.penWidth = penWidth;
    polygon.flags = flags;
    return 1;
}

int KlayReadPolylineOf(PkArchive& archive, KpatPolyline& polyline, int version)
{
    return version < KlayPackedFormatVersion ? KlayReadPolylineOld(archive, polyline) : KlayReadPolyline(archive, polyline);
}

int KlayReadPolygonOf(PkArchive& archive, KpatPolygon& polygon, int version)
{
    return version < KlayPackedFormatVersion ? KlayReadPolygonOld(archive, polygon) : KlayReadPolygon(archive, polygon);
}
