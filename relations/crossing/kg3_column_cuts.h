// Snap rounding on one column of the sweep: every edge whose source curve passes through the cell of a
// column point (Kg3HotPixels) is cut there, so that edges meet only at their ends. The column points are
// collected as the column begins; edges passing through their cells are cut as the column begins and again
// after each round of crossing tests that found new points (a level line that a vertical piece crosses on
// its own line, with nothing else at the point, is cut as the round's tests end); last, the edges starting
// or ending here are cut at the points they meet. (The vertical edges are cut by the classifier, which
// makes edges only of the pieces it keeps.)
//
// A passing edge that is cut leaves a left piece in its slot of the left order (it ends here) and, itself
// starting here now, waits to be placed again, unless it keeps its place (CutInPlace below); pieces between
// two column points are vertical.
#pragma once

#include <cstddef>
#include <vector>

#include "relations/crossing/kg3_sweep_line.h"

class Kg3ColumnCuts {
public:
    explicit Kg3ColumnCuts(Kg3SweepLine* line) : line_(line) {}

    // The ends of the vertical and starting edges of the column become column points.
    void CollectColumnPoints();
    // Appends to column.actions the slots of the left order whose passing edges may pass through the cell
    // of one of the points (sorted by y).
    void AddPassingNear(const std::vector<KgeoPoint>& points);
    // The passing edge of the slot is cut at the column points in its cells, if any.
    void CutPassing(Kg3SweepEdge* e, std::size_t slot);
    // Passing edges through the cells of the points added in the last round (added; fresh: those of them
    // not known before the round) are cut there.
    void SplitPassing(const std::vector<KgeoPoint>& added, const std::vector<KgeoPoint>& fresh);
    // The level lines crossed on their own line in the round (column.levelCrossings): each that no other
    // edge is cut with is cut there in place at once, as the round's cuts would cut it, and its point joins
    // the settled column points; the points of the others are added for the round's cuts (SplitPassing).
    void CutLevelCrossings();
    // The edges starting or ending here are cut at the column points they meet.
    void SplitTouching();

private:
    void CutInPlace(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p);
    bool LinesCutAlone(std::size_t i, std::size_t end) const;
    bool LinesKeepPlaces(std::size_t k, std::size_t m) const;
    bool LinesKeepOrder(std::size_t first, std::size_t count) const;
    void CutPassingAt(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p);
    void SplitEdge(Kg3SweepEdge* e, std::vector<KgeoPoint>* points, std::size_t leftSlot);

    Kg3SweepLine* line_;
};
