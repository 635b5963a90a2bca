// Loop tracing over the boundary edges: the sorted tracing array, the choice of a start edge that does not
// sit on a slit, the turning rules of the two trace modes, and the tracing of one loop.
#include "relations/crossing/kg3_loop_collector.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "relations/crossing/kg3_column_order.h"

namespace {

bool pointBefore(const KgeoPoint& a, const KgeoPoint& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace

void Kg3LoopCollector::AddEdges(Kg3EdgeList* list)
{
    count_ += list->Count();
    edges_.TakeAll(list);
}

// Sorted by start point (y, then x) and around one start point by the turning order of the output curves.
void Kg3LoopCollector::Build()
{
    std::vector<Kg3SweepEdge*> edges;
    std::vector<Kg3Curve*> curves;
    for (Kg3SweepEdge* e = edges_.Head(); e; e = e->next) {
        edges.push_back(e);
        curves.push_back(e->MakeCurve());
    }
    std::vector<int> classes(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        classes[i] = Kg3CurveClass(edges[i]->P.x, edges[i]->P.y, *curves[i]);
    std::vector<std::size_t> order(edges.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable merge sort: it never leaves the array, whatever the comparisons of degenerate curves say.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const KgeoPoint& pa = edges[a]->P;
        const KgeoPoint& pb = edges[b]->P;
        if (!(pa == pb))
            return pointBefore(pa, pb);
        if (classes[a] != classes[b])
            return classes[a] < classes[b];
        return Kg3CompareCurvesAtPoint(pa.x, pa.y, *curves[a], *curves[b]) < 0;
    });
    slotEdges_.clear();
    slotCurves_.clear();
    for (std::size_t i : order) {
        slotEdges_.push_back(edges[i]);
        slotCurves_.push_back(curves[i]);
    }
    used_.assign(slotEdges_.size(), 0);
    returning_.assign(slotEdges_.size(), 0);
    firstFree_ = 0;
    built_ = true;
}

int Kg3LoopCollector::FirstFree(std::size_t from) const
{
    for (std::size_t i = from; i < used_.size(); ++i) {
        if (!used_[i])
            return static_cast<int>(i);
    }
    return -1;
}

std::pair<std::size_t, std::size_t> Kg3LoopCollector::Leaving(const KgeoPoint& p) const
{
    const auto lo = std::lower_bound(slotEdges_.begin(), slotEdges_.end(), p,
                                     [](const Kg3SweepEdge* e, const KgeoPoint& q) { return pointBefore(e->P, q); });
    auto hi = lo;
    while (hi != slotEdges_.end() && (*hi)->P == p)
        ++hi;
    return {static_cast<std::size_t>(lo - slotEdges_.begin()), static_cast<std::size_t>(hi - slotEdges_.begin())};
}

// The first free slot whose edge does not sit on a slit (an edge from its end leads straight back to its
// start); the returning edges of slits are passed over.
int Kg3LoopCollector::ChooseStart()
{
    const int first = FirstFree(firstFree_);
    if (first < 0)
        return -1;
    firstFree_ = static_cast<std::size_t>(first);
    const int start = StartFrom(first);
    for (const int i : passedOver_)
        returning_[i] = 0;
    passedOver_.clear();
    return start;
}

// The search of ChooseStart from the first free slot. The returning edges it passes over are marked in
// returning_ and listed in passedOver_, so that the marks are cleared in time proportional to their number
// and not to the whole array, once per traced loop.
int Kg3LoopCollector::StartFrom(int first)
{
    int returning = -1;
    for (int candidate = first; candidate >= 0;) {
        const Kg3SweepEdge& s = *slotEdges_[candidate];
        const auto [lo, hi] = Leaving(s.Q);
        int back = -1;
        for (std::size_t i = lo; i < hi && back < 0; ++i) {
            if (!used_[i] && static_cast<int>(i) != candidate && slotEdges_[i]->Q == s.P)
                back = static_cast<int>(i);
        }
        if (back < 0)
            return candidate;
        if (!returning_[back]) {
            returning_[back] = 1;
            passedOver_.push_back(back);
        }
        returning = back;
        int next = -1;
        for (std::size_t i = candidate + 1; i < used_.size() && next < 0; ++i) {
            if (!used_[i] && !returning_[i])
                next = static_cast<int>(i);
        }
        candidate = next;
    }
    return returning >= 0 && !used_[returning] ? returning : first;
}

// The slot that continues the loop from the end of the current edge, -1 at a dead end.
int Kg3LoopCollector::NextEdge(int current, Kg3TraceMode traceMode) const
{
    const Kg3SweepEdge& cur = *slotEdges_[current];
    const KgeoPoint e = cur.Q;
    const auto [lo, hi] = Leaving(e);
    int candidateCount = 0, firstCandidate = -1;
    for (std::size_t i = lo; i < hi; ++i) {
        if (!used_[i] && candidateCount++ == 0)
            firstCandidate = static_cast<int>(i);
    }
    if (candidateCount <= 1)
        return firstCandidate;
    const std::unique_ptr<Kg3Curve> reversed(slotCurves_[current]->Clone());
    reversed->Reverse();
    int firstScanned = -1, choice = -1, fallback = -1;
    for (int c = firstCandidate; c < static_cast<int>(hi); ++c) {
        if (used_[c])
            continue;
        if (slotEdges_[c]->IsReverseOf(cur)) {
            if (coincident_ == Kg3CoincidentMode::kTakeReverse)
                return c;
            continue;
        }
        if (firstScanned < 0)
            firstScanned = c;
        const int k = Kg3CompareCurvesAtPoint(e.x, e.y, *reversed, *slotCurves_[c]);
        if (traceMode == Kg3TraceMode::kRightmost) {
            if (k < 0)
                return c;
        } else if (k >= 1) {
            choice = c;
        } else if (choice >= 0) {
            return choice;
        } else {
            fallback = c;
        }
    }
    if (choice >= 0)
        return choice;
    if (fallback >= 0)
        return fallback;
    return firstScanned >= 0 ? firstScanned : firstCandidate;
}

std::unique_ptr<Kg3CurveList> Kg3LoopCollector::NextLoop(Kg3TraceMode traceMode)
{
    if (!built_) {
        if (count_ == 0)
            return nullptr;
        Build();
    }
    for (;;) {
        const int start = ChooseStart();
        if (start < 0)
            break;
        // The start slot stays free until the loop comes back to it; its curve is in the loop meanwhile.
        auto loop = std::make_unique<Kg3CurveList>();
        loop->Append(slotCurves_[start]);
        bool closed = false;
        for (int current = start;;) {
            const int next = NextEdge(current, traceMode);
            if (next < 0)
                break;
            if (next == start) {
                closed = loop->IsChained() != 0;
                break;
            }
            loop->Append(slotCurves_[next]);
            used_[next] = 1;
            current = next;
        }
        used_[start] = 1;
        if (closed)
            return loop;
        // a run that cannot be closed: dropped (with its curves), the other loops go on
        ++lost_;
    }
    Release();
    return nullptr;
}

void Kg3LoopCollector::Release()
{
    for (std::size_t i = 0; i < slotCurves_.size(); ++i) {
        if (!used_[i])
            delete slotCurves_[i];
    }
    slotEdges_.clear();
    slotCurves_.clear();
    used_.clear();
    returning_.clear();
    while (Kg3SweepEdge* e = edges_.Head()) {
        edges_.Remove(e);
        pool_->Free(e);
    }
    count_ = 0;
    built_ = false;
}
