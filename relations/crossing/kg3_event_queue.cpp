// The event queue: one sort of the initial edges, a heap of re-queued parts.
#include "relations/crossing/kg3_event_queue.h"

#include <algorithm>
#include <iterator>

#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_region.h"

// The edges are made in the order of the sweep, after the sort, so that the edges a column works with lie
// near one another in the pool: those active together started on nearby columns. Made in the order of
// their loops, they would lie wherever their shapes fall in the input, and every column would reach all
// over the pool.
Kg3EventQueue::Kg3EventQueue(const Kg3LoopList& positive, const Kg3LoopList& negative, Kg3EdgePool* pool)
{
    std::vector<Source>& sources = arrays_->sources;
    int loopNumber = 0;
    for (const Kg3LoopList* list : {&positive, &negative}) {
        const int sign = list == &negative ? 1 : 0;
        for (const Kg3CurveList& loop : *list) {
            for (const Kg3Curve& c : loop) {
                if (c.start == c.end)
                    continue;
                // The left end as Kg3SweepEdge::Set makes it: the start when it lies left of the end.
                const bool startLeft = c.start.x < c.end.x;
                sources.push_back({&c, loopNumber, sign, startLeft ? c.start : c.end, startLeft ? c.end.x : c.start.x});
            }
            ++loopNumber;
        }
    }
    // By left point, the order of the loops kept among equal ones (the sort is stable).
    std::vector<Kg3SortKey>& lefts = arrays_->lefts;
    std::vector<Kg3SortKey>& rights = arrays_->rights;
    std::vector<Kg3SortKey>& scratch = arrays_->scratch;
    // The lefts and the sorted edges are sized once and written in place (one key and one edge per source).
    Kg3ReserveLarge(&lefts, sources.size());
    Kg3ReserveLarge(&rights, sources.size());
    lefts.resize(sources.size());
    // A right end needs a column of its own only where no edge starts at its x. The edges of a loop come
    // one after the other, so an end the loop turns back at is mostly the left end of the edge before or
    // after it (and a vertical edge starts at its own right x): those right ends are left out, and the
    // others, few (the loops' turns to the left), sorted apart.
    const std::size_t count = sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Source& e = sources[i];
        lefts[i] = {Kg3PointKey(e.left.x, e.left.y), static_cast<std::uint32_t>(i)};
        const std::int32_t x = e.rightX;
        if (e.left.x != x && (i == 0 || sources[i - 1].left.x != x) && (i + 1 == count || sources[i + 1].left.x != x))
            rights.push_back({Kg3PointKey(x, 0), static_cast<std::uint32_t>(i)});
    }
    Kg3RadixSortPointKeys(&lefts, &scratch);
    Kg3ReserveLarge(&sorted_, count);
    sorted_.resize(count);
    // The sources and their curves are read in the sorted order, as good as at random: each source is
    // fetched 2 * kAhead edges ahead, and its curve, through it, kAhead edges ahead.
    // (The last few edges are made without fetching ahead, in a loop of their own.)
    constexpr std::size_t kAhead = 8;
    const auto make = [&](std::size_t k) {
        const Source& source = sources[lefts[k].index];
        sorted_[k] = pool->Make(source.curve, source.sign, source.loop);
    };
    std::size_t k = 0;
    for (; k + 2 * kAhead < count; ++k) {
        __builtin_prefetch(&sources[lefts[k + 2 * kAhead].index]);
        __builtin_prefetch(sources[lefts[k + kAhead].index].curve);
        make(k);
    }
    for (; k < count; ++k)
        make(k);
    // A column at every curve end, once: the left ends in the order just made, the right ends kept above
    // sorted by x alone, the two runs merged.
    Kg3RadixSort(&rights, &scratch);
    Kg3ReserveLarge(&columns_, 2 * sorted_.size());
    std::size_t left = 0, right = 0;
    while (left < lefts.size() || right < rights.size()) {
        const bool takeLeft = right == rights.size() || (left < lefts.size() && lefts[left].key <= rights[right].key);
        const std::int32_t x = Kg3KeyFirst(takeLeft ? lefts[left++].key : rights[right++].key);
        if (columns_.empty() || columns_.back() != x)
            columns_.push_back(x);
    }
}

bool Kg3EventQueue::IsEmpty() const
{
    return nextColumn_ == columns_.size() && heap_.empty();
}

std::int32_t Kg3EventQueue::NextX() const
{
    if (nextColumn_ == columns_.size())
        return heap_.front().x;
    if (heap_.empty())
        return columns_[nextColumn_];
    return std::min(columns_[nextColumn_], heap_.front().x);
}

std::int32_t Kg3EventQueue::PopColumn(std::vector<Kg3SweepEdge*>* out)
{
    const std::int32_t x = NextX();
    if (nextColumn_ < columns_.size() && columns_[nextColumn_] == x)
        ++nextColumn_;
    std::size_t firstNew = out->size();
    while (!heap_.empty() && heap_.front().x == x) {
        std::pop_heap(heap_.begin(), heap_.end(), LaterOrder{});
        out->push_back(heap_.back().edge);
        heap_.pop_back();
    }
    const std::size_t queued = out->size() - firstNew;
    // The edges lie in the pool in the order of their loops, not of the sweep: those of the next columns
    // are fetched while this one is worked on.
    constexpr std::size_t kAhead = 16;
    while (nextSorted_ < sorted_.size() && sorted_[nextSorted_]->LeftX() == x) {
        if (nextSorted_ + kAhead < sorted_.size())
            __builtin_prefetch(sorted_[nextSorted_ + kAhead]);
        out->push_back(sorted_[nextSorted_++]);
    }
    // Both runs are sorted by left y; re-queued parts go first among equal left y.
    if (queued > 0 && out->size() > firstNew + queued) {
        merged_.clear();
        std::merge(out->begin() + firstNew, out->begin() + firstNew + queued, out->begin() + firstNew + queued, out->end(),
                   std::back_inserter(merged_), [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) { return a->LeftY() < b->LeftY(); });
        std::copy(merged_.begin(), merged_.end(), out->begin() + firstNew);
    }
    return x;
}

void Kg3EventQueue::Insert(Kg3SweepEdge* e)
{
    heap_.push_back({e->LeftX(), e->LeftY(), -(++insertions_), e});
    std::push_heap(heap_.begin(), heap_.end(), LaterOrder{});
}

void Kg3EventQueue::Arrays::Recycle()
{
    Kg3RecycleVector(&sorted);
    Kg3RecycleVector(&sources);
    Kg3RecycleVector(&columns);
    Kg3RecycleVector(&heap);
    Kg3RecycleVector(&merged);
    Kg3RecycleVector(&lefts);
    Kg3RecycleVector(&rights);
    Kg3RecycleVector(&scratch);
}
