// The event queue: one sort of the initial edges, a heap of re-queued parts.
#include "relations/crossing/kg3_event_queue.h"

#include <algorithm>

#include "relations/crossing/kg3_region.h"

Kg3EventQueue::Kg3EventQueue(const Kg3LoopList& positive, const Kg3LoopList& negative, Kg3EdgePool* pool)
{
    int loopNumber = 0;
    for (const Kg3LoopList* list : {&positive, &negative}) {
        const int sign = list == &negative ? 1 : 0;
        for (const Kg3CurveList& loop : *list) {
            for (const Kg3Curve& c : loop) {
                const Kg3Curve* curve = &c;
                if (curve->start == curve->end)
                    continue;
                Kg3SweepEdge* e = pool->Allocate();
                e->Set(curve, sign, loopNumber);
                sorted_.push_back(e);
                columns_.push_back(curve->start.x);
                columns_.push_back(curve->end.x);
            }
            ++loopNumber;
        }
    }
    // By left point, the order of the loops kept among equal ones: sorted as plain keys, then laid out.
    struct Key {
        std::int32_t x, y;
        std::uint32_t index;
        bool operator<(const Key& o) const { return x != o.x ? x < o.x : y != o.y ? y < o.y : index < o.index; }
    };
    std::vector<Key> keys;
    keys.reserve(sorted_.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        keys.push_back({sorted_[i]->Left().x, sorted_[i]->Left().y, static_cast<std::uint32_t>(i)});
    std::sort(keys.begin(), keys.end());
    std::vector<Kg3SweepEdge*> edges;
    edges.reserve(sorted_.size());
    for (const Key& k : keys)
        edges.push_back(sorted_[k.index]);
    sorted_.swap(edges);
    std::sort(columns_.begin(), columns_.end());
    columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
}

bool Kg3EventQueue::Later(const Queued& a, const Queued& b)
{
    if (a.x != b.x)
        return a.x > b.x;
    if (a.y != b.y)
        return a.y > b.y;
    return a.order > b.order;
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
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        out->push_back(heap_.back().edge);
        heap_.pop_back();
    }
    const std::size_t queued = out->size() - firstNew;
    while (nextSorted_ < sorted_.size() && sorted_[nextSorted_]->Left().x == x)
        out->push_back(sorted_[nextSorted_++]);
    // Both runs are sorted by left y; re-queued parts go first among equal left y.
    std::inplace_merge(out->begin() + firstNew, out->begin() + firstNew + queued, out->end(),
                       [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) { return a->Left().y < b->Left().y; });
    return x;
}

void Kg3EventQueue::Insert(Kg3SweepEdge* e)
{
    heap_.push_back({e->Left().x, e->Left().y, -(++insertions_), e});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}
