// The order of a column's vertical pieces by their y ranges (Ymin, then Ymax), in which the classifier
// takes them group by group. Which piece of a group of equal ranges goes out depends on its place in the
// group, so many pieces, sorted by keys taken once beside them, come out in the very order that sorting
// the pieces themselves gives: the same sort, asked comparisons with the same answers, makes the same moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_sweep_edge.h"

// Sorts the pieces by (Ymin, Ymax); keyed is working space (its contents are lost).
inline void Kg3SortVerticalPieces(std::vector<Kg3SweepEdge*>* pieces, std::vector<std::pair<std::uint64_t, Kg3SweepEdge*>>* keyed)
{
    constexpr std::size_t kManyPieces = 16;
    if (pieces->size() <= kManyPieces) {
        std::sort(pieces->begin(), pieces->end(), [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) {
            return a->Ymin() != b->Ymin() ? a->Ymin() < b->Ymin() : a->Ymax() < b->Ymax();
        });
        return;
    }
    keyed->clear();
    for (Kg3SweepEdge* v : *pieces)
        keyed->emplace_back(Kg3PointKey(v->Ymin(), v->Ymax()), v);
    std::sort(keyed->begin(), keyed->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed->size(); ++i)
        (*pieces)[i] = (*keyed)[i].second;
}
