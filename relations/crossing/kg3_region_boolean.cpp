// The engine object of one operation and the Boolean entries built on it.
#include "relations/crossing/kg3_region_boolean.h"

// ---- engine ---------------------------------------------------------------------------------------

Kg3Sweep::Kg3Sweep(const Kg3Region& region)
    : queue_(region.positive, region.negative, &pool_), status_(&pool_), collector_(&pool_)
{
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
        for (Kg3SweepEdge* e : requeue)
            queue_.Insert(e);
    }
}

void Kg3Sweep::Run()
{
    Sweep([this] {
        Kg3EdgeList boundary;
        status_.Classify(&boundary);
        collector_.AddEdges(&boundary);
    });
}

void Kg3Sweep::RunWindingRange(int* lo, int* hi)
{
    Sweep([this, lo, hi] { status_.WindingRange(lo, hi); });
}

Kg3Region* Kg3Sweep::ExtractRegion(int traceMode)
{
    Kg3Region* region = nullptr;
    while (Kg3CurveList* loop = collector_.NextLoop(traceMode)) {
        if (!region)
            region = new Kg3Region;
        const int orientation = Kg3LoopOrientation(*loop);
        (orientation > 0 ? region->positive : orientation < 0 ? region->negative : region->undecided).Append(loop);
    }
    return region;
}

namespace {

// Hands the positive (sign 0) and negative (sign 1) loops of a region to the collector as edges.
void feedLoops(const Kg3Region& region, Kg3Sweep* sweep)
{
    Kg3EdgeList list;
    int counter = 0;
    Kg3AddLoopEdges(region.positive, 0, &counter, &list, sweep->Pool());
    Kg3AddLoopEdges(region.negative, 1, &counter, &list, sweep->Pool());
    sweep->Collector()->AddEdges(&list);
}

void countLists(const Kg3Region& region, int counts[3])
{
    counts[0] = region.positive.Count();
    counts[1] = region.negative.Count();
    counts[2] = region.undecided.Count();
}

}  // namespace

int Kg3Sweep::CheckUnchanged(const int expected[3])
{
    Kg3Region* traced = ExtractRegion(1);
    if (!traced)
        return 1;
    int answer = 1;
    if (Kg3RegionCountsMatch(*traced, expected, status_.Threshold() < 1 ? 2 : 1)) {
        feedLoops(*traced, this);
        Kg3Region* again = ExtractRegion(0);
        if (again && Kg3RegionCountsMatch(*again, expected, 0))
            answer = 0;
        delete again;
    }
    delete traced;
    return answer;
}

void Kg3AddCurveEdge(Kg3EdgeList* list, Kg3EdgePool* pool, const Kg3Curve* curve, int sign, int number)
{
    Kg3SweepEdge* e = pool->Allocate();
    e->Set(curve, sign, number);
    list->PushBack(e);
}

void Kg3AddLoopEdges(const Kg3LoopList& loops, int sign, int* counter, Kg3EdgeList* list, Kg3EdgePool* pool)
{
    for (const Kg3LoopNode* node = loops.Head(); node; node = node->next) {
        for (Kg3CurveIterator it = node->loop->Begin(); !it.AtEnd(); it.Next())
            Kg3AddCurveEdge(list, pool, it.Curve(), sign, (*counter)++);
    }
}

int& Kg3RegionCurveCounter()
{
    static int counter = 0;
    return counter;
}

// ---- entries --------------------------------------------------------------------------------------

Kg3Region* Kg3RegionByWinding(int threshold, int traceMode, const Kg3Region& region, int coincidentMode)
{
    Kg3Sweep sweep(region);
    sweep.SetThreshold(threshold);
    sweep.Run();
    sweep.SetCoincidentMode(coincidentMode);
    return sweep.ExtractRegion(traceMode);
}

Kg3Region* Kg3RegionUnion(const Kg3Region& region, int positive, int coincidentMode)
{
    return Kg3RegionByWinding(positive ? 1 : -1, positive ? 0 : 1, region, coincidentMode);
}

Kg3Region* Kg3RegionIntersection(const Kg3Region& region, int positive, int coincidentMode)
{
    const int n = positive ? region.positive.Count() : region.negative.Count();
    return Kg3RegionByWinding(positive ? n : -n, positive ? 0 : 1, region, coincidentMode);
}

Kg3Region* Kg3RegionByWindingPieces(int threshold, int /*spare*/, const Kg3Region& region)
{
    Kg3Sweep sweep(region);
    sweep.SetThreshold(threshold);
    sweep.Run();
    Kg3Region* extracted = sweep.ExtractRegion(1);
    if (!extracted)
        return nullptr;
    Kg3Region* result = nullptr;
    if (Kg3RegionList* pieces = extracted->SplitPieces(threshold < 1 ? 1 : 0)) {
        for (Kg3Region* piece : pieces->pieces) {
            feedLoops(*piece, &sweep);
            Kg3Region* traced = sweep.ExtractRegion(0);
            if (!traced)
                continue;
            Kg3DeleteLoops(&traced->undecided);
            if (!result)
                result = new Kg3Region;
            result->Merge(traced);
            delete traced;
        }
        delete pieces;
    }
    delete extracted;
    return result;
}

void Kg3RegionWindingRange(int* lo, int* hi, const Kg3Region& region)
{
    Kg3Sweep sweep(region);
    sweep.RunWindingRange(lo, hi);
}

int Kg3RegionIsResolved(int threshold, const Kg3Region& region)
{
    int expected[3];
    countLists(region, expected);
    Kg3Sweep sweep(region);
    sweep.SetThreshold(threshold);
    sweep.Run();
    return sweep.CheckUnchanged(expected);
}

int Kg3RegionNeedsRepair(int positive, int fullCheck, const Kg3Region& region)
{
    int lo = 0, hi = 0;
    Kg3RegionWindingRange(&lo, &hi, region);
    if (hi - lo != 1)
        return 1;
    return fullCheck ? Kg3RegionIsResolved(positive ? 1 : -1, region) : 0;
}

int Kg3RegionCountsMatch(const Kg3Region& region, const int expected[3], int kind)
{
    int c[3];
    countLists(region, c);
    switch (kind) {
    case 0: return c[0] == expected[0] && c[1] == expected[1] && c[2] == expected[2];
    case 1: return c[0] == expected[0] && c[1] <= expected[1] && c[2] == expected[2];
    case 2: return c[0] <= expected[0] && c[1] == expected[1] && c[2] == expected[2];
    default: return 0;
    }
}
