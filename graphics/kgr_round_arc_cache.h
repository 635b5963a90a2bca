// KgrRoundArcCache: the points of small round arcs (wide-line ends, round joins, dash caps) kept as offsets
// from their centre. Such an arc's walk depends only on its radius, its step count and the offsets of its two
// end points from the centre, so a board's tracks, which run in a few directions at a few widths, walk each
// kind of end once and then copy it. Offsets are only valid where the walk's clamping to the device limits
// cannot have touched them: the caller checks that before storing or using an entry.
//
// Direct-mapped: a key's slot holds the last arc stored there; arcs of more than kMaxPoints points are not
// kept. The table is made on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/kgeo_point.h"

class KgrRoundArcCache {
public:
    static constexpr int kMaxPoints = 32;

    struct Key {
        std::int32_t radius, steps;
        KgeoPoint from, to;   // the end points less the centre
        bool operator==(const Key&) const = default;
    };

    // The offsets stored under the key (count set), or null.
    const KgeoPoint* Find(const Key& key, int* count) const;
    // Keeps the points of an arc about `centre` under the key; longer arcs are ignored.
    void Store(const Key& key, const KgeoPoint& centre, const KgeoPoint* points, int count);

private:
    struct Slot {
        Key key;
        int count = 0;   // 0: empty
        KgeoPoint offsets[kMaxPoints];
    };
    static constexpr std::size_t kSlots = 1024;

    static std::size_t SlotOf(const Key& key);

    std::vector<Slot> slots_;
};

// KgrRoundLineCache: the outlines of round-ended wide lines kept as offsets from the line's first end. Such
// an outline (two round ends about the line's ends, joined) depends only on the half width, the step count
// of the ends and the vector from the first end to the second, as long as both ends' walks are kept as
// offsets in KgrRoundArcCache (the caller checks the same limits): a board's tracks of one width, length and
// direction are outlined once and then copied.
//
// Direct-mapped as KgrRoundArcCache; outlines of more than kMaxPoints points are not kept.
class KgrRoundLineCache {
public:
    static constexpr int kMaxPoints = 64;

    struct Key {
        std::int32_t half, steps;
        KgeoPoint along;   // the second end less the first
        bool operator==(const Key&) const = default;
    };

    // The offsets stored under the key (count set), or null.
    const KgeoPoint* Find(const Key& key, int* count) const;
    // Keeps an outline whose line starts at `first` under the key; longer outlines are ignored.
    void Store(const Key& key, const KgeoPoint& first, const KgeoPoint* points, int count);

private:
    struct Slot {
        Key key;
        int count = 0;   // 0: empty
        KgeoPoint offsets[kMaxPoints];
    };
    static constexpr std::size_t kSlots = 512;

    static std::size_t SlotOf(const Key& key);

    std::vector<Slot> slots_;
};
