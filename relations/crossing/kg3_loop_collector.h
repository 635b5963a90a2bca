// The loop collector: keeps the boundary edges the sweep hands over and joins them into closed loops of new
// curves, one loop per request. The edges are sorted by start point and, around one point, by the
// counter-clockwise order of their output curves (from 315 degrees), so that the edges leaving a point lie
// together. Where several boundary edges leave the end of the current one, the trace mode picks:
//   1: the edge right after the reversed incoming edge in that cyclic order,
//   0: the edge right before it;
// with coincident mode 1 an edge that runs exactly back along the incoming one is taken at once, with 0
// never directly. A run of edges that cannot be closed (no edge leaves its end) is dropped and counted in
// LostLoops; the other loops are still traced.
#pragma once

#include <vector>

#include "geometry/kg3_curve_list.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3LoopCollector {
public:
    explicit Kg3LoopCollector(Kg3EdgePool* pool) : pool_(pool) {}
    Kg3LoopCollector(const Kg3LoopCollector&) = delete;
    Kg3LoopCollector& operator=(const Kg3LoopCollector&) = delete;
    ~Kg3LoopCollector() { Release(); }

    void AddEdges(Kg3EdgeList* list);   // moves the list's edges in and counts them
    int Count() const { return count_; }
    void SetCoincidentMode(int mode) { coincident_ = mode; }
    // A new closed loop, or null when no further loop can be traced; the collector is empty after null.
    Kg3CurveList* NextLoop(int traceMode);
    int LostLoops() const { return lost_; }

private:
    void Build();
    int ChooseStart();
    int StartFrom(int first);
    int NextEdge(int current, int traceMode) const;
    int FirstFree(std::size_t from) const;
    std::pair<std::size_t, std::size_t> Leaving(const KgeoPoint& p) const;   // slots starting at p
    void Release();

    Kg3EdgePool* pool_;
    Kg3EdgeList edges_;
    int count_ = 0;
    int coincident_ = 0;
    int lost_ = 0;
    bool built_ = false;
    // The tracing array: per slot the edge, its output curve and whether it is used up.
    std::vector<Kg3SweepEdge*> slotEdges_;
    std::vector<Kg3Curve*> slotCurves_;
    std::vector<char> used_;
    std::vector<char> returning_;     // slots passed over by the start search; all clear between searches
    std::vector<int> passedOver_;     // the slots marked in returning_
    std::size_t firstFree_ = 0;
};
