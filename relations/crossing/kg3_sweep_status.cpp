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
// may cross only at the corner point of their lines, an integer, which counts when it lies strictly inside
// both curves (and, as CrossingsOf then asks, inside both pieces). The kinds, lines and x ranges come from
// the edges' own copies of their source lines, so the curves are not read. -1 when the pair is not of
// this kind.
int axisParallelCrossing(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint* out)
{
    if (a.IsArc() || b.IsArc())
        return -1;
    const bool aVertical = a.xLow == a.xHigh, bVertical = b.xLow == b.xHigh;
    if (!(aVertical || a.slope == 0) || !(bVertical || b.slope == 0))
        return -1;
    if (aVertical == bVertical)
        return 0;
    const Kg3SweepEdge& v = aVertical ? a : b;
    const Kg3SweepEdge& h = aVertical ? b : a;
    if (v.lineX <= h.xLow || v.lineX >= h.xHigh)
        return 0;   // not inside the horizontal curve (the vertical one's pieces keep inside their curve)
    *out = KgeoPoint{v.lineX, h.lineY};
    return 1;
}

}  // namespace

Kg3SweepStatus::Kg3SweepStatus(Kg3EdgePool* pool, std::size_t edgeCount)
    : pool_(pool), pairTableBits_(std::clamp(static_cast<int>(std::bit_width(edgeCount)), kPairTableMinBits, kPairTableMaxBits))
{
}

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
    assert(leftOrder_.Matches(active_));
    // In slot order of the left order (the active list, kept as an array between columns), the slots to act
    // on: the edges ending here leave the list (their neighbours become new to each other); edges passing
    // through the cell of a column point are cut there and placed again with the new edges, so that the
    // list holds only edges that keep their order across the column when the new ones are placed.
    AddPassingNear(hot_.Points());
    std::sort(actions_.begin(), actions_.end());
    actions_.erase(std::unique(actions_.begin(), actions_.end()), actions_.end());
    for (const std::size_t slot : actions_) {
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        if (leftOrder_.Key(slot).rightX == x) {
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
    const std::size_t n = leftOrder_.Size();
    std::size_t from = 0;
    for (const KgeoPoint& p : points) {
        const double y = p.y;
        std::size_t slot = std::max(from, SlotsBelow(y - kReach, &p == &points.front() ? n / 2 : from));
        for (; slot < n && SlotPosition(slot) <= y + kReach; ++slot) {
            if (leftOrder_.Key(slot).rightX != x_ && !leftOrder_.Edge(slot)->IsSteepAt(x_))
                actions_.push_back(slot);
        }
        from = slot;
    }
    const Kg3YBand band{std::int64_t{points.front().y} - 1, std::int64_t{points.back().y} + 1};
    Kg3HotPixels::Cursor cursor;
    for (const Kg3SweepEdge* e : steep_.Edges()) {
        const std::size_t slot = e->slot;
        if (slot < n && leftOrder_.Edge(slot) == e && leftOrder_.Key(slot).rightX != x_ && band.Meets(leftOrder_.Key(slot))
            && cursor.AnyNear(points, leftOrder_.Key(slot).yMin, leftOrder_.Key(slot).yMax))
            actions_.push_back(slot);
    }
}


// The left order of the next column: the edges of the left order that are still active, in their order,
// each followed by the run of edges placed on this column right above it in the active list (found from
// the lower neighbour of each run's first edge: an edge still active from the left order starts left of
// the column, one placed here starts on it).
void Kg3SweepStatus::CarryLeftOrder()
{
    std::sort(endingSlots_.begin(), endingSlots_.end());
    endingSlots_.erase(std::unique(endingSlots_.begin(), endingSlots_.end()), endingSlots_.end());
    runs_.clear();
    for (Kg3SweepEdge* e : starting_) {
        Kg3SweepEdge* below = e->prev;
        if (!below || !StartsHere(*below))
            runs_.emplace_back(below ? static_cast<std::int64_t>(below->slot) : -1, e);
    }
    leftOrder_.Carry(x_, endingSlots_, &runs_);
}

// An edge that ends on the column (the one in the slot) leaves the active list.
void Kg3SweepStatus::Retire(Kg3SweepEdge* e, std::size_t slot)
{
    endingSlots_.push_back(slot);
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
    scratch_.clear();
    hot_.CellsOf(*e, x_, &scratch_);
    if (scratch_.empty())
        return;
    SplitEdge(e, &scratch_, slot);
    Retire(e, slot);
    pending_.push_back(e);
}

// A passing edge cut at one point that no other edge of the column starts, ends or is cut at keeps its
// place in the active list: just right of the column it lies between the same neighbours, since an edge
// that changed order with it there would pass through the same cell and be cut at the same point. Its
// left piece ends here in its slot, the edge itself now starts here; its neighbours stay as they were.
void Kg3SweepStatus::CutInPlace(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p)
{
    scratch_.assign(1, p);
    SplitEdge(e, &scratch_, slot);
    endingSlots_.push_back(slot);
    leftOrder_.EndAt(slot, x_);
    starting_.push_back(e);
}

// The edges starting here, by left y: each is placed by its exact order, the search starting next to an
// edge that ended at its start point, or else at the edge placed last.
void Kg3SweepStatus::InsertPending()
{
    sortStablyByLeftY(&pending_);
    std::sort(endHints_.begin(), endHints_.end(),
              [](const auto& a, const auto& b) { return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x; });
    Kg3SweepEdge* hint = nullptr;
    std::size_t nearSlot = leftOrder_.Size() / 2;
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
            Kg3SweepEdge* near = ActiveNear(p.y, &nearSlot);
            if (near && (!hint || std::fabs(PositionOnColumn(*near, false) - p.y) <
                                     static_cast<double>(p.y) - hint->Left().y))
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
// the span tests, which CrossingsOf runs after its cheaper tests). The sweep tests the same two curves
// again and again (the pieces of edges cut on a column against their neighbours' pieces, and the same
// neighbours again on later columns), and the source curves stay as they are while the sweep runs, so the
// answers are kept in a table indexed by the pair, made on the first test; an entry of another pair in
// its place is computed afresh.
int Kg3SweepStatus::SourceCrossings(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint found[2])
{
    if (pairCrossings_.empty())
        pairCrossings_.resize(std::size_t{1} << pairTableBits_);
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&a) * 0x9E3779B97F4A7C15u ^ reinterpret_cast<std::uintptr_t>(&b);
    Kg3PairCrossings& known = pairCrossings_[(key * 0x9E3779B97F4A7C15u) >> (64 - pairTableBits_)];
    if (known.a == &a && known.b == &b) {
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
    known = {&a, &b, n, {found[0], found[1]}};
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
    for (std::size_t k = startBands_.size(); k < starting_.size() && !vertical_.empty(); ++k)
        startBands_.push_back(StripBand(starting_[k], x_ - 0.5, x_ + 0.5));
    // A later round of the column tests only what is new since the last one: the vertical pieces cut off
    // since, against everything, and the edges placed since, against every vertical piece. (Between rounds
    // the edges of the left order and the starting ones only lose length, so the earlier answers stand.)
    std::size_t bottom = leftOrder_.Size() / 2;
    for (std::size_t i = 0; i < vertical_.size(); ++i) {
        Kg3SweepEdge* v = vertical_[i];
        const bool fresh = i >= verticalsTested_;
        if (fresh) {
            // An edge crossing the vertical meets the column within its y range: the left order is searched
            // by the edges' places on the column.
            const double top = static_cast<double>(v->Ymax()) + 1;
            bottom = SlotsBelow(static_cast<double>(v->Ymin()) - 1, bottom);
            for (std::size_t slot = bottom; slot < leftOrder_.Size() && SlotPosition(slot) <= top; ++slot)
                TestOnColumn(v, leftOrder_.Edge(slot));   // (the crossing test looks at the boxes first)
        }
        for (std::size_t k = fresh ? 0 : startingTested_; k < startBands_.size(); ++k) {
            const EdgeBand& band = startBands_[k];
            if (v->IsArc() || band.edge->IsArc() || (band.high >= v->Ymin() && band.low <= v->Ymax()))
                TestOnColumn(v, band.edge);
        }
        for (std::size_t j = std::max(i + 1, fresh ? 0 : verticalsTested_); j < vertical_.size(); ++j) {
            if (v->IsArc() || vertical_[j]->IsArc())   // two vertical segments on one column never cross
                TestOnColumn(v, vertical_[j]);
        }
    }
    verticalsTested_ = vertical_.size();
    startingTested_ = startBands_.size();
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
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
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
        hot_.FreshSince(known, added_, &fresh_);
        hot_.Settle();
        if (hot_.Count() == known)
            break;
        ClearChanged();
        SplitPassing(added_, fresh_);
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
// cut before). The cuts are found first: an edge cut at a single point that is new in this round (so no edge
// starts or ends there) and that no other edge is cut at keeps its place (CutInPlace); the others leave the
// active list and are placed again.
void Kg3SweepStatus::SplitPassing(const std::vector<KgeoPoint>& added, const std::vector<KgeoPoint>& fresh)
{
    actions_.clear();
    AddPassingNear(added);
    std::sort(actions_.begin(), actions_.end());
    actions_.erase(std::unique(actions_.begin(), actions_.end()), actions_.end());
    cutPoints_.clear();
    cutEnds_.clear();
    for (const std::size_t slot : actions_) {
        const auto first = static_cast<std::ptrdiff_t>(cutPoints_.size());
        hot_.CellsOf(*leftOrder_.Edge(slot), x_, &cutPoints_);   // a point may come twice: a cell and a crossing
        std::sort(cutPoints_.begin() + first, cutPoints_.end(), byY);
        cutPoints_.erase(std::unique(cutPoints_.begin() + first, cutPoints_.end()), cutPoints_.end());
        cutEnds_.push_back(cutPoints_.size());
    }
    sharedCuts_ = cutPoints_;
    std::sort(sharedCuts_.begin(), sharedCuts_.end(), byY);   // the points of one column differ in y only
    const auto onlyCutAt = [&](const KgeoPoint& p) {
        const auto [first, last] = std::equal_range(sharedCuts_.begin(), sharedCuts_.end(), p, byY);
        return last - first == 1 && std::binary_search(fresh.begin(), fresh.end(), p, byY);
    };
    std::size_t from = 0;
    for (std::size_t k = 0; k < actions_.size(); from = cutEnds_[k++]) {
        const std::size_t slot = actions_[k], count = cutEnds_[k] - from;
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        if (count == 1 && onlyCutAt(cutPoints_[from])) {
            CutInPlace(e, slot, cutPoints_[from]);
        } else if (count > 0) {
            scratch_.assign(cutPoints_.begin() + static_cast<std::ptrdiff_t>(from), cutPoints_.begin() + static_cast<std::ptrdiff_t>(cutEnds_[k]));
            SplitEdge(e, &scratch_, slot);
            Retire(e, slot);
            pending_.push_back(e);
        }
    }
}

void Kg3SweepStatus::SplitTouching()
{
    for (Kg3SweepEdge* a : starting_) {
        scratch_.clear();
        hot_.CellsOf(*a, x_, &scratch_);
        SplitEdge(a, &scratch_, leftOrder_.Size());
    }
    for (const std::size_t slot : endingSlots_) {
        scratch_.clear();
        hot_.CellsOf(*leftOrder_.Edge(slot), x_, &scratch_);
        SplitEdge(leftOrder_.Edge(slot), &scratch_, slot);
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
    std::vector<KgeoPoint>& chain = chain_;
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
    std::vector<KgeoPoint>& inner = chain_;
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
            vertical_.push_back(piece);
        }
        from = p;
    }
    Kg3SweepEdge* lastPiece = pool_->Copy(original);
    lastPiece->SetEnds(from, original.Q);
    vertical_.push_back(lastPiece);
}
