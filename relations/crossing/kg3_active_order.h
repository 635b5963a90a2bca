// The active list of the sweep: the edges that span the column, bottom to top, in their exact order just
// right of it, and the heap of their right ends by which the sweep finds the edges ending on a column.
//
// An edge is placed by a walk from a hint (an edge near its place) with a cheap test in doubles first and
// the exact order (Kg3CompareCurvesAtColumn, then the coincidence rules of Kg3EdgeCompare) where the doubles
// cannot tell. The heap keeps an entry per placing and per cut that moved an edge's right end: entries of
// edges that left the list or now end elsewhere are passed over when they come up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_sweep_edge.h"

class Kg3ActiveOrder {
public:
    const Kg3EdgeList& List() const { return list_; }
    // Places e before the first edge, from the bottom, that lies above it just right of the column x
    // (threshold: of the coincidence rules); sets its active bit and notes its end.
    void Insert(Kg3SweepEdge* e, Kg3SweepEdge* hint, std::int32_t x, int threshold);
    // Takes e out of the list and clears its active bit.
    void Remove(Kg3SweepEdge* e);
    // The right end of e is where the heap finds it (again, when a cut moved it left).
    void NoteEnd(Kg3SweepEdge* e);
    // Calls f for each active edge whose right end lies on the column x, dropping the heap's entries up to x.
    template <class F>
    void TakeEndingAt(std::int32_t x, F f);

private:
    Kg3EdgeList list_;
    std::vector<std::pair<std::int32_t, Kg3SweepEdge*>> ends_;   // min-heap by right x (std::greater)
};

template <class F>
void Kg3ActiveOrder::TakeEndingAt(std::int32_t x, F f)
{
    while (!ends_.empty() && ends_.front().first <= x) {
        const auto [endX, e] = ends_.front();
        std::pop_heap(ends_.begin(), ends_.end(), std::greater<>());
        ends_.pop_back();
        if (endX == x && (e->flags & Kg3SweepEdge::kActive) && e->Right().x == x)
            f(e);
    }
}
