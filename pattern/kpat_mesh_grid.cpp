// The mesh hole grid: bitmap addressing, hole centres in the grid frame and the world, the transform
// record behind the bitmap, and the storage of the grid's arrays.
#include "pattern/kpat_mesh_grid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_vertex.h"

// Locates the holes of a mesh grid and manages the storage of its arrays. A row and column select
// a bit of the bitmap, FrameCentre gives the position before any turn, and ToWorld applies the
// arrange angle. OwnTransform reads the record that may follow the bitmap in the same block. A
// block must be freed with the allocator that supplied it, as that argument alone chooses between
// the figure and the default heap.
bool KpatMeshGrid::IsHole(std::uint32_t row, std::uint32_t column) const
{
    // A column past the row end would otherwise address a bit of the next row.
    if (bitmap == nullptr || bytesPerRow == 0 || column / 8 >= bytesPerRow)
        return false;
    const std::uint64_t byte = std::uint64_t{row} * bytesPerRow + column / 8;
    return byte < bitmapSize && (bitmap[byte] & (0x80u >> (column % 8))) != 0;
}

KgeoPoint KpatMeshGrid::FrameCentre(std::int64_t row, std::int64_t column) const
{
    const std::int64_t h = pitch >> 1;
    std::int64_t x = std::int64_t{origin.x} + column * pitch;
    std::int64_t y = std::int64_t{origin.y} + row * pitch;
    if (IsStaggered()) {
        // With pitch 100 and origin (0, 0), column 0 lies at (-50, -50) in row 0, at (0, 0) in row
        // 1 and at (-50, 50) in row 2.
        y = std::int64_t{origin.y} + (row - 1) * h;
        if (row % 2 == 0)
            x -= h;
    }
    return {KgeoClamp32(x), KgeoClamp32(y)};
}

KgeoPoint KpatMeshGrid::ToWorld(const KgeoPoint& g) const
{
    KgeoPoint w = g;
    // Skipping a zero angle also keeps a rotation centre that was never set out of the
    // calculation.
    if (arrangeAngle != 0.0)
        w.RotateAbout(arrangeAngle, rotationCentre);
    return w;
}

KgeoPoint KpatMeshGrid::ToFrame(const KgeoPoint& w) const
{
    KgeoPoint g = w;
    if (arrangeAngle != 0.0)
        g.RotateAbout(-arrangeAngle, rotationCentre);
    return g;
}

int KpatMeshGrid::OwnTransform(KpatMeshGridTransform* out) const
{
    if ((arrangement & KpatMeshOwnTransform) == 0)
        return 0;
    // Summed in 64 bits so that a huge bitmapSize cannot wrap and pass the test.
    const std::uint64_t needed = std::uint64_t{bitmapSize} + sizeof(KgeoAffine) + sizeof(double);
    if (bitmap == nullptr || bitmapBlockSize < needed)
        return KReportError(KgeoStatusNullDirection) - 1;
    KpatMeshGridTransform record;
    // Copied bytewise because bitmapSize can be any number, so the record may be unaligned.
    std::memcpy(&record.transform, bitmap + bitmapSize, sizeof(KgeoAffine));
    std::memcpy(&record.holeAngle, bitmap + bitmapSize + sizeof(KgeoAffine), sizeof(double));
    const KgeoAffine& t = record.transform;
    const bool signsValid = (t.xsign == 1 || t.xsign == -1) && (t.ysign == 1 || t.ysign == -1);
    // The caller's record is written only after these checks, so a damaged one leaves it
    // untouched.
    if (!signsValid || t.ratio.den == 0 || !std::isfinite(t.angle) || !std::isfinite(record.holeAngle))
        return KReportError(KgeoStatusNullDirection) - 1;
    *out = record;
    return 1;
}

void* KpatMeshAlloc(std::size_t size, const KgeoFigure* allocator)
{
    return allocator != nullptr ? allocator->Alloc(size) : std::malloc(size);
}

void KpatMeshFree(void* block, const KgeoFigure* allocator)
{
    if (block == nullptr)
        return;
    if (allocator != nullptr)
        allocator->Free(block);
    else
        std::free(block);
}

namespace {

// A copy of n bytes in a new block; null for none. *failed is set when the block cannot be allocated.
void* CopyBlock(const void* from, std::size_t n, const KgeoFigure* allocator, bool* failed)
{
    if (from == nullptr || n == 0)
        return nullptr;
    void* block = KpatMeshAlloc(n, allocator);
    // The flag is only ever set, so one flag can collect the outcome of several copies.
    if (block == nullptr) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(block, from, n);
    return block;
}

}  // namespace

int KpatMeshGridCopyArrays(KpatMeshGrid& to, const KpatMeshGrid& from, const KgeoFigure* allocator)
{
    bool failed = false;
    // Copying the whole block takes along a transform record stored behind the bitmap.
    const std::uint32_t blockSize = from.bitmapBlockSize > from.bitmapSize ? from.bitmapBlockSize : from.bitmapSize;
    to.bitmap = static_cast<std::uint8_t*>(CopyBlock(from.bitmap, blockSize, allocator, &failed));
    to.bitmapBlockSize = to.bitmap != nullptr ? blockSize : 0;
    // A negative count becomes 0 bytes here instead of converting to an enormous size.
    const std::size_t recordBytes = from.shapeRecordCount > 0 ? sizeof(KpatVertex) * static_cast<std::size_t>(from.shapeRecordCount) : 0;
    to.shapeRecords = static_cast<KpatVertex*>(CopyBlock(from.shapeRecords, recordBytes, allocator, &failed));
    to.shapeRecordCount = to.shapeRecords != nullptr ? from.shapeRecordCount : 0;
    to.name = static_cast<char*>(CopyBlock(from.name, from.name != nullptr ? std::strlen(from.name) + 1 : 0, allocator, &failed));
    if (!failed)
        return 1;
    // All three copies have been tried by now, so each pointer in `to` is new or null and freeing
    // cannot touch the arrays of `from`.
    KpatMeshGridFreeArrays(to, allocator);
    return KReportSevereError(KgeoStatusNoMemory);
}

void KpatMeshGridFreeArrays(KpatMeshGrid& grid, const KgeoFigure* allocator)
{
    KpatMeshFree(grid.bitmap, allocator);
    KpatMeshFree(grid.shapeRecords, allocator);
    KpatMeshFree(grid.name, allocator);
    // Null pointers make a repeated call harmless, and zero sizes make RowCount return 0.
    grid.bitmap = nullptr;
    grid.bitmapSize = grid.bitmapBlockSize = 0;
    grid.bytesPerRow = 0;
    grid.shapeRecords = nullptr;
    grid.shapeRecordCount = 0;
    grid.name = nullptr;
}
