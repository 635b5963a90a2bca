// The memory of the display primitives: see khbv_display_db_pool.h.
#include "viewer/core/khbv_display_db_pool.h"

#include "objectdb/pk_asan.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kBlockBytes = (std::size_t(64) << 10) - 64;   // room for the allocator's own header

struct Block {
    Block* next;
};

constexpr std::size_t kSlots = kBlockBytes / KhbvPrimPool::kSlotBytes;   // the first holds the block's link

struct Pool {
    std::mutex lock;
    Block* blocks = nullptr;
    std::size_t blockCount = 0;
    void* freeList = nullptr;      // freed slots, linked through their first word
    std::byte* bump = nullptr;     // the newest block's slots not yet handed out
    std::byte* bumpEnd = nullptr;
    std::size_t inUse = 0;

    void ReleaseAll()
    {
        while (blocks != nullptr) {
            PkUnpoison(blocks, kBlockBytes);
            std::free(std::exchange(blocks, blocks->next));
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
    const std::lock_guard<std::mutex> held(pool.lock);
    void* slot = pool.freeList;
    if (slot != nullptr) {
        pool.freeList = *static_cast<void**>(slot);
    } else {
        if (pool.bump == pool.bumpEnd) {
            auto* block = static_cast<Block*>(std::malloc(kBlockBytes));
            if (block == nullptr)
                throw std::bad_alloc();
            block->next = pool.blocks;
            pool.blocks = block;
            ++pool.blockCount;
            pool.bump = reinterpret_cast<std::byte*>(block) + kSlotBytes;
            pool.bumpEnd = reinterpret_cast<std::byte*>(block) + kSlots * kSlotBytes;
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
    const std::lock_guard<std::mutex> held(pool.lock);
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
    const std::lock_guard<std::mutex> held(pool.lock);
    return pool.inUse;
}

std::size_t BlocksHeld()
{
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> held(pool.lock);
    return pool.blockCount;
}

}  // namespace KhbvPrimPool
