// KgeoRound of both coordinates of a point at once, without branches, for the outline code that rounds
// several computed points per figure: the sums x +- 0.5 and y +- 0.5 (the half taking each value's sign, so
// -0.0 adds -0.5 and still truncates to 0), clamped to the 32-bit limits (which truncate to what
// KgeoRound's saturation answers), NaN turned to 0, and both truncated in one conversion. The same
// additions as KgeoRound, so the same answer for every pair of doubles.
#pragma once

#include <cstdint>

#include "foundation/kgeo_round.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct KgeoRoundedPair {
    std::int32_t x, y;
};

#if defined(__SSE2__)
inline KgeoRoundedPair KgeoRoundBoth(double x, double y)
{
    const __m128d v = _mm_set_pd(y, x);
    const __m128d half = _mm_or_pd(_mm_set1_pd(0.5), _mm_and_pd(v, _mm_set1_pd(-0.0)));
    __m128d t = _mm_add_pd(v, half);
    // The clamps: any value of [2^31 - 1, 2^31) truncates to the upper limit and any of (-2^31 - 1, -2^31]
    // to the lower, so the y lane's bounds lie half a unit further out. Bounds that differ by lane are one
    // load; equal ones the compiler builds from two copies. A NaN sum gives a bound here, masked to 0 below.
    t = _mm_min_pd(t, _mm_set_pd(2147483647.5, 2147483647.0));
    t = _mm_max_pd(t, _mm_set_pd(-2147483648.5, -2147483648.0));
    t = _mm_and_pd(t, _mm_cmpord_pd(v, v));
    const __m128i r = _mm_cvttpd_epi32(t);
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(r));   // x in the low half, y in the high
    return {static_cast<std::int32_t>(both), static_cast<std::int32_t>(both >> 32)};
}
#else
inline KgeoRoundedPair KgeoRoundBoth(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}
#endif
