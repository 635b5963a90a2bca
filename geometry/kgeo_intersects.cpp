// Intersection tests of the basic figure pairs: segments, boxes, circles and arcs.
#include "geometry/kgeo_intersects.h"

#include <cmath>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"

// Two segments touch when they cross with both parameters in [0, 1]. Parallel segments (within 1.5 times
// the tolerance) touch when they lie on one line and overlap or meet: their distance rounds to 0. This
// also covers a segment of zero length lying on the other.
int KgeoIntersectsLineLine(const KgeoLine& line1, const KgeoLine& line2)
{
    const double d1x = line1.Dx(), d1y = line1.Dy();
    const double d2x = line2.Dx(), d2y = line2.Dy();
    // Converted to double before the subtraction, so that starts far apart cannot overflow the
    // integer type.
    const double wx = static_cast<double>(line2.start.x) - line1.start.x;
    const double wy = static_cast<double>(line2.start.y) - line1.start.y;
    // The cross product of the two directions, 0 for parallel segments and for a segment of zero
    // length. The branch below must come before the divisions by it.
    const double o = d1y * d2x - d1x * d2y;
    if (std::fabs(o) <= 1.5 * KgeoGetTolerance())
        return line1.DistanceToLine(line2) == 0 ? 1 : 0;
    // t is the position of the crossing along line2 and s the one along line1, 0 at the start and
    // 1 at the end. For (0,0)-(10,0) and (5,-5)-(5,5), o is -100 and both come out as 0.5, so the
    // segments touch.
    const double t = (wy * d1x - wx * d1y) / o;
    const double s = (wy * d2x - wx * d2y) / o;
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0 ? 1 : 0;
}

int KgeoIntersectsLineBox(const KgeoLine& line, const KgeoBox& box)
{
    const int startCode = box.OutCode(line.start);
    const int endCode = box.OutCode(line.end);
    if (startCode == 0 || endCode == 0)
        return 1;
    // Both ends lie beyond the same side of the box, so the segment cannot reach it.
    if (startCode & endCode)
        return 0;
    // A segment that passes through the box with both ends outside must cross at least one
    // diagonal, so two tests replace four edges. Against the box (0,0)-(10,10), the segment
    // (-2,7)-(4,13) cuts off one corner: it misses this diagonal but meets the other at (0.5,9.5).
    if (KgeoIntersectsLineLine(line, KgeoLine({box.x1, box.y1}, {box.x2, box.y2})))
        return 1;
    if (box.x1 != box.x2 && box.y1 != box.y2)
        return KgeoIntersectsLineLine(line, KgeoLine({box.x1, box.y2}, {box.x2, box.y1}));
    // A box without width or height is its own first diagonal, so only its two ends are left to
    // check, by rounded distance.
    return line.DistanceToPoint({box.x1, box.y1}) == 0 || line.DistanceToPoint({box.x2, box.y2}) == 0 ? 1 : 0;
}

// A segment of zero length touches the arc when the point lies on it (its rounded distance is 0).
int KgeoIntersectsLineArc(const KgeoLine& line, const KgeoArc& arc)
{
    if (line.start == line.end)
        return arc.DistanceToPoint(line.start) == 0 ? 1 : 0;
    const std::int64_t a = line.DistanceToPoint(arc.start);
    if (a == 0)
        return 1;
    // No point of an arc is farther from its start than the diameter, so a segment beyond that
    // cannot meet it. The extra 2 leaves room for rounding: with radius 10, distances above 22 are
    // rejected.
    if (a > 2 * std::int64_t{arc.radius} + 2)
        return 0;
    KgeoPoint crossings[2];
    const int n = KgeoCrossPointsLineArc(line, arc, crossings);
    for (int i = 0; i < n; ++i) {
        // A crossing counts only when it also projects inside the segment.
        if (line.ProjectsInside(crossings[i]))
            return 1;
    }
    return 0;
}

int KgeoIntersectsBoxBox(const KgeoBox& b1, const KgeoBox& b2)
{
    const std::int64_t t = KgeoGetTolerance();
    // A gap up to the tolerance still touches. With tolerance 1, x ranges 0..10 and 11..20 touch,
    // while 0..10 and 12..20 do not. The 64-bit tolerance keeps the sums from overflowing.
    return b2.x2 + t >= b1.x1 && b1.x2 >= b2.x1 - t && b2.y2 + t >= b1.y1 && b1.y2 >= b2.y1 - t ? 1 : 0;
}

int KgeoIntersectsBoxCircle(const KgeoBox& box, const KgeoCircle& circle)
{
    const std::int64_t r = std::int64_t{circle.radius} + KgeoGetTolerance();
    const KgeoPoint& c = circle.centre;
    if (c.x < box.x1 - r || c.x > box.x2 + r)
        return 0;
    // With the centre above, below or within the box's x range, only the vertical distance
    // matters.
    if (box.x1 <= c.x && c.x <= box.x2)
        return box.y1 - r <= c.y && c.y <= box.y2 + r ? 1 : 0;
    if (box.y1 <= c.y && c.y <= box.y2)
        return 1;
    // The centre is now diagonally off the box and the nearest point is a corner. For the box
    // (0,0)-(10,10) and a centre at (13,14) this is (10,10) at distance 5, so radius 5 touches.
    const KgeoPoint corner{c.x > box.x2 ? box.x2 : box.x1, c.y < box.y1 ? box.y1 : box.y2};
    return KgeoRealPoint(c).DistanceToPoint(corner) <= static_cast<double>(r) ? 1 : 0;
}

int KgeoIntersectsBoxArc(const KgeoBox& box, const KgeoArc& arc)
{
    const std::int64_t a = box.DistanceToPoint(arc.start);
    if (KgeoIsZero(a))
        return 1;
    if (a > 2 * std::int64_t{arc.radius})
        return 0;
    const KgeoLine edges[4] = {KgeoLine({box.x1, box.y1}, {box.x2, box.y1}), KgeoLine({box.x2, box.y2}, {box.x2, box.y1}),
                               KgeoLine({box.x2, box.y2}, {box.x1, box.y2}), KgeoLine({box.x1, box.y1}, {box.x1, box.y2})};
    // The arc starts outside the box, so it can only get in across an edge. A flat box yields
    // zero-length edges, which KgeoIntersectsLineArc tests as points.
    for (const KgeoLine& edge : edges) {
        if (KgeoIntersectsLineArc(edge, arc))
            return 1;
    }
    return 0;
}

int KgeoIntersectsCircleCircle(const KgeoCircle& c1, const KgeoCircle& c2)
{
    // The first cast makes the whole sum floating point, so large radii cannot overflow. A disc
    // inside the other one also passes.
    return static_cast<long double>(c1.radius) + c2.radius + KgeoGetTolerance() >= c1.centre.DistanceSqrt(c2.centre)
               ? 1
               : 0;
}

int KgeoIntersectsCircleArc(const KgeoCircle& circle, const KgeoArc& arc)
{
    // Finds arcs wholly inside the disc, which never cross its rim.
    if (circle.ContainsPoint(arc.start) || circle.ContainsPoint(arc.end))
        return 1;
    KgeoPoint crossings[2];
    return KgeoCrossPointsCircleArc(circle, arc, crossings) > 0 ? 1 : 0;
}

// A segment of zero length touches the circle when the point lies in the disc or on its rim.
int KgeoIntersectsLineCircle(const KgeoLine& line, const KgeoCircle& circle)
{
    if (circle.ContainsPoint(line.start) || circle.ContainsPoint(line.end))
        return 1;
    if (line.start == line.end)
        return circle.KgeoCircle::DistanceToPoint(line.start) == 0 ? 1 : 0;
    KgeoPoint crossings[2];
    return KgeoCrossPointsLineCircle(line, circle, crossings) > 0 ? 1 : 0;
}

int KgeoIntersectsArcArc(const KgeoArc& arc1, const KgeoArc& arc2)
{
    // Each arc stays within its diameter of its own start: with radii 5 and 10, starts more than
    // 30 apart cannot meet.
    const long double reach = 2.0L * arc1.radius + 2.0L * arc2.radius;
    if (arc1.start.DistanceSqrt(arc2.start) > reach)
        return 0;
    KgeoPoint crossings[2];
    return KgeoCrossPointsArcArc(arc1, arc2, crossings) >= 1 ? 1 : 0;
}

// These forward to the single implementation of their pair, so both argument orders give the same
// answer.
int KgeoIntersectsBoxLine(const KgeoBox& box, const KgeoLine& line) { return KgeoIntersectsLineBox(line, box); }
int KgeoIntersectsCircleBox(const KgeoCircle& circle, const KgeoBox& box) { return KgeoIntersectsBoxCircle(box, circle); }
int KgeoIntersectsArcLine(const KgeoArc& arc, const KgeoLine& line) { return KgeoIntersectsLineArc(line, arc); }
int KgeoIntersectsArcCircle(const KgeoArc& arc, const KgeoCircle& circle) { return KgeoIntersectsCircleArc(circle, arc); }
int KgeoIntersectsArcBox(const KgeoArc& arc, const KgeoBox& box) { return KgeoIntersectsBoxArc(box, arc); }
int KgeoIntersectsCircleLine(const KgeoCircle& circle, const KgeoLine& line) { return KgeoIntersectsLineCircle(line, circle); }
