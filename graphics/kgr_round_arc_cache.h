// KgrRoundArcCache: the points of small round arcs (wide-line ends, round joins, dash caps) kept as offsets
// from their centre. Such an arc's walk depends only on its radius, its step count and the offsets of its two
// end points from the centre, so a board's tracks, which run in a few directions at a few widths, walk each
// kind of end once and then copy it. Offsets are only valid where the walk's clamping to the device limits
// cannot have touched them: the caller checks that before storing or using an entry. Both tables below are
// tables of offsets.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/kgeo_point.h"
#include "platform/gdi/gdi_shape_cache.h"

// A table of point runs kept as offsets from a base point, under a key of whole numbers (Key::Words() lists
// them; the table hashes them into a set of four slots). A set holds the runs used last in it; runs
// of more than MaxPoints points are not kept. The slots are made on the first store. Each run may carry a
// note of the caller's (Note, made afresh by every store).
//
// Where runs are never found again (every key new, as the wide arcs of a board whose directions differ in
// their last bits), a store costs a copy and pays nothing back: after kPassOverAfter stores in a row without
// a hit, only one store in kProbeEvery keeps its run (so that keys which do come again are still found),
// until a Find hits again. A store passed over answers a spare note.
struct KgrNoNote {};

template <class KeyType, int MaxPoints, std::size_t Slots, class Note = KgrNoNote>
class KgrOffsetTable {
public:
    using Key = KeyType;
    static constexpr int kMaxPoints = MaxPoints;

    // The offsets stored under the key (count set, and *note pointed at the run's note when asked), or null.
    const KgeoPoint* Find(const Key& key, int* count, Note** note = nullptr)
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t first = SetOf(key);
        for (std::size_t way = 0; way < kWays; ++way) {
            Slot& slot = slots_[first + way];
            if (slot.count == 0 || !(slot.key == key))
                continue;
            slot.used = ++clock_;
            *count = slot.count;
            if (note != nullptr)
                *note = &slot.note;
            return runs_[first + way].offsets;
        }
        return nullptr;
    }

    // Keeps the points less `base` under the key (in place of the run kept under it, else of the run of its
    // set used longest ago) and answers the run's fresh note; longer runs are ignored (null).
    inline __attribute__((always_inline)) Note* Store(const Key& key, const KgeoPoint& base, const KgeoPoint* points, int count)
    {
        if (count <= 0 || count > kMaxPoints)
            return nullptr;
        // The clock moves on with every hit: unchanged since the last store, there was none.
        storesSinceHit_ = clock_ == clockAtStore_ ? storesSinceHit_ + 1 : 1;
        if (storesSinceHit_ > kPassOverAfter && storesSinceHit_ % kProbeEvery != 0) {
            clockAtStore_ = clock_;
            spare_ = Note{};
            return &spare_;
        }
        if (slots_.empty()) {   // the runs first: a table whose runs find no memory stays without slots
            auto runs = std::make_unique_for_overwrite<Run[]>(Slots);
            slots_.resize(Slots);
            runs_ = std::move(runs);
        }
        const std::size_t first = SetOf(key);
        Slot* set = &slots_[first];
        Slot* slot = set;
        for (std::size_t way = 1; way < kWays && slot->count != 0; ++way) {
            if (set[way].count == 0 || set[way].used < slot->used)
                slot = &set[way];
        }
        // A run already kept under the key is replaced: a second one would never be found (Find answers the
        // first) and would push out another key's.
        for (std::size_t way = 0; way < kWays; ++way) {
            if (set[way].count != 0 && set[way].key == key)
                slot = &set[way];
        }
        slot->key = key;
        slot->count = count;
        slot->used = ++clock_;
        clockAtStore_ = clock_;
        slot->note = Note{};
        KgeoPoint* offsets = runs_[first + static_cast<std::size_t>(slot - set)].offsets;
        for (int i = 0; i < count; ++i)
            offsets[i] = {points[i].x - base.x, points[i].y - base.y};
        return &slot->note;
    }

private:
    static constexpr std::size_t kWays = 4;   // a key may sit in any of the 4 slots of its set
    // A table's worth of stores without a hit before passing over; then one probe in 16.
    static constexpr std::uint64_t kPassOverAfter = Slots;
    static constexpr std::uint64_t kProbeEvery = 16;
    static_assert(Slots % kWays == 0);

    struct Slot {
        Key key{};
        int count = 0;   // 0: empty
        std::uint64_t used = 0;   // the clock at its last store or find
        [[no_unique_address]] Note note{};
    };
    // A slot's offsets, apart from the slots: the runs are left unwritten until stored, so that a new table
    // clears its small slots alone (a new device's first wide line cleared a quarter of a megabyte).
    struct Run {
        KgeoPoint offsets[kMaxPoints];
    };

    // The first slot of the key's set.
    static std::size_t SetOf(const Key& key)
    {
        const auto words = key.Words();
        std::uint64_t h = static_cast<std::uint32_t>(words[0]);
        for (std::size_t i = 1; i < words.size(); ++i)
            h = (h ^ static_cast<std::uint32_t>(words[i])) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 40) % (Slots / kWays) * kWays;
    }

    std::vector<Slot> slots_;
    std::unique_ptr<Run[]> runs_;   // one per slot, read where the slot's count is not 0
    std::uint64_t clock_ = 0;
    std::uint64_t storesSinceHit_ = 0;   // stores in a row with no hit between them
    std::uint64_t clockAtStore_ = 0;
    Note spare_{};   // the note a store passed over answers
};

struct KgrRoundArcKey {
    std::int32_t radius, steps;
    KgeoPoint from, to;   // the end points less the centre
    bool operator==(const KgrRoundArcKey&) const = default;
    std::array<std::int32_t, 6> Words() const { return {radius, steps, from.x, from.y, to.x, to.y}; }
};

// Arcs of up to 32 points, as offsets from their centre.
using KgrRoundArcCache = KgrOffsetTable<KgrRoundArcKey, 32, 1024>;

// KgrSmallArcTable: the walks of the smallest round arcs (the ends and joins of lines a few pixels wide, met
// by the thousand in a redraw), kept in a slot of their own for each pair of end offsets, so that a find is
// an index and one compare rather than a hash and a search of KgrRoundArcCache. An entry holds the radius
// and step count it was walked for: another radius with the same end offsets takes its place. The same
// limits as for KgrRoundArcCache apply (the caller checks them).
class KgrSmallArcTable {
public:
    static constexpr int kMaxRadius = 2;      // radii 1 and 2
    static constexpr int kMaxOffset = 2;      // end offsets within +-2 in each coordinate (all of such radii's)
    static constexpr int kMaxPoints = 16;     // longer walks are not kept

    // Whether an arc of radius r with these end offsets (from, to) has a slot.
    static bool Fits(int r, std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY)
    {
        auto near = [](std::int64_t v) { return static_cast<std::uint64_t>(v + kMaxOffset) <= 2 * kMaxOffset; };
        return r > 0 && r <= kMaxRadius && near(fromX) && near(fromY) && near(toX) && near(toY);
    }
    // The offsets kept for the arc (count set), or null.
    const KgeoPoint* Find(int r, int steps, const KgeoPoint& from, const KgeoPoint& to, int* count) const
    {
        if (entries_.empty())
            return nullptr;
        const std::size_t i = IndexOf(from, to);
        const Entry& e = entries_[i];
        if (e.radius != r || e.steps != steps || e.count == 0)
            return nullptr;
        *count = e.count;
        return walks_[i].offsets;
    }
    // Keeps the points less `base` for the arc (a walk of more than kMaxPoints points is not kept).
    void Store(int r, int steps, const KgeoPoint& from, const KgeoPoint& to, const KgeoPoint& base, const KgeoPoint* points,
               int count)
    {
        if (count <= 0 || count > kMaxPoints)
            return;
        if (entries_.empty()) {   // the walks first, as KgrOffsetTable's runs
            auto walks = std::make_unique_for_overwrite<Walk[]>(kSlots);
            entries_.resize(kSlots);
            walks_ = std::move(walks);
        }
        const std::size_t at = IndexOf(from, to);
        Entry& e = entries_[at];
        e.radius = r;
        e.steps = steps;
        e.count = count;
        for (int i = 0; i < count; ++i)
            walks_[at].offsets[i] = {points[i].x - base.x, points[i].y - base.y};
    }

private:
    static constexpr int kSide = 2 * kMaxOffset + 1;
    static constexpr std::size_t kSlots = kSide * kSide * kSide * kSide;
    struct Entry {
        std::int32_t radius = 0, steps = 0, count = 0;   // count 0: empty
    };
    struct Walk {   // an entry's offsets, unwritten until it is stored (as KgrOffsetTable's runs)
        KgeoPoint offsets[kMaxPoints];
    };
    static std::size_t IndexOf(const KgeoPoint& from, const KgeoPoint& to)
    {
        return static_cast<std::size_t>((((from.x + kMaxOffset) * kSide + from.y + kMaxOffset) * kSide + to.x + kMaxOffset) *
                                            kSide +
                                        to.y + kMaxOffset);
    }
    std::vector<Entry> entries_;   // kSlots, made at the first store
    std::unique_ptr<Walk[]> walks_;   // one per entry, read where its count is not 0
};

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

// With each kept outline, the ticket of the shape that its fill was last drawn from (gdi_shape_cache.h) and
// the number of points the fill was given, so that the outline drawn again at another place can be painted
// from the shape without its points.
struct KgrKeptFillNote {
    GdiShapeTicket ticket;
    int filled = 0;
};

using KgrRoundLineCache = KgrOffsetTable<KgrRoundLineKey, 64, 512, KgrKeptFillNote>;

// KgrWideArcCache: the outlines of wide arcs kept as offsets from the arc's centre. The outline's walks
// (outer and inner arc, and the round caps about the arc's ends) are the centre plus whole offsets, so the
// outline depends on the radius, the half width, the end style, the step counts of the three walks, the
// start and end directions and the offsets of the caps' centres from the centre (rounded as points, which
// is not always the centre plus a rounded offset) - as long as no walk reaches the device limits (the caller
// checks). A board's arcs of one shape have directions that differ a little from arc to arc (their ends are
// whole world units), which a walk cannot tell apart unless one of its values lies next to a rounding tie
// or a sign change: the key holds the directions' coarse cells, and the note the directions walked and the
// walks' least margin (KgrDevice::ArcRecordToPointsWithMargin), against which the caller checks that the
// directions it has walk to the same points. A board's arcs of one shape are outlined once and then copied.
struct KgrWideArcKey {
    static constexpr int kDirectionCellBits = 12;
    std::int32_t radius, half, style, outerSteps, innerSteps, capSteps;
    std::int32_t startX, startY, endX, endY;   // the directions' cells (KgrDirectionCell)
    KgeoPoint startCap, endCap;                 // the caps' centres less the centre
    bool operator==(const KgrWideArcKey&) const = default;
    std::array<std::int32_t, 14> Words() const
    {
        return {radius, half, style, outerSteps, innerSteps, capSteps, startX, startY, endX, endY,
                startCap.x, startCap.y, endCap.x, endCap.y};
    }
};

// The cell of a direction's coordinate (of at most unit size): v 2^kDirectionCellBits rounded down.
inline std::int32_t KgrDirectionCell(double v)
{
    return static_cast<std::int32_t>(std::floor(std::ldexp(v, KgrWideArcKey::kDirectionCellBits)));
}

// With a kept wide arc, its fill's note and what its walks were made from.
struct KgrKeptArcNote {
    KgrKeptFillNote fill;
    double startX = 0, startY = 0, endX = 0, endY = 0;   // the directions walked
    double margin = 0;                                   // the outer and inner walks' least margin

    // Whether the kept walks are the ones these directions take, for an outer radius below 8192, walks of
    // at most 8192 steps and directions of squared length at most 1 + 1e-4 (the caller keeps only such
    // arcs). The directions walked, bit for bit, take them whatever the margin (an arc whose end lies on a
    // step has none). Others at most d away take them when both bounds stay under the margin, twice over:
    // a rounded value moves by at most e = 1.5 R d plus the arithmetic's drift (under 1e-7 for these radii
    // and step counts), a tested product over R^2 by at most 8 d + 2e-7
    // (KgrDevice::ArcRecordToPointsWithMargin).
    bool WalksAlike(double radius, double sx, double sy, double ex, double ey) const
    {
        auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        if (same(sx, startX) && same(sy, startY) && same(ex, endX) && same(ey, endY))
            return true;
        const double d =
            std::max({std::fabs(sx - startX), std::fabs(sy - startY), std::fabs(ex - endX), std::fabs(ey - endY)});
        return 2 * (1.5 * radius * d + 8 * d + 3e-7) < margin;
    }
};

using KgrWideArcCache = KgrOffsetTable<KgrWideArcKey, 64, 512, KgrKeptArcNote>;

// KgrArcOutlineCache: wide arcs' outlines kept by their own points, as offsets from the arc's centre, under a
// hash of those offsets and their number (a find must still compare the offsets). Arcs of one size whose
// directions differ by more than their last bits (a board's arcs of near radii at one angle) mostly walk to
// the same points, which KgrWideArcCache cannot tell from their directions: here they find the fill of the
// first outline.
struct KgrOutlineKey {
    std::uint64_t hash;
    std::int32_t count;
    bool operator==(const KgrOutlineKey&) const = default;
    std::array<std::int32_t, 3> Words() const
    {
        return {static_cast<std::int32_t>(hash), static_cast<std::int32_t>(hash >> 32), count};
    }
};

using KgrArcOutlineCache = KgrOffsetTable<KgrOutlineKey, 64, 512, KgrKeptFillNote>;
