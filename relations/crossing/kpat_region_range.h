// The coordinate range in which the board figures hand their outlines to the region engine: every point of
// a loop (its arcs by the ends of their monotone pieces), grown by any offset applied to it, must stay within
// +-2^30, which leaves the engine's arithmetic headroom on every side. The front ends (pen outlines, offsets,
// region entries) give nothing for a shape beyond it: that is damaged data (a board is a few metres at
// most; 2^30 units are ten).
#pragma once

#include <cstdint>

class Kg3CurveList;
class Kg3Region;

inline constexpr std::int64_t KpatRegionCoordinateLimit = std::int64_t{1} << 30;

// True when the loop, grown by reach on every side, lies within the limit.
bool KpatLoopInRegionRange(const Kg3CurveList& loop, std::int64_t reach);
// The same for every loop of the region.
bool KpatRegionInRange(const Kg3Region& region, std::int64_t reach);
