// KgeoRound of both coordinates of a point at once, without branches, for the outline code that rounds
// several computed points per figure. Both forms take the same steps: the sums x +- 0.5 and y +- 0.5 (the
// half taking each value's sign, so -0.0 adds -0.5 and still truncates to 0), then both truncated in one
// conversion. KgeoRoundBoth clamps the sums between the two steps to the 32-bit limits (which truncate to
// what KgeoRound's saturation answers) and turns NaN to 0, so it gives KgeoRound's pair for every pair of
// doubles. KgeoRoundBothInRange leaves the clamps out, for callers that know their values to lie well inside
// the range (an arc walk that stays inside the device limits), and gives KgeoRound's pair for those alone.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>

#include "foundation/kgeo_round.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct KgeoRoundedPair {
    std::int32_t x, y;
};

#if defined(__SSE2__)
namespace kgeo_round_both_detail {

// Each lane plus a half of its own sign.
inline __m128d AddSignedHalves(__m128d v)
{
    return _mm_add_pd(v, _mm_or_pd(_mm_set1_pd(0.5), _mm_and_pd(v, _mm_set1_pd(-0.0))));
}

// Both lanes truncated in one conversion: x from the low lane, y from the high.
inline KgeoRoundedPair TruncateBoth(__m128d t)
{
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_cvttpd_epi32(t)));   // x in the low half, y in the high
    return {static_cast<std::int32_t>(both), static_cast<std::int32_t>(both >> 32)};
}

}  // namespace kgeo_round_both_detail

// Precondition: x and y finite and below 2^31 - 1 in magnitude. Past that a sum may leave the range, and
// its lane then truncates to INT32_MIN, not to KgeoRound's saturated answer.
inline KgeoRoundedPair KgeoRoundBothInRange(double x, double y)
{
    assert(std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0);
    using namespace kgeo_round_both_detail;
    return TruncateBoth(AddSignedHalves(_mm_set_pd(y, x)));
}

inline KgeoRoundedPair KgeoRoundBoth(double x, double y)
{
    using namespace kgeo_round_both_detail;
    const __m128d v = _mm_set_pd(y, x);
    __m128d t = AddSignedHalves(v);
    // The clamps: any value of [2^31 - 1, 2^31) truncates to the upper limit and any of (-2^31 - 1, -2^31]
    // to the lower, so the y lane's bounds lie half a unit further out. Bounds that differ by lane are one
    // load; equal ones the compiler builds from two copies. A NaN sum gives a bound here, masked to 0 below.
    t = _mm_min_pd(t, _mm_set_pd(2147483647.5, 2147483647.0));
    t = _mm_max_pd(t, _mm_set_pd(-2147483648.5, -2147483648.0));
    t = _mm_and_pd(t, _mm_cmpord_pd(v, v));
    return TruncateBoth(t);
}
#else
inline KgeoRoundedPair KgeoRoundBoth(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

inline KgeoRoundedPair KgeoRoundBothInRange(double x, double y)
{
    return KgeoRoundBoth(x, y);
}
#endif
