// The sweep line's own operations: placing the edges that start on the column, retiring those that end,
// the change marks, and carrying the left order to the next column.
#include "relations/crossing/kg3_sweep_line.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include "relations/crossing/kg3_sort_unless_sorted.h"

namespace {

// A stable sort by left y. A column's few edges are sorted by insertion, without the buffer that
// std::stable_sort allocates on every call.
void sortStablyByLeftY(std::vector<Kg3SweepEdge*>* edges)
{
    const auto before = [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) { return a->LeftY() < b->LeftY(); };
    if (edges->size() > 16) {
        std::stable_sort(edges->begin(), edges->end(), before);
        return;
    }
    for (std::size_t i = 1; i < edges->size(); ++i) {
        Kg3SweepEdge* e = (*edges)[i];
        std::size_t j = i;
        for (; j > 0 && before(e, (*edges)[j - 1]); --j)
            (*edges)[j] = (*edges)[j - 1];
        (*edges)[j] = e;
    }
}

}  // namespace

void Kg3SweepLine::PlacePending()
{
    sortStablyByLeftY(&column.pending);
    Kg3SortSmall(column.endHints.begin(), column.endHints.end(),
              [](const auto& a, const auto& b) { return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x; });
    const Kg3ColumnPlaces places = Places();
    Kg3SweepEdge* hint = nullptr;
    std::size_t nearSlot = column.firstSearch;
    for (Kg3SweepEdge* e : column.pending) {
        const KgeoPoint p = e->Left();
        auto it = std::lower_bound(column.endHints.begin(), column.endHints.end(), p,
                                   [](const auto& h, const KgeoPoint& q) { return h.first.y < q.y; });
        bool atEnd = false;
        for (; it != column.endHints.end() && it->first.y == p.y; ++it) {
            if (it->first == p && (it->second->flags & Kg3SweepEdge::kActive)) {
                hint = it->second;
                atEnd = true;
                break;
            }
        }
        if (!atEnd && (!hint || !(hint->Left() == p))) {
            // The edge placed last starts at or below p; an edge of the left order may be nearer.
            Kg3SweepEdge* near = places.ActiveNear(p.y, &nearSlot);
            const double hintGap = double(p.y) - double(hint ? hint->LeftY() : p.y);   // wider than 32 bits
            if (near && (!hint || std::fabs(places.PositionOnColumn(*near, false) - p.y) < hintGap))
                hint = near;
        }
        active.Insert(e, hint, x, threshold);
        steep.List(e, x);
        MarkChanged(e);
        column.starting.push_back(e);
        hint = e;
    }
    column.pending.clear();
}

void Kg3SweepLine::Retire(Kg3SweepEdge* e, std::size_t slot)
{
    column.endingSlots.push_back(slot);
    leftOrder.EndAt(slot, x);   // the slot's edge, or the left piece that replaces it, ends here
    if (e->prev)
        MarkChanged(e->prev);
    if (e->next)
        MarkChanged(e->next);
    active.Remove(e);
}

void Kg3SweepLine::ClearChanged()
{
    for (Kg3SweepEdge* e : column.changed)
        e->flags &= ~Kg3SweepEdge::kChanged;
    column.changed.clear();
}

// Slots end in slot order in each round of a column: a few ascending runs to merge.
void Kg3SweepLine::SortEndingSlots()
{
    Kg3SortSlotRuns(&column.endingSlots, &column.slotScratch);
    column.endingSlots.erase(std::unique(column.endingSlots.begin(), column.endingSlots.end()), column.endingSlots.end());
}

bool Kg3SweepLine::HasSortedEndingSlots() const
{
    return std::adjacent_find(column.endingSlots.begin(), column.endingSlots.end(), std::greater_equal<>())
           == column.endingSlots.end();
}

void Kg3SweepLine::EndColumn()
{
    ClearChanged();
    CarryLeftOrder();
    column.endingSlots.clear();
    column.starting.clear();
    column.endHints.clear();
    column.vertical.clear();
    column.hot.Clear();
    column.startBands.clear();
    column.verticalsTested = column.startingTested = 0;
    column.firstSearch = Kg3ColumnPlaces::kNoStart;
}

// The left order of the next column: the edges of the left order that are still active, in their order,
// each followed by the run of edges placed on this column right above it in the active list (found from
// the lower neighbour of each run's first edge: an edge still active from the left order starts left of
// the column, one placed here starts on it).
void Kg3SweepLine::CarryLeftOrder()
{
    assert(HasSortedEndingSlots());
    column.runs.clear();
    for (Kg3SweepEdge* e : column.starting) {
        Kg3SweepEdge* below = e->prev;
        if (!below || !StartsHere(*below))
            column.runs.emplace_back(below ? static_cast<std::int64_t>(leftOrder.SlotOf(*below)) : -1, e);
    }
    leftOrder.Carry(x, column.endingSlots, &column.runs);
}
