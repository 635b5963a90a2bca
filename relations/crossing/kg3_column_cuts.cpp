// The cuts of snap rounding on one column: see kg3_column_cuts.h.
#include "relations/crossing/kg3_column_cuts.h"

#include <algorithm>
#include <cassert>

#include "relations/crossing/kg3_sort_unless_sorted.h"

namespace {

// A function object, not a function: the sorts and searches given it inline the comparison.
constexpr auto byY = [](const KgeoPoint& a, const KgeoPoint& b) { return a.y < b.y; };

// A range of y values, empty when low > high.
struct YBand {
    std::int64_t low, high;
    bool Meets(const Kg3SlotKey& key) const { return key.yMax >= low && key.yMin <= high; }
};

}  // namespace

void Kg3ColumnCuts::CollectColumnPoints()
{
    Kg3ColumnWork& column = line_->column;
    for (const Kg3SweepEdge* v : column.vertical) {
        column.hot.Add(v->P);
        column.hot.Add(v->Q);
    }
    for (const Kg3SweepEdge* a : column.pending)
        column.hot.Add(a->Left());
    column.hot.Settle();
}

// A segment of slope s meets the column within 1 + |s| / 2 of such a point, so for each point the left
// order is searched by place for segments up to the steep slope (the places rise with the slot, and each
// slot is looked at once); the steep segments and the arcs, few in board shapes, are looked at one by one.
void Kg3ColumnCuts::AddPassingNear(const std::vector<KgeoPoint>& points)
{
    if (points.empty())
        return;
    const Kg3LeftOrder& order = line_->leftOrder;
    const std::int32_t x = line_->x;
    const Kg3ColumnPlaces places = line_->Places();
    std::vector<std::size_t>& actions = line_->column.actions;
    constexpr double kReach = 1.5 + Kg3SweepEdge::kSteepSlope / 2;   // and the rounding of the doubles
    const std::size_t n = order.Size();
    // The slots already among the actions (of edges ending here, as BeginColumn finds them) meet the
    // column at column points: the first search starts from the lowest of them.
    std::size_t from = 0, near = Kg3ColumnPlaces::kNoStart;
    if (!actions.empty())
        near = *std::min_element(actions.begin(), actions.end());
    for (const KgeoPoint& p : points) {
        const double y = p.y;
        const double low = y - kReach;
        const std::size_t below = places.SlotsBelow(low, near);
        if (line_->column.firstSearch == Kg3ColumnPlaces::kNoStart)
            line_->column.firstSearch = below;
        std::size_t slot = std::max(from, below);
        for (; slot < n && places.SlotPosition(slot) <= y + kReach; ++slot) {
            if (order.Key(slot).rightX != x && !order.Edge(slot)->IsSteepAt(x))
                actions.push_back(slot);
        }
        from = near = slot;
    }
    const YBand band{std::int64_t{points.front().y} - 1, std::int64_t{points.back().y} + 1};
    Kg3HotPixels::Cursor cursor;
    for (const Kg3SweepEdge* e : line_->steep.Edges()) {
        const std::size_t slot = order.SlotOf(*e);
        if (slot < n && order.Edge(slot) == e && order.Key(slot).rightX != x && band.Meets(order.Key(slot))
            && cursor.AnyNear(points, order.Key(slot).yMin, order.Key(slot).yMax))
            actions.push_back(slot);
    }
}

// The left piece takes the slot and ends here, the edge itself (now starting here) waits to be placed again.
void Kg3ColumnCuts::CutPassing(Kg3SweepEdge* e, std::size_t slot)
{
    Kg3ColumnWork& column = line_->column;
    column.scratch.clear();
    column.hot.CellsOf(*e, line_->x, &column.scratch);
    if (column.scratch.empty())
        return;
    SplitEdge(e, &column.scratch, slot);
    line_->Retire(e, slot);
    column.pending.push_back(e);
}

// A passing edge cut at one point that no other edge of the column starts, ends or is cut at keeps its
// place in the active list: just right of the column it lies between the same neighbours, since an edge
// that changed order with it there would pass through the same cell and be cut at the same point. Its
// left piece ends here in its slot, the edge itself now starts here; its neighbours stay as they were.
void Kg3ColumnCuts::CutInPlace(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p)
{
    Kg3ColumnWork& column = line_->column;
    CutPassingAt(e, slot, p);
    column.endingSlots.push_back(slot);
    line_->leftOrder.EndAt(slot, line_->x);
    column.starting.push_back(e);
}

// SplitEdge's two pieces of a passing edge cut at one point: the left one a copy in the slot, the right one
// the edge itself.
void Kg3ColumnCuts::CutPassingAt(Kg3SweepEdge* e, std::size_t slot, const KgeoPoint& p)
{
    Kg3SweepEdge* left = line_->pool->Copy(*e);
    left->flags &= ~(Kg3SweepEdge::kChanged | Kg3SweepEdge::kActive);
    if (e->RunsRight()) {
        left->SetEnds(e->P, p);
        e->SetEnds(p, e->Q);
    } else {
        left->SetEnds(p, e->Q);
        e->SetEnds(e->P, p);
    }
    line_->leftOrder.SetEdge(slot, left);
}

// Several level lines on one horizontal line, cut at one point new in the round and at nothing else, that no
// other edge is cut at (the actions from k on, m of them), keep their places when placing them again would
// give their present order. Only they lie just right of the column at their place (any edge that does
// passes through the point's cell, and none starts there): placed again, the first takes the place the run
// had, and each next one goes below the first of those placed before it that it lies below by the rules
// for coincident edges, or above them all. So the order stays when none lies below one under it.
bool Kg3ColumnCuts::LinesKeepPlaces(std::size_t k, std::size_t m) const
{
    const Kg3ColumnWork& column = line_->column;
    const Kg3LeftOrder& order = line_->leftOrder;
    if (k + m > column.actions.size())
        return false;
    const std::size_t first = column.actions[k];
    const KgeoPoint p = column.cutPoints[column.cutEnds[k] - 1];
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t from = k + i == 0 ? 0 : column.cutEnds[k + i - 1];
        if (column.actions[k + i] != first + i || column.cutEnds[k + i] - from != 1 || !(column.cutPoints[from] == p)
            || !order.Edge(first + i)->LiesOnHorizontalSource())
            return false;
    }
    return LinesKeepOrder(first, m);
}

// Whether the level lines of the slots [first, first + count), placed again one by one at one point, come
// back in the order they have: none lies below one under it by the rules for coincident edges.
bool Kg3ColumnCuts::LinesKeepOrder(std::size_t first, std::size_t count) const
{
    const Kg3LeftOrder& order = line_->leftOrder;
    for (std::size_t j = 1; j < count; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (Kg3CoincidentEdgeOrder(*order.Edge(first + i), *order.Edge(first + j), line_->threshold) == -1)
                return false;
        }
    }
    return true;
}

// The earlier points were cut at before. The cuts are found first: an edge cut at a single point that is
// new in this round (so no edge starts or ends there) and that no other edge is cut at keeps its place
// (CutInPlace), as do level lines cut together (LinesKeepPlaces); the others leave the active list and are
// placed again.
void Kg3ColumnCuts::SplitPassing(const std::vector<KgeoPoint>& added, const std::vector<KgeoPoint>& fresh)
{
    Kg3ColumnWork& column = line_->column;
    const Kg3LeftOrder& order = line_->leftOrder;
    column.actions.clear();
    AddPassingNear(added);
    Kg3SortUnlessSorted(column.actions.begin(), column.actions.end());
    column.actions.erase(std::unique(column.actions.begin(), column.actions.end()), column.actions.end());
    column.cutPoints.clear();
    column.cutEnds.clear();
    for (const std::size_t slot : column.actions) {
        const auto first = static_cast<std::ptrdiff_t>(column.cutPoints.size());
        column.hot.CellsOf(*order.Edge(slot), line_->x, &column.cutPoints);   // a point may come twice: a cell and a crossing
        if (column.cutPoints.size() - static_cast<std::size_t>(first) > 1) {
            Kg3SortUnlessSorted(column.cutPoints.begin() + first, column.cutPoints.end(), byY);
            column.cutPoints.erase(std::unique(column.cutPoints.begin() + first, column.cutPoints.end()), column.cutPoints.end());
        }
        column.cutEnds.push_back(column.cutPoints.size());
    }
    // The points new in this round that slots are cut at, by y, each with the number of those slots: all
    // the cuts sorted, then a walk over them and the fresh points (sorted too) counts the fresh ones.
    std::vector<KgeoPoint>& cuts = column.cutsByY;
    cuts = column.cutPoints;
    Kg3SortUnlessSorted(cuts.begin(), cuts.end(), byY);   // the points of one column differ in y only
    std::vector<Kg3ColumnWork::FreshCut>& freshCuts = column.freshCuts;
    freshCuts.clear();
    auto nextFresh = fresh.begin();
    for (std::size_t i = 0; i < cuts.size();) {
        const std::int32_t y = cuts[i].y;
        std::size_t end = i + 1;
        while (end < cuts.size() && cuts[end].y == y)
            ++end;
        while (nextFresh != fresh.end() && nextFresh->y < y)
            ++nextFresh;
        if (nextFresh != fresh.end() && nextFresh->y == y)
            freshCuts.push_back({cuts[i], static_cast<std::uint32_t>(end - i)});
        i = end;
    }
    // The slots come by their places on the column, so their points mostly rise: a look-up walks a few
    // steps on from where the last one stopped, and bisects only when the point lies further off.
    constexpr std::size_t kWalk = 8;
    std::size_t at = 0;
    const auto slotsCutAtFresh = [&freshCuts, &at](const KgeoPoint& p) -> std::uint32_t {
        const std::size_t n = freshCuts.size();
        const auto below = [](const Kg3ColumnWork::FreshCut& c, const KgeoPoint& q) { return c.point.y < q.y; };
        std::size_t steps = 0;
        if (at > 0 && freshCuts[at - 1].point.y >= p.y)
            steps = kWalk;
        while (steps < kWalk && at < n && freshCuts[at].point.y < p.y) {
            ++at;
            ++steps;
        }
        if (steps == kWalk)
            at = static_cast<std::size_t>(std::lower_bound(freshCuts.begin(), freshCuts.end(), p, below) - freshCuts.begin());
        assert(at == static_cast<std::size_t>(std::lower_bound(freshCuts.begin(), freshCuts.end(), p, below) - freshCuts.begin()));
        return at < n && freshCuts[at].point.y == p.y ? freshCuts[at].slots : 0;
    };
    // The level lines of a run that keeps its places come next to one another: after its first, keptLines
    // of them remain. A point whose run did not is remembered, so that its other slots are not checked again.
    std::size_t from = 0, keptLines = 0;
    KgeoPoint refused{0, 0};
    bool anyRefused = false;
    for (std::size_t k = 0; k < column.actions.size(); from = column.cutEnds[k++]) {
        const std::size_t slot = column.actions[k], count = column.cutEnds[k] - from;
        Kg3SweepEdge* e = order.Edge(slot);
        if (keptLines > 0) {
            --keptLines;
            CutInPlace(e, slot, column.cutPoints[from]);
            continue;
        }
        const std::uint32_t sharing = count == 1 ? slotsCutAtFresh(column.cutPoints[from]) : 0;
        bool inPlace = sharing == 1;
        if (sharing > 1 && !(anyRefused && refused == column.cutPoints[from])) {
            inPlace = LinesKeepPlaces(k, sharing);
            if (!inPlace) {
                refused = column.cutPoints[from];
                anyRefused = true;
            }
        }
        if (inPlace) {
            keptLines = sharing - 1;
            CutInPlace(e, slot, column.cutPoints[from]);
        } else if (count > 0) {
            column.scratch.assign(column.cutPoints.begin() + static_cast<std::ptrdiff_t>(from),
                                  column.cutPoints.begin() + static_cast<std::ptrdiff_t>(column.cutEnds[k]));
            SplitEdge(e, &column.scratch, slot);
            line_->Retire(e, slot);
            column.pending.push_back(e);
        }
    }
}

// Level lines crossed on their own line at a point that no crossing found in the round lies at (no
// column point lies there either: an edge passing through the cell of one is cut as the point comes),
// whose crossing chains are empty and whose point's cell no other edge passes through, would be cut by
// the round's SplitPassing there alone: the cell query of such a line finds only the point on its line,
// which is fresh, so a line alone there is cut in place (CutInPlace), and several lines on one line in
// consecutive slots keep their places as LinesKeepPlaces decides. Nothing else the round does depends on
// them (their cuts neither end a neighbour nor change one), and their pieces are level, which the walks
// and tests of the next round pass over. So they are cut here at once, in slot order as SplitPassing cuts
// them, and their points settle with the column points without making one of the round: a round that
// found only such crossings is the column's last.
void Kg3ColumnCuts::CutLevelCrossings()
{
    Kg3ColumnWork& column = line_->column;
    std::vector<Kg3ColumnWork::LevelCrossing>& crossings = column.levelCrossings;
    Kg3SortUnlessSorted(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    // A line crossed by two vertical pieces that overlap is crossed at one point.
    crossings.erase(std::unique(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.slot == b.slot; }),
                    crossings.end());
    column.hot.SortNewPoints();
    const std::int32_t x = line_->x;
    column.levelCuts.clear();
    std::size_t left = 0;   // the crossings left to the round
    for (std::size_t i = 0; i < crossings.size();) {
        std::size_t end = i + 1;   // the lines crossed at one point come together, by slot
        while (end < crossings.size() && crossings[end].y == crossings[i].y)
            ++end;
        const KgeoPoint p{x, crossings[i].y};
        if (LinesCutAlone(i, end)) {
            for (std::size_t k = i; k < end; ++k)
                CutInPlace(line_->leftOrder.Edge(crossings[k].slot), crossings[k].slot, p);
            column.levelCuts.push_back(p);
        } else {
            for (std::size_t k = i; k < end; ++k)
                crossings[left++] = crossings[k];
        }
        i = end;
    }
    crossings.resize(left);
    column.hot.AddSettled(&column.levelCuts);
    for (const Kg3ColumnWork::LevelCrossing& c : crossings)
        column.hot.Add({x, c.y});
}

// Whether the level lines of the crossings [i, end) (one point, ascending slots) are cut there alone and
// keep their places, as CutLevelCrossings says. The other edges that may pass through the point's cell are
// those of the left order around the lines by place, as far as a segment up to the steep slope reaches
// the cell from (a unit more each way for the rounding of the places), and the steep edges near the point
// (as AddPassingNear finds them), which are taken as passing through it.
bool Kg3ColumnCuts::LinesCutAlone(std::size_t i, std::size_t end) const
{
    const Kg3ColumnWork& column = line_->column;
    const Kg3LeftOrder& order = line_->leftOrder;
    const std::int32_t x = line_->x;
    const std::size_t first = column.levelCrossings[i].slot, last = column.levelCrossings[end - 1].slot;
    const KgeoPoint p{x, column.levelCrossings[i].y};
    assert(!column.hot.HasSettledPointAt(p.y));
    if (last - first != end - i - 1 || column.hot.HasNewPointAt(p.y))
        return false;
    for (std::size_t slot = first; slot <= last; ++slot) {
        if (order.Edge(slot)->flags & Kg3SweepEdge::kCrossedHere)
            return false;
    }
    const auto meets = [&order, x, &p](std::size_t j) {
        const Kg3SweepEdge& e = *order.Edge(j);
        if (order.Key(j).rightX == x || e.IsSteepAt(x) || e.HasEnd(p) || !e.HasInteriorPoint(p))
            return false;
        return e.LiesOnHorizontalSource() ? e.lineY == p.y : e.curve->PointRelation(p, 0) != 0;
    };
    const Kg3ColumnPlaces places = line_->Places();
    constexpr double kReach = 2.5 + Kg3SweepEdge::kSteepSlope / 2;
    const double y = p.y;
    for (std::size_t j = first; j-- > 0 && places.SlotPosition(j) >= y - kReach;) {
        if (meets(j))
            return false;
    }
    for (std::size_t j = last + 1; j < order.Size() && places.SlotPosition(j) <= y + kReach; ++j) {
        if (meets(j))
            return false;
    }
    for (const Kg3SweepEdge* e : line_->steep.Edges()) {
        const std::size_t slot = order.SlotOf(*e);
        if (slot < order.Size() && order.Edge(slot) == e && order.Key(slot).rightX != x && order.Key(slot).yMin <= p.y + 1
            && order.Key(slot).yMax >= p.y - 1)
            return false;
    }
    return LinesKeepOrder(first, end - i);
}

// Every edge starting or ending here has its end on the column at a column point: a column of one point (a
// crossing's own column, mostly) has nothing to cut.
void Kg3ColumnCuts::SplitTouching()
{
    Kg3ColumnWork& column = line_->column;
    if (column.hot.Count() < 2)
        return;
    const Kg3LeftOrder& order = line_->leftOrder;
    for (Kg3SweepEdge* a : column.starting) {
        column.scratch.clear();
        column.hot.CellsOf(*a, line_->x, &column.scratch);
        if (!column.scratch.empty())
            SplitEdge(a, &column.scratch, order.Size());
    }
    for (const std::size_t slot : column.endingSlots) {
        column.scratch.clear();
        column.hot.CellsOf(*order.Edge(slot), line_->x, &column.scratch);
        if (!column.scratch.empty())
            SplitEdge(order.Edge(slot), &column.scratch, slot);
    }
}

// Cuts a non-vertical edge at its points on the column. Pieces between two column points are vertical;
// the piece left of the column takes the edge's place in the left order (slot), the piece right of it
// stays active as the edge itself.
void Kg3ColumnCuts::SplitEdge(Kg3SweepEdge* e, std::vector<KgeoPoint>* points, std::size_t leftSlot)
{
    if (points->empty())
        return;
    const std::int32_t x = line_->x;
    if (points->size() == 1 && e->LeftX() < x && x < e->RightX()) {
        CutPassingAt(e, leftSlot, points->front());   // the usual cut: two pieces, without the chain
        return;
    }
    const Kg3SweepEdge original = *e;
    const bool runsRight = original.RunsRight();
    const bool rising = original.RightY() >= original.LeftY();
    Kg3SortUnlessSorted(points->begin(), points->end(), byY);
    points->erase(std::unique(points->begin(), points->end()), points->end());
    if (!rising)
        std::reverse(points->begin(), points->end());
    // The chain from the left end through the points to the right end, in left-to-right order.
    std::vector<KgeoPoint>& chain = line_->column.chain;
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
    const bool passing = original.LeftX() < x && original.RightX() > x;
    for (std::size_t i = 0; i <= last; ++i) {
        const bool leftPiece = i == 0 && original.LeftX() < x;
        const bool rightPiece = i == last && original.RightX() > x;
        Kg3SweepEdge* piece;
        if (rightPiece || (leftPiece && !passing)) {
            piece = e;   // the edge itself: the active right part, or an ending edge's left part
        } else {
            piece = line_->pool->Copy(original);
            piece->flags &= ~(Kg3SweepEdge::kChanged | Kg3SweepEdge::kActive);
        }
        setPiece(piece, chain[i], chain[i + 1]);
        if (leftPiece && passing)
            line_->leftOrder.SetEdge(leftSlot, piece);
        else if (leftPiece)
            line_->leftOrder.EndAt(leftSlot, x);   // an ending edge keeps its slot, its right end moved
        else if (!leftPiece && !rightPiece)
            line_->column.vertical.push_back(piece);
    }
}
