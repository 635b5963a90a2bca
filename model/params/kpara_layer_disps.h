// KparaLayerDisps: one layer display set of the layout tool parameters (kpara_lay_tools.h), an embedded
// record without identity that lives in the heap of the tool parameters' database. A set holds a flags
// word and four groups of display entries, one 32-bit value per entry (at most 65535 per group). The viewer
// reads set 0: flags bit 0 reverse layer order, bit 1 mirror in x, bit 2 mirror in y; groups 1 to 3 are
// the special, conductive and non-conductive layers by layer number, with bit 0 of an entry's value for
// the data side shown and bit 1 for the documentation side shown. Embedded stored form (big-endian):
//
//   u32 presence (written 1; 0: nothing follows and the set stays empty; any other value: present)
//   u32 flags
//   u16 count of groups 1, 2, 3, 4
//   i32 values of group 1's entries, then of groups 2, 3 and 4
//
// Group counts that the rest of the image cannot hold refuse the image.
#pragma once

#include "model/layout/klay_heap_array.h"

#include <array>
#include <cstdint>

class PkArchive;

class KparaLayerDisps {
public:
    static constexpr int kGroupCount = 4;
    // The flag bits that a copy takes from the other set.
    static constexpr std::uint32_t kCopiedFlags = 0x7;

    // Values of a group's entries, in entry order; a group may be resized, never above 65535 entries.
    const KlayHeapArray<std::int32_t>& Group(int group) const { return m_groups[static_cast<std::size_t>(group)]; }
    KlayHeapArray<std::int32_t>& Group(int group) { return m_groups[static_cast<std::size_t>(group)]; }
    // Sets the number of a group's entries (n taken as 16 bits), keeping the values of the first ones and
    // adding zeros; 0 returns the group's storage. False for a group outside 0-3 or a heap without room.
    bool ResizeGroup(int group, std::int32_t n);
    // Takes bits 0-2 of the other set's flags (the other bits stay) and a copy of every group.
    KparaLayerDisps& CopyFrom(const KparaLayerDisps& other);
    // Empties every group and returns its storage.
    void ReleaseArrays();

    std::uint32_t flags = 0;

private:
    std::array<KlayHeapArray<std::int32_t>, kGroupCount> m_groups;
};

void KparaWriteLayerDisps(PkArchive& archive, const KparaLayerDisps* set);
// Reads a stored set into a set made by the caller (left as it is when the stored set is absent).
void KparaReadLayerDisps(PkArchive& archive, KparaLayerDisps& set);
