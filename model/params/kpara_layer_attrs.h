// KparaLayerAttrs: the layer attribute set of the layout tool parameters (kpara_lay_tools.h), an embedded
// record without identity in the heap of the tool parameters' database: four groups of attribute entries
// (at most 65535 each). An entry in memory may carry a noun table of pairs, which is never written.
// Embedded stored form (big-endian):
//
//   u32 presence (written 1; 0: no set, nothing follows; any other value: present)
//   u16 count of groups 1, 2, 3, 4
//   entries of group 1, then of groups 2, 3 and 4, each:
//     i32 first; i32 second; i16 third; i16 fourth; i32 fifth; i32 sixth           (20 bytes)
//     only in objects of stored version 800 to 803: a noun table, u32 count n and n pairs of i32
//
// An entry read from an object below version 800 keeps the default noun table of 15 pairs {0, -1}; one of
// 800 to 803 reads its stored table and then lets it go (no table); one of 804 or later keeps the default
// table. Counts that the rest of the image cannot hold refuse the image.
#pragma once

#include "model/layout/klay_heap_array.h"

#include <array>
#include <cstdint>

class PkArchive;

struct KparaNounAttr {
    std::int32_t first = 0;
    std::int32_t second = -1;
};

class KparaLayerAttr {
public:
    static constexpr std::int32_t kNounTableSize = 15;
    // The versions whose stored entries carry a noun table.
    static constexpr std::int32_t kFirstNounVersion = 800;
    static constexpr std::int32_t kLastNounVersion = 803;

    // The defaults, with a noun table of 15 pairs {0, -1}.
    KparaLayerAttr() { m_nouns.Resize(kNounTableSize); }

    // The noun table, or null after it was let go.
    const KlayHeapArray<KparaNounAttr>* NounTable() const { return m_hasNouns ? &m_nouns : nullptr; }
    // Empties the noun table, returns its storage and leaves the entry without one.
    void ReleaseNounTable();
    // Reads a stored entry of an object of the given stored version.
    void Read(PkArchive& archive, std::int32_t version);
    void Write(PkArchive& archive) const;

    std::int32_t first = 0;
    std::int32_t second = 1;
    std::int16_t third = 1;
    std::int16_t fourth = 100;
    std::int32_t fifth = 45;
    std::int32_t sixth = 5;

private:
    KlayHeapArray<KparaNounAttr> m_nouns;
    bool m_hasNouns = true;
};

class KparaLayerAttrs {
public:
    static constexpr int kGroupCount = 4;
    static constexpr std::size_t kEntryBytes = 20;

    const KlayHeapArray<KparaLayerAttr>& Group(int group) const { return m_groups[static_cast<std::size_t>(group)]; }
    KlayHeapArray<KparaLayerAttr>& Group(int group) { return m_groups[static_cast<std::size_t>(group)]; }
    // Lets every entry's noun table go, then empties every group and returns its storage.
    void ReleaseArrays();

private:
    std::array<KlayHeapArray<KparaLayerAttr>, kGroupCount> m_groups;
};

void KparaWriteLayerAttrs(PkArchive& archive, const KparaLayerAttrs* set);
// Reads a stored set of an object of the given stored version into an empty set; false when the stored
// set is absent (the set stays empty).
bool KparaReadLayerAttrs(PkArchive& archive, KparaLayerAttrs& set, std::int32_t version);
