// The active edges that are steep at the sweep's column: those whose curve may climb more than
// Kg3SweepEdge::kSteepSlope units over a unit of x there (steep segments, arcs next to their vertical
// tangents). The walks that look for edges near a column point find the other edges by their place on the
// column; these are looked at one by one, so the list holds only the edges steep at the current column:
// an arc joins it when the sweep reaches the steep stretch next to its vertical tangent, and leaves it
// after that stretch or when it leaves the active list.
//
// Per column: ListFromHere (edges whose steep stretch begins here), List for each edge placed, the walks
// read Edges(), DropPassed at the end of the column (before any edge that left the active list is freed).
#pragma once

#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_sweep_edge.h"

class Kg3SteepEdges {
public:
    // An active edge: listed when steep at the column x, or kept waiting for the column where it becomes so.
    // Inline: most edges are steep nowhere (an empty range) or listed already, and are passed over here.
    void List(Kg3SweepEdge* e, std::int32_t x)
    {
        if ((e->flags & (Kg3SweepEdge::kSteepListed | Kg3SweepEdge::kSteepSomewhere)) == Kg3SweepEdge::kSteepSomewhere)
            ListSteep(e, x);
    }
    // The waiting edges that are steep from the column x on join the list.
    void ListFromHere(std::int32_t x);
    // Forgets the edges that left the active list or are steep no more after the column x.
    void DropPassed(std::int32_t x);
    const std::vector<Kg3SweepEdge*>& Edges() const { return listed_; }

private:
    // List for an edge with a steep stretch that is not listed.
    void ListSteep(Kg3SweepEdge* e, std::int32_t x);

    struct Waiting {
        double x;             // the first column where the edge is steep
        std::uint32_t id;     // the edge record's id then: a record freed and reused since has another
        Kg3SweepEdge* edge;
        bool operator>(const Waiting& o) const { return x > o.x; }
    };
    std::vector<Kg3SweepEdge*> listed_;   // each with kSteepListed set
    std::vector<Waiting> waiting_;        // a min-heap by x
};
