// KgrDisplayPool: the block allocator of a display list. Nodes, bucket arrays, entries and record words are
// bump-allocated from blocks of 409,600 bytes; freeing only counts a block's live allocations down, and a
// block goes back to the system when its count reaches zero. A request larger than a block gets a block of
// its own. Destroying the pool releases every block at once, without walking what is in them.
//
// Every allocation is aligned for doubles (8 bytes). Blocks are aligned to their reserved size (512 KiB),
// so the block of an allocation is found from its address alone: freeing never searches the blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class KgrDisplayPool {
public:
    static constexpr std::size_t kBlockBytes = 409600;   // usable bytes of an ordinary block

    KgrDisplayPool() = default;
    ~KgrDisplayPool();
    KgrDisplayPool(const KgrDisplayPool&) = delete;
    KgrDisplayPool& operator=(const KgrDisplayPool&) = delete;

    // n bytes (rounded up to 8), or null when the system has no memory (or n is 0).
    void* Alloc(std::size_t n);
    // Frees an allocation of this pool; null does nothing.
    void Free(void* p);

    int BlockCount() const { return blockCount_; }
    std::size_t BytesInUse() const { return bytesInUse_; }

private:
    struct Block;
    Block* NewBlock(std::size_t capacity);
    void Release(Block* block);

    Block* first_ = nullptr;
    Block* current_ = nullptr;
    int blockCount_ = 0;
    std::size_t bytesInUse_ = 0;
};
