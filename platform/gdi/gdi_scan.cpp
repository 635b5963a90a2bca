// Scan conversion: the active-edge sweep of polygons and the row spans of ellipses.
#include "platform/gdi/gdi_scan.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::int64_t kSub = std::int64_t{1} << kGdiSubShift;
constexpr int kChainMaxCoordinate = 1 << 20;   // the chain sweep's points: differences below 2^21, crossings
                                               // in fixed point below 2^53
constexpr int kChainMaxHeight = 1 << 16;       // the chain sweep's rings: at most this many rows from top to bottom,
                                               // so that dy (dy - 1) <= 2^32 for every edge (see below)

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


// The box of count > 0 points, right and bottom inclusive.
GdiRect PointsBox(const GdiPoint* points, int count)
{
    GdiRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}

// The y steps of a ring of at most kStepMaskEdges edges as two masks, bit i for the edge from point i:
// `down` where it goes down, `up` where it goes up (neither: level).
struct GdiRingSteps {
    std::uint64_t down = 0;
    std::uint64_t up = 0;
};
constexpr int kStepMaskEdges = 64;

// The steps of a ring of 4 to kStepMaskEdges points and their box (right and bottom inclusive), four edges
// a step: the y of four points and of the four after them compared lane by lane, the box kept in floats
// (SSE2 has no 32-bit integer min and max). The last four edges, back to point 0, go as one more step (edges
// seen twice set their bits twice). Answers false, with nothing known, for a ring of another size, for a
// ring with a coordinate of 2^24 or more in size, which a float may not hold exactly, and without SSE2.
inline __attribute__((always_inline)) bool ScanSmallRing(const GdiPoint* points, int count, GdiRingSteps& steps,
                                                         GdiRect& box)
{
#if defined(__SSE2__)
    if (count < 4 || count > kStepMaskEdges)
        return false;
    auto load = [points](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + k)); };
    auto ys = [](__m128i a, __m128i b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    __m128 lo = _mm_cvtepi32_ps(load(0)), hi = lo;   // lanes x, y, x, y
    // Edges k..k+3, from the points p0, p2 (two each) with ys y to the points whose ys are next.
    auto visit = [&](int k, __m128i p0, __m128i p2, __m128i y, __m128i next) {
        steps.down |= std::uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(next, y)))) << k;
        steps.up |= std::uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(next, y)))) << k;
        const __m128 f0 = _mm_cvtepi32_ps(p0), f2 = _mm_cvtepi32_ps(p2);
        lo = _mm_min_ps(lo, _mm_min_ps(f0, f2));
        hi = _mm_max_ps(hi, _mm_max_ps(f0, f2));
    };
    for (int i = 0; i + 5 <= count; i += 4) {
        const __m128i p0 = load(i), p2 = load(i + 2);
        visit(i, p0, p2, ys(p0, p2), ys(load(i + 1), load(i + 3)));
    }
    const int k = count - 4;
    const __m128i p0 = load(k), p2 = load(k + 2), y = ys(p0, p2);
    const __m128i next = _mm_or_si128(_mm_srli_si128(y, 4), _mm_slli_si128(_mm_cvtsi32_si128(points[0].y), 12));
    visit(k, p0, p2, y, next);
    lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
    hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
    const __m128 limit = _mm_set1_ps(16777216.0f);   // 2^24: every integer below it in size is a float
    const __m128 outside = _mm_or_ps(_mm_cmple_ps(lo, _mm_sub_ps(_mm_setzero_ps(), limit)), _mm_cmpge_ps(hi, limit));
    if ((_mm_movemask_ps(outside) & 3) != 0)
        return false;
    const __m128i loInt = _mm_cvttps_epi32(lo), hiInt = _mm_cvttps_epi32(hi);
    box = {_mm_cvtsi128_si32(loInt), _mm_cvtsi128_si32(_mm_srli_si128(loInt, 4)), _mm_cvtsi128_si32(hiInt),
           _mm_cvtsi128_si32(_mm_srli_si128(hiInt, 4))};
    return true;
#else
    (void)points;
    (void)count;
    (void)steps;
    (void)box;
    return false;
#endif
}

// Where the ring's stretches begin (see stretchStarts_), from its steps: the first edge that is not level,
// then by turns the first edge after it going up where it goes down, or down where it goes up. Answers how
// many, and in first and last the directions (+1 down, -1 up) of the first and the last, 0 for a flat ring.
inline __attribute__((always_inline)) int StretchStartsOfSteps(const GdiRingSteps& steps, std::int32_t* starts,
                                                                int& first, int& last)
{
    const std::uint64_t moving = steps.down | steps.up;
    if (moving == 0) {
        first = last = 0;
        return 0;
    }
    int at = __builtin_ctzll(moving);
    bool down = ((steps.down >> at) & 1) != 0;
    first = down ? 1 : -1;
    int stretchCount = 0;
    for (;;) {
        starts[stretchCount++] = at;
        const std::uint64_t turning = (down ? steps.up : steps.down) & (~std::uint64_t{0} << at);
        if (turning == 0)
            break;
        at = __builtin_ctzll(turning);
        down = !down;
    }
    last = down ? 1 : -1;
    return stretchCount;
}

// Where the ring's stretches begin (see stretchStarts_), into starts (room for count); answers how many, and
// in first and last the directions (+1 down, -1 up) of the first and the last, 0 for a flat ring. The
// points' coordinates lie within kChainMaxCoordinate, so that their differences fit in 32 bits. Every edge
// is written at the next free place and counted only where a stretch begins: thin outlines turn every few
// points, so the test is made as a value, without a branch to mispredict. `step` is the y step of the last
// edge that is not level (a level edge takes it over), so that an edge begins a stretch where its step's
// sign differs; it starts as the first such edge's step negated, so that that edge begins the first.
inline __attribute__((always_inline)) int FindStretchStarts(const GdiPoint* points, int count, std::int32_t* starts,
                                                             int& first, int& last)
{
    std::int32_t step = 0;
    for (int i = 0; i < count && step == 0; ++i)
        step = points[i].y - points[i + 1 < count ? i + 1 : 0].y;
    first = (step < 0) - (step > 0);
    int stretchCount = 0;
    std::int32_t y = points[0].y;
    auto visit = [&](int i, std::int32_t next) {
        std::int32_t d = next - y;
        d |= step & -static_cast<std::int32_t>(d == 0);
        starts[stretchCount] = i;
        stretchCount += static_cast<std::uint32_t>(d ^ step) >> 31;
        step = d;
        y = next;
    };
    for (int i = 0; i + 1 < count; ++i)
        visit(i, points[i + 1].y);
    visit(count - 1, points[0].y);
    last = (step > 0) - (step < 0);
    return stretchCount;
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

// The row loops write pixels through their sink, and the compiler cannot tell those writes from the sink's
// own fields or the clip's (both could, for all it knows, lie in the pixels): it would read them again
// after every span. The loops therefore take the clip by value and a GdiSolidSpans as a copy in their own
// frame, whose fields stay in registers; any other sink is used in place.
template <class Sink>
struct FrameSink {
    Sink& sink;
};

template <>
struct FrameSink<GdiSolidSpans> {
    GdiSolidSpans sink;
};

template <>
struct FrameSink<GdiMonoSpans> {
    GdiMonoSpans sink;
};

// The spans of a row walk, one row at a time, moved down a row by Next. Over GdiSolidSpans it keeps the
// row's first pixel and adds a stride per row, so a span costs no product; any other sink is given the row.
template <class Sink>
class RowSpans {
public:
    RowSpans(Sink& sink, int y) : sink_(sink), y_(y) {}
    void Span(int x0, int x1) { sink_.Span(y_, x0, x1); }
    void Next() { ++y_; }

private:
    Sink& sink_;
    int y_;
};

template <>
class RowSpans<GdiSolidSpans> {
public:
    RowSpans(const GdiSolidSpans& sink, int y) : sink_(sink), row_(sink.Row(y)), stride_(sink.Stride()) {}
    void Span(int x0, int x1) { sink_.SpanInRow(row_, x0, x1); }
    void Next() { row_ += stride_; }

private:
    GdiSolidSpans sink_;
    std::uint32_t* row_;
    std::ptrdiff_t stride_;
};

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

// A ring of pixel points of moderate size and any shape, as the chains it falls into where its y direction
// turns (horizontal edges cross no row and belong to none). Each row is crossed once by every chain that
// covers it, so the rows are swept as Scan sweeps its active edges, with the chains in place of the edges.
// Each chain's crossings are worked out first, row by row, in one walk down its edges; the sweep then goes
// in runs of rows crossed by the same chains, which change only where a chain begins or ends, and keeps the
// chains crossing a row in order of their crossings. The crossings are Scan's (the ceiling of the rational
// crossing, in pixel units), so the covered pixels are the same.
namespace {

// Cursor is GdiPolygonScanner::ChainCursor.
template <class Cursor>
inline void SortByCrossing(Cursor* across, int n)
{
    for (int i = 1; i < n; ++i) {
        if (*across[i - 1].x <= *across[i].x)
            continue;
        const Cursor c = across[i];
        int j = i;
        for (; j > 0 && *across[j - 1].x > *c.x; --j)
            across[j] = across[j - 1];
        across[j] = c;
    }
}

// Row spans [x0, x1) of a row walk, cut to the clip's columns when Cut (a ring whose columns lie within the
// clip's needs no cut: every crossing lies within its columns).
template <bool Cut, class Sink>
inline void EmitSpan(RowSpans<Sink>& rows, int x0, int x1, const GdiRect& clip)
{
    if constexpr (Cut) {
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right);
    }
    if (x0 < x1)
        rows.Span(x0, x1);
}

// A run of `rowCount` rows crossed by two chains (most runs): a closed ring's two crossings wind oppositely,
// so the inside lies between them, in either order.
template <bool Cut, class Cursor, class Sink>
void SweepRunOfTwo(Cursor* across, int rowCount, const GdiRect& clip, RowSpans<Sink>& rows)
{
    const std::int32_t* const a = across[0].x;
    const std::int32_t* const b = across[1].x;
    for (int k = 0; k < rowCount; ++k, rows.Next())
        EmitSpan<Cut>(rows, std::min(a[k], b[k]), std::max(a[k], b[k]), clip);
    across[0].x += rowCount;
    across[1].x += rowCount;
}

// A run crossed by four chains (a thin outline where it bends back, two lobes side by side). In order of
// their crossings, the inside lies between the first two and between the last two, by the alternate rule
// and by the winding rule alike, unless under the winding rule the first two wind the same way: then the
// count is 2 or -2 between them and the inside runs from the first crossing to the last. The chains come in
// the last run's order; a row where the order breaks has them sorted again and is redone.
template <bool Cut, class Cursor, class Sink>
void SweepRunOfFour(Cursor* across, int rowCount, bool winding, const GdiRect& clip, RowSpans<Sink>& rows)
{
    for (bool orderBroken = false;; orderBroken = true) {
        if (orderBroken)
            SortByCrossing(across, 4);
        const bool joined = winding && across[0].step == across[1].step;
        const std::int32_t *const p0 = across[0].x, *const p1 = across[1].x, *const p2 = across[2].x,
                                  *const p3 = across[3].x;
        int k = 0;
        for (; k < rowCount; ++k, rows.Next()) {
            const std::int32_t x0 = p0[k], x1 = p1[k], x2 = p2[k], x3 = p3[k];
            if (((x1 - x0) | (x2 - x1) | (x3 - x2)) < 0)   // one test for the three (the ceilings lie within 2^21)
                break;
            if (joined) {
                EmitSpan<Cut>(rows, x0, x3, clip);
            } else {
                EmitSpan<Cut>(rows, x0, x1, clip);
                EmitSpan<Cut>(rows, x2, x3, clip);
            }
        }
        for (int i = 0; i < 4; ++i)
            across[i].x += k;
        rowCount -= k;
        if (rowCount == 0)
            return;
    }
}

// A run of `rowCount` rows crossed by `n` chains (at most kChainMaxPoints). The order of the crossings
// changes little from one row to the next: while it holds, the chains that open and close the spans inside
// (by the fill rule's count) stay the same, so they are found once, and each row only checks the order and
// writes the spans; a row where the order breaks has the chains sorted again (by insertion) and is redone.
template <bool Cut, class Cursor, class Sink>
void SweepRun(Cursor* across, int n, int rowCount, int insideMask, const GdiRect& clip, RowSpans<Sink>& rows,
              std::int32_t* spanEnds)
{
    for (;;) {
        SortByCrossing(across, n);
        int spanEndCount = 0;   // spanEnds: the chains opening and closing each span, in pairs
        int winding = 0;
        for (int i = 0; i < n; ++i) {
            const bool wasInside = (winding & insideMask) != 0;
            winding += across[i].step;
            if (wasInside != ((winding & insideMask) != 0))
                spanEnds[spanEndCount++] = i;
        }
        int k = 0;
        for (; k < rowCount; ++k, rows.Next()) {
            std::int32_t steps = 0;   // the neighbours' differences together: negative where one is (no difference
                                      // overflows: the ceilings lie within 2^21)
            for (int i = 1; i < n; ++i)
                steps |= across[i].x[k] - across[i - 1].x[k];
            if (steps < 0)
                break;
            for (int j = 0; j + 1 < spanEndCount; j += 2)
                EmitSpan<Cut>(rows, across[spanEnds[j]].x[k], across[spanEnds[j + 1]].x[k], clip);
        }
        for (int i = 0; i < n; ++i)
            across[i].x += k;
        rowCount -= k;
        if (rowCount == 0)
            return;
    }
}

}  // namespace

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

namespace {

// The top halves of fixed, fixed + slope, ... for n rows into out[0..n), and up to kChainRowSlack values
// past them (the chain's slack, or rows its next edge writes over): four rows to a store, the crossings
// kept in two pairs of 64-bit lanes.
inline void FillEdgeRows(std::int32_t* out, int n, std::int64_t fixed, std::int64_t slope)
{
#if defined(__SSE2__)
    if (n >= 3) {
        __m128i first = _mm_set_epi64x(fixed + slope, fixed);
        __m128i second = _mm_set_epi64x(fixed + 3 * slope, fixed + 2 * slope);
        const __m128i step = _mm_set1_epi64x(4 * slope);
        for (int k = 0; k < n; k += 4) {
            const __m128 tops = _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(3, 1, 3, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_castps_si128(tops));
            first = _mm_add_epi64(first, step);
            second = _mm_add_epi64(second, step);
        }
        return;
    }
#endif
    for (int k = 0; k < n; ++k, fixed += slope)
        out[k] = static_cast<std::int32_t>(fixed >> kGdiFixedShift);
}

}  // namespace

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
        FillEdgeRows(out, rowCount, fixed, slope);
        out += rowCount;
        y = end + 1;
    }
}

// Answers false, having written nothing, when the chains keep more than kChainMaxRows crossings in all
// (their rows and their slack).
template <bool Cut, class Sink>
bool GdiPolygonScanner::ScanChains(const GdiPoint* points, int count, int stretchCount, int firstDir, int lastRow,
                                   GdiFillRule rule, const GdiRect& givenClip, Sink& sink)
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
    ChainCursor* const across = across_.data();
    int acrossCount = 0;
    const int insideMask = rule == GdiFillRule::Winding ? -1 : 1;   // winding: any count; alternate: odd counts
    int next = 0;   // the next chain by first row
    int y = chains[0].firstRow;
    for (;;) {
        for (; next < chainCount && chains[next].firstRow == y; ++next)
            across[acrossCount++] = {chainRows_.data() + chains[next].rowsAt, chains[next].lastRow, chains[next].step};
        if (acrossCount == 0) {
            if (next == chainCount)
                return true;
            y = chains[next].firstRow;
            continue;
        }
        // A run of rows crossed by the same chains: down to the first chain's end, or the row before the next
        // chain begins.
        int until = next < chainCount ? chains[next].firstRow - 1 : lastRow;
        for (int k = 0; k < acrossCount; ++k)
            until = std::min(until, across[k].lastRow);
        RowSpans<Sink> rows(sink, y);
        const int runRows = until - y + 1;
        if (acrossCount == 2)
            SweepRunOfTwo<Cut>(across, runRows, clip, rows);
        else if (acrossCount == 4)
            SweepRunOfFour<Cut>(across, runRows, rule == GdiFillRule::Winding, clip, rows);
        else
            SweepRun<Cut>(across, acrossCount, runRows, insideMask, clip, rows, spanEnds_.data());
        y = until + 1;
        int kept = 0;   // the chains that end at the run's last row leave; the others keep their order
        for (int k = 0; k < acrossCount; ++k) {
            if (across[k].lastRow >= y)
                across[kept++] = across[k];
        }
        acrossCount = kept;
    }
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
