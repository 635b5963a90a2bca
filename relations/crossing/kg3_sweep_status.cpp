// The sweep status, first half: beginning a column, crossing tests and the cuts at crossings and column
// points. Classification is in kg3_sweep_classify.cpp.
#include "relations/crossing/kg3_sweep_status.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

// The y of a source curve at abscissa x (clamped to the curve's x range), as a double.
double Kg3CurveYAt(const Kg3Curve& c, double x)
{
    const double x0 = c.start.x, y0 = c.start.y, x1 = c.end.x, y1 = c.end.y;
    x = std::clamp(x, std::min(x0, x1), std::max(x0, x1));
    if (!c.IsKind(Kg3Curve::kArcKind))
        return x0 == x1 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    const auto& arc = static_cast<const Kg3Arc&>(c);
    const double cx = arc.circle.CentreX(), cy = arc.circle.CentreY(), r = arc.circle.Radius();
    const double root = std::sqrt(std::max(0.0, r * r - (x - cx) * (x - cx)));
    return (y0 + y1 > 2 * cy) ? cy + root : cy - root;
}

// ---- beginning a column ---------------------------------------------------------------------------

void Kg3SweepStatus::BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges)
{
    x_ = x;
    leftOrder_.clear();
    vertical_.clear();
    points_.clear();
    forced_.clear();
    for (Kg3SweepEdge* e = active_.Head(); e; e = e->next)
        leftOrder_.push_back(e);
    for (Kg3SweepEdge* e = active_.Head(); e;) {
        Kg3SweepEdge* next = e->next;
        if (EndsHere(*e)) {
            if (e->prev)
                e->prev->flags |= Kg3SweepEdge::kChanged;
            if (e->next)
                e->next->flags |= Kg3SweepEdge::kChanged;
            active_.Remove(e);
        }
        e = next;
    }
    for (Kg3SweepEdge* e : columnEdges) {
        if (e->IsDegenerate()) {
            pool_->Free(e);
        } else if (e->IsVertical()) {
            vertical_.push_back(e);
        } else {
            e->flags |= Kg3SweepEdge::kChanged;
            InsertActive(e);
        }
    }
}

// Before the first active edge that lies above the new one; at the top when there is none.
void Kg3SweepStatus::InsertActive(Kg3SweepEdge* e)
{
    Kg3SweepEdge* above = active_.Head();
    while (above && Kg3EdgeCompare(*above, *e, threshold_, x_) != -1)
        above = above->next;
    active_.InsertBefore(above, e);
}

// ---- crossings ------------------------------------------------------------------------------------

// The crossings of the two source curves that lie inside both pieces, at or right of the column.
int Kg3SweepStatus::CrossingsOf(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint out[2]) const
{
    if (a.curve == b.curve || !boxesMeet(a, b))
        return 0;
    KgeoPoint found[2];
    const int n = Kg3CrossPoints(*a.curve, *b.curve, &found[0], &found[1]);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& p = found[i];
        if (p.x < x_ || !inBox(a, p) || !inBox(b, p) || isEndOf(a, p) || isEndOf(b, p))
            continue;
        if (a.HasInteriorPoint(p) && b.HasInteriorPoint(p))
            out[kept++] = p;
    }
    return kept;
}

void Kg3SweepStatus::CutAt(Kg3SweepEdge* e, const KgeoPoint& p, std::vector<Kg3SweepEdge*>* requeue)
{
    Kg3SweepEdge* right = pool_->Copy(*e);
    right->flags &= ~Kg3SweepEdge::kChanged;
    if (e->RunsRight()) {
        right->SetEnds(p, e->Q);
        e->SetEnds(e->P, p);
    } else {
        right->SetEnds(e->P, p);
        e->SetEnds(p, e->Q);
    }
    requeue->push_back(right);
}

void Kg3SweepStatus::AddForced(Kg3SweepEdge* a, Kg3SweepEdge* b, const KgeoPoint& p)
{
    forced_.emplace_back(a, p);
    forced_.emplace_back(b, p);
    points_.push_back(p);
}

// Neighbours that are new to each other: a crossing right of the column cuts both edges at the nearest
// one (the pieces beyond are tested again when they start); crossings on the column are kept for the
// cuts at column points.
void Kg3SweepStatus::TestNeighbours(std::vector<Kg3SweepEdge*>* requeue)
{
    for (Kg3SweepEdge* a = active_.Head(); a && a->next; a = a->next) {
        Kg3SweepEdge* b = a->next;
        const bool fresh = StartsHere(*a) || StartsHere(*b) || ((a->flags & b->flags) & Kg3SweepEdge::kChanged);
        if (!fresh)
            continue;
        KgeoPoint found[2];
        const int n = CrossingsOf(*a, *b, found);
        const KgeoPoint* nearest = nullptr;
        for (int i = 0; i < n; ++i) {
            if (found[i].x == x_)
                AddForced(a, b, found[i]);
            else if (!nearest || found[i].x < nearest->x)
                nearest = &found[i];
        }
        if (nearest) {
            const KgeoPoint p = *nearest;
            CutAt(a, p, requeue);
            CutAt(b, p, requeue);
        }
    }
}

void Kg3SweepStatus::TestOnColumn(Kg3SweepEdge* a, Kg3SweepEdge* b)
{
    KgeoPoint found[2];
    const int n = CrossingsOf(*a, *b, found);
    for (int i = 0; i < n; ++i) {
        if (found[i].x == x_)
            AddForced(a, b, found[i]);
    }
}

// Where an edge meets the column: its end point there, else its source curve's y at the column.
double Kg3SweepStatus::ColumnY(const Kg3SweepEdge& e) const
{
    if (StartsHere(e))
        return e.Left().y;
    if (EndsHere(e))
        return e.Right().y;
    return Kg3CurveYAt(*e.curve, x_);
}

// An edge that starts on the column is placed by its order half a unit to the right; on the way from its
// start point there it may cross a whole bundle of edges inside the column's strip, of which only the
// nearest is its neighbour. Likewise for an edge that ends on the column, seen from the left. Each is
// tested outwards, neighbour after neighbour, while the neighbour meets the column on the far side of
// the edge's point (or within a unit of it); crossings found on the column become column points.
void Kg3SweepStatus::WalkBundles()
{
    const auto testOnColumn = [this](Kg3SweepEdge* e, Kg3SweepEdge* q) { TestOnColumn(e, q); };
    for (Kg3SweepEdge* e = active_.Head(); e; e = e->next) {
        if (!StartsHere(*e))
            continue;
        const double y = e->Left().y;
        for (Kg3SweepEdge* q = e->prev; q && ColumnY(*q) > y - 1; q = q->prev)
            testOnColumn(e, q);
        for (Kg3SweepEdge* q = e->next; q && ColumnY(*q) < y + 1; q = q->next)
            testOnColumn(e, q);
    }
    for (std::size_t i = 0; i < leftOrder_.size(); ++i) {
        Kg3SweepEdge* e = leftOrder_[i];
        if (!EndsHere(*e))
            continue;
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
    std::vector<Kg3SweepEdge*> fresh;
    for (Kg3SweepEdge* a = active_.Head(); a; a = a->next) {
        if (StartsHere(*a) || (a->flags & Kg3SweepEdge::kChanged))
            fresh.push_back(a);
    }
    for (std::size_t i = 0; i < vertical_.size(); ++i) {
        Kg3SweepEdge* v = vertical_[i];
        for (Kg3SweepEdge* a = active_.Head(); a; a = a->next) {
            if (boxesMeet(*v, *a))
                TestOnColumn(v, a);
        }
        for (Kg3SweepEdge* e : leftOrder_) {
            if (EndsHere(*e) && boxesMeet(*v, *e))
                TestOnColumn(v, e);
        }
        for (std::size_t j = i + 1; j < vertical_.size(); ++j)
            TestOnColumn(v, vertical_[j]);
    }
    for (Kg3SweepEdge* e : leftOrder_) {
        if (!EndsHere(*e))
            continue;
        for (Kg3SweepEdge* a : fresh)
            TestOnColumn(e, a);
    }
}

// Rounds until no new column point appears: edges passing through the cell of a column point are cut
// there and take their place among the edges starting here by the exact order (an edge may have crossed
// a neighbour inside the cell unseen, when coincident edges kept the two apart); then new neighbours are
// tested, which may add crossing points on the column. Last, the edges starting or ending here and the
// vertical ones are cut at the column points they meet.
void Kg3SweepStatus::ProcessColumn(std::vector<Kg3SweepEdge*>* requeue)
{
    CollectColumnPoints();
    for (;;) {
        SplitPassing();
        const std::size_t known = points_.size();
        TestNeighbours(requeue);
        WalkBundles();
        TestColumnCrossings();
        SortPoints();
        if (points_.size() == known)
            break;
        for (Kg3SweepEdge* a = active_.Head(); a; a = a->next)
            a->flags &= ~Kg3SweepEdge::kChanged;
    }
    SplitTouching();
}

// ---- cuts at column points ------------------------------------------------------------------------

void Kg3SweepStatus::SortPoints()
{
    std::sort(points_.begin(), points_.end(), byY);
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
}

void Kg3SweepStatus::CollectColumnPoints()
{
    for (const Kg3SweepEdge* v : vertical_) {
        points_.push_back(v->P);
        points_.push_back(v->Q);
    }
    for (const Kg3SweepEdge* a = active_.Head(); a; a = a->next) {
        if (StartsHere(*a))
            points_.push_back(a->Left());
    }
    for (const Kg3SweepEdge* e : leftOrder_) {
        if (EndsHere(*e))
            points_.push_back(e->Right());
    }
    SortPoints();
}

// Column points whose unit cell the edge's source curve passes through, other than its own ends.
void Kg3SweepStatus::HotPixelsOf(const Kg3SweepEdge& e, std::vector<KgeoPoint>* out) const
{
    const double a = Kg3CurveYAt(*e.curve, x_ - 0.5), b = Kg3CurveYAt(*e.curve, x_ + 0.5);
    const double lo = std::min(a, b) - 1, hi = std::max(a, b) + 1;
    auto it = std::lower_bound(points_.begin(), points_.end(), lo,
                               [](const KgeoPoint& p, double y) { return p.y < y; });
    for (; it != points_.end() && it->y <= hi; ++it) {
        if (!isEndOf(e, *it) && e.HasInteriorPoint(*it) && e.curve->PointRelation(*it, 0))
            out->push_back(*it);
    }
    for (const auto& [edge, p] : forced_) {
        if (edge == &e && !isEndOf(e, p) && inBox(e, p) && e.HasInteriorPoint(p))
            out->push_back(p);
    }
}

void Kg3SweepStatus::SplitPassing()
{
    for (std::size_t slot = 0; slot < leftOrder_.size(); ++slot) {
        Kg3SweepEdge* e = leftOrder_[slot];
        if (EndsHere(*e) || StartsHere(*e))
            continue;
        scratch_.clear();
        HotPixelsOf(*e, &scratch_);
        if (scratch_.empty())
            continue;
        SplitEdge(e, &scratch_, slot);
        // Now starting here: back into the active list by the exact order.
        if (e->prev)
            e->prev->flags |= Kg3SweepEdge::kChanged;
        if (e->next)
            e->next->flags |= Kg3SweepEdge::kChanged;
        active_.Remove(e);
        e->flags |= Kg3SweepEdge::kChanged;
        InsertActive(e);
    }
}

void Kg3SweepStatus::SplitTouching()
{
    std::vector<Kg3SweepEdge*> starting;
    for (Kg3SweepEdge* a = active_.Head(); a; a = a->next) {
        if (StartsHere(*a))
            starting.push_back(a);
    }
    for (Kg3SweepEdge* a : starting) {
        scratch_.clear();
        HotPixelsOf(*a, &scratch_);
        SplitEdge(a, &scratch_, leftOrder_.size());
    }
    for (std::size_t slot = 0; slot < leftOrder_.size(); ++slot) {
        if (!EndsHere(*leftOrder_[slot]))
            continue;
        scratch_.clear();
        HotPixelsOf(*leftOrder_[slot], &scratch_);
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
            piece->flags &= ~Kg3SweepEdge::kChanged;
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
    auto first = std::upper_bound(points_.begin(), points_.end(), lo,
                                  [](std::int32_t y, const KgeoPoint& p) { return y < p.y; });
    auto end = std::lower_bound(points_.begin(), points_.end(), hi,
                                [](const KgeoPoint& p, std::int32_t y) { return p.y < y; });
    if (first >= end)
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
