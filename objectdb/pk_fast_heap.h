// The per-database heap: size classes of small blocks (8 to 2048 bytes) cut from class pages, and runs of
// whole pages above 2048 bytes, all from the page heap it derives from. A block carries no header: its size
// class comes from its page's information record. Clear drops every block at once, which is how a closing
// database frees all its objects without running destructors.
//
// Classes 1 to 9 double from 8 bytes (class c holds 2^(c+2) bytes). The classes from 10 on lie between them
// above 64 bytes: every 16 bytes up to 512, every 64 up to 1024, every 128 up to 2048. A loaded object (most
// are 80 to 300 bytes) so wastes less than a step of its block where doubling wasted up to half of it: a
// board's load touches a third fewer fresh pages, each of which the kernel clears on first touch.
#pragma once

#include "objectdb/pk_asan.h"
#include "objectdb/pk_mem_heap.h"
#include "objectdb/pk_page_heap.h"
#include "objectdb/pk_trace.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The block size of each class and the class of each request, built once at compile time.
struct PkFastHeapClasses {
    static constexpr int kDoublingCount = 10;   // index 0 (runs of whole pages) and the doubling classes
    static constexpr int kCount = kDoublingCount + 25 + 7 + 7;   // then the steps of 16, 64 and 128 bytes
    static constexpr std::size_t kLargest = 2048;

    std::uint16_t size[kCount] = {};
    std::uint8_t classOfEighths[kLargest / 8 + 1] = {};   // the class of a request, by its size in 8-byte units

    constexpr PkFastHeapClasses()
    {
        int c = 1;
        for (std::size_t bytes = 8; bytes <= kLargest; bytes *= 2)
            size[c++] = static_cast<std::uint16_t>(bytes);
        const auto addSteps = [&](std::size_t from, std::size_t to, std::size_t step) {
            for (std::size_t bytes = from; bytes < to; bytes += step) {
                if (!std::has_single_bit(bytes))
                    size[c++] = static_cast<std::uint16_t>(bytes);
            }
        };
        addSteps(80, 512, 16);
        addSteps(576, 1024, 64);
        addSteps(1152, 2048, 128);
        for (std::size_t eighths = 1; eighths <= kLargest / 8; ++eighths) {
            int best = 0;
            for (int k = 1; k < kCount; ++k) {
                if (size[k] >= eighths * 8 && (best == 0 || size[k] < size[best]))
                    best = k;
            }
            classOfEighths[eighths] = static_cast<std::uint8_t>(best);
        }
    }
};
inline constexpr PkFastHeapClasses kPkFastHeapClasses{};
static_assert(kPkFastHeapClasses.size[PkFastHeapClasses::kCount - 1] == 1920, "every class of the steps is counted");

class PkFastHeap final : public PkMemHeap, public PkMemPageHeap {
public:
    static constexpr int kClassCount = PkFastHeapClasses::kCount;   // index 0: runs of whole pages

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
        const std::size_t size = kPkFastHeapClasses.size[c];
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
    // Size class of a request: the smallest class whose size is at least `bytes`; 0 above 2048 bytes.
    static int CalcFlagFactor(std::size_t bytes)
    {
        if (bytes <= 8)
            return 1;
        return bytes > PkFastHeapClasses::kLargest ? 0 : kPkFastHeapClasses.classOfEighths[(bytes + 7) / 8];
    }
    static std::size_t ClassSize(int sizeClass) { return kPkFastHeapClasses.size[sizeClass]; }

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
