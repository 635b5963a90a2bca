// KtkMapHeap: a private heap for the grid control's cell storage. Every block it hands out belongs to it
// and goes when the heap goes, so a block freed without release stays allocated until then. Running out
// of memory throws std::bad_alloc.
#pragma once

#include <unordered_set>

class KtkMapHeap {
public:
    KtkMapHeap() = default;
    ~KtkMapHeap();
    KtkMapHeap(const KtkMapHeap&) = delete;
    KtkMapHeap& operator=(const KtkMapHeap&) = delete;

    void* Alloc(int size);
    // release 1 gives the block back (non-zero on success, 0 for a block not of this heap); any other value
    // leaves it to the heap's end and answers non-zero.
    int Free(void* block, int release);
    // A null block allocates.
    void* Realloc(void* block, int size);

    int BlockCount() const { return static_cast<int>(blocks_.size()); }

private:
    std::unordered_set<void*> blocks_;
};
