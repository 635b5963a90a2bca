// Plain member records that persistent objects allocate one by one in a heap (padstack entries, hole
// owners, geometry-list blocks): constructed in place in a block of the heap, destroyed and returned to the
// heap that owns the block.
#pragma once

#include "objectdb/pk_mem_heap.h"

#include <new>
#include <utility>

// A T constructed in a block of the heap (the process heap for null); null when the heap has no room.
template <class T, class... Args>
T* KlayHeapNew(PkMemHeap* heap, Args&&... args)
{
    void* block = (heap ? heap : PkMemHeap::GetProcHeap())->Alloc(sizeof(T));
    return block ? ::new (block) T(std::forward<Args>(args)...) : nullptr;
}

template <class T>
void KlayHeapDelete(T* object)
{
    if (!object)
        return;
    object->~T();
    PkMemHeap::Of(object)->Free(object);
}
