// Stored records of the pattern figures: see klay_pat_records.h.
#include "model/layout/klay_pat_records.h"

#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_poly_records.h"
#include "model/layout/klay_string.h"
#include "objectdb/pk_archive.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"

#include <cstring>

namespace {

// Stores a direction as x then y, eight bytes in all. ReadVector takes them back in the same
// order, so the two must change together.
void WriteVector(PkArchive& archive, const KgeoEVector& v)
{
    archive.WriteBe<std::int32_t>(v.x);
    archive.WriteBe<std::int32_t>(v.y);
}

void ReadVector(PkArchive& archive, KgeoEVector& v)
{
    v.x = archive.ReadBe<std::int32_t>();
    v.y = archive.ReadBe<std::int32_t>();
}

// A block of n bytes from the figure's allocator, read from the archive; a length the image cannot back
// or a failed allocation refuses the image.
void* ReadBlock(PkArchive& archive, std::size_t n, const KgeoFigure* allocator)
{
    // An empty block becomes a null pointer without asking the allocator. WriteGrid tests the same
    // pointers for null, so an empty bitmap or record array makes the round trip.
    if (n == 0)
        return nullptr;
    // The length is checked before allocating, so a damaged one cannot request a huge block. The
    // code below relies on Corrupt not returning.
    if (n > archive.Remaining())
        archive.Corrupt();
    void* block = KpatMeshAlloc(n, allocator);
    if (!block)
        archive.Corrupt();
    // The bytes arrive exactly as stored. A caller whose block holds wider values must swap them
    // itself, as ReadGrid does for its shape records.
    archive.Read(block, n);
    return block;
}

// The order of the fields here is the format: ReadGrid reads them back one by one, with no tags to
// resynchronise on. A field added or moved on one side must follow on the other.
void WriteGrid(PkArchive& archive, const KpatMeshGrid& grid)
{
    KlayWritePoint(archive, grid.origin);
    for (std::int32_t size : {grid.pitch, grid.diameter, grid.clearance})
        archive.WriteBe<std::int32_t>(size);
    // The stored length is forced to 0 when there is no bitmap, whatever bitmapSize says. It has
    // to agree with the bytes written further down, or the reader would take later fields for
    // bitmap data.
    archive.WriteBe<std::uint32_t>(grid.bitmap ? grid.bitmapSize : 0);
    archive.WriteBe<std::uint16_t>(grid.bytesPerRow);
    archive.WriteBe<std::uint8_t>(grid.holeShape);
    archive.WriteBe<std::uint8_t>(grid.arrangement);
    if (grid.bitmap && grid.bitmapSize > 0)
        archive.Write(grid.bitmap, grid.bitmapSize);
    archive.WriteBe<double>(grid.arrangeAngle);
    KlayWritePoint(archive, grid.rotationCentre);
    archive.WriteBe<double>(grid.meshAngle);
    archive.WriteBe<std::int32_t>(grid.reserved[0]);
    archive.WriteBe<std::int32_t>(grid.reserved[1]);
    // A count without an array is written as 0, for the same reason as the bitmap length.
    const std::int32_t records = grid.shapeRecords ? grid.shapeRecordCount : 0;
    archive.WriteBe<std::int32_t>(records);
    for (std::int32_t i = 0; i < records; ++i) {
        // Each record is four words, 16 bytes, so three records store 48 bytes after their count.
        const KpatVertex& r = grid.shapeRecords[i];
        for (std::int32_t word : {r.header, r.x, r.y, r.width})
            archive.WriteBe<std::int32_t>(word);
    }
    KlayWriteRecordString(archive, grid.name);
}

// Reads the grid fields into a grid without arrays; its arrays come from the allocator.
void ReadGrid(PkArchive& archive, KpatMeshGrid& grid, const KgeoFigure* allocator)
{
    KlayReadPoint(archive, grid.origin);
    for (std::int32_t* size : {&grid.pitch, &grid.diameter, &grid.clearance})
        *size = archive.ReadBe<std::int32_t>();
    // Held in a local because three smaller fields lie between the length and the bitmap bytes.
    const std::uint32_t bitmapSize = archive.ReadBe<std::uint32_t>();
    grid.bytesPerRow = archive.ReadBe<std::uint16_t>();
    grid.holeShape = archive.ReadBe<std::uint8_t>();
    // Only a grid built in memory carries a transform record behind its bitmap; a stored one has none.
    grid.arrangement = archive.ReadBe<std::uint8_t>() & ~KpatMeshOwnTransform;
    grid.bitmap = static_cast<std::uint8_t*>(ReadBlock(archive, bitmapSize, allocator));
    // The block is exactly as long as the bitmap, since nothing follows the bitmap in a grid that
    // was read.
    grid.bitmapSize = grid.bitmapBlockSize = bitmapSize;
    grid.arrangeAngle = archive.ReadBe<double>();
    KlayReadPoint(archive, grid.rotationCentre);
    grid.meshAngle = archive.ReadBe<double>();
    grid.reserved[0] = archive.ReadBe<std::int32_t>();
    grid.reserved[1] = archive.ReadBe<std::int32_t>();
    // ReadCount is given the stored size of one record, so a count that the rest of the image
    // cannot hold is refused before any allocation.
    const std::uint32_t records = archive.ReadCount(KpatVertex::kStoredSize);
    // The records are read straight into KpatVertex storage, which works only while the structure
    // is laid out as the four stored words. The count is widened first so that the product cannot
    // wrap in 32 bits.
    grid.shapeRecords = static_cast<KpatVertex*>(ReadBlock(archive, std::size_t(records) * sizeof(KpatVertex), allocator));
    grid.shapeRecordCount = static_cast<std::int32_t>(records);
    // Three records mean twelve 32-bit words to swap, in place.
    if (records > 0)
        PkSwapBytes(grid.shapeRecords, sizeof(std::int32_t), std::size_t(records) * 4);   // big-endian words
    // The stored name has no terminator, so a length of 5 takes a block of 6 with the zero added
    // here. A length of 0 leaves the name pointer untouched.
    const std::uint32_t nameLength = archive.ReadCount(1);
    if (nameLength > 0) {
        grid.name = static_cast<char*>(KpatMeshAlloc(std::size_t(nameLength) + 1, allocator));
        if (!grid.name)
            archive.Corrupt();
        archive.Read(grid.name, nameLength);
        grid.name[nameLength] = '\0';
    }
}

// Shared by the current and the old surface form, which differ only in how a polygon is stored.
// The same reader serves the outline and every window.
template <class ReadPolygon>
int ReadSurfaceWith(PkArchive& archive, KpatSurface& surface, ReadPolygon readPolygon)
{
    readPolygon(archive, static_cast<KpatPolygon&>(surface));
    surface.paintWord = archive.ReadBe<std::int32_t>();
    surface.paintWidth = archive.ReadBe<std::int32_t>();
    ReadVector(archive, surface.paintDirection);
    // Taken after the outline has set the flags and before AddWindow can change them; they are put
    // back once the last window is in.
    const std::int32_t flags = surface.flags;
    // Every window stores at least its pen width, its count and its flags.
    const std::uint32_t windows = archive.ReadCount(8);
    // The bound of 8 bytes fits both forms: an old polygon record has 4 + 2 + 2 fixed bytes, a
    // packed one 4 + 4 + 2. With 80 bytes left, at most 10 windows are accepted.
    for (std::uint32_t i = 0; i < windows; ++i) {
        KpatWindow* window = surface.NewWindow();
        if (!window)
            archive.Corrupt();
        // The window joins the surface before its polygon is read, so a refusal midway does not
        // leave it detached.
        surface.AddWindow(window);
        readPolygon(archive, static_cast<KpatPolygon&>(*window));
    }
    surface.flags = flags;
    return 1;
}

template <class ReadSurface>
int ReadMeshPlaneWith(PkArchive& archive, KpatMeshPlane& plane, ReadSurface readSurface)
{
    readSurface(archive, static_cast<KpatSurface&>(plane));
    KlayReadBox(archive, plane.clipBox);
    ReadGrid(archive, plane.grid, &plane);
    // Only the plane's own grid gets this fallback; the grids of its patterns keep an unset centre
    // as read.
    if (!plane.grid.HasRotationCentre())
        plane.ReferencePoint(&plane.grid.rotationCentre);
    // Every pattern stores at least its fixed fields.
    const std::uint32_t patterns = archive.ReadCount(64);
    // Finds the end of the list, so the patterns are appended in stored order behind those already
    // there.
    KpatMeshPattern** tail = &plane.patterns;
    while (*tail)
        tail = &(*tail)->next;
    // An empty pattern takes 68 bytes (64 up to the record count, 4 for the name length), so the
    // bound of 64 refuses no complete record.
    for (std::uint32_t i = 0; i < patterns; ++i) {
        KpatMeshPattern* pattern = KpatMeshPattern::New(&plane);
        if (!pattern)
            archive.Corrupt();
        // The record does not carry this field, so every pattern read gets 1.
        pattern->filled = 1;
        *tail = pattern;
        // Linked before its grid is read, like the windows of a surface.
        tail = &pattern->next;
        KlayReadMeshPattern(archive, *pattern);
    }
    return 1;
}

}  // namespace

// The rectangle's 28 bytes, two widths and a vector of 8 make the 44 bytes of
// KlayBoardRectRecordSize.
int KlayWriteBoardRect(PkArchive& archive, const KpatRectangle& rectangle)
{
    KlayWriteRectangle(archive, rectangle);
    archive.WriteBe<std::int32_t>(rectangle.penWidth);
    archive.WriteBe<std::int32_t>(rectangle.paintWidth);
    WriteVector(archive, rectangle.paintDirection);
    return 1;
}

int KlayReadBoardRect(PkArchive& archive, KpatRectangle& rectangle)
{
    KlayReadRectangle(archive, rectangle);
    rectangle.penWidth = archive.ReadBe<std::int32_t>();
    rectangle.paintWidth = archive.ReadBe<std::int32_t>();
    ReadVector(archive, rectangle.paintDirection);
    return 1;
}

int KlayWriteSquareHole(PkArchive& archive, const KpatSquareHole& hole)
{
    KlayWritePoint(archive, hole.centre);
    WriteVector(archive, hole.direction);
    for (std::int32_t size : {hole.width, hole.height, hole.cornerRadius})
        archive.WriteBe<std::int32_t>(size);
    return 1;
}

int KlayReadSquareHole(PkArchive& archive, KpatSquareHole& hole)
{
    KlayReadPoint(archive, hole.centre);
    ReadVector(archive, hole.direction);
    for (std::int32_t* size : {&hole.width, &hole.height, &hole.cornerRadius})
        *size = archive.ReadBe<std::int32_t>();
    return 1;
}

int KlayWriteThermalLand(PkArchive& archive, const KpatThermalLand& land)
{
    KlayWriteDonut(archive, land);
    archive.WriteBe<std::int16_t>(land.spokeAngle);
    archive.WriteBe<std::int16_t>(land.spokeCount);
    archive.WriteBe<std::int32_t>(land.spokeWidth);
    return 1;
}

int KlayReadThermalLand(PkArchive& archive, KpatThermalLand& land)
{
    KlayReadDonut(archive, land);
    land.spokeAngle = archive.ReadBe<std::int16_t>();
    // The count is bounded on reading only; the writer stores what the land holds. The bounded
    // value may therefore differ from the one in the image.
    land.spokeCount = KpatThermalLand::BoundSpokeCount(archive.ReadBe<std::int16_t>());
    land.spokeWidth = archive.ReadBe<std::int32_t>();
    return 1;
}

int KlayWriteSurface(PkArchive& archive, const KpatSurface& surface)
{
    KlayWritePolygon(archive, surface);
    archive.WriteBe<std::int32_t>(surface.paintWord);
    archive.WriteBe<std::int32_t>(surface.paintWidth);
    WriteVector(archive, surface.paintDirection);
    // The count must equal the number of windows the loop visits, because the reader creates
    // exactly that many.
    archive.WriteBe<std::int32_t>(surface.WindowCount());
    for (const KpatWindow* window = surface.FirstWindow(); window; window = surface.NextWindow(window))
        KlayWritePolygon(archive, *window);
    return 1;
}

int KlayReadSurface(PkArchive& archive, KpatSurface& surface)
{
    return ReadSurfaceWith(archive, surface, KlayReadPolygon);
}

int KlayReadSurfaceOld(PkArchive& archive, KpatSurface& surface)
{
    return ReadSurfaceWith(archive, surface, KlayReadPolygonOld);
}

int KlayReadSurfaceOf(PkArchive& archive, KpatSurface& surface, int version)
{
    // The record holds no mark of its form, so the caller must pass the version of the image.
    // Writing has no such choice: KlayWriteSurface uses the packed form.
    return version < KlayPackedFormatVersion ? KlayReadSurfaceOld(archive, surface) : KlayReadSurface(archive, surface);
}

int KlayWriteMeshPattern(PkArchive& archive, const KpatMeshPattern& pattern)
{
    WriteGrid(archive, pattern.grid);
    return 1;
}

int KlayReadMeshPattern(PkArchive& archive, KpatMeshPattern& pattern)
{
    // The pattern's arrays come from its owner's allocator, so the owner must be set before the
    // call.
    ReadGrid(archive, pattern.grid, pattern.owner);
    return 1;
}

int KlayWriteMeshPlane(PkArchive& archive, const KpatMeshPlane& plane)
{
    KlayWriteSurface(archive, plane);
    KlayWriteBox(archive, plane.clipBox);
    WriteGrid(archive, plane.grid);
    archive.WriteBe<std::int32_t>(plane.PatternCount());
    for (const KpatMeshPattern* pattern = plane.patterns; pattern; pattern = pattern->next)
        KlayWriteMeshPattern(archive, *pattern);
    return 1;
}

int KlayReadMeshPlane(PkArchive& archive, KpatMeshPlane& plane)
{
    return ReadMeshPlaneWith(archive, plane, KlayReadSurface);
}

int KlayReadMeshPlaneOld(PkArchive& archive, KpatMeshPlane& plane)
{
    return ReadMeshPlaneWith(archive, plane, KlayReadSurfaceOld);
}

int KlayReadMeshPlaneOf(PkArchive& archive, KpatMeshPlane& plane, int version)
{
    // The version decides only the form of the outline and windows; clip box, grids and patterns
    // are read alike in both.
    return version < KlayPackedFormatVersion ? KlayReadMeshPlaneOld(archive, plane) : KlayReadMeshPlane(archive, plane);
}
