// Crossing points of segments, circles and arcs.
#include "geometry/kgeo_cross_point.h"

#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_tolerance.h"

int KgeoCrossPointLineLine(const KgeoLine& line1, const KgeoLine& line2, KgeoPoint* point)
{
    return KgeoLineEqu(line1.start, line1.end).CrossPoint(KgeoLineEqu(line2.start, line2.end), point);
}

int KgeoCrossPointsLineCircle(const KgeoLine& line, const KgeoCircle& circle, KgeoPoint* points)
{
    return KgeoLineEqu(line.start, line.end).CrossCircleBounded(circle, points, nullptr);
}

int KgeoCrossPointsCircleLine(const KgeoCircle& circle, const KgeoLine& line, KgeoPoint* points)
{
    return KgeoCrossPointsLineCircle(line, circle, points);
}

int KgeoCrossPointsSegmentArc(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoArc& arc, KgeoPoint* points)
{
    // Checked before any crossing is computed, so -1 stays distinct from 0, which means no
    // crossing. KgeoCrossPointsLineArc and KgeoCrossPointsArcLine pass this answer on, so their
    // callers must not use the result as a count before testing its sign.
    if (!arc.HasCentreVector())
        return -1;
    return KgeoLineEqu(p1, p2).CrossArcBounded(arc, points, nullptr);
}

int KgeoCrossPointsLineArc(const KgeoLine& line, const KgeoArc& arc, KgeoPoint* points)
{
    return KgeoCrossPointsSegmentArc(line.start, line.end, arc, points);
}

int KgeoCrossPointsArcLine(const KgeoArc& arc, const KgeoLine& line, KgeoPoint* points)
{
    return KgeoCrossPointsSegmentArc(line.start, line.end, arc, points);
}

int KgeoArc::CrossLine(const KgeoLine& line, KgeoPoint* points) const
{
    KgeoPoint found[2];
    const int k = KgeoLineEqu(line.start, line.end).CrossArcBounded(*this, found, nullptr);
    int kept = 0;
    // Only counts of 1 or 2 are used; any other answer, a negative one included, ends as 0. The
    // candidates go through a local array because the filter below may drop the first and keep the
    // second, which must then move to points[0].
    if (k == 1 || k == 2) {
        for (int i = 0; i < k; ++i) {
            if (line.ProjectsInside(found[i]))
                points[kept++] = found[i];
        }
    }
    return kept;
}

int KgeoCrossPointsCircleCircle(const KgeoCircle& c1, const KgeoCircle& c2, KgeoPoint* points)
{
    // Equal centres would make d zero and the divisions below invalid. Coinciding circles also
    // answer 0 here, so callers that care about them must check beforehand, as the arc functions
    // do.
    if (c1.centre == c2.centre)
        return 0;
    const double x1 = c1.centre.x, y1 = c1.centre.y;
    const double vx = static_cast<double>(c2.centre.x) - x1;
    const double vy = static_cast<double>(c2.centre.y) - y1;
    const double d = std::sqrt(vx * vx + vy * vy);
    const double ux = vx / d, uy = vy / d;
    const double r1 = c1.radius, r2 = c2.radius;
    // Zero means the smaller circle touches the larger from inside, positive means it lies wholly
    // within. With radii 10 and 4 and centres (0,0) and (6,0), 6 - 6 = 0 and the touching point is
    // (10,0).
    const double inside = std::fabs(r1 - r2) - d;
    if (KgeoIsZeroDouble(inside)) {
        // The touching point lies on the far side of the smaller circle's centre, seen from the
        // larger one's, so it is measured from the larger circle. With the radii swapped to 4 and
        // 10, it is 6 - 10 = -4, giving (-4,0).
        if (r1 > r2)
            points[0] = {KgeoRound(x1 + r1 * ux), KgeoRound(y1 + r1 * uy)};
        else
            points[0] = {KgeoRound(c2.centre.x - r2 * ux), KgeoRound(c2.centre.y - r2 * uy)};
        return 1;
    }
    if (inside > 0.0)
        return 0;
    const double apart = r1 + r2 - d;
    if (KgeoIsZeroDouble(apart)) {
        points[0] = {KgeoRound(x1 + r1 * ux), KgeoRound(y1 + r1 * uy)};
        return 1;
    }
    if (apart < 0.0)
        return 0;
    // Law of cosines for the angle at C1 between the centre line and a crossing. Here |r1 - r2| <
    // d < r1 + r2, so r1 and d are positive. Radii 5 and 5 with centres (0,0) and (6,0) give 36 /
    // 60 = 0.6, sinA 0.8, and the points (3,4) and (3,-4).
    double cosA = (d * d + r1 * r1 - r2 * r2) / (2.0 * r1 * d);
    // Rounding can push the quotient just past 1 or -1, and the square root below would then be of
    // a negative number.
    cosA = cosA < -1.0 ? -1.0 : (cosA > 1.0 ? 1.0 : cosA);
    const double sinA = std::sqrt(1.0 - cosA * cosA);
    // u turned by +a (left of C1 -> C2), then by -a.
    points[0] = {KgeoRound(x1 + r1 * (ux * cosA - uy * sinA)), KgeoRound(y1 + r1 * (uy * cosA + ux * sinA))};
    points[1] = {KgeoRound(x1 + r1 * (ux * cosA + uy * sinA)), KgeoRound(y1 + r1 * (uy * cosA - ux * sinA))};
    return 2;
}

int KgeoCrossPointsCircleArc(const KgeoCircle& circle, const KgeoArc& arc, KgeoPoint* points)
{
    if (!arc.HasCentreVector())
        return -1;
    const KgeoCircle arcCircle(arc.Centre(), arc.radius);
    // On a shared circle the whole arc is common, so its two ends stand for it. This must come
    // before the general case, which yields nothing for equal centres.
    if (KgeoIsSamePoint(circle.centre, arcCircle.centre)) {
        if (!KgeoIsEqual(circle.radius, arc.radius))
            return 0;
        points[0] = arc.start;
        points[1] = arc.end;
        return 2;
    }
    KgeoPoint found[2];
    const int n = KgeoCrossPointsCircleCircle(circle, arcCircle, found);
    const KgeoRealPoint c = arc.RealCentre();
    int kept = 0;
    // Runs backwards, so the crossing right of the line from the circle's centre to the arc's
    // centre is written first, the reverse of KgeoCrossPointsCircleCircle.
    for (int i = n - 1; i >= 0; --i) {
        if (arc.InSpanAbout(KgeoRealPoint(found[i]), c))
            points[kept++] = found[i];
    }
    return kept;
}

namespace {

// The ends of the common part of two arcs of one circle.
int OverlapEnds(const KgeoArc& a1, const KgeoArc& a2, KgeoPoint* points)
{
    // With a1 from 0 to 90 degrees and a2 from 45 to 135, a2 starts inside a1 but ends outside,
    // and a1.start is not on a2, so the common part is 45 to 90. The a1.start branch serves arcs
    // running in opposite directions, such as a2 from 45 back to -45, which share 0 to 45.
    if (a1.InSpan(a2.start)) {
        points[0] = a2.start;
        if (a1.InSpan(a2.end))
            points[1] = a2.end;
        else if (a2.InSpan(a1.start))
            points[1] = a1.start;
        else
            points[1] = a1.end;
    } else {
        if (!a1.InSpan(a2.end))
            return 0;
        points[0] = a2.end;
        points[1] = a2.InSpan(a1.start) ? a1.start : a1.end;
    }
    // Arcs that meet only at one end yield the same point twice, which is reported as one.
    return points[0] == points[1] ? 1 : 2;
}

}  // namespace

int KgeoCrossPointsArcArc(const KgeoArc& a1, const KgeoArc& a2, KgeoPoint* points)
{
    const KgeoCircle c1(a1.Centre(), a1.radius);
    const KgeoCircle c2(a2.Centre(), a2.radius);
    if (!KgeoIsSamePoint(c1.centre, c2.centre)) {
        KgeoPoint found[2];
        const int n = KgeoCrossPointsCircleCircle(c1, c2, found);
        const KgeoRealPoint r1 = a1.RealCentre();
        const KgeoRealPoint r2 = a2.RealCentre();
        int kept = 0;
        for (int i = n - 1; i >= 0; --i) {
            const KgeoRealPoint x(found[i]);
            // A crossing of the full circles counts only when both arcs cover it, each judged
            // about its own real centre.
            if (a1.InSpanAbout(x, r1) && a2.InSpanAbout(x, r2))
                points[kept++] = found[i];
        }
        return kept;
    }
    if (KgeoIsEqual(a1.radius, a2.radius))
        return OverlapEnds(a1, a2, points);
    return 0;
}

int KgeoCircleSpanAtY(const KgeoRealPoint& centre, std::int32_t radius, std::int32_t y, KgeoBoxRep* span)
{
    const double e = std::fabs(centre.y - y);
    const double r = radius;
    if (e >= r + 1.0)
        return 0;
    // Within one unit of the rim the chord is collapsed to the centre's x, yet the answer is still
    // 2. For radius 5 about (0,0), row 5 gives x1 = x2 = 0, while row 3 gives w = sqrt(2 * 8) = 4
    // and the span 4 to -4, right end first.
    if (e > r - 1.0) {
        span->x1 = span->x2 = KgeoRound(centre.x);
    } else {
        const double w = std::sqrt((r - e) * (r + e));
        span->x1 = KgeoRound(centre.x + w);
        span->x2 = KgeoRound(centre.x - w);
    }
    span->y1 = span->y2 = y;
    return 2;
}
