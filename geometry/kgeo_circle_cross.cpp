// Exact crossing points of two circles given as circle equations.
// The circle with the larger radius R is the reference (centre c; with equal radii the second circle
// given); the other has radius r and centre c + (dx, dy), len2 = dx^2 + dy^2. The crossings are
//   c + (dx, dy) (len2 + R^2 - r^2) / (2 len2) +- (-dy, dx) sqrt(P) / (2 len2),
//   P = (len2 - (R - r)^2) ((R + r)^2 - len2),
// the "+" crossing (left of the direction from the reference centre to the other) first. The exact
// stages double every value (all integers then) and work with P16 = 16 P.
#include <algorithm>
#include <cmath>

#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_circle_equation.h"
#include "geometry/kgeo_cross_rounding.h"

namespace {

constexpr double kPreciseWidth = 0.125;

KgeoInterval product(double a, double b) { return KgeoMakeInterval(a * b); }   // a, b exact
KgeoInterval product(const KgeoInterval& a, const KgeoInterval& b) { return KgeoIntervalProduct(a, b); }
KgeoBigInt big(double exactInteger) { return KgeoBigInt(exactInteger); }

struct CirclePair {
    double cx, cy, R;       // reference circle
    double dx, dy, r;       // other circle: centre offset and radius (multiples of 0.5)

    CirclePair(const KgeoCircleEquation& first, const KgeoCircleEquation& second)
    {
        const bool secondIsReference = second.Radius() >= first.Radius();
        const KgeoCircleEquation& ref = secondIsReference ? second : first;
        const KgeoCircleEquation& other = secondIsReference ? first : second;
        cx = ref.CentreX();
        cy = ref.CentreY();
        R = ref.Radius();
        r = other.Radius();
        dx = other.CentreX() - cx;   // exact: multiples of 0.5 below 2^33
        dy = other.CentreY() - cy;
    }

    // Doubled values, all integers.
    KgeoBigInt Len2x4() const { return big(2 * dx) * big(2 * dx) + big(2 * dy) * big(2 * dy); }
    KgeoBigInt P16() const
    {
        const KgeoBigInt len2 = Len2x4();
        const KgeoBigInt diff = big(2 * (R - r));
        const KgeoBigInt sum = big(2 * (R + r));
        return (len2 - diff * diff) * (sum * sum - len2);
    }
    // 4 (len2 + R^2 - r^2)
    KgeoBigInt Mx4() const { return Len2x4() + big(2 * R) * big(2 * R) - big(2 * r) * big(2 * r); }
};

int KgeoCircleCrossCountExact(const CirclePair& c)
{
    const KgeoBigInt d2 = c.Len2x4();
    const KgeoBigInt m = big(2 * std::fabs(c.R - c.r));
    const KgeoBigInt p = big(2 * (c.R + c.r));
    const KgeoBigInt m2 = m * m, p2 = p * p;
    if (KgeoBigIntLess(m2, d2) && KgeoBigIntLess(d2, p2))
        return 2;
    if (KgeoBigIntLessEqual(m2, d2) && KgeoBigIntLessEqual(d2, p2))
        return 1;
    return 0;
}

int KgeoCircleCrossCount(const CirclePair& c)
{
    if (c.dx == 0 && c.dy == 0)
        return 0;   // concentric (or equal) circles have no crossing points
    const KgeoInterval dist = KgeoIntervalSum(product(c.dx, c.dx), product(c.dy, c.dy)).Sqrt();
    const double spread = std::fabs(c.R - c.r);   // exact
    const double reach = c.R + c.r;                // exact
    if (spread < dist.lo && dist.hi < reach)
        return 2;
    if (spread > dist.hi || dist.lo > reach)
        return 0;
    return KgeoCircleCrossCountExact(c);
}

struct ChordParts {
    KgeoInterval chordX, chordY, offsetX, offsetY;
};

void KgeoCircleCrossOffsets(const CirclePair& c, const KgeoInterval& rootP, ChordParts* parts)
{
    const KgeoInterval len2 = KgeoIntervalSum(product(c.dx, c.dx), product(c.dy, c.dy));
    const KgeoInterval inverseTwoLen2 = product(KgeoExactInterval(2), len2).Reciprocal();
    // R^2 - r^2 as (R - r)(R + r): both factors are exact, so the difference does not cancel.
    const KgeoInterval m = KgeoIntervalSum(len2, product(c.R - c.r, c.R + c.r));
    const KgeoInterval along = product(m, inverseTwoLen2);
    parts->chordX = KgeoIntervalSum(KgeoExactInterval(c.cx), product(KgeoExactInterval(c.dx), along));
    parts->chordY = KgeoIntervalSum(KgeoExactInterval(c.cy), product(KgeoExactInterval(c.dy), along));
    const KgeoInterval across = product(rootP, inverseTwoLen2);
    parts->offsetX = product(KgeoExactInterval(-c.dy), across);
    parts->offsetY = product(KgeoExactInterval(c.dx), across);
}

void KgeoCircleCrossIntervals(const CirclePair& c, ChordParts* parts)
{
    const KgeoInterval len2 = KgeoIntervalSum(product(c.dx, c.dx), product(c.dy, c.dy));
    const KgeoInterval diff = KgeoExactInterval(c.R - c.r), sum = KgeoExactInterval(c.R + c.r);
    const KgeoInterval p = product(KgeoIntervalDifference(len2, product(diff, diff)),
                                   KgeoIntervalDifference(product(sum, sum), len2));
    KgeoCircleCrossOffsets(c, p.Sqrt(), parts);
    if (parts->offsetX.Width() >= kPreciseWidth || parts->offsetY.Width() >= kPreciseWidth) {
        // KgeoCircleCrossOffsetsPrecise: P formed exactly, scaled by the exact 1/16.
        const double p16 = c.P16().ToDouble();
        const KgeoInterval precise = product(KgeoMakeInterval(p16, p16), KgeoExactInterval(1.0 / 16));
        KgeoCircleCrossOffsets(c, precise.Sqrt(), parts);
    }
}

// Is the coordinate (axis 0 x, 1 y) of crossing `index` at or above the half-integer k? Scaled by 8:
// x rounds up when S sqrt(P16) >= E with E = 2 (2k - 2cx) len2x4 - 2dx Mx4 and S = -2dy for the first
// crossing, 2dy for the second; for y, dy in place of dx and S = 2dx or -2dx.
bool KgeoCircleRoundDecision(const CirclePair& c, int axis, int index, double k)
{
    const double centre = axis == 0 ? c.cx : c.cy;
    const double toward = axis == 0 ? c.dx : c.dy;
    const double across = axis == 0 ? -c.dy : c.dx;
    const double s = 2 * (index == 0 ? across : -across);
    const KgeoBigInt e = KgeoBigInt(2) * big(2 * k - 2 * centre) * c.Len2x4() - big(2 * toward) * c.Mx4();
    if (s == 0)
        return KgeoBigIntSign(e) <= 0;
    const KgeoBigInt bs = big(s);
    return KgeoExactCompareRoot(e, s > 0 ? 1 : -1, bs * bs * c.P16()) <= 0;
}

}  // namespace

int KgeoCircleEquationCrossPoints(const KgeoCircleEquation& first, const KgeoCircleEquation& second,
                                  KgeoPoint* firstOut, KgeoPoint* secondOut)
{
    const CirclePair c(first, second);
    const int count = KgeoCircleCrossCount(c);
    if (count == 0)
        return 0;
    ChordParts parts;
    KgeoCircleCrossIntervals(c, &parts);
    KgeoPoint* outs[2] = {firstOut, secondOut};
    for (int i = 0; i < count; ++i) {
        const KgeoInterval sign = KgeoExactInterval(i == 0 ? 1.0 : -1.0);
        const KgeoInterval x = KgeoIntervalSum(parts.chordX, product(sign, parts.offsetX));
        const KgeoInterval y = KgeoIntervalSum(parts.chordY, product(sign, parts.offsetY));
        KgeoPoint p;
        if (!KgeoRoundCrossCoordinate(x, [&](double k) { return KgeoCircleRoundDecision(c, 0, i, k); }, &p.x)
            || !KgeoRoundCrossCoordinate(y, [&](double k) { return KgeoCircleRoundDecision(c, 1, i, k); }, &p.y))
            return -1;
        *outs[i] = p;
    }
    return count;
}

int KgeoCircleEquation::CrossPoints(const KgeoCircleEquation& other, KgeoPoint* first, KgeoPoint* second) const
{
    return KgeoCircleEquationCrossPoints(*this, other, first, second);
}
