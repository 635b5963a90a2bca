// Sizing the hole grid of a mesh plane to its outline: the clip box of the hole centres, the alignment of
// the grid origin to the clip box, and a zeroed bitmap that covers the clip box.
#include "pattern/kpat_mesh_plane.h"

#include <algorithm>
#include <cstdint>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

int KpatMeshPlane::ComputeClipBox()
{
    KgeoBoxRep box;
    if (grid.arrangeAngle == 0.0) {
        BoundingBox(&box);
    } else {
        KpatPolygon frame(static_cast<const KpatPolygon&>(*this));
        frame.Rotate(-grid.arrangeAngle, grid.rotationCentre);
        frame.BoundingBox(&box);
    }
    const std::int64_t margin = std::int64_t{grid.diameter} + 2 * std::int64_t{grid.clearance};
    const std::int64_t w = std::int64_t{box.x2} - box.x1 - margin;
    const std::int64_t h = std::int64_t{box.y2} - box.y1 - margin;
    if (box.x2 == KpatMeshUnset || w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) {
        clipBox.x2 = KpatMeshUnset;
        return 0;
    }
    clipBox.Set(box);
    clipBox.SetWidth(static_cast<std::int32_t>(w), 1);
    clipBox.SetHeight(static_cast<std::int32_t>(h), 4);
    return 1;
}

int KpatAlignGridX(const KgeoBox& box, std::int32_t pitch, std::int32_t* originX)
{
    if (*originX == KpatMeshUnset || box.x2 == KpatMeshUnset || pitch <= 0)
        return 0;
    const std::int64_t steps = (std::int64_t{box.x1} - *originX) / pitch;
    *originX = KgeoClamp32(*originX + pitch * steps);
    return 1;
}

namespace {

// One axis of the origin alignment: an origin below the box's low side moves to the first grid line at or
// above (low - 2t); one inside the box moves back towards the low side by whole pitches.
std::int32_t AlignedAxis(std::int32_t origin, std::int32_t low, std::int32_t pitch)
{
    std::int64_t e = std::int64_t{low} - origin;
    if (e > 0)
        e += pitch - 2 * std::int64_t{KgeoGetTolerance()};
    return KgeoClamp32(origin + pitch * (e / pitch));
}

}  // namespace

int KpatMeshPlane::AlignGridOrigin()
{
    if (!grid.HasOrigin() || clipBox.x2 == KpatMeshUnset || grid.pitch <= 0)
        return 0;
    grid.origin = {AlignedAxis(grid.origin.x, clipBox.x1, grid.pitch), AlignedAxis(grid.origin.y, clipBox.y1, grid.pitch)};
    return 1;
}

void KpatAlignPatternOrigin(const KgeoBox& box, KgeoPoint* origin, std::int32_t pitch)
{
    if (origin->x == KpatMeshUnset || box.x2 == KpatMeshUnset || pitch <= 0)
        return;
    *origin = {AlignedAxis(origin->x, box.x1, pitch), AlignedAxis(origin->y, box.y1, pitch)};
}

int KpatMeshPlane::AllocateBitmap()
{
    constexpr std::uint64_t kMaxBitmapSize = 500000;
    const std::int64_t p = grid.pitch;
    if (p <= 0 || !grid.HasOrigin() || clipBox.x2 == KpatMeshUnset)
        return KReportSevereError(KgeoStatusNoMemory);
    const std::int64_t columns = (std::int64_t{clipBox.x2} - grid.origin.x) / p;
    std::int64_t bytesPerRow = 0, rows = 0;
    if ((grid.arrangement & ~KpatMeshOwnTransform) == KpatMeshFourPoints) {
        bytesPerRow = (columns + 8) >> 3;
        rows = (std::int64_t{clipBox.y2} - grid.origin.y) / p + 1;
    } else {
        const std::int64_t half = p >> 1;
        bytesPerRow = (columns + 9) >> 3;
        rows = half > 0 ? (std::int64_t{clipBox.y2} - grid.origin.y) / half + 2 : 0;
    }
    const std::int64_t size = bytesPerRow * rows;
    if (columns < 0 || bytesPerRow <= 0 || bytesPerRow > 0xFFFF || rows <= 0 || size > static_cast<std::int64_t>(kMaxBitmapSize))
        return KReportSevereError(KgeoStatusNoMemory);
    auto* bitmap = static_cast<std::uint8_t*>(Alloc(static_cast<std::size_t>(size)));
    if (bitmap == nullptr)
        return KReportSevereError(KgeoStatusNoMemory);
    std::fill(bitmap, bitmap + size, std::uint8_t{0});
    KpatMeshFree(grid.bitmap, this);
    grid.bitmap = bitmap;
    grid.bitmapSize = grid.bitmapBlockSize = static_cast<std::uint32_t>(size);
    grid.bytesPerRow = static_cast<std::uint16_t>(bytesPerRow);
    return 1;
}
