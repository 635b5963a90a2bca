// The crossing tests of one column of the sweep: which pairs of edges are tested, and what a crossing
// found does. A crossing right of the column cuts both edges at the nearest one (their right-hand parts go
// back into the event queue and are tested again when they start); a crossing on the column becomes a
// column point (Kg3HotPixels), at which Kg3ColumnCuts then cuts. A level line crossed on its own line by a
// vertical piece is noted apart (column.levelCrossings): Kg3ColumnCuts cuts it there at once when nothing
// else meets the point, and makes the point a column point.
//
// Pairs tested: neighbours new to each other in the active list; the bundles an edge starting or ending
// here crosses inside the column's strip; vertical pieces against everything they may meet; edges ending
// here against those that found new neighbours. A column is tested in rounds (Kg3SweepStatus::
// ProcessColumn); a later round tests only what is new since the last one.
#pragma once

#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_sweep_line.h"

class Kg3ColumnCrossingTests {
public:
    explicit Kg3ColumnCrossingTests(Kg3SweepLine* line) : line_(line) {}

    // Neighbours that are new to each other; the right-hand parts of edges cut right of the column are
    // appended to requeue.
    void TestNeighbours(std::vector<Kg3SweepEdge*>* requeue);
    // Each edge starting or ending here against the neighbours it passes within the column's strip.
    void WalkBundles();
    // Vertical pieces against everything, and edges ending here against the changed ones.
    void TestColumnCrossings();

private:
    void TestPair(Kg3SweepEdge* a, Kg3SweepEdge* b, std::vector<Kg3SweepEdge*>* requeue);
    // The crossings of the two edges on the column become column points. Inline: the walks of a column
    // ask it for every pair they meet, most of them settled by the boxes alone.
    void TestOnColumn(Kg3SweepEdge* a, Kg3SweepEdge* b)
    {
        const std::int32_t x = line_->x;
        KgeoPoint found[2];
        const int n = line_->crossings.Between(*a, *b, x, found);
        for (int i = 0; i < n; ++i) {
            if (found[i].x == x)
                line_->column.hot.AddCrossing(a, b, found[i]);
        }
    }
    // The same as a call, for the pairs with an arc (few in board shapes): the walks that meet them stay
    // small, so that a column's code keeps within the instruction cache.
    void TestOnColumnWithArc(Kg3SweepEdge* a, Kg3SweepEdge* b);
    void CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue);
    // The vertical pieces against everything (TestColumnCrossings, when the column holds any).
    void TestVerticals();
    void TestEndingAgainstChanged();

    Kg3SweepLine* line_;
};
