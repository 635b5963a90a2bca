// The sweep status: the state of the vertical sweep line at one column and the three steps of a column.
//
//   BeginColumn    the active edges seen just left of the column are noted (the left order), those that
//                  end on the column leave the active list, the column's new edges go in by their exact
//                  order just right of it (vertical ones go to the vertical list);
//   ProcessColumn  neighbours whose adjacency is new are tested for crossings: a crossing right of the
//                  column cuts both edges there and queues the right-hand parts; a crossing on the column
//                  becomes a column point. Then every non-vertical edge is cut at each column point whose
//                  unit cell its source curve passes through (the points are "hot pixels"), and vertical
//                  edges at every column point inside them, so that edges meet only at their ends;
//   Classify       the ending edges are walked bottom to top with the winding number below them and kept
//                  when they separate winding numbers on the two sides of the threshold; vertical pieces
//                  are kept where the windings left and right of the column differ across the threshold;
//                  zero-width slits next to the set are kept as pairs. (WindingRange instead records the
//                  smallest and largest winding numbers met.)
//
// Invariant between columns: the active list holds exactly the edges that span the next column, bottom to
// top, and no two of them cross left of it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_sweep_edge.h"

// The y of a monotone source curve at abscissa x (clamped to its x range), in doubles: used only to find
// candidates for the exact tests and to place edges between column points.
double Kg3CurveYAt(const Kg3Curve& c, double x);

class Kg3SweepStatus {
public:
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

    bool IsIdle() const { return active_.IsEmpty(); }

private:
    // Crossings and cuts.
    void InsertActive(Kg3SweepEdge* e);
    void TestNeighbours(std::vector<Kg3SweepEdge*>* requeue);
    void TestOnColumn(Kg3SweepEdge* a, Kg3SweepEdge* b);
    int CrossingsOf(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint out[2]) const;
    void CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue);
    void AddForced(Kg3SweepEdge* a, Kg3SweepEdge* b, const KgeoPoint& p);
    double ColumnY(const Kg3SweepEdge& e) const;
    void WalkBundles();
    void TestColumnCrossings();
    void CollectColumnPoints();
    void SortPoints();
    void SplitPassing();
    void SplitTouching();
    void SplitEdge(Kg3SweepEdge* e, std::vector<KgeoPoint>* points, std::size_t leftSlot);
    void SplitVertical(Kg3SweepEdge* v);
    void HotPixelsOf(const Kg3SweepEdge& e, std::vector<KgeoPoint>* out) const;
    bool EndsHere(const Kg3SweepEdge& e) const { return e.Right().x == x_; }
    bool StartsHere(const Kg3SweepEdge& e) const { return e.Left().x == x_; }

    // Classification.
    bool IsBoundary(int below, int contribution, int t) const;
    bool IsSlitPair(const Kg3SweepEdge& e, const Kg3SweepEdge& upper) const;
    void ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept);
    double PositionOnColumn(const Kg3SweepEdge& e, bool leftSide) const;
    void ClearColumn();

    Kg3EdgePool* pool_;
    std::int32_t x_ = 0;
    int threshold_ = 0;
    Kg3EdgeList active_;                               // spans the column, bottom to top
    std::vector<Kg3SweepEdge*> leftOrder_;             // the active list as seen just left of the column
    std::vector<Kg3SweepEdge*> vertical_;              // vertical pieces on the column
    std::vector<KgeoPoint> points_;                    // column points, sorted by y, unique
    std::vector<std::pair<Kg3SweepEdge*, KgeoPoint>> forced_;   // crossings on the column, per edge
    std::vector<KgeoPoint> scratch_;
};
