// Sizing the hole grid of a mesh plane to its outline: the clip box of the hole centres, the alignment of
// the grid origin to the clip box, and a zeroed bitmap that covers the clip box.
#include "pattern/kpat_mesh_plane.h"

#include <cstdint>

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
