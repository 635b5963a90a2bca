// The process heap and the heap look-ups of the store: see pk_mem_heap.h.
#include "objectdb/pk_mem_heap.h"

#include "objectdb/pk_fast_heap.h"

#include <cstdlib>

// Passes the process heap's calls to malloc, realloc and free, and finds the heap of an address by
// asking PkFastHeap first. The process heap is made on first use and is the fallback for addresses
// no PkFastHeap claims.
PkProcHeap* PkProcHeap::Instance()
{
    static PkProcHeap* heap = new PkProcHeap;
    return heap;
}

void* PkProcHeap::Alloc(std::size_t bytes) { return std::malloc(bytes); }

void* PkProcHeap::Realloc(void* block, std::size_t bytes) { return std::realloc(block, bytes); }

void PkProcHeap::Free(void* block) { std::free(block); }

PkMemHeap* PkMemHeap::New()
{
    return PkFastHeap::New();
}

PkMemHeap* PkMemHeap::GetProcHeap() { return PkProcHeap::Instance(); }

PkMemHeap* PkMemHeap::Of(const void* address)
{
    if (PkFastHeap* heap = PkFastHeap::Of(address))
        return heap;
    return GetProcHeap();
}
