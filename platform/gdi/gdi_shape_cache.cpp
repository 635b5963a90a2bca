// The table of small filled outlines: open addressing over a power-of-two number of slots, the key's
// relative points hashed whole.
#include "platform/gdi/gdi_shape_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gdi/gdi_surface.h"

namespace {

// SlotOf wraps by masking with kSlots - 1, which works only for a power of two.
constexpr std::size_t kSlots = 4096;            // a power of two
// 3072 of the 4096 slots. SlotOf's probe has no other end than a match or an empty slot, so some
// slots must stay empty.
constexpr int kMostShapes = 3 * kSlots / 4;     // emptied beyond this
constexpr std::size_t kMostRuns = 1 << 20;
constexpr int kTooManyMisses = GdiShapeCache::kWindow / 2;   // a miss costs about two drawings, a hit far less than one
constexpr int kPassOver = 8192;                 // outlines passed over after a window of misses
constexpr std::size_t kMissLines = 4096;        // shapes missed lately, remembered by hash (a power of two)

// A number for a new filling of any table, never given twice in the process.
std::uint64_t NextFilling()
{
    // Atomic, so that tables filled on different threads still draw different numbers. The first
    // number given is 1.
    static std::atomic<std::uint64_t> fillings{0};
    return ++fillings;
}

}  // namespace

struct GdiShapeCache::Slot {
    Key key;
    std::uint32_t runStart;
    std::uint32_t runCount;
};

// slots_ starts uninitialised: a slot's contents mean something only once its entry in hashes_ is
// not 0, so hashes_ is tested first everywhere.
GdiShapeCache::GdiShapeCache()
    : hashes_(kSlots, 0), slots_(std::make_unique_for_overwrite<Slot[]>(kSlots)), filling_(NextFilling()),
      missed_(kMissLines, 0)
{
}

// Defined here, where Slot is a complete type, as deleting the slot array requires.
GdiShapeCache::~GdiShapeCache() = default;

// Each false answer uses up one of the outlines to pass over, so after kPassOver of them look-ups
// resume by themselves.
bool GdiShapeCache::Asking()
{
    if (passing_ == 0)
        return true;
    --passing_;
    return false;
}

// Points are taken relative to the first, so a shape has one key wherever it is drawn: (10,20),
// (13,20), (10,24) gives the offsets 0,0, 3,0, 0,4. Each difference must fit a signed byte, or it
// would wrap into the key of another shape.
GdiShapeCache::Key GdiShapeCache::KeyOf(const GdiPoint* points, int count, GdiFillRule rule)
{
    Key key;
    std::memset(key.offsets, 0, sizeof key.offsets);
    key.count = static_cast<std::uint8_t>(count);
    key.rule = rule == GdiFillRule::Winding ? 1 : 0;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (std::uint64_t{key.count} << 1 | key.rule);
    for (int i = 0; i < count; ++i) {
        const auto dx = static_cast<std::int8_t>(points[i].x - points[0].x);
        const auto dy = static_cast<std::int8_t>(points[i].y - points[0].y);
        key.offsets[2 * i] = dx;
        key.offsets[2 * i + 1] = dy;
        // The bytes go in unsigned: a dx of -1 must be 0xFF, since its sign extension would cover
        // dy's bits.
        h = (h ^ (static_cast<std::uint8_t>(dx) | std::uint64_t{static_cast<std::uint8_t>(dy)} << 8)) * 0x100000001B3ull;
        // The product carries only upwards; the shift brings high bits down to where SlotOf takes
        // its index.
        h ^= h >> 29;
    }
    key.hash = h | 1;   // 0 marks an empty slot
    return key;
}

// Linear probing: answers the slot that holds the key, or else the empty one where it belongs.
// Shapes are never removed singly, only all at once in Empty, so the first empty slot proves the
// key missing.
std::size_t GdiShapeCache::SlotOf(const Key& key) const
{
    std::size_t i = static_cast<std::size_t>(key.hash) & (kSlots - 1);
    for (;; i = (i + 1) & (kSlots - 1)) {
        if (hashes_[i] == 0)
            return i;
        const Key& held = slots_[i].key;
        if (hashes_[i] == key.hash && held.count == key.count && held.rule == key.rule &&
            std::memcmp(held.offsets, key.offsets, 2 * std::size_t{key.count}) == 0)
            return i;
    }
}

void GdiShapeCache::CountLookUp(bool miss)
{
    misses_ += miss ? 1 : 0;
    if (++lookups_ == kWindow)
        JudgeWindow();
}

void GdiShapeCache::JudgeWindow()
{
    if (misses_ >= kTooManyMisses)
        passing_ = kPassOver;
    lookups_ = 0;
    misses_ = 0;
}

const GdiShapeCache::Run* GdiShapeCache::Find(const GdiPoint* points, int count, GdiFillRule rule, int* runCount,
                                              bool* missedBefore)
{
    const Key key = KeyOf(points, count, rule);
    const std::size_t i = SlotOf(key);
    CountLookUp(hashes_[i] == 0);
    if (hashes_[i] == 0) {
        // One hash a line: a later miss that falls on the same line replaces it, so an older miss
        // may be forgotten. Lines start at 0 and hashes are odd, so a first miss never matches a
        // fresh line.
        std::uint64_t& line = missed_[static_cast<std::size_t>(key.hash >> 20) & (kMissLines - 1)];
        *missedBefore = line == key.hash;
        line = key.hash;
        *runCount = 0;
        return nullptr;
    }
    const Slot& slot = slots_[i];
    *runCount = static_cast<int>(slot.runCount);
    // The pointer holds only until the next store, which may move or clear runs_.
    return runs_.data() + slot.runStart;
}

const GdiShapeCache::Run* GdiShapeCache::Store(const GdiPoint* points, int count, GdiFillRule rule, int boxLeft,
                                               int boxTop, int* runCount)
{
    // (x0, y0) is the first point's place in the scratch, whose corner is the box's: with the
    // first point at (10, 20) and the box at (7, 20) it is (3, 0), and a run starting in column 0
    // is kept as -3.
    return StoreKey(KeyOf(points, count, rule), points[0].x - boxLeft, points[0].y - boxTop, runCount);
}

// An ellipse's key: one pair of offsets, its width and height, under a rule of its own.
GdiShapeCache::Key GdiShapeCache::KeyOfEllipse(int width, int height)
{
    Key key;
    std::memset(key.offsets, 0, sizeof key.offsets);
    key.count = 1;
    key.rule = 2;
    key.offsets[0] = static_cast<std::int8_t>(width);
    key.offsets[1] = static_cast<std::int8_t>(height);
    std::uint64_t h = (0x9E3779B97F4A7C15ull ^ (std::uint64_t(width) << 8 | std::uint64_t(height))) * 0x100000001B3ull;
    h ^= h >> 29;
    key.hash = (h * 0x9E3779B97F4A7C15ull) | 1;
    return key;
}

const GdiShapeCache::Run* GdiShapeCache::FindEllipse(int width, int height, int* runCount)
{
    // A line in front of the table, which spares a repeated size the hashing and probing. These
    // look-ups do not count towards the window of misses.
    EllipseLine& line = EllipseLineOf(width, height);
    if (line.width == width && line.height == height) {
        *runCount = static_cast<int>(line.runCount);
        return runs_.data() + line.runStart;
    }
    const std::size_t i = SlotOf(KeyOfEllipse(width, height));
    if (hashes_[i] == 0) {
        *runCount = 0;
        return nullptr;
    }
    const Slot& slot = slots_[i];
    line = {width, height, slot.runStart, slot.runCount};
    *runCount = static_cast<int>(slot.runCount);
    return runs_.data() + slot.runStart;
}

const GdiShapeCache::Run* GdiShapeCache::StoreEllipse(int width, int height, int* runCount)
{
    const Run* runs = StoreKey(KeyOfEllipse(width, height), 0, 0, runCount);
    // Written after StoreKey, which may call Empty and so reset the lines. The start is kept as an
    // index, which stays right when runs_ grows and moves.
    EllipseLineOf(width, height) = {width, height, static_cast<std::uint32_t>(runs - runs_.data()),
                                    static_cast<std::uint32_t>(*runCount)};
    return runs;
}

// Keeps the scratch surface's covered pixels under the key, as runs relative to (x0, y0) of the scratch.
const GdiShapeCache::Run* GdiShapeCache::StoreKey(const Key& key, int x0, int y0, int* runCount)
{
    // Done before runStart is taken and the slot is looked for, as both change when the table is
    // emptied. The key must be one just missed: storing a held key again would count it twice in
    // used_.
    if (used_ >= kMostShapes || runs_.size() >= kMostRuns)
        Empty();
    const std::size_t runStart = runs_.size();
    // Width and height are inclusive here, as in Scratch, so the last row and column are read too.
    for (int y = 0; y <= scratchHeight_; ++y) {
        const std::uint32_t* row = scratch_->Row32(y);
        for (int x = 0; x <= scratchWidth_;) {
            // Zero means not covered, so the shape must be drawn in a colour that is not 0. With
            // x0 = 1, a row 0 5 5 0 5 gives the runs [0, 2) and [3, 4).
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int from = x;
            while (x <= scratchWidth_ && row[x] != 0)
                ++x;
            runs_.push_back({static_cast<std::int8_t>(y - y0), static_cast<std::int8_t>(from - x0),
                             static_cast<std::int8_t>(x - x0)});
        }
    }
    // The slot is written once its runs are all kept: a run that finds no memory throws with the shape
    // still missing, not found with runs never written.
    const std::size_t i = SlotOf(key);
    Slot& slot = slots_[i];
    slot.key = key;
    slot.runStart = static_cast<std::uint32_t>(runStart);
    slot.runCount = static_cast<std::uint32_t>(runs_.size() - runStart);
    hashes_[i] = key.hash;
    ++used_;
    *runCount = static_cast<int>(slot.runCount);
    return runs_.data() + runStart;
}

// The runs must come from this table with no store since, because their place is worked out from
// runs_ as it is now. The box is kept relative to the first point, like the runs of a ring.
GdiShapeTicket GdiShapeCache::TicketOf(const Run* runs, int runCount, GdiFillRule rule, const GdiPoint& first,
                                       int left, int top, int right, int bottom) const
{
    GdiShapeTicket ticket;
    ticket.cache = this;
    // Empty changes filling_, so a ticket with an earlier number refers to runs that are gone.
    ticket.filling = filling_;
    ticket.runStart = static_cast<std::uint32_t>(runs - runs_.data());
    ticket.runCount = static_cast<std::uint32_t>(runCount);
    ticket.left = static_cast<std::int8_t>(left - first.x);
    ticket.top = static_cast<std::int8_t>(top - first.y);
    ticket.right = static_cast<std::int8_t>(right - first.x);
    ticket.bottom = static_cast<std::int8_t>(bottom - first.y);
    ticket.rule = rule == GdiFillRule::Winding ? 1 : 0;
    return ticket;
}

// Called before the shape is drawn and stored: StoreKey reads back the extent set here. Neither
// side may exceed kMaxSide. Only that extent is cleared; pixels beyond it may be left from a
// larger shape.
GdiSurface& GdiShapeCache::Scratch(int width, int height)
{
    if (!scratch_)
        scratch_ = GdiSurface::Create(kMaxSide + 1, kMaxSide + 1, 32);
    scratchWidth_ = width;
    scratchHeight_ = height;
    for (int y = 0; y <= height; ++y)
        std::memset(scratch_->Row32(y), 0, sizeof(std::uint32_t) * (static_cast<std::size_t>(width) + 1));
    return *scratch_;
}

// Zeroed hashes are enough to free the slots, whose contents stay. The ellipse lines must go too,
// as they would answer with indices into the cleared runs without asking the table.
void GdiShapeCache::Empty()
{
    std::fill(hashes_.begin(), hashes_.end(), 0);
    runs_.clear();
    ellipses_.fill(EllipseLine{});
    used_ = 0;
    filling_ = NextFilling();
}
