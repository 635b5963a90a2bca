// The display list's child index: see kgr_child_index.h.
#include "graphics/kgr_child_index.h"

std::size_t KgrChildIndex::Home(const KgrDisplayNode* parent, std::int32_t key) const
{
    const std::uint64_t p = reinterpret_cast<std::uintptr_t>(parent);
    const std::uint64_t h = (p ^ (std::uint64_t{static_cast<std::uint32_t>(key)} << 32) ^ static_cast<std::uint32_t>(key)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 20) & (slots_.size() - 1);
}

KgrDisplayNode* KgrChildIndex::Find(const KgrDisplayNode* parent, std::int32_t key) const
{
    if (used_ == 0)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(parent, key);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.parent == nullptr)
            return nullptr;
        if (s.parent == parent && s.key == key)
            return s.child;
    }
}

void KgrChildIndex::Insert(const KgrDisplayNode* parent, std::int32_t key, KgrDisplayNode* child)
{
    if (2 * (used_ + 1) > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(parent, key);
    while (slots_[i].parent != nullptr)
        i = (i + 1) & mask;
    slots_[i] = Slot{parent, key, child};
    ++used_;
}

void KgrChildIndex::InsertAll(const KgrChildIndex& other)
{
    Reserve(used_ + other.used_);
    for (const Slot& s : other.slots_) {
        if (s.parent != nullptr)
            Insert(s.parent, s.key, s.child);
    }
}

void KgrChildIndex::Erase(const KgrDisplayNode* parent, std::int32_t key)
{
    if (used_ == 0)
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = Home(parent, key);
    while (slots_[hole].parent != parent || slots_[hole].key != key) {
        if (slots_[hole].parent == nullptr)
            return;
        hole = (hole + 1) & mask;
    }
    // Shift back every later entry of the run whose home does not lie between the hole and itself.
    for (std::size_t j = (hole + 1) & mask; slots_[j].parent != nullptr; j = (j + 1) & mask) {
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

void KgrChildIndex::Grow()
{
    Rehash(slots_.empty() ? std::size_t{64} : 2 * slots_.size());
}

void KgrChildIndex::Reserve(std::size_t count)
{
    std::size_t slots = slots_.empty() ? std::size_t{64} : slots_.size();
    while (2 * count > slots)
        slots *= 2;
    if (slots != slots_.size())
        Rehash(slots);
}

void KgrChildIndex::Rehash(std::size_t slots)
{
    std::vector<Slot> old(slots, Slot{nullptr, 0, nullptr});
    old.swap(slots_);
    used_ = 0;
    for (const Slot& s : old) {
        if (s.parent != nullptr)
            Insert(s.parent, s.key, s.child);
    }
}
