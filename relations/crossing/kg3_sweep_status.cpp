// The sweep status, first half: beginning a column, crossing tests and the cuts at crossings and column
// points. Classification is in kg3_sweep_classify.cpp.
#include "relations/crossing/kg3_sweep_status.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <functional>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_column_order.h"
#include "relations/crossing/kg3_exact.h"

namespace {

bool boxesMeet(const Kg3SweepEdge& a, const Kg3SweepEdge& b)
{
    return a.Left().x <= b.Right().x && b.Left().x <= a.Right().x && a.Ymin() <= b.Ymax() && b.Ymin() <= a.Ymax();
}

bool inBox(const Kg3SweepEdge& e, const KgeoPoint& p)
{
    return e.Left().x <= p.x && p.x <= e.Right().x && e.Ymin() <= p.y && p.y <= e.Ymax();
}

bool isEndOf(const Kg3SweepEdge& e, const KgeoPoint& p) { return p == e.P || p == e.Q; }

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

// Two segments cross in a point inside both only when each line has the other segment's ends strictly on
// its two sides; a meeting at an end point is never a crossing of the curves. Most pairs are so settled by
// four exact orientation tests, without computing a crossing point.
bool segmentsApart(const Kg3Curve& a, const Kg3Curve& b)
{
    if (a.IsKind(Kg3Curve::kArcKind) || b.IsKind(Kg3Curve::kArcKind))
        return false;
    if (Kg3Sign(Kg3Cross(a.start, a.end, b.start)) * Kg3Sign(Kg3Cross(a.start, a.end, b.end)) >= 0)
        return true;
    return Kg3Sign(Kg3Cross(b.start, b.end, a.start)) * Kg3Sign(Kg3Cross(b.start, b.end, a.end)) >= 0;
}

// Two axis-parallel source segments, the commonest pair of grid-aligned input, settled without the exact
// arithmetic of the general case and with the same answer: parallel ones never cross; perpendicular ones
// cross properly exactly when the corner point lies strictly inside both, and that point is an integer.
// -1 when the pair is not of this kind.
int axisParallelCrossing(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint* out)
{
    if (a.IsArc() || b.IsArc())
        return -1;
    const Kg3Curve& s = *a.curve;
    const Kg3Curve& t = *b.curve;
    const bool sVertical = s.start.x == s.end.x, sHorizontal = s.start.y == s.end.y;
    const bool tVertical = t.start.x == t.end.x, tHorizontal = t.start.y == t.end.y;
    if (!(sVertical || sHorizontal) || !(tVertical || tHorizontal) || (sVertical && sHorizontal) || (tVertical && tHorizontal))
        return -1;
    if (sVertical == tVertical)
        return 0;
    const Kg3Curve& v = sVertical ? s : t;
    const Kg3Curve& h = sVertical ? t : s;
    const KgeoPoint p{v.start.x, h.start.y};
    const bool insideV = std::min(v.start.y, v.end.y) < p.y && p.y < std::max(v.start.y, v.end.y);
    const bool insideH = std::min(h.start.x, h.end.x) < p.x && p.x < std::max(h.start.x, h.end.x);
    if (!insideV || !insideH)
        return 0;
    *out = p;
    return 1;
}

}  // namespace

// ---- beginning a column ---------------------------------------------------------------------------

void Kg3SweepStatus::BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges)
{
    x_ = x;
    for (Kg3SweepEdge* e : columnEdges) {
        if (e->IsDegenerate())
            pool_->Free(e);
        else if (e->IsVertical())
            vertical_.push_back(e);
        else
            pending_.push_back(e);
    }
    // The column points are known before the left order is looked at: the ends of vertical and starting
    // edges, and the right ends of the edges ending here (kept by right x in a heap).
    actions_.clear();
    while (!ends_.empty() && ends_.front().first <= x) {
        const auto [endX, e] = ends_.front();
        std::pop_heap(ends_.begin(), ends_.end(), std::greater<>());
        ends_.pop_back();
        if (endX == x && (e->flags & Kg3SweepEdge::kActive) && EndsHere(*e)) {
            hot_.Add(e->Right());
            actions_.push_back(e->slot);
        }
    }
    CollectColumnPoints();
    steep_.ListFromHere(x);
    assert(LeftOrderIsActiveList());
    // In slot order of the left order (the active list, kept as an array between columns), the slots to act
    // on: the edges ending here leave the list (their neighbours become new to each other); edges passing
    // through the cell of a column point are cut there and placed again with the new edges, so that the
    // list holds only edges that keep their order across the column when the new ones are placed.
    AddPassingNear(hot_.Points());
    std::sort(actions_.begin(), actions_.end());
    actions_.erase(std::unique(actions_.begin(), actions_.end()), actions_.end());
    for (const std::size_t slot : actions_) {
        Kg3SweepEdge* e = leftOrder_[slot];
        if (slotKeys_[slot].rightX == x) {
            if (Kg3SweepEdge* near = e->prev ? e->prev : e->next)
                endHints_.emplace_back(e->Right(), near);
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
    const std::size_t n = leftOrder_.size();
    std::size_t from = 0;
    for (const KgeoPoint& p : points) {
        const double y = p.y;
        std::size_t slot = std::max(from, SlotsBelow(y - kReach));
        for (; slot < n && SlotPosition(slot) <= y + kReach; ++slot) {
            if (slotKeys_[slot].rightX != x_ && !leftOrder_[slot]->IsSteepAt(x_))
                actions_.push_back(slot);
        }
        from = slot;
    }
    const Kg3YBand band{std::int64_t{points.front().y} - 1, std::int64_t{points.back().y} + 1};
    Kg3HotPixels::Cursor cursor;
    for (const Kg3SweepEdge* e : steep_.Edges()) {
        const std::size_t slot = e->slot;
        if (slot < n && leftOrder_[slot] == e && slotKeys_[slot].rightX != x_ && band.Meets(slotKeys_[slot])
            && cursor.AnyNear(points, slotKeys_[slot].yMin, slotKeys_[slot].yMax))
            actions_.push_back(slot);
    }
}

Kg3SlotKey Kg3SweepStatus::KeyOf(const Kg3SweepEdge& e)
{
    return {e.Right().x, e.Ymin(), e.Ymax(), e.Contribution()};
}

namespace {

// Replaces the items [first, last) of v by those of middle.
template <class T>
void splice(std::vector<T>* v, std::size_t first, std::size_t last, const std::vector<T>& middle)
{
    const std::size_t oldCount = last - first;
    if (middle.size() > oldCount)
        v->insert(v->begin() + static_cast<std::ptrdiff_t>(last), middle.size() - oldCount, T{});
    else if (middle.size() < oldCount)
        v->erase(v->begin() + static_cast<std::ptrdiff_t>(first + middle.size()), v->begin() + static_cast<std::ptrdiff_t>(last));
    std::copy(middle.begin(), middle.end(), v->begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace

// The left order of the next column: the edges of the left order that are still active, in their order,
// each followed by the run of edges placed on this column right above it in the active list (found from
// the lower neighbour of each run's first edge: an edge still active from the left order starts left of
// the column, one placed here starts on it). Only the slots from the first to the last that ends here or
// takes a run are rebuilt; the slots above move when the count changes, and only moved edges have their
// slot written.
void Kg3SweepStatus::CarryLeftOrder()
{
    std::sort(endingSlots_.begin(), endingSlots_.end());
    runs_.clear();
    for (Kg3SweepEdge* e : starting_) {
        Kg3SweepEdge* below = e->prev;
        if (!below || !StartsHere(*below))
            runs_.emplace_back(below ? static_cast<std::int64_t>(below->slot) : -1, e);
    }
    if (endingSlots_.empty() && runs_.empty())
        return;
    std::sort(runs_.begin(), runs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t first = leftOrder_.size(), last = 0;
    if (!endingSlots_.empty()) {
        first = endingSlots_.front();
        last = endingSlots_.back() + 1;
    }
    if (!runs_.empty()) {
        first = std::min(first, static_cast<std::size_t>(runs_.front().first + 1));
        last = std::max(last, static_cast<std::size_t>(runs_.back().first + 1));
    }
    nextOrder_.clear();
    nextKeys_.clear();
    std::size_t from = first;   // the first slot not yet looked at
    auto ending = endingSlots_.begin();
    const auto copySurvivors = [&](std::size_t end) {
        for (; from < end; ++from) {
            if (ending != endingSlots_.end() && *ending == from) {
                while (ending != endingSlots_.end() && *ending == from)
                    ++ending;
                continue;
            }
            nextOrder_.push_back(leftOrder_[from]);
            nextKeys_.push_back(slotKeys_[from]);
        }
    };
    for (const auto& [anchor, run] : runs_) {
        copySurvivors(static_cast<std::size_t>(anchor + 1));
        for (Kg3SweepEdge* e = run; e && StartsHere(*e); e = e->next) {
            nextOrder_.push_back(e);
            nextKeys_.push_back(KeyOf(*e));
        }
    }
    copySurvivors(last);
    const bool moved = nextOrder_.size() != last - first;
    // The winding numbers below the rebuilt slots follow from the one below the first of them; above the
    // rebuilt slots they change only when the rebuilt ones add up differently (seldom: edges mostly start
    // and end in pairs that cancel).
    const int base = WindBelowSlot(first);
    const int oldAbove = WindBelowSlot(last);
    nextWinds_.clear();
    int wind = base;
    for (const Kg3SlotKey& key : nextKeys_) {
        nextWinds_.push_back(wind);
        wind += key.contribution;
    }
    splice(&leftOrder_, first, last, nextOrder_);
    splice(&slotKeys_, first, last, nextKeys_);
    splice(&windBelow_, first, last, nextWinds_);
    if (const int delta = wind - oldAbove; delta != 0) {
        for (std::size_t i = first + nextWinds_.size(); i < windBelow_.size(); ++i)
            windBelow_[i] += delta;
    }
    const std::size_t end = moved ? leftOrder_.size() : first + nextOrder_.size();
    for (std::size_t i = first; i < end; ++i)
        leftOrder_[i]->slot = static_cast<std::uint32_t>(i);
}

bool Kg3SweepStatus::LeftOrderIsActiveList() const
{
    std::size_t slot = 0;
    int wind = 0;
    for (const Kg3SweepEdge* e = active_.Head(); e; e = e->next, ++slot) {
        if (slot >= leftOrder_.size() || leftOrder_[slot] != e || e->slot != slot || windBelow_[slot] != wind)
            return false;
        const Kg3SlotKey key = KeyOf(*e), kept = slotKeys_[slot];
        if (key.rightX != kept.rightX || key.yMin != kept.yMin || key.yMax != kept.yMax
            || key.contribution != kept.contribution)
            return false;
        wind += key.contribution;
    }
    return slot == leftOrder_.size() && windBelow_.size() == leftOrder_.size();
}

int Kg3SweepStatus::WindBelowSlot(std::size_t slot) const
{
    if (slot < windBelow_.size())
        return windBelow_[slot];
    return windBelow_.empty() ? 0 : windBelow_.back() + slotKeys_.back().contribution;
}

// An edge that ends on the column (the one in the slot) leaves the active list.
void Kg3SweepStatus::Retire(Kg3SweepEdge* e, std::size_t slot)
{
    endingSlots_.push_back(slot);
    slotKeys_[slot].rightX = x_;   // the slot's edge, or the left piece that replaces it, ends here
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
    scratch_.clear();
    hot_.CellsOf(*e, x_, &scratch_);
    if (scratch_.empty())
        return;
    SplitEdge(e, &scratch_, slot);
    Retire(e, slot);
    pending_.push_back(e);
}

// The edges starting here, by left y: each is placed by its exact order, the search starting next to an
// edge that ended at its start point, or else at the edge placed last.
void Kg3SweepStatus::InsertPending()
{
    sortStablyByLeftY(&pending_);
    std::sort(endHints_.begin(), endHints_.end(),
              [](const auto& a, const auto& b) { return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x; });
    Kg3SweepEdge* hint = nullptr;
    for (Kg3SweepEdge* e : pending_) {
        const KgeoPoint p = e->Left();
        auto it = std::lower_bound(endHints_.begin(), endHints_.end(), p,
                                   [](const auto& h, const KgeoPoint& q) { return h.first.y < q.y; });
        bool atEnd = false;
        for (; it != endHints_.end() && it->first.y == p.y; ++it) {
            if (it->first == p && (it->second->flags & Kg3SweepEdge::kActive)) {
                hint = it->second;
                atEnd = true;
                break;
            }
        }
        if (!atEnd && (!hint || !(hint->Left() == p))) {
            // The edge placed last starts at or below p; an edge of the left order may be nearer.
            Kg3SweepEdge* near = ActiveNear(p.y);
            if (near && (!hint || std::fabs(PositionOnColumn(*near, false) - p.y) < p.y - hint->Left().y))
                hint = near;
        }
        InsertActive(e, hint);
        MarkChanged(e);
        starting_.push_back(e);
        hint = e;
    }
    pending_.clear();
}

// An active edge of the left order that meets the column near y, for the walk of InsertActive to start
// from: found by bisection over the places of the left order on the column (they rise with the slot), then
// the nearest slot whose edge is still active (the slots of edges that ended or were cut here are not).
// Null when no edge of the left order is active.
Kg3SweepEdge* Kg3SweepStatus::ActiveNear(double y) const
{
    const std::size_t n = leftOrder_.size();
    const std::size_t at = SlotsBelow(y);
    for (std::size_t d = 0; d < n; ++d) {
        if (at + d < n && (leftOrder_[at + d]->flags & Kg3SweepEdge::kActive))
            return leftOrder_[at + d];
        if (d < at && (leftOrder_[at - d - 1]->flags & Kg3SweepEdge::kActive))
            return leftOrder_[at - d - 1];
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
    for (Kg3SweepEdge* e : changed_)
        e->flags &= ~Kg3SweepEdge::kChanged;
    changed_.clear();
}

void Kg3SweepStatus::MarkChanged(Kg3SweepEdge* e)
{
    if (!(e->flags & Kg3SweepEdge::kChanged)) {
        e->flags |= Kg3SweepEdge::kChanged;
        changed_.push_back(e);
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

// The crossings of the two source curves, whatever pieces of them meet (with an arc among them, before
// the span tests, which CrossingsOf runs after its cheaper tests). One column tests the same two curves
// again and again (the pieces of edges cut on the column against their neighbours' pieces), so the
// answers are kept for the column in a small table indexed by the pair; an entry of an earlier column (an
// older stamp) or of another pair in its place is computed afresh.
int Kg3SweepStatus::SourceCrossings(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint found[2])
{
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(&a) * 31 + reinterpret_cast<std::uintptr_t>(&b);
    Kg3PairCrossings& known = pairCrossings_[(key >> 4) % kPairTableSize];
    if (known.stamp == columnStamp_ && known.a == &a && known.b == &b) {
        found[0] = known.points[0];
        found[1] = known.points[1];
        return known.count;
    }
    const bool segments = !a.IsKind(Kg3Curve::kArcKind) && !b.IsKind(Kg3Curve::kArcKind);
    int n = 0;
    if (!segmentsApart(a, b)) {
        n = segments ? Kg3SegmentCrossing128(static_cast<const Kg3Segment&>(a), static_cast<const Kg3Segment&>(b), &found[0])
                     : Kg3CrossCandidates(a, b, &found[0], &found[1]);
    }
    known = {&a, &b, columnStamp_, n, {found[0], found[1]}};
    return n;
}

// Whether a crossing of two source arcs can lie inside both pieces, at or right of the column: both
// circles must pass near that common box. Crossings of two circles are rounded from the exact ones (at
// most half a unit off in each coordinate) or not given at all, so the box grown by one unit holds a
// point of each circle near any such crossing. (A segment's crossings with a circle may come from a
// floating band solution when they cannot be rounded exactly, so those pairs are not filtered.)
bool Kg3SweepStatus::ArcsMayCrossHere(const Kg3SweepEdge& a, const Kg3SweepEdge& b) const
{
    constexpr std::int64_t kSlack = 2 * 1;   // doubled
    const Kg3DoubledBox box{2 * static_cast<std::int64_t>(std::max({x_, a.Left().x, b.Left().x})) - kSlack,
                         2 * static_cast<std::int64_t>(std::min(a.Right().x, b.Right().x)) + kSlack,
                         2 * static_cast<std::int64_t>(std::max(a.Ymin(), b.Ymin())) - kSlack,
                         2 * static_cast<std::int64_t>(std::min(a.Ymax(), b.Ymax())) + kSlack};
    return box.x0 <= box.x1 && box.y0 <= box.y1 && Kg3CircleMeetsBox(static_cast<const Kg3Arc&>(*a.curve).circle, box)
           && Kg3CircleMeetsBox(static_cast<const Kg3Arc&>(*b.curve).circle, box);
}

// The crossings of the two source curves that lie inside both pieces, at or right of the column.
int Kg3SweepStatus::CrossingsOf(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint out[2])
{
    if (a.curve == b.curve || !boxesMeet(a, b))
        return 0;
    if (a.IsArc() && b.IsArc() && !ArcsMayCrossHere(a, b))
        return 0;
    KgeoPoint found[2] = {};   // copied into the column's answers whatever the count
    int n = 0;
    if (const int axis = axisParallelCrossing(a, b, &found[0]); axis >= 0)
        n = axis;
    else
        n = SourceCrossings(*a.curve, *b.curve, found);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& p = found[i];
        if (p.x < x_ || !inBox(a, p) || !inBox(b, p) || isEndOf(a, p) || isEndOf(b, p))
            continue;
        if ((a.IsArc() || b.IsArc()) && !Kg3InBothSpans(*a.curve, *b.curve, p))
            continue;   // the span tests of Kg3CrossPoints
        if (a.HasInteriorPoint(p) && b.HasInteriorPoint(p))
            out[kept++] = p;
    }
    return kept;
}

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
            slotKeys_[e->slot] = KeyOf(*e);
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
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        Kg3SweepEdge* e = changed_[i];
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
    const int n = CrossingsOf(*a, *b, found);
    const KgeoPoint* nearest = nullptr;
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x_)
            hot_.AddCrossing(a, b, found[i]);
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
    const int n = CrossingsOf(*a, *b, found);
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x_)
            hot_.AddCrossing(a, b, found[i]);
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
    for (Kg3SweepEdge* e : starting_) {
        const double y = e->Left().y;
        for (Kg3SweepEdge* q = e->prev; q && ColumnY(*q) > y - 1; q = q->prev)
            testOnColumn(e, q);
        for (Kg3SweepEdge* q = e->next; q && ColumnY(*q) < y + 1; q = q->next)
            testOnColumn(e, q);
    }
    for (const std::size_t i : endingSlots_) {
        Kg3SweepEdge* e = leftOrder_[i];
        const double y = e->Right().y;
        for (std::size_t j = i; j-- > 0 && ColumnY(*leftOrder_[j]) > y - 1;)
            testOnColumn(e, leftOrder_[j]);
        for (std::size_t j = i + 1; j < leftOrder_.size() && ColumnY(*leftOrder_[j]) < y + 1; ++j)
            testOnColumn(e, leftOrder_[j]);
    }
}

// Crossings on the column that no neighbour test sees: vertical edges against everything, and edges
// ending here against the edges that start here or found new neighbours.
void Kg3SweepStatus::TestColumnCrossings()
{
    for (std::size_t i = 0; i < vertical_.size(); ++i) {
        Kg3SweepEdge* v = vertical_[i];
        // An edge crossing the vertical meets the column within its y range: the left order is searched
        // by the edges' places on the column, the starting edges are few.
        const double top = static_cast<double>(v->Ymax()) + 1;
        for (std::size_t slot = SlotsBelow(static_cast<double>(v->Ymin()) - 1);
             slot < leftOrder_.size() && SlotPosition(slot) <= top; ++slot) {
            if (boxesMeet(*v, *leftOrder_[slot]))
                TestOnColumn(v, leftOrder_[slot]);
        }
        for (Kg3SweepEdge* a : starting_) {
            if (boxesMeet(*v, *a))
                TestOnColumn(v, a);
        }
        for (std::size_t j = i + 1; j < vertical_.size(); ++j) {
            if (v->IsArc() || vertical_[j]->IsArc())   // two vertical segments on one column never cross
                TestOnColumn(v, vertical_[j]);
        }
    }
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
    if (endingSlots_.empty())
        return;
    bands_.clear();
    for (Kg3SweepEdge* a : changed_) {
        if ((a->flags & Kg3SweepEdge::kActive) && (a->flags & Kg3SweepEdge::kChanged))
            bands_.push_back(StripBand(a, x_ - 0.5, x_ + 0.5));
    }
    if (bands_.empty())
        return;
    std::sort(bands_.begin(), bands_.end(), [](const EdgeBand& p, const EdgeBand& q) { return p.low < q.low; });
    double widest = 0;
    for (const EdgeBand& b : bands_)
        widest = std::max(widest, b.high - b.low);
    for (const std::size_t slot : endingSlots_) {
        Kg3SweepEdge* e = leftOrder_[slot];
        const EdgeBand eb = StripBand(e, x_ - 0.5, x_);
        auto it = std::lower_bound(bands_.begin(), bands_.end(), eb.low - widest,
                                   [](const EdgeBand& b, double y) { return b.low < y; });
        for (; it != bands_.end() && it->low <= eb.high; ++it) {
            if (it->high >= eb.low)
                TestOnColumn(e, it->edge);
        }
    }
}

// The y range of the edge's source curve between x0 and x1, widened by the half unit of a cell and by a
// margin for the rounding of the doubles (larger for an arc, whose root loses digits near its extreme).
Kg3SweepStatus::EdgeBand Kg3SweepStatus::StripBand(Kg3SweepEdge* e, double x0, double x1)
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
        const std::size_t known = hot_.Count();
        TestNeighbours(requeue);
        WalkBundles();
        TestColumnCrossings();
        hot_.AddedSince(known, &added_);
        hot_.Settle();
        if (hot_.Count() == known)
            break;
        ClearChanged();
        SplitPassing(added_);
        InsertPending();
    }
    SplitTouching();
}

// ---- cuts at column points ------------------------------------------------------------------------

void Kg3SweepStatus::CollectColumnPoints()
{
    for (const Kg3SweepEdge* v : vertical_) {
        hot_.Add(v->P);
        hot_.Add(v->Q);
    }
    for (const Kg3SweepEdge* a : pending_)
        hot_.Add(a->Left());
    hot_.Settle();
}

// Edges passing through the cells of the points added in the last round (those of the earlier points were
// cut before).
void Kg3SweepStatus::SplitPassing(const std::vector<KgeoPoint>& added)
{
    actions_.clear();
    AddPassingNear(added);
    std::sort(actions_.begin(), actions_.end());
    actions_.erase(std::unique(actions_.begin(), actions_.end()), actions_.end());
    for (const std::size_t slot : actions_)
        CutPassing(leftOrder_[slot], slot);
}

void Kg3SweepStatus::SplitTouching()
{
    for (Kg3SweepEdge* a : starting_) {
        scratch_.clear();
        hot_.CellsOf(*a, x_, &scratch_);
        SplitEdge(a, &scratch_, leftOrder_.size());
    }
    for (const std::size_t slot : endingSlots_) {
        scratch_.clear();
        hot_.CellsOf(*leftOrder_[slot], x_, &scratch_);
        SplitEdge(leftOrder_[slot], &scratch_, slot);
    }
    for (std::size_t i = 0; i < vertical_.size(); ++i)
        SplitVertical(vertical_[i]);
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
    std::vector<KgeoPoint> chain;
    chain.reserve(points->size() + 2);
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
            leftOrder_[leftSlot] = piece;
        else if (!leftPiece && !rightPiece)
            vertical_.push_back(piece);
    }
}

void Kg3SweepStatus::SplitVertical(Kg3SweepEdge* v)
{
    const bool up = v->P.y < v->Q.y;
    const std::int32_t lo = v->Ymin(), hi = v->Ymax();
    const auto [first, end] = hot_.StrictlyBetween(lo, hi);
    if (first == end)
        return;
    std::vector<KgeoPoint> inner(first, end);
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
            vertical_.push_back(piece);
        }
        from = p;
    }
    Kg3SweepEdge* lastPiece = pool_->Copy(original);
    lastPiece->SetEnds(from, original.Q);
    vertical_.push_back(lastPiece);
}
