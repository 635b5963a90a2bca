// The numeric conventions of all figure code: the process-wide integer tolerance t (coordinates that differ
// by at most t are equal, 1 at start) with its real counterpart r = t * 1e-8, tolerant comparisons, the
// classification of angles near multiples of 45 degrees (so that such turns stay exact), and the directed
// rounding factors of the interval arithmetic.
// Code that needs another tolerance for one operation saves KgeoGetTolerance(), sets its own with
// KgeoSetTolerance and restores the saved value afterwards (KgeoToleranceScope does this).
// Integer widths: coordinates are 32-bit; differences and products of two coordinates are formed in 64 bits
// (or __int128 for exact cross products), sums that become coordinates saturate (KgeoClamp32).
// Unlocked process-wide state: figure code runs on the message-loop thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "foundation/kgeo_round.h"

// The current tolerance t and its real counterpart r. Read by the inline comparisons below, which run for
// every corner of every outline; written only through KgeoSetTolerance, which keeps r = t * factor and t
// as a double beside it (the comparisons of doubles then need no conversion).
struct KgeoToleranceState {
    int tolerance;
    double realTolerance;
    double toleranceDouble;   // t
};
extern KgeoToleranceState KgeoCurrentTolerance;

inline int KgeoGetTolerance() { return KgeoCurrentTolerance.tolerance; }
double KgeoGetToleranceFactor();
inline double KgeoGetRealTolerance() { return KgeoCurrentTolerance.realTolerance; }
void KgeoSetTolerance(int n);               // t = n, r = n * factor; the factor never changes

// -t <= n <= t
inline int KgeoIsZero(std::int64_t n)
{
    const int t = KgeoCurrentTolerance.tolerance;
    return -t <= n && n <= t ? 1 : 0;
}

// -t <= x <= t, written as |x| <= t: the same for every x (NaN fails both, and a negative t admits no x).
inline int KgeoIsZeroDouble(double x)
{
    return std::fabs(x) <= KgeoCurrentTolerance.toleranceDouble ? 1 : 0;
}

// -t*t <= x <= t*t
inline int KgeoIsZeroSquared(double x)
{
    const double t2 = static_cast<double>(KgeoCurrentTolerance.tolerance) * KgeoCurrentTolerance.tolerance;
    return -t2 <= x && x <= t2 ? 1 : 0;
}

// -r <= x <= r
inline int KgeoIsRealZero(double x)
{
    const double r = KgeoCurrentTolerance.realTolerance;
    return -r <= x && x <= r ? 1 : 0;
}

inline int KgeoIsEqual(std::int64_t a, std::int64_t b) { return KgeoIsZero(a - b); }
inline int KgeoIsEqualDouble(double a, double b) { return KgeoIsZeroDouble(a - b); }
inline int KgeoIsEqualWithin(double a, double b, double eps) { return -eps <= a - b && a - b <= eps ? 1 : 0; }
inline int KgeoIsEqualUnit(double a, double b) { return KgeoIsEqualWithin(a, b, 1.0); }   // -1 <= a - b <= 1
// Both coordinates within t (differences in 64 bits, as KgeoPoint::IsNear forms them).
inline int KgeoIsSamePoint(const KgeoPoint& p, const KgeoPoint& q)
{
    const std::int64_t t = KgeoCurrentTolerance.tolerance;
    const std::int64_t dx = std::int64_t{p.x} - q.x;
    const std::int64_t dy = std::int64_t{p.y} - q.y;
    return -t <= dx && dx <= t && -t <= dy && dy <= t ? 1 : 0;
}

// 0 within t, else 1 when a > b, -1 when a < b.
inline int KgeoCompare(std::int64_t a, std::int64_t b)
{
    if (KgeoIsEqual(a, b))
        return 0;
    return a > b ? 1 : -1;
}

inline int KgeoCompareDouble(double a, double b)
{
    if (KgeoIsEqualDouble(a, b))
        return 0;
    return a > b ? 1 : -1;
}

// Saves the tolerance, sets another one for the scope's life and restores the saved value.
class KgeoToleranceScope {
public:
    explicit KgeoToleranceScope(int tolerance) : saved_(KgeoGetTolerance()) { KgeoSetTolerance(tolerance); }
    ~KgeoToleranceScope() { KgeoSetTolerance(saved_); }
    KgeoToleranceScope(const KgeoToleranceScope&) = delete;
    KgeoToleranceScope& operator=(const KgeoToleranceScope&) = delete;

private:
    int saved_;
};

// 0, 90, 180 or 270 when the angle (radians) lies within 0.0001 of that multiple of a right angle after
// reduction to one turn; else -1.
int KgeoClassifyRightAngle(double angle);
// 0, 45, 90, ... 315 within 0.0001 radian; else -1.
int KgeoClassifyAngle45(double angle);

// sqrt(1/2), the factor of exact 45-degree turns.
inline constexpr double KgeoSqrtHalf = 0.7071067811865476;

// Directed rounding factors for interval bounds: up = 1 + 2^-52, down = 1 - 2^-52, and their squares and
// cubes for values that carry two or three roundings. A lower bound is multiplied by down when positive and
// by up when negative; an upper bound the other way round.
struct KgeoRoundingFactors {
    double up, down, up2, down2, up3, down3;
};
const KgeoRoundingFactors& KgeoGetRoundingFactors();
