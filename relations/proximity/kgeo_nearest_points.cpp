// The nearest-point leaves of the plain figures: the shared steps (list measures with the pair kept on
// "none", the closing side of a polygon, containment deciding 0, the donut hole, the allowance of widened
// figures) and the 81 leaves built from them. See kgeo_nearest_points.h.
#include "relations/proximity/kgeo_nearest_points.h"

#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "relations/proximity/kpat_proximity_support.h"

namespace {

using kpat_proximity::Kept;

// A.NTP(list): the figure's NearestToPolyline, pair (point on the figure, point on the list). An empty
// list has nothing to measure.
int NearestToList(const KgeoFigure& figure, const KgeoPoint* points, int count, KgeoPointPair* pair)
{
    // Returning before the pair is touched keeps the caller's pair as it was, so a caller can tell
    // "nothing to measure" by the result alone.
    if (points == nullptr || count <= 0)
        return KgeoNoDistance;
    // The measure writes through the pointer that Kept hands it, and on KgeoNoDistance the
    // caller's own pair stays in force.
    return Kept(pair, [&](KgeoPointPair* p) { return figure.NearestToPolyline(points, count, p); });
}

// B.NTP(A's list), exchanged: the pair written as (point on the list, point on the figure).
int ListToNearest(const KgeoPoint* points, int count, const KgeoFigure& figure, KgeoPointPair* pair)
{
    // The figure still does the measuring and yields (figure, list); only the finished pair is
    // turned round, so the distance and the choice among ties are those of NearestToList.
    return kpat_proximity::Exchanged(pair, [&](KgeoPointPair* p) { return NearestToList(figure, points, count, p); });
}

// A.NTPt(p): the point on A first, p second.
int NearestToPointOf(const KgeoFigure& figure, const KgeoPoint& p, KgeoPointPair* pair)
{
    // Starting from p gives q a defined value before the figure writes its own nearest point into
    // it.
    KgeoPoint q = p;
    const int d = figure.NearestToPoint(p, &q);
    // The pair is written only for a real distance, which gives this helper the same rule as the
    // list measures: "none" leaves the caller's pair alone.
    if (d != KgeoNoDistance) {
        pair->SetFirst(q);
        pair->SetSecond(p);
    }
    return d;
}

// The leaf of (B, A) with its pair written in (A, B) order.
template <typename A, typename B>
int Mirror(int (*leaf)(const B&, const A&, KgeoPointPair*), const A& a, const B& b, KgeoPointPair* pair)
{
    // One implementation serves both orders, so (A, B) and (B, A) agree in distance and report the
    // same two points. The leaf passed in must do real work: if it were itself a Mirror of the (A,
    // B) leaf, the two would call each other without end.
    return kpat_proximity::Exchanged(pair, [&](KgeoPointPair* p) { return leaf(b, a, p); });
}

// Keeps the running minimum in *best and returns the pair that belongs to it, so the caller must
// assign the result back. The comparison is strict: with *best at 12, a candidate of 12 leaves the
// earlier pair standing and one of 11 replaces it. A candidate of KgeoNoDistance (0x7fffffff)
// cannot win, because no int is larger.
KgeoPointPair Better(int* best, KgeoPointPair first, int d, const KgeoPointPair& candidate)
{
    if (d < *best) {
        *best = d;
        return candidate;
    }
    return first;
}

// Containment decides 0: when the container holds the point, 0 with the point twice. With zeroStands a
// measured 0 keeps its own pair.
int ContainmentDecides(const KgeoFigure& container, const KgeoPoint& point, int d, bool zeroStands,
                       KgeoPointPair* pair)
{
    // A measured 0 already has a contact point in the pair; this exit stops the containment step
    // from overwriting it. Without zeroStands the distance is still 0, but the pair may become the
    // tested point.
    if (zeroStands && d == 0)
        return d;
    // One point is enough to decide for a connected figure: if its outline does not meet the
    // container's, it lies wholly inside or wholly outside.
    if (!container.ContainsPoint(point))
        return d;
    pair->SetFirst(point);
    pair->SetSecond(point);
    return 0;
}

// The donut's full disc with the hole ignored. It gives the right answer for a figure outside the
// donut, so callers deal with the hole separately.
KgeoCircle OuterCircle(const KgeoDonut& donut)
{
    return KgeoCircle(donut.centre, donut.radius);
}

// Stands for the whole box in the hole and containment tests, which need just one point of it.
KgeoPoint FirstCorner(const KgeoBox& box)
{
    return {box.x1, box.y1};
}

// The box outline as an open point list. Four corners would give a polyline of three sides;
// repeating the first corner as the fifth point adds the closing side, which is why the callers
// pass a count of 5.
struct CornerRing {
    KgeoPoint points[5];
    explicit CornerRing(const KgeoBox& box)
    {
        box.Corners(points);
        points[4] = points[0];
    }
};

// Brings a computed centre to whole database units, for the steps that build a KgeoLine from
// integer points.
KgeoPoint Rounded(const KgeoRealPoint& p)
{
    KgeoPoint q{0, 0};
    return q.SetRounded(p);
}

}  // namespace

// The inner > 0 test rules out a donut without a hole. The distance is compared unrounded, so with
// centre (0, 0) and inner 50 the point (30, 39) is in the hole, while (30, 40), at exactly 50,
// counts as part of the ring.
bool KgeoInDonutHole(const KgeoDonut& donut, const KgeoPoint& p)
{
    return donut.inner > 0 && KgeoRealPoint(p).DistanceToPoint(donut.centre) < donut.inner;
}

KgeoArc KgeoDonutInnerRim(const KgeoDonut& donut)
{
    // The sum is formed in 64 bits and clamped, so a centre close to the 32-bit limit cannot
    // overflow. The same point serves as start and end, and the WholeCircle flag is what marks the
    // arc as a full turn.
    const KgeoPoint s{KgeoClamp32(std::int64_t{donut.centre.x} + donut.inner), donut.centre.y};
    return KgeoArc(s, donut.centre, s, donut.inner, KgeoArc::WholeCircle);
}

std::int64_t KgeoHalfWidthUp(std::int32_t width)
{
    // An odd width rounds up: 7 gives 4, while 6 gives 3.
    return (std::int64_t{width} + 1) >> 1;
}

// With first (0, 0), second (100, 0), d = 100 and kSecond, an allowance of 30 moves the second
// point to (70, 0) and returns 70. An allowance of 100 or more leaves no gap, so the second point
// becomes (0, 0) and the result is 0. The pair must hold the centre figure's points on entry,
// since the move is made along the line between them.
int KgeoNearestAllowance(int d, std::int64_t a, KgeoWidened widened, KgeoPointPair* pair)
{
    // This lets callers chain the allowance straight after a measure: "none" comes through as it
    // is instead of turning into a large but ordinary distance.
    if (d == KgeoNoDistance || d < 0)
        return d;
    // Formed in 64 bits because the allowance is 64 bits wide and the difference need not fit an
    // int.
    const std::int64_t rest = std::int64_t{d} - a;
    const KgeoPoint first = pair->First();
    const KgeoPoint second = pair->Second();
    if (rest < 1) {
        if (widened == KgeoWidened::kFirst)
            pair->SetFirst(second);
        else
            pair->SetSecond(first);
        return 0;
    }
    KgeoPoint moved{0, 0};
    // Built from the copies taken above, in pair order, so that "before start" belongs to the
    // first point and "after end" to the second.
    const KgeoLine between(first, second);
    if (widened == KgeoWidened::kFirst) {
        // A negative length before the start runs forwards along the line, that is, from the first
        // point towards the second. The other branch does the same from the end.
        between.PointBeforeStart(&moved, -static_cast<double>(a));
        pair->SetFirst(moved);
    } else {
        between.PointAfterEnd(&moved, -static_cast<double>(a));
        pair->SetSecond(moved);
    }
    return KgeoClamp32(rest);
}

int KgeoNearestPointsPointFigure(const KgeoPoint& point, const KgeoFigure& figure, KgeoPointPair* pair)
{
    // The figure measures the point and gives (figure, point); the exchange puts the point first.
    return kpat_proximity::Exchanged(pair, [&](KgeoPointPair* p) { return NearestToPointOf(figure, point, p); });
}

int KgeoNearestPointsArcFigure(const KgeoArc& arc, const KgeoFigure& figure, KgeoPointPair* pair)
{
    // The type code alone selects the cast, so it must match the real class of the figure. The
    // default branch leaves the pair untouched, and a new kind of figure gets KgeoNoDistance until
    // it has a case here.
    switch (figure.TypeCode()) {
    case KgeoTypeArc: return KgeoNearestPointsArcArc(arc, static_cast<const KgeoArc&>(figure), pair);
    case KgeoTypeBox: return KgeoNearestPointsArcBox(arc, static_cast<const KgeoBox&>(figure), pair);
    case KgeoTypeCircle: return KgeoNearestPointsArcCircle(arc, static_cast<const KgeoCircle&>(figure), pair);
    case KgeoTypeDot: return KgeoNearestPointsArcDot(arc, static_cast<const KgeoDot&>(figure), pair);
    case KgeoTypeDonut: return KgeoNearestPointsArcDonut(arc, static_cast<const KgeoDonut&>(figure), pair);
    case KgeoTypeLine: return KgeoNearestPointsArcLine(arc, static_cast<const KgeoLine&>(figure), pair);
    case KgeoTypeOblong: return KgeoNearestPointsArcOblong(arc, static_cast<const KgeoOblong&>(figure), pair);
    case KgeoTypePolyline: return KgeoNearestPointsArcPolyline(arc, static_cast<const KgeoPolyline&>(figure), pair);
    case KgeoTypePolygon: return KgeoNearestPointsArcPolygon(arc, static_cast<const KgeoPolygon&>(figure), pair);
    default: return KgeoNoDistance;
    }
}

// ---- Arc first.

namespace {

// The end-point fallback of two arcs: B's start and end against A about A's centre, then A's end and
// start against B about B's centre; a later candidate wins only when strictly nearer.
int ArcEndPoints(const KgeoArc& a, const KgeoRealPoint& ca, const KgeoArc& b, const KgeoRealPoint& cb,
                 KgeoPointPair* pair)
{
    // Starting at KgeoNoDistance lets the first real candidate win. If none of the four ends
    // yields a distance, that value is returned and the pair keeps the caller's contents.
    int best = KgeoNoDistance;
    // The end point p belongs to the other arc, so the point found on A goes first in the
    // candidate. onB has the roles reversed and puts p first.
    auto onA = [&](const KgeoPoint& p) {
        KgeoPoint q = p;
        // The centre worked out by the caller is handed in, so the unrounded one is used for the
        // end points as well.
        const int d = a.NearestToPointAbout(p, ca, &q);
        *pair = Better(&best, *pair, d, KgeoPointPair{q.x, q.y, p.x, p.y});
    };
    auto onB = [&](const KgeoPoint& p) {
        KgeoPoint q = p;
        const int d = b.NearestToPointAbout(p, cb, &q);
        *pair = Better(&best, *pair, d, KgeoPointPair{p.x, p.y, q.x, q.y});
    };
    // The order of these four calls settles ties. Changing it would keep the distance but could
    // change which pair is reported.
    onA(b.start);
    onA(b.end);
    onB(a.end);
    onB(a.start);
    return best;
}

// The nested case: the inner arc's circle lies in the outer one's. The point of the inner arc on the line
// through both centres beyond the inner centre (seen from the outer centre) is measured against the outer
// arc. False when no such point exists.
bool NestedPoint(const KgeoArc& inner, const KgeoPoint& iInner, const KgeoPoint& iOuter, std::int64_t d, KgeoPoint* out)
{
    KgeoPoint found[2];
    const int n = KgeoLine(iInner, iOuter).CrossArc(inner, found, 1);
    // A point counts as beyond when it is farther from the outer centre than from the inner one
    // and also farther than the centres are apart. With the outer centre at (0, 0), the inner at
    // (10, 0) and an inner radius of 5, the line meets the circle at (15, 0) and (5, 0). The first
    // passes, as 225 > 25 and 225 > 100; the second fails, as 25 is not greater than 25. Squares
    // avoid taking roots.
    auto beyond = [&](const KgeoPoint& p) {
        const double toOuter = KgeoSquaredDistance(p, iOuter);
        return toOuter > KgeoSquaredDistance(p, iInner) && toOuter > static_cast<double>(d) * static_cast<double>(d);
    };
    // Two crossings lie on opposite sides of the inner centre, so when the first is not the far
    // one the second is taken without a test.
    if (n == 2) {
        *out = beyond(found[0]) ? found[0] : found[1];
        return true;
    }
    // A single crossing may be the one facing the outer centre, because the arc can leave out the
    // far side. It has to pass the test, or the caller falls back to the end points.
    if (n == 1 && beyond(found[0])) {
        *out = found[0];
        return true;
    }
    return false;
}

}  // namespace

// Sorts the two full circles by centre distance d into apart, one inside the other, or meeting,
// and tries the direct answer for that layout. The answer holds only if the arcs really cover the
// points concerned, so each branch checks this and drops to ArcEndPoints when it fails. For radii
// 30 and 20 with d = 100, the circles are apart and the gap is 100 - 30 - 20 = 50.
int KgeoNearestPointsArcArc(const KgeoArc& a, const KgeoArc& b, KgeoPointPair* pair)
{
    const KgeoRealPoint ca = a.RealCentre();
    const KgeoRealPoint cb = b.RealCentre();
    // The rounded centres serve the line constructions; the span tests and the end-point fallback
    // keep the real ones.
    const KgeoPoint ia = Rounded(ca);
    const KgeoPoint ib = Rounded(cb);
    const std::int64_t ra = std::llabs(std::int64_t{a.radius});   // signed after a negative scale
    const std::int64_t rb = std::llabs(std::int64_t{b.radius});
    // Rounded once here, so the choice of layout and the returned gap rest on the same whole
    // number.
    const std::int64_t d = static_cast<std::int64_t>(KgeoRoundReal(KgeoRealDistance(ca, cb)));
    const KgeoLine between(ia, ib);
    if (d > ra + rb) {
        KgeoPoint pa[2], pb[2];
        // Each arc must cover the direction towards the other's centre, since the nearest points
        // of two separate circles lie there. Both arcs must also yield a crossing with the centre
        // line, or pa[0] and pb[0] would hold no result.
        if (a.InSpanAbout(cb, ca) && b.InSpanAbout(ca, cb) && KgeoCrossPointsArcLine(a, between, pa) > 0 &&
            KgeoCrossPointsArcLine(b, between, pb) > 0) {
            *pair = {pa[0].x, pa[0].y, pb[0].x, pb[0].y};
            return KgeoClamp32(d - ra - rb);
        }
    } else if (d + ra < rb) {
        KgeoPoint p{0, 0};
        // A is the inner arc. The gap is smallest on the side where A's centre lies as seen from
        // B's, so B must cover that direction and A must have a point on its far side. For ra = 5,
        // rb = 40 and d = 10 the gap is 40 - 5 - 10 = 25.
        if (KgeoArcSpansPoint(b, cb, ca) && NestedPoint(a, ia, ib, d, &p)) {
            KgeoPoint q = p;
            // Only the point is wanted here; the distance comes from the radii, so the return
            // value is dropped.
            b.NearestToPoint(p, &q);
            *pair = {p.x, p.y, q.x, q.y};
            return KgeoClamp32(rb - ra - d);
        }
    } else if (d + rb < ra) {
        KgeoPoint q{0, 0};
        // The same case with B inside A. The point on B is found first and A is measured from it,
        // yet the pair is still written with A's point first.
        if (KgeoArcSpansPoint(a, ca, cb) && NestedPoint(b, ib, ia, d, &q)) {
            KgeoPoint p = q;
            a.NearestToPoint(q, &p);
            *pair = {p.x, p.y, q.x, q.y};
            return KgeoClamp32(ra - rb - d);
        }
    } else {
        KgeoPoint x[2];
        // The circles touch or cross, but the arcs may each miss the common points. Only a
        // crossing on both arcs gives 0, reported as the same point twice.
        if (KgeoCrossPointsArcArc(a, b, x) >= 1) {
            *pair = {x[0].x, x[0].y, x[0].x, x[0].y};
            return 0;
        }
    }
    // Reached from each layout whose direct answer did not apply; the nearest pair then involves
    // an end of one of the arcs.
    return ArcEndPoints(a, ca, b, cb, pair);
}

int KgeoNearestPointsArcBox(const KgeoArc& a, const KgeoBox& b, KgeoPointPair* pair)
{
    const CornerRing ring(b);
    const int d = NearestToList(a, ring.points, 5, pair);
    // The ring is only the outline, so an arc lying wholly inside the box would measure a positive
    // distance to it. Testing the arc's start turns that into 0, while a contact already found
    // keeps its own pair.
    return ContainmentDecides(b, a.start, d, true, pair);
}

int KgeoNearestPointsArcCircle(const KgeoArc& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    const int d = NearestToPointOf(a, b.centre, pair);
    // The circle counts as a filled disc: a centre 80 away with radius 25 gives 55, and an arc
    // passing closer to the centre than the radius gives 0.
    return KgeoNearestAllowance(d, b.radius, KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsArcDot(const KgeoArc& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsArcDonut(const KgeoArc& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    // An arc starting in the hole either stays there or meets the inner rim on its way out, so in
    // both cases the rim is the part of the donut to measure. Any other start is measured against
    // the outer disc.
    if (KgeoInDonutHole(b, a.start))
        return KgeoNearestPointsArcArc(a, KgeoDonutInnerRim(b), pair);
    return KgeoNearestPointsArcCircle(a, OuterCircle(b), pair);
}

int KgeoNearestPointsArcLine(const KgeoArc& a, const KgeoLine& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    return NearestToList(a, ends, 2, pair);
}

int KgeoNearestPointsArcOblong(const KgeoArc& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    const int d = NearestToList(a, ends, 2, pair);
    // The oblong was measured as its bare centre line, so its half width comes off here. For width
    // 15 and d = 20 the result is 20 - 8 = 12.
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(b.width), KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsArcPolyline(const KgeoArc& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsArcPolygon(const KgeoArc& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    // The side walk is shared and takes the measure as a callback, so the polygon leaves differ
    // only in which figure measures the points and in how containment is settled.
    const int d = kpat_proximity::PlainPolygonSides(
        b, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return NearestToList(a, v, n, p); }, pair);
    // An empty polygon has no inside, so the containment test is skipped and the result of the
    // side walk stands.
    if (b.PointCount() <= 0)
        return d;
    // zeroStands is false: when the start lies in the polygon, the start twice replaces even a
    // measured contact pair.
    return ContainmentDecides(b, a.start, d, false, pair);
}

// ---- Box first.

int KgeoNearestPointsBoxArc(const KgeoBox& a, const KgeoArc& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsArcBox, a, b, pair);
}

int KgeoNearestPointsBoxBox(const KgeoBox& a, const KgeoBox& b, KgeoPointPair* pair)
{
    const CornerRing ring(b);
    const int d = NearestToList(a, ring.points, 5, pair);
    // Covers box A lying inside B. The reverse, B inside A, is left to A's own measure of the
    // ring.
    return ContainmentDecides(b, FirstCorner(a), d, false, pair);
}

int KgeoNearestPointsBoxCircle(const KgeoBox& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    const int d = NearestToPointOf(a, b.centre, pair);
    return KgeoNearestAllowance(d, b.radius, KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsBoxDot(const KgeoBox& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsBoxDonut(const KgeoBox& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    // A box with a corner in the hole is measured against the inner rim through the arc leaf. The
    // temporary rim arc lives until the return expression is done, which is as long as Mirror
    // needs it.
    if (KgeoInDonutHole(b, FirstCorner(a)))
        return Mirror(KgeoNearestPointsArcBox, a, KgeoDonutInnerRim(b), pair);
    return KgeoNearestPointsBoxCircle(a, OuterCircle(b), pair);
}

int KgeoNearestPointsBoxLine(const KgeoBox& a, const KgeoLine& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    return NearestToList(a, ends, 2, pair);
}

int KgeoNearestPointsBoxOblong(const KgeoBox& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    const int d = NearestToList(a, ends, 2, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(b.width), KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsBoxPolyline(const KgeoBox& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsBoxPolygon(const KgeoBox& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    const int d = kpat_proximity::PlainPolygonSides(
        b, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return NearestToList(a, v, n, p); }, pair);
    if (b.PointCount() <= 0)
        return d;
    return ContainmentDecides(b, FirstCorner(a), d, false, pair);
}

// ---- Circle first.

int KgeoNearestPointsCircleArc(const KgeoCircle& a, const KgeoArc& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsArcCircle, a, b, pair);
}

int KgeoNearestPointsCircleBox(const KgeoCircle& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsBoxCircle, a, b, pair);
}

int KgeoNearestPointsCircleCircle(const KgeoCircle& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    const int d = NearestToPointOf(a, b.centre, pair);
    // Only b's radius comes off, because b was reduced to its centre while a measured as a whole
    // figure.
    return KgeoNearestAllowance(d, b.radius, KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsCircleDot(const KgeoCircle& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsCircleDonut(const KgeoCircle& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    // Here the circle is the one reduced to its centre, and the donut does the measuring. The
    // centre is the pair's first point, hence kFirst below: a centre 40 from the ring with radius
    // 10 gives 30.
    const int d = KgeoNearestPointsPointFigure(a.centre, b, pair);
    return KgeoNearestAllowance(d, a.radius, KgeoWidened::kFirst, pair);
}

int KgeoNearestPointsCircleLine(const KgeoCircle& a, const KgeoLine& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    return NearestToList(a, ends, 2, pair);
}

int KgeoNearestPointsCircleOblong(const KgeoCircle& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    const int d = NearestToList(a, ends, 2, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(b.width), KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsCirclePolyline(const KgeoCircle& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsCirclePolygon(const KgeoCircle& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    const int d = kpat_proximity::PlainPolygonSides(
        b, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return NearestToList(a, v, n, p); }, pair);
    if (b.PointCount() <= 0)
        return d;
    // The centre stands for the circle, and a contact found on the sides keeps its own pair.
    return ContainmentDecides(b, a.centre, d, true, pair);
}

// ---- Donut first.

int KgeoNearestPointsDonutArc(const KgeoDonut& a, const KgeoArc& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsArcDonut, a, b, pair);
}

int KgeoNearestPointsDonutBox(const KgeoDonut& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsBoxDonut, a, b, pair);
}

int KgeoNearestPointsDonutCircle(const KgeoDonut& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsCircleDonut, a, b, pair);
}

int KgeoNearestPointsDonutDot(const KgeoDonut& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

// A's disc against B's ring; when that touches (A reaches B's ring or lies in B's hole), B's disc against
// A, which finds B inside A's hole.
int KgeoNearestPointsDonutDonut(const KgeoDonut& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    const int d = KgeoNearestPointsCircleDonut(OuterCircle(a), b, pair);
    // A positive distance is final, and so is KgeoNoDistance; only 0 is ambiguous, since A's disc
    // ignores A's own hole.
    if (d != 0)
        return d;
    // This overwrites the pair of the first call. For a B of radius 10 centred in a hole of radius
    // 50, B's centre is 50 from A's rim and the result is 50 - 10 = 40.
    return Mirror(KgeoNearestPointsCircleDonut, a, OuterCircle(b), pair);
}

int KgeoNearestPointsDonutLine(const KgeoDonut& a, const KgeoLine& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    return NearestToList(a, ends, 2, pair);
}

int KgeoNearestPointsDonutOblong(const KgeoDonut& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    const int d = NearestToList(a, ends, 2, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(b.width), KgeoWidened::kSecond, pair);
}

int KgeoNearestPointsDonutPolyline(const KgeoDonut& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsDonutPolygon(const KgeoDonut& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    const int d = kpat_proximity::PlainPolygonSides(
        b, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return NearestToList(a, v, n, p); }, pair);
    // Testing one point would not do here: a small polygon lying in the donut's hole can contain
    // the centre without touching the ring. The whole outer circle must therefore be inside the
    // polygon. A measured 0 leaves early and keeps its contact pair.
    if (d == 0 || b.PointCount() <= 0 || !KgeoPolygonContainsCircle(b, OuterCircle(a)))
        return d;
    *pair = {a.centre.x, a.centre.y, a.centre.x, a.centre.y};
    return 0;
}

// ---- Dot first: the figure's NearestToPoint of the dot.

int KgeoNearestPointsDotArc(const KgeoDot& a, const KgeoArc& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotBox(const KgeoDot& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotCircle(const KgeoDot& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotDot(const KgeoDot& a, const KgeoDot& b, KgeoPointPair* pair)
{
    *pair = {a.position.x, a.position.y, b.position.x, b.position.y};
    // Two dots have a distance in every case, so the pair is written without a check: (0, 0) and
    // (3, 4) give 5.
    return KgeoRound(KgeoDistance(a.position, b.position));
}

int KgeoNearestPointsDotDonut(const KgeoDot& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotLine(const KgeoDot& a, const KgeoLine& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotOblong(const KgeoDot& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotPolyline(const KgeoDot& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KgeoNearestPointsDotPolygon(const KgeoDot& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    // An empty polygon is turned away before it is asked to measure, which also leaves the pair
    // untouched.
    if (b.PointCount() <= 0)
        return KgeoNoDistance;
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

// ---- Line first: the other figure measures the line's two points.

int KgeoNearestPointsLineArc(const KgeoLine& a, const KgeoArc& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    // Same measure as the arc-first leaf with the line's ends as the list; only the pair order
    // differs.
    return ListToNearest(ends, 2, b, pair);
}

int KgeoNearestPointsLineBox(const KgeoLine& a, const KgeoBox& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    return ListToNearest(ends, 2, b, pair);
}

int KgeoNearestPointsLineCircle(const KgeoLine& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    return ListToNearest(ends, 2, b, pair);
}

int KgeoNearestPointsLineDot(const KgeoLine& a, const KgeoDot& b, KgeoPointPair* pair)
{
    // The line measures the dot itself, so its point already comes first and no exchange is
    // needed.
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsLineDonut(const KgeoLine& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    return ListToNearest(ends, 2, b, pair);
}

int KgeoNearestPointsLineLine(const KgeoLine& a, const KgeoLine& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {b.start, b.end};
    return NearestToList(a, ends, 2, pair);
}

int KgeoNearestPointsLineOblong(const KgeoLine& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    // The oblong measures as a whole figure here, so no half width is taken off in this leaf.
    // Callers that build on it must not subtract b's width again.
    return ListToNearest(ends, 2, b, pair);
}

int KgeoNearestPointsLinePolyline(const KgeoLine& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsLinePolygon(const KgeoLine& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    if (b.PointCount() <= 0)
        return KgeoNoDistance;
    const KgeoPoint ends[2] = {a.start, a.end};
    // There is no separate containment step: a line inside the polygon is left to the polygon's
    // own measure.
    return ListToNearest(ends, 2, b, pair);
}

// ---- Oblong first.

int KgeoNearestPointsOblongArc(const KgeoOblong& a, const KgeoArc& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsArcOblong, a, b, pair);
}

int KgeoNearestPointsOblongBox(const KgeoOblong& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsBoxOblong, a, b, pair);
}

int KgeoNearestPointsOblongCircle(const KgeoOblong& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsCircleOblong, a, b, pair);
}

int KgeoNearestPointsOblongDot(const KgeoOblong& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsOblongDonut(const KgeoOblong& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsDonutOblong, a, b, pair);
}

int KgeoNearestPointsOblongLine(const KgeoOblong& a, const KgeoLine& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsLineOblong, a, b, pair);
}

int KgeoNearestPointsOblongOblong(const KgeoOblong& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    // Only a is reduced to its centre line; b keeps its width inside the line leaf. So just a's
    // half width comes off below: for a.width = 10 and d = 42 the result is 42 - 5 = 37.
    const int d = KgeoNearestPointsLineOblong(a.CentreLine(), b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.width), KgeoWidened::kFirst, pair);
}

int KgeoNearestPointsOblongPolyline(const KgeoOblong& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsOblongPolygon(const KgeoOblong& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    const int d = KgeoNearestPointsLinePolygon(a.CentreLine(), b, pair);
    // For an empty polygon the line leaf returns KgeoNoDistance, which the allowance passes on
    // with the pair unchanged.
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.width), KgeoWidened::kFirst, pair);
}

// ---- Polyline first: the other figure measures the polyline's points.

int KgeoNearestPointsPolylineArc(const KgeoPolyline& a, const KgeoArc& b, KgeoPointPair* pair)
{
    // An empty polyline needs no check here or in the leaves below, as NearestToList answers
    // KgeoNoDistance for a count of 0.
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylineBox(const KgeoPolyline& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylineCircle(const KgeoPolyline& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylineDot(const KgeoPolyline& a, const KgeoDot& b, KgeoPointPair* pair)
{
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsPolylineDonut(const KgeoPolyline& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylineLine(const KgeoPolyline& a, const KgeoLine& b, KgeoPointPair* pair)
{
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylineOblong(const KgeoPolyline& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

int KgeoNearestPointsPolylinePolyline(const KgeoPolyline& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsPolylinePolygon(const KgeoPolyline& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    // Two separate empty cases: the polygon is checked here, the polyline's point list in the
    // shared helper.
    if (b.PointCount() <= 0)
        return KgeoNoDistance;
    return ListToNearest(a.Points(), a.PointCount(), b, pair);
}

// ---- Polygon first.

int KgeoNearestPointsPolygonArc(const KgeoPolygon& a, const KgeoArc& b, KgeoPointPair* pair)
{
    // The arc leaf also handles containment and the empty polygon, so both orders treat them
    // alike.
    return Mirror(KgeoNearestPointsArcPolygon, a, b, pair);
}

int KgeoNearestPointsPolygonBox(const KgeoPolygon& a, const KgeoBox& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsBoxPolygon, a, b, pair);
}

int KgeoNearestPointsPolygonCircle(const KgeoPolygon& a, const KgeoCircle& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsCirclePolygon, a, b, pair);
}

int KgeoNearestPointsPolygonDot(const KgeoPolygon& a, const KgeoDot& b, KgeoPointPair* pair)
{
    if (a.PointCount() <= 0)
        return KgeoNoDistance;
    return NearestToPointOf(a, b.position, pair);
}

int KgeoNearestPointsPolygonDonut(const KgeoPolygon& a, const KgeoDonut& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsDonutPolygon, a, b, pair);
}

int KgeoNearestPointsPolygonLine(const KgeoPolygon& a, const KgeoLine& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsLinePolygon, a, b, pair);
}

int KgeoNearestPointsPolygonOblong(const KgeoPolygon& a, const KgeoOblong& b, KgeoPointPair* pair)
{
    return Mirror(KgeoNearestPointsOblongPolygon, a, b, pair);
}

int KgeoNearestPointsPolygonPolyline(const KgeoPolygon& a, const KgeoPolyline& b, KgeoPointPair* pair)
{
    // The polygon does the measuring, so it must have points; an empty polyline is caught by the
    // list helper.
    if (a.PointCount() <= 0)
        return KgeoNoDistance;
    return NearestToList(a, b.Points(), b.PointCount(), pair);
}

int KgeoNearestPointsPolygonPolygon(const KgeoPolygon& a, const KgeoPolygon& b, KgeoPointPair* pair)
{
    // This check also protects a.Points()[0] below, which needs at least one vertex.
    if (a.PointCount() <= 0)
        return KgeoNoDistance;
    const int d = kpat_proximity::PlainPolygonSides(
        b, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return NearestToList(a, v, n, p); }, pair);
    if (b.PointCount() <= 0)
        return d;
    // Covers a lying inside b, judged by a's first vertex; b inside a is left to a's own measure
    // of b's sides. A contact between the sides keeps its measured pair.
    return ContainmentDecides(b, a.Points()[0], d, true, pair);
}
