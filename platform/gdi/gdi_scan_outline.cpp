// The fill and the closed outline of a ring in one colour, in one pass (GdiPolygonScanner::ScanRingWithOutline):
// each row's pixels of the two written together from the outline's runs (gdi_outline_rows.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_chain_sweep.h"
#include "platform/gdi/gdi_outline_rows.h"
#include "platform/gdi/gdi_scan.h"

namespace {

// A row's span of fill and outline [x0, x1), cut to the clip's columns when Cut (a ring across the clip's
// edges); a ring inside the clip needs no cut, and its runs are never empty.
template <bool Cut, class Sink>
inline void OutlineSpan(RowSpans<Sink>& rows, int x0, int x1, const GdiRect& clip)
{
    if constexpr (Cut)
        EmitSpan<true>(rows, x0, x1, clip);
    else
        rows.Span(x0, x1);
}

// The fill and the outline in one colour (gdi_outline_rows.h): the chains are taken in order of their runs'
// first pixels, which the sweep keeps in place of crossings, and a group from a chain that opens the fill to
// the one that closes it is one run, from the first's first pixel to the last pixel furthest right of the
// group's runs. The runs' last pixels lie hiAt after their first pixels in chainRows_.
struct OutlineSpans {
    std::ptrdiff_t hiAt;

    template <bool Cut, class Sink>
    void Pair(RowSpans<Sink>& rows, const std::int32_t* a, const std::int32_t* b, const GdiRect& clip) const
    {
        OutlineSpan<Cut>(rows, std::min(a[0], b[0]), std::max(a[hiAt], b[hiAt]) + 1, clip);
    }
    template <bool Cut, class Cursor, class Sink>
    void Between(RowSpans<Sink>& rows, const Cursor* across, int open, int close, int k, int xOpen, int,
                 const GdiRect& clip) const
    {
        std::int32_t hi = across[open].x[k + hiAt];
        for (int i = open + 1; i <= close; ++i)
            hi = std::max(hi, across[i].x[k + hiAt]);
        OutlineSpan<Cut>(rows, xOpen, hi + 1, clip);
    }
};

// The vertex the two chains of a ring of at most three stretches begin from, its top: the stretch taken (the
// middle one of three) begins and ends at the two vertices.
inline int TwoChainsTop(const std::int32_t* starts, int stretchCount, int first)
{
    const int taken = stretchCount == 3 ? 1 : 0;
    const bool down = (taken == 0 ? first : -first) > 0;
    return starts[down ? taken : taken + 1];
}

// The rows firstRow..lastRow of a monotone ring whose box begins on row `top`: each one span between the runs of
// its two chains (A and B, their first and last pixels row by row from the top), cut to the clip's columns.
template <class Sink>
void MonotoneRows(RowSpans<Sink>& rows, int top, int firstRow, int lastRow, const std::int32_t* loA,
                  const std::int32_t* hiA, const std::int32_t* loB, const std::int32_t* hiB, const GdiRect& clip)
{
    for (int k = firstRow - top; k <= lastRow - top; ++k, rows.Next())
        EmitSpan<true>(rows, std::min(loA[k], loB[k]), std::max(hiA[k], hiB[k]) + 1, clip);
}

// The chains' rows cut to firstRow..lastRow, their runs kept from their top vertices on: a chain wholly above
// or below them leaves, one reaching above them begins at firstRow, further into its runs, and one reaching
// below ends at lastRow. They stay in order of first rows (those cut at the top all begin on firstRow, the
// others on it or below). Answers how many are kept. Chain is GdiPolygonScanner::Chain.
template <class Chain>
int CutChainRows(Chain* chains, int chainCount, int firstRow, int lastRow)
{
    int kept = 0;
    for (int k = 0; k < chainCount; ++k) {
        Chain chain = chains[k];
        if (chain.lastRow < firstRow || chain.firstRow > lastRow)
            continue;
        if (chain.firstRow < firstRow) {
            chain.rowsAt += firstRow - chain.firstRow;
            chain.firstRow = firstRow;
        }
        chain.lastRow = std::min(chain.lastRow, lastRow);
        chains[kept++] = chain;
    }
    return kept;
}

// Whether a box, right and bottom inclusive, misses the clip (or the clip is empty).
inline bool BoxMissesClip(const GdiRect& box, const GdiRect& clip)
{
    return clip.IsEmpty() || box.right < clip.left || box.left >= clip.right || box.bottom < clip.top ||
           box.top >= clip.bottom;
}

}  // namespace

inline GdiPolygonScanner::TwoChainRuns GdiPolygonScanner::RoomForTwoChains(std::size_t room)
{
    if (chainRows_.size() < 4 * room)
        chainRows_.resize(4 * room);
    std::int32_t* const loA = chainRows_.data();
    return {loA, loA + room, loA + 2 * room, loA + 3 * room};
}

// The ring's box and stretches are found as ScanRing finds them. A monotone ring (two stretches, or three
// whose first and last join round the ring's end) is two chains between one top vertex and one bottom vertex,
// each row one span between their runs; any other is swept as chains, each chain's rows reaching down to its
// bottom vertex's row (its slack takes that row and the two values the runs' writes reach past it there). A
// ring across the clip's edges is left to ScanRingAcrossClip.
template <class Sink>
bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint* points, int count, GdiFillRule rule, const GdiRect& clip,
                                            Sink& givenSink)
{
    FrameSink<Sink> frame{givenSink};
    if (count < 3 || count > kChainMaxPoints)
        return false;
    GdiRingSteps steps;
    GdiRect box;
    const bool stepsKnown = ScanSmallRing(points, count, steps, box);
    if (!stepsKnown)
        box = PointsBox(points, count);
    if (box.left <= -kChainMaxCoordinate || box.right >= kChainMaxCoordinate || box.top <= -kChainMaxCoordinate ||
        box.bottom >= kChainMaxCoordinate || box.bottom - box.top > kGdiOutlineMaxHeight)
        return false;
    // The outline's bottom row and right column are the box's own.
    const bool across = box.left < clip.left || box.right >= clip.right || box.top < clip.top || box.bottom >= clip.bottom;
    if (across && BoxMissesClip(box, clip))
        return true;   // every pixel of fill and outline lies in the box
    if (stretchStarts_.size() <= kChainMaxPoints)
        stretchStarts_.resize(kChainMaxPoints + 1);
    std::int32_t* const starts = stretchStarts_.data();
    int first = 0, last = 0;
    const int stretchCount = stepsKnown ? StretchStartsOfSteps(steps, starts, first, last)
                                        : FindStretchStarts(points, count, starts, first, last);
    if (stretchCount == 0)
        return false;   // flat: no row to sweep, its outline alone
    if (across)
        return ScanRingAcrossClip(points, count, stretchCount, first, rule, clip, box, frame.sink);
    if (stretchCount <= 3) {   // monotone: two chains from its top
        const int top = TwoChainsTop(starts, stretchCount, first);
        const int rowCount = box.bottom - box.top + 1;
        const auto [loA, hiA, loB, hiB] = RoomForTwoChains(static_cast<std::size_t>(rowCount) + kChainRowSlack);
        GdiChainOutlineRuns(points, count, top, 1, loA, hiA);
        GdiChainOutlineRuns(points, count, top, -1, loB, hiB);
        RowSpans<Sink> rows(frame.sink, box.top);
        for (int k = 0; k < rowCount; ++k, rows.Next())
            rows.Span(std::min(loA[k], loB[k]), std::max(hiA[k], hiB[k]) + 1);
        return true;
    }
    int rowCount = 0;
    const int chainCount = SplitIntoChains(points, stretchCount, first, box.bottom - 1, clip, rowCount);
    if (rowCount > kChainMaxRows)
        return false;
    if (chainRows_.size() < 2 * static_cast<std::size_t>(rowCount))
        chainRows_.resize(2 * static_cast<std::size_t>(rowCount));
    for (int k = 0; k < chainCount; ++k) {
        Chain& chain = chains_[static_cast<std::size_t>(k)];
        ++chain.lastRow;
        std::int32_t* const lo = chainRows_.data() + chain.rowsAt;
        GdiChainOutlineRuns(points, count, chain.at, chain.step, lo, lo + rowCount);
    }
    SweepChains<false>(chainCount, box.bottom, rule, clip, frame.sink, OutlineSpans{rowCount});
    return true;
}

// A ring whose box (within the one pass's limits) reaches into the clip and past it, its stretches found
// (stretchCount of them in stretchStarts_, the first going `first`), as ScanRingWithOutline draws one inside
// it, but only the clip's rows firstRow..lastRow written (a band's rows, a window's), each row's span cut to
// the clip's columns (always: the sweep of the rings inside the clip then has one caller, inlined). The
// chains' runs are worked out only as far as those rows need: each chain keeps room for all its rows, as
// inside the clip, so that its rows lie where the sweep looks for them.
// Out of line: rare beside the rings inside the clip, whose path stays as short as it was.
template <class Sink>
__attribute__((noinline)) bool GdiPolygonScanner::ScanRingAcrossClip(const GdiPoint* points, int count,
                                                                     int stretchCount, int first, GdiFillRule rule,
                                                                     const GdiRect& clip, const GdiRect& box,
                                                                     Sink& sink)
{
    const int firstRow = std::max(box.top, clip.top);
    const int lastRow = std::min(box.bottom, clip.bottom - 1);
    const std::int32_t* const starts = stretchStarts_.data();
    if (stretchCount <= 3) {
        const int top = TwoChainsTop(starts, stretchCount, first);
        const auto [loA, hiA, loB, hiB] =
            RoomForTwoChains(static_cast<std::size_t>(box.bottom - box.top + 1) + kChainRowSlack);
        GdiChainOutlineRunsWithin(points, count, top, 1, firstRow, lastRow, loA, hiA);
        GdiChainOutlineRunsWithin(points, count, top, -1, firstRow, lastRow, loB, hiB);
        RowSpans<Sink> rows(sink, firstRow);
        MonotoneRows(rows, box.top, firstRow, lastRow, loA, hiA, loB, hiB, clip);
        return true;
    }
    int rowCount = 0;
    const GdiRect fromTop{clip.left, box.top, clip.right, clip.bottom};   // every chain from its top vertex
    int chainCount = SplitIntoChains(points, stretchCount, first, box.bottom - 1, fromTop, rowCount);
    if (rowCount > kChainMaxRows)
        return false;
    if (chainRows_.size() < 2 * static_cast<std::size_t>(rowCount))
        chainRows_.resize(2 * static_cast<std::size_t>(rowCount));
    for (int k = 0; k < chainCount; ++k)
        ++chains_[static_cast<std::size_t>(k)].lastRow;
    chainCount = CutChainRows(chains_.data(), chainCount, firstRow, lastRow);
    for (int k = 0; k < chainCount; ++k) {
        const Chain& chain = chains_[static_cast<std::size_t>(k)];
        // Its runs are written from its top vertex's row on.
        std::int32_t* const lo = chainRows_.data() + chain.rowsAt - (chain.firstRow - points[chain.at].y);
        GdiChainOutlineRunsWithin(points, count, chain.at, chain.step, chain.firstRow, chain.lastRow, lo,
                                  lo + rowCount);
    }
    if (chainCount == 0)
        return true;
    SweepChains<true>(chainCount, lastRow, rule, clip, sink, OutlineSpans{rowCount});
    return true;
}

template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSolidSpans&);
template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiMonoSpans&);
template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSpanSink&);
