// The display list's block allocator.
#include "graphics/kgr_display_pool.h"

#include "foundation/k_recycled_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>

namespace {

constexpr std::size_t kReserve = KgrDisplayPool::kReservedBytes;   // the alignment of every block: its address mask
static_assert(kReserve == KRecycledBlocks::kBlockBytes, "an ordinary block is one the shelf keeps");

constexpr std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// FailFreshBlocksAfter's state: blocks still granted (-1: every one), and the one pool counted (null: all).
// Atomic because the parts of a list are filled on threads of their own; a fresh block costs far more than
// the relaxed load that the normal path adds to it.
std::atomic<int> freshBlocksBeforeFailure{-1};
std::atomic<const KgrDisplayPool*> failingPool{nullptr};

// Whether the test hook refuses this fresh block of `pool` (counting it when the hook has one to grant).
bool RefusedByTestHook(const KgrDisplayPool* pool)
{
    int left = freshBlocksBeforeFailure.load(std::memory_order_relaxed);
    if (left < 0)
        return false;
    const KgrDisplayPool* only = failingPool.load(std::memory_order_relaxed);
    if (only != nullptr && only != pool)
        return false;
    while (left > 0) {
        if (freshBlocksBeforeFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return false;
    }
    return left == 0;
}

}  // namespace

static_assert(sizeof(std::size_t) * 3 + sizeof(void*) * 2 <= 64, "the block record fits before kBlockBytes");

KgrDisplayPool::~KgrDisplayPool()
{
    for (Block* chain : {first_, spare_}) {
        for (Block* b = chain; b != nullptr;) {
            Block* next = b->next;
            const bool ordinary = b->capacity == kBlockBytes;
            b->~Block();
            if (ordinary)
                KRecycledBlocks::Give(b);   // kept for the next list, or the next design
            else
                std::free(b);
            b = next;
        }
    }
}

// The first spare with room for n bytes, taken off the spares; null when none has.
KgrDisplayPool::Block* KgrDisplayPool::TakeSpare(std::size_t n)
{
    for (Block** link = &spare_; *link != nullptr; link = &(*link)->next) {
        Block* block = *link;
        if (block->capacity >= n) {
            *link = block->next;
            --spareCount_;
            return block;
        }
    }
    return nullptr;
}

KgrDisplayPool::Block* KgrDisplayPool::FreshBlock(std::size_t capacity)
{
    // A small block is aligned as the others but spans only its own bytes. Its pages are advised against
    // huge pages: memory an earlier block left may still carry that advice. Only advice either way: the
    // memory works the same.
    const bool small = capacity == kFirstBlockBytes;
    const std::size_t record = KgrDisplayPool::RoundUp8(sizeof(Block));
    const std::size_t bytes = small ? record + capacity : RoundUp(record + capacity, kReserve);
    if (RefusedByTestHook(this))
        return nullptr;
    // An ordinary block that an emptied pool left is present already: no page of it faults again. So a
    // pool's first block is one of those where the shelf keeps one: small it would be fresh memory again,
    // and given back to the system when the pool goes. (A request a little larger than an ordinary block
    // may fit in the reserved size too: its block keeps the capacity asked for.)
    void* memory = bytes == kReserve || small ? KRecycledBlocks::Take() : nullptr;
    if (memory != nullptr)
        return new (memory) Block{small ? kBlockBytes : capacity};
    if (posix_memalign(&memory, kReserve, bytes) != 0)
        return nullptr;
    madvise(memory, bytes, small ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
    return new (memory) Block{capacity};
}

KgrDisplayPool::Block* KgrDisplayPool::NewBlock(std::size_t n)
{
    Block* block = n <= kBlockBytes ? TakeSpare(n) : nullptr;
    if (block != nullptr) {
        const std::size_t capacity = block->capacity;
        block->~Block();
        block = new (block) Block{capacity};
    } else {
        std::size_t capacity = n > kBlockBytes ? n : kBlockBytes;
        if (first_ == nullptr && n <= kFirstBlockBytes)
            capacity = kFirstBlockBytes;   // a pool that holds nothing starts small
        block = FreshBlock(capacity);
        if (block == nullptr)
            return nullptr;
    }
    block->previous = current_;
    if (current_ != nullptr) {
        block->next = current_->next;
        if (current_->next != nullptr)
            current_->next->previous = block;
        current_->next = block;
    } else {
        block->next = first_;
        if (first_ != nullptr)
            first_->previous = block;
        first_ = block;
    }
    current_ = block;
    ++blockCount_;
    return block;
}

void* KgrDisplayPool::AllocInNewBlock(std::size_t n)
{
    if (NewBlock(n) == nullptr)
        return nullptr;
    return Take(n);
}

void KgrDisplayPool::Free(void* p)
{
    if (p == nullptr)
        return;
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kReserve} - 1));
    if (block->live > 0 && --block->live == 0)
        Release(block);
}

// The blocks of `other` go before this pool's own: the newest block stays the one allocations continue in.
void KgrDisplayPool::TakeBlocks(KgrDisplayPool& other)
{
    if (&other == this || other.first_ == nullptr)
        return;
    Block* last = other.first_;
    while (last->next != nullptr)
        last = last->next;
    last->next = first_;
    if (first_ != nullptr)
        first_->previous = last;
    first_ = other.first_;
    blockCount_ += other.blockCount_;
    bytesInUse_ += other.bytesInUse_;
    other.first_ = other.current_ = nullptr;
    other.blockCount_ = 0;
    other.bytesInUse_ = 0;
}

void KgrDisplayPool::GiveSpares(KgrDisplayPool& other, int count)
{
    for (; count > 0 && spare_ != nullptr && &other != this; --count) {
        Block* block = spare_;
        spare_ = block->next;
        --spareCount_;
        block->next = other.spare_;
        other.spare_ = block;
        ++other.spareCount_;
    }
}

void KgrDisplayPool::FailFreshBlocksAfter(int successes, const KgrDisplayPool* pool)
{
    failingPool.store(pool, std::memory_order_relaxed);
    freshBlocksBeforeFailure.store(successes < 0 ? -1 : successes, std::memory_order_relaxed);
}

void KgrDisplayPool::Release(Block* block)
{
    if (block->previous != nullptr)
        block->previous->next = block->next;
    else
        first_ = block->next;
    if (block->next != nullptr)
        block->next->previous = block->previous;
    if (current_ == block)
        current_ = block->previous;
    bytesInUse_ -= block->used;
    --blockCount_;
    if (block->capacity <= kBlockBytes) {
        block->next = spare_;
        spare_ = block;
        ++spareCount_;
        return;
    }
    block->~Block();
    std::free(block);
}
