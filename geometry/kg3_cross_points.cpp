// Exact crossing points of segment with segment and of segment with arc.
//
// Segment with segment: with d = e - s and c = s.x e.y - e.x s.y for each segment, det = d1 x d2, the
// crossing is (d1.x c2 - d2.x c1, d1.y c2 - d2.y c1) / det.
// Segment with arc: relative to the circle's centre, a = s - c, b = e - c, cr = a x b, len2 = |d|^2 and
// disc = r^2 len2 - cr^2; the crossings are (d.y cr +- d.x sqrt(disc), -d.x cr +- d.y sqrt(disc)) / len2.
// The exact stages work with doubled centre and radius (all integers, as the circle equation guarantees).
#include "geometry/kg3_cross_points.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_cross_rounding.h"
#include "geometry/kgeo_numeric.h"

namespace {

constexpr double kPreciseWidth = 0.125;   // recompute when an interval is this wide or wider
constexpr double kCoordinateLimit = 0x1p32;

KgeoInterval product(double a, double b) { return KgeoMakeInterval(a * b); }   // a, b exact
KgeoInterval product(const KgeoInterval& a, const KgeoInterval& b) { return KgeoIntervalProduct(a, b); }
KgeoInterval difference(const KgeoInterval& a, const KgeoInterval& b) { return KgeoIntervalDifference(a, b); }

// A big integer's value widened by one rounding step on each side.
KgeoInterval widened(const KgeoBigInt& v)
{
    const double d = v.ToDouble();
    return KgeoMakeInterval(d, d);
}

KgeoBigInt big(double exactInteger) { return KgeoBigInt(exactInteger); }

// ---- segment with segment -------------------------------------------------------------------------

struct SegmentPair {
    double s1x, s1y, e1x, e1y, s2x, s2y, e2x, e2y;
    double d1x, d1y, d2x, d2y;   // exact: 33-bit differences

    SegmentPair(const Kg3Segment& a, const Kg3Segment& b)
        : s1x(a.start.x), s1y(a.start.y), e1x(a.end.x), e1y(a.end.y),
          s2x(b.start.x), s2y(b.start.y), e2x(b.end.x), e2y(b.end.y),
          d1x(e1x - s1x), d1y(e1y - s1y), d2x(e2x - s2x), d2y(e2y - s2y) {}
};

struct SegmentExact {
    KgeoBigInt det, xNumerator, yNumerator;

    explicit SegmentExact(const SegmentPair& p)
    {
        const KgeoBigInt c1 = big(p.s1x) * big(p.e1y) - big(p.e1x) * big(p.s1y);
        const KgeoBigInt c2 = big(p.s2x) * big(p.e2y) - big(p.e2x) * big(p.s2y);
        det = big(p.d1x) * big(p.d2y) - big(p.d1y) * big(p.d2x);
        xNumerator = big(p.d1x) * c2 - big(p.d2x) * c1;
        yNumerator = big(p.d1y) * c2 - big(p.d2y) * c1;
        if (det.IsNegative()) {   // a positive determinant keeps the rounding comparisons one-sided
            det = det.Negated();
            xNumerator = xNumerator.Negated();
            yNumerator = yNumerator.Negated();
        }
    }
};

// -1 when the determinant may be smaller than 2 in magnitude, else 1 with the crossing bounded.
int Kg3SegmentCrossingIntervals(const SegmentPair& p, KgeoInterval* x, KgeoInterval* y)
{
    const KgeoInterval det = difference(product(p.d1x, p.d2y), product(p.d1y, p.d2x));
    if (det.lo < 2 && det.hi > -2)
        return -1;
    const KgeoInterval c1 = difference(product(p.s1x, p.e1y), product(p.e1x, p.s1y));
    const KgeoInterval c2 = difference(product(p.s2x, p.e2y), product(p.e2x, p.s2y));
    const KgeoInterval inverse = det.Reciprocal();
    *x = product(difference(product(KgeoExactInterval(p.d1x), c2), product(KgeoExactInterval(p.d2x), c1)), inverse);
    *y = product(difference(product(KgeoExactInterval(p.d1y), c2), product(KgeoExactInterval(p.d2y), c1)), inverse);
    return 1;
}

// 0 for parallel or collinear segments, else 1 with narrow intervals from the exact numerators.
int Kg3SegmentCrossingExact(const SegmentExact& exact, KgeoInterval* x, KgeoInterval* y)
{
    if (exact.det.IsZero())
        return 0;
    const KgeoInterval inverse = widened(exact.det).Reciprocal();
    *x = product(widened(exact.xNumerator), inverse);
    *y = product(widened(exact.yNumerator), inverse);
    return 1;
}

bool beyondCoordinates(const KgeoInterval& v)
{
    return v.hi <= -kCoordinateLimit || v.lo >= kCoordinateLimit;
}

// x >= k exactly when 2k det <= 2 x numerator (det > 0).
int Kg3RoundSegmentCrossing(const SegmentExact& exact, const KgeoInterval& x, const KgeoInterval& y, KgeoPoint* out)
{
    const KgeoBigInt two(2);
    auto xAtOrAbove = [&](double k) { return KgeoBigIntLessEqual(big(2 * k) * exact.det, two * exact.xNumerator); };
    auto yAtOrAbove = [&](double k) { return KgeoBigIntLessEqual(big(2 * k) * exact.det, two * exact.yNumerator); };
    return KgeoRoundCrossCoordinate(x, xAtOrAbove, &out->x) && KgeoRoundCrossCoordinate(y, yAtOrAbove, &out->y);
}

// ---- segment with arc ---------------------------------------------------------------------------

// The line of a segment relative to a circle, with everything doubled so that it is integral:
// A = 2(s - c), B = 2(e - c), q = A x B = 4 cr, D = 4 R^2 len2 - q^2 = 16 disc with R = 2r.
struct LineCircle {
    double cx, cy, r;            // centre and radius (multiples of 0.5)
    double dx, dy;               // segment direction, exact
    double ax, ay, bx, by;       // s - c and e - c, exact multiples of 0.5
    double len2;                 // dx^2 + dy^2, rounded once

    LineCircle(const Kg3Segment& s, const KgeoCircleEquation& circle)
        : cx(circle.CentreX()), cy(circle.CentreY()), r(circle.Radius()),
          dx(static_cast<double>(s.end.x) - s.start.x), dy(static_cast<double>(s.end.y) - s.start.y),
          ax(s.start.x - cx), ay(s.start.y - cy), bx(s.end.x - cx), by(s.end.y - cy), len2(dx * dx + dy * dy) {}

    KgeoBigInt Cross4() const { return big(2 * ax) * big(2 * by) - big(2 * ay) * big(2 * bx); }
    KgeoBigInt Length2() const { return big(dx) * big(dx) + big(dy) * big(dy); }
    KgeoBigInt Disc16() const
    {
        const KgeoBigInt twoR = big(2 * r);
        const KgeoBigInt q = Cross4();
        return KgeoBigInt(4) * twoR * twoR * Length2() - q * q;
    }
    KgeoInterval CrossInterval() const { return difference(product(ax, by), product(ay, bx)); }
    KgeoInterval Length2Interval() const { return KgeoIntervalSum(product(dx, dx), product(dy, dy)); }
};

int Kg3LineCircleCountExact(const LineCircle& lc)
{
    const KgeoBigInt disc = lc.Disc16();
    return disc.IsNegative() ? 0 : (disc.IsZero() ? 1 : 2);
}

// The crossing as centre + foot +- offset, each part an interval.
struct LineCircleParts {
    KgeoInterval footX, footY, offsetX, offsetY;
};

void Kg3LineCircleOffsets(const LineCircle& lc, const KgeoInterval& rootDisc, LineCircleParts* parts)
{
    const KgeoInterval inverseLen2 = lc.Length2Interval().Reciprocal();
    const KgeoInterval cr = lc.CrossInterval();
    const KgeoInterval perLength = product(cr, inverseLen2);
    parts->footX = product(KgeoExactInterval(lc.dy), perLength);
    parts->footY = product(KgeoExactInterval(-lc.dx), perLength);
    const KgeoInterval rootPerLength = product(rootDisc, inverseLen2);
    parts->offsetX = product(KgeoExactInterval(lc.dx), rootPerLength);
    parts->offsetY = product(KgeoExactInterval(lc.dy), rootPerLength);
}

void Kg3LineCircleCrossIntervals(const LineCircle& lc, LineCircleParts* parts)
{
    const KgeoInterval cr = lc.CrossInterval();
    const KgeoInterval rSq = product(lc.r, lc.r);
    const KgeoInterval disc = difference(product(rSq, lc.Length2Interval()), product(cr, cr));
    Kg3LineCircleOffsets(lc, disc.Sqrt(), parts);
    if (parts->offsetX.Width() >= kPreciseWidth || parts->offsetY.Width() >= kPreciseWidth) {
        // Kg3LineCircleOffsetsPrecise: the discriminant formed exactly, then scaled by the exact 1/16.
        const KgeoInterval discPrecise = product(widened(lc.Disc16()), KgeoExactInterval(1.0 / 16));
        Kg3LineCircleOffsets(lc, discPrecise.Sqrt(), parts);
    }
}

// Is the coordinate (axis 0 x, 1 y) of crossing `index` at or above the half-integer k? With everything
// scaled by 4: x rounds up when s sqrt(D) >= E, E = 2 (2k - 2cx) len2 - dy q and s = dx (first crossing)
// or -dx; for y, E = 2 (2k - 2cy) len2 + dx q and s = dy or -dy.
bool Kg3LineCircleRoundDecision(const LineCircle& lc, int axis, int index, double k)
{
    const KgeoBigInt len2 = lc.Length2();
    const KgeoBigInt q = lc.Cross4();
    const double centre = axis == 0 ? lc.cx : lc.cy;
    const KgeoBigInt scaledK = KgeoBigInt(2) * big(2 * k - 2 * centre) * len2;
    const KgeoBigInt e = axis == 0 ? scaledK - big(lc.dy) * q : scaledK + big(lc.dx) * q;
    const double along = axis == 0 ? lc.dx : lc.dy;
    const double s = index == 0 ? along : -along;
    if (s == 0)
        return KgeoBigIntSign(e) <= 0;
    // s sqrt(D) >= e  <=>  e - sign(s) sqrt(s^2 D) <= 0
    const KgeoBigInt bs = big(s);
    return KgeoExactCompareRoot(e, s > 0 ? 1 : -1, bs * bs * lc.Disc16()) <= 0;
}

// The band solution when an exact rounding is impossible: crossings of the circle widened to the radius
// band r^2 + 2.25 with the segment extended by 1.5 units, rounded half away from zero.
int Kg3LineCircleSolveBand(const Kg3Segment& segment, const LineCircle& lc, KgeoPoint out[2])
{
    const double a = lc.len2;
    const double b = 2 * (lc.ax * lc.dx + lc.ay * lc.dy);
    const double c = lc.ax * lc.ax + lc.ay * lc.ay - lc.r * lc.r - 2.25;
    double roots[2];
    const int n = KgeoSolveQuadratic(a, b, c, roots, 12 * lc.r * lc.len2);
    const double length = std::sqrt(lc.len2);
    const double lowT = -1.5 / length, highT = 1 + 1.5 / length;
    double kept[2];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (roots[i] >= lowT && roots[i] <= highT)
            kept[count++] = roots[i];
    }
    if (n == 1 && count == 0) {
        // A single root off the segment is moved to the nearer end when that end is near the circle.
        const double t = roots[0] < 0 ? 0.0 : 1.0;
        const double ex = lc.ax + t * lc.dx, ey = lc.ay + t * lc.dy;
        if (std::hypot(ex, ey) <= lc.r + 1.5)
            kept[count++] = t;
    }
    if (count == 2 && kept[0] < kept[1])
        std::swap(kept[0], kept[1]);   // the crossing farther along the segment comes first
    for (int i = 0; i < count; ++i) {
        out[i] = KgeoPoint{KgeoClamp32(static_cast<std::int64_t>(segment.start.x) + KgeoRound(lc.dx * kept[i])),
                           KgeoClamp32(static_cast<std::int64_t>(segment.start.y) + KgeoRound(lc.dy * kept[i]))};
    }
    return count;
}

// Rounds the crossings; 0 when a coordinate cannot be rounded.
int roundLineCircleCrossings(const LineCircle& lc, const LineCircleParts& parts, int count, KgeoPoint out[2])
{
    for (int i = 0; i < count; ++i) {
        const double sign = i == 0 ? 1.0 : -1.0;
        const KgeoInterval x = KgeoIntervalSum(KgeoIntervalSum(KgeoExactInterval(lc.cx), parts.footX),
                                               product(KgeoExactInterval(sign), parts.offsetX));
        const KgeoInterval y = KgeoIntervalSum(KgeoIntervalSum(KgeoExactInterval(lc.cy), parts.footY),
                                               product(KgeoExactInterval(sign), parts.offsetY));
        if (!KgeoRoundCrossCoordinate(x, [&](double k) { return Kg3LineCircleRoundDecision(lc, 0, i, k); }, &out[i].x)
            || !KgeoRoundCrossCoordinate(y, [&](double k) { return Kg3LineCircleRoundDecision(lc, 1, i, k); }, &out[i].y))
            return 0;
    }
    return 1;
}

}  // namespace

int Kg3CrossPointSegmentSegment(const Kg3Segment& first, const Kg3Segment& second, KgeoPoint* point)
{
    if (first.start == second.start && first.end == second.end)
        return 0;
    const SegmentPair pair(first, second);
    KgeoInterval x, y;
    const int bounded = Kg3SegmentCrossingIntervals(pair, &x, &y);
    const SegmentExact exact(pair);
    if (bounded < 0 || x.Width() >= kPreciseWidth || y.Width() >= kPreciseWidth) {
        if (!Kg3SegmentCrossingExact(exact, &x, &y))
            return 0;
    }
    if (beyondCoordinates(x) || beyondCoordinates(y))
        return 0;
    KgeoPoint rounded;
    if (!Kg3RoundSegmentCrossing(exact, x, y, &rounded))
        return 0;
    const KgeoRealPoint real(rounded);
    if (!first.HasInteriorPoint(real) || !second.HasInteriorPoint(real))
        return 0;
    *point = rounded;
    return 1;
}

int Kg3LineCircleCrossCount(const Kg3Segment& segment, const KgeoCircleEquation& circle)
{
    const LineCircle lc(segment, circle);
    if (lc.dx == 0 && lc.dy == 0)
        return 0;
    // The centre's distance from the line is |cr| / |d|; compare it with the radius.
    KgeoInterval cr = lc.CrossInterval();
    if (cr.HoldsZero())
        cr = {0.0, std::max(-cr.lo, cr.hi)};
    else if (cr.IsNegative())
        cr = cr.Negated();
    const KgeoInterval distance = product(cr, lc.Length2Interval().Sqrt().Reciprocal());
    if (lc.r > distance.hi)
        return 2;
    if (lc.r < distance.lo)
        return 0;
    return Kg3LineCircleCountExact(lc);
}

namespace {

// The rounded crossings of the segment's line with the arc's circle before the span tests, the one
// farther along the segment first.
int lineCircleCandidates(const Kg3Segment& segment, const Kg3Arc& arc, KgeoPoint crossings[2])
{
    const int count = Kg3LineCircleCrossCount(segment, arc.circle);
    if (count == 0)
        return 0;
    const LineCircle lc(segment, arc.circle);
    LineCircleParts parts;
    Kg3LineCircleCrossIntervals(lc, &parts);
    int n = count;
    if (!roundLineCircleCrossings(lc, parts, count, crossings))
        n = Kg3LineCircleSolveBand(segment, lc, crossings);   // Kg3LineCircleCrossFloat
    if (n == 2 && crossings[0] == crossings[1])
        n = 1;
    return n;
}

bool inSpan(const Kg3Curve& c, const KgeoRealPoint& p)
{
    if (c.IsArc())
        return static_cast<const Kg3Arc&>(c).InSpan(p) != 0;
    return static_cast<const Kg3Segment&>(c).HasInteriorPoint(p);
}

}  // namespace

int Kg3CrossPointsSegmentArc(const Kg3Segment& segment, const Kg3Arc& arc, KgeoPoint* first, KgeoPoint* second)
{
    KgeoPoint crossings[2];
    const int n = lineCircleCandidates(segment, arc, crossings);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (Kg3InBothSpans(segment, arc, crossings[i]))
            *(kept++ == 0 ? first : second) = crossings[i];
    }
    return kept;
}

int Kg3CrossCandidates(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint* p1, KgeoPoint* p2)
{
    const bool aArc = a.IsArc();
    const bool bArc = b.IsArc();
    if (aArc && bArc) {
        const int n = static_cast<const Kg3Arc&>(a).circle.CrossPoints(static_cast<const Kg3Arc&>(b).circle, p1, p2);
        return n < 0 ? 0 : n;
    }
    if (aArc || bArc) {
        KgeoPoint crossings[2];
        const int n = aArc ? lineCircleCandidates(static_cast<const Kg3Segment&>(b), static_cast<const Kg3Arc&>(a), crossings)
                           : lineCircleCandidates(static_cast<const Kg3Segment&>(a), static_cast<const Kg3Arc&>(b), crossings);
        for (int i = 0; i < n; ++i)
            *(i == 0 ? p1 : p2) = crossings[i];
        return n;
    }
    return Kg3CrossPointSegmentSegment(static_cast<const Kg3Segment&>(a), static_cast<const Kg3Segment&>(b), p1);
}

bool Kg3InBothSpans(const Kg3Curve& a, const Kg3Curve& b, const KgeoPoint& p)
{
    const KgeoRealPoint real(p);
    return inSpan(a, real) && inSpan(b, real);
}

int Kg3CrossPoints(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint* p1, KgeoPoint* p2)
{
    KgeoPoint candidates[2];
    const int n = Kg3CrossCandidates(a, b, &candidates[0], &candidates[1]);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (Kg3InBothSpans(a, b, candidates[i]))
            *(kept++ == 0 ? p1 : p2) = candidates[i];
    }
    return kept;
}
