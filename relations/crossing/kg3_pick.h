// Choices between two values made by masks on their bits instead of by a branch, and tests combined into
// one branch. The sweep asks which end of an edge is left or lower for edges running either way about as
// often: a branch on such a choice is mispredicted about every other time, and the compiler turns a choice
// between two members (or between the results of comparisons) into a branch. The picks take both values
// and keep one.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

#include "foundation/kgeo_point.h"

// All ones when the bit of the word is set, else zero: a shift up and an arithmetic shift down, cheaper
// than a mask made from a bool.
template <int bit>
inline std::int32_t Kg3MaskOfBit(std::uint32_t word)
{
    static_assert(0 <= bit && bit < 32);
    return static_cast<std::int32_t>(word << (31 - bit)) >> 31;
}

// mask ? a : b, for a mask of all ones or all zeros.
inline std::int32_t Kg3PickByMask(std::int32_t mask, std::int32_t a, std::int32_t b)
{
    return b ^ ((a ^ b) & mask);
}

inline KgeoPoint Kg3PickByMask(std::int32_t mask, const KgeoPoint& a, const KgeoPoint& b)
{
    static_assert(sizeof(KgeoPoint) == sizeof(std::uint64_t));
    const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(mask));   // sign-extended
    const std::uint64_t a64 = std::bit_cast<std::uint64_t>(a), b64 = std::bit_cast<std::uint64_t>(b);
    return std::bit_cast<KgeoPoint>(b64 ^ ((a64 ^ b64) & wide));
}

// Whether all (Kg3AllOf) or any (Kg3AnyOf) of the tests hold, each of them evaluated: arguments take no
// short circuit, so a chain of cheap tests whose answers are as good as random costs one branch on the
// result instead of one on each test. Only bools: & on other integers is not a logical and.
template <std::same_as<bool>... Tests>
inline bool Kg3AllOf(Tests... tests)
{
    return (tests & ...);
}

template <std::same_as<bool>... Tests>
inline bool Kg3AnyOf(Tests... tests)
{
    return (tests | ...);
}

