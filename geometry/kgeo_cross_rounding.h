// The rounding rule shared by the exact crossing computations: a crossing coordinate known as an
// outward-rounded interval is rounded to the nearest integer, ties up. When the interval lies in one unit
// cell the answer is read off; when a half-integer boundary k lies inside it, the caller's exact decision
// says whether the true coordinate is at or above k. Wider intervals cannot be rounded.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/kgeo_interval.h"

// Answers 1 with *out set, or 0 when the interval spans more than two unit cells (or is not finite).
// atOrAbove(k) answers whether the exact coordinate is >= the half-integer k.
template <class AtOrAbove>
int KgeoRoundCrossCoordinate(const KgeoInterval& interval, AtOrAbove atOrAbove, std::int32_t* out)
{
    constexpr double kLimit = 0x1p31;
    const double bl = std::floor(interval.lo + 0.5) - 0.5;   // half-integers around the interval
    const double bh = std::ceil(interval.hi + 0.5) - 0.5;
    const double n = bh - bl;
    if (!(n >= 0 && n <= 2) || !(bl > -kLimit - 1 && bl < kLimit))
        return 0;
    double value = bl + 0.5;
    if (n == 2) {
        const double k = bl + 1;
        value = atOrAbove(k) ? k + 0.5 : k - 0.5;
    }
    if (value < -kLimit || value >= kLimit)
        return 0;
    *out = static_cast<std::int32_t>(value);
    return 1;
}
