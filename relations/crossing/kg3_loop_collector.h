// The loop collector: takes in the boundary edges the sweep hands over (what tracing reads of them; the
// edges go back to the pool) and joins them into closed loops of new curves, one loop per request. The edges are sorted by start point and, around one point, by the
// counter-clockwise order of their output curves (from 315 degrees), so that the edges leaving a point lie
// together. Where several boundary edges leave the end of the current one, the trace mode picks the edge
// right after the reversed incoming edge in that cyclic order (kRightmost) or right before it (kLeftmost);
// the coincident mode says whether an edge that runs exactly back along the incoming one is taken at once
// or never directly. A run of edges that cannot be closed (no edge leaves its end) is dropped and counted in
// LostLoops; the other loops are still traced.
#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "geometry/kg3_curve_list.h"
#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_sweep_edge.h"

// The turning rule where several boundary edges leave the end of the current one: the edge right after
// the reversed incoming edge in the counter-clockwise order (the sharpest right turn), or right before it
// (the sharpest left turn).
enum class Kg3TraceMode { kLeftmost = 0, kRightmost = 1 };
// Whether an edge that runs exactly back along the incoming one is taken as soon as it is met, or never
// directly.
enum class Kg3CoincidentMode { kSkipReverse = 0, kTakeReverse = 1 };

class Kg3LoopCollector {
public:
    Kg3LoopCollector() = default;
    Kg3LoopCollector(const Kg3LoopCollector&) = delete;
    Kg3LoopCollector& operator=(const Kg3LoopCollector&) = delete;
    ~Kg3LoopCollector() { Release(); }

    // Takes what tracing needs of the list's edges (their ends, direction classes, marks and shapes),
    // counts them and gives them back to the pool: the collector keeps no edge, so the records of the
    // boundary are free for the cuts of the next columns while they are still in the cache.
    void AddEdges(Kg3EdgeList* list, Kg3EdgePool* pool);
    // Room for the boundary of a sweep of that many input edges, cut at every meeting: up to about twice
    // as long as the input. More would cost time where the room still fits the thread's kept buffers (a
    // larger array comes fresh from the system each time); where even that room is past them, it comes
    // fresh anyway, and room for four times the input spares the copy when a dense boundary outgrows
    // twice (pages reserved and never written cost nothing).
    void ReserveFor(std::size_t inputEdges);
    int Count() const { return count_; }
    void SetCoincidentMode(Kg3CoincidentMode mode) { coincident_ = mode; }
    // A new closed loop, or null when no further loop can be traced; the collector is empty after null.
    std::unique_ptr<Kg3CurveList> NextLoop(Kg3TraceMode traceMode);
    // The orientation of the loop NextLoop answered last as its segments' exact area gives it while it is
    // traced (Kg3SegmentLoopSign): 0 when the loop holds an arc or its area is too close to zero, where
    // Kg3LoopOrientation decides.
    int LastLoopSign() const { return lastLoopSign_; }
    int LostLoops() const { return lost_; }

private:
    void Build();
    // leavingFirst_ from the sorted tracing array, through a table of the start points.
    void FindLeaving();
    int ChooseStart();
    int NextEdge(int current, Kg3TraceMode traceMode) const;
    int FirstFree(std::size_t from);
    void MarkUsed(int slot);
    int ReturningEdge(int candidate) const;
    std::pair<std::size_t, std::size_t> LeavingEnd(int slot) const;   // the slots starting at its end
    void Release();
    Kg3Curve* CurveOf(int slot);   // the slot's output curve, made if it is not yet

    int count_ = 0;
    Kg3CoincidentMode coincident_ = Kg3CoincidentMode::kSkipReverse;
    int lost_ = 0;
    int lastLoopSign_ = 0;
    bool built_ = false;
    // What an output segment takes from its edge besides its ends: the source's tag and the end markers.
    struct Marks {
        std::int32_t tag;
        std::uint32_t endFlags;
    };
    // What the reverse test of two edges reads besides their ends: whether the source is an arc, and
    // which way it turns.
    struct Shape {
        bool arc;
        int ccw;
    };
    // Whether the slot's edge runs exactly back along the other's (Kg3SweepEdge::IsReverseOf).
    bool IsReverseOf(int slot, int other) const;
    // The edges added since the last tracing array was built, with their ends, classes and marks. An arc's
    // output curve is made as it comes in; a segment's only as its loop is traced, so that the segments
    // of one loop are made one after the other (they are deleted so, loop by loop, with the region).
    struct Added {
        Kg3Curve* curve;   // null for a segment
        KgeoPoint start, end;
        int cls;
        Marks marks;
        Shape shape;
    };
    // The arrays below, kept with the thread between operations (kg3_kept_buffers.h).
    struct Arrays {
        std::vector<Added> added;
        std::vector<Shape> slotShapes;
        std::vector<Kg3Curve*> slotCurves;
        std::vector<Marks> slotMarks;
        std::vector<KgeoPoint> slotStarts, slotEnds;
        std::vector<std::size_t> leavingFirst, nextFree, nextOpen;
        std::vector<char> used;
        std::vector<int> waitingOn, nextWaiting;
        std::vector<Kg3SortKey> keys, scratch;   // Build's sorts
        // The table of start points: at the hash of a point the first slot starting there (kNoSlot: an
        // empty entry).
        std::vector<std::uint32_t> starts;
        void Recycle();
    };
    Kg3Kept<Arrays> arrays_;
    std::vector<Added>& added_ = arrays_->added;
    // The tracing array: per slot the edge's shape, its output curve and whether it is used up.
    std::vector<Shape>& slotShapes_ = arrays_->slotShapes;
    std::vector<Kg3Curve*>& slotCurves_ = arrays_->slotCurves;   // null for a segment not yet made
    std::vector<Marks>& slotMarks_ = arrays_->slotMarks;
    std::vector<KgeoPoint>& slotStarts_ = arrays_->slotStarts;   // the edges' start and end points
    std::vector<KgeoPoint>& slotEnds_ = arrays_->slotEnds;
    std::vector<std::size_t>& leavingFirst_ = arrays_->leavingFirst;   // per slot: the first slot starting at its end (the count if none)
    std::vector<char>& used_ = arrays_->used;
    // Per slot (and one past the end): a slot at or after it that may be free (nextFree_), or free and not
    // on a known slit (nextOpen_).
    std::vector<std::size_t>& nextFree_ = arrays_->nextFree;
    std::vector<std::size_t>& nextOpen_ = arrays_->nextOpen;
    // Slots on a slit wait on its returning edge: waitingOn_[edge] heads a chain through nextWaiting_.
    std::vector<int>& waitingOn_ = arrays_->waitingOn;
    std::vector<int>& nextWaiting_ = arrays_->nextWaiting;
    std::priority_queue<int, std::vector<int>, std::greater<int>> recheck_;   // whose slit has closed
};
