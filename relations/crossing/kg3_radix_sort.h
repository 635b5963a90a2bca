// A stable radix sort of integer keys for the region engine's one-off sorts of many items (the edges of the
// event queue by left point, the columns, the boundary edges of the loop tracer by start point): each item
// is a 64-bit key with the index of what it stands for. The keys are sorted by digits of 6 to 12 bits from
// the lowest, laid over the bits in which the keys differ, so a sort costs a few linear passes in place of
// n log n comparisons; equal keys keep their order, so a sort by a second key after a first one orders by
// both.
#pragma once

#include <cstdint>
#include <vector>

struct Kg3SortKey {
    // Left unset when made without values: the sort's working space is sized without being cleared.
    Kg3SortKey() {}
    Kg3SortKey(std::uint64_t k, std::uint32_t i) : key(k), index(i) {}

    std::uint64_t key;
    std::uint32_t index;
};

// The key of two signed coordinates, ordered by the first, then the second.
inline std::uint64_t Kg3PointKey(std::int32_t first, std::int32_t second)
{
    const auto biased = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u); };
    return biased(first) << 32 | biased(second);
}

// The first coordinate of such a key.
inline std::int32_t Kg3KeyFirst(std::uint64_t key)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000u);
}

// Sorts the items by key, stably; scratch is working space (its contents are lost).
void Kg3RadixSort(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch);
// The same for point keys (Kg3PointKey) whose first coordinates are shared by few items each, as the
// coordinates of board shapes are: the same order, with passes over the first coordinate's digits only.
void Kg3RadixSortPointKeys(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch);
