// Size classes over the page heap: see pk_fast_heap.h.
#include "objectdb/pk_fast_heap.h"

// Serves small requests from size classes and larger ones as runs of whole pages. A small block
// comes from its class's free list first, then from the unused rest of the class page, and only
// then from a new page. Free finds the class again in the page's information record and puts the
// block back on that class's list, so pages of small blocks are not returned one by one but by
// Clear.
PkFastHeap::PkFastHeap() = default;

PkFastHeap* PkFastHeap::New()
{
    auto* heap = new PkFastHeap;
    heap->AddRef();
    return heap;
}

void* PkFastHeap::AllocOther(std::size_t bytes)
{
    PK_TRACE(kPkTraceHeap, "PkFastHeap::Alloc %p %zu", static_cast<void*>(this), bytes);
    if (bytes == 0)
        return nullptr;
    // A request of 100 bytes is 13 units of 8, so it gets the smallest class of at least 104
    // bytes, which is 112.
    const int c = CalcFlagFactor(bytes);
    if (c == 0) {
        const std::uint32_t pages = PkNeedPages(bytes);
        return pages > kPkMaxRunPages ? nullptr : AllocPages(pages, 0);
    }
    ClassRecord& record = m_classes[c];
    const std::size_t size = ClassSize(c);
    if (record.freeList) {
        void* block = record.freeList;
        // Unpoisoned before the copy, because the link to the next free block lies in the block's
        // own first word.
        PkUnpoison(block, size);
        std::memcpy(&record.freeList, block, sizeof(void*));
        return block;
    }
    // Also true for a class never used, whose two pointers are both null.
    if (record.nextFree == record.pageEnd) {
        auto* page = static_cast<std::byte*>(AllocPages(1, static_cast<std::uint32_t>(c)));
        if (!page)
            return nullptr;
        record.nextFree = page;
        // Rounded down to whole blocks, so nextFree meets pageEnd exactly and the equality test
        // above suffices.
        record.pageEnd = page + size * (kPkPageSize / size);
    }
    std::byte* block = record.nextFree;
    record.nextFree += size;
    PkUnpoison(block, size);
    return block;
}

void PkFastHeap::Free(void* block)
{
    PK_TRACE(kPkTraceHeap, "PkFastHeap::Free %p %p", static_cast<void*>(this), block);
    if (!block)
        return;
    PkPageInfo* info = FindPageInfo(block);
    // A block this heap does not own is ignored.
    if (!info || !info->owner || info->owner->heap != this)
        return;
    const std::uint32_t c = info->SizeClass();
    if (c == 0) {
        FreePages(block);
        return;
    }
    ClassRecord& record = m_classes[c];
    // The link must be written before the block is poisoned; even the smallest class, 8 bytes, has
    // room for it.
    std::memcpy(block, &record.freeList, sizeof(void*));
    record.freeList = block;
    PkPoison(block, ClassSize(c));
}

std::size_t PkFastHeap::BlockCapacity(const void* block) const
{
    PkPageInfo* info = FindPageInfo(block);
    if (!info || !info->owner || info->owner->heap != this)
        return 0;
    const std::uint32_t c = info->SizeClass();
    if (c != 0)
        return ClassSize(c);
    return std::size_t(info->owner->run->RunLength()) * kPkPageSize;
}

void* PkFastHeap::Realloc(void* block, std::size_t bytes)
{
    if (!block)
        return Alloc(bytes);
    if (bytes == 0) {
        Free(block);
        return nullptr;
    }
    const std::size_t capacity = BlockCapacity(block);
    if (capacity == 0)
        return nullptr;
    // A 100-byte request holds 112 bytes, so growing it to 110 keeps the block and growing it to
    // 113 moves it.
    if (capacity >= bytes)
        return block;
    void* grown = Alloc(bytes);
    // The old block remains allocated and unchanged when no larger one can be had.
    if (!grown)
        return nullptr;
    std::memcpy(grown, block, capacity);
    Free(block);
    return grown;
}

bool PkFastHeap::Clear()
{
    FreeAllPages();
    // The records still point into the pages just given up; without the reset, Alloc would hand
    // those out again.
    for (ClassRecord& record : m_classes)
        record = ClassRecord{};
    return true;
}

std::int32_t PkFastHeap::Release()
{
    const std::int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

PkFastHeap* PkFastHeap::Of(const void* address)
{
    return static_cast<PkFastHeap*>(PkMemPageHeap::Of(address));
}
