// Circle equations and the exact point-cell test against a circle. The test compares the squared radius
// with the squared distances of the cell's nearest and farthest corners: a floating filter with a margin of
// 0.8 (more than the half-diagonal of a unit cell), then outward-rounded intervals, then doubled integers.
#include "geometry/kgeo_circle_equation.h"

#include <cmath>

#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_interval.h"

namespace {

constexpr double kCentreLimit = 0x1p33;   // |D| and |E| stay below this
constexpr double kRadiusLimit = 0x1p32;   // F stays below this
constexpr double kFilterMargin = 0.8;

bool isIntegral(double v) { return std::trunc(v) == v; }

KgeoInterval squareOf(double v)
{
    const KgeoInterval x = KgeoMakeInterval(v);
    return KgeoIntervalProduct(x, x);
}

// On an axis through the centre the cell's near and far distances are |t| - 0.5 and |t| + 0.5.
int axisRelation(double t, double r)
{
    return ((t >= r - 0.5 && t <= r + 0.5) || (t >= -r - 0.5 && t <= -r + 0.5)) ? 1 : 0;
}

// -1 undecided, else the answer, from intervals of the squared corner distances.
int intervalRelation(double aw, double am, double r)
{
    const KgeoInterval nearSq = KgeoIntervalSum(squareOf(aw - 0.5), squareOf(am - 0.5));
    const KgeoInterval farSq = KgeoIntervalSum(squareOf(aw + 0.5), squareOf(am + 0.5));
    const KgeoInterval rSq = squareOf(r);
    if (rSq.hi < nearSq.lo || rSq.lo > farSq.hi)
        return 0;
    if (nearSq.hi < rSq.lo && rSq.hi < farSq.lo)
        return 1;
    return -1;
}

// Doubled corner coordinates are integers: near^2 < (2r)^2 < far^2, all exact.
int exactRelation(double aw, double am, double F)
{
    const KgeoBigInt w2(2 * aw);
    const KgeoBigInt m2(2 * am);
    const KgeoBigInt one(1);
    const KgeoBigInt nearW = w2 - one, nearM = m2 - one, farW = w2 + one, farM = m2 + one;
    const KgeoBigInt nearSq = nearW * nearW + nearM * nearM;
    const KgeoBigInt farSq = farW * farW + farM * farM;
    const KgeoBigInt diameter(F);
    const KgeoBigInt rSq = diameter * diameter;
    return (KgeoBigIntLess(nearSq, rSq) && KgeoBigIntLess(rSq, farSq)) ? 1 : 0;
}

}  // namespace

int KgeoCircleEquation::Set(double cx, double cy, double r)
{
    D = -2 * cx;
    E = -2 * cy;
    F = 2 * r;
    const bool centreOk = isIntegral(D) && isIntegral(E) && std::fabs(D) < kCentreLimit
                          && std::fabs(E) < kCentreLimit;
    const bool radiusOk = isIntegral(F) && F >= 0 && F < kRadiusLimit;
    return centreOk && radiusOk ? 1 : 0;
}

int KgeoCircleEquation::PointRelation(const KgeoPoint& p, int mode) const
{
    return KgeoCirclePointRelationExact(p, *this, mode);
}

int KgeoCirclePointRelationExact(const KgeoPoint& p, const KgeoCircleEquation& circle, int mode)
{
    const double r = circle.Radius();
    const double w = p.x - circle.CentreX();
    const double m = p.y - circle.CentreY();
    if (mode == 0) {
        const double d2 = w * w + m * m;
        const double outer = r + kFilterMargin;
        const double inner = r - kFilterMargin;
        if ((d2 > r * r && d2 > outer * outer) || (d2 < r * r && d2 < inner * inner))
            return 0;
    }
    if (w == 0)
        return axisRelation(m, r);
    if (m == 0)
        return axisRelation(w, r);
    const double aw = std::fabs(w);
    const double am = std::fabs(m);
    if (mode <= 1) {
        const int decided = intervalRelation(aw, am, r);
        if (decided >= 0)
            return decided;
    }
    return exactRelation(aw, am, circle.F);
}
