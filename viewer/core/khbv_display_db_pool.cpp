// The memory of the display primitives: see khbv_display_db_pool.h.
#include "viewer/core/khbv_display_db_pool.h"

#include "objectdb/pk_asan.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

constexpr std::size_t kBlockBytes = (std::size_t(64) << 10) - 64;   // room for the allocator's own header
// Past this many small blocks (32 MB, a design of a quarter million primitives) the pool takes blocks of
// one huge page, advised as such: a million primitives then fault in 8,000 pages instead of 32,000, and
// the unused end of the last block stays small beside the design.
constexpr std::size_t kSmallBlocks = 512;
constexpr std::size_t kHugeBlockBytes = std::size_t(2) << 20;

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
    std::byte* bump = nullptr;     // the newest block's slots not yet handed out
    std::byte* bumpEnd = nullptr;
    std::size_t inUse = 0;

    void ReleaseAll()
    {
        while (blocks != nullptr) {
            Block* block = std::exchange(blocks, blocks->next);
            PkUnpoison(block, block->bytes);
            std::free(block);
        }
        blockCount = 0;
        freeList = nullptr;
        bump = bumpEnd = nullptr;
    }
};

// Never destroyed: primitives kept by static objects may be freed at exit, after this one would be gone.
Pool& ThePool()
{
    static auto* pool = new Pool;
    return *pool;
}

}  // namespace

namespace KhbvPrimPool {

void* Allocate(std::size_t bytes)
{
    if (bytes > kSlotBytes)
        return ::operator new(bytes);
    Pool& pool = ThePool();
    const std::lock_guard<SlotLock> held(pool.lock);
    void* slot = pool.freeList;
    if (slot != nullptr) {
        pool.freeList = *static_cast<void**>(slot);
        // Freed slots lie anywhere in the blocks: the next one, which the next request reads its link from
        // and its primitive fills, is asked for now.
        if (pool.freeList != nullptr) {
            __builtin_prefetch(pool.freeList, 1);
            __builtin_prefetch(static_cast<std::byte*>(pool.freeList) + 64, 1);
        }
    } else {
        if (pool.bump == pool.bumpEnd) {
            // The first slot of a block holds its link and size.
            const bool huge = pool.blockCount >= kSmallBlocks;
            const std::size_t bytes = huge ? kHugeBlockBytes : kBlockBytes;
            auto* block = static_cast<Block*>(huge ? std::aligned_alloc(kHugeBlockBytes, bytes) : std::malloc(bytes));
            if (block == nullptr)
                throw std::bad_alloc();
            if (huge)
                madvise(block, bytes, MADV_HUGEPAGE);   // only advice: without huge pages it works the same
            *block = {pool.blocks, bytes};
            pool.blocks = block;
            ++pool.blockCount;
            pool.bump = reinterpret_cast<std::byte*>(block) + kSlotBytes;
            pool.bumpEnd = reinterpret_cast<std::byte*>(block) + bytes / kSlotBytes * kSlotBytes;
            PkPoison(pool.bump, std::size_t(pool.bumpEnd - pool.bump));
        }
        slot = pool.bump;
        pool.bump += kSlotBytes;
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
    if (--pool.inUse == 0)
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

}  // namespace KhbvPrimPool
