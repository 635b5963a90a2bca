// KgrWriteUnrepeated: the one loop that lists mapped points with each point that repeats the one before
// dropped, for the device's mapping of point lists and the compact lists' runs and arc walks. Every point
// is written and the count moves on past a new one only, so a repeat costs no branch (repeats come and go
// at random in a zoomed-out view, where a branch on them is mispredicted often). Two points a step: the
// second is told from the first, not from where the count has moved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/kgeo_same_point.h"

// Writes pointAt(0), ..., pointAt(k - 1) at at[m..], each that repeats the point before (at[m - 1] for the first, when m > 0)
// dropped, and answers the new count. `at` has room for m + k points.
template <class PointAt>
int KgrWriteUnrepeated(KgeoPoint* at, int m, std::ptrdiff_t k, PointAt pointAt)
{
    if (k <= 0)
        return m;
    std::ptrdiff_t j = 0;
    if (m == 0) {
        at[0] = pointAt(0);
        m = 1;
        j = 1;
    }
    std::uint64_t last = KgeoPointBits(at[m - 1]);
    for (; j + 1 < k; j += 2) {
        const KgeoPoint p = pointAt(j), q = pointAt(j + 1);
        at[m] = p;
        m += KgeoPointBits(p) != last ? 1 : 0;
        at[m] = q;
        m += KgeoPointBits(q) != KgeoPointBits(p) ? 1 : 0;
        last = KgeoPointBits(q);
    }
    if (j < k) {
        const KgeoPoint p = pointAt(j);
        at[m] = p;
        m += KgeoPointBits(p) != last ? 1 : 0;
    }
    return m;
}
