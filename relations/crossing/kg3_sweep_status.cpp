// The sweep status, first half: beginning a column, crossing tests and the cuts at crossings and column
// points. Classification is in kg3_sweep_classify.cpp.
#include "relations/crossing/kg3_sweep_status.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cmath>
#include <functional>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_column_order.h"
#include "relations/crossing/kg3_exact.h"

namespace {

bool byY(const KgeoPoint& a, const KgeoPoint& b) { return a.y < b.y; }

// A stable sort by left y. A column's few edges are sorted by insertion, without the buffer that
// std::stable_sort allocates on every call.
void sortStablyByLeftY(std::vector<Kg3SweepEdge*>* edges)
{
    const auto before = [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) { return a->Left().y < b->Left().y; };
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

Kg3SweepStatus::Kg3SweepStatus(Kg3EdgePool* pool, std::size_t edgeCount) : pool_(pool), crossings_(edgeCount) {}

// ---- beginning a column ---------------------------------------------------------------------------

void Kg3SweepStatus::BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges)
{
    x_ = x;
    for (Kg3SweepEdge* e : columnEdges) {
        if (e->IsDegenerate())
            pool_->Free(e);
        else if (e->IsVertical())
            column_.vertical.push_back(e);
        else
            column_.pending.push_back(e);
    }
    // The column points are known before the left order is looked at: the ends of vertical and starting
    // edges, and the right ends of the edges ending here (kept by right x in a heap).
    column_.actions.clear();
    while (!ends_.empty() && ends_.front().first <= x) {
        const auto [endX, e] = ends_.front();
        std::pop_heap(ends_.begin(), ends_.end(), std::greater<>());
        ends_.pop_back();
        if (endX == x && (e->flags & Kg3SweepEdge::kActive) && EndsHere(*e)) {
            column_.hot.Add(e->Right());
            column_.actions.push_back(e->slot);
        }
    }
    CollectColumnPoints();
    steep_.ListFromHere(x);
    assert(leftOrder_.Matches(active_));
    // In slot order of the left order (the active list, kept as an array between columns), the slots to act
    // on: the edges ending here leave the list (their neighbours become new to each other); edges passing
    // through the cell of a column point are cut there and placed again with the new edges, so that the
    // list holds only edges that keep their order across the column when the new ones are placed.
    AddPassingNear(column_.hot.Points());
    std::sort(column_.actions.begin(), column_.actions.end());
    column_.actions.erase(std::unique(column_.actions.begin(), column_.actions.end()), column_.actions.end());
    for (const std::size_t slot : column_.actions) {
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        if (leftOrder_.Key(slot).rightX == x) {
            if (Kg3SweepEdge* near = e->prev ? e->prev : e->next)
                column_.endHints.emplace_back(e->Right(), near);
            Retire(e, slot);
        } else {
            CutPassing(e, slot);
        }
    }
    InsertPending();
}

// The slots of passing edges that may pass through the cell of one of the points (sorted by y): a segment
// of slope s meets the column within 1 + |s| / 2 of such a point, so for each point the left order is
// searched by place for segments up to the steep slope (the places rise with the slot, and each slot is
// looked at once); the steep segments and the arcs, few in board shapes, are looked at one by one.
void Kg3SweepStatus::AddPassingNear(const std::vector<KgeoPoint>& points)
{
    if (points.empty())
        return;
    constexpr double kReach = 1.5 + Kg3SweepEdge::kSteepSlope / 2;   // and the rounding of the doubles
    const std::size_t n = leftOrder_.Size();
    std::size_t from = 0;
    for (const KgeoPoint& p : points) {
        const double y = p.y;
        std::size_t slot = std::max(from, SlotsBelow(y - kReach, &p == &points.front() ? n / 2 : from));
        for (; slot < n && SlotPosition(slot) <= y + kReach; ++slot) {
            if (leftOrder_.Key(slot).rightX != x_ && !leftOrder_.Edge(slot)->IsSteepAt(x_))
                column_.actions.push_back(slot);
        }
        from = slot;
    }
    const Kg3YBand band{std::int64_t{points.front().y} - 1, std::int64_t{points.back().y} + 1};
    Kg3HotPixels::Cursor cursor;
    for (const Kg3SweepEdge* e : steep_.Edges()) {
        const std::size_t slot = e->slot;
        if (slot < n && leftOrder_.Edge(slot) == e && leftOrder_.Key(slot).rightX != x_ && band.Meets(leftOrder_.Key(slot))
            && cursor.AnyNear(points, leftOrder_.Key(slot).yMin, leftOrder_.Key(slot).yMax))
            column_.actions.push_back(slot);
    }
}


// The left order of the next column: the edges of the left order that are still active, in their order,
// each followed by the run of edges placed on this column right above it in the active list (found from
// the lower neighbour of each run's first edge: an edge still active from the left order starts left of
// the column, one placed here starts on it).
void Kg3SweepStatus::CarryLeftOrder()
{
    std::sort(column_.endingSlots.begin(), column_.endingSlots.end());
    column_.endingSlots.erase(std::unique(column_.endingSlots.begin(), column_.endingSlots.end()), column_.endingSlots.end());
    column_.runs.clear();
    for (Kg3SweepEdge* e : column_.starting) {
        Kg3SweepEdge* below = e->prev;
        if (!below || !StartsHere(*below))
            column_.runs.emplace_back(below ? static_cast<std::int64_t>(below->slot) : -1, e);
    }
    leftOrder_.Carry(x_, column_.endingSlots, &column_.runs);
}

// An edge that ends on the column (the one in the slot) leaves the active list.
void Kg3SweepStatus::Retire(Kg3SweepEdge* e, std::size_t slot)
{
    column_.endingSlots.push_back(slot);
    leftOrder_.EndAt(slot, x_);   // the slot's edge, or the left piece that replaces it, ends here
    if (e->prev)
        MarkChanged(e->prev);
    if (e->next)
        MarkChanged(e->next);
    RemoveActive(e);
}

// A passing edge through the cell of a column point is cut there: its left piece takes the slot and ends
// here, the edge itself (now starting here) waits to be placed again.
void Kg3SweepStatus::CutPassing(Kg3SweepEdge* e, std::size_t slot)
{
    column_.scratch.clear();
    column_.hot.CellsOf(*e, x_, &column_.scratch);
    if (column_.scratch.empty())
        return;
    SplitEdge(e, &column_.scratch, slot);
    Retire(e, slot);
    column_.pending.push_back(e);
}

// A passing edge cut at one point that no other edge of the column starts, ends or is cut at keeps its
// place in the active list: just right of the column it lies between the same neighbours, since an edge
// that changed order with it there would pass through the same cell and be cut at the same point. Its
// left piece ends here in its slot, the edge itself now starts here; its neighbours stay as they were.
void Kg3SweepStatus::CutInPlace(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p)
{
    column_.scratch.assign(1, p);
    SplitEdge(e, &column_.scratch, slot);
    column_.endingSlots.push_back(slot);
    leftOrder_.EndAt(slot, x_);
    column_.starting.push_back(e);
}

// The edges starting here, by left y: each is placed by its exact order, the search starting next to an
// edge that ended at its start point, or else at the edge placed last.
void Kg3SweepStatus::InsertPending()
{
    sortStablyByLeftY(&column_.pending);
    std::sort(column_.endHints.begin(), column_.endHints.end(),
              [](const auto& a, const auto& b) { return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x; });
    Kg3SweepEdge* hint = nullptr;
    std::size_t nearSlot = leftOrder_.Size() / 2;
    for (Kg3SweepEdge* e : column_.pending) {
        const KgeoPoint p = e->Left();
        auto it = std::lower_bound(column_.endHints.begin(), column_.endHints.end(), p,
                                   [](const auto& h, const KgeoPoint& q) { return h.first.y < q.y; });
        bool atEnd = false;
        for (; it != column_.endHints.end() && it->first.y == p.y; ++it) {
            if (it->first == p && (it->second->flags & Kg3SweepEdge::kActive)) {
                hint = it->second;
                atEnd = true;
                break;
            }
        }
        if (!atEnd && (!hint || !(hint->Left() == p))) {
            // The edge placed last starts at or below p; an edge of the left order may be nearer.
            Kg3SweepEdge* near = ActiveNear(p.y, &nearSlot);
            const double hintGap = double(p.y) - double(hint ? hint->Left().y : p.y);   // wider than 32 bits
            if (near && (!hint || std::fabs(PositionOnColumn(*near, false) - p.y) < hintGap))
                hint = near;
        }
        InsertActive(e, hint);
        MarkChanged(e);
        column_.starting.push_back(e);
        hint = e;
    }
    column_.pending.clear();
}

// An active edge of the left order that meets the column near y, for the walk of InsertActive to start
// from: found by a search over the places of the left order on the column (they rise with the slot) from
// the slot of the last such search (*nearSlot, updated), then the nearest slot whose edge is still active
// (the slots of edges that ended or were cut here are not). Null when no edge of the left order is active.
Kg3SweepEdge* Kg3SweepStatus::ActiveNear(double y, std::size_t* nearSlot) const
{
    const std::size_t n = leftOrder_.Size();
    const std::size_t at = SlotsBelow(y, *nearSlot);
    *nearSlot = at;
    for (std::size_t d = 0; d < n; ++d) {
        if (at + d < n && (leftOrder_.Edge(at + d)->flags & Kg3SweepEdge::kActive))
            return leftOrder_.Edge(at + d);
        if (d < at && (leftOrder_.Edge(at - d - 1)->flags & Kg3SweepEdge::kActive))
            return leftOrder_.Edge(at - d - 1);
        if (at + d >= n && d >= at)
            break;
    }
    return nullptr;
}

void Kg3SweepStatus::RemoveActive(Kg3SweepEdge* e)
{
    active_.Remove(e);
    e->flags &= ~Kg3SweepEdge::kActive;
}

void Kg3SweepStatus::ClearChanged()
{
    for (Kg3SweepEdge* e : column_.changed)
        e->flags &= ~Kg3SweepEdge::kChanged;
    column_.changed.clear();
}

void Kg3SweepStatus::MarkChanged(Kg3SweepEdge* e)
{
    if (!(e->flags & Kg3SweepEdge::kChanged)) {
        e->flags |= Kg3SweepEdge::kChanged;
        column_.changed.push_back(e);
    }
}

// A cheap answer to "does e lie below a just right of the column": -1 below, 1 above, 0 when the doubles
// cannot tell (then the exact order decides). The margin covers the rounding of a line's y and the
// cancellation in an arc's square root near its extreme.
int Kg3SweepStatus::RoughOrder(const Kg3SweepEdge& a, const Kg3SweepEdge& e, double eY) const
{
    const double aY = a.YAt(x_ + 0.5);
    double margin = 1e-3 + 1e-9 * (std::fabs(aY) + std::fabs(eY));
    for (const Kg3SweepEdge* k : {&a, &e}) {
        if (k->IsArc())
            margin += 1e-6 * static_cast<const Kg3Arc*>(k->curve)->circle.Radius();
    }
    if (eY < aY - margin)
        return -1;
    if (eY > aY + margin)
        return 1;
    return 0;
}

// Whether e lies below a just right of the column; *tie is set to a when the two curves coincide there and
// the order came from the coincidence rules.
bool Kg3SweepStatus::Below(const Kg3SweepEdge& e, Kg3SweepEdge* a, double eY, Kg3SweepEdge** tie) const
{
    const int rough = RoughOrder(*a, e, eY);
    if (rough != 0)
        return rough < 0;
    const int order = Kg3CompareCurvesAtColumn(x_, *e.curve, *a->curve);
    if (order != 0)
        return order < 0;
    *tie = a;
    return Kg3EdgeCompare(*a, e, threshold_, x_) == -1;
}

bool Kg3SweepStatus::Coincide(const Kg3SweepEdge& e, const Kg3SweepEdge& a, double eY) const
{
    return RoughOrder(a, e, eY) == 0 && Kg3CompareCurvesAtColumn(x_, *e.curve, *a.curve) == 0;
}

// The new edge goes before the first active edge, from the bottom, that lies above it. The walk starts
// at a hint (an edge placed just before, an old neighbour, or one found near its start) and moves down or
// up from there. The rules for coincident edges are not an order of the whole list: a walk that meets them
// starts over from the bottom of the run of edges that coincide with the new one (they lie together, and
// every edge below them lies below the new edge too), as a walk from the bottom of the list would.
void Kg3SweepStatus::InsertActive(Kg3SweepEdge* e, Kg3SweepEdge* hint)
{
    const double eY = e->YAt(x_ + 0.5);
    Kg3SweepEdge* tie = nullptr;
    Kg3SweepEdge* above = nullptr;
    if (hint && Below(*e, hint, eY, &tie)) {
        above = hint;
        while (above->prev && Below(*e, above->prev, eY, &tie))
            above = above->prev;
    } else {
        above = hint ? hint->next : active_.Head();
        while (above && !Below(*e, above, eY, &tie))
            above = above->next;
    }
    if (tie) {
        Kg3SweepEdge* bottom = tie;
        while (bottom->prev && Coincide(*e, *bottom->prev, eY))
            bottom = bottom->prev;
        Kg3SweepEdge* ignored = nullptr;
        above = bottom;
        while (above && !Below(*e, above, eY, &ignored))
            above = above->next;
    }
    active_.InsertBefore(above, e);
    e->flags |= Kg3SweepEdge::kActive;
    steep_.List(e, x_);
    AddEnd(e);
}

void Kg3SweepStatus::AddEnd(Kg3SweepEdge* e)
{
    ends_.emplace_back(e->Right().x, e);
    std::push_heap(ends_.begin(), ends_.end(), std::greater<>());
}

// ---- crossings ------------------------------------------------------------------------------------

void Kg3SweepStatus::CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue)
{
    Kg3SweepEdge* right = pool_->Copy(*e);
    right->flags &= ~(Kg3SweepEdge::kChanged | Kg3SweepEdge::kActive);
    if (e->RunsRight()) {
        right->SetEnds(p, e->Q);
        e->SetEnds(e->P, p);
    } else {
        right->SetEnds(e->P, p);
        e->SetEnds(p, e->Q);
    }
    requeue->push_back(right);
    if (e->flags & Kg3SweepEdge::kActive) {
        AddEnd(e);   // it ends earlier now
        if (!StartsHere(*e))
            leftOrder_.Rekey(e->slot);
    }
}

// Neighbours that are new to each other are tested for crossings.
void Kg3SweepStatus::TestNeighbours(std::vector<Kg3SweepEdge*>* requeue)
{
    const auto fresh = [this](const Kg3SweepEdge& a, const Kg3SweepEdge& b) {
        return StartsHere(a) || StartsHere(b) || ((a.flags & b.flags) & Kg3SweepEdge::kChanged);
    };
    // Each fresh pair holds a changed edge: tested from its lower edge when that one is changed, else from
    // its upper one.
    for (std::size_t i = 0; i < column_.changed.size(); ++i) {
        Kg3SweepEdge* e = column_.changed[i];
        if (!(e->flags & Kg3SweepEdge::kActive) || !(e->flags & Kg3SweepEdge::kChanged))
            continue;
        if (e->next && fresh(*e, *e->next))
            TestPair(e, e->next, requeue);
        if (e->prev && !(e->prev->flags & Kg3SweepEdge::kChanged) && fresh(*e->prev, *e))
            TestPair(e->prev, e, requeue);
    }
}

// A crossing right of the column cuts both edges at the nearest one (the pieces beyond are tested again
// when they start); crossings on the column are kept for the cuts at column points.
void Kg3SweepStatus::TestPair(Kg3SweepEdge* a, Kg3SweepEdge* b, std::vector<Kg3SweepEdge*>* requeue)
{
    KgeoPoint found[2];
    const int n = crossings_.Between(*a, *b, x_, found);
    const KgeoPoint* nearest = nullptr;
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x_)
            column_.hot.AddCrossing(a, b, found[i]);
        else if (!nearest || found[i].x < nearest->x)
            nearest = &found[i];
    }
    if (nearest) {
        const KgeoPoint p = *nearest;
        CutAt(a, p, requeue);
        CutAt(b, p, requeue);
    }
}

void Kg3SweepStatus::TestOnColumn(Kg3SweepEdge* a, Kg3SweepEdge* b)
{
    KgeoPoint found[2];
    const int n = crossings_.Between(*a, *b, x_, found);
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x_)
            column_.hot.AddCrossing(a, b, found[i]);
    }
}

// Where an edge meets the column: its end point there, else its source curve's y at the column.
double Kg3SweepStatus::ColumnY(const Kg3SweepEdge& e) const
{
    if (StartsHere(e))
        return e.Left().y;
    if (EndsHere(e))
        return e.Right().y;
    return e.YAt(x_);
}

// An edge that starts on the column is placed by its order half a unit to the right; on the way from its
// start point there it may cross a whole bundle of edges inside the column's strip, of which only the
// nearest is its neighbour. Likewise for an edge that ends on the column, seen from the left. Each is
// tested outwards, neighbour after neighbour, while the neighbour meets the column on the far side of
// the edge's point (or within a unit of it); crossings found on the column become column points.
void Kg3SweepStatus::WalkBundles()
{
    const auto testOnColumn = [this](Kg3SweepEdge* e, Kg3SweepEdge* q) { TestOnColumn(e, q); };
    for (Kg3SweepEdge* e : column_.starting) {
        const double y = e->Left().y;
        for (Kg3SweepEdge* q = e->prev; q && ColumnY(*q) > y - 1; q = q->prev)
            testOnColumn(e, q);
        for (Kg3SweepEdge* q = e->next; q && ColumnY(*q) < y + 1; q = q->next)
            testOnColumn(e, q);
    }
    for (const std::size_t i : column_.endingSlots) {
        Kg3SweepEdge* e = leftOrder_.Edge(i);
        const double y = e->Right().y;
        for (std::size_t j = i; j-- > 0 && ColumnY(*leftOrder_.Edge(j)) > y - 1;)
            testOnColumn(e, leftOrder_.Edge(j));
        for (std::size_t j = i + 1; j < leftOrder_.Size() && ColumnY(*leftOrder_.Edge(j)) < y + 1; ++j)
            testOnColumn(e, leftOrder_.Edge(j));
    }
}

// Crossings on the column that no neighbour test sees: vertical edges against everything, and edges
// ending here against the edges that start here or found new neighbours.
void Kg3SweepStatus::TestColumnCrossings()
{
    // A crossing of two segments is rounded exactly, so one that a vertical segment and a segment starting
    // here add to the column lies within half a unit of a point of the starting segment's source inside the
    // column's strip: within its band (StripBand). Pairs whose band misses the vertical are not tested.
    for (std::size_t k = column_.startBands.size(); k < column_.starting.size() && !column_.vertical.empty(); ++k)
        column_.startBands.push_back(StripBand(column_.starting[k], x_ - 0.5, x_ + 0.5));
    // A later round of the column tests only what is new since the last one: the vertical pieces cut off
    // since, against everything, and the edges placed since, against every vertical piece. (Between rounds
    // the edges of the left order and the starting ones only lose length, so the earlier answers stand.)
    std::size_t bottom = leftOrder_.Size() / 2;
    for (std::size_t i = 0; i < column_.vertical.size(); ++i) {
        Kg3SweepEdge* v = column_.vertical[i];
        const bool fresh = i >= column_.verticalsTested;
        if (fresh) {
            // An edge crossing the vertical meets the column within its y range: the left order is searched
            // by the edges' places on the column.
            const double top = static_cast<double>(v->Ymax()) + 1;
            bottom = SlotsBelow(static_cast<double>(v->Ymin()) - 1, bottom);
            for (std::size_t slot = bottom; slot < leftOrder_.Size() && SlotPosition(slot) <= top; ++slot)
                TestOnColumn(v, leftOrder_.Edge(slot));   // (the crossing test looks at the boxes first)
        }
        for (std::size_t k = fresh ? 0 : column_.startingTested; k < column_.startBands.size(); ++k) {
            const Kg3ColumnWork::EdgeBand& band = column_.startBands[k];
            if (v->IsArc() || band.edge->IsArc() || (band.high >= v->Ymin() && band.low <= v->Ymax()))
                TestOnColumn(v, band.edge);
        }
        for (std::size_t j = std::max(i + 1, fresh ? 0 : column_.verticalsTested); j < column_.vertical.size(); ++j) {
            if (v->IsArc() || column_.vertical[j]->IsArc())   // two vertical segments on one column never cross
                TestOnColumn(v, column_.vertical[j]);
        }
    }
    column_.verticalsTested = column_.vertical.size();
    column_.startingTested = column_.startBands.size();
    TestEndingAgainstChanged();
}

// A crossing that an ending edge e and an active edge a can add to the column is a crossing of their source
// curves rounded onto the column: the true crossing lies within half a unit of it, so both curves pass
// within the strip of half a unit around the column at the crossing's y, give or take half a unit. Each
// edge is so reduced to its y band over the strip (over its left half for an ending edge), and only pairs
// whose bands meet are tested: sorted by band, the pairs are found by a sweep over y instead of testing
// every ending edge against every changed one.
void Kg3SweepStatus::TestEndingAgainstChanged()
{
    if (column_.endingSlots.empty())
        return;
    column_.bands.clear();
    for (Kg3SweepEdge* a : column_.changed) {
        if ((a->flags & Kg3SweepEdge::kActive) && (a->flags & Kg3SweepEdge::kChanged))
            column_.bands.push_back(StripBand(a, x_ - 0.5, x_ + 0.5));
    }
    if (column_.bands.empty())
        return;
    std::sort(column_.bands.begin(), column_.bands.end(), [](const Kg3ColumnWork::EdgeBand& p, const Kg3ColumnWork::EdgeBand& q) { return p.low < q.low; });
    double widest = 0;
    for (const Kg3ColumnWork::EdgeBand& b : column_.bands)
        widest = std::max(widest, b.high - b.low);
    for (const std::size_t slot : column_.endingSlots) {
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        const Kg3ColumnWork::EdgeBand eb = StripBand(e, x_ - 0.5, x_);
        auto it = std::lower_bound(column_.bands.begin(), column_.bands.end(), eb.low - widest,
                                   [](const Kg3ColumnWork::EdgeBand& b, double y) { return b.low < y; });
        for (; it != column_.bands.end() && it->low <= eb.high; ++it) {
            if (it->high >= eb.low)
                TestOnColumn(e, it->edge);
        }
    }
}

// The y range of the edge's source curve between x0 and x1, widened by the half unit of a cell and by a
// margin for the rounding of the doubles (larger for an arc, whose root loses digits near its extreme).
Kg3ColumnWork::EdgeBand Kg3SweepStatus::StripBand(Kg3SweepEdge* e, double x0, double x1)
{
    const double a = e->YAt(x0), b = e->YAt(x1);
    double margin = 1;
    if (e->IsArc())
        margin += 1e-6 * static_cast<const Kg3Arc*>(e->curve)->circle.Radius();
    return {std::min(a, b) - margin, std::max(a, b) + margin, e};
}

// Rounds until no new column point appears: edges passing through the cell of a column point are cut
// there and take their place among the edges starting here by the exact order (an edge may have crossed
// a neighbour inside the cell unseen, when coincident edges kept the two apart); then new neighbours are
// tested, which may add crossing points on the column. Last, the edges starting or ending here and the
// vertical ones are cut at the column points they meet.
void Kg3SweepStatus::ProcessColumn(std::vector<Kg3SweepEdge*>* requeue)
{
    for (;;) {
        const std::size_t known = column_.hot.Count();
        TestNeighbours(requeue);
        WalkBundles();
        TestColumnCrossings();
        column_.hot.AddedSince(known, &column_.added);
        column_.hot.FreshSince(known, column_.added, &column_.fresh);
        column_.hot.Settle();
        if (column_.hot.Count() == known)
            break;
        ClearChanged();
        SplitPassing(column_.added, column_.fresh);
        InsertPending();
    }
    SplitTouching();
}

// ---- cuts at column points ------------------------------------------------------------------------

void Kg3SweepStatus::CollectColumnPoints()
{
    for (const Kg3SweepEdge* v : column_.vertical) {
        column_.hot.Add(v->P);
        column_.hot.Add(v->Q);
    }
    for (const Kg3SweepEdge* a : column_.pending)
        column_.hot.Add(a->Left());
    column_.hot.Settle();
}

// Edges passing through the cells of the points added in the last round (those of the earlier points were
// cut before). The cuts are found first: an edge cut at a single point that is new in this round (so no edge
// starts or ends there) and that no other edge is cut at keeps its place (CutInPlace); the others leave the
// active list and are placed again.
void Kg3SweepStatus::SplitPassing(const std::vector<KgeoPoint>& added, const std::vector<KgeoPoint>& fresh)
{
    column_.actions.clear();
    AddPassingNear(added);
    std::sort(column_.actions.begin(), column_.actions.end());
    column_.actions.erase(std::unique(column_.actions.begin(), column_.actions.end()), column_.actions.end());
    column_.cutPoints.clear();
    column_.cutEnds.clear();
    for (const std::size_t slot : column_.actions) {
        const auto first = static_cast<std::ptrdiff_t>(column_.cutPoints.size());
        column_.hot.CellsOf(*leftOrder_.Edge(slot), x_, &column_.cutPoints);   // a point may come twice: a cell and a crossing
        std::sort(column_.cutPoints.begin() + first, column_.cutPoints.end(), byY);
        column_.cutPoints.erase(std::unique(column_.cutPoints.begin() + first, column_.cutPoints.end()), column_.cutPoints.end());
        column_.cutEnds.push_back(column_.cutPoints.size());
    }
    column_.sharedCuts = column_.cutPoints;
    std::sort(column_.sharedCuts.begin(), column_.sharedCuts.end(), byY);   // the points of one column differ in y only
    const auto onlyCutAt = [&](const KgeoPoint& p) {
        const auto [first, last] = std::equal_range(column_.sharedCuts.begin(), column_.sharedCuts.end(), p, byY);
        return last - first == 1 && std::binary_search(fresh.begin(), fresh.end(), p, byY);
    };
    std::size_t from = 0;
    for (std::size_t k = 0; k < column_.actions.size(); from = column_.cutEnds[k++]) {
        const std::size_t slot = column_.actions[k], count = column_.cutEnds[k] - from;
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        if (count == 1 && onlyCutAt(column_.cutPoints[from])) {
            CutInPlace(e, slot, column_.cutPoints[from]);
        } else if (count > 0) {
            column_.scratch.assign(column_.cutPoints.begin() + static_cast<std::ptrdiff_t>(from), column_.cutPoints.begin() + static_cast<std::ptrdiff_t>(column_.cutEnds[k]));
            SplitEdge(e, &column_.scratch, slot);
            Retire(e, slot);
            column_.pending.push_back(e);
        }
    }
}

void Kg3SweepStatus::SplitTouching()
{
    for (Kg3SweepEdge* a : column_.starting) {
        column_.scratch.clear();
        column_.hot.CellsOf(*a, x_, &column_.scratch);
        SplitEdge(a, &column_.scratch, leftOrder_.Size());
    }
    for (const std::size_t slot : column_.endingSlots) {
        column_.scratch.clear();
        column_.hot.CellsOf(*leftOrder_.Edge(slot), x_, &column_.scratch);
        SplitEdge(leftOrder_.Edge(slot), &column_.scratch, slot);
    }
    for (std::size_t i = 0; i < column_.vertical.size(); ++i)
        SplitVertical(column_.vertical[i]);
}

// Cuts a non-vertical edge at its points on the column. Pieces between two column points are vertical;
// the piece left of the column takes the edge's place in the left order (slot), the piece right of it
// stays active as the edge itself.
void Kg3SweepStatus::SplitEdge(Kg3SweepEdge* e, std::vector<KgeoPoint>* points, std::size_t leftSlot)
{
    if (points->empty())
        return;
    const Kg3SweepEdge original = *e;
    const bool runsRight = original.RunsRight();
    const bool rising = original.Right().y >= original.Left().y;
    std::sort(points->begin(), points->end(), byY);
    points->erase(std::unique(points->begin(), points->end()), points->end());
    if (!rising)
        std::reverse(points->begin(), points->end());
    // The chain from the left end through the points to the right end, in left-to-right order.
    std::vector<KgeoPoint>& chain = column_.chain;
    chain.clear();
    chain.push_back(original.Left());
    chain.insert(chain.end(), points->begin(), points->end());
    chain.push_back(original.Right());
    const auto setPiece = [runsRight](Kg3SweepEdge* t, const KgeoPoint& a, const KgeoPoint& b) {
        if (runsRight)
            t->SetEnds(a, b);
        else
            t->SetEnds(b, a);
    };
    const std::size_t last = chain.size() - 2;   // index of the last piece
    const bool passing = original.Left().x < x_ && original.Right().x > x_;
    for (std::size_t i = 0; i <= last; ++i) {
        const bool leftPiece = i == 0 && original.Left().x < x_;
        const bool rightPiece = i == last && original.Right().x > x_;
        Kg3SweepEdge* piece;
        if (rightPiece || (leftPiece && !passing)) {
            piece = e;   // the edge itself: the active right part, or an ending edge's left part
        } else {
            piece = pool_->Copy(original);
            piece->flags &= ~(Kg3SweepEdge::kChanged | Kg3SweepEdge::kActive);
        }
        setPiece(piece, chain[i], chain[i + 1]);
        if (leftPiece && passing)
            leftOrder_.SetEdge(leftSlot, piece);
        else if (!leftPiece && !rightPiece)
            column_.vertical.push_back(piece);
    }
}

void Kg3SweepStatus::SplitVertical(Kg3SweepEdge* v)
{
    const bool up = v->P.y < v->Q.y;
    const std::int32_t lo = v->Ymin(), hi = v->Ymax();
    const auto [first, end] = column_.hot.StrictlyBetween(lo, hi);
    if (first == end)
        return;
    std::vector<KgeoPoint>& inner = column_.chain;
    inner.assign(first, end);
    if (!up)
        std::reverse(inner.begin(), inner.end());
    const Kg3SweepEdge original = *v;
    KgeoPoint from = original.P;
    for (const KgeoPoint& p : inner) {
        if (from == original.P) {
            v->SetEnds(from, p);
        } else {
            Kg3SweepEdge* piece = pool_->Copy(original);
            piece->SetEnds(from, p);
            column_.vertical.push_back(piece);
        }
        from = p;
    }
    Kg3SweepEdge* lastPiece = pool_->Copy(original);
    lastPiece->SetEnds(from, original.Q);
    column_.vertical.push_back(lastPiece);
}
