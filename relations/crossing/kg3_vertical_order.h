// The pieces of a column's vertical edges between neighbouring column points, and their order by y range
// (Ymin, then Ymax), in which the classifier takes them group by group. A piece is a small record until
// the classifier keeps it: most pieces of a dense column lie inside the set and never become edges.
// Which piece of a group of equal ranges goes out depends on its place in the group, so the pieces come
// in the order that cutting the edges one by one gives (each edge's first piece in the edge's place, its
// further pieces after all the edges, edge by edge from its start), and the sort, asked comparisons with
// the same answers as a sort of the cut edges by their ranges, makes the same moves.
#pragma once

#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_sort_unless_sorted.h"

struct Kg3VerticalPiece {
    std::uint64_t key;        // Kg3PointKey(low, high)
    std::int32_t low, high;   // the piece's y range
    std::uint32_t vertical;   // the index of its edge among the column's vertical edges
    bool up;                  // the edge runs up
    bool kept = false;        // the classifier keeps it

    Kg3VerticalPiece(std::int32_t lowY, std::int32_t highY, std::uint32_t index, bool runsUp)
        : key(Kg3PointKey(lowY, highY)), low(lowY), high(highY), vertical(index), up(runsUp)
    {
    }
    bool SameRange(const Kg3VerticalPiece& other) const { return key == other.key; }
};

// Sorts the pieces by (low, high): the permutation that std::sort gives the cut edges compared by
// (Ymin, Ymax), groups of equal ranges included (Kg3SortSmall makes std::sort's moves).
inline void Kg3SortVerticalPieces(std::vector<Kg3VerticalPiece>* pieces)
{
    Kg3SortSmall(pieces->begin(), pieces->end(), [](const Kg3VerticalPiece& a, const Kg3VerticalPiece& b) { return a.key < b.key; });
}
