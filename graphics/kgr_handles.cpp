// Handle tables and key lists.
#include "graphics/kgr_handles.h"

#include <algorithm>

namespace {

// Both tables keep entries in a vector of slots, where a null pointer or key 0 marks a free slot,
// and the index of a slot is what Add hands out. Adding takes the first free slot and appends only
// when there is none, so live entries never move and keep their index. Removal only blanks the
// slot, after which its index can go to another entry.
template <typename T>
std::uint16_t AddToSlots(std::vector<T>& slots, T value, T empty)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == empty) {
            slots[i] = value;
            return static_cast<std::uint16_t>(i);
        }
    }
    // 0xFFFF is the failure answer, so the last index handed out is 0xFFFE.
    if (slots.size() >= 0xFFFF)
        return 0xFFFF;
    if (slots.size() == slots.capacity())
        slots.reserve(slots.size() + 4);
    slots.push_back(value);
    return static_cast<std::uint16_t>(slots.size() - 1);
}

}  // namespace

std::uint16_t KgrHandleTable::Add(void* object)
{
    if (object == nullptr)
        return 0xFFFF;
    return AddToSlots<void*>(slots_, object, nullptr);
}

int KgrHandleTable::Remove(const void* object)
{
    if (object == nullptr)
        return 0;
    auto found = std::find(slots_.begin(), slots_.end(), object);
    if (found == slots_.end())
        return 0;
    *found = nullptr;
    return 1;
}

void* KgrHandleTable::At(int handle) const
{
    if (handle < 0 || handle >= Count())
        return nullptr;
    return slots_[static_cast<std::size_t>(handle)];
}

std::uint16_t KgrKeyList::Add(std::uint16_t key)
{
    if (key == 0)
        return 0xFFFF;
    return AddToSlots<std::uint16_t>(keys_, key, 0);
}

int KgrKeyList::Remove(std::uint16_t key)
{
    auto found = std::find(keys_.begin(), keys_.end(), key);
    // A search for key 0 would find a free slot, so it has to be refused here.
    if (key == 0 || found == keys_.end())
        return 0;
    *found = 0;
    return 1;
}

int KgrKeyList::Contains(std::uint16_t key) const
{
    return key != 0 && std::find(keys_.begin(), keys_.end(), key) != keys_.end() ? 1 : 0;
}
