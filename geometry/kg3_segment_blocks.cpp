// Per-thread lists of segment-sized blocks: see kg3_segment_blocks.h.
#include "geometry/kg3_segment_blocks.h"

#include <cstddef>
#include <mutex>
#include <new>

#include "geometry/kg3_curve.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KG3_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KG3_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define KG3_POISON(p, n) ((void)(p), (void)(n))
#define KG3_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kBlockSize = (sizeof(Kg3Segment) + alignof(Kg3Segment) - 1) / alignof(Kg3Segment) * alignof(Kg3Segment);
constexpr std::size_t kBlocksPerChunk = 1024;
static_assert(kBlockSize >= sizeof(FreeBlock) && alignof(Kg3Segment) >= alignof(FreeBlock));

// Links a free block in front of a list; the block is poisoned once linked.
void push(FreeBlock* b, FreeBlock** list)
{
    b->next = *list;
    *list = b;
    KG3_POISON(b, kBlockSize);
}

// The first block of a non-empty list, taken off it (and no longer poisoned).
FreeBlock* pop(FreeBlock** list)
{
    FreeBlock* b = *list;
    KG3_UNPOISON(b, kBlockSize);
    *list = b->next;
    return b;
}

// The blocks no thread holds: those of ended threads. Chunks stay reachable through `chunks` (they are
// never freed, not a leak).
struct SharedBlocks {
    std::mutex mutex;
    FreeBlock* free = nullptr;
    void* chunks = nullptr;   // a list through each chunk's first word
};

SharedBlocks& shared()
{
    static SharedBlocks* blocks = new SharedBlocks;   // outlives every thread and static destructor
    return *blocks;
}

// The thread's list is a plain pointer (it needs no destructor, so segments deleted while the thread's
// other objects are destroyed still find it); the returner hands the list over as the thread ends, after
// which the thread's blocks go to the shared list directly.
thread_local FreeBlock* threadFree = nullptr;
thread_local bool threadEnded = false;

// The whole list goes in front of the shared one, in its order (the blocks given back last come first).
struct Returner {
    ~Returner()
    {
        threadEnded = true;
        if (!threadFree)
            return;
        FreeBlock* tail = threadFree;
        for (;;) {
            KG3_UNPOISON(tail, kBlockSize);
            FreeBlock* next = tail->next;
            if (!next)
                break;
            KG3_POISON(tail, kBlockSize);
            tail = next;
        }
        SharedBlocks& s = shared();
        const std::lock_guard<std::mutex> lock(s.mutex);
        tail->next = s.free;
        KG3_POISON(tail, kBlockSize);
        s.free = threadFree;
        threadFree = nullptr;
    }
};
thread_local Returner returner;

// Fills the thread's empty list: with the shared blocks if there are any, else with a new chunk.
void refill()
{
    (void)&returner;   // registers the hand-over for the end of the thread
    SharedBlocks& s = shared();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.free) {
        threadFree = s.free;
        s.free = nullptr;
        return;
    }
    constexpr std::size_t kHeader = alignof(std::max_align_t);
    auto* chunk = static_cast<std::byte*>(::operator new(kHeader + kBlocksPerChunk * kBlockSize));
    *reinterpret_cast<void**>(chunk) = s.chunks;
    s.chunks = chunk;
    for (std::size_t i = kBlocksPerChunk; i-- > 0;)
        push(reinterpret_cast<FreeBlock*>(chunk + kHeader + i * kBlockSize), &threadFree);
}

}  // namespace

void* Kg3TakeSegmentBlock()
{
    if (!threadFree)
        refill();
    return pop(&threadFree);
}

void Kg3GiveSegmentBlock(void* block)
{
    auto* b = static_cast<FreeBlock*>(block);
    if (threadEnded) {
        SharedBlocks& s = shared();
        const std::lock_guard<std::mutex> lock(s.mutex);
        push(b, &s.free);
        return;
    }
    if (!threadFree)
        (void)&returner;   // as in refill: a thread that only gives blocks back hands them over too
    push(b, &threadFree);
}
