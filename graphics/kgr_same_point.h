// Whether two device points are the same, told as one 64-bit word: one test in place of one per coordinate,
// for the loops that drop repeated points.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/kgeo_point.h"

inline std::uint64_t KgrPointBits(const KgeoPoint& p)
{
    static_assert(sizeof(KgeoPoint) == sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof bits);
    return bits;
}

inline bool KgrSamePoint(const KgeoPoint& a, const KgeoPoint& b)
{
    return KgrPointBits(a) == KgrPointBits(b);
}
