// What the sweep line knows: the column it stands on, the active edges in their order right of it
// (Kg3ActiveOrder) and as they were seen left of it (Kg3LeftOrder), the steep edges, the crossings of
// source pairs found so far, and the work of the current column (Kg3ColumnWork). The steps of a column
// (Kg3ColumnCuts, Kg3ColumnCrossingTests, Kg3ColumnClassifier, driven by Kg3SweepStatus) read and change it
// through the operations below, which keep the active list, the left order and the change marks in step.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_active_order.h"
#include "relations/crossing/kg3_column_places.h"
#include "relations/crossing/kg3_edge_crossings.h"
#include "relations/crossing/kg3_hot_pixels.h"
#include "relations/crossing/kg3_left_order.h"
#include "relations/crossing/kg3_steep_edges.h"
#include "relations/crossing/kg3_sweep_edge.h"
#include "relations/crossing/kg3_vertical_order.h"

// What one column of the sweep works with (cleared as each column ends): the edges placed, starting,
// ending and changed there, the column points and their cells, and the buffers of the crossing tests and
// cuts. Nothing in it outlives the column.
struct Kg3ColumnWork {
    struct EdgeBand {
        double low, high;
        Kg3SweepEdge* edge;
    };
    std::vector<Kg3LeftOrder::Run> runs;              // edges placed here, by lower neighbour's slot
    std::vector<std::size_t> endingSlots;             // slots of the left order that end on the column
    std::vector<Kg3SweepEdge*> starting;              // active edges that start on the column
    std::vector<Kg3SweepEdge*> pending;               // edges starting here, not yet placed
    std::vector<std::pair<KgeoPoint, Kg3SweepEdge*>> endHints;   // where an edge ended, and its neighbour
    std::vector<Kg3SweepEdge*> changed;               // edges whose change bit is set
    std::vector<Kg3SweepEdge*> vertical;              // vertical edges on the column,
    std::vector<Kg3VerticalPiece> verticalPieces;     // and the classifier's pieces of them between column
    std::vector<Kg3VerticalPiece> laterPieces;        // points (the edges' further pieces, while it cuts),
    std::vector<std::uint8_t> verticalTaken;          // per edge: whether a kept piece took the edge itself
    Kg3HotPixels hot;                                 // the column points and their cells
    std::vector<KgeoPoint> scratch;
    std::vector<KgeoPoint> chain;                     // the cut points of one edge
    std::vector<Kg3SweepEdge*> kept;                  // the boundary edges of the column
    std::vector<EdgeBand> bands;                      // the changed edges by band (crossing tests),
    std::vector<EdgeBand> endingBands;                // and the sloped ending edges by band
    std::vector<EdgeBand> startBands;                 // per starting edge (in order): its band
    // The slots below the reach of the column's lowest point, as the column's first search of the left
    // order found them (AddPassingNear): the search for a starting edge's neighbour near its start goes on
    // from there rather than bisecting the whole order (the place found is only where the exact walk of
    // Kg3ActiveOrder::Insert begins). The walks of the vertical pieces bisect: where the cuts of the column
    // leave places out of order by rounding, what they test and the winding they read depend on the slots
    // a search asks.
    std::size_t firstSearch = Kg3ColumnPlaces::kNoStart;
    std::size_t verticalsTested = 0;                  // the vertical pieces and starting edges (bands)
    std::size_t startingTested = 0;                   // that earlier rounds of the column have tested
    std::vector<std::size_t> arcVerticals;            // of the crossing tests: the vertical pieces that are arcs,
    std::vector<std::size_t> slopedBands;             // and the starting edges' bands that are not level:
    std::vector<EdgeBand> segmentBands;               // those of segments by their low ends,
    std::vector<std::size_t> arcBands;                // and those of arcs
    std::vector<std::size_t> actions;                 // slots of the left order to retire or cut, by slot
    std::vector<std::size_t> slotScratch;             // the merges of the ending slots' runs
    std::vector<KgeoPoint> added;                     // the column points of the last round,
    std::vector<KgeoPoint> fresh;                     // and those of them not known before it
    std::vector<KgeoPoint> cutPoints;                 // the cuts of passing edges: the points of each slot's cut,
    std::vector<std::size_t> cutEnds;                 // where each slot's points end,
    std::vector<KgeoPoint> cutsByY;                   // and all of them by y;
    struct FreshCut {
        KgeoPoint point;
        std::uint32_t slots;   // the number of slots cut there
    };
    std::vector<FreshCut> freshCuts;                  // and, by y, those new in the round
    // A level line passing the column that a vertical piece crosses on the line's own y, found in this
    // round: the line's slot and that y (Kg3ColumnCuts::CutLevelCrossings cuts the line there at once, or
    // makes the crossing a point of the round).
    struct LevelCrossing {
        std::uint32_t slot;
        std::int32_t y;
    };
    std::vector<LevelCrossing> levelCrossings;
    std::vector<KgeoPoint> levelCuts;                 // the points those lines were cut at without a round
};

struct Kg3SweepLine {
    // edgeCount: the number of edges the sweep starts with.
    Kg3SweepLine(Kg3EdgePool* edgePool, std::size_t edgeCount) : pool(edgePool), crossings(edgeCount) {}

    bool EndsHere(const Kg3SweepEdge& e) const { return e.RightX() == x; }
    bool StartsHere(const Kg3SweepEdge& e) const { return e.LeftX() == x; }
    Kg3ColumnPlaces Places() const { return {leftOrder, x}; }

    // Places the edges waiting in column.pending (they start here), by left y: each by its exact order, the
    // search starting next to an edge that ended at its start point, or else at the edge placed last.
    void PlacePending();
    // An edge that ends on the column (the one in the slot) leaves the active list; its neighbours change.
    void Retire(Kg3SweepEdge* e, std::size_t slot);
    void MarkChanged(Kg3SweepEdge* e)
    {
        if (!(e->flags & Kg3SweepEdge::kChanged)) {
            e->flags |= Kg3SweepEdge::kChanged;
            column.changed.push_back(e);
        }
    }
    void ClearChanged();
    // The slots of the edges that end here (column.endingSlots), each once and in slot order, as the
    // column's last steps read them: the classifier, then EndColumn.
    void SortEndingSlots();
    bool HasSortedEndingSlots() const;   // as SortEndingSlots leaves them
    // The column's work ends: the left order becomes that of the next column, the buffers are cleared.
    // The ending slots must be sorted (SortEndingSlots).
    void EndColumn();

    Kg3EdgePool* pool;
    std::int32_t x = 0;
    int threshold = 0;
    Kg3ActiveOrder active;        // spans the column, bottom to top
    Kg3LeftOrder leftOrder;       // the active list as seen just left of the column
    Kg3ColumnWork column;         // the work of the column at x
    Kg3EdgeCrossings crossings;   // the crossings of source pairs, for the whole sweep
    Kg3SteepEdges steep;          // active edges steep at the column

private:
    void CarryLeftOrder();
};
