// The private heap: blocks from the C allocator, tracked so that the heap's end frees what is left.
#include "toolkit/qt/ktk_map_heap.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t byteCount(int size) { return size > 0 ? static_cast<std::size_t>(size) : 1; }

}  // namespace

KtkMapHeap::~KtkMapHeap()
{
    for (void* block : blocks_)
        std::free(block);
}

void* KtkMapHeap::Alloc(int size)
{
    void* block = std::malloc(byteCount(size));
    if (!block)
        throw std::bad_alloc();
    blocks_.insert(block);
    return block;
}

int KtkMapHeap::Free(void* block, int release)
{
    if (release != 1)
        return 1;
    if (!block || blocks_.erase(block) == 0)
        return 0;
    std::free(block);
    return 1;
}

void* KtkMapHeap::Realloc(void* block, int size)
{
    if (!block)
        return Alloc(size);
    if (!blocks_.count(block))
        return nullptr;
    void* moved = std::realloc(block, byteCount(size));
    if (!moved)
        throw std::bad_alloc();
    blocks_.erase(block);
    blocks_.insert(moved);
    return moved;
}
