// Loop tracing over the boundary edges: the sorted tracing array, the choice of a start edge that does not
// sit on a slit, the turning rules of the two trace modes, and the tracing of one loop.
#include "relations/crossing/kg3_loop_collector.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <numeric>

#include "relations/crossing/kg3_column_order.h"
#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_segment_loop_sign.h"

namespace {

// The curve an order decision looks at: the output curve where it is made, else the segment between the
// ends, made in scratch.
const Kg3Curve& shapeOf(const Kg3Curve* made, const KgeoPoint& start, const KgeoPoint& end, Kg3Segment* scratch)
{
    if (made)
        return *made;
    scratch->start = start;
    scratch->end = end;
    return *scratch;
}

// The direction class of an edge's output curve at its start P: an axis-parallel segment, most of the
// boundary of grid-aligned input, has the class of its direction alone (that of the octant it lies on),
// and so has a diagonal one (slope exactly +-1), whose line passes through the half points its class is
// told by: 2 up and right, 4 up and left, 6 down and left, 0 down and right.
int directionClass(const Kg3SweepEdge& e, const Kg3Curve* made, Kg3Segment* scratch)
{
    if (!made) {
        const std::int64_t dx = std::int64_t{e.Q.x} - e.P.x, dy = std::int64_t{e.Q.y} - e.P.y;
        if (dy == 0 && dx != 0)
            return dx > 0 ? 1 : 5;
        if (dx == 0 && dy != 0)
            return dy > 0 ? 3 : 7;
        if (dx != 0 && (dx == dy || dx == -dy))
            return dx > 0 ? (dy > 0 ? 2 : 0) : (dy > 0 ? 4 : 6);
    }
    return Kg3CurveClass(e.P.x, e.P.y, shapeOf(made, e.P, e.Q, scratch));
}

}  // namespace

// Each edge's direction class and what its output curve takes from the source are found as it comes in,
// while the sweep has just touched it, rather than when the tracing array is built; then the edge goes
// back to the pool. The source curves are fetched first, all of them, so that their cache misses overlap
// instead of each edge waiting for its own.
void Kg3LoopCollector::AddEdges(Kg3EdgeList* list, Kg3EdgePool* pool)
{
    for (const Kg3SweepEdge* e = list->Head(); e; e = e->next)
        __builtin_prefetch(e->curve);
    Kg3Segment scratch;
    for (Kg3SweepEdge* e = list->Head(); e;) {
        Kg3SweepEdge* const next = e->next;   // Free reuses the link
        Kg3Curve* c = e->IsArc() ? e->MakeCurve() : nullptr;
        const int cls = directionClass(*e, c, &scratch);
        const Shape shape{e->IsArc(), e->IsArc() ? static_cast<const Kg3Arc*>(e->curve)->ccw : 0};
        added_.push_back({c, e->P, e->Q, cls, {e->curve->tag, e->OutputEndFlags()}, shape});
        pool->Free(e);
        e = next;
    }
    count_ += list->Count();
    list->Reset();
}

void Kg3LoopCollector::ReserveFor(std::size_t inputEdges)
{
    const bool kept = 2 * inputEdges * sizeof(Added) <= kKg3KeptBytes;
    Kg3ReserveLarge(&added_, (kept ? 2 : 4) * inputEdges);
}

// Sorted by start point (y, then x) and around one start point by the turning order of the output curves:
// first by start point with plain integer keys (the list order breaking ties, so the sort is stable), then
// each run of edges that leave one point by direction class (a stable insertion sort: such runs are a few
// edges), and each run of edges that leave one point in one class by the exact order of their curves.
void Kg3LoopCollector::Build()
{
    std::vector<Kg3SortKey>& keys = arrays_->keys;
    std::vector<Kg3SortKey>& scratch = arrays_->scratch;
    const std::size_t n = added_.size();
    keys.clear();
    Kg3ReserveLarge(&keys, n);
    keys.resize(n);
    const Added* added = added_.data();
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = {Kg3PointKey(added[i].start.y, added[i].start.x), static_cast<std::uint32_t>(i)};
    Kg3RadixSortPointKeys(&keys, &scratch);
    const auto classOf = [&](const Kg3SortKey& k) { return added_[k.index].cls; };
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first + 1;
        while (end < keys.size() && keys[end].key == keys[first].key)
            ++end;
        for (std::size_t i = first + 1; i < end; ++i) {
            const Kg3SortKey k = keys[i];
            std::size_t j = i;
            for (; j > first && classOf(k) < classOf(keys[j - 1]); --j)
                keys[j] = keys[j - 1];
            keys[j] = k;
        }
        first = end;
    }
    const auto sameRun = [&](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key == b.key && classOf(a) == classOf(b); };
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first + 1;
        while (end < keys.size() && sameRun(keys[end], keys[first]))
            ++end;
        if (end - first > 1) {
            // A stable merge sort: it never leaves the range, whatever the comparisons of degenerate curves say.
            const KgeoPoint p = added_[keys[first].index].start;
            Kg3Segment scratchA, scratchB;
            const auto shape = [&](const Kg3SortKey& k, Kg3Segment* scratch) -> const Kg3Curve& {
                const Added& a = added_[k.index];
                return shapeOf(a.curve, a.start, a.end, scratch);
            };
            std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.begin() + static_cast<std::ptrdiff_t>(end),
                             [&](const Kg3SortKey& a, const Kg3SortKey& b) {
                                 return Kg3CompareCurvesAtPoint(p.x, p.y, shape(a, &scratchA), shape(b, &scratchB)) < 0;
                             });
        }
        first = end;
    }
    // The slot arrays are sized once and written in place: five push_backs per edge would each check the
    // capacity.
    slotShapes_.clear();
    slotCurves_.clear();
    slotMarks_.clear();
    slotStarts_.clear();
    slotEnds_.clear();
    Kg3ReserveLarge(&slotShapes_, n);
    Kg3ReserveLarge(&slotCurves_, n);
    Kg3ReserveLarge(&slotMarks_, n);
    Kg3ReserveLarge(&slotStarts_, n);
    Kg3ReserveLarge(&slotEnds_, n);
    slotShapes_.resize(n);
    slotCurves_.resize(n);
    slotMarks_.resize(n);
    slotStarts_.resize(n);
    slotEnds_.resize(n);
    constexpr std::size_t kAhead = 8;   // the added edges are read in the sorted order: fetched ahead
    const Kg3SortKey* sorted = keys.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(&added[sorted[i + kAhead].index]);
        const Added& a = added[sorted[i].index];
        slotShapes_[i] = a.shape;
        slotCurves_[i] = a.curve;
        slotMarks_[i] = a.marks;
        slotStarts_[i] = a.start;
        slotEnds_[i] = a.end;
    }
    added_.clear();
    // The first slot leaving each edge's end.
    Kg3ReserveLarge(&leavingFirst_, n);
    leavingFirst_.assign(n, n);
    FindLeaving();
    Kg3ReserveLarge(&used_, n);
    Kg3ReserveLarge(&nextFree_, n + 1);
    Kg3ReserveLarge(&nextOpen_, n + 1);
    Kg3ReserveLarge(&waitingOn_, n);
    Kg3ReserveLarge(&nextWaiting_, n);
    used_.assign(n, 0);
    nextFree_.resize(n + 1);
    std::iota(nextFree_.begin(), nextFree_.end(), 0);
    nextOpen_.assign(nextFree_.begin(), nextFree_.end());
    waitingOn_.assign(n, -1);
    nextWaiting_.assign(n, -1);
    built_ = true;
}

// The first slot of each run of equal start points goes into an open-addressed table (at most half full)
// at the hash of its point, and each end looks its point up there, comparing with the start points of the
// slots it meets: two visits of every edge, where sorting the ends takes a pass per digit of their keys
// and then reads the ends in that order, as much at random as the table's probes. An entry is only a slot
// (four bytes): the table takes at most 16 bytes an edge, less than the keys and scratch of a sort.
void Kg3LoopCollector::FindLeaving()
{
    constexpr std::uint32_t kNoSlot = UINT32_MAX;
    const std::size_t n = slotStarts_.size();
    const int bits = std::max(4, static_cast<int>(std::bit_width(2 * n - 1)));
    std::vector<std::uint32_t>& table = arrays_->starts;
    Kg3ReserveLarge(&table, std::size_t{1} << bits);
    table.assign(std::size_t{1} << bits, kNoSlot);
    const std::size_t mask = table.size() - 1;
    const auto home = [bits](const KgeoPoint& p) {
        return static_cast<std::size_t>((Kg3PointKey(p.y, p.x) * 0x9E3779B97F4A7C15u) >> (64 - bits));
    };
    const KgeoPoint* starts = slotStarts_.data();
    const KgeoPoint* ends = slotEnds_.data();
    std::size_t* leaving = leavingFirst_.data();
    std::uint32_t* entries = table.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && starts[i] == starts[i - 1])
            continue;
        std::size_t at = home(starts[i]);
        while (entries[at] != kNoSlot)
            at = (at + 1) & mask;
        entries[at] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const KgeoPoint end = ends[k];
        for (std::size_t at = home(end); entries[at] != kNoSlot; at = (at + 1) & mask) {
            if (starts[entries[at]] == end) {
                leaving[k] = entries[at];
                break;
            }
        }
    }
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
    const KgeoPoint& start = slotStarts_[candidate];
    const auto [lo, hi] = LeavingEnd(candidate);
    for (std::size_t i = lo; i < hi; ++i) {
        if (!used_[i] && static_cast<int>(i) != candidate && slotEnds_[i] == start)
            return static_cast<int>(i);
    }
    return -1;
}

// As Kg3SweepEdge::IsReverseOf answers for the two edges: the ends exchanged, and both segments or both
// arcs turning opposite ways.
bool Kg3LoopCollector::IsReverseOf(int slot, int other) const
{
    if (!(slotStarts_[slot] == slotEnds_[other]) || !(slotEnds_[slot] == slotStarts_[other]))
        return false;
    const Shape& a = slotShapes_[slot];
    const Shape& b = slotShapes_[other];
    if (a.arc != b.arc)
        return false;
    return !a.arc || a.ccw != b.ccw;
}

std::pair<std::size_t, std::size_t> Kg3LoopCollector::LeavingEnd(int slot) const
{
    const std::size_t lo = leavingFirst_[slot];
    std::size_t hi = lo;
    while (hi < slotStarts_.size() && slotStarts_[hi] == slotEnds_[slot])
        ++hi;
    return {lo, hi};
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
    const KgeoPoint e = slotEnds_[current];
    const auto [lo, hi] = LeavingEnd(current);
    int candidateCount = 0, firstCandidate = -1;
    for (std::size_t i = lo; i < hi; ++i) {
        if (!used_[i] && candidateCount++ == 0)
            firstCandidate = static_cast<int>(i);
    }
    if (candidateCount <= 1)
        return firstCandidate;
    // The incoming curve reversed, as a copy on the stack (a junction is met at every few edges).
    Kg3Segment reversedSegment, candidateShape;
    Kg3Arc reversedArc;
    Kg3Curve* reversed = &reversedSegment;
    if (slotCurves_[current] && slotCurves_[current]->IsArc()) {
        reversedArc = static_cast<const Kg3Arc&>(*slotCurves_[current]);
        reversed = &reversedArc;
    } else {
        reversedSegment.start = slotStarts_[current];
        reversedSegment.end = slotEnds_[current];
    }
    reversed->Reverse();
    int firstScanned = -1, choice = -1, fallback = -1;
    for (int c = firstCandidate; c < static_cast<int>(hi); ++c) {
        if (used_[c])
            continue;
        if (IsReverseOf(c, current)) {
            if (coincident_ == Kg3CoincidentMode::kTakeReverse)
                return c;
            continue;
        }
        if (firstScanned < 0)
            firstScanned = c;
        const int k = Kg3CompareCurvesAtPoint(e.x, e.y, *reversed, shapeOf(slotCurves_[c], slotStarts_[c], slotEnds_[c], &candidateShape));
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
        // The loop's sign is summed as its curves come (an arc's curve is made before it is traced).
        auto loop = std::make_unique<Kg3CurveList>();
        Kg3SegmentLoopSign sign;
        bool arcs = false;
        const auto append = [&](int slot) {
            arcs |= slotCurves_[slot] && slotCurves_[slot]->IsArc();
            sign.Add(slotStarts_[slot], slotEnds_[slot]);
            loop->Append(CurveOf(slot));
        };
        append(start);
        bool closed = false;
        for (int current = start;;) {
            const int next = NextEdge(current, traceMode);
            if (next < 0)
                break;
            if (next == start) {
                closed = loop->IsChained() != 0;
                break;
            }
            append(next);
            MarkUsed(next);
            current = next;
        }
        MarkUsed(start);
        if (closed) {
            lastLoopSign_ = arcs ? 0 : sign.Sign();
            return loop;
        }
        // a run that cannot be closed: dropped (with its curves), the other loops go on
        ++lost_;
    }
    Release();
    return nullptr;
}

Kg3Curve* Kg3LoopCollector::CurveOf(int slot)
{
    Kg3Curve*& curve = slotCurves_[slot];
    if (!curve) {
        curve = new Kg3Segment(slotStarts_[slot], slotEnds_[slot]);
        curve->tag = slotMarks_[slot].tag;
        curve->SetEndFlags(slotMarks_[slot].endFlags);
    }
    return curve;
}

void Kg3LoopCollector::Release()
{
    for (std::size_t i = 0; i < slotCurves_.size(); ++i) {
        if (!used_[i])
            delete slotCurves_[i];
    }
    for (const Added& a : added_)
        delete a.curve;
    added_.clear();
    slotEnds_.clear();
    slotShapes_.clear();
    slotCurves_.clear();
    slotMarks_.clear();
    slotStarts_.clear();
    leavingFirst_.clear();
    used_.clear();
    nextFree_.clear();
    nextOpen_.clear();
    waitingOn_.clear();
    nextWaiting_.clear();
    recheck_ = {};
    count_ = 0;
    built_ = false;
}

void Kg3LoopCollector::Arrays::Recycle()
{
    Kg3RecycleVector(&added);
    Kg3RecycleVector(&slotShapes);
    Kg3RecycleVector(&slotCurves);
    Kg3RecycleVector(&slotMarks);
    Kg3RecycleVector(&slotStarts);
    Kg3RecycleVector(&slotEnds);
    Kg3RecycleVector(&leavingFirst);
    Kg3RecycleVector(&nextFree);
    Kg3RecycleVector(&nextOpen);
    Kg3RecycleVector(&used);
    Kg3RecycleVector(&waitingOn);
    Kg3RecycleVector(&nextWaiting);
    Kg3RecycleVector(&keys);
    Kg3RecycleVector(&scratch);
    Kg3RecycleVector(&starts);
}
