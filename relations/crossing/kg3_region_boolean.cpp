// The engine object of one operation and the Boolean entries built on it.
#include "relations/crossing/kg3_region_boolean.h"

// ---- engine ---------------------------------------------------------------------------------------

Kg3Sweep::Kg3Sweep(const Kg3Region& region)
    : queue_(region.positive, region.negative, &pool_), status_(&pool_, queue_.EdgeCount())
{
    // Members are built in declaration order, so the pool exists before the queue that takes its
    // address, and the queue before the status that reads its edge count. Reordering the members
    // would break this.
    collector_.ReserveFor(queue_.EdgeCount());
}

// Every column in turn: begin, process (cuts right of the column go back into the queue), then the
// last step of the column.
template <class LastStep>
void Kg3Sweep::Sweep(LastStep lastStep)
{
    std::vector<Kg3SweepEdge*> column, requeue;
    while (!queue_.IsEmpty()) {
        column.clear();
        const std::int32_t x = queue_.PopColumn(&column);
        status_.BeginColumn(x, column);
        requeue.clear();
        status_.ProcessColumn(&requeue);
        lastStep();
        // Cuts go back only after the last step, so the queue stays unchanged while the current
        // column is being finished.
        for (Kg3SweepEdge* e : requeue)
            queue_.Insert(e);
    }
}

void Kg3Sweep::Run()
{
    Sweep([this] {
        // A fresh list for each column, so no boundary edge reaches the collector twice.
        Kg3EdgeList boundary;
        status_.Classify(&boundary);
        collector_.AddEdges(&boundary, &pool_);
    });
}

void Kg3Sweep::RunWindingRange(int* lo, int* hi)
{
    // Nothing is classified or collected here. The same lo and hi are passed for every column, so
    // the range builds up over the whole sweep.
    Sweep([this, lo, hi] { status_.WindingRange(lo, hi); });
}

std::unique_ptr<Kg3Region> Kg3Sweep::ExtractRegion(Kg3TraceMode traceMode)
{
    std::unique_ptr<Kg3Region> region;
    while (std::unique_ptr<Kg3CurveList> loop = collector_.NextLoop(traceMode)) {
        // Created with the first loop, which is why an empty trace answers null rather than an
        // empty region.
        if (!region)
            region = std::make_unique<Kg3Region>();
        // Belongs to the loop NextLoop has just returned, so it must be read before the next call.
        // A sign of 0 leaves the choice to the loop's area interval, and only then can a loop
        // become undecided.
        const int sign = collector_.LastLoopSign();
        const int orientation = sign != 0 ? sign : Kg3LoopOrientation(*loop);
        (orientation > 0 ? region->positive : orientation < 0 ? region->negative : region->undecided).Append(std::move(loop));
    }
    return region;
}

namespace {

// Hands the positive (sign 0) and negative (sign 1) loops of a region to the collector as edges.
void feedLoops(const Kg3Region& region, Kg3Sweep* sweep)
{
    Kg3EdgeList list;
    // One counter runs through both lists, so the numbers never repeat: with eight positive curves
    // numbered 0 to 7, the first negative curve gets 8.
    int counter = 0;
    Kg3AddLoopEdges(region.positive, 0, &counter, &list, sweep->Pool());
    Kg3AddLoopEdges(region.negative, 1, &counter, &list, sweep->Pool());
    sweep->Collector()->AddEdges(&list, sweep->Pool());
}

void countLists(const Kg3Region& region, int counts[3])
{
    counts[0] = region.positive.Count();
    counts[1] = region.negative.Count();
    counts[2] = region.undecided.Count();
}

}  // namespace

bool Kg3Sweep::ResultIsUnchanged(const int expected[3])
{
    const std::unique_ptr<Kg3Region> traced = ExtractRegion(Kg3TraceMode::kRightmost);
    if (!traced)
        return false;
    // The first trace may give fewer holes than expected, but not fewer outer loops. Holes are
    // negative for a threshold of 1 or more, otherwise positive. With threshold 1 and {1, 2, 0}
    // expected, {1, 1, 0} passes here and {2, 2, 0} fails.
    const Kg3CountsRule rule = status_.Threshold() < 1 ? Kg3CountsRule::kPositivesAtMost : Kg3CountsRule::kNegativesAtMost;
    if (!Kg3RegionCountsMatch(*traced, expected, rule))
        return false;
    // The traced loops go in again as edges without a new sweep. Traced the other way, they must
    // give the expected counts exactly, so a hole missing from the first trace has to reappear.
    feedLoops(*traced, this);
    const std::unique_ptr<Kg3Region> again = ExtractRegion(Kg3TraceMode::kLeftmost);
    return again && Kg3RegionCountsMatch(*again, expected, Kg3CountsRule::kExact);
}

void Kg3AddCurveEdge(Kg3EdgeList* list, Kg3EdgePool* pool, const Kg3Curve* curve, int sign, int number)
{
    list->PushBack(pool->Make(curve, sign, number));
}

void Kg3AddLoopEdges(const Kg3LoopList& loops, int sign, int* counter, Kg3EdgeList* list, Kg3EdgePool* pool)
{
    for (const Kg3CurveList& loop : loops) {
        for (const Kg3Curve& c : loop)
            Kg3AddCurveEdge(list, pool, &c, sign, (*counter)++);
    }
}

int& Kg3RegionCurveCounter()
{
    static int counter = 0;
    return counter;
}

// ---- entries --------------------------------------------------------------------------------------

std::unique_ptr<Kg3Region> Kg3RegionByWinding(int threshold, Kg3TraceMode traceMode, const Kg3Region& region,
                                              Kg3CoincidentMode coincidentMode)
{
    Kg3Sweep sweep(region);
    // The status classifies edges during Run, so the threshold has to be set before it. The
    // coincident mode goes to the collector and must be set before the trace.
    sweep.SetThreshold(threshold);
    sweep.Run();
    sweep.SetCoincidentMode(coincidentMode);
    return sweep.ExtractRegion(traceMode);
}

namespace {

// The trace mode the Boolean entries resolve the loops of one sign with.
Kg3TraceMode traceModeOf(Kg3LoopSign sign)
{
    return sign == Kg3LoopSign::kPositive ? Kg3TraceMode::kLeftmost : Kg3TraceMode::kRightmost;
}

}  // namespace

std::unique_ptr<Kg3Region> Kg3RegionUnion(const Kg3Region& region, Kg3LoopSign sign, Kg3CoincidentMode coincidentMode)
{
    const int threshold = sign == Kg3LoopSign::kPositive ? 1 : -1;
    return Kg3RegionByWinding(threshold, traceModeOf(sign), region, coincidentMode);
}

std::unique_ptr<Kg3Region> Kg3RegionIntersection(const Kg3Region& region, Kg3LoopSign sign,
                                                 Kg3CoincidentMode coincidentMode)
{
    // Loops of the other list still lower or raise the winding: where two positive loops overlap
    // inside a negative one, the sum is 1, below n = 2, and the point is left out. An empty list
    // gives threshold 0 and so no result.
    const int n = region.ListOf(sign).Count();
    return Kg3RegionByWinding(sign == Kg3LoopSign::kPositive ? n : -n, traceModeOf(sign), region, coincidentMode);
}

std::unique_ptr<Kg3Region> Kg3RegionByWindingPieces(int threshold, const Kg3Region& region)
{
    Kg3Sweep sweep(region);
    sweep.SetThreshold(threshold);
    sweep.Run();
    std::unique_ptr<Kg3Region> extracted = sweep.ExtractRegion(Kg3TraceMode::kRightmost);
    if (!extracted)
        return nullptr;
    std::unique_ptr<Kg3Region> result;
    for (const std::unique_ptr<Kg3Region>& piece :
         extracted->SplitPieces(threshold < 1 ? Kg3LoopSign::kNegative : Kg3LoopSign::kPositive)) {
        // The sweep object serves only as pool and collector now. Each piece is traced to its end
        // before the next is fed, so loops of different pieces cannot be linked.
        feedLoops(*piece, &sweep);
        std::unique_ptr<Kg3Region> traced = sweep.ExtractRegion(Kg3TraceMode::kLeftmost);
        if (!traced)
            continue;
        traced->undecided.Clear();
        if (!result)
            result = std::make_unique<Kg3Region>();
        // Merge moves the loops out of traced, so the result owns them when traced is destroyed.
        result->Merge(traced.get());
    }
    return result;
}

void Kg3RegionWindingRange(int* lo, int* hi, const Kg3Region& region)
{
    Kg3Sweep sweep(region);
    sweep.RunWindingRange(lo, hi);
}

bool Kg3RegionIsResolved(int threshold, const Kg3Region& region)
{
    int expected[3];
    countLists(region, expected);
    Kg3Sweep sweep(region);
    sweep.SetThreshold(threshold);
    sweep.Run();
    return sweep.ResultIsUnchanged(expected);
}

bool Kg3RegionNeedsRepair(Kg3LoopSign sign, Kg3RepairCheck check, const Kg3Region& region)
{
    int lo = 0, hi = 0;
    Kg3RegionWindingRange(&lo, &hi, region);
    // A single loop gives 0 to 1 or -1 to 0, one step either way; two overlapping positive loops
    // give 0 to 2 and need repair. The sign plays no part in this test, only in the full check
    // below.
    if (hi - lo != 1)
        return true;
    return check == Kg3RepairCheck::kFull && !Kg3RegionIsResolved(sign == Kg3LoopSign::kPositive ? 1 : -1, region);
}

bool Kg3RegionCountsMatch(const Kg3Region& region, const int expected[3], Kg3CountsRule rule)
{
    int c[3];
    countLists(region, c);
    switch (rule) {
    case Kg3CountsRule::kExact: return c[0] == expected[0] && c[1] == expected[1] && c[2] == expected[2];
    case Kg3CountsRule::kNegativesAtMost: return c[0] == expected[0] && c[1] <= expected[1] && c[2] == expected[2];
    case Kg3CountsRule::kPositivesAtMost: return c[0] <= expected[0] && c[1] == expected[1] && c[2] == expected[2];
    }
    return false;
}
