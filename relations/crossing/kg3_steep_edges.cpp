// The sweep's list of steep edges.
#include "relations/crossing/kg3_steep_edges.h"

#include <algorithm>
#include <functional>

void Kg3SteepEdges::ListSteep(Kg3SweepEdge* e, std::int32_t x)
{
    if (e->IsSteepAt(x)) {
        e->flags |= Kg3SweepEdge::kSteepListed;
        listed_.push_back(e);
    } else if (e->steepLow > x) {
        // An edge whose steep stretch already lies behind x gets neither listed nor queued.
        waiting_.push_back({e->steepLow, e->id, e});
        std::push_heap(waiting_.begin(), waiting_.end(), std::greater<>());
    }
}

void Kg3SteepEdges::ListFromHere(std::int32_t x)
{
    while (!waiting_.empty() && waiting_.front().x <= x) {
        const Waiting next = waiting_.front();
        std::pop_heap(waiting_.begin(), waiting_.end(), std::greater<>());
        waiting_.pop_back();
        // The record may have been freed or reused while waiting, so a stale entry is dropped
        // here; List then tests the steepness again at x.
        if (next.edge->id == next.id && (next.edge->flags & Kg3SweepEdge::kActive))
            List(next.edge, x);
    }
}

void Kg3SteepEdges::DropPassed(std::int32_t x)
{
    std::erase_if(listed_, [x](Kg3SweepEdge* e) {
        // Columns are whole numbers, so the next is at least x + 1: at x = 10, a steepHigh of 10.5
        // goes and 11 stays.
        if ((e->flags & Kg3SweepEdge::kActive) && e->steepHigh >= x + 1.0)
            return false;
        e->flags &= ~Kg3SweepEdge::kSteepListed;
        return true;
    });
}
