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

// Sorted by start point (y, then x) and around one start point by the turning order of the output curves:
// first by start point and direction class with plain integer keys (the list order breaking ties, so the
// sort is stable), then each run of edges that leave one point in one class by the exact order of their
// curves.
void Kg3LoopCollector::Build()
{
    struct Key {
        std::int32_t y, x;
        int cls;
        std::uint32_t index;
        bool operator<(const Key& o) const
        {
            return y != o.y ? y < o.y : x != o.x ? x < o.x : cls != o.cls ? cls < o.cls : index < o.index;
        }
    };
    std::vector<Kg3SweepEdge*> edges;
    std::vector<Kg3Curve*> curves;
    std::vector<Key> keys;
    for (Kg3SweepEdge* e = edges_.Head(); e; e = e->next) {
        Kg3Curve* c = e->MakeCurve();
        keys.push_back({e->P.y, e->P.x, Kg3CurveClass(e->P.x, e->P.y, *c), static_cast<std::uint32_t>(edges.size())});
        edges.push_back(e);
        curves.push_back(c);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first + 1;
        while (end < keys.size() && keys[end].y == keys[first].y && keys[end].x == keys[first].x && keys[end].cls == keys[first].cls)
            ++end;
        if (end - first > 1) {
            // A stable merge sort: it never leaves the range, whatever the comparisons of degenerate curves say.
            std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.begin() + static_cast<std::ptrdiff_t>(end),
                             [&](const Key& a, const Key& b) {
                                 return Kg3CompareCurvesAtPoint(a.x, a.y, *curves[a.index], *curves[b.index]) < 0;
                             });
        }
        first = end;
    }
    slotEdges_.clear();
    slotCurves_.clear();
    slotStarts_.clear();
    for (const Key& k : keys) {
        slotEdges_.push_back(edges[k.index]);
        slotCurves_.push_back(curves[k.index]);
        slotStarts_.push_back(edges[k.index]->P);
    }
    const std::size_t n = slotEdges_.size();
    used_.assign(n, 0);
    nextFree_.resize(n + 1);
    std::iota(nextFree_.begin(), nextFree_.end(), 0);
    nextOpen_ = nextFree_;
    waitingOn_.assign(n, -1);
    nextWaiting_.assign(n, -1);
    built_ = true;
}

// Free slots are found through forests in which a slot that is out points further up the array (path
// halving keeps the chains short), so that the walks over used slots cost nearly nothing however many
// loops the collector traces: nextFree_ skips the used slots, nextOpen_ also the slots known to sit on a
// slit.
namespace {

// The first slot at or after from that is in the forest's set, -1 when none (the last entry stands past
// the end of the array).
int firstIn(std::vector<std::size_t>* forest, std::size_t from)
{
    std::vector<std::size_t>& f = *forest;
    std::size_t i = from;
    while (f[i] != i) {
        f[i] = f[f[i]];
        i = f[i];
    }
    return i + 1 < f.size() ? static_cast<int>(i) : -1;
}

}  // namespace

int Kg3LoopCollector::FirstFree(std::size_t from)
{
    return firstIn(&nextFree_, from);
}

// A used slot leaves both forests; the slots whose slit it closed are looked at again.
void Kg3LoopCollector::MarkUsed(int slot)
{
    used_[slot] = 1;
    nextFree_[slot] = nextOpen_[slot] = static_cast<std::size_t>(slot) + 1;
    for (int c = waitingOn_[slot]; c >= 0; c = nextWaiting_[c]) {
        if (!used_[c])
            recheck_.push(c);
    }
    waitingOn_[slot] = -1;
}

// The free slot other than the candidate that leads straight back from its end to its start, or -1.
int Kg3LoopCollector::ReturningEdge(int candidate) const
{
    const Kg3SweepEdge& s = *slotEdges_[candidate];
    const auto [lo, hi] = Leaving(s.Q);
    for (std::size_t i = lo; i < hi; ++i) {
        if (!used_[i] && static_cast<int>(i) != candidate && slotEdges_[i]->Q == s.P)
            return static_cast<int>(i);
    }
    return -1;
}

std::pair<std::size_t, std::size_t> Kg3LoopCollector::Leaving(const KgeoPoint& p) const
{
    const auto lo = std::lower_bound(slotStarts_.begin(), slotStarts_.end(), p, pointBefore);
    auto hi = lo;
    while (hi != slotStarts_.end() && *hi == p)
        ++hi;
    return {static_cast<std::size_t>(lo - slotStarts_.begin()), static_cast<std::size_t>(hi - slotStarts_.begin())};
}

// The first free slot whose edge does not sit on a slit (an edge from its end leads straight back to its
// start); the returning edges of slits are passed over (they sit on the same slit).
//
// A slot found on a slit stays on it while its returning edge is free: it leaves nextOpen_ and waits on
// that edge; when the edge is used, the slot is looked at again (recheck_, smallest slot first). So the
// first open slot and the first slot to recheck are the only candidates, and each slot is examined again
// only after its slit closed, instead of every slit being walked past at every start.
int Kg3LoopCollector::ChooseStart()
{
    for (;;) {
        while (!recheck_.empty() && used_[recheck_.top()])
            recheck_.pop();
        const int open = firstIn(&nextOpen_, 0);
        const int again = recheck_.empty() ? -1 : recheck_.top();
        if (open < 0 && again < 0)
            break;
        int candidate = open;
        if (again >= 0 && (open < 0 || again < open)) {
            candidate = again;
            recheck_.pop();
        }
        const int back = ReturningEdge(candidate);
        if (back < 0)
            return candidate;
        nextOpen_[candidate] = static_cast<std::size_t>(candidate) + 1;
        nextWaiting_[candidate] = waitingOn_[back];
        waitingOn_[back] = candidate;
    }
    // Every free slot sits on a slit: the candidates have run out. When the only slots left are one slit
    // (the first free slot and its returning edge), the returning edge is taken, else the first free slot.
    const int first = FirstFree(0);
    if (first < 0)
        return -1;
    const int back = ReturningEdge(first);
    if (back >= 0 && FirstFree(static_cast<std::size_t>(first) + 1) == back && FirstFree(static_cast<std::size_t>(back) + 1) < 0)
        return back;
    return first;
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
            MarkUsed(next);
            current = next;
        }
        MarkUsed(start);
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
    slotStarts_.clear();
    used_.clear();
    nextFree_.clear();
    nextOpen_.clear();
    waitingOn_.clear();
    nextWaiting_.clear();
    recheck_ = {};
    while (Kg3SweepEdge* e = edges_.Head()) {
        edges_.Remove(e);
        pool_->Free(e);
    }
    count_ = 0;
    built_ = false;
}
