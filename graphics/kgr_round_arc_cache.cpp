// The direct-mapped tables of round-arc offsets and of round-ended line outlines.
#include "graphics/kgr_round_arc_cache.h"

// The multiply after each xor makes the order of the words count, so an arc with its two ends
// swapped generally hashes differently.
std::size_t KgrRoundArcCache::SlotOf(const Key& key)
{
    std::uint64_t h = static_cast<std::uint32_t>(key.radius);
    // Going through 32 unsigned bits keeps a negative offset from sign-extending: -1 enters as
    // 0xFFFFFFFF.
    for (const std::int32_t v : {key.steps, key.from.x, key.from.y, key.to.x, key.to.y})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    // The top 24 bits are used, as a product's low bits depend only on its factors' low bits.
    return static_cast<std::size_t>(h >> 40) % kSlots;
}

const KgeoPoint* KgrRoundArcCache::Find(const Key& key, int* count) const
{
    if (slots_.empty())
        return nullptr;
    const Slot& slot = slots_[SlotOf(key)];
    // Different keys can share a slot, so the whole key is compared; on a miss *count stays
    // unwritten.
    if (slot.count == 0 || !(slot.key == key))
        return nullptr;
    *count = slot.count;
    // Points into the slot itself, so a later Store that lands there overwrites these offsets.
    return slot.offsets;
}

void KgrRoundArcCache::Store(const Key& key, const KgeoPoint& centre, const KgeoPoint* points, int count)
{
    // A stored count of 0 would read as an empty slot.
    if (count <= 0 || count > kMaxPoints)
        return;
    if (slots_.empty())
        slots_.resize(kSlots);
    // Whatever key held the slot is replaced.
    Slot& slot = slots_[SlotOf(key)];
    slot.key = key;
    slot.count = count;
    for (int i = 0; i < count; ++i)
        slot.offsets[i] = {points[i].x - centre.x, points[i].y - centre.y};
}

std::size_t KgrRoundLineCache::SlotOf(const Key& key)
{
    std::uint64_t h = static_cast<std::uint32_t>(key.half);
    for (const std::int32_t v : {key.steps, key.along.x, key.along.y})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) % kSlots;
}

const KgeoPoint* KgrRoundLineCache::Find(const Key& key, int* count) const
{
    if (slots_.empty())
        return nullptr;
    const Slot& slot = slots_[SlotOf(key)];
    if (slot.count == 0 || !(slot.key == key))
        return nullptr;
    *count = slot.count;
    return slot.offsets;
}

void KgrRoundLineCache::Store(const Key& key, const KgeoPoint& first, const KgeoPoint* points, int count)
{
    if (count <= 0 || count > kMaxPoints)
        return;
    if (slots_.empty())
        slots_.resize(kSlots);
    Slot& slot = slots_[SlotOf(key)];
    slot.key = key;
    slot.count = count;
    // With first (100, 50), the point (103, 48) is kept as (3, -2).
    for (int i = 0; i < count; ++i)
        slot.offsets[i] = {points[i].x - first.x, points[i].y - first.y};
}
