// Per-thread lists of segment-sized blocks: see kg3_segment_blocks.h.
#include "geometry/kg3_segment_blocks.h"

#include <cstddef>
#include <cstdlib>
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
// How many takes ahead a block of the thread's stack is fetched into the cache.
constexpr std::size_t kFetchAhead = 32;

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

// A thread's free blocks. Blocks come back in the order their segments are deleted (a region's loops one
// after the other), which is not the order of their addresses, so a list linked through the blocks would
// make every take wait for a cache miss on the block's link. The thread keeps its blocks' addresses in an
// array instead (a stack: the block given back last is taken first), and fetches the block a few takes
// ahead. Blocks that the array cannot hold (it could not grow) and blocks taken over from ended threads
// form a list through the blocks. All of it is plain data: it needs no destructor, so segments deleted
// while the thread's other objects are destroyed still find it; the returner hands everything over as the
// thread ends, after which the thread's blocks go to the shared list directly.
struct ThreadBlocks {
    void** stack;
    std::size_t size, capacity;
    FreeBlock* list;
};
thread_local ThreadBlocks threadBlocks = {nullptr, 0, 0, nullptr};
thread_local bool threadEnded = false;

// Room for one more address on the thread's stack; false when it cannot grow.
bool roomOnStack(ThreadBlocks& t)
{
    if (t.size < t.capacity)
        return true;
    const std::size_t capacity = t.capacity ? 2 * t.capacity : kBlocksPerChunk;
    void* grown = std::realloc(t.stack, capacity * sizeof(void*));
    if (!grown)
        return false;
    t.stack = static_cast<void**>(grown);
    t.capacity = capacity;
    return true;
}

// The block goes on the thread's stack, or on its list when the stack cannot grow.
void keep(FreeBlock* b, ThreadBlocks& t)
{
    if (!roomOnStack(t)) {
        push(b, &t.list);
        return;
    }
    KG3_POISON(b, kBlockSize);
    t.stack[t.size++] = b;
}

// The stack's blocks and the list go in front of the shared list (the blocks given back last come first).
struct Returner {
    ~Returner()
    {
        threadEnded = true;
        ThreadBlocks& t = threadBlocks;
        FreeBlock* all = t.list;
        for (std::size_t i = 0; i < t.size; ++i) {
            auto* b = static_cast<FreeBlock*>(t.stack[i]);
            KG3_UNPOISON(b, kBlockSize);
            push(b, &all);
        }
        std::free(t.stack);
        t = {nullptr, 0, 0, nullptr};
        if (!all)
            return;
        FreeBlock* tail = all;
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
        s.free = all;
    }
};
thread_local Returner returner;

// A new chunk of blocks, kept in the shared list of chunks (the caller holds the lock); its first block.
std::byte* newChunk(SharedBlocks& s)
{
    constexpr std::size_t kHeader = alignof(std::max_align_t);
    auto* chunk = static_cast<std::byte*>(::operator new(kHeader + kBlocksPerChunk * kBlockSize));
    *reinterpret_cast<void**>(chunk) = s.chunks;
    s.chunks = chunk;
    return chunk + kHeader;
}

// Fills the thread's empty stack and list: with the shared blocks if there are any (they become the
// thread's list), else with a new chunk (on the stack, to be taken in the order of their addresses).
void refill(ThreadBlocks& t)
{
    (void)&returner;   // registers the hand-over for the end of the thread
    SharedBlocks& s = shared();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.free) {
        t.list = s.free;
        s.free = nullptr;
        return;
    }
    std::byte* blocks = newChunk(s);
    for (std::size_t i = kBlocksPerChunk; i-- > 0;)
        keep(reinterpret_cast<FreeBlock*>(blocks + i * kBlockSize), t);
}

// A block for a thread whose blocks were handed over (a segment made while its last objects are destroyed):
// taken from the shared list, which a new chunk fills when it is empty, so the thread keeps nothing of its own.
void* takeShared()
{
    SharedBlocks& s = shared();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.free) {
        std::byte* blocks = newChunk(s);
        for (std::size_t i = kBlocksPerChunk; i-- > 0;)
            push(reinterpret_cast<FreeBlock*>(blocks + i * kBlockSize), &s.free);
    }
    return pop(&s.free);
}

}  // namespace

void* Kg3TakeSegmentBlock()
{
    if (threadEnded)
        return takeShared();
    ThreadBlocks& t = threadBlocks;
    if (t.size == 0 && !t.list)
        refill(t);
    if (t.size == 0)
        return pop(&t.list);
    void* b = t.stack[--t.size];
    if (t.size >= kFetchAhead) {
        const auto* ahead = static_cast<const char*>(t.stack[t.size - kFetchAhead]);
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + kBlockSize - 1, 1);
    }
    KG3_UNPOISON(b, kBlockSize);
    return b;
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
    ThreadBlocks& t = threadBlocks;
    if (t.size == 0 && !t.list)
        (void)&returner;   // as in refill: a thread that only gives blocks back hands them over too
    keep(b, t);
}
