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
// found by their place on the column are listed by Kg3SteepEdges.
//
// Invariant between columns: the active list holds exactly the edges that span the next column, bottom to
// top, and no two of them cross left of it; the left order array holds the same edges in the same order,
// each edge's slot field is its index there, each slot key matches its edge and the winding number below
// each slot is kept beside it (LeftOrderIsActiveList). Per column, the work is bounded by the edges that
// start, end, are cut or change neighbours there (found through the heap of right ends and by bisection of
// the left order near the column points), apart from the shift of the slots above the changed ones and the
// edges steep at the column (Kg3SteepEdges), which are looked at one by one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_hot_pixels.h"
#include "relations/crossing/kg3_steep_edges.h"
#include "relations/crossing/kg3_sweep_edge.h"

// What the walks of the left order read of an edge, kept beside it so that they read consecutive memory:
// the x of its right end, the y range of the piece and its share of the winding number.
struct Kg3SlotKey {
    std::int32_t rightX, yMin, yMax, contribution;
};

// A range of y values, empty when low > high.
struct Kg3YBand {
    std::int64_t low, high;
    bool Meets(const Kg3SlotKey& key) const { return key.yMax >= low && key.yMin <= high; }
};

// The crossings of two source curves (in the order asked) found on the column of the stamp: for two
// segments the crossing inside both, for pairs with an arc the candidates of Kg3CrossPoints before its span
// tests.
struct Kg3PairCrossings {
    const Kg3Curve* a = nullptr;
    const Kg3Curve* b = nullptr;
    std::uint64_t stamp = 0;
    int count = 0;
    KgeoPoint points[2];
};

class Kg3SweepStatus {
public:
    static constexpr std::size_t kPairTableSize = 64;   // the crossings a column keeps, by pair

    explicit Kg3SweepStatus(Kg3EdgePool* pool) : pool_(pool) {}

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
    Kg3SweepEdge* ActiveNear(double y) const;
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
    int SourceCrossings(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint found[2]);
    bool ArcsMayCrossHere(const Kg3SweepEdge& a, const Kg3SweepEdge& b) const;
    int CrossingsOf(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint out[2]);
    void CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue);
    double ColumnY(const Kg3SweepEdge& e) const;
    void WalkBundles();
    void TestColumnCrossings();
    void TestEndingAgainstChanged();
    struct EdgeBand {
        double low, high;
        Kg3SweepEdge* edge;
    };
    static EdgeBand StripBand(Kg3SweepEdge* e, double x0, double x1);
    void CollectColumnPoints();
    void SplitPassing(const std::vector<KgeoPoint>& added);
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
    std::size_t SlotsBelow(double y) const;
    void ClearColumn();
    void CarryLeftOrder();
    bool LeftOrderIsActiveList() const;
    int WindBelowSlot(std::size_t slot) const;   // the winding number below the slot (above all: the total)
    static Kg3SlotKey KeyOf(const Kg3SweepEdge& e);

    Kg3EdgePool* pool_;
    std::int32_t x_ = 0;
    int threshold_ = 0;
    Kg3EdgeList active_;                               // spans the column, bottom to top
    std::vector<Kg3SweepEdge*> leftOrder_;             // the active list as seen just left of the column;
                                                       // between columns, the active list itself
    std::vector<Kg3SlotKey> slotKeys_;                 // per slot of the left order: its edge's key
    std::vector<Kg3SweepEdge*> nextOrder_;             // CarryLeftOrder's rebuilt slots, and their keys
    std::vector<Kg3SlotKey> nextKeys_;
    std::vector<std::pair<std::int64_t, Kg3SweepEdge*>> runs_;   // edges placed here: lower neighbour's slot
    std::vector<int> windBelow_;                       // per slot: the winding number just below it (kept
                                                       // between columns with the left order)
    std::vector<int> nextWinds_;                       // CarryLeftOrder's rebuilt winding numbers
    std::vector<std::size_t> endingSlots_;             // slots of the left order that end on the column
    std::vector<std::pair<std::int32_t, Kg3SweepEdge*>> ends_;   // min-heap of active edges by right x
    std::vector<Kg3SweepEdge*> starting_;              // active edges that start on the column
    std::vector<Kg3SweepEdge*> pending_;               // edges starting here, not yet placed
    std::vector<std::pair<KgeoPoint, Kg3SweepEdge*>> endHints_;   // where an edge ended, and its neighbour
    std::vector<Kg3SweepEdge*> changed_;               // edges whose change bit is set
    std::vector<Kg3SweepEdge*> vertical_;              // vertical pieces on the column
    Kg3HotPixels hot_;                                 // the column points and their cells
    std::vector<KgeoPoint> scratch_;
    std::vector<Kg3SweepEdge*> kept_;                  // Classify's boundary edges of the column
    Kg3PairCrossings pairCrossings_[kPairTableSize];   // source pairs tested on this column (columnStamp_)
    std::uint64_t columnStamp_ = 1;                    // counts the columns
    std::vector<EdgeBand> bands_;                      // TestEndingAgainstChanged's changed edges by band
    std::vector<std::size_t> actions_;                 // slots of the left order to retire or cut, by slot
    std::vector<KgeoPoint> added_;                     // the column points of the last round of ProcessColumn
    Kg3SteepEdges steep_;                              // active edges steep at the column
};
