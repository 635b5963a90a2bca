// Exact order of region curves just right of a column (the sweep's active list) and around a common point
// (the loop tracer's turning order). Curves are monotone pieces: segments and arcs that are monotone in x
// and y, with integer end points and valid circle equations.
//
// A direction class says where a curve heads from a point, counter-clockwise from 315 degrees:
//   0 exactly 315, 1 around +x, 2 exactly 45, 3 around +y, 4 exactly 135, 5 around -x, 6 exactly 225,
//   7 around -y.
// Two curves of one axis class are compared where they meet the probe line half a unit from the point in
// the class's direction (x = c + 1/2 for class 1, y = c + 1/2 for 3, x = c - 1/2 for 5, y = c - 1/2 for 7).
// Every comparison is exact: outward-rounded intervals first, then 128-bit or big integers. No tolerance.
#pragma once

#include <cstdint>

#include "geometry/kg3_arc.h"

inline constexpr int kKg3ImpossibleClass = -999;

// Direction class of a segment or an arc leaving (x, y); the point lies on the curve or next to it.
int Kg3SegmentClass(std::int32_t x, std::int32_t y, const Kg3Segment& segment);
int Kg3ArcClass(std::int32_t x, std::int32_t y, const Kg3Arc& arc);
int Kg3CurveClass(std::int32_t x, std::int32_t y, const Kg3Curve& curve);

// Order of the two curves' crossings with the probe line of an axis class at coordinate c (x for classes
// 1 and 5, y for 3 and 7), in counter-clockwise sense: -1 when a comes first, 1 when b does, 0 when they
// cross the probe at the same point. kKg3ImpossibleClass for a class other than 1, 3, 5, 7.
int Kg3CompareOnProbe(std::int32_t c, int directionClass, const Kg3Curve& a, const Kg3Curve& b);

// -1 when a lies below b just right of the column x, 1 when above, 0 when they coincide there. Both curves
// must span the unit strip right of the column.
int Kg3CompareCurvesAtColumn(std::int32_t x, const Kg3Curve& a, const Kg3Curve& b);

// Negative when a comes first in the counter-clockwise order of directions leaving (x, y) that begins at
// class 0, positive when later, 0 when the two leave along one line or one circle.
int Kg3CompareCurvesAtPoint(std::int32_t x, std::int32_t y, const Kg3Curve& a, const Kg3Curve& b);
