// The inner side of a wide polyline's join: the corner point of its two offset lines, unless that corner
// lies too far from the vertex for the segments there, when the side keeps its two offset points instead.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "graphics/kgr_point_helpers.h"

// Whether the corner m lies too far from the vertex p: the shorter segment's squared length below m's
// distance from p (truncated to a whole number when `truncate`). Most corners lie within a pixel or two of
// their vertex and most segments are several pixels long: a squared distance not above the squared length
// settles it without the root, since the distance of whole points is at most its square (exact in a double
// while both spans are below 2^26).
inline bool KgrCornerTooFar(const KgeoPoint& p, const KgeoPoint& m, std::int64_t shortestSquared, bool truncate)
{
    constexpr std::int64_t kExact = std::int64_t{1} << 26;
    const std::int64_t dx = std::int64_t{m.x} - p.x, dy = std::int64_t{m.y} - p.y;
    if (dx > -kExact && dx < kExact && dy > -kExact && dy < kExact && dx * dx + dy * dy <= shortestSquared)
        return false;
    double distance = KgrDistance(p, m);
    if (truncate)
        distance = std::trunc(distance);
    return static_cast<double>(shortestSquared) < distance;
}
