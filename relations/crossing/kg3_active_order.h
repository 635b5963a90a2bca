// The active list of the sweep: the edges that span the column, bottom to top, in their exact order just
// right of it, and the queue of their right ends by which the sweep finds the edges ending on a column.
//
// An edge is placed by a walk from a hint (an edge near its place) with a cheap test in doubles first and
// the exact order (Kg3CompareCurvesAtColumn, then the coincidence rules of Kg3EdgeCompare) where the doubles
// cannot tell. The queue of right ends (Kg3RightEnds) keeps an entry per placing and per cut that moved an
// edge's right end: entries of edges that left the list or now end elsewhere are passed over when they
// come up.
#pragma once

#include <cstdint>

#include "relations/crossing/kg3_right_ends.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3ActiveOrder {
public:
    const Kg3EdgeList& List() const { return list_; }
    // Places e before the first edge, from the bottom, that lies above it just right of the column x
    // (threshold: of the coincidence rules); sets its active bit and notes its end.
    void Insert(Kg3SweepEdge* e, Kg3SweepEdge* hint, std::int32_t x, int threshold);
    // Takes e out of the list and clears its active bit.
    void Remove(Kg3SweepEdge* e);
    // The right end of e is where the queue finds it (again, when a cut moved it left). Inline: every edge
    // placed and every cut notes one.
    void NoteEnd(Kg3SweepEdge* e) { ends_.Push(e->RightX(), e); }
    // Calls f for each active edge whose right end lies on the column x, dropping the queue's entries up to x.
    template <class F>
    void TakeEndingAt(std::int32_t x, F f);

private:
    Kg3EdgeList list_;
    Kg3RightEnds ends_;
};

template <class F>
void Kg3ActiveOrder::TakeEndingAt(std::int32_t x, F f)
{
    ends_.TakeUpTo(x, [x, &f](std::int32_t endX, Kg3SweepEdge* e) {
        if (endX == x && (e->flags & Kg3SweepEdge::kActive) && e->RightX() == x)
            f(e);
    });
}
