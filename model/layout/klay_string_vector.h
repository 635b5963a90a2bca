// KlayStringVector: a vector of string members that grows on access by index. Unlike the counted member
// arrays it is reached by index only: Reserve (index) makes the item at the index exist, growing the
// capacity to index + min(max(capacity, 1), 256) when the index reaches it, and raising the count to
// index + 1. New items are null strings. The items live in the heap that owns the vector's address.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

class KlayStringVector : private KlayHeapArray<KlayString> {
public:
    // The item at index (a negative index counts as 0), made when missing; null when the heap has no room.
    KlayString* Reserve(std::int32_t index);

    using KlayHeapArray<KlayString>::Capacity;
    using KlayHeapArray<KlayString>::Count;
    using KlayHeapArray<KlayString>::operator[];
};
