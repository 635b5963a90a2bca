// The sweep status: the vertical sweep line at one column (Kg3SweepLine) and the three steps of a column.
//
//   BeginColumn    the active edges seen just left of the column are noted (the left order) and those that
//                  end on the column leave the active list; edges passing through the unit cell of a
//                  column point (a "hot pixel": an end point on the column) are cut there; then the edges
//                  starting here, the cut ones among them, go in by their exact order just right of the
//                  column (vertical ones go to the vertical list);
//   ProcessColumn  neighbours whose adjacency is new are tested for crossings: a crossing right of the
//                  column cuts both edges there and queues the right-hand parts; a crossing on the column
//                  becomes a column point (and the hot pixels are looked at again). Last, edges starting or
//                  ending here are cut at the column points they meet, so that edges meet only at their ends;
//   Classify       the ending edges, and the pieces of the vertical edges between column points, are kept
//                  when they bound the set of the threshold's winding numbers (WindingRange instead records
//                  the winding numbers met).
//
// Each step is its own class working on the sweep line: the cuts of snap rounding are Kg3ColumnCuts (their
// points come from Kg3HotPixels), the crossing tests Kg3ColumnCrossingTests (the crossings of source pairs
// are kept by Kg3EdgeCrossings), the classification Kg3ColumnClassifier. The sweep line holds the active
// list in its exact order (Kg3ActiveOrder), the left order (the active edges as arrays by slot, with the
// winding numbers between them: Kg3LeftOrder), the edges too steep to be found by their place on the
// column (Kg3SteepEdges) and the work of the column (Kg3ColumnWork); Kg3ColumnPlaces answers where edges
// meet the column.
//
// Invariant between columns: the active list holds exactly the edges that span the next column, bottom to
// top, and no two of them cross left of it; the left order holds the same edges in the same order (its own
// invariant, Kg3LeftOrder::Matches). Per column, the work is bounded by the edges that start, end, are cut
// or change neighbours there (found through the queue of right ends and by searches of the left order near
// the column points), apart from the shift of the slots above a change of their count and the edges steep
// at the column (Kg3SteepEdges), which are looked at one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_column_classifier.h"
#include "relations/crossing/kg3_column_crossing_tests.h"
#include "relations/crossing/kg3_column_cuts.h"
#include "relations/crossing/kg3_sweep_line.h"

class Kg3SweepStatus {
public:
    // edgeCount: the number of edges the sweep starts with.
    Kg3SweepStatus(Kg3EdgePool* pool, std::size_t edgeCount);
    Kg3SweepStatus(const Kg3SweepStatus&) = delete;
    Kg3SweepStatus& operator=(const Kg3SweepStatus&) = delete;

    void SetThreshold(int t) { line_.threshold = t; }
    int Threshold() const { return line_.threshold; }

    void BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges);
    // Appends the right-hand parts of edges cut right of the column to requeue.
    void ProcessColumn(std::vector<Kg3SweepEdge*>* requeue);
    // Moves the boundary edges of the column into boundary and frees the others.
    void Classify(Kg3EdgeList* boundary);
    // Lowers lo / raises hi to the winding numbers met on this column; frees the ending edges.
    void WindingRange(int* lo, int* hi);

private:
    // What both ends of a column start with, once its rounds are over.
    void EndRounds();

    Kg3SweepLine line_;
    Kg3ColumnCuts cuts_{&line_};
    Kg3ColumnCrossingTests crossingTests_{&line_};
    Kg3ColumnClassifier classifier_{&line_};
};
