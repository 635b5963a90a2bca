// Angles, the arc span test and the tangent-arc constructions of the outline code (the sideways points and
// the tangent crossing are inline in the header). Everything is computed in doubles and rounded half away
// from zero only where an integer point or arc is built.
#include "pattern/kgeo_tangent_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Measures angles, tests whether an arc spans a point, and builds the arcs and lines that touch
// circles and lines. The tangent arcs are found through their centres: circles are widened or
// narrowed by the arc radius, or the line is shifted by it, and the crossings are the centres. The
// touching points are then derived from each centre and joined in a fixed order. Outputs count
// only after a nonzero return, since some are written before a later step fails.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Adds a single turn, which is enough because the callers pass the difference of two direction
// angles, never below minus one turn. For example -pi/2 becomes 3*pi/2.
double PositiveAngle(double a)
{
    return a < 0.0 ? a + kTwoPi : a;
}

// One circle holds the other: its radius reaches the other's far side (no tolerance).
bool CircleHoldsCircle(const KgeoCircle& outer, const KgeoCircle& inner)
{
    // Touching from inside counts as holding: radius 10 holds radius 4 at distance 6, as 10 >= 6 +
    // 4.
    const long double d = outer.centre.DistanceSqrt(inner.centre);
    return static_cast<long double>(outer.radius) >= d + inner.radius;
}

// The point at distance r from c in the direction of `towards` (away from it when `away`); false when the
// two centres coincide and no direction exists.
bool PointOnCircleTowards(const KgeoPoint& c, std::int32_t r, const KgeoPoint& towards, bool away, KgeoPoint* out)
{
    const double dx = static_cast<double>(towards.x) - c.x;
    const double dy = static_cast<double>(towards.y) - c.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0)
        return false;
    // A negative factor steps backwards from c. With c at the origin, r = 10 and towards = (3, 4),
    // d is 5 and k is 2, giving (6, 8), or (-6, -8) when away.
    const double k = (away ? -r : r) / d;
    *out = {KgeoRound(c.x + k * dx), KgeoRound(c.y + k * dy)};
    return true;
}

// The arc of radius a about e from p1 to p2.
KgeoArc ArcAbout(const KgeoPoint& e, const KgeoPoint& p1, const KgeoPoint& p2, std::int32_t a, std::uint16_t flags)
{
    return KgeoArc::FromCentre(e, KgeoEVector(p1 - e), p2, a, flags);
}

// The arc's direction turned round: a whole circle becomes 3, otherwise the direction bit flips; the
// tangent mark stays.
void FlipDirection(KgeoArc* arc)
{
    const std::uint16_t mark = arc->flags & KgeoArc::TangentMark;
    // A whole circle is set to clockwise, not toggled, so a second flip leaves it clockwise.
    if (arc->flags & KgeoArc::WholeCircle)
        arc->flags = KgeoArc::Clockwise | KgeoArc::WholeCircle | mark;
    else
        arc->flags = static_cast<std::uint16_t>((arc->flags ^ KgeoArc::Clockwise) & (KgeoArc::Clockwise | mark));
}

}  // namespace

double KgeoRealDirectionAngle(const KgeoRealPoint& p, const KgeoRealPoint& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    if (dx != 0.0)
        return std::atan2(dy, dx);
    // Coincident points have no direction and get angle 0.
    if (dy == 0.0)
        return 0.0;
    return dy > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

double KgeoRealSweepAngle(const KgeoRealPoint& a, const KgeoRealPoint& c, const KgeoRealPoint& b)
{
    return PositiveAngle(KgeoRealDirectionAngle(c, b) - KgeoRealDirectionAngle(c, a));
}

// The angle is taken at the middle point b, counter-clockwise from a to c. Both directions run
// towards b, which turns each by pi and cancels in the difference. For a = (1, 0), b = (0, 0), c =
// (0, 1) it is -pi/2 - pi, made positive as pi/2.
double KgeoSweepAngle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c)
{
    const KgeoRealPoint ra(a), rb(b), rc(c);
    return PositiveAngle(KgeoRealDirectionAngle(rc, rb) - KgeoRealDirectionAngle(ra, rb));
}

// Compares directions from the centre only; the point's distance from the arc is not looked at.
int KgeoArcSpansPoint(const KgeoArc& arc, const KgeoRealPoint& centre, const KgeoRealPoint& point)
{
    if (arc.radius == 0 || (point.x == centre.x && point.y == centre.y))
        return 0;
    if (arc.flags & KgeoArc::WholeCircle)
        return 1;
    const KgeoRealPoint s(arc.start), e(arc.end);
    // Exact end points are accepted before any angle is computed, so rounding cannot exclude them.
    if ((point.x == s.x && point.y == s.y) || (point.x == e.x && point.y == e.y))
        return 1;
    const bool clockwise = (arc.flags & KgeoArc::Clockwise) != 0;
    // A clockwise arc is read counter-clockwise from its end to its start, so one comparison
    // serves both directions.
    const KgeoRealPoint& first = clockwise ? e : s;
    const KgeoRealPoint& second = clockwise ? s : e;
    const double a = KgeoRealDirectionAngle(centre, first);
    double along = KgeoRealDirectionAngle(centre, point) - a;
    if (along < 0.0)
        along += kTwoPi;
    double sweep = KgeoRealDirectionAngle(centre, second) - a;
    // Unlike the point's angle above, a zero sweep becomes a full turn: ends in the same direction
    // span everything.
    if (sweep <= 0.0)
        sweep += kTwoPi;
    return along <= sweep ? 1 : 0;
}

int KgeoNearestPointsPointPolygon(const KgeoPoint& point, const KgeoFigure& polygon, KgeoBoxRep* pair)
{
    pair->SetFirst(point);
    // Starts as the query point, so the pair holds a defined second point even if the call below
    // leaves it alone.
    KgeoPoint nearest = point;
    const int d = polygon.NearestToPoint(point, &nearest);
    pair->SetSecond(nearest);
    return d;
}

int KgeoCircleTangentsToCircle(const KgeoCircle& c1, const KgeoCircle& c2, std::int32_t a, KgeoArc arcs[2],
                               int enclosing)
{
    // This also removes concentric circles, for which the axis from c1 to c2 would have no
    // direction.
    if (CircleHoldsCircle(c1, c2) || CircleHoldsCircle(c2, c1))
        return 0;
    if (enclosing && (a < c1.radius || a < c2.radius))
        return 0;
    // The arc's centre lies at a + radius from a circle touched outside and a - radius from an
    // enclosed one. With radii 10 and 20 and a = 50 that is 60 and 70, or 40 and 30. The sums are
    // made in 64 bits and clamped, as they can exceed 32.
    const std::int64_t d1 = enclosing ? std::int64_t{a} - c1.radius : std::int64_t{a} + c1.radius;
    const std::int64_t d2 = enclosing ? std::int64_t{a} - c2.radius : std::int64_t{a} + c2.radius;
    const KgeoCircle around1(c1.centre, KgeoClamp32(d1));
    const KgeoCircle around2(c2.centre, KgeoClamp32(d2));
    KgeoPoint centres[2];
    const int n = KgeoCrossPointsCircleCircle(around1, around2, centres);
    if (n == 0)
        return 0;
    // A single centre serves both arcs, which then differ in direction.
    if (n == 1)
        centres[1] = centres[0];
    // Enclosing: the first centre does not lie right of c1 -> c2; outside: not left of it.
    const KgeoLine axis(c1.centre, c2.centre);
    const int wrongSide = enclosing ? 1 : 0;
    if (n == 2 && axis.Side(centres[0]) == wrongSide)
        KgeoSwapPoints(centres[0], centres[1]);
    for (int i = 0; i < 2; ++i) {
        const KgeoPoint& e = centres[i];
        KgeoPoint t1, t2;
        // An enclosed circle is touched on its side away from the arc's centre, an outside one on
        // the side facing it.
        if (!PointOnCircleTowards(c1.centre, c1.radius, e, enclosing != 0, &t1) ||
            !PointOnCircleTowards(c2.centre, c2.radius, e, enclosing != 0, &t2))
            return 0;
        const std::uint16_t direction = enclosing ? static_cast<std::uint16_t>(i) : static_cast<std::uint16_t>(1 - i);
        arcs[i] = ArcAbout(e, t1, t2, a, direction);
    }
    // A success mark, not a count: both arcs are filled.
    return 1;
}

// Here p is the arc's centre; the arc runs from p's foot on the line to the circle point on the
// line through p and the circle's centre.
int KgeoCircleTangentArcToLine(const KgeoCircle& circle, const KgeoLineEqu& line, const KgeoPoint& p, KgeoArc* arc,
                               int far, std::int32_t a)
{
    KgeoPoint crossings[2];
    const KgeoLineEqu throughCentre(p, circle.centre);
    if (throughCentre.IsNull())
        return 0;
    const int n = throughCentre.CrossCircle(circle, crossings);
    if (n == 0)
        return 0;
    KgeoPoint t = crossings[0];
    if (n == 2) {
        const double d0 = KgeoSquaredDistance(p, crossings[0]);
        const double d1 = KgeoSquaredDistance(p, crossings[1]);
        // The far crossing is wanted when the arc encloses the circle. On equal distances far
        // takes the second crossing and near keeps the first.
        if (far ? d1 >= d0 : d1 < d0)
            t = crossings[1];
    }
    KgeoPoint f;
    line.Foot(&f, p);
    // The cross product of f to p and f to t picks the turn. With f = (0, 0), p = (0, 10), t =
    // (-10, 10) it is 100, so clockwise. Zero means the three are in line; the arc is written but
    // 0 is returned.
    const double x = (static_cast<double>(p.x) - f.x) * (static_cast<double>(t.y) - f.y) -
                     (static_cast<double>(p.y) - f.y) * (static_cast<double>(t.x) - f.x);
    *arc = KgeoArc(f, p, t, a, x > 0.0 ? KgeoArc::Clockwise : 0);
    return x != 0.0 ? 1 : 0;
}

namespace {

// Arcs from each crossing of `moved` with the circle about the centre of radius `radius` (far flag as
// given); the second arc repeats the first reversed when only one crossing turns. 0 without a crossing.
int ArcsFromCrossings(const KgeoCircle& circle, const KgeoLineEqu& line, const KgeoLineEqu& moved,
                      std::int32_t radius, std::int32_t a, int far, bool reverseSecond, KgeoArc out[2])
{
    KgeoPoint crossings[2];
    const int n = moved.CrossCircle(KgeoCircle(circle.centre, radius), crossings);
    if (n == 0)
        return 0;
    const int turned = KgeoCircleTangentArcToLine(circle, line, crossings[0], &out[0], far, a);
    if (!reverseSecond) {
        KgeoCircleTangentArcToLine(circle, line, crossings[n == 2 ? 1 : 0], &out[1], far, a);
    } else if (turned && n == 2) {
        KgeoCircleTangentArcToLine(circle, line, crossings[1], &out[1], far, a);
    } else {
        // Reached with one crossing, or when the first arc had no turn.
        out[1] = out[0];
        FlipDirection(&out[1]);
    }
    return 1;
}

}  // namespace

int KgeoCircleTangentsToLine(const KgeoCircle& circle, const KgeoLineEqu& line, std::int32_t a, KgeoArc arcs[4])
{
    if (a == 0 || line.IsNull())
        return 0;
    KgeoPoint f;
    line.Foot(&f, circle.centre);
    const double nx0 = static_cast<double>(circle.centre.x) - f.x;
    const double ny0 = static_cast<double>(circle.centre.y) - f.y;
    const std::int32_t dist = KgeoTruncate(std::sqrt(nx0 * nx0 + ny0 * ny0));
    double nx = nx0, ny = ny0;
    // For an axis-parallel line, or a centre on the line, the normal comes from the line's own
    // direction instead, turned to the centre's side.
    if (KgeoIsZeroDouble(nx) || KgeoIsZeroDouble(ny)) {
        nx = -static_cast<double>(line.dy);
        ny = static_cast<double>(line.dx);
        if (nx * nx0 + ny * ny0 < 0.0) {
            nx = -nx;
            ny = -ny;
        }
    }
    const double len = std::sqrt(nx * nx + ny * ny);
    if (len == 0.0)
        return 0;
    const KgeoPoint o{KgeoRound(a * nx / len), KgeoRound(a * ny / len)};
    const std::int32_t outer = KgeoClamp32(std::int64_t{a} + circle.radius);
    // Example: centre (0, 30), radius 10, line y = 0, a = 50. The line moves to y = 50 and crosses
    // radius 60 at two centres. If the tolerance is below 20, radius 40 gives two more, so the
    // result is 4.
    KgeoLineEqu moved = line;
    moved.Move(o);
    if (!ArcsFromCrossings(circle, line, moved, outer, a, 0, true, arcs))
        return 0;
    if (std::abs(std::int64_t{dist} - circle.radius) <= KgeoGetTolerance())
        return 2;
    // The line cuts the circle, so arcs touching it from outside can also be centred on the line's
    // other side.
    if (dist < circle.radius) {
        KgeoLineEqu opposite = line;
        opposite.Move({-o.x, -o.y});
        return ArcsFromCrossings(circle, line, opposite, outer, a, 0, false, arcs + 2) ? 4 : 2;
    }
    // The second condition says that the moved line still reaches the narrowed circle when the
    // centre is farther than a from the line.
    if (circle.radius < a && 2 * std::int64_t{a} >= std::int64_t{circle.radius} + dist) {
        const std::int32_t inner = KgeoClamp32(std::int64_t{a} - circle.radius);
        return ArcsFromCrossings(circle, line, moved, inner, a, 1, true, arcs + 2) ? 4 : 2;
    }
    return 2;
}

int KgeoCircleTangentsFromPoint(const KgeoCircle& circle, const KgeoPoint& p, KgeoLine lines[2])
{
    if (circle.DistanceToPoint(p) == 0)
        return 0;
    const double d = static_cast<double>(circle.centre.DistanceSqrt(p));
    const double ratio = circle.radius / d;
    // Tangent length by Pythagoras: radius 3 at distance 5 gives 4. The touching points are where
    // a circle of that radius about p crosses the given one. The lower bound of 0 keeps the square
    // root defined when the radius exceeds the distance.
    const std::int32_t reach = KgeoTruncate(d * std::sqrt(std::max(0.0, 1.0 - ratio * ratio)));
    KgeoPoint t[2];
    const int n = KgeoCrossPointsCircleCircle(KgeoCircle(p, reach), circle, t);
    if (n == 0)
        return 0;
    if (n == 1)
        t[1] = t[0];
    // The first line always goes to the touching point right of the way from p to the centre,
    // whatever order the crossings came in.
    const bool firstOnRight = KgeoLine(p, circle.centre).Side(t[0]) == 1;
    lines[0] = KgeoLine(p, firstOnRight ? t[0] : t[1]);
    lines[1] = KgeoLine(p, firstOnRight ? t[1] : t[0]);
    return 1;
}
