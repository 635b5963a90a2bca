// KgeoSamePointBits: a == b for points, told by one comparison of their 64 bits instead of a branch on x and
// another on y; for the loops that drop repeated points and the union's point tests, where a branch per
// coordinate is mispredicted often.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "foundation/kgeo_point.h"

inline std::uint64_t KgeoPointBits(const KgeoPoint& p)
{
    // Equal words mean equal points only for a point of exactly 64 bits with no padding.
    static_assert(sizeof(KgeoPoint) == sizeof(std::uint64_t) && std::has_unique_object_representations_v<KgeoPoint>);
    return std::bit_cast<std::uint64_t>(p);
}

inline bool KgeoSamePointBits(const KgeoPoint& a, const KgeoPoint& b)
{
    return KgeoPointBits(a) == KgeoPointBits(b);
}
