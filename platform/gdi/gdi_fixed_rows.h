// A line's x row by row in 32.32 fixed point: the top halves of fixed, fixed + slope, ... written four rows
// to a store, the values kept in two pairs of 64-bit lanes. The scanner's chains write their crossings so,
// and the outline's runs their first and last pixels (gdi_outline_rows.h).
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr int kGdiFixedShift = 32;   // the ring walks' fixed-point crossings: 32 bits of fraction

// The top halves for n rows into out[0..n), and with kTwice into also[0..n) too; for n of 3 or more, up to
// three values past them (room the caller keeps, or rows written again after).
template <bool kTwice>
inline void GdiFixedRowsInto(std::int32_t* out, std::int32_t* also, int n, std::int64_t fixed, std::int64_t slope)
{
#if defined(__SSE2__)
    if (n >= 3) {
        __m128i first = _mm_set_epi64x(fixed + slope, fixed);
        __m128i second = _mm_set_epi64x(fixed + 3 * slope, fixed + 2 * slope);
        const __m128i step = _mm_set1_epi64x(4 * slope);
        for (int k = 0; k < n; k += 4) {
            const __m128i tops = _mm_castps_si128(
                _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(3, 1, 3, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), tops);
            if constexpr (kTwice)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(also + k), tops);
            first = _mm_add_epi64(first, step);
            second = _mm_add_epi64(second, step);
        }
        return;
    }
#endif
    for (int k = 0; k < n; ++k, fixed += slope) {
        const auto top = static_cast<std::int32_t>(fixed >> kGdiFixedShift);
        out[k] = top;
        if constexpr (kTwice)
            also[k] = top;
    }
}

// The top halves for n rows into out[0..n) (see GdiFixedRowsInto for the values past them).
inline void GdiFixedRows(std::int32_t* out, int n, std::int64_t fixed, std::int64_t slope)
{
    GdiFixedRowsInto<false>(out, nullptr, n, fixed, slope);
}

// GdiFixedRows into two places at once (a run of one pixel a row: its first and its last).
inline void GdiFixedRowsTwice(std::int32_t* out, std::int32_t* also, int n, std::int64_t fixed, std::int64_t slope)
{
    GdiFixedRowsInto<true>(out, also, n, fixed, slope);
}
