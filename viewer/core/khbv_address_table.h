// KhbvAddressTable: a value for each object address, for the caches that readers and builders keep of
// objects met again and again (a net's interned name, a net's display key). Open addressing with linear
// probing in one array that doubles at half load, so that a look-up touches one or two neighbouring
// slots; the null address is never a key (it marks an empty slot). A table whose entry count is known
// ahead is sized once (Reserve): growing by doubling fills fresh memory about twice over.
#pragma once

#include "foundation/k_keep_prefetches.h"
#include "viewer/core/khbv_hash_slots.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class KhbvAddressTable {
public:
    // The value of a non-null address; a new entry holds `absent` and sets *fresh.
    Value& FindOrAdd(const void* address, const Value& absent, bool* fresh)
    {
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        std::size_t at = SlotOf(address);
        while (slots_[at].first != nullptr) {
            if (slots_[at].first == address) {
                *fresh = false;
                return slots_[at].second;
            }
            at = (at + 1) & (slots_.size() - 1);
        }
        ++count_;
        slots_[at] = {address, absent};
        *fresh = true;
        return slots_[at].second;
    }

    // The value of an address, or null when it has none.
    const Value* Find(const void* address) const
    {
        if (slots_.empty() || address == nullptr)
            return nullptr;
        for (std::size_t at = SlotOf(address); slots_[at].first != nullptr; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].first == address)
                return &slots_[at].second;
        }
        return nullptr;
    }

    // Room for `count` entries in all, taken at once: no insertion up to that count grows the table.
    void Reserve(std::size_t count)
    {
        const std::size_t size = KhbvHashSlotsFor(count);
        if (size > slots_.size())
            Rehash(size);
    }

    std::size_t Count() const { return count_; }

    // Asks the processor for the slot where a look-up of the address starts.
    void Prefetch(const void* address) const
    {
        if (slots_.empty())
            return;
        const auto* slot = &slots_[SlotOf(address)];
        __builtin_prefetch(slot);
        KKeepPrefetches(slot);
    }

private:
    std::size_t SlotOf(const void* address) const
    {
        const std::uint64_t mixed = std::uint64_t(reinterpret_cast<std::uintptr_t>(address)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
    }
    void Grow() { Rehash(slots_.empty() ? kKhbvFirstHashSlots : 2 * slots_.size()); }
    // Moves the entries into `size` slots (a power of two that holds them at half load).
    void Rehash(std::size_t size)
    {
        std::vector<std::pair<const void*, Value>> old(size);
        old.swap(slots_);
        for (auto& slot : old) {
            if (slot.first == nullptr)
                continue;
            std::size_t at = SlotOf(slot.first);
            while (slots_[at].first != nullptr)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = std::move(slot);
        }
    }

    std::vector<std::pair<const void*, Value>> slots_;
    std::size_t count_ = 0;
};
