// The Boolean front end of the region engine: resolving a region by its winding number. The result of an
// operation is a new region whose loops no longer cross: all points of winding >= t (t > 0) or <= t
// (t < 0). So the union of positive loops is t = 1, of negative loops t = -1, and the intersection of n
// positive loops t = n; t = 0 gives nothing. Every operation only reads the region passed in, which must
// have been prepared (Kg3Region::Prepare: arcs cut into monotone pieces), and returns null when no loop
// results. One operation at a time: the serial counter is process-wide.
//
// Kg3Sweep is the engine object of one operation:
//   construction  the event queue from the positive loops (sign 0) and then the negative loops (sign 1)
//   Run           sweeps all columns; boundary edges go to the loop collector
//   ExtractRegion traces the collected edges into loops and sorts them by orientation
#pragma once

#include "relations/crossing/kg3_event_queue.h"
#include "relations/crossing/kg3_loop_collector.h"
#include "relations/crossing/kg3_region.h"
#include "relations/crossing/kg3_sweep_status.h"

class Kg3Sweep {
public:
    explicit Kg3Sweep(const Kg3Region& region);
    Kg3Sweep(const Kg3Sweep&) = delete;
    Kg3Sweep& operator=(const Kg3Sweep&) = delete;

    void SetThreshold(int t) { status_.SetThreshold(t); }
    void SetCoincidentMode(Kg3CoincidentMode mode) { collector_.SetCoincidentMode(mode); }
    void Run();
    void RunWindingRange(int* lo, int* hi);
    // The collected edges traced into a new region (loops by orientation), null when no loop results.
    std::unique_ptr<Kg3Region> ExtractRegion(Kg3TraceMode traceMode);
    // After Run: true when tracing the result, and tracing it again, gives the expected list counts.
    bool ResultIsUnchanged(const int expected[3]);

    Kg3EdgePool* Pool() { return &pool_; }
    Kg3LoopCollector* Collector() { return &collector_; }
    // Boundary runs dropped because they could not be closed (0 for consistent input).
    int LostLoops() const { return collector_.LostLoops(); }

private:
    template <class LastStep>
    void Sweep(LastStep lastStep);

    Kg3EdgePool pool_;
    Kg3EventQueue queue_;
    Kg3SweepStatus status_;
    Kg3LoopCollector collector_;
};

// Appends a pooled edge for the curve to the list.
void Kg3AddCurveEdge(Kg3EdgeList* list, Kg3EdgePool* pool, const Kg3Curve* curve, int sign, int number);
// For every loop of the list and every curve of it, an edge with the sign and the number *counter, which
// then counts up (one number per curve).
void Kg3AddLoopEdges(const Kg3LoopList& loops, int sign, int* counter, Kg3EdgeList* list, Kg3EdgePool* pool);

// The process-wide serial counter: builders give all curves of one source element its value and then
// count up; front ends set it to 0 before they build.
int& Kg3RegionCurveCounter();

std::unique_ptr<Kg3Region> Kg3RegionByWinding(int threshold, Kg3TraceMode traceMode, const Kg3Region& region,
                                              Kg3CoincidentMode coincidentMode);
// The union (threshold 1 of the positive loops, -1 of the negative ones) and the intersection (threshold
// n, the number of loops in the list) of the loops of one list.
std::unique_ptr<Kg3Region> Kg3RegionUnion(const Kg3Region& region, Kg3LoopSign sign, Kg3CoincidentMode coincidentMode);
std::unique_ptr<Kg3Region> Kg3RegionIntersection(const Kg3Region& region, Kg3LoopSign sign,
                                                 Kg3CoincidentMode coincidentMode);
// The same resolution, then each piece (outer loop with its holes) traced again on its own; undecided
// loops are dropped.
std::unique_ptr<Kg3Region> Kg3RegionByWindingPieces(int threshold, const Kg3Region& region);

// The smallest and largest winding numbers met between edges: lo is lowered and hi raised (start both
// at 0).
void Kg3RegionWindingRange(int* lo, int* hi, const Kg3Region& region);
// True when resolving the region at the threshold gives back the same loop structure.
bool Kg3RegionIsResolved(int threshold, const Kg3Region& region);
// How much Kg3RegionNeedsRepair checks: the winding range only, or the resolution too.
enum class Kg3RepairCheck { kWindingRange, kFull };
// True when the winding range is not exactly one step; else, for the full check, when the region is not
// resolved at the threshold of its sign.
bool Kg3RegionNeedsRepair(Kg3LoopSign sign, Kg3RepairCheck check, const Kg3Region& region);
// How the list counts (positive, negative, undecided) are compared with the expected ones.
enum class Kg3CountsRule { kExact, kNegativesAtMost, kPositivesAtMost };
bool Kg3RegionCountsMatch(const Kg3Region& region, const int expected[3], Kg3CountsRule rule);
