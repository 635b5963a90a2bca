// KgrRoundArcCache: the points of small round arcs (wide-line ends, round joins, dash caps) kept as offsets
// from their centre. Such an arc's walk depends only on its radius, its step count and the offsets of its two
// end points from the centre, so a board's tracks, which run in a few directions at a few widths, walk each
// kind of end once and then copy it. Offsets are only valid where the walk's clamping to the device limits
// cannot have touched them: the caller checks that before storing or using an entry. Both tables below are
// direct-mapped tables of offsets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"

// A direct-mapped table of point runs kept as offsets from a base point, under a key of whole numbers
// (Key::Words() lists them; the table hashes them into a slot). A slot holds the last run stored there; runs
// of more than MaxPoints points are not kept. The slots are made on the first store.
template <class KeyType, int MaxPoints, std::size_t Slots>
class KgrOffsetTable {
public:
    using Key = KeyType;
    static constexpr int kMaxPoints = MaxPoints;

    // The offsets stored under the key (count set), or null.
    const KgeoPoint* Find(const Key& key, int* count) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[SlotOf(key)];
        if (slot.count == 0 || !(slot.key == key))
            return nullptr;
        *count = slot.count;
        return slot.offsets;
    }

    // Keeps the points less `base` under the key; longer runs are ignored.
    void Store(const Key& key, const KgeoPoint& base, const KgeoPoint* points, int count)
    {
        if (count <= 0 || count > kMaxPoints)
            return;
        if (slots_.empty())
            slots_.resize(Slots);
        Slot& slot = slots_[SlotOf(key)];
        slot.key = key;
        slot.count = count;
        for (int i = 0; i < count; ++i)
            slot.offsets[i] = {points[i].x - base.x, points[i].y - base.y};
    }

private:
    struct Slot {
        Key key{};
        int count = 0;   // 0: empty
        KgeoPoint offsets[kMaxPoints];
    };

    static std::size_t SlotOf(const Key& key)
    {
        const auto words = key.Words();
        std::uint64_t h = static_cast<std::uint32_t>(words[0]);
        for (std::size_t i = 1; i < words.size(); ++i)
            h = (h ^ static_cast<std::uint32_t>(words[i])) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 40) % Slots;
    }

    std::vector<Slot> slots_;
};

struct KgrRoundArcKey {
    std::int32_t radius, steps;
    KgeoPoint from, to;   // the end points less the centre
    bool operator==(const KgrRoundArcKey&) const = default;
    std::array<std::int32_t, 6> Words() const { return {radius, steps, from.x, from.y, to.x, to.y}; }
};

// Arcs of up to 32 points, as offsets from their centre.
using KgrRoundArcCache = KgrOffsetTable<KgrRoundArcKey, 32, 1024>;

// KgrRoundLineCache: the outlines of round-ended wide lines kept as offsets from the line's first end. Such
// an outline (two round ends about the line's ends, joined) depends only on the half width, the step count
// of the ends and the vector from the first end to the second, as long as both ends' walks are kept as
// offsets in KgrRoundArcCache (the caller checks the same limits): a board's tracks of one width, length and
// direction are outlined once and then copied.
struct KgrRoundLineKey {
    std::int32_t half, steps;
    KgeoPoint along;   // the second end less the first
    bool operator==(const KgrRoundLineKey&) const = default;
    std::array<std::int32_t, 4> Words() const { return {half, steps, along.x, along.y}; }
};

using KgrRoundLineCache = KgrOffsetTable<KgrRoundLineKey, 64, 512>;
