// The display list's child index: see kgr_child_index.h.
#include "graphics/kgr_child_index.h"

#include "foundation/k_fresh_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// The slots of an index's first table: a list of a few nodes never grows it.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

void KgrChildIndex::FreeSlots::operator()(Slot* slots) const
{
    std::free(slots);
}

// Fibonacci hashing, the product's high bits scaled to the slots' count (a multiply and a shift rather
// than a division, for any count).
std::size_t KgrChildIndex::Home(const KgrDisplayNode* parent, std::int32_t key) const
{
    const std::uint64_t p = reinterpret_cast<std::uintptr_t>(parent);
    const std::uint64_t h = (p ^ (std::uint64_t{static_cast<std::uint32_t>(key)} << 32) ^ static_cast<std::uint32_t>(key)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(h) * slotCount_) >> 64);
}

KgrDisplayNode* KgrChildIndex::Find(const KgrDisplayNode* parent, std::int32_t key) const
{
    if (used_ == 0)
        return nullptr;
    for (std::size_t i = Home(parent, key);; i = After(i)) {
        const Slot& s = slots_[i];
        if (s.parent == nullptr)
            return nullptr;
        if (s.parent == parent && s.key == key)
            return s.child;
    }
}

void KgrChildIndex::Insert(const KgrDisplayNode* parent, std::int32_t key, KgrDisplayNode* child)
{
    if (2 * (used_ + 1) > slotCount_)
        Grow();
    Place(Slot{parent, key, child}, Home(parent, key));
}

void KgrChildIndex::InsertAll(const KgrChildIndex& other)
{
    Reserve(used_ + other.used_);
    InsertSlots(other.slots_.get(), other.slotCount_);
}

// Each entry's home slot is fetched as it enters a window of the next kWindow entries and the entry is
// placed as it leaves, so that the cache misses of a window's entries overlap: the entries of a large
// table land in random slots of this one, a miss each. They are placed in the order of `from`, as one
// Insert after another would place them, so the table comes out slot for slot the same.
void KgrChildIndex::InsertSlots(const Slot* from, std::size_t count)
{
    // Enough misses under way to keep the memory busy, few enough that a window's slots stay cached.
    constexpr std::size_t kWindow = 16;
    struct Pending {
        Slot slot;
        std::size_t home;
    };
    Pending window[kWindow];
    std::size_t entered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (from[i].parent == nullptr)
            continue;
        Pending& p = window[entered % kWindow];
        if (entered >= kWindow)
            Place(p.slot, p.home);
        p = Pending{from[i], Home(from[i].parent, from[i].key)};
        __builtin_prefetch(&slots_[p.home], 1);
        ++entered;
    }
    for (std::size_t left = std::min(entered, kWindow); left > 0; --left) {
        const Pending& p = window[(entered - left) % kWindow];
        Place(p.slot, p.home);
    }
}

void KgrChildIndex::Place(const Slot& slot, std::size_t home)
{
    std::size_t i = home;
    while (slots_[i].parent != nullptr)
        i = After(i);
    slots_[i] = slot;
    ++used_;
}

void KgrChildIndex::Erase(const KgrDisplayNode* parent, std::int32_t key)
{
    if (used_ == 0)
        return;
    std::size_t hole = Home(parent, key);
    while (slots_[hole].parent != parent || slots_[hole].key != key) {
        if (slots_[hole].parent == nullptr)
            return;
        hole = After(hole);
    }
    // Shift back every later entry of the run whose home does not lie between the hole and itself.
    for (std::size_t j = After(hole); slots_[j].parent != nullptr; j = After(j)) {
        const std::size_t home = Home(slots_[j].parent, slots_[j].key);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{nullptr, 0, nullptr};
    --used_;
}

void KgrChildIndex::MakePresent()
{
    // The table's own pages only: the part of a page it shares with what lies before or after it is not
    // its to advise, and faults in at the first insert there.
    constexpr std::uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(slots_.get());
    const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (start + slotCount_ * sizeof(Slot)) & ~(kPage - 1);
    if (slots_ == nullptr || first >= end)
        return;
    KMakePresent(reinterpret_cast<void*>(first), end - first);
    // Where the machine is virtual and its host backs the guest's memory only as it is used, a page the
    // system has made present still costs a fault of the host at its first access, several microseconds:
    // tens of milliseconds for the table of a large board, which the first inserts would pay. Each page is
    // written here once with the byte it holds, so that this thread pays them.
    auto* bytes = reinterpret_cast<volatile unsigned char*>(first);
    for (std::uintptr_t at = 0; at < end - first; at += kPage)
        bytes[at] = bytes[at];
}

void KgrChildIndex::Grow()
{
    Rehash(slotCount_ == 0 ? kFirstSlots : 2 * slotCount_);
}

void KgrChildIndex::Reserve(std::size_t count)
{
    if (2 * count <= slotCount_)
        return;
    Rehash(std::max({kFirstSlots, 2 * count, used_ == 0 ? 0 : 2 * slotCount_}));
}

void KgrChildIndex::Rehash(std::size_t slots)
{
    std::unique_ptr<Slot[], FreeSlots> old(static_cast<Slot*>(std::calloc(slots, sizeof(Slot))));
    if (old == nullptr)
        throw std::bad_alloc();
    old.swap(slots_);
    const std::size_t oldCount = slotCount_;
    slotCount_ = slots;
    used_ = 0;
    InsertSlots(old.get(), oldCount);
}
