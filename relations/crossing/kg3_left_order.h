// The left order of the sweep: the active edges as seen just left of the current column, bottom to top,
// kept as one array that the walks of a column read by slot: per slot the edge, the key of the edge (what
// the walks read of it) and the winding number just below it, side by side, so that a block of slots moves
// in one pass and a search that reads a key finds its edge in the same cache line. Between columns it
// is the active list itself; during a column it stays as it was when the column began (the slots of
// edges cut on the column hold their left pieces), and Carry turns it into the order of the next column.
//
// The slots lie in the array from a base that Carry may move: a column that adds or removes slots moves
// whichever side of its changes is shorter, the bottom part down or the top part up, so a change near
// either end of a tall column touches few slots. An edge's slot field holds its handle, given as it comes
// in and taken back as its slot leaves; a small table keeps each handle's place in the array, which a
// moving slot writes there rather than into its edge (the edges lie anywhere in the pool, and a tall
// column moves many slots whose edges it touches for nothing else). SlotOf turns the place into the slot.
//
// Invariant between columns: the slots hold exactly the active edges in list order, each edge's slot field
// is its slot's handle and the table gives that handle's place (SlotOf gives its index), each key matches
// its edge and each winding number is the sum of the contributions of the slots below (Matches checks it).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_sweep_edge.h"

// What the walks of the left order read of an edge: the x of its right end, the y range of the piece and
// its share of the winding number.
struct Kg3SlotKey {
    std::int32_t rightX, yMin, yMax, contribution;
};

class Kg3LeftOrder {
public:
    Kg3LeftOrder() = default;
    Kg3LeftOrder(const Kg3LeftOrder&) = delete;   // zero_ points into the array
    Kg3LeftOrder& operator=(const Kg3LeftOrder&) = delete;

    // A run of edges placed on a column right above the slot `anchor` (-1: at the bottom): the first edge
    // and those above it in the active list that start on the column too.
    using Run = std::pair<std::int64_t, Kg3SweepEdge*>;

    static Kg3SlotKey KeyOf(const Kg3SweepEdge& e) { return {e.RightX(), e.Ymin(), e.Ymax(), e.Contribution()}; }

    std::size_t Size() const { return size_; }
    Kg3SweepEdge* Edge(std::size_t slot) const { return At(slot).edge; }
    const Kg3SlotKey& Key(std::size_t slot) const { return At(slot).key; }
    // The slot of an edge of the order. For an edge outside it the answer may be any slot or none (at
    // least Size()): a caller that is not sure checks Edge of the answer. (A piece cut from an edge of the
    // order carries the edge's handle until it is placed itself.)
    std::size_t SlotOf(const Kg3SweepEdge& e) const { return std::size_t{places_[e.slot]} - base_; }
    // The winding number just below the slot (at Size(): above all slots).
    int WindBelow(std::size_t slot) const
    {
        if (slot < size_)
            return At(slot).windBelow;
        return size_ == 0 ? 0 : At(size_ - 1).windBelow + At(size_ - 1).key.contribution;
    }

    // The slot's edge is replaced by its left piece, which ends on the column x. The key stays the edge's
    // until EndAt, which follows and takes the piece's right end.
    void SetEdge(std::size_t slot, Kg3SweepEdge* piece) { At(slot).edge = piece; }
    // The slot's edge ends on the column x (asked again when its right end moves): where it meets the
    // column is its right end, which the key keeps as a level y range, so that the searches by place
    // answer the slot from its key alone. Nothing else reads the y range of a slot that ends.
    void EndAt(std::size_t slot, std::int32_t x)
    {
        Slot& s = At(slot);
        const std::int32_t y = s.edge->RightY();
        s.key.rightX = x;
        s.key.yMin = y;
        s.key.yMax = y;
    }
    // The slot's edge was shortened: its key is taken again.
    void Rekey(std::size_t slot) { At(slot).key = KeyOf(*At(slot).edge); }

    // The order of the next column: the slots `ending` (sorted, each once) leave, the runs placed on the
    // column x come in above their anchors (the runs are sorted here by anchor), every other slot keeps its
    // place relative to the others.
    void Carry(std::int32_t x, const std::vector<std::size_t>& ending, std::vector<Run>* runs);
    bool Matches(const Kg3EdgeList& active) const;

private:
    // A run of surviving slots [from, end) that moves by shift slots and whose winding numbers change by
    // wind: in slots while Carry collects the blocks, in places of the array when they move.
    struct Block {
        std::size_t from, end;
        std::ptrdiff_t shift;
        int wind;
    };
    // The place of the new slot 0 for a carry of these blocks to newSize slots: the one that leaves the
    // most survivors where they are, the array grown and the slots centred in it when that one falls
    // outside it.
    std::size_t NewBase(std::size_t newSize);
    void Move(const Block& block);

    struct alignas(32) Slot {   // 32 bytes, aligned: a slot never straddles a cache line
        Kg3SweepEdge* edge;
        Kg3SlotKey key;
        int windBelow;
        std::uint32_t handle;   // the edge's slot field when it came in (a piece in its place keeps it)
    };
    static_assert(sizeof(Slot) == 32);
    Slot& At(std::size_t slot) { return zero_[slot]; }
    const Slot& At(std::size_t slot) const { return zero_[slot]; }

    // The slots are the size_ entries of the array from base_ (at zero_, which Carry sets with them); the
    // array only grows (a column that adds slots finds room there again after one that removed some).
    std::size_t size_ = 0;
    std::size_t base_ = 0;
    std::vector<Slot> slots_;
    Slot* zero_ = nullptr;
    // Per handle its place in the array; handle 0 is never given, its place is past any array, so a new
    // edge's SlotOf is none. Handles whose slots left are given again first: they are the first freeCount_
    // of freeHandles_, which has room for every handle made.
    std::vector<std::uint32_t> places_{UINT32_MAX};
    std::vector<std::uint32_t> freeHandles_;
    std::size_t freeCount_ = 0;
    std::vector<Block> blocks_;                                   // Carry's survivors
    std::vector<std::pair<std::size_t, Kg3SweepEdge*>> placed_;   // Carry's new slots
};
