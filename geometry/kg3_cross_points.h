// Exact crossing points of the region curves: segment with segment and segment with arc (the circle with
// circle computation is in geometry/kgeo_circle_equation.h). Each crossing is the correctly rounded image
// of the exact crossing (nearest integer point, ties up), so loops built from them stay consistent:
//   1. the number of crossings is decided by a floating filter with an exact fallback;
//   2. each crossing is bounded by outward-rounded intervals, recomputed more precisely when an interval
//      is 1/8 unit wide or more;
//   3. each coordinate is rounded; a half-integer inside its interval is decided with big integers;
//   4. only crossings inside both curves are kept.
// Intermediate widths: coordinates are 32-bit, so direction vectors need 33 bits, cross products 66 and
// the doubled rounding decisions up to about 206 bits, inside the 208 of KgeoBigInt.
#pragma once

#include "geometry/kg3_arc.h"

// 1 with the crossing point, 0 when the segments do not cross in an interior point of both (parallel and
// collinear segments have no single crossing point).
int Kg3CrossPointSegmentSegment(const Kg3Segment& first, const Kg3Segment& second, KgeoPoint* point);
// The crossings inside the arc's span and inside the segment, the one farther along the segment first.
int Kg3CrossPointsSegmentArc(const Kg3Segment& segment, const Kg3Arc& arc, KgeoPoint* first, KgeoPoint* second);
// The crossing points Kg3CrossPoints starts from, before its span tests: of two circles, of a segment's
// line and a circle, or of two segments (already inside both); the count 0 to 2. Kg3CrossPoints keeps
// those that pass Kg3InBothSpans, in this order, so that callers with cheaper tests of their own can run
// them first.
int Kg3CrossCandidates(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint* p1, KgeoPoint* p2);
// Inside each curve: within an arc's angular span (not an end point), inside a segment (HasInteriorPoint).
bool Kg3InBothSpans(const Kg3Curve& a, const Kg3Curve& b, const KgeoPoint& p);
// The number of crossings of the segment's infinite line with a circle: 0, 1 (tangent) or 2, exact.
int Kg3LineCircleCrossCount(const Kg3Segment& segment, const KgeoCircleEquation& circle);
