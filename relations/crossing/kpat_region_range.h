// The coordinate range in which the board figures hand their outlines to the region engine: the sweep
// subtracts coordinates of one column from another in 32 bits, so every point of a shape, grown by any
// offset applied to it, must stay within +-2^30. The front ends (pen outlines, offsets, region entries)
// give nothing for a shape beyond it (damaged data: a board is a few metres at most, 2^30 units are ten).
#pragma once

#include <cstdint>

#include "geometry/kgeo_box_rep.h"

inline constexpr std::int64_t KpatRegionCoordinateLimit = std::int64_t{1} << 30;

// True when the box, grown by reach on every side, lies within the limit.
inline bool KpatInRegionRange(const KgeoBoxRep& box, std::int64_t reach)
{
    const std::int64_t r = reach < 0 ? -reach : reach;
    return std::int64_t{box.x1} - r >= -KpatRegionCoordinateLimit && std::int64_t{box.y1} - r >= -KpatRegionCoordinateLimit &&
           std::int64_t{box.x2} + r <= KpatRegionCoordinateLimit && std::int64_t{box.y2} + r <= KpatRegionCoordinateLimit;
}
