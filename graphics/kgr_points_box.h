// The bounding box of a list of device points. Every polygon that compact point lists give is boxed once,
// so the fold runs over two points at a time (x and y in alternate lanes) where SSE2 is there.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
namespace kgr_points_box {

// Lane-wise signed minimum and maximum of 32-bit integers (SSE2 has no instruction for them).
inline __m128i Min(__m128i a, __m128i b)
{
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
}

inline __m128i Max(__m128i a, __m128i b)
{
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
}

}  // namespace kgr_points_box
#endif

// The box of points[0..count), count at least 1.
inline KgeoBoxRep KgrPointsBox(const KgeoPoint* points, int count)
{
#if defined(__SSE2__)
    using kgr_points_box::Max;
    using kgr_points_box::Min;
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points));
    __m128i low = _mm_unpacklo_epi64(first, first), high = low;
    int i = 1;
    for (; i + 1 < count; i += 2) {
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i));
        low = Min(low, two);
        high = Max(high, two);
    }
    if (i < count) {
        const __m128i one = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + i));
        const __m128i both = _mm_unpacklo_epi64(one, one);
        low = Min(low, both);
        high = Max(high, both);
    }
    low = Min(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    high = Max(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    return {_mm_cvtsi128_si32(low), _mm_cvtsi128_si32(_mm_srli_si128(low, 4)), _mm_cvtsi128_si32(high),
            _mm_cvtsi128_si32(_mm_srli_si128(high, 4))};
#else
    KgeoBoxRep box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.x1 = std::min(box.x1, points[i].x);
        box.y1 = std::min(box.y1, points[i].y);
        box.x2 = std::max(box.x2, points[i].x);
        box.y2 = std::max(box.y2, points[i].y);
    }
    return box;
#endif
}
