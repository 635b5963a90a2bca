// KhbvDispIndex: the index of the display layer list and the net managers (khbv_disp.h): an entry by its
// name and number (documentation flag, assembly number). Open addressing with linear probing over the
// entries' own names: a look-up copies no name and an entry costs no node of its own, only a slot with its
// hash. A design holds thousands of nets, each looked up or added while the nets are built.
//
// An entry's name must not change while it is indexed; an entry without a name text (its copy could not be
// made) is not indexed. FindOrAdd hashes the name once for the look-up and the addition that follows it.
#pragma once

#include "foundation/k_string.h"
#include "viewer/core/khbv_hash_slots.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

template <class Entry, std::int32_t (Entry::*NumberOf)() const>
class KhbvDispIndex {
public:
    Entry* Find(std::string_view name, std::int32_t number) const
    {
        return slots_.empty() ? nullptr : FindHashed(name, number, Hash(name, number));
    }

    // The entry of the key, else the one make() answers, an entry of that key (its name a copy of `name`),
    // indexed unless its copy could not be made.
    template <class Make>
    Entry* FindOrAdd(std::string_view name, std::int32_t number, Make make)
    {
        const std::size_t hash = Hash(name, number);
        if (Entry* found = slots_.empty() ? nullptr : FindHashed(name, number, hash))
            return found;
        // The table grows first: a growth that fails leaves no entry made and left out of the index.
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        Entry* made = make();
        if (made->Name().Text() == nullptr)
            return made;
        Place({hash, made});
        ++count_;
        return made;
    }

    // Room for `count` entries in all, taken at once: no addition up to that count grows the index.
    void Reserve(std::size_t count)
    {
        const std::size_t size = KhbvHashSlotsFor(count);
        if (size > slots_.size())
            Rehash(size);
    }

    void Clear()
    {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        Entry* entry = nullptr;
    };

    // Find with the key's hash made already (the slots are not empty).
    Entry* FindHashed(std::string_view name, std::int32_t number, std::size_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at].entry != nullptr; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.hash == hash && (slot.entry->*NumberOf)() == number && NameOf(*slot.entry) == name)
                return slot.entry;
        }
        return nullptr;
    }

    static std::string_view NameOf(const Entry& entry)
    {
        const KString& name = entry.Name();
        return std::string_view(name.Text(), static_cast<std::size_t>(name.Length()));
    }
    static std::size_t Hash(std::string_view name, std::int32_t number)
    {
        const std::size_t mixed = std::hash<std::string_view>()(name) ^
                                  (static_cast<std::size_t>(static_cast<std::uint32_t>(number)) * 0x9E3779B97F4A7C15ull);
        return mixed ^ (mixed >> 29);
    }
    void Place(const Slot& slot)
    {
        std::size_t at = slot.hash & (slots_.size() - 1);
        while (slots_[at].entry != nullptr)
            at = (at + 1) & (slots_.size() - 1);
        slots_[at] = slot;
    }
    void Grow() { Rehash(slots_.empty() ? kKhbvFirstHashSlots : 2 * slots_.size()); }
    // Moves the entries into `size` slots (a power of two that holds them at half load).
    void Rehash(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.entry != nullptr)
                Place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};
