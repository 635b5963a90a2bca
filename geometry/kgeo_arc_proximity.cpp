// Distances and nearest points of the arc: to a point, a polyline, a box, a circle, a line and another
// arc. Distances are computed in doubles and rounded half away from zero at the end.
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// The length of a radius: an arc scaled by a negative factor keeps a negative radius (its centre stays
// right), but measures as the same arc.
double Magnitude(std::int32_t radius) { return std::fabs(static_cast<double>(radius)); }

constexpr double kPi = std::numbers::pi;

KgeoPoint Rounded(const KgeoRealPoint& p)
{
    KgeoPoint q{0, 0};
    return q.SetRounded(p);
}

// The arc spans the direction from its centre towards a point: 0 for radius 0 or the point at the centre,
// 1 for a whole circle or a point at an end, else by angles measured from the end that comes first
// counter-clockwise.
int SpansDirection(const KgeoArc& arc, const KgeoRealPoint& c, const KgeoRealPoint& p)
{
    if (arc.radius == 0 || (p.x == c.x && p.y == c.y))
        return 0;
    if (arc.IsFullCircle() || (p.x == arc.start.x && p.y == arc.start.y) || (p.x == arc.end.x && p.y == arc.end.y))
        return 1;
    // A clockwise arc swaps its ends here, so both angles below run counter-clockwise from the
    // same end.
    const KgeoPoint& first = arc.IsClockwise() ? arc.end : arc.start;
    const KgeoPoint& other = arc.IsClockwise() ? arc.start : arc.end;
    const double a = std::atan2(first.y - c.y, first.x - c.x);
    double e = std::atan2(p.y - c.y, p.x - c.x) - a;
    if (e < 0.0)
        e += 2 * kPi;
    // f ends above 0 and at most 2 pi, while e may stay 0, so ends in the same direction count as
    // a full turn. With the first end at 170 degrees and the other at -170, f is -340 + 360 = 20;
    // a point at 180 gives e = 10 and is spanned.
    double f = std::atan2(other.y - c.y, other.x - c.x) - a;
    if (f <= 0.0)
        f += 2 * kPi;
    return e <= f ? 1 : 0;
}

// Distance from the end point to the segment's line when it projects inside the segment.
void OfferProjectedEnd(const KgeoLine& segment, const KgeoPoint& end, double* best)
{
    // A foot outside the segment is left out, because the polyline's vertices are measured
    // separately.
    if (!segment.ProjectsInside(end))
        return;
    const double d = segment.RealDistance(KgeoRealPoint(end));
    if (d < *best)
        *best = d;
}

}  // namespace

// The centre is passed in so that a polyline works it out once and not again per vertex; c has to
// be this arc's own real centre.
int KgeoArc::DistanceAbout(const KgeoPoint& p, const KgeoRealPoint& c) const
{
    if (p == start || p == end)
        return 0;
    if (KgeoIsSamePoint(p, Rounded(c)))
        return KgeoRound(std::fabs(static_cast<double>(radius)));
    const KgeoRealPoint rp(p);
    // In span, the nearest arc point lies on the ray from the centre through p: radius 10 and p 25
    // from the centre give 15. Out of span, the nearer end decides.
    if (KgeoArcInSpanAbout(*this, rp, c))
        return KgeoRound(std::fabs(rp.DistanceTo(c) - Magnitude(radius)));
    const double toStart = rp.DistanceToPoint(start);
    const double toEnd = rp.DistanceToPoint(end);
    return KgeoRound(toStart < toEnd ? toStart : toEnd);
}

int KgeoArc::DistanceToPoint(const KgeoPoint& p) const
{
    return DistanceAbout(p, RealCentre());
}

// Keeps the smallest of three kinds of candidates per segment: its first vertex, the perpendicular
// from the arc's centre, and the perpendiculars from the arc's ends. A crossing ends the search
// with 0. A single point skips the loop and is measured as the last vertex.
int KgeoArc::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    const KgeoRealPoint c = RealCentre();
    const KgeoPoint cr = Rounded(c);
    double best = DBL_MAX;
    for (int i = 0; i + 1 < count; ++i) {
        // A zero-length segment has no direction to project on. Its point is not lost: it is also
        // the next segment's first vertex or the last vertex.
        if (points[i] == points[i + 1])
            continue;
        const KgeoLine segment(points[i], points[i + 1]);
        if (KgeoIntersectsLineArc(segment, *this))
            return 0;
        best = std::fmin(best, DistanceAbout(points[i], c));
        if (segment.ProjectsInside(cr)) {
            KgeoPoint foot{0, 0};
            segment.Foot(&foot, cr);
            // The perpendicular from the centre counts only if it meets the arc on its way to the
            // segment. With the segment 50 from the centre and radius 30 the gap is 20; a segment
            // inside the circle is not reached by this test.
            if (KgeoIntersectsLineArc(KgeoLine(cr, foot), *this))
                best = std::fmin(best, segment.RealDistance(KgeoRealPoint(cr)) - Magnitude(radius));
        }
        OfferProjectedEnd(segment, start, &best);
        OfferProjectedEnd(segment, end, &best);
        if (best <= 0.0)
            return 0;
    }
    // This vertex starts no segment, so the loop has not measured it. It also guarantees that best
    // no longer holds DBL_MAX when it is rounded.
    best = std::fmin(best, DistanceAbout(points[count - 1], c));
    return KgeoRound(best);
}

int KgeoArc::DistanceToBox(const KgeoBox& box) const
{
    // With the start outside the box, an arc that reaches into it has to cross the outline, so the
    // polyline test below covers the remaining cases.
    if (box.ContainsPoint(start))
        return 0;
    const KgeoPoint outline[5] = {{box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1},
                                  {box.x1, box.y1}};
    return DistanceToPolyline(outline, 5);
}

int KgeoArc::DistanceToCircle(const KgeoCircle& circle) const
{
    // The circle counts as a filled disc: an arc 50 from its centre is 30 away for radius 20 and 0
    // for radius 60. The difference is taken in 64 bits so that it cannot overflow.
    const std::int64_t d = std::int64_t{DistanceAbout(circle.centre, RealCentre())} - circle.radius;
    return d <= 0 ? 0 : KgeoClamp32(d);
}

int KgeoArc::DistanceToLine(const KgeoLine& line) const
{
    const KgeoPoint ends[2] = {line.start, line.end};
    return DistanceToPolyline(ends, 2);
}

namespace {

// `inner` lies inside the circle of `outer` (d + r_inner < r_outer): the distance between the rims along
// the line of the centres when both arcs reach that line on the far side; -1 when they do not.
double NestedDistance(const KgeoArc& inner, const KgeoRealPoint& ci, const KgeoArc& outer,
                      const KgeoRealPoint& co, double d)
{
    // The rims come closest in the direction from the outer centre through the inner one, so the
    // outer arc must span it. Concentric arcs have no such direction and get -1.
    if (!SpansDirection(outer, co, ci))
        return -1.0;
    KgeoPoint found[2];
    const KgeoPoint from = Rounded(ci);
    const KgeoPoint to = Rounded(co);
    const int n = inner.PointInDirection(from, to, found);
    bool farSide = n == 2;
    if (n == 1) {
        // A single point may be on either side. With d = 10 and inner radius 4, the far point is
        // 14 from the outer centre and passes, the near one 6 and fails. With d = 3 and radius 10
        // the near point's 7 exceeds d, and only the second condition rejects it.
        const double reach = std::trunc(co.DistanceToPoint(found[0]));
        farSide = d < reach && ci.DistanceToPoint(found[0]) < reach;
    }
    return farSide ? Magnitude(outer.radius) - Magnitude(inner.radius) - d : -1.0;
}

}  // namespace

// Sorts the pair by its circles: apart, one inside the other, or meeting. The first two try the
// gap along the line of the centres; when an arc does not reach that line, answer stays -1 and the
// ends decide.
int KgeoArc::DistanceToArc(const KgeoArc& other) const
{
    const KgeoRealPoint c1 = RealCentre();
    const KgeoRealPoint c2 = other.RealCentre();
    const double r1 = Magnitude(radius);
    const double r2 = Magnitude(other.radius);
    const double d = KgeoRound(c1.DistanceTo(c2));
    double answer = -1.0;
    if (r1 + r2 < d) {
        // Both arcs must face each other: radii 10 and 20 with centres 50 apart then give 20.
        if (InSpanAbout(c2, c1) && other.InSpanAbout(c1, c2))
            answer = d - r1 - r2;
    } else if (d + r1 < r2) {
        answer = NestedDistance(*this, c1, other, c2, d);
    } else if (d + r2 < r1) {
        answer = NestedDistance(other, c2, *this, c1, d);
    } else if (KgeoIntersectsArcArc(*this, other)) {
        return 0;
    }
    if (answer >= 0.0)
        return KgeoRound(answer);
    // No crossing and no gap along the centre line is left here, so each end is measured against
    // the other arc and the smallest value wins.
    const int candidates[] = {DistanceAbout(other.start, c1), DistanceAbout(other.end, c1),
                              other.DistanceAbout(start, c2), other.DistanceAbout(end, c2)};
    int best = candidates[0];
    for (int v : candidates)
        best = v < best ? v : best;
    return best;
}

// Takes the same decisions as DistanceAbout, and also delivers the arc point that belongs to the
// distance.
int KgeoArc::NearestToPointAbout(const KgeoPoint& p, const KgeoRealPoint& c, KgeoPoint* nearest) const
{
    if (p == start || p == end) {
        *nearest = p;
        return 0;
    }
    const KgeoPoint cr = Rounded(c);
    // From the centre no arc point is nearer than another, so the start stands for them all.
    if (KgeoIsSamePoint(p, cr)) {
        *nearest = start;
        return KgeoRound(std::fabs(static_cast<double>(radius)));
    }
    const KgeoRealPoint rp(p);
    if (KgeoArcInSpanAbout(*this, rp, c)) {
        // The negative distance leads from the centre towards p, by the length of the radius. If
        // the rounded result is p itself, 0 is returned so that distance and point agree.
        KgeoLine(cr, p).PointBeforeStart(nearest, -Magnitude(radius));
        if (*nearest == p)
            return 0;
        return KgeoRound(std::fabs(Magnitude(radius) - c.DistanceTo(rp)));
    }
    const double toStart = KgeoSquaredDistance(p, start);
    const double toEnd = KgeoSquaredDistance(p, end);
    *nearest = toEnd < toStart ? end : start;
    return KgeoRound(std::sqrt(toEnd < toStart ? toEnd : toStart));
}

int KgeoArc::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    return NearestToPointAbout(p, RealCentre(), nearest);
}

// Follows DistanceToPolyline but records the points too: first in the pair is the one on the arc,
// second the one on the polyline. Without points the pair is left untouched.
int KgeoArc::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    const KgeoRealPoint c = RealCentre();
    const KgeoPoint cr = Rounded(c);
    double best = DBL_MAX;
    auto offer = [&](double d, const KgeoPoint& onArc, const KgeoPoint& onOther) {
        // The strict comparison keeps the pair found first when distances are equal.
        if (d < best) {
            best = d;
            pair->SetFirst(onArc);
            pair->SetSecond(onOther);
        }
    };
    auto offerVertex = [&](const KgeoPoint& p) {
        KgeoPoint n{0, 0};
        const int d = NearestToPointAbout(p, c, &n);
        offer(d, n, p);
    };
    for (int i = 1; i < count; ++i) {
        if (points[i - 1] == points[i])
            continue;
        const KgeoLine segment(points[i - 1], points[i]);
        KgeoPoint crossings[2];
        if (KgeoCrossPointsLineArc(segment, *this, crossings) > 0) {
            pair->SetFirst(crossings[0]);
            pair->SetSecond(crossings[0]);
            return 0;
        }
        offerVertex(points[i - 1]);
        if (segment.ProjectsInside(cr)) {
            KgeoPoint foot{0, 0};
            segment.Foot(&foot, cr);
            KgeoPoint x[2];
            // Exactly one crossing is required, so that x[0] is the arc point facing the segment.
            if (KgeoCrossPointsArcLine(*this, KgeoLine(cr, foot), x) == 1)
                offer(segment.RealDistance(KgeoRealPoint(cr)) - Magnitude(radius), x[0], foot);
        }
        for (const KgeoPoint& arcEnd : {start, end}) {
            if (!segment.ProjectsInside(arcEnd))
                continue;
            KgeoPoint foot{0, 0};
            segment.Foot(&foot, arcEnd);
            offer(segment.RealDistance(KgeoRealPoint(arcEnd)), arcEnd, foot);
        }
        if (best <= 0.0)
            return 0;
    }
    offerVertex(points[count - 1]);
    return KgeoRound(best);
}
