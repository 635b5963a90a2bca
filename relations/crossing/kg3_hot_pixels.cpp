// The hot pixels of a column: collecting, sorting and the cell queries of snap rounding.
#include "relations/crossing/kg3_hot_pixels.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "relations/crossing/kg3_sort_unless_sorted.h"

namespace {

// A function object, not a function: the sorts and searches given it inline the comparison.
constexpr auto byY = [](const KgeoPoint& a, const KgeoPoint& b) { return a.y < b.y; };

}  // namespace

// Each edge's chain takes the crossing at its front; an edge new to the column takes an entry of the
// table first. (The table grows before the two links, so that they need not check.) A vertical piece
// takes no chain: it is cut at every column point strictly inside it, and never asked for its cells.
void Kg3HotPixels::AddCrossing(Kg3SweepEdge* a, Kg3SweepEdge* b, const KgeoPoint& p)
{
    if (2 * (headCount_ + 2) > heads_.size())
        GrowHeads();
    if (!a->IsVertical())
        Link(a, p);
    if (!b->IsVertical())
        Link(b, p);
    points_.push_back(p);
}

inline __attribute__((always_inline)) void Kg3HotPixels::Link(Kg3SweepEdge* e, const KgeoPoint& p)
{
    if (!(e->flags & Kg3SweepEdge::kCrossedHere)) {
        e->flags |= Kg3SweepEdge::kCrossedHere;
        crossedEdges_.push_back(e);
    }
    const std::size_t mask = heads_.size() - 1;
    std::size_t at = HomeOf(e);
    while (heads_[at].stamp == stamp_ && heads_[at].edge != e)
        at = (at + 1) & mask;
    ChainHead& head = heads_[at];
    if (head.stamp != stamp_) {
        head = {e, kNoCrossing, stamp_};
        ++headCount_;
    }
    crossings_.push_back({p, head.last});
    head.last = static_cast<std::uint32_t>(crossings_.size() - 1);
}

// The table doubles (from 64 entries) and takes this column's entries again; its size is kept from column
// to column.
void Kg3HotPixels::GrowHeads()
{
    std::vector<ChainHead> old;
    old.swap(heads_);
    const std::size_t size = std::max<std::size_t>(64, 2 * old.size());
    heads_.assign(size, ChainHead{nullptr, kNoCrossing, 0});
    headShift_ = 64 - std::countr_zero(size);
    const std::size_t mask = size - 1;
    for (const ChainHead& head : old) {
        if (head.stamp != stamp_)
            continue;
        std::size_t at = HomeOf(head.edge);
        while (heads_[at].stamp == stamp_)
            at = (at + 1) & mask;
        heads_[at] = head;
    }
}

std::uint32_t Kg3HotPixels::LastCrossingOf(const Kg3SweepEdge* e) const
{
    if (heads_.empty())
        return kNoCrossing;
    const std::size_t mask = heads_.size() - 1;
    for (std::size_t at = HomeOf(e); heads_[at].stamp == stamp_; at = (at + 1) & mask) {
        if (heads_[at].edge == e)
            return heads_[at].last;
    }
    return kNoCrossing;
}

// All the points are sorted: the sweep settles here once per column, on the points its edges bring, when
// none is settled yet; the points of each later round are merged in by SettleRound, at the round's cost.
void Kg3HotPixels::Settle()
{
    if (settledPoints_ == points_.size())
        return;   // nothing came: the points are sorted and unique
    Kg3SortSmall(points_.begin(), points_.end(), byY);
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    settledPoints_ = points_.size();
}

// The round's points are sorted where they are and taken without repeats; one walk over them and the
// settled points then writes the merged points and picks the fresh ones (the points of a column lie on
// it, so two of equal y are the same point).
void Kg3HotPixels::SettleRound(std::vector<KgeoPoint>* added, std::vector<KgeoPoint>* fresh)
{
    const auto newFirst = points_.begin() + static_cast<std::ptrdiff_t>(settledPoints_);
    Kg3SortUnlessSorted(newFirst, points_.end(), byY);
    added->assign(newFirst, points_.end());
    added->erase(std::unique(added->begin(), added->end()), added->end());
    fresh->clear();
    pointBuffer_.resize(settledPoints_ + added->size());
    const KgeoPoint* known = points_.data();
    const KgeoPoint* const knownEnd = known + settledPoints_;
    const KgeoPoint* next = added->data();
    const KgeoPoint* const nextEnd = next + added->size();
    KgeoPoint* out = pointBuffer_.data();
    while (known != knownEnd && next != nextEnd) {
        if (known->y < next->y) {
            *out++ = *known++;
        } else if (next->y < known->y) {
            fresh->push_back(*next);
            *out++ = *next++;
        } else {
            assert(*known == *next);
            *out++ = *known++;
            ++next;
        }
    }
    out = std::copy(known, knownEnd, out);
    fresh->insert(fresh->end(), next, nextEnd);
    out = std::copy(next, nextEnd, out);
    pointBuffer_.resize(static_cast<std::size_t>(out - pointBuffer_.data()));
    points_.swap(pointBuffer_);
    settledPoints_ = points_.size();
}

// The edges' crossing marks go with the crossings (an edge freed on the column keeps its memory in the pool
// until the pool hands it out again, which clears it).
void Kg3HotPixels::Clear()
{
    for (Kg3SweepEdge* e : crossedEdges_)
        e->flags &= ~Kg3SweepEdge::kCrossedHere;
    crossedEdges_.clear();
    if (headCount_ > 0) {
        headCount_ = 0;
        if (++stamp_ == 0) {   // the stamps wrapped: no entry may bear the new one
            std::fill(heads_.begin(), heads_.end(), ChainHead{nullptr, kNoCrossing, 0});
            stamp_ = 1;
        }
    }
    points_.clear();
    crossings_.clear();
    settledPoints_ = 0;
}

template <class Below>
std::size_t Kg3HotPixels::FirstNotBelow(std::size_t from, std::size_t near, Below below) const
{
    const std::size_t n = points_.size();
    near = std::clamp(near, from, n);
    std::size_t lo = from, hi = n;   // the answer lies in [lo, hi]
    std::size_t step = 1;
    if (near < n && below(points_[near])) {
        lo = near + 1;
        while (lo + step - 1 < n && below(points_[lo + step - 1])) {
            lo += step;
            step *= 2;
        }
        hi = std::min(n, lo + step - 1);
    } else {
        hi = near;
        while (hi >= from + step && !below(points_[hi - step])) {
            hi -= step;
            step *= 2;
        }
        lo = hi >= from + step ? hi - step + 1 : from;
    }
    const auto first = points_.begin() + static_cast<std::ptrdiff_t>(lo);
    return lo + static_cast<std::size_t>(std::partition_point(first, first + static_cast<std::ptrdiff_t>(hi - lo), below) - first);
}

void Kg3HotPixels::CellsInside(const Kg3SweepEdge& e, std::int32_t x, bool onItsLine, std::vector<KgeoPoint>* out)
{
    // Only points within a unit of the piece's own y range, and of the curve's y range over the column's
    // strip, can lie in its cells.
    const std::int64_t yLow = static_cast<std::int64_t>(e.Ymin()) - 1, yHigh = static_cast<std::int64_t>(e.Ymax()) + 1;
    if (onItsLine) {
        // A horizontal piece of a horizontal source passing the column (CellsOf answers the others): only
        // the point on its line can be inside it.
        const std::int32_t y = e.lineY;
        const std::size_t on = near_ = FirstNotBelow(0, near_, [y](const KgeoPoint& p) { return p.y < y; });
        if (on < points_.size() && points_[on].y == y && !e.HasEnd(points_[on]) && e.HasInteriorPoint(points_[on]))
            out->push_back(points_[on]);
    } else {
        // One search, from the higher of the two lower bounds: an edge is asked because it ends on the
        // column or passes near one of its points, so the piece's own range nearly always holds a point,
        // and a search by that range alone first would seldom spare the curve's values.
        const double a = e.YAt(x - 0.5), b = e.YAt(x + 0.5);
        const double lo = std::max(std::min(a, b) - 1, static_cast<double>(yLow));
        const double hi = std::min(std::max(a, b) + 1, static_cast<double>(yHigh));
        std::size_t at = near_ = FirstNotBelow(0, near_, [lo](const KgeoPoint& p) { return p.y < lo; });
        for (; at < points_.size() && points_[at].y <= hi; ++at) {
            const KgeoPoint& p = points_[at];
            if (!e.HasEnd(p) && e.HasInteriorPoint(p) && e.curve->PointRelation(p, 0))
                out->push_back(p);
        }
    }
    if (!(e.flags & Kg3SweepEdge::kCrossedHere))
        return;
    for (std::uint32_t c = LastCrossingOf(&e); c != kNoCrossing; c = crossings_[c].next) {
        const KgeoPoint& p = crossings_[c].point;
        if (!e.HasEnd(p) && e.BoxHolds(p) && e.HasInteriorPoint(p))
            out->push_back(p);
    }
}

void Kg3HotPixels::SortNewPoints()
{
    Kg3SortUnlessSorted(points_.begin() + static_cast<std::ptrdiff_t>(settledPoints_), points_.end(), byY);
}

namespace {

bool holdsY(std::vector<KgeoPoint>::const_iterator first, std::vector<KgeoPoint>::const_iterator last, std::int32_t y)
{
    const auto at = std::partition_point(first, last, [y](const KgeoPoint& p) { return p.y < y; });
    return at != last && at->y == y;
}

}  // namespace

bool Kg3HotPixels::HasSettledPointAt(std::int32_t y) const
{
    return holdsY(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(settledPoints_), y);
}

bool Kg3HotPixels::HasNewPointAt(std::int32_t y) const
{
    const auto first = points_.begin() + static_cast<std::ptrdiff_t>(settledPoints_);
    assert(std::is_sorted(first, points_.end(), byY));
    return holdsY(first, points_.end(), y);
}

void Kg3HotPixels::AddSettled(std::vector<KgeoPoint>* points)
{
    if (points->empty())
        return;
    Kg3SortUnlessSorted(points->begin(), points->end(), byY);
    const auto settledEnd = points_.begin() + static_cast<std::ptrdiff_t>(settledPoints_);
    pointBuffer_.resize(points_.size() + points->size());
    const auto out = std::merge(points_.begin(), settledEnd, points->begin(), points->end(), pointBuffer_.begin(), byY);
    std::copy(settledEnd, points_.end(), out);
    points_.swap(pointBuffer_);
    settledPoints_ += points->size();
}

std::pair<std::vector<KgeoPoint>::const_iterator, std::vector<KgeoPoint>::const_iterator> Kg3HotPixels::StrictlyBetween(
    std::int32_t lo, std::int32_t hi)
{
    near_ = FirstNotBelow(0, near_, [lo](const KgeoPoint& p) { return p.y <= lo; });
    const std::size_t end = FirstNotBelow(near_, near_, [hi](const KgeoPoint& p) { return p.y < hi; });
    const auto first = points_.cbegin() + static_cast<std::ptrdiff_t>(near_);
    return {first, std::max(first, points_.cbegin() + static_cast<std::ptrdiff_t>(end))};
}

bool Kg3HotPixels::Cursor::AnyNear(const std::vector<KgeoPoint>& points, std::int32_t yMin, std::int32_t yMax)
{
    constexpr std::size_t kWalk = 8;
    const std::int64_t low = std::int64_t{yMin} - 1, high = std::int64_t{yMax} + 1;
    const auto below = [low](const KgeoPoint& p) { return p.y < low; };
    std::size_t steps = 0;
    while (at > 0 && !below(points[at - 1]) && ++steps < kWalk)
        --at;
    while (at < points.size() && below(points[at]) && ++steps < kWalk)
        ++at;
    if (steps >= kWalk)
        at = static_cast<std::size_t>(std::partition_point(points.begin(), points.end(), below) - points.begin());
    return at < points.size() && points[at].y <= high;
}
