// Classifying the edges of one column of the sweep by the winding numbers beside them: the ending edges are
// walked bottom to top with the winding number below them (from the left order) and kept when they
// separate winding numbers on the two sides of the threshold; the vertical edges are cut at the column
// points between their ends, and their pieces are kept where the windings left and right of the column
// differ across the threshold (only the pieces kept become edges); zero-width slits next to the set are
// kept as pairs. WindingRange instead records the smallest and largest winding numbers met.
//
// Winding numbers: an edge running towards smaller x adds +1 to the points above it, one running towards
// larger x adds -1. The edge lies on the boundary of the set {w >= t} (t > 0) or {w <= t} (t < 0) when the
// numbers below and above it fall on different sides of t. The edges not kept go back to the pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_sweep_line.h"

class Kg3ColumnClassifier {
public:
    explicit Kg3ColumnClassifier(Kg3SweepLine* line) : line_(line) {}

    // Appends the boundary edges of the column (the ending edges, then the vertical pieces) to kept. The
    // ending slots must be sorted (Kg3SweepLine::SortEndingSlots): a slit is a pair of neighbouring slots.
    void Classify(std::vector<Kg3SweepEdge*>* kept);
    // Lowers lo / raises hi to the winding numbers met on this column; frees the ending edges.
    void WindingRange(int* lo, int* hi);

private:
    // The pieces of one gap between column points: none kept, one running up, one running down, or all.
    enum class GapVerdict { kNone, kOneUp, kOneDown, kAll };

    void ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept);
    GapVerdict JudgeGap(std::int32_t low, std::int32_t high, int ups, int downs, std::size_t* below) const;
    void ClassifyWholeVerticals(std::vector<Kg3SweepEdge*>* kept);
    void ClassifyVerticalPieces(std::vector<Kg3SweepEdge*>* kept);
    void CutVerticals();
    Kg3SweepEdge* MakePiece(const Kg3VerticalPiece& piece);

    Kg3SweepLine* line_;
};
