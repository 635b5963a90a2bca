// Outward-rounded interval operations. The sign cases of the product follow the usual table: for each pair
// of signs the two end products that bound the result are chosen, so only two products are rounded.
#include "geometry/kgeo_interval.h"

#include <algorithm>
#include <cmath>

#include "geometry/kgeo_tolerance.h"

// Does interval arithmetic whose results are pushed outwards, so that rounding cannot move the
// true value out of the interval. The operations compute plain double bounds and hand them to
// KgeoMakeInterval, which widens the lower one with KgeoOutwardLower and the upper one with
// KgeoOutwardUpper. The factor depends on the sign of the bound: growing a negative number's
// magnitude lowers it, while a positive one must shrink. A bound of 0 stays exactly 0.
double KgeoOutwardLower(double lowerBound)
{
    const KgeoRoundingFactors& f = KgeoGetRoundingFactors();
    return lowerBound > 0.0 ? lowerBound * f.down : lowerBound * f.up;
}

double KgeoOutwardUpper(double upperBound)
{
    const KgeoRoundingFactors& f = KgeoGetRoundingFactors();
    return upperBound > 0.0 ? upperBound * f.up : upperBound * f.down;
}

KgeoInterval KgeoMakeInterval(double lo, double hi)
{
    return {KgeoOutwardLower(lo), KgeoOutwardUpper(hi)};
}

KgeoInterval KgeoInterval::Sqrt() const
{
    if (lo > 0.0)
        return KgeoMakeInterval(std::sqrt(lo), std::sqrt(hi));
    if (hi < 0.0)
        return {0.0, 0.0};
    return KgeoMakeInterval(0.0, std::sqrt(hi));
}

KgeoInterval KgeoInterval::Reciprocal() const
{
    // 1/x falls as x grows on either side of 0, so the bounds change places: [2, 4] gives [0.25,
    // 0.5] before widening.
    if (lo > 0.0 || hi < 0.0)
        return KgeoMakeInterval(1.0 / hi, 1.0 / lo);
    return KgeoMakeInterval(-1e308, 1e308);
}

KgeoInterval KgeoIntervalProduct(const KgeoInterval& x, const KgeoInterval& y)
{
    const double x1 = x.lo, x2 = x.hi, y1 = y.lo, y2 = y.hi;
    // The sign tests are strict, so an interval that touches 0 counts as mixed. For example [0, 2]
    // times [3, 4] falls through to the y-positive case below and gives [0, 8].
    if (x.IsPositive()) {
        if (y.IsPositive())
            return KgeoMakeInterval(x1 * y1, x2 * y2);
        if (y.IsNegative())
            return KgeoMakeInterval(x2 * y1, x1 * y2);
        return KgeoMakeInterval(x2 * y1, x2 * y2);
    }
    if (x.IsNegative()) {
        if (y.IsPositive())
            return KgeoMakeInterval(x1 * y2, x2 * y1);
        if (y.IsNegative())
            return KgeoMakeInterval(x2 * y2, x1 * y1);
        return KgeoMakeInterval(x1 * y2, x1 * y1);
    }
    if (y.IsPositive())
        return KgeoMakeInterval(x1 * y2, x2 * y2);
    if (y.IsNegative())
        return KgeoMakeInterval(x2 * y1, x1 * y1);
    // With both signs mixed either bound can come from two products, so both are compared: [-2, 3]
    // times [-4, 5] takes min(-10, -12) and max(15, 8), giving [-12, 15].
    return KgeoMakeInterval(std::min(x1 * y2, x2 * y1), std::max(x2 * y2, x1 * y1));
}

KgeoInterval KgeoIntervalSum(const KgeoInterval& x, const KgeoInterval& y)
{
    return KgeoMakeInterval(x.lo + y.lo, x.hi + y.hi);
}

KgeoInterval KgeoIntervalDifference(const KgeoInterval& x, const KgeoInterval& y)
{
    return KgeoMakeInterval(x.lo - y.hi, x.hi - y.lo);
}
