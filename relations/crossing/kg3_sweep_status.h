// The sweep status: the state of the vertical sweep line at one column and the three steps of a column.
//
//   BeginColumn    the active edges seen just left of the column are noted (the left order) and those that
//                  end on the column leave the active list; edges passing through the unit cell of a
//                  column point (a "hot pixel": an end point on the column) are cut there; then the edges
//                  starting here, the cut ones among them, go in by their exact order just right of the
//                  column (vertical ones go to the vertical list);
//   ProcessColumn  neighbours whose adjacency is new are tested for crossings: a crossing right of the
//                  column cuts both edges there and queues the right-hand parts; a crossing on the column
//                  becomes a column point (and the hot pixels are looked at again). Last, edges starting or
//                  ending here and vertical edges are cut at the column points they meet, so that edges
//                  meet only at their ends;
//   Classify       the ending edges are walked bottom to top with the winding number below them and kept
//                  when they separate winding numbers on the two sides of the threshold; vertical pieces
//                  are kept where the windings left and right of the column differ across the threshold;
//                  zero-width slits next to the set are kept as pairs. (WindingRange instead records the
//                  smallest and largest winding numbers met.)
//
// The cuts at column points (snap rounding) take their points from Kg3HotPixels; the edges too steep to be
// found by their place on the column are listed by Kg3SteepEdges; the left order (the active edges as
// arrays by slot, with the winding numbers between them) is Kg3LeftOrder; where two edges cross, and the
// crossings of source curve pairs kept for the whole sweep, is Kg3EdgeCrossings.
//
// Invariant between columns: the active list holds exactly the edges that span the next column, bottom to
// top, and no two of them cross left of it; the left order holds the same edges in the same order (its own
// invariant, Kg3LeftOrder::Matches). Per column, the work is bounded by the edges that start, end, are cut
// or change neighbours there (found through the heap of right ends and by searches of the left order near
// the column points), apart from the shift of the slots above a change of their count and the edges steep
// at the column (Kg3SteepEdges), which are looked at one by one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_edge_crossings.h"
#include "relations/crossing/kg3_hot_pixels.h"
#include "relations/crossing/kg3_left_order.h"
#include "relations/crossing/kg3_steep_edges.h"
#include "relations/crossing/kg3_sweep_edge.h"

// A range of y values, empty when low > high.
struct Kg3YBand {
    std::int64_t low, high;
    bool Meets(const Kg3SlotKey& key) const { return key.yMax >= low && key.yMin <= high; }
};

// What one column of the sweep works with (Kg3SweepStatus clears it as each column ends): the edges
// placed, starting, ending and changed there, the column points and their cells, and the buffers of the
// crossing tests and cuts. Nothing in it outlives the column.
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
    std::vector<Kg3SweepEdge*> vertical;              // vertical pieces on the column
    Kg3HotPixels hot;                                 // the column points and their cells
    std::vector<KgeoPoint> scratch;
    std::vector<KgeoPoint> chain;                     // SplitEdge's and SplitVertical's cut points
    std::vector<Kg3SweepEdge*> kept;                  // Classify's boundary edges of the column
    std::vector<EdgeBand> bands;                      // TestEndingAgainstChanged's changed edges by band
    std::vector<EdgeBand> startBands;                 // per starting edge (in order): its band
    std::size_t verticalsTested = 0;                  // the vertical pieces and starting edges (bands)
    std::size_t startingTested = 0;                   // that earlier rounds of the column have tested
    std::vector<std::size_t> actions;                 // slots of the left order to retire or cut, by slot
    std::vector<KgeoPoint> added;                     // the column points of the last round of ProcessColumn,
    std::vector<KgeoPoint> fresh;                     // and those of them not known before it
    std::vector<KgeoPoint> cutPoints;                 // SplitPassing's cuts: the points of each slot's cut,
    std::vector<std::size_t> cutEnds;                 // where each slot's points end,
    std::vector<KgeoPoint> sharedCuts;                // and all of them by y
};

class Kg3SweepStatus {
public:
    // edgeCount: the number of edges the sweep starts with.
    Kg3SweepStatus(Kg3EdgePool* pool, std::size_t edgeCount);

    void SetThreshold(int t) { threshold_ = t; }
    int Threshold() const { return threshold_; }

    void BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges);
    // Appends the right-hand parts of edges cut right of the column to requeue.
    void ProcessColumn(std::vector<Kg3SweepEdge*>* requeue);
    // Moves the boundary edges of the column into boundary and frees the others.
    void Classify(Kg3EdgeList* boundary);
    // Lowers lo / raises hi to the winding numbers met on this column; frees the ending edges.
    void WindingRange(int* lo, int* hi);

private:
    // Crossings and cuts.
    void InsertActive(Kg3SweepEdge* e, Kg3SweepEdge* hint);
    void InsertPending();
    Kg3SweepEdge* ActiveNear(double y, std::size_t* nearSlot) const;
    void AddEnd(Kg3SweepEdge* e);
    void Retire(Kg3SweepEdge* e, std::size_t slot);
    void CutPassing(Kg3SweepEdge* e, std::size_t slot);
    void RemoveActive(Kg3SweepEdge* e);
    void MarkChanged(Kg3SweepEdge* e);
    void ClearChanged();
    void TestPair(Kg3SweepEdge* a, Kg3SweepEdge* b, std::vector<Kg3SweepEdge*>* requeue);
    int RoughOrder(const Kg3SweepEdge& a, const Kg3SweepEdge& e, double eY) const;
    bool Below(const Kg3SweepEdge& e, Kg3SweepEdge* a, double eY, Kg3SweepEdge** tie) const;
    bool Coincide(const Kg3SweepEdge& e, const Kg3SweepEdge& a, double eY) const;
    void TestNeighbours(std::vector<Kg3SweepEdge*>* requeue);
    void TestOnColumn(Kg3SweepEdge* a, Kg3SweepEdge* b);
    void CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue);
    double ColumnY(const Kg3SweepEdge& e) const;
    void WalkBundles();
    void TestColumnCrossings();
    void TestEndingAgainstChanged();
    static Kg3ColumnWork::EdgeBand StripBand(Kg3SweepEdge* e, double x0, double x1);
    void CollectColumnPoints();
    void SplitPassing(const std::vector<KgeoPoint>& added, const std::vector<KgeoPoint>& fresh);
    void CutInPlace(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p);
    void AddPassingNear(const std::vector<KgeoPoint>& points);
    void SplitTouching();
    void SplitEdge(Kg3SweepEdge* e, std::vector<KgeoPoint>* points, std::size_t leftSlot);
    void SplitVertical(Kg3SweepEdge* v);
    bool EndsHere(const Kg3SweepEdge& e) const { return e.Right().x == x_; }
    bool StartsHere(const Kg3SweepEdge& e) const { return e.Left().x == x_; }

    // Classification.
    bool IsBoundary(int below, int contribution, int t) const;
    bool IsSlitPair(const Kg3SweepEdge& e, const Kg3SweepEdge& upper) const;
    void ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept);
    double PositionOnColumn(const Kg3SweepEdge& e, bool leftSide) const;
    double SlotPosition(std::size_t slot) const;
    std::size_t SlotsBelow(double y, std::size_t near) const;
    void ClearColumn();
    void CarryLeftOrder();

    Kg3EdgePool* pool_;
    std::int32_t x_ = 0;
    int threshold_ = 0;
    Kg3EdgeList active_;                               // spans the column, bottom to top
    Kg3LeftOrder leftOrder_;                           // the active list as seen just left of the column
    std::vector<std::pair<std::int32_t, Kg3SweepEdge*>> ends_;   // min-heap of active edges by right x
    Kg3ColumnWork column_;                             // the work of the column at x_, cleared for each
    Kg3EdgeCrossings crossings_;                       // the crossings of source pairs, for the whole sweep
    Kg3SteepEdges steep_;                              // active edges steep at the column
};
