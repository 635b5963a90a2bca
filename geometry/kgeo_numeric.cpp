// Numeric helpers of plane geometry.
#include "geometry/kgeo_numeric.h"

#include <cmath>
#include <numbers>

#include "foundation/kgeo_round.h"

// Computes signs, centres, roots and powers from its arguments alone, with no state kept between
// calls. Orientation is decided in 128-bit integers, while the other results are doubles or
// rounded from them. The circumcentre calls form a chain from rounded to integer to real points;
// the collinear case is found in the last, and its 0 travels back before any output is written.
// Callers must read the returned count or flag before the outputs, because only valid results are
// filled in.
void KgeoRealCrossProductPair(const KgeoRealPoint& a, const KgeoRealPoint& b, const KgeoRealPoint& c,
                              const KgeoRealPoint& d, double* s, double* t)
{
    *s = KgeoRealCrossProduct(a, b, c);
    *t = KgeoRealCrossProduct(a, b, d);
}

int KgeoOrientation(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2)
{
    // The differences can reach almost 2^32 and their products almost 2^64, beyond a signed 64-bit
    // integer.
    const __int128 ax = std::int64_t{p1.x} - p0.x;
    const __int128 ay = std::int64_t{p1.y} - p0.y;
    const __int128 bx = std::int64_t{p2.x} - p0.x;
    const __int128 by = std::int64_t{p2.y} - p0.y;
    const __int128 cross = ax * by - ay * bx;
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

int KgeoRealCircumcentre(const KgeoRealPoint& p1, const KgeoRealPoint& p2, const KgeoRealPoint& p3,
                         double* cx, double* cy)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Only an exact 0 is refused, so nearly collinear points give a very distant centre. For (0,
    // 0), (4, 0) and (0, 2), g is -16, and the sums below give -32 / -16 = 2 and -16 / -16 = 1,
    // the centre (2, 1).
    const double g = 2.0 * ((x3 - x1) * y2 + (x2 - x3) * y1 + (x1 - x2) * y3);
    if (g == 0.0)
        return 0;
    const double h1 = x1 * x1 + y1 * y1;
    const double h2 = x2 * x2 + y2 * y2;
    const double h3 = x3 * x3 + y3 * y3;
    *cx = -(h1 * (y2 - y3) + h2 * (y3 - y1) + h3 * (y1 - y2)) / g;
    *cy = ((x3 - x1) * h2 + (x2 - x3) * h1 + (x1 - x2) * h3) / g;
    return 1;
}

int KgeoCircumcentre(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3, double* cx, double* cy)
{
    return KgeoRealCircumcentre(KgeoRealPoint(p1), KgeoRealPoint(p2), KgeoRealPoint(p3), cx, cy);
}

int KgeoCircumcentreRounded(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3, KgeoPoint* centre)
{
    double cx = 0.0;
    double cy = 0.0;
    if (!KgeoCircumcentre(p1, p2, p3, &cx, &cy))
        return 0;
    centre->x = KgeoRound(cx);
    centre->y = KgeoRound(cy);
    return 1;
}

int KgeoSolveQuadratic(double a, double b, double c, double roots[2], double tol)
{
    if (a != 0.0) {
        const double d = b * b - 4.0 * a * c;
        if (d < -tol)
            return 0;
        if (d > tol) {
            const double r = std::sqrt(d);
            roots[0] = -(b + r) / (2.0 * a);
            roots[1] = -(b - r) / (2.0 * a);
            return 2;
        }
        // A slightly negative discriminant is treated as 0 here, and roots[1] stays unwritten.
        roots[0] = -b / (2.0 * a);
        return 1;
    }
    // With a = 0 the equation is linear. If b is 0 too the answer is 0 roots, even for c = 0.
    if (b == 0.0)
        return 0;
    roots[0] = -c / b;
    return 1;
}

double KgeoPower(double x, int n)
{
    // Widened before the sign change, since the negative of the smallest int does not fit an int.
    long long k = n < 0 ? -static_cast<long long>(n) : n;
    double result = 1.0;
    double base = x;
    while (k > 0) {
        if (k & 1)
            result *= base;
        k >>= 1;
        base *= base;
    }
    return n < 0 ? 1.0 / result : result;
}

double KgeoAtan2(double y, double x)
{
    // std::atan2 tells 0.0 from -0.0 and would answer pi for y = 0.0 and x = -0.0; the cases below
    // give 0 for both.
    if (x != 0.0)
        return std::atan2(y, x);
    if (y == 0.0)
        return 0.0;
    return y > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}
