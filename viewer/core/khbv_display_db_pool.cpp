// The memory of the display primitives: see khbv_display_db_pool.h.
#include "viewer/core/khbv_display_db_pool.h"

#include "foundation/k_fresh_blocks.h"
#include "foundation/k_recycled_blocks.h"
#include "objectdb/pk_asan.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

using KhbvPrimPool::kSlotBytes;

constexpr std::size_t kBlockBytes = (std::size_t(64) << 10) - 64;   // room for the allocator's own header
// Past this many small blocks (2 MB, a design of some 16,000 primitives) the pool takes blocks of one huge
// page, made present ahead on the supply's thread: the reading thread then takes no fault for the slots of
// a large design's primitives, and the unused end of the last block stays small beside the design.
constexpr std::size_t kSmallBlocks = 32;
constexpr std::size_t kHugeBlockBytes = KFreshBlockSupply::kBlockBytes;
// The slots a thread in a SlotRun takes at a time: a lock per 64 primitives in place of one each.
constexpr std::size_t kRunSlots = 64;

// The pool's lock. A slot is taken or given back in a few instructions, where a mutex costs more than the
// work it guards; a waiting thread spins on the flag, yielding between tries, since the holder may be
// fetching a new block or giving back every block of a closed design. Taking it acquires and leaving it
// releases, so each holder sees every change of the one before.
class SlotLock {
public:
    void lock()
    {
        while (held_.exchange(true, std::memory_order_acquire)) {
            while (held_.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct Block {
    Block* next;
    std::size_t bytes;
};

struct Pool {
    SlotLock lock;
    Block* blocks = nullptr;
    std::size_t blockCount = 0;
    void* freeList = nullptr;      // freed slots, linked through their first word
    // Whether freeList holds a slot: set with it under the lock, read without it by a thread's run (which
    // may miss a slot another thread is freeing meanwhile, and takes it on a later request).
    std::atomic<bool> hasFree{false};
    std::byte* bump = nullptr;     // the newest block's slots not yet handed out
    std::byte* bumpEnd = nullptr;
    std::size_t inUse = 0;   // slots handed out, and slots of the threads' runs not yet handed out
    // The huge blocks, made present off the reading thread while it fills the one before.
    KFreshBlockSupply hugeBlocks;

    // A fresh block whose slots the bump hands out next; the first slot holds its link and size.
    void AddBlock()
    {
        const bool huge = blockCount >= kSmallBlocks;
        const std::size_t bytes = huge ? kHugeBlockBytes : kBlockBytes;
        auto* block = static_cast<Block*>(huge ? hugeBlocks.Take() : std::malloc(bytes));
        if (block == nullptr)
            throw std::bad_alloc();
        *block = {blocks, bytes};
        blocks = block;
        ++blockCount;
        bump = reinterpret_cast<std::byte*>(block) + kSlotBytes;
        bumpEnd = reinterpret_cast<std::byte*>(block) + bytes / kSlotBytes * kSlotBytes;
        PkPoison(bump, std::size_t(bumpEnd - bump));
    }

    void ReleaseAll()
    {
        while (blocks != nullptr) {
            Block* block = std::exchange(blocks, blocks->next);
            PkUnpoison(block, block->bytes);
            if (block->bytes == kHugeBlockBytes)
                KRecycledBlocks::Give(block);   // kept for the next design's primitives, or its lists
            else
                std::free(block);
        }
        hugeBlocks.Release();
        blockCount = 0;
        freeList = nullptr;
        hasFree.store(false, std::memory_order_relaxed);
        bump = bumpEnd = nullptr;
    }
};

// Never destroyed: primitives kept by static objects may be freed at exit, after this one would be gone.
Pool& ThePool()
{
    static auto* pool = new Pool;
    return *pool;
}

// The fresh slots a thread took in one go while a SlotRun lives on it, handed out in order without the
// lock: [next, end), counted in the pool's slots in use until handed out or given back.
struct ThreadRun {
    int depth = 0;   // the SlotRuns living on the thread
    std::byte* next = nullptr;
    std::byte* end = nullptr;
};

ThreadRun& TheThreadRun()
{
    thread_local ThreadRun run;
    return run;
}

// The run's next slot, counted in use since the run was taken.
void* TakeFromRun(ThreadRun& run)
{
    void* slot = run.next;
    run.next += kSlotBytes;
    PkUnpoison(slot, kSlotBytes);
    return slot;
}

}  // namespace

namespace KhbvPrimPool {

void* Allocate(std::size_t bytes)
{
    if (bytes > kSlotBytes)
        return ::operator new(bytes);
    Pool& pool = ThePool();
    ThreadRun& run = TheThreadRun();
    if (run.next != run.end && !pool.hasFree.load(std::memory_order_relaxed))
        return TakeFromRun(run);
    const std::lock_guard<SlotLock> held(pool.lock);
    void* slot = pool.freeList;
    // Another thread may have taken the freed slot the flag told of before this one held the lock: the run
    // still serves then (cutting a new run would lose the rest of this one, counted in use for ever).
    if (slot == nullptr && run.next != run.end)
        return TakeFromRun(run);
    if (slot != nullptr) {
        pool.freeList = *static_cast<void**>(slot);
        pool.hasFree.store(pool.freeList != nullptr, std::memory_order_relaxed);
        // Freed slots lie anywhere in the blocks: the next one, which the next request reads its link from
        // and its primitive fills, is asked for now.
        if (pool.freeList != nullptr) {
            __builtin_prefetch(pool.freeList, 1);
            __builtin_prefetch(static_cast<std::byte*>(pool.freeList) + 64, 1);
        }
    } else {
        if (pool.bump == pool.bumpEnd)
            pool.AddBlock();
        slot = pool.bump;
        pool.bump += kSlotBytes;
        if (run.depth > 0) {
            // The slots after this one, up to a run's length in the block, are the thread's own from now.
            run.next = pool.bump;
            run.end = std::min(pool.bumpEnd, pool.bump + (kRunSlots - 1) * kSlotBytes);
            pool.bump = run.end;
            pool.inUse += std::size_t(run.end - run.next) / kSlotBytes;
        }
    }
    ++pool.inUse;
    PkUnpoison(slot, kSlotBytes);
    return slot;
}

void Release(void* memory, std::size_t bytes)
{
    if (memory == nullptr)
        return;
    if (bytes > kSlotBytes) {
        ::operator delete(memory);
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard<SlotLock> held(pool.lock);
    PkUnpoison(memory, kSlotBytes);
    *static_cast<void**>(memory) = pool.freeList;
    PkPoison(static_cast<std::byte*>(memory) + sizeof(void*), kSlotBytes - sizeof(void*));
    pool.freeList = memory;
    pool.hasFree.store(true, std::memory_order_relaxed);
    if (--pool.inUse == 0)
        pool.ReleaseAll();
}

void ReleaseBatch::Add(void* memory, std::size_t bytes)
{
    if (memory == nullptr)
        return;
    if (bytes > kSlotBytes) {
        ::operator delete(memory);
        return;
    }
    PkUnpoison(memory, kSlotBytes);
    *static_cast<void**>(memory) = first_;
    PkPoison(static_cast<std::byte*>(memory) + sizeof(void*), kSlotBytes - sizeof(void*));
    if (last_ == nullptr)
        last_ = memory;
    first_ = memory;
    ++count_;
}

ReleaseBatch::~ReleaseBatch()
{
    if (count_ == 0)
        return;
    Pool& pool = ThePool();
    const std::lock_guard<SlotLock> held(pool.lock);
    pool.inUse -= count_;
    if (pool.inUse == 0) {
        pool.ReleaseAll();
        return;
    }
    *static_cast<void**>(last_) = pool.freeList;
    pool.freeList = first_;
    pool.hasFree.store(true, std::memory_order_relaxed);
}

SlotRun::SlotRun() { ++TheThreadRun().depth; }

SlotRun::~SlotRun()
{
    ThreadRun& run = TheThreadRun();
    if (--run.depth > 0)
        return;
    Pool& pool = ThePool();
    // The read is over: the huge block made ready for its next request would stay beside the design, and
    // the worker wait, until the design closes. A read still going on another thread starts the worker
    // again with its next huge block.
    pool.hugeBlocks.Release();
    if (run.next == run.end)
        return;
    const std::lock_guard<SlotLock> held(pool.lock);
    const std::size_t left = std::size_t(run.end - run.next) / kSlotBytes;
    if (pool.bump == run.end) {
        // Nothing was cut from the block since: the bump takes the slots back in order.
        pool.bump = run.next;
    } else {
        for (std::byte* slot = run.end; slot != run.next;) {
            slot -= kSlotBytes;
            PkUnpoison(slot, sizeof(void*));
            *reinterpret_cast<void**>(slot) = pool.freeList;
            pool.freeList = slot;
        }
        pool.hasFree.store(true, std::memory_order_relaxed);
    }
    run.next = run.end = nullptr;
    pool.inUse -= left;
    if (pool.inUse == 0)
        pool.ReleaseAll();
}

std::size_t SlotsInUse()
{
    Pool& pool = ThePool();
    const std::lock_guard<SlotLock> held(pool.lock);
    return pool.inUse;
}

std::size_t BlocksHeld()
{
    Pool& pool = ThePool();
    const std::lock_guard<SlotLock> held(pool.lock);
    return pool.blockCount;
}

std::size_t BlocksReadyAhead()
{
    return ThePool().hugeBlocks.ReadyCount();
}

}  // namespace KhbvPrimPool
