// Cutters of board surfaces for output devices that cannot fill an area with holes: strips along the
// painting angle (KpatSurface::PaintStrips), a cut along a polyline (KpatSurface::SplitByPolyline), and a cut
// into an upper and a lower half at the middle line with the windows opened up (KpatSurface::SplitAtMiddle,
// KpatPolygon::SplitAtLine); and the exact box of an outline with arcs. Pieces are new surfaces appended to
// a caller's list, carrying the source's pen width, painting width and painting angle.
#pragma once

#include <cstdint>

#include "geometry/kgeo_box.h"

class KpatPolygon;

// The x range within which the outer outline was cut; the windows are cut within it too. Both values
// 0x7fffffff while it is unset (before the outer outline).
struct KpatCutRange {
    std::int32_t left = 0x7fffffff;
    std::int32_t right = 0x7fffffff;
    bool IsSet() const { return left != 0x7fffffff || right != 0x7fffffff; }
};

// The box of the outline: lines by their ends, arcs by their exact extent (a double-precision arc, its
// extreme points rounded); all four values 0x7fffffff for an outline without elements.
KgeoBox KpatPolygonArcBox(const KpatPolygon& polygon);
// 1 when a proper element of the outline passes through the point (distance 0).
int KpatPointOnOutline(const KgeoPoint& point, const KpatPolygon& polygon);
