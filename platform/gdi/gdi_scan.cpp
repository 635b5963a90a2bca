// Scan conversion: the active-edge sweep of polygons and the row spans of ellipses.
#include "platform/gdi/gdi_scan.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_chain_sweep.h"

namespace {

constexpr std::int64_t kSub = std::int64_t{1} << kGdiSubShift;

// Crossings in fixed point. Within the chain sweep's limits the crossing of an edge (a, b) with a row is
// carried in 32.32 fixed point, so that a row's step is one addition: `fixed` is the crossing's fixed-point
// value rounded down (never above the exact one) plus 2^32 - 1, so that its top half is the ceiling of the
// crossing; `slope` is dx / dy scaled by 2^32 and rounded down. The rounding loses less than one unit of
// 2^-32 per row walked from the edge's upper end, and a crossing that is not a whole number lies at least
// 1 / dy above one, so for an edge of at most kChainMaxHeight rows the top half is exactly the ceiling of
// the rational crossing on every row.

// Floor and ceiling of a / b for b > 0.

std::int64_t CeilDiv(__int128 a, __int128 b)
{
    __int128 q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return static_cast<std::int64_t>(q);
}

// A negative a is taken one nearer zero, so that the division (which rounds towards zero) lands one above
// the floor: one division, no remainder test, and no overflow for any a.
std::int64_t FloorDiv64(std::int64_t a, std::int64_t b)
{
    return (a + (a < 0)) / b - (a < 0);
}

// Floor of a / b for b > 0, in 32 bits where both fit (the common case: steps of edges on the screen).
std::int64_t FloorDivStep(std::int64_t a, std::int64_t b)
{
    if (a >= INT32_MIN && a <= INT32_MAX && b <= INT32_MAX) {
        const auto n = static_cast<std::int32_t>(a), d = static_cast<std::int32_t>(b);
        return (n + (n < 0)) / d - (n < 0);   // as in FloorDiv64
    }
    return FloorDiv64(a, b);
}

std::int64_t CeilDiv64(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return q;
}

// The pixel ceiling of a sub-pixel value: a shift, short of the top of the range.
std::int64_t CeilSub(std::int64_t v)
{
    return v <= INT64_MAX - kSub ? (v + kSub - 1) >> kGdiSubShift : CeilDiv(v, kSub);
}


}  // namespace

void GdiPolygonScanner::AddRing(const GdiPoint* points, int count)
{
    if (count < 2)
        return;
    GdiSubPoint first{std::int64_t{points[0].x} * kSub, std::int64_t{points[0].y} * kSub};
    GdiSubPoint prev = first;
    for (int i = 1; i < count; ++i) {
        GdiSubPoint p{std::int64_t{points[i].x} * kSub, std::int64_t{points[i].y} * kSub};
        AddEdge(prev, p);
        prev = p;
    }
    AddEdge(prev, first);
}

void GdiPolygonScanner::AddSubRing(const GdiSubPoint* points, int count)
{
    if (count < 2)
        return;
    for (int i = 1; i < count; ++i)
        AddEdge(points[i - 1], points[i]);
    AddEdge(points[count - 1], points[0]);
}

void GdiPolygonScanner::AddEdge(const GdiSubPoint& a, const GdiSubPoint& b)
{
    if (a.y == b.y)
        return;   // horizontal edges cross no row
    edges_.push_back(MakeEdge(a, b));
}

GdiPolygonScanner::Edge GdiPolygonScanner::MakeEdge(const GdiSubPoint& a, const GdiSubPoint& b)
{
    Edge e{};
    const bool down = a.y < b.y;
    const GdiSubPoint& top = down ? a : b;
    const GdiSubPoint& bottom = down ? b : a;
    e.yTop = top.y;
    e.yBottom = bottom.y;
    e.x0 = top.x;
    e.y0 = top.y;
    e.dx = bottom.x - top.x;
    e.dy = bottom.y - top.y;
    e.winding = down ? 1 : -1;
    return e;
}

// Rows are scanned at sub-pixel height row * kSub; an edge covers the rows with yTop <= row * kSub < yBottom.
void GdiPolygonScanner::StartEdgeAt(Edge& e, int row)
{
    const std::int64_t dd = e.dy * kSub;
    e.stepQuot = 0;
    e.stepRem = -1;   // the step per row is divided out on the edge's first step (many edges cover one row)
    const std::int64_t along = std::int64_t{row} * kSub - e.y0;
    if (along == 0 && (e.x0 & (kSub - 1)) == 0) {   // met at its upper end, a pixel corner: no division
        e.xCeil = e.x0 >> kGdiSubShift;
        e.xRem = 0;
        return;
    }
    constexpr std::int64_t kSmall = std::int64_t{1} << 30;   // products of two such terms fit in 64 bits
    if (e.x0 > -kSmall && e.x0 < kSmall && e.dy < kSmall && along < kSmall && e.dx > -kSmall && e.dx < kSmall) {
        const std::int64_t n = e.x0 * e.dy + along * e.dx;
        e.xCeil = CeilDiv64(n, dd);
        e.xRem = e.xCeil * dd - n;
        return;
    }
    const __int128 d = static_cast<__int128>(e.dy) * kSub;
    const __int128 n = static_cast<__int128>(e.x0) * e.dy +
                       static_cast<__int128>(std::int64_t{row} * kSub - e.y0) * e.dx;
    e.xCeil = CeilDiv(n, d);
    e.xRem = static_cast<std::int64_t>(static_cast<__int128>(e.xCeil) * d - n);
}

inline void GdiPolygonScanner::StepEdge(Edge& e)
{
    const std::int64_t d = e.dy * kSub;
    if (e.stepRem < 0) {
        const std::int64_t step = e.dx * kSub;
        e.stepQuot = FloorDivStep(step, d);
        e.stepRem = step - e.stepQuot * d;
    }
    const std::int64_t t = e.stepRem - e.xRem;
    if (t > 0) {
        e.xCeil += e.stepQuot + 1;
        e.xRem = d - t;
    } else {
        e.xCeil += e.stepQuot;
        e.xRem = -t;
    }
}

template <class Sink>
void GdiPolygonScanner::Scan(GdiFillRule rule, const GdiRect& clip, Sink& sink)
{
    if (clip.IsEmpty())
        return;
    order_.clear();
    active_.clear();
    for (Edge& e : edges_) {
        const std::int64_t first = CeilSub(e.yTop);
        const std::int64_t last = CeilSub(e.yBottom) - 1;
        const std::int64_t from = std::max<std::int64_t>(first, clip.top);
        const std::int64_t to = std::min<std::int64_t>(last, std::int64_t{clip.bottom} - 1);
        if (from > to)
            continue;
        e.lastRow = static_cast<int>(to);
        e.xCeil = from;   // the first row, until the edge becomes active
        order_.push_back(&e);
    }
    std::sort(order_.begin(), order_.end(), [](const Edge* a, const Edge* b) { return a->xCeil < b->xCeil; });

    const int insideMask = rule == GdiFillRule::Winding ? -1 : 1;   // winding: any count; alternate: odd counts
    std::size_t next = 0;
    int y = order_.empty() ? clip.bottom : static_cast<int>(order_[0]->xCeil);
    while (y < clip.bottom && (next < order_.size() || !active_.empty())) {
        if (active_.empty() && next < order_.size() && order_[next]->xCeil > y)
            y = static_cast<int>(order_[next]->xCeil);
        while (next < order_.size() && order_[next]->xCeil == y) {
            StartEdgeAt(*order_[next], y);
            active_.push_back(order_[next]);
            ++next;
        }
        // Insertion sort: the order changes little from one row to the next. A polygon whose edges cross
        // each other everywhere (many moves) is sorted afresh instead, so a row costs O(n log n) at worst.
        std::size_t moves = 0;
        const std::size_t moveLimit = 8 * active_.size() + 64;
        for (std::size_t i = 1; i < active_.size() && moves <= moveLimit; ++i) {
            Edge* e = active_[i];
            std::size_t j = i;
            while (j > 0 && active_[j - 1]->xCeil > e->xCeil) {
                active_[j] = active_[j - 1];
                --j;
                ++moves;
            }
            active_[j] = e;
        }
        if (moves > moveLimit)
            std::sort(active_.begin(), active_.end(), [](const Edge* a, const Edge* b) { return a->xCeil < b->xCeil; });
        int winding = 0;
        std::int64_t start = 0;
        for (Edge* e : active_) {
            const bool wasInside = (winding & insideMask) != 0;
            winding += e->winding;
            const bool isInside = (winding & insideMask) != 0;
            if (!wasInside && isInside) {
                start = e->xCeil;
            } else if (wasInside && !isInside) {
                const std::int64_t x0 = std::max<std::int64_t>(start, clip.left);
                const std::int64_t x1 = std::min<std::int64_t>(e->xCeil, clip.right);
                if (x0 < x1)
                    sink.Span(y, static_cast<int>(x0), static_cast<int>(x1));
            }
        }
        std::size_t kept = 0;
        for (Edge* e : active_) {
            if (e->lastRow > y) {
                StepEdge(*e);
                active_[kept++] = e;
            }
        }
        active_.resize(kept);
        ++y;
    }
}

// One side of a y-monotone ring of pixel points, walked downwards a row at a time. The ring's points are
// integers, so the crossing of an edge (a, b) with row y is the rational a.x + (y - a.y) dx / dy; the side
// keeps its ceiling xCeil and the remainder rem = xCeil dy - (a.x dy + (y - a.y) dx), 0 <= rem < dy (the
// sweep of Scan in pixel units: its sub-pixel scale cancels out of every quotient). An edge met at its top
// row starts exactly at a.x, without a division; the step per row (dx as quotient and remainder of dy) is
// divided out on the edge's first step, so an edge of one row never divides. A ring within the chain sweep's
// limits (the most rings by far) has its sides carry their crossings in fixed point instead, as chains do.
namespace {

// The next row's crossing of an edge: its ceiling and remainder advance by the quotient and remainder of dx
// by dy (0 <= rem < dy stays true).
inline void StepCrossing(std::int64_t& xCeil, std::int64_t& rem, std::int64_t quot, std::int64_t stepRem,
                         std::int64_t dy)
{
    const std::int64_t t = stepRem - rem;
    if (t > 0) {
        xCeil += quot + 1;
        rem = dy - t;
    } else {
        xCeil += quot;
        rem = -t;
    }
}

struct GdiRingSide {
    int at;            // the vertex the current edge starts from
    int step;          // +1 forwards round the ring, -1 backwards
    int lastRow = 0;   // the last row the current edge covers
    std::int64_t xCeil = 0, rem = 0;
    std::int64_t dx = 0, dy = 0;
    std::int64_t quot = 0, stepRem = -1;   // stepRem < 0: not divided yet

    std::int64_t XCeil() const { return xCeil; }

    void Start(const GdiPoint& a, const GdiPoint& b, std::int64_t y)
    {
        dx = std::int64_t{b.x} - a.x;
        dy = std::int64_t{b.y} - a.y;
        lastRow = b.y - 1;
        stepRem = -1;
        if (y == a.y) {
            xCeil = a.x;
            rem = 0;
            return;
        }
        const __int128 n = static_cast<__int128>(a.x) * dy + static_cast<__int128>(y - a.y) * dx;
        xCeil = CeilDiv(n, dy);
        rem = static_cast<std::int64_t>(static_cast<__int128>(xCeil) * dy - n);
    }

    void Step()
    {
        if (stepRem < 0) {
            quot = FloorDivStep(dx, dy);
            stepRem = dx - quot * dy;
        }
        StepCrossing(xCeil, rem, quot, stepRem, dy);
    }
};

// A side of a ring within the chain sweep's limits: its crossing in fixed point (see kChainMaxHeight for why
// its top half is exact), a row's step one addition.
struct GdiFixedRingSide {
    int at;            // the vertex the current edge starts from
    int step;          // +1 forwards round the ring, -1 backwards
    int lastRow = 0;   // the last row the current edge covers
    std::int64_t fixed = 0, slope = 0;

    // The crossing's ceiling: the top half of `fixed`. Worked out where it is used rather than kept: a field
    // of 32 bits could, for all the compiler knows, be one of the pixels the row loops write, and would be
    // read again after every span.
    std::int32_t XCeil() const { return static_cast<std::int32_t>(fixed >> kGdiFixedShift); }

    void Start(const GdiPoint& a, const GdiPoint& b, std::int64_t y)
    {
        lastRow = b.y - 1;
        const std::int64_t m = y - a.y;
        fixed = (std::int64_t{a.x} << kGdiFixedShift) + ((std::int64_t{1} << kGdiFixedShift) - 1);
        if (lastRow > y || m > 0) {   // a step is taken: an edge met on its one row at its upper end never divides
            const std::int64_t dy = b.y - a.y;
            const std::int64_t scaled = std::int64_t{b.x - a.x} << kGdiFixedShift;
            slope = scaled / dy;
            if (scaled % dy != 0 && scaled < 0)
                --slope;
            fixed += m * slope;
        }
    }

    void Step() { fixed += slope; }
};

// The two sides of a y-monotone ring, walked down together from its top vertex over the rows firstRow..lastRow
// (see ScanRing). Side is GdiRingSide, or GdiFixedRingSide for a ring within the chain sweep's limits. A
// crossing is the ceiling of a point on an edge, so it lies within the ring's columns: a ring whose columns
// lie within the clip's (most rings) has its spans written without cutting them (Cut false).
template <class Side, bool Cut, class Sink>
void WalkRingSides(const GdiPoint* points, int count, int top, std::int64_t firstRow, std::int64_t lastRow,
                   GdiRect clip, Sink& sink)
{
    Side sides[2] = {{top, 1}, {top, -1}};
    // Move a side down to the edge that covers row y (its lower end below the row); a monotone ring has one
    // within a round of the ring. A side goes one way round the ring, so it can only pass the ring's end that
    // way, from wrapAt to wrapTo: side 0 forwards from the last point to point 0, side 1 backwards from point
    // 0 to the last.
    auto moveDown = [&](Side& side, std::int64_t y, int wrapAt, int wrapTo) {
        for (int guard = 0; guard <= count; ++guard) {
            int next = side.at + side.step;
            next = next == wrapAt ? wrapTo : next;
            const GdiPoint& a = points[side.at];
            const GdiPoint& b = points[next];
            side.at = next;
            if (b.y > a.y && std::int64_t{b.y} > y) {   // else horizontal, or above the row
                side.Start(a, b, y);
                return;
            }
        }
    };
    std::int64_t y = firstRow;
    if (y > lastRow)
        return;
    auto moveDownForwards = [&](std::int64_t row) { moveDown(sides[0], row, count, 0); };
    auto moveDownBackwards = [&](std::int64_t row) { moveDown(sides[1], row, -1, count - 1); };
    moveDownForwards(y);
    moveDownBackwards(y);
    RowSpans<Sink> rows(sink, static_cast<int>(firstRow));
    using X = decltype(sides[0].XCeil());   // 32 bits in fixed point: the clip fits
    for (;;) {
        // Both sides keep their edges down to the first of their last rows: those rows go in one run.
        const std::int64_t until = std::min({std::int64_t{sides[0].lastRow}, std::int64_t{sides[1].lastRow}, lastRow});
        for (;; ++y, rows.Next()) {
            const X xA = sides[0].XCeil(), xB = sides[1].XCeil();
            X x0 = std::min(xA, xB);
            X x1 = std::max(xA, xB);
            if constexpr (Cut) {
                x0 = std::max<X>(x0, clip.left);
                x1 = std::min<X>(x1, clip.right);
            }
            if (x0 < x1)
                rows.Span(static_cast<int>(x0), static_cast<int>(x1));
            if (y >= until)
                break;
            sides[0].Step();
            sides[1].Step();
        }
        if (y >= lastRow)
            return;
        ++y;
        rows.Next();
        if (sides[0].lastRow >= y)
            sides[0].Step();
        else
            moveDownForwards(y);
        if (sides[1].lastRow >= y)
            sides[1].Step();
        else
            moveDownBackwards(y);
    }
}


// What a row's spans are made of. A span of the fill runs from the crossing of the chain that opens it to
// that of the chain that closes it (the chains sorted by crossing); Pair is the span between two chains in
// either order, Between the span between the chains `open` and `close` of `across`, whose crossings xOpen
// and xClose the sweep has read.
struct FillSpans {
    template <bool Cut, class Sink>
    static void Pair(RowSpans<Sink>& rows, const std::int32_t* a, const std::int32_t* b, const GdiRect& clip)
    {
        EmitSpan<Cut>(rows, std::min(*a, *b), std::max(*a, *b), clip);
    }
    template <bool Cut, class Cursor, class Sink>
    static void Between(RowSpans<Sink>& rows, const Cursor*, int, int, int, int xOpen, int xClose, const GdiRect& clip)
    {
        EmitSpan<Cut>(rows, xOpen, xClose, clip);
    }
};

}  // namespace

// The two sides of a y-monotone ring, walked down together: side A forwards from the top vertex, side B
// backwards. Every row between the top and the bottom meets one edge of each side, so the row's span runs
// between the two crossings (in either order: a side may pass the other where the ring crosses itself,
// and the span between them is inside by both fill rules).
template <class Sink>
bool GdiPolygonScanner::ScanRing(const GdiPoint* points, int count, GdiFillRule rule, const GdiRect& givenClip,
                                 Sink& givenSink, GdiRect* box)
{
    const GdiRect clip = givenClip;
    FrameSink<Sink> frame{givenSink};
    Sink& sink = frame.sink;
    if (count < 3 || clip.IsEmpty())
        return false;
    // y-monotone: going round the ring, the y direction (horizontal steps ignored) changes exactly twice.
    // A ring of few points within the chain sweep's limits, or whose steps are known, has its stretches
    // found first (for the sweep) and its turns counted from them.
    const bool keep = count <= kChainMaxPoints;
    if (keep && stretchStarts_.size() <= kChainMaxPoints)
        stretchStarts_.resize(kChainMaxPoints + 1);
    std::int32_t* const starts = stretchStarts_.data();
    int turns = 0, first = 0, last = 0, stretchCount = 0;
    int minX = points[0].x, maxX = minX, topY = points[0].y, bottomY = topY;
    // Within these limits crossings are carried in fixed point (kChainMaxHeight).
    auto isSmall = [&] {
        return minX > -kChainMaxCoordinate && maxX < kChainMaxCoordinate && topY > -kChainMaxCoordinate &&
               bottomY < kChainMaxCoordinate && bottomY - topY <= kChainMaxHeight;
    };
    GdiRingSteps steps;
    GdiRect extent;
    const bool stepsKnown = ScanSmallRing(points, count, steps, extent);
    if (keep && !stepsKnown)
        extent = PointsBox(points, count);
    if (keep)
        minX = extent.left, topY = extent.top, maxX = extent.right, bottomY = extent.bottom;
    const bool small = keep && isSmall();   // kept and within the limits: the chain sweep can take it
    int i = 0;
    if (small || stepsKnown) {   // known steps give the turns also outside the chain sweep's limits
        stretchCount = stepsKnown ? StretchStartsOfSteps(steps, starts, first, last)
                                  : FindStretchStarts(points, count, starts, first, last);
        turns = std::max(stretchCount - 1, 0);
    } else {
        for (; i < count && turns <= 2; ++i) {   // without the sweep, a third turn settles it
            const GdiPoint& a = points[i];
            const GdiPoint& b = points[i + 1 < count ? i + 1 : 0];
            const int dir = (b.y > a.y) - (b.y < a.y);
            if (dir != 0 && dir != last) {
                if (last != 0)
                    ++turns;
                else
                    first = dir;
            }
            last = dir != 0 ? dir : last;
            topY = std::min(topY, a.y);
            bottomY = std::max(bottomY, a.y);
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
        }
    }
    if (last != 0 && first != last)
        ++turns;
    const bool boxed = box != nullptr && (keep || i == count);
    if (boxed)
        *box = {minX, topY, maxX, bottomY};
    if (turns != 2 || topY == bottomY) {
        if (small) {
            if (last == 0)
                return boxed;   // the ring is flat
            const int lastRow = std::min(bottomY - 1, clip.bottom - 1);
            const bool swept = minX >= clip.left && maxX <= clip.right
                                   ? ScanChains<false>(points, count, stretchCount, first, lastRow, rule, clip, sink)
                                   : ScanChains<true>(points, count, stretchCount, first, lastRow, rule, clip, sink);
            if (swept)
                return boxed;
        }
        Clear();
        AddRing(points, count);
        Scan(rule, clip, sink);
        return boxed;
    }
    int top = 0;   // the walk starts from the first of the highest points
    while (points[top].y != topY)
        ++top;
    const std::int64_t firstRow = std::max<std::int64_t>(topY, clip.top);
    const std::int64_t lastRow = std::min<std::int64_t>(std::int64_t{bottomY} - 1, std::int64_t{clip.bottom} - 1);
    const bool fixedPoint = small || isSmall();   // a ring of many points was not asked before its scan
    if (fixedPoint && minX >= clip.left && maxX <= clip.right)
        WalkRingSides<GdiFixedRingSide, false>(points, count, top, firstRow, lastRow, clip, sink);
    else if (fixedPoint)
        WalkRingSides<GdiFixedRingSide, true>(points, count, top, firstRow, lastRow, clip, sink);
    else
        WalkRingSides<GdiRingSide, true>(points, count, top, firstRow, lastRow, clip, sink);
    return boxed;
}

// The ring's chains that reach into the clip's rows, each at its top vertex, in chains_ by first row;
// answers how many, and in rowCount how many crossings they keep in all (their rows and their slack). A
// chain is a stretch (stretchStarts_, in the ring's order), or, where the ring's first and last stretches go
// the same way (an odd count, their directions alternating), the two of them joined round the ring's end;
// the chains are taken in the ring's order from a change of direction, so the joined one comes last. A chain
// runs from its stretch's first vertex to the next one's (the one after the last stretch is put in place
// past it), whose heights give its rows. Every chain holds an edge, so a ring has at most as many chains as
// points: chains_ is sized once for the largest ring the sweep takes. Out of line: inlined into ScanRing, it
// costs the row walks there the inlining of their span writes.
__attribute__((noinline)) int GdiPolygonScanner::SplitIntoChains(const GdiPoint* points, int stretchCount, int firstDir,
                                                                 int lastRow, const GdiRect& clip, int& rowCount)
{
    if (chains_.size() < kChainMaxPoints) {
        chains_.resize(kChainMaxPoints);
        across_.resize(kChainMaxPoints);
        spanEnds_.resize(kChainMaxPoints);
    }
    Chain* const chains = chains_.data();
    std::int32_t* const starts = stretchStarts_.data();
    const bool joined = stretchCount % 2 != 0;
    starts[stretchCount] = starts[joined ? 1 : 0];
    int chainCount = 0;
    int rows = 0;
    // The chain of stretch k going `dir`, made at chains[at]; answers 1, or 0 where it lies wholly above or
    // below the clip's rows.
    auto makeChain = [&](int k, int dir, int at) {
        const int from = starts[k], to = starts[k + 1];
        const bool down = dir > 0;
        const int top = down ? from : to;
        const int bottom = down ? to : from;
        const int firstRow = std::max(points[top].y, clip.top);
        const int chainLastRow = std::min(points[bottom].y - 1, lastRow);
        if (firstRow > chainLastRow)
            return 0;
        chains[at] = {top, dir, firstRow, chainLastRow, rows};
        rows += chainLastRow - firstRow + 1 + kChainRowSlack;
        return 1;
    };
    // The n chains just made past the last, of one first row, moved in by insertion (few chains) after those
    // that begin on it or above; most are in place already.
    auto place = [&](int n) {
        if (n == 0)
            return;
        int j = chainCount;
        chainCount += n;
        const int firstRow = chains[j].firstRow;
        if (j == 0 || chains[j - 1].firstRow <= firstRow)
            return;
        const Chain first = chains[j], second = chains[j + n - 1];
        for (; j > 0 && chains[j - 1].firstRow > firstRow; --j)
            chains[j - 1 + n] = chains[j - 1];
        chains[j] = first;
        chains[j + n - 1] = second;
    };
    int k = joined ? 1 : 0;
    const int firstTaken = joined ? -firstDir : firstDir;
    // Going down, the first stretch shares its top vertex with the last (round the ring's end): it goes in
    // alone, and the last alone after the pairs, so that chains of equal first rows keep the ring's order.
    if (firstTaken > 0) {
        place(makeChain(k, 1, chainCount));
        ++k;
    }
    // A stretch going up and the next, going down, share their top vertex and so their first row: they go
    // in as a pair, put in place together.
    for (; k + 1 < stretchCount; k += 2) {
        const int n = makeChain(k, -1, chainCount);
        place(n + makeChain(k + 1, 1, chainCount + n));
    }
    if (k < stretchCount)
        place(makeChain(k, -1, chainCount));
    rowCount = rows;
    return chainCount;
}

// The chain's crossings with its rows firstRow..lastRow, into chainRows_ from rowsAt: down its edges from
// the top vertex, each edge in fixed point from its upper end (kChainMaxHeight). An edge met on its one row
// at its upper end crosses it at that end, without a division. The chain's bottom vertex lies below its
// last row, so the walk ends on one of its edges.
inline __attribute__((always_inline)) void GdiPolygonScanner::FillChainRows(const Chain& chain, const GdiPoint* points,
                                                                             int count)
{
    std::int32_t* out = chainRows_.data() + chain.rowsAt;
    int at = chain.at;
    // The chain goes one way round the ring, so it can only pass its end that way: forwards from the last
    // point to point 0, backwards from point 0 to the last.
    const int wrapAt = chain.step > 0 ? count : -1;
    const int wrapTo = chain.step > 0 ? 0 : count - 1;
    for (int y = chain.firstRow; y <= chain.lastRow;) {
        int next = at + chain.step;
        next = next == wrapAt ? wrapTo : next;
        const GdiPoint& a = points[at];
        const GdiPoint& b = points[next];
        at = next;
        if (b.y <= y)
            continue;   // horizontal, or above the row
        const int end = std::min(b.y - 1, chain.lastRow);
        if (end == y && y == a.y) {
            *out++ = a.x;
            ++y;
            continue;
        }
        std::int64_t fixed = (std::int64_t{a.x} << kGdiFixedShift) + ((std::int64_t{1} << kGdiFixedShift) - 1);
        const std::int64_t scaled = std::int64_t{b.x - a.x} << kGdiFixedShift;
        const std::int64_t dy = b.y - a.y;
        const std::int64_t slope = FloorDiv64(scaled, dy);
        fixed += std::int64_t{y - a.y} * slope;
        const int rowCount = end - y + 1;
        GdiFixedRows(out, rowCount, fixed, slope);
        out += rowCount;
        y = end + 1;
    }
}

// Answers false, having written nothing, when the chains keep more than kChainMaxRows crossings in all
// (their rows and their slack). Out of line, as SplitIntoChains: inlined into ScanRing with its sweep, it
// costs the walks there the inlining of their own.
template <bool Cut, class Sink>
__attribute__((noinline)) bool GdiPolygonScanner::ScanChains(const GdiPoint* points, int count, int stretchCount,
                                                             int firstDir, int lastRow, GdiFillRule rule,
                                                             const GdiRect& givenClip, Sink& sink)
{
    const GdiRect clip = givenClip;
    int rowCount = 0;
    const int chainCount = SplitIntoChains(points, stretchCount, firstDir, lastRow, clip, rowCount);
    if (rowCount > kChainMaxRows)
        return false;
    if (chainCount == 0)
        return true;
    if (chainRows_.size() < static_cast<std::size_t>(rowCount))
        chainRows_.resize(static_cast<std::size_t>(rowCount));
    const Chain* const chains = chains_.data();
    for (int k = 0; k < chainCount; ++k)
        FillChainRows(chains[k], points, count);
    SweepChains<Cut>(chainCount, lastRow, rule, clip, sink, FillSpans{});
    return true;
}

template void GdiPolygonScanner::Scan(GdiFillRule, const GdiRect&, GdiSpanSink&);
template void GdiPolygonScanner::Scan(GdiFillRule, const GdiRect&, GdiSolidSpans&);
template bool GdiPolygonScanner::ScanRing(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSpanSink&, GdiRect*);
template bool GdiPolygonScanner::ScanRing(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSolidSpans&, GdiRect*);
template void GdiPolygonScanner::Scan(GdiFillRule, const GdiRect&, GdiMonoSpans&);
template bool GdiPolygonScanner::ScanRing(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiMonoSpans&, GdiRect*);

void GdiEllipseSpans(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, int firstRow, int lastRow,
                     std::vector<std::int64_t>& spanLeft, std::vector<std::int64_t>& spanRight)
{
    const double width = static_cast<double>(r - l);
    const double height = static_cast<double>(b - t);
    const double centreY = (height - 1.0) / 2.0;
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const bool evenWidth = (r - l) % 2 == 0;
    // Odd width: the middle pixel is l + m and a row covers m +- k. Even width: the middle falls between
    // pixels l + m and l + m + 1, and a row covers k pixels on each side (at least one).
    const std::int64_t m = (r - l - 1) / 2;
    spanLeft.resize(static_cast<std::size_t>(lastRow - firstRow + 1));
    spanRight.resize(spanLeft.size());
    for (int y = firstRow; y <= lastRow; ++y) {
        const double dy = static_cast<double>(y - t) - centreY;
        const double v = 1.0 - (dy / ry) * (dy / ry);
        const double hx = v > 0.0 ? rx * std::sqrt(v) : 0.0;
        std::int64_t left;
        std::int64_t right;
        if (evenWidth) {
            const std::int64_t k = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(hx + 0.5)));
            left = l + m + 1 - k;
            right = l + m + k;
        } else {
            const std::int64_t k = static_cast<std::int64_t>(std::floor(hx));
            left = l + m - k;
            right = l + m + k;
        }
        spanLeft[static_cast<std::size_t>(y - firstRow)] = std::max(left, l);
        spanRight[static_cast<std::size_t>(y - firstRow)] = std::min(right, r - 1);
    }
}
