// The crossings of sweep edges and the pair table of their source curves: see kg3_edge_crossings.h.
#include "relations/crossing/kg3_edge_crossings.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_exact.h"

namespace {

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

// Two diagonal source segments (slopes exactly +-1, neither axis-parallel), or -1 when they are not both
// diagonal. Parallel ones never cross (the general test finds every end of one on one side of the other's
// line). Crossing ones meet where 2x = s (yb - ya) + xa + xb for the slope s of a (b's is -s): when that is
// even the crossing is an integer point, which counts when it lies strictly inside both curves' x ranges
// (on a diagonal, inside the curve and off its ends); when odd it lies half-way between grid points and is
// left to the general case, which rounds it.
int diagonalCrossing(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint* out)
{
    if (std::fabs(a.slope) != 1 || std::fabs(b.slope) != 1)
        return -1;
    if (a.slope == b.slope)
        return 0;
    const std::int64_t s = a.slope > 0 ? 1 : -1;
    const std::int64_t twiceX = s * (std::int64_t{b.lineY} - a.lineY) + a.lineX + b.lineX;
    if (twiceX % 2 != 0)
        return -1;
    const std::int64_t x = twiceX / 2;
    if (x <= a.xLow || x >= a.xHigh || x <= b.xLow || x >= b.xHigh)
        return 0;
    *out = KgeoPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(a.lineY + s * (x - a.lineX))};
    return 1;
}

// Two source segments of grid-aligned input settled without the exact arithmetic of the general case and
// with the same answer: an axis-parallel one against another axis-parallel one or a diagonal one (slope
// exactly +-1). Parallel lines never cross; otherwise the lines cross in an integer point, which counts
// when it lies strictly inside both curves (and, as CrossingsOf then asks, inside both pieces). Inside the
// axis-parallel curve is left to those piece tests for a vertical one (its pieces keep inside it); the
// kinds, lines and x ranges come from the edges' own copies of their source lines, so the curves are not
// read. Two diagonal ones go to diagonalCrossing. -1 when the pair is not of these kinds.
int axisParallelCrossing(const Kg3SweepEdge& a, const Kg3SweepEdge& b, KgeoPoint* out)
{
    if (a.IsArc() || b.IsArc())
        return -1;
    const bool aVertical = a.xLow == a.xHigh, bVertical = b.xLow == b.xHigh;
    const bool aAxis = aVertical | (a.slope == 0), bAxis = bVertical | (b.slope == 0);
    if (aAxis && bAxis) {
        if (aVertical == bVertical)
            return 0;
        const Kg3SweepEdge& v = aVertical ? a : b;
        const Kg3SweepEdge& h = aVertical ? b : a;
        if (v.lineX <= h.xLow || v.lineX >= h.xHigh)
            return 0;   // not inside the horizontal curve (the vertical one's pieces keep inside their curve)
        *out = KgeoPoint{v.lineX, h.lineY};
        return 1;
    }
    if (!aAxis && !bAxis)
        return diagonalCrossing(a, b, out);
    const Kg3SweepEdge& axis = aAxis ? a : b;
    const Kg3SweepEdge& diagonal = aAxis ? b : a;
    if (std::fabs(diagonal.slope) != 1)
        return -1;
    // On the diagonal y - lineY = s (x - lineX) with s = +-1, exactly.
    const std::int64_t s = diagonal.slope > 0 ? 1 : -1;
    std::int64_t x, y;
    if (axis.xLow == axis.xHigh) {
        x = axis.lineX;
        y = diagonal.lineY + s * (x - diagonal.lineX);
    } else {
        y = axis.lineY;
        x = diagonal.lineX + s * (y - diagonal.lineY);
        if (x <= axis.xLow || x >= axis.xHigh)
            return 0;
    }
    if (x <= diagonal.xLow || x >= diagonal.xHigh)
        return 0;
    *out = KgeoPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    return 1;
}

// Whether a crossing of two source arcs can lie inside both pieces, at or right of the column: both
// circles must pass near that common box. Crossings of two circles are rounded from the exact ones (at
// most half a unit off in each coordinate) or not given at all, so the box grown by one unit holds a
// point of each circle near any such crossing. (A segment's crossings with a circle may come from a
// floating band solution when they cannot be rounded exactly, so those pairs are not filtered.)
bool arcsMayCrossHere(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x)
{
    constexpr std::int64_t kSlack = 2 * 1;   // doubled
    const Kg3DoubledBox box{2 * static_cast<std::int64_t>(std::max({x, a.LeftX(), b.LeftX()})) - kSlack,
                         2 * static_cast<std::int64_t>(std::min(a.RightX(), b.RightX())) + kSlack,
                         2 * static_cast<std::int64_t>(std::max(a.Ymin(), b.Ymin())) - kSlack,
                         2 * static_cast<std::int64_t>(std::min(a.Ymax(), b.Ymax())) + kSlack};
    return box.x0 <= box.x1 && box.y0 <= box.y1 && Kg3CircleMeetsBox(static_cast<const Kg3Arc&>(*a.curve).circle, box)
           && Kg3CircleMeetsBox(static_cast<const Kg3Arc&>(*b.curve).circle, box);
}

// Whether a crossing of the source curves counts for the two pieces: at or right of the column, in both
// pieces' boxes, at neither's end and inside both pieces. Inline: the lean path of BetweenMeetingBoxes
// asks it and calls nothing.
inline bool insideBothPieces(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x, const KgeoPoint& p)
{
    if (Kg3AnyOf(p.x < x, !a.BoxHolds(p), !b.BoxHolds(p), a.HasEnd(p), b.HasEnd(p)))
        return false;
    return a.HasInteriorPoint(p) && b.HasInteriorPoint(p);
}

}  // namespace

namespace {

struct ThreadPairTable {
    std::vector<Kg3PairCrossings> entries;
    std::uint32_t lastGeneration = 0;
};

thread_local ThreadPairTable threadPairTable;

}  // namespace

// The table grows to the largest size any sweep of the thread asked for; when the generations wrap, the
// stamps start again from a cleared table.
Kg3EdgeCrossings::Kg3EdgeCrossings(std::size_t edgeCount)
    : table_(&threadPairTable.entries),
      tableBits_(std::clamp(static_cast<int>(std::bit_width(edgeCount)), kTableMinBits, kTableMaxBits))
{
    if (++threadPairTable.lastGeneration == 0) {
        std::fill(table_->begin(), table_->end(), Kg3PairCrossings{});
        threadPairTable.lastGeneration = 1;
    }
    generation_ = threadPairTable.lastGeneration;
    if (table_->size() < std::size_t{1} << tableBits_)
        table_->resize(std::size_t{1} << tableBits_);
}

// The crossings of the two source curves, whatever pieces of them meet (with an arc among them, before
// the span tests, which Between runs after its cheaper tests), through the pair table.
int Kg3EdgeCrossings::OfSources(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint found[2])
{
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&a) * 0x9E3779B97F4A7C15u ^ reinterpret_cast<std::uintptr_t>(&b);
    Kg3PairCrossings& known = (*table_)[(key * 0x9E3779B97F4A7C15u) >> (64 - tableBits_)];
    if (known.generation == generation_ && known.a == &a && known.b == &b) {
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
    known = {&a, &b, n, generation_, {found[0], found[1]}};
    return n;
}

// Most pairs on grid-aligned boards are settled by axisParallelCrossing: none, or one point that the box,
// end and interior tests of both pieces keep or drop. That path calls nothing, so it saves no registers;
// the other pairs go to BetweenOfSources.
int Kg3EdgeCrossings::BetweenMeetingBoxes(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x, KgeoPoint out[2])
{
    KgeoPoint p;
    const int axis = axisParallelCrossing(a, b, &p);
    if (axis < 0)
        return BetweenOfSources(a, b, x, out);
    if (axis == 0 || !insideBothPieces(a, b, x, p))
        return 0;
    out[0] = p;
    return 1;
}

// The crossings of the source curves through the pair table, kept where they lie inside both pieces (and,
// with an arc, inside both spans), at or right of the column.
int Kg3EdgeCrossings::BetweenOfSources(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x, KgeoPoint out[2])
{
    if (a.IsArc() && b.IsArc() && !arcsMayCrossHere(a, b, x))
        return 0;
    KgeoPoint found[2] = {};   // copied into the column's answers whatever the count
    const int n = OfSources(*a.curve, *b.curve, found);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& p = found[i];
        if (!insideBothPieces(a, b, x, p))
            continue;
        if ((a.IsArc() || b.IsArc()) && !Kg3InBothSpans(*a.curve, *b.curve, p))
            continue;   // the span tests of Kg3CrossPoints
        out[kept++] = p;
    }
    return kept;
}
