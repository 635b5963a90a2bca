// The chain sweep of the polygon scanner (gdi_scan.h), shared by the fill (gdi_scan.cpp) and the fill with
// its outline (gdi_scan_outline.cpp): how a ring of pixel points is classified (its box, its steps and where
// its stretches begin), the row writers, and the sweep of its chains row by row. A policy says what a row's
// spans are made of: the fill's crossings, or the outline's runs.
//
// Everything here but the scanner's own member has internal linkage (an unnamed namespace, in this header
// that only the scanner's two files include): each file keeps its own copy, inlined as its own code is, so
// that the fill's sweep is the code it was before the outline shared it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kChainMaxCoordinate = 1 << 20;   // the chain sweep's points: differences below 2^21, crossings
                                               // in fixed point below 2^53
constexpr int kChainMaxHeight = 1 << 16;       // the chain sweep's rings: at most this many rows from top to bottom,
                                               // so that dy (dy - 1) <= 2^32 for every edge (see below)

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

// A ring of pixel points of moderate size and any shape, as the chains it falls into where its y direction
// turns (horizontal edges cross no row and belong to none). Each row is crossed once by every chain that
// covers it, so the rows are swept as Scan sweeps its active edges, with the chains in place of the edges.
// Each chain's crossings are worked out first, row by row, in one walk down its edges; the sweep then goes
// in runs of rows crossed by the same chains, which change only where a chain begins or ends, and keeps the
// chains crossing a row in order of their crossings. The crossings are Scan's (the ceiling of the rational
// crossing, in pixel units), so the covered pixels are the same.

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
template <bool Cut, class Spans, class Cursor, class Sink>
void SweepRunOfTwo(Cursor* across, int rowCount, const Spans spans, const GdiRect& clip, RowSpans<Sink>& rows)
{
    const std::int32_t* const a = across[0].x;
    const std::int32_t* const b = across[1].x;
    for (int k = 0; k < rowCount; ++k, rows.Next())
        spans.template Pair<Cut>(rows, a + k, b + k, clip);
    across[0].x += rowCount;
    across[1].x += rowCount;
}

// A run crossed by four chains (a thin outline where it bends back, two lobes side by side). In order of
// their crossings, the inside lies between the first two and between the last two, by the alternate rule
// and by the winding rule alike, unless under the winding rule the first two wind the same way: then the
// count is 2 or -2 between them and the inside runs from the first crossing to the last. The chains come in
// order of their crossings unless two kept from the last run have crossed since they were last in order (on
// this run's first row, or anywhere in a run of two, which keeps no order); a row where the order breaks has
// them sorted again and is redone.
template <bool Cut, class Spans, class Cursor, class Sink>
void SweepRunOfFour(Cursor* across, int rowCount, bool winding, const Spans spans, const GdiRect& clip,
                    RowSpans<Sink>& rows)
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
                spans.template Between<Cut>(rows, across, 0, 3, k, x0, x3, clip);
            } else {
                spans.template Between<Cut>(rows, across, 0, 1, k, x0, x1, clip);
                spans.template Between<Cut>(rows, across, 2, 3, k, x2, x3, clip);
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
template <bool Cut, class Spans, class Cursor, class Sink>
void SweepRun(Cursor* across, int n, int rowCount, int insideMask, const Spans spans, const GdiRect& clip,
              RowSpans<Sink>& rows, std::int32_t* spanEnds)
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
            for (int j = 0; j + 1 < spanEndCount; j += 2) {
                const int open = spanEnds[j], close = spanEnds[j + 1];
                spans.template Between<Cut>(rows, across, open, close, k, across[open].x[k], across[close].x[k], clip);
            }
        }
        for (int i = 0; i < n; ++i)
            across[i].x += k;
        rowCount -= k;
        if (rowCount == 0)
            return;
    }
}

}  // namespace

// The sweep of the chainCount chains SplitIntoChains made, their rows filled in chainRows_ from their rowsAt:
// down from the first chain's first row to lastRow, in runs of rows crossed by the same chains (a run ends
// where a chain begins or ends), each written by the sweep for its number of chains with `spans`.
template <bool Cut, class Spans, class Sink>
void GdiPolygonScanner::SweepChains(int chainCount, int lastRow, GdiFillRule rule, const GdiRect& givenClip, Sink& sink,
                                    const Spans spans)
{
    const GdiRect clip = givenClip;
    const Chain* const chains = chains_.data();
    ChainCursor* const across = across_.data();
    int acrossCount = 0;
    const int insideMask = rule == GdiFillRule::Winding ? -1 : 1;   // winding: any count; alternate: odd counts
    int next = 0;   // the next chain by first row
    int y = chains[0].firstRow;
    int firstEnd = lastRow;   // the first row on which one of the chains crossing the row ends
    for (;;) {
        // A chain coming in is put in place by its crossing, after those of equal crossings, where the runs' sorts
        // would put it: most runs then find their chains in order and sort none. (The order of equal crossings
        // changes no pixel: the fill has none between them, and the outline's runs that begin there are one blob.)
        for (; next < chainCount && chains[next].firstRow == y; ++next) {
            const ChainCursor entering{chainRows_.data() + chains[next].rowsAt, chains[next].lastRow, chains[next].step};
            int j = acrossCount++;
            for (; j > 0 && *across[j - 1].x > *entering.x; --j)
                across[j] = across[j - 1];
            across[j] = entering;
            firstEnd = std::min(firstEnd, entering.lastRow);
        }
        if (acrossCount == 0) {
            if (next == chainCount)
                return;
            y = chains[next].firstRow;
            continue;
        }
        // A run of rows crossed by the same chains: down to the first chain's end, or the row before the next
        // chain begins.
        const int until = std::min(firstEnd, next < chainCount ? chains[next].firstRow - 1 : lastRow);
        RowSpans<Sink> rows(sink, y);
        const int runRows = until - y + 1;
        if (acrossCount == 2)
            SweepRunOfTwo<Cut>(across, runRows, spans, clip, rows);
        else if (acrossCount == 4)
            SweepRunOfFour<Cut>(across, runRows, rule == GdiFillRule::Winding, spans, clip, rows);
        else
            SweepRun<Cut>(across, acrossCount, runRows, insideMask, spans, clip, rows, spanEnds_.data());
        y = until + 1;
        int kept = 0;   // the chains that end at the run's last row leave; the others keep their order
        firstEnd = lastRow;
        for (int k = 0; k < acrossCount; ++k) {
            if (across[k].lastRow >= y) {
                firstEnd = std::min(firstEnd, across[k].lastRow);
                across[kept++] = across[k];
            }
        }
        acrossCount = kept;
    }
}
