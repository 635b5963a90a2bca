// KlayClassCast<T>: dynamic_cast<T*> of a persistent object, remembered per dynamic class. Walking a list
// of a million primitives casts every element a few times (to find its links, to check what a reference
// names), and a cast across a deep hierarchy with a second base compares class names on every call. The
// result of a cast depends only on the object's dynamic class, so it is kept per class in a small table
// as "no" or the offset of the T within the object; a class not in the table is cast the usual way and its
// answer kept. The class's type_info address picks a run of kProbes slots, the class takes the first free
// one of its run, so that the dozen primitive classes of a board, met in turn, keep their answers instead
// of pushing each other out of a shared slot.
#pragma once

#include "objectdb/pk_object.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// One remembered answer: the class, and "no" or the offset of the T within an object of it.
struct KlayCastSlot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
};

constexpr std::size_t kKlayCastSlots = 32;
constexpr std::size_t kKlayCastProbes = 4;

// The cast of a class that is not in the first slot of its run: found further on in the run, or cast and
// kept in the run's first empty slot (the run's first slot when it is full). A run fills from its start and
// no slot is emptied again, so the first empty slot ends the search. Out of line, so that the common case
// stays a compare and an add.
template <class T>
[[gnu::noinline]] T* KlayCastBeyondFirstSlot(PkObject* object, const std::type_info* type, KlayCastSlot* run)
{
    auto* bytes = reinterpret_cast<char*>(object);
    KlayCastSlot* kept = run;
    for (KlayCastSlot* slot = run + 1; run->type != nullptr && slot != run + kKlayCastProbes; ++slot) {
        if (slot->type == type)
            return slot->is ? reinterpret_cast<T*>(bytes + slot->offset) : nullptr;
        if (slot->type == nullptr) {
            kept = slot;
            break;
        }
    }
    T* cast = dynamic_cast<T*>(object);
    *kept = KlayCastSlot{type, cast ? reinterpret_cast<char*>(cast) - bytes : 0, cast != nullptr};
    return cast;
}

template <class T>
T* KlayClassCast(PkObject* object)
{
    static thread_local KlayCastSlot slots[kKlayCastSlots + kKlayCastProbes - 1];
    if (!object)
        return nullptr;
    const std::type_info* type = &typeid(*object);
    KlayCastSlot* run = slots + (reinterpret_cast<std::uintptr_t>(type) >> 4) % kKlayCastSlots;
    if (run->type != type)
        return KlayCastBeyondFirstSlot<T>(object, type, run);
    return run->is ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + run->offset) : nullptr;
}

// The same for a read-only object.
template <class T>
const T* KlayClassCast(const PkObject* object)
{
    return KlayClassCast<T>(const_cast<PkObject*>(object));
}
