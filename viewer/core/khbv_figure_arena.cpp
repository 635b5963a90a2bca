// The display figures' arena: see khbv_figure_arena.h.
#include "viewer/core/khbv_figure_arena.h"

#include "foundation/k_recycled_blocks.h"
#include "geometry/kgeo_figure.h"
#include "objectdb/pk_asan.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kAlignment = alignof(void*);
// The first blocks are of 64 KB (below the size the system allocator maps fresh pages for, so that a
// closed design's blocks serve the next one and a small board keeps little); past 32 of them (2 MB, a
// board of some 20,000 tracks) the arena takes blocks of one huge page each, made present ahead on a
// thread of their own (k_fresh_blocks.h), so that the reader of a large board does not wait for the kernel
// to fault its lines in.
constexpr std::size_t kSmallBlockBytes = (std::size_t(64) << 10) - 64;
constexpr std::size_t kSmallBlocks = 32;
constexpr std::size_t kHugeBlockBytes = KFreshBlockSupply::kBlockBytes;

constexpr std::size_t Aligned(std::size_t bytes)
{
    return (bytes + kAlignment - 1) & ~(kAlignment - 1);
}

}  // namespace

KhbvFigureArena::~KhbvFigureArena()
{
    while (blocks_ != nullptr) {
        Block* block = blocks_;
        blocks_ = block->next;
        PkUnpoison(block, block->bytes);
        if (block->bytes == kHugeBlockBytes)
            KRecycledBlocks::Give(block);   // kept for the next design's figures, or its lists
        else
            std::free(block);
    }
}

void* KhbvFigureArena::Allocate(std::size_t bytes)
{
    bytes = Aligned(std::max<std::size_t>(bytes, 1));
    if (static_cast<std::size_t>(end_ - next_) < bytes)
        return AllocateInNewBlock(bytes);
    return CutFromNewest(bytes);
}

void* KhbvFigureArena::AllocateInNewBlock(std::size_t bytes)
{
    const bool huge = blockCount_ >= kSmallBlocks;
    // A request larger than a block gets a block of its own.
    const std::size_t size = std::max(huge ? kHugeBlockBytes : kSmallBlockBytes, Aligned(sizeof(Block)) + bytes);
    auto* block = static_cast<Block*>(huge && size == kHugeBlockBytes ? hugeBlocks_.Take() : std::malloc(size));
    if (block == nullptr)
        throw std::bad_alloc();
    *block = {blocks_, size};
    blocks_ = block;
    ++blockCount_;
    held_ += size;
    next_ = reinterpret_cast<std::byte*>(block) + Aligned(sizeof(Block));
    end_ = reinterpret_cast<std::byte*>(block) + size;
    PkPoison(next_, static_cast<std::size_t>(end_ - next_));
    return CutFromNewest(bytes);
}

void* KhbvFigureArena::CutFromNewest(std::size_t bytes)
{
    void* memory = next_;
    next_ += bytes;
    PkUnpoison(memory, bytes);
    return memory;
}

bool KhbvFigureArena::HoldsInAnyBlock(const std::byte* at) const
{
    for (const Block* block = blocks_; block != nullptr; block = block->next) {
        const auto* start = reinterpret_cast<const std::byte*>(block);
        if (at >= start && at < start + block->bytes)
            return true;
    }
    return false;
}

KgeoFigure* KhbvCopyFigure(KhbvFigureArena* arena, const KgeoFigure& source)
{
    if (arena != nullptr) {
        if (KgeoFigure* copy = source.CopyInto(*arena))
            return copy;
    }
    return source.Clone();
}

void KhbvDropFigure(KgeoFigure* figure, const KhbvFigureArena* arena)
{
    if (figure != nullptr && arena != nullptr && arena->Holds(figure))
        figure->~KgeoFigure();
    else
        delete figure;
}
