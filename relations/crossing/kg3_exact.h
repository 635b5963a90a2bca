// Exact integer helpers shared by the region engine's predicates: 128-bit products of coordinates, their
// signs, and the conversion of a 128-bit value into the big integers of the geometry library.
// Widths: coordinates are 32-bit, doubled or quadrupled probe coordinates 35 bits, products of two such
// values 70 bits, and the deepest int128 products below (a 70-bit numerator by a 34-bit denominator) stay
// under 105 bits. Anything with a square root goes through KgeoBigInt (208 bits).
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_circle_equation.h"
#include "geometry/kgeo_interval.h"

using Kg3Int128 = __int128;

inline int Kg3Sign(Kg3Int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// (b - a) x (c - a) exactly: positive when c lies left of the direction a -> b.
inline Kg3Int128 Kg3Cross(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c)
{
    const Kg3Int128 bx = static_cast<std::int64_t>(b.x) - a.x, by = static_cast<std::int64_t>(b.y) - a.y;
    const Kg3Int128 cx = static_cast<std::int64_t>(c.x) - a.x, cy = static_cast<std::int64_t>(c.y) - a.y;
    return bx * cy - by * cx;
}

// The circle of an engine arc as integers: D = -2 cx, E = -2 cy, F = 2 r (a valid circle equation holds
// integers below 2^33 in magnitude).
struct Kg3IntCircle {
    std::int64_t D, E, F;
    explicit Kg3IntCircle(const KgeoCircleEquation& c)
        : D(static_cast<std::int64_t>(c.D)), E(static_cast<std::int64_t>(c.E)), F(static_cast<std::int64_t>(c.F)) {}
    bool operator==(const Kg3IntCircle&) const = default;
};

// A box in doubled coordinates (all integers, so that half-unit bounds are exact), bounds included.
struct Kg3DoubledBox {
    std::int64_t x0, x1, y0, y1;
};

// Whether the circle line (not the disc) passes through the box, exactly: the box's nearest point lies
// inside or on the circle and its farthest corner outside or on it. For doubled values below 2^35.
bool Kg3CircleMeetsBox(const KgeoCircleEquation& circle, const Kg3DoubledBox& box);

KgeoBigInt Kg3BigFrom128(Kg3Int128 v);
// The value as an outward-rounded interval (values beyond 2^53 round once, then widen).
KgeoInterval Kg3IntervalFrom128(Kg3Int128 v);

class Kg3Segment;

// The crossing of two segments in a point inside both, rounded to the nearest integer point (ties up):
// the point Kg3CrossPointSegmentSegment gives, found with 128-bit integers alone. 1 with the point, 0 for
// parallel segments or a crossing that rounds onto an end point or leaves either segment's box.
int Kg3SegmentCrossing128(const Kg3Segment& a, const Kg3Segment& b, KgeoPoint* out);
