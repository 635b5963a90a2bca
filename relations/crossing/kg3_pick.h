// Choices between two values made by masks on their bits instead of by a branch. The sweep asks which end
// of an edge is left or lower, and which of two places to take, for edges running either way about as often:
// a branch on such a choice is mispredicted about every other time, and the compiler turns a choice
// between doubles, or between references to two members, into a branch. These take both values and keep one.
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/kgeo_point.h"

// yes ? a : b, for each of the value types the sweep picks between.
inline std::int32_t Kg3Pick(bool yes, std::int32_t a, std::int32_t b)
{
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(yes);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(a) & mask) | (static_cast<std::uint32_t>(b) & ~mask));
}

inline KgeoPoint Kg3Pick(bool yes, const KgeoPoint& a, const KgeoPoint& b)
{
    static_assert(sizeof(KgeoPoint) == sizeof(std::uint64_t));
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(yes);
    return std::bit_cast<KgeoPoint>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// a == b for points, by one comparison of their bits instead of a branch on x and another on y.
inline bool Kg3SamePoint(const KgeoPoint& a, const KgeoPoint& b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline double Kg3Pick(bool yes, double a, double b)
{
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(yes);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}
