// Distances and nearest points of the line figure: to a point, to a polyline and to another line.
#include <cfloat>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"

namespace {

// Remembers the best candidate of a nearest-pair walk; a later candidate must be strictly nearer.
struct BestPair {
    double distance = DBL_MAX;
    KgeoBoxRep pair;

    void Offer(double d, const KgeoPoint& onThis, const KgeoPoint& onOther)
    {
        if (d < distance) {
            distance = d;
            pair.SetFirst(onThis);
            pair.SetSecond(onOther);
        }
    }
};

// Nearest point of `line` to p offered as a candidate; swapped tells which figure the line is.
void OfferNearest(BestPair* best, const KgeoLine& line, const KgeoPoint& p, bool lineIsThis)
{
    KgeoPoint nearest{0, 0};
    const int d = line.KgeoLine::NearestToPoint(p, &nearest);   // the segment's, also for an oblong
    // The first point of a pair lies on this figure and the second on the other one, so the roles
    // are exchanged when the line belongs to the polyline.
    if (lineIsThis)
        best->Offer(d, nearest, p);
    else
        best->Offer(d, p, nearest);
}

// Nearest point on an axis-parallel line, run along one axis: v the point's coordinate on the running
// axis, a and b the line's start and end values there.
int NearestOnAxis(const KgeoLine& line, const KgeoPoint& p, bool vertical, KgeoPoint* nearest)
{
    const std::int32_t a = vertical ? line.start.y : line.start.x;
    const std::int32_t b = vertical ? line.end.y : line.end.x;
    const std::int32_t v = vertical ? p.y : p.x;
    // The line may run in either direction along its axis, so both orders of a and b are tested.
    if ((a <= v && v <= b) || (b <= v && v <= a)) {
        *nearest = vertical ? KgeoPoint{line.start.x, p.y} : KgeoPoint{p.x, line.start.y};
        const std::int64_t across = vertical ? std::int64_t{p.x} - line.start.x : std::int64_t{p.y} - line.start.y;
        return KgeoClamp32(std::llabs(across));
    }
    // Before the start depends on the running direction: for a line from 10 to 2, v = 12 lies
    // before the start and v = 1 beyond the end.
    const bool beforeStart = a < b ? v < a : v > a;
    *nearest = beforeStart ? line.start : line.end;
    return KgeoRound(KgeoRealPoint(p).DistanceToPoint(*nearest));
}

}  // namespace

int KgeoLine::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    // Points, vertical lines and horizontal lines are settled first, so only slanted lines need
    // the projection below.
    if (start == end) {
        *nearest = start;
        return KgeoRound(KgeoRealPoint(p).DistanceToPoint(start));
    }
    if (start.x == end.x)
        return NearestOnAxis(*this, p, true, nearest);
    if (start.y == end.y)
        return NearestOnAxis(*this, p, false, nearest);
    const KgeoRealPoint rp(p);
    switch (ProjectionZone(rp)) {
    case 1:
        Foot(nearest, p);
        // The distance is taken from the real line and not from the rounded foot, so it may differ
        // slightly from the distance to *nearest.
        return KgeoRound(RealDistance(rp));
    case 0:
        *nearest = start;
        return KgeoRound(rp.DistanceToPoint(start));
    default:
        *nearest = end;
        return KgeoRound(rp.DistanceToPoint(end));
    }
}

int KgeoLine::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    // On this exit the pair is not written.
    if (!points || count < 1)
        return KgeoNoDistance;
    BestPair best;
    for (int i = 0; i + 1 < count; ++i) {
        // An edge without length has no direction to intersect with. If all points coincide, the
        // offer after the loop still supplies the answer.
        if (points[i] == points[i + 1])
            continue;
        const KgeoLine q(points[i], points[i + 1]);
        double s = 0.0;
        double u = 0.0;
        if (IntersectParams(q, &s, &u)) {
            // Touching at an end counts as crossing. Both points of the pair are then the same
            // rounded point, and no later edge can be nearer.
            if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0) {
                const KgeoPoint x = KgeoLineEqu(start, end).RoundedPointAt(s);
                pair->SetFirst(x);
                pair->SetSecond(x);
                return 0;
            }
            // For segments that do not cross, only an end on the side of the crossing of their
            // lines can be nearest: with s = 1.3 and u = 0.5 that is the end of this line. There
            // is no branch for u > 1 because the end of this edge is the start of the next one,
            // and the last point is offered after the loop.
            if (s < 0.0)
                OfferNearest(&best, q, start, false);
            else if (s > 1.0)
                OfferNearest(&best, q, end, false);
            if (u < 0.0)
                OfferNearest(&best, *this, q.start, true);
        } else {
            // Parallel lines have no crossing to choose a side, so both ends of this line and the
            // start of the edge are offered.
            OfferNearest(&best, *this, q.start, true);
            OfferNearest(&best, q, start, false);
            OfferNearest(&best, q, end, false);
        }
    }
    OfferNearest(&best, *this, points[count < 2 ? 0 : count - 1], true);
    *pair = best.pair;
    // The offered distances came from int results, so the cast loses nothing.
    return static_cast<int>(best.distance);
}

int KgeoLine::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    double best = DBL_MAX;
    // Distances are rounded before they are compared, so one of 0.3 becomes 0 and lets the walk
    // stop early.
    auto offer = [&best](double d) {
        const double rounded = KgeoRound(d);
        if (rounded < best)
            best = rounded;
    };
    // Holds the last distinct point, so a run of repeated points is skipped and the next edge
    // starts where the previous one ended.
    KgeoPoint current = points[0];
    for (int i = 1; i < count; ++i) {
        if (points[i] == current)
            continue;
        const KgeoLine q(current, points[i]);
        current = points[i];
        double s = 0.0;
        double u = 0.0;
        // The candidates are chosen as in NearestToPolyline, but only distances are kept. The end
        // of the edge is again left to the next edge or to the offer after the loop.
        if (IntersectParams(q, &s, &u)) {
            if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0)
                return 0;
            if (s < 0.0)
                offer(q.RealDistance(KgeoRealPoint(start)));
            else if (s > 1.0)
                offer(q.RealDistance(KgeoRealPoint(end)));
            if (u < 0.0)
                offer(RealDistance(KgeoRealPoint(q.start)));
        } else {
            offer(RealDistance(KgeoRealPoint(q.start)));
            offer(q.RealDistance(KgeoRealPoint(start)));
            offer(q.RealDistance(KgeoRealPoint(end)));
        }
        if (best == 0.0)
            return 0;
    }
    offer(RealDistance(KgeoRealPoint(current)));
    return KgeoRound(best);
}

int KgeoLine::DistanceToLine(const KgeoLine& other) const
{
    // A line without length is a single point, for which one distance is enough.
    if (start == end)
        return KgeoRound(other.RealDistance(KgeoRealPoint(start)));
    double s = 0.0;
    double u = 0.0;
    if (IntersectParams(other, &s, &u)) {
        if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0)
            return 0;
        double r1 = KgeoNoDistance;
        if (s < 0.0)
            r1 = other.RealDistance(KgeoRealPoint(start));
        else if (s > 1.0)
            r1 = other.RealDistance(KgeoRealPoint(end));
        // With u inside the segment, s must be outside, or the crossing test would have answered
        // 0; r1 has therefore been measured by now.
        if (u >= 0.0 && u <= 1.0)
            return KgeoRound(r1);
        // Here u is outside [0, 1], so not being below 0 means being above 1. For s = 1.4 and u =
        // -0.5 the candidates are the end of this line and the start of the other.
        const double r2 = RealDistance(KgeoRealPoint(u < 0.0 ? other.start : other.end));
        return KgeoRound(r1 < r2 ? r1 : r2);
    }
    // For parallel lines the smallest distance is reached at an end of one of them, so all four
    // ends are measured. A zero-length other line also arrives here.
    double best = other.RealDistance(KgeoRealPoint(start));
    const double candidates[] = {other.RealDistance(KgeoRealPoint(end)), RealDistance(KgeoRealPoint(other.start)),
                                 RealDistance(KgeoRealPoint(other.end))};
    for (double d : candidates)
        best = d < best ? d : best;
    return KgeoRound(best);
}
