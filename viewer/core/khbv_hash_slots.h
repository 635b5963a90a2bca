// The slot counts of the viewer's open-addressing tables (KhbvAddressTable, KhbvDispIndex): a power of two
// from kKhbvFirstHashSlots, doubled whenever an addition would fill more than half of them.
#pragma once

#include <cstddef>

constexpr std::size_t kKhbvFirstHashSlots = 64;

// The slots a table needs so that `count` entries in all never make it grow.
constexpr std::size_t KhbvHashSlotsFor(std::size_t count)
{
    std::size_t slots = kKhbvFirstHashSlots;
    while (slots < 2 * (count + 1))
        slots *= 2;
    return slots;
}
