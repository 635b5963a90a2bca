// The crossing tests of one column: see kg3_column_crossing_tests.h.
#include "relations/crossing/kg3_column_crossing_tests.h"

#include <algorithm>
#include <limits>

#include "relations/crossing/kg3_pick.h"

namespace {

// The y range of the edge's source curve between x0 and x1, widened by the half unit of a cell and by a
// margin for the rounding of the doubles (larger for an arc, whose root loses digits near its extreme).
// Inline, forced: a column takes the band of every edge that changed on it.
inline __attribute__((always_inline)) Kg3ColumnWork::EdgeBand stripBand(Kg3SweepEdge* e, double x0, double x1)
{
    const double a = e->YAt(x0), b = e->YAt(x1);
    double margin = 1;
    if (e->IsArc())
        margin += 1e-6 * static_cast<const Kg3Arc*>(e->curve)->circle.Radius();
    return {std::min(a, b) - margin, std::max(a, b) + margin, e};
}

}  // namespace

__attribute__((noinline)) void Kg3ColumnCrossingTests::TestOnColumnWithArc(Kg3SweepEdge* a, Kg3SweepEdge* b)
{
    TestOnColumn(a, b);
}

void Kg3ColumnCrossingTests::CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue)
{
    Kg3SweepEdge* right = line_->pool->Copy(*e);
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
        line_->active.NoteEnd(e);   // it ends earlier now
        if (!line_->StartsHere(*e))
            line_->leftOrder.Rekey(line_->leftOrder.SlotOf(*e));
    }
}

void Kg3ColumnCrossingTests::TestNeighbours(std::vector<Kg3SweepEdge*>* requeue)
{
    const auto fresh = [this](const Kg3SweepEdge& a, const Kg3SweepEdge& b) {
        return Kg3AnyOf(line_->StartsHere(a), line_->StartsHere(b), ((a.flags & b.flags) & Kg3SweepEdge::kChanged) != 0);
    };
    // Each fresh pair holds a changed edge: tested from its lower edge when that one is changed, else from
    // its upper one.
    std::vector<Kg3SweepEdge*>& changed = line_->column.changed;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        Kg3SweepEdge* e = changed[i];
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
void Kg3ColumnCrossingTests::TestPair(Kg3SweepEdge* a, Kg3SweepEdge* b, std::vector<Kg3SweepEdge*>* requeue)
{
    const std::int32_t x = line_->x;
    KgeoPoint found[2];
    const int n = line_->crossings.Between(*a, *b, x, found);
    const KgeoPoint* nearest = nullptr;
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x)
            line_->column.hot.AddCrossing(a, b, found[i]);
        else if (!nearest || found[i].x < nearest->x)
            nearest = &found[i];
    }
    if (nearest) {
        const KgeoPoint p = *nearest;
        CutAt(a, p, requeue);
        CutAt(b, p, requeue);
    }
}

// An edge that starts on the column is placed by its order half a unit to the right; on the way from its
// start point there it may cross a whole bundle of edges inside the column's strip, of which only the
// nearest is its neighbour. Likewise for an edge that ends on the column, seen from the left. Each is
// tested outwards, neighbour after neighbour, while the neighbour meets the column on the far side of
// the edge's point (or within a unit of it); crossings found on the column become column points.
// A level edge that starts or ends on the column has no point of the column inside it, so it is passed
// over (as in the other tests on the column).
void Kg3ColumnCrossingTests::WalkBundles()
{
    const Kg3ColumnPlaces places = line_->Places();
    const Kg3LeftOrder& order = line_->leftOrder;
    for (Kg3SweepEdge* e : line_->column.starting) {
        if (e->IsLevel())
            continue;
        const double y = e->LeftY();
        for (Kg3SweepEdge* q = e->prev; q && places.ColumnY(*q) > y - 1; q = q->prev)
            TestOnColumn(e, q);
        for (Kg3SweepEdge* q = e->next; q && places.ColumnY(*q) < y + 1; q = q->next)
            TestOnColumn(e, q);
    }
    for (const std::size_t i : line_->column.endingSlots) {
        Kg3SweepEdge* e = order.Edge(i);
        if (e->IsLevel())
            continue;
        const double y = e->RightY();
        for (std::size_t j = i; j-- > 0 && places.ColumnY(*order.Edge(j)) > y - 1;)
            TestOnColumn(e, order.Edge(j));
        for (std::size_t j = i + 1; j < order.Size() && places.ColumnY(*order.Edge(j)) < y + 1; ++j)
            TestOnColumn(e, order.Edge(j));
    }
}

// Crossings on the column that no neighbour test sees: vertical edges against everything, and edges
// ending here against the edges that start here or found new neighbours.
void Kg3ColumnCrossingTests::TestColumnCrossings()
{
    Kg3ColumnWork& column = line_->column;
    if (!column.vertical.empty())
        TestVerticals();
    column.verticalsTested = column.vertical.size();
    column.startingTested = column.startBands.size();
    TestEndingAgainstChanged();
}

void Kg3ColumnCrossingTests::TestVerticals()
{
    Kg3ColumnWork& column = line_->column;
    const Kg3LeftOrder& order = line_->leftOrder;
    const Kg3ColumnPlaces places = line_->Places();
    const std::int32_t x = line_->x;
    // A crossing of two segments is rounded exactly, so one that a vertical segment and a segment starting
    // here add to the column lies within half a unit of a point of the starting segment's source inside the
    // column's strip: within its band (stripBand). Pairs whose band misses the vertical are not tested.
    // An arc's band is the whole column: the pairs with an arc are all tested, and the walk below asks
    // the bands alone, without reading their edges.
    // A band is taken from the source curve alone, so it is taken only when a sloped edge first needs it
    // (a level one meets no vertical piece inside it); until then it is empty (low above high).
    constexpr double kWhole = std::numeric_limits<double>::infinity();
    for (std::size_t k = column.startBands.size(); k < column.starting.size(); ++k)
        column.startBands.push_back({kWhole, -kWhole, column.starting[k]});
    // A later round of the column tests only what is new since the last one: the vertical pieces cut off
    // since, against everything, and the edges placed since, against every vertical piece. (Between rounds
    // the edges of the left order and the starting ones only lose length, so the earlier answers stand.)
    // Two vertical segments on one column never cross, and a level edge starting here meets no vertical
    // piece inside it: the bands of sloped starting edges, and with many pieces the pairs with an arc
    // vertical, are looked up by index, in order, instead of walking every band and vertical for each.
    constexpr std::size_t kManyVerticals = 8;
    const bool arcsByIndex = column.vertical.size() >= kManyVerticals;
    column.arcVerticals.clear();
    for (std::size_t j = 0; j < column.vertical.size() && arcsByIndex; ++j) {
        if (column.vertical[j]->IsArc())
            column.arcVerticals.push_back(j);
    }
    column.slopedBands.clear();
    for (std::size_t k = 0; k < column.startBands.size(); ++k) {
        Kg3ColumnWork::EdgeBand& band = column.startBands[k];
        Kg3SweepEdge* e = band.edge;
        if (e->IsLevel())
            continue;
        if (band.low > band.high)
            band = e->IsArc() ? Kg3ColumnWork::EdgeBand{-kWhole, kWhole, e} : stripBand(e, x - 0.5, x + 0.5);
        column.slopedBands.push_back(k);
    }
    // Many new vertical pieces against many sloped bands: the bands of segments are sorted by their low
    // ends and each segment piece looks up the ones that meet it (the pairs are the same; their order does
    // not matter, the points they add are sorted by y before they are used).
    constexpr std::size_t kManyPairs = 256;
    const bool lookUp = (column.vertical.size() - std::min(column.verticalsTested, column.vertical.size()))
                            * column.slopedBands.size() >= kManyPairs;
    double widest = 0;
    if (lookUp) {
        column.segmentBands.clear();
        column.arcBands.clear();
        for (const std::size_t k : column.slopedBands) {
            const Kg3ColumnWork::EdgeBand& band = column.startBands[k];
            if (band.edge->IsArc()) {
                column.arcBands.push_back(k);
            } else {
                column.segmentBands.push_back(band);
                widest = std::max(widest, band.high - band.low);
            }
        }
        std::sort(column.segmentBands.begin(), column.segmentBands.end(),
                  [](const Kg3ColumnWork::EdgeBand& p, const Kg3ColumnWork::EdgeBand& q) { return p.low < q.low; });
    }
    std::size_t bottom = Kg3ColumnPlaces::kNoStart;
    for (std::size_t i = 0; i < column.vertical.size(); ++i) {
        Kg3SweepEdge* v = column.vertical[i];
        const bool fresh = i >= column.verticalsTested;
        if (fresh) {
            // An edge crossing the vertical meets the column within its y range: the left order is searched
            // by the edges' places on the column.
            const double top = static_cast<double>(v->Ymax()) + 1;
            bottom = places.SlotsBelow(static_cast<double>(v->Ymin()) - 1, bottom);
            const bool verticalSource = !v->IsArc() && v->xLow == v->xHigh;
            for (std::size_t slot = bottom; slot < order.Size() && places.SlotPosition(slot) <= top; ++slot) {
                Kg3SweepEdge* e = order.Edge(slot);
                const bool passes = order.Key(slot).rightX != x;
                if (verticalSource && passes && e->HasHorizontalSource() && e->IsLevel() && e->P.y == e->lineY) {
                    // A level line passing the column crosses a vertical source's piece where it meets the
                    // column, when that lies strictly inside the piece (as the general test finds). The line and
                    // its y alone are kept, without the two edges' crossing chains: the vertical piece is cut at
                    // every column point inside it, and the line's cell query finds the point on its own line.
                    if (v->Ymin() < e->lineY && e->lineY < v->Ymax())
                        column.levelCrossings.push_back({static_cast<std::uint32_t>(slot), e->lineY});
                } else if (passes || !e->IsLevel()) {
                    TestOnColumn(v, e);   // (the crossing test looks at the boxes first)
                }
            }
        }
        if (lookUp && fresh && !v->IsArc()) {
            for (const std::size_t k : column.arcBands)
                TestOnColumnWithArc(v, column.startBands[k].edge);
            // A band meeting the piece starts within the widest band's height below it (a unit more for
            // the rounding of the heights).
            auto band = std::lower_bound(column.segmentBands.begin(), column.segmentBands.end(), v->Ymin() - widest - 1,
                                         [](const Kg3ColumnWork::EdgeBand& b, double y) { return b.low < y; });
            for (; band != column.segmentBands.end() && band->low <= v->Ymax(); ++band) {
                if (band->high >= v->Ymin())
                    TestOnColumn(v, band->edge);
            }
        } else {
            const std::size_t firstBand = fresh ? 0 : column.startingTested;
            const bool arc = v->IsArc();
            const double low = v->Ymin(), high = v->Ymax();
            for (auto k = std::lower_bound(column.slopedBands.begin(), column.slopedBands.end(), firstBand);
                 k != column.slopedBands.end(); ++k) {
                const Kg3ColumnWork::EdgeBand& band = column.startBands[*k];
                if (arc || (band.high >= low && band.low <= high))
                    TestOnColumn(v, band.edge);
            }
        }
        const std::size_t firstOther = std::max(i + 1, fresh ? 0 : column.verticalsTested);
        if (v->IsArc() || !arcsByIndex) {
            for (std::size_t j = firstOther; j < column.vertical.size(); ++j) {
                if (v->IsArc() || column.vertical[j]->IsArc())
                    TestOnColumnWithArc(v, column.vertical[j]);
            }
        } else {
            for (auto j = std::lower_bound(column.arcVerticals.begin(), column.arcVerticals.end(), firstOther);
                 j != column.arcVerticals.end(); ++j)
                TestOnColumnWithArc(v, column.vertical[*j]);
        }
    }
}

// A crossing that an ending edge e and an active edge a can add to the column is a crossing of their source
// curves rounded onto the column: the true crossing lies within half a unit of it, so both curves pass
// within the strip of half a unit around the column at the crossing's y, give or take half a unit. Each
// edge is so reduced to its y band over the strip (over its left half for an ending edge), and only pairs
// whose bands meet are tested. With few sloped ending edges each one's band is held against every changed
// edge's band; with more, the ending edges' bands are sorted by their low ends and each changed edge looks
// up the ones that meet its band.
void Kg3ColumnCrossingTests::TestEndingAgainstChanged()
{
    Kg3ColumnWork& column = line_->column;
    const std::int32_t x = line_->x;
    // With few sloped ending edges, each looks at every band: cheaper than sorting the bands. The pairs
    // tested are the same either way, and the order of the tests does not matter: the points they add are
    // sorted by y before they are used, and one edge's points differ in y only.
    constexpr std::size_t kFewSloped = 4;
    std::size_t sloped = 0;
    for (const std::size_t slot : column.endingSlots) {
        if (!line_->leftOrder.Edge(slot)->IsLevel() && ++sloped > kFewSloped)
            break;
    }
    if (sloped == 0)
        return;
    column.bands.clear();
    for (Kg3SweepEdge* a : column.changed) {
        if ((a->flags & Kg3SweepEdge::kActive) && (a->flags & Kg3SweepEdge::kChanged))
            column.bands.push_back(stripBand(a, x - 0.5, x + 0.5));
    }
    if (column.bands.empty())
        return;
    using EdgeBand = Kg3ColumnWork::EdgeBand;
    if (sloped <= kFewSloped) {
        for (const std::size_t slot : column.endingSlots) {
            Kg3SweepEdge* e = line_->leftOrder.Edge(slot);
            if (e->IsLevel())
                continue;
            const EdgeBand eb = stripBand(e, x - 0.5, x);
            for (const EdgeBand& b : column.bands) {
                if ((b.low <= eb.high) & (b.high >= eb.low))
                    TestOnColumn(e, b.edge);
            }
        }
        return;
    }
    // The ending edges come by slot in each round, so their bands come nearly by their low ends: those are
    // sorted (seldom more than a check) and each changed edge looks up the ones that meet its band.
    column.endingBands.clear();
    double widest = 0;
    for (const std::size_t slot : column.endingSlots) {
        Kg3SweepEdge* e = line_->leftOrder.Edge(slot);
        if (e->IsLevel())
            continue;
        column.endingBands.push_back(stripBand(e, x - 0.5, x));
        widest = std::max(widest, column.endingBands.back().high - column.endingBands.back().low);
    }
    const auto byLow = [](const EdgeBand& p, const EdgeBand& q) { return p.low < q.low; };
    if (!std::is_sorted(column.endingBands.begin(), column.endingBands.end(), byLow))
        std::sort(column.endingBands.begin(), column.endingBands.end(), byLow);
    for (const EdgeBand& b : column.bands) {
        auto it = std::lower_bound(column.endingBands.begin(), column.endingBands.end(), b.low - widest,
                                   [](const EdgeBand& eb, double y) { return eb.low < y; });
        for (; it != column.endingBands.end() && it->low <= b.high; ++it) {
            if (it->high >= b.low)
                TestOnColumn(it->edge, b.edge);
        }
    }
}
