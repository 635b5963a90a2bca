// KhbvFigureArena: the memory of the lines that a board read puts into one display database. A board of a
// million primitives made some half a million track copies on the heap, two blocks each (the polyline
// and its records), and freed them one by one when the design closed. Here both are cut in a row from
// blocks that the database frees together when it goes; nothing is given back before.
//
// A figure made here is a plain KpatPolyline whose records it borrows from the arena: it draws, measures
// and clones as any other, and its clones are heap figures that outlive the arena. It is never deleted:
// KhbvDropFigure destroys it in place. Used by one thread at a time.
#pragma once

#include <cstddef>

class KgeoFigure;
class KpatPolyline;

class KhbvFigureArena {
public:
    KhbvFigureArena() = default;
    ~KhbvFigureArena();
    KhbvFigureArena(const KhbvFigureArena&) = delete;
    KhbvFigureArena& operator=(const KhbvFigureArena&) = delete;

    // `bytes` aligned for a pointer, held until the arena goes; std::bad_alloc without memory.
    void* Allocate(std::size_t bytes);
    // Allocate for a figure object, which becomes the newest figure.
    void* AllocateFigure(std::size_t bytes);
    // Whether the figure is the last one made here: an emission's figures hold at most that one.
    bool IsNewestFigure(const KgeoFigure* figure) const { return figure != nullptr && figure == newestFigure_; }
    // Whether the memory lies in one of the arena's blocks (a walk over them, newest first).
    bool Holds(const void* memory) const;
    // Bytes of the blocks held (for tests).
    std::size_t BytesHeld() const { return held_; }

private:
    struct Block {
        Block* next;
        std::size_t bytes;
    };

    Block* blocks_ = nullptr;     // newest first
    std::byte* next_ = nullptr;   // the newest block's bytes not yet handed out
    std::byte* end_ = nullptr;
    std::size_t held_ = 0;
    std::size_t blockCount_ = 0;
    const void* newestFigure_ = nullptr;
};

// A copy of a polyline made in the arena (object and records), equal to what its Clone makes.
KgeoFigure* KhbvCopyPolylineInto(KhbvFigureArena& arena, const KpatPolyline& source);
// Ends a figure its caller owns: destroyed in place when the arena holds it, else deleted.
void KhbvDropFigure(KgeoFigure* figure, const KhbvFigureArena* arena);
