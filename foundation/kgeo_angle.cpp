// Normalising and tolerant comparison of angles (KgeoAngle).
#include "foundation/kgeo_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTurn = 2.0 * std::numbers::pi;
}

int KgeoAngle::NormalizeInto(double a, double b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (!std::isfinite(value_) || !std::isfinite(lo) || !std::isfinite(hi))
        return 0;
    double v = value_;
    // Whole turns: a loop for the usual few turns keeps the exact sums of repeated adding; far-away
    // angles take the quotient at once so that a hostile value cannot make the loop run for ever.
    if (std::fabs(v - lo) > 64.0 * kTurn)
        v -= std::floor((v - lo) / kTurn) * kTurn;
    while (v < lo)
        v += kTurn;
    while (v >= lo + kTurn)
        v -= kTurn;
    if (v < lo || v >= hi)
        return 0;
    value_ = v;
    return 1;
}

int KgeoAngle::Normalize()
{
    return NormalizeInto(0.0, kTurn);
}

int KgeoAngle::IsEqual(double v) const
{
    return std::fabs(value_ - v) <= KgeoAngleTolerance ? 1 : 0;
}

int KgeoAngle::IsNotEqual(double v) const
{
    return std::fabs(value_ - v) > KgeoAngleTolerance ? 1 : 0;
}

int KgeoAngle::IsLess(double v) const
{
    return value_ - v < -KgeoAngleTolerance ? 1 : 0;
}

int KgeoAngle::IsGreater(double v) const
{
    return value_ - v > KgeoAngleTolerance ? 1 : 0;
}

int KgeoAngle::IsNotLess(double v) const
{
    return value_ - v >= -KgeoAngleTolerance ? 1 : 0;
}
