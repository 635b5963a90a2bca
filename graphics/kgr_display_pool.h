// KgrDisplayPool: the block allocator of a display list. Nodes, bucket arrays, entries and record words are
// bump-allocated from blocks of 2 MiB (less the block's own record); freeing only counts a block's live
// allocations down, and a block whose count reaches zero is kept as a spare for a later block the pool needs
// that it has room for (a block larger than the ordinary goes back to the system): removing a list's records
// and building them again reuses memory already written instead of faulting in fresh pages. A request
// larger than a block gets a block of its own. Destroying the pool releases every block at once, spares
// included, without walking what is in them.
//
// Every allocation is aligned for doubles (8 bytes). Blocks are aligned to their reserved size (2 MiB), so
// the block of an allocation is found from its address alone: freeing never searches the blocks. That size
// is also a huge page's, and ordinary blocks are advised to be backed by huge pages: building a board's list
// writes tens of megabytes of fresh memory, and a fault per 4 KiB page cost more than the building itself.
// A huge page is cleared whole at its first touch, though, however little is written into it: a pool that
// holds nothing (a new list, each part of a list built on threads) starts in a small block of 4 KiB pages,
// which costs only the pages written, and takes ordinary blocks once that one is full; unless the process's
// shelf keeps an ordinary block that a pool gone before left (k_recycled_blocks.h): present already, it
// costs nothing to write, and the pool starts there.
#pragma once

#include <cstddef>
#include <cstdint>

class KgrDisplayPool {
public:
    static constexpr std::size_t kReservedBytes = std::size_t{2} << 20;   // an ordinary block with its record
    static constexpr std::size_t kBlockBytes = kReservedBytes - 64;       // usable bytes of an ordinary block
    static constexpr std::size_t kFirstBlockBytes = (std::size_t{512} << 10) - 64;   // of a pool's small first block

    KgrDisplayPool() = default;
    ~KgrDisplayPool();
    KgrDisplayPool(const KgrDisplayPool&) = delete;
    KgrDisplayPool& operator=(const KgrDisplayPool&) = delete;

    // n bytes (rounded up to 8), or null when the system has no memory (or n is 0). Inline while the
    // newest block has room: a list's build allocates a node, an array or a chunk for most records.
    void* Alloc(std::size_t n)
    {
        if (n == 0)
            return nullptr;
        n = RoundUp8(n);
        if (current_ == nullptr || current_->used + n > current_->capacity)
            return AllocInNewBlock(n);
        return Take(n);
    }
    // Grows the pool's newest allocation, which ends at `end`, in place by n bytes (rounded up to 8): false,
    // and nothing done, when a later allocation follows it or its block has no room for them.
    bool ExtendNewest(const void* end, std::size_t n)
    {
        n = RoundUp8(n);
        if (current_ == nullptr || current_->Start() + current_->used != end || current_->used + n > current_->capacity)
            return false;
        current_->used += n;
        bytesInUse_ += n;
        return true;
    }
    // Frees an allocation of this pool; null does nothing.
    void Free(void* p);
    // Takes every block that holds allocations of `other`, which keeps only its spares: what was allocated
    // there is this pool's from now on (freed through it, released with it).
    void TakeBlocks(KgrDisplayPool& other);
    // Moves up to `count` of this pool's spare blocks to `other`'s spares.
    void GiveSpares(KgrDisplayPool& other, int count);

    // Test hook: after `successes` more blocks from the system, every further one is refused as when memory
    // runs out (spares are still reused; blocks kept on the process's shelf count as the system's), until the
    // hook is reset with -1 (the default). With `pool` given, only that pool's requests are counted and
    // refused (a list's own pool, not those of its parts on other threads). Lets tests reach the
    // out-of-memory paths without exhausting memory.
    static void FailFreshBlocksAfter(int successes, const KgrDisplayPool* pool = nullptr);

    // Blocks holding allocations, and blocks no larger than the ordinary kept empty for reuse.
    int BlockCount() const { return blockCount_; }
    int SpareBlockCount() const { return spareCount_; }
    std::size_t BytesInUse() const { return bytesInUse_; }

private:
    // The record at the start of a block's memory; allocations follow it.
    struct Block {
        std::size_t capacity;   // usable bytes after the record
        std::size_t used = 0;
        std::size_t live = 0;
        Block* previous = nullptr;
        Block* next = nullptr;

        char* Start() { return reinterpret_cast<char*>(this) + RoundUp8(sizeof(Block)); }
    };

    static constexpr std::size_t RoundUp8(std::size_t n) { return (n + 7) / 8 * 8; }
    // n bytes (a multiple of 8) of the newest block, which has room for them.
    void* Take(std::size_t n)
    {
        void* p = current_->Start() + current_->used;
        current_->used += n;
        ++current_->live;
        bytesInUse_ += n;
        return p;
    }
    // Alloc of n bytes (a multiple of 8) in a new block.
    void* AllocInNewBlock(std::size_t n);
    // The block that allocations continue in, with room for n bytes: a spare, else one from the system.
    Block* NewBlock(std::size_t n);
    Block* TakeSpare(std::size_t n);
    Block* FreshBlock(std::size_t capacity);
    void Release(Block* block);

    Block* first_ = nullptr;
    Block* current_ = nullptr;
    Block* spare_ = nullptr;   // chained through next
    int blockCount_ = 0;
    int spareCount_ = 0;
    std::size_t bytesInUse_ = 0;
};
