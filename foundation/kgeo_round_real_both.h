// KgeoRoundReal of both coordinates of a point at once, for the derived centre of every arc a redraw maps:
// within the 32-bit range each sum v +- 0.5 (the half taking the sign of the test v >= 0, as KgeoRoundReal
// takes it, so -0.0 adds +0.5) is truncated through a 32-bit conversion and given back the sum's sign, which
// is what trunc answers there (-0.0 for a sum in (-1, 0)). Values further out, infinities and NaN take
// KgeoRoundReal itself. The same double, bit for bit, for every pair.
#pragma once

#include "foundation/kgeo_point.h"
#include "foundation/kgeo_round.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline KgeoRealPoint KgeoRoundRealBoth(double x, double y)
{
#if defined(__SSE2__)
    const __m128d v = _mm_set_pd(y, x);
    const __m128d sign = _mm_set1_pd(-0.0);
    if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, v), _mm_set1_pd(2147483647.0))) == 3) {   // NaN fails
        const __m128d half = _mm_or_pd(_mm_set1_pd(0.5), _mm_and_pd(_mm_cmplt_pd(v, _mm_setzero_pd()), sign));
        const __m128d t = _mm_add_pd(v, half);
        const __m128d r = _mm_or_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(t)), _mm_and_pd(t, sign));
        return {_mm_cvtsd_f64(r), _mm_cvtsd_f64(_mm_unpackhi_pd(r, r))};
    }
#endif
    return {KgeoRoundReal(x), KgeoRoundReal(y)};
}
