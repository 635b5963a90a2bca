// The pin list of a shown footprint: see khbv_pin_list.h.
#include "viewer/core/khbv_pin_list.h"

#include "foundation/k_sort.h"

// New entries go to the back and are not removed singly, so the entry at index i is created with
// number i + 1. With "P01" stored as pin 1, asking for "P1" returns that entry and leaves its name
// "P01".
KhbvPinEntry* KhbvPinList::FindOrAdd(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    for (const auto& entry : entries_) {
        if (KStrNaturalCompare(entry->name.Text(), name) == 0)
            return entry.get();
    }
    auto entry = std::make_unique<KhbvPinEntry>();
    entry->name = name;
    entry->number = Count() + 1;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

KhbvPinEntry* KhbvPinList::FindByNumber(std::int32_t number) const
{
    // Tries the index the number was derived from; the scan below covers entries whose public
    // number field was changed later.
    if (number >= 1 && number <= Count() && At(number - 1)->number == number)
        return At(number - 1);
    for (const auto& entry : entries_) {
        if (entry->number == number)
            return entry.get();
    }
    return nullptr;
}

KhbvPinEntry* KhbvPinList::FindByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& entry : entries_) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

int KhbvPinList::Clear()
{
    entries_.clear();
    return 1;
}
