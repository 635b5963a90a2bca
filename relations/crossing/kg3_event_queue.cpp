// The event queue: one sort of the initial edges, a heap of re-queued parts.
#include "relations/crossing/kg3_event_queue.h"

#include <algorithm>
#include <iterator>

#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_region.h"

// The edges are made as their columns are taken (PopColumn), not here: a column's new edges then take the
// records that the pieces of the columns before it freed, still in the cache, and the pool holds only the
// edges the sweep works with, where a large sweep would otherwise write out all its input edges first and
// fault in their memory (128 bytes an edge) before it could reuse any record.
Kg3EventQueue::Kg3EventQueue(const Kg3LoopList& positive, const Kg3LoopList& negative, Kg3EdgePool* pool) : pool_(pool)
{
    int loopNumber = 0;
    for (const Kg3LoopList* list : {&positive, &negative}) {
        const int sign = list == &negative ? 1 : 0;
        for (const Kg3CurveList& loop : *list) {
            for (const Kg3Curve& c : loop) {
                if (c.start == c.end)
                    continue;
                // The left end as Kg3SweepEdge::Set makes it: the start when it lies left of the end.
                const bool startLeft = c.start.x < c.end.x;
                sources_.push_back({&c, loopNumber, sign, startLeft ? c.start : c.end, startLeft ? c.end.x : c.start.x});
            }
            ++loopNumber;
        }
    }
    // By left point, the order of the loops kept among equal ones (the sort is stable).
    std::vector<Kg3SortKey>& lefts = arrays_->lefts;
    std::vector<Kg3SortKey>& rights = arrays_->rights;
    std::vector<Kg3SortKey>& scratch = arrays_->scratch;
    // The lefts are sized once and written in place (one key per source).
    Kg3ReserveLarge(&lefts, sources_.size());
    Kg3ReserveLarge(&rights, sources_.size());
    lefts.resize(sources_.size());
    // A right end needs a column of its own only where no edge starts at its x. The edges of a loop come
    // one after the other, so an end the loop turns back at is mostly the left end of the edge before or
    // after it (and a vertical edge starts at its own right x): those right ends are left out, and the
    // others, few (the loops' turns to the left), sorted apart.
    const std::size_t count = sources_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Source& e = sources_[i];
        lefts[i] = {Kg3PointKey(e.left.x, e.left.y), static_cast<std::uint32_t>(i)};
        const std::int32_t x = e.rightX;
        if (e.left.x != x && (i == 0 || sources_[i - 1].left.x != x) && (i + 1 == count || sources_[i + 1].left.x != x))
            rights.push_back({Kg3PointKey(x, 0), static_cast<std::uint32_t>(i)});
    }
    Kg3RadixSortPointKeys(&lefts, &scratch);
    // A column at every curve end, once: the left ends in the order just made, the right ends kept above
    // sorted by x alone, the two runs merged.
    Kg3RadixSort(&rights, &scratch);
    Kg3ReserveLarge(&columns_, 2 * count);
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
    // The sources and their curves are read in the sorted order, as good as at random: those of the next
    // edges are fetched while this one is made, each source 2 * kAhead edges ahead and its curve, through
    // it, kAhead edges ahead.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = sorted_.size();
    while (nextSorted_ < count && Kg3KeyFirst(sorted_[nextSorted_].key) == x) {
        if (nextSorted_ + 2 * kAhead < count)
            __builtin_prefetch(&sources_[sorted_[nextSorted_ + 2 * kAhead].index]);
        if (nextSorted_ + kAhead < count)
            __builtin_prefetch(sources_[sorted_[nextSorted_ + kAhead].index].curve);
        const Source& source = sources_[sorted_[nextSorted_++].index];
        out->push_back(pool_->Make(source.curve, source.sign, source.loop));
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
    Kg3RecycleVector(&sources);
    Kg3RecycleVector(&columns);
    Kg3RecycleVector(&heap);
    Kg3RecycleVector(&merged);
    Kg3RecycleVector(&lefts);
    Kg3RecycleVector(&rights);
    Kg3RecycleVector(&scratch);
}
