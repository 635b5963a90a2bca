// KlayClassCast<T>: dynamic_cast<T*> of a persistent object, remembered per dynamic class. Walking a list
// of a million primitives casts every element a few times (to find its links, to check what a reference
// names), and a cast across a deep hierarchy with a second base compares class names on every call. The
// result of a cast depends only on the object's dynamic class, so it is kept per class in a small table
// (the class's type_info address picks the slot) as "no" or the offset of the T within the object; a class
// not in the table is cast the usual way and its answer kept.
#pragma once

#include "objectdb/pk_object.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class T>
T* KlayClassCast(PkObject* object)
{
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static thread_local Slot slots[16];
    if (!object)
        return nullptr;
    const std::type_info* type = &typeid(*object);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
    auto* bytes = reinterpret_cast<char*>(object);
    if (slot.type == type)
        return slot.is ? reinterpret_cast<T*>(bytes + slot.offset) : nullptr;
    T* cast = dynamic_cast<T*>(object);
    slot = Slot{type, cast ? reinterpret_cast<char*>(cast) - bytes : 0, cast != nullptr};
    return cast;
}

// The same for a read-only object.
template <class T>
const T* KlayClassCast(const PkObject* object)
{
    return KlayClassCast<T>(const_cast<PkObject*>(object));
}
