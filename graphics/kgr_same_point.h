// Whether two device points are the same, told as one 64-bit word: one test in place of one per coordinate,
// for the loops that drop repeated points.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/kgeo_point.h"

inline std::uint64_t KgrPointBits(const KgeoPoint& p)
{
    // Equal words mean equal points only for a point of exactly 64 bits with no padding.
    static_assert(sizeof(KgeoPoint) == sizeof(std::uint64_t) && std::has_unique_object_representations_v<KgeoPoint>);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof bits);
    return bits;
}

inline bool KgrSamePoint(const KgeoPoint& a, const KgeoPoint& b)
{
    return KgrPointBits(a) == KgrPointBits(b);
}
