// KhbvFigureArena: the memory of the figures that a board read puts into one display database. A board of
// a million primitives made some half a million track copies on the heap, two blocks each (the polyline
// and its records), as many pads, holes, texts and surfaces (a surface four blocks and more: outline,
// windows, their records), and freed them one by one when the design closed. Here every copy is cut in a
// row with its arrays from blocks that the database frees together when it goes; nothing is given back
// before.
//
// A figure made here (KgeoFigure::CopyInto) is a plain figure of its class whose arrays are borrowed from
// the arena: it draws, measures and clones as any other, and its clones are heap figures that outlive the
// arena. It is never deleted: KhbvDropFigure destroys it in place, and a display database that goes as a
// whole leaves its copies to the blocks undestroyed (kgeo_figure_store.h), as the readers only move and
// turn a copy before the database takes it and nothing grows it after. Used by one thread at a time.
#pragma once

#include "foundation/k_fresh_blocks.h"
#include "geometry/kgeo_figure_store.h"

#include <cstddef>

class KgeoFigure;

class KhbvFigureArena final : public KgeoFigureStore {
public:
    KhbvFigureArena() = default;
    ~KhbvFigureArena();
    KhbvFigureArena(const KhbvFigureArena&) = delete;
    KhbvFigureArena& operator=(const KhbvFigureArena&) = delete;

    // `bytes` aligned for a pointer, held until the arena goes; std::bad_alloc without memory.
    void* Allocate(std::size_t bytes) override;
    // Whether the memory lies in one of the arena's blocks: the newest block answers inline (a reader's
    // copies were made there just before it hands them on), the others by a walk over them.
    bool Holds(const void* memory) const
    {
        const auto* at = static_cast<const std::byte*>(memory);
        return (at >= reinterpret_cast<const std::byte*>(blocks_) && at < end_) || HoldsInAnyBlock(at);
    }
    // The read that fills the arena is over: the huge block made ready ahead for it goes back and its worker
    // ends, instead of waiting beside the design until it closes. A later read starts a worker again.
    void FinishFilling() { hugeBlocks_.Release(); }
    // Bytes of the blocks held, and huge blocks made ready ahead (for tests).
    std::size_t BytesHeld() const { return held_; }
    std::size_t BlocksReadyAhead() { return hugeBlocks_.ReadyCount(); }

private:
    struct Block {
        Block* next;
        std::size_t bytes;
    };

    // Allocate when the newest block cannot hold the aligned request: a new block is made and cut from. Out
    // of line, so that the cut from the newest block, which every figure copied takes once or twice, stays
    // a few instructions.
    [[gnu::noinline]] void* AllocateInNewBlock(std::size_t bytes);
    // Hands out the next `bytes` (aligned) of the newest block, which holds them.
    void* CutFromNewest(std::size_t bytes);
    // Holds' walk over every block, newest first.
    bool HoldsInAnyBlock(const std::byte* at) const;

    Block* blocks_ = nullptr;     // newest first
    std::byte* next_ = nullptr;   // the newest block's bytes not yet handed out
    std::byte* end_ = nullptr;
    std::size_t held_ = 0;
    std::size_t blockCount_ = 0;
    // The huge blocks, made present off the reading thread while it fills the one before; its worker
    // starts with the first huge block, so a small board never starts one, and ends with FinishFilling.
    KFreshBlockSupply hugeBlocks_;
};

// A copy of a figure equal to what its Clone makes: in the arena where its class copies into a store (and
// an arena is given), else on the heap. Null where Clone answers null.
KgeoFigure* KhbvCopyFigure(KhbvFigureArena* arena, const KgeoFigure& source);
// Ends a figure its caller owns: destroyed in place when the arena holds it, else deleted.
void KhbvDropFigure(KgeoFigure* figure, const KhbvFigureArena* arena);
