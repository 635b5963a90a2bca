// The per-database heap: nine size classes of small blocks (8 to 2048 bytes) cut from class pages, and runs
// of whole pages above 2048 bytes, all from the page heap it derives from. A block carries no header: its
// size class comes from its page's information record. Clear drops every block at once, which is how a
// closing database frees all its objects without running destructors.
#pragma once

#include "objectdb/pk_asan.h"
#include "objectdb/pk_mem_heap.h"
#include "objectdb/pk_page_heap.h"
#include "objectdb/pk_trace.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class PkFastHeap final : public PkMemHeap, public PkMemPageHeap {
public:
    static constexpr int kClassCount = 10;   // index 0: runs of whole pages

    PkFastHeap();
    // A new heap holding one reference (a database's).
    static PkFastHeap* New();

    // Every object, vertex array and text a database loads is allocated here: the common request (a small
    // block off its class's free list or the class page in use, no heap trace) is taken inline where the
    // heap is known to be this class; a new class page, runs of whole pages and traced calls go out of line.
    void* Alloc(std::size_t bytes) override
    {
        const int c = CalcFlagFactor(bytes);
        if (c == 0 || bytes == 0 || PkTraceWanted(kPkTraceHeap))
            return AllocOther(bytes);
        ClassRecord& record = m_classes[c];
        const std::size_t size = std::size_t{4} << c;
        if (void* block = record.freeList) {
            PkUnpoison(block, size);
            std::memcpy(&record.freeList, block, sizeof(void*));
            return block;
        }
        if (record.nextFree == record.pageEnd)
            return AllocOther(bytes);
        std::byte* block = record.nextFree;
        record.nextFree += size;
        PkUnpoison(block, size);
        return block;
    }
    // Grows a block when it is too small (copying its old size); a block never shrinks.
    void* Realloc(void* block, std::size_t bytes) override;
    void Free(void* block) override;
    bool Clear() override;
    std::int32_t AddRef() override { return m_refCount++; }
    // At zero the heap deletes itself and its pages go back to the pool.
    std::int32_t Release() override;

    static PkFastHeap* Of(const void* address);
    // Size class of a request: the first class whose size is at least `bytes`; 0 above 2048 bytes. The
    // classes double from 8 bytes: class c holds 2^(c+2) bytes.
    static int CalcFlagFactor(std::size_t bytes)
    {
        if (bytes <= 8)
            return 1;
        return bytes > 2048 ? 0 : std::bit_width(bytes - 1) - 2;
    }
    static std::size_t ClassSize(int sizeClass);

private:
    struct ClassRecord {
        void* freeList = nullptr;    // freed blocks, linked through their first word
        std::byte* nextFree = nullptr;
        std::byte* pageEnd = nullptr;
    };

    // Alloc of what the inline path does not take.
    void* AllocOther(std::size_t bytes);
    // Bytes a block can hold: its class size, or its run's pages; 0 when this heap does not own it.
    std::size_t BlockCapacity(const void* block) const;

    ClassRecord m_classes[kClassCount];
    std::int32_t m_refCount = 0;
};

// Pages for `bytes` bytes.
inline std::uint32_t PkNeedPages(std::size_t bytes)
{
    return static_cast<std::uint32_t>((bytes + kPkPageSize - 1) >> kPkPageShift);
}
