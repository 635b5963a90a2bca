// The fill and the closed outline of a ring in one colour, in one pass (GdiPolygonScanner::ScanRingWithOutline):
// each row's pixels of the two written together from the outline's runs (gdi_outline_rows.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_chain_sweep.h"
#include "platform/gdi/gdi_outline_rows.h"
#include "platform/gdi/gdi_scan.h"

namespace {

// The fill and the outline in one colour (gdi_outline_rows.h): the chains are taken in order of their runs'
// first pixels, which the sweep keeps in place of crossings, and a group from a chain that opens the fill to
// the one that closes it is one run, from the first's first pixel to the last pixel furthest right of the
// group's runs. The runs' last pixels lie hiAt after their first pixels in chainRows_.
struct OutlineSpans {
    std::ptrdiff_t hiAt;

    template <bool Cut, class Sink>
    void Pair(RowSpans<Sink>& rows, const std::int32_t* a, const std::int32_t* b, const GdiRect&) const
    {
        rows.Span(std::min(a[0], b[0]), std::max(a[hiAt], b[hiAt]) + 1);
    }
    template <bool Cut, class Cursor, class Sink>
    void Between(RowSpans<Sink>& rows, const Cursor* across, int open, int close, int k, int xOpen, int,
                 const GdiRect&) const
    {
        std::int32_t hi = across[open].x[k + hiAt];
        for (int i = open + 1; i <= close; ++i)
            hi = std::max(hi, across[i].x[k + hiAt]);
        rows.Span(xOpen, hi + 1);
    }
};

}  // namespace

// The ring's box and stretches are found as ScanRing finds them. A monotone ring (two stretches, or three
// whose first and last join round the ring's end) is two chains between one top vertex and one bottom vertex,
// each row one span between their runs; any other is swept as chains, each chain's rows reaching down to its
// bottom vertex's row (its slack takes that row and the two values the runs' writes reach past it there).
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
    // The outline's bottom row and right column are the box's own: all inside the clip.
    if (box.left < clip.left || box.right >= clip.right || box.top < clip.top || box.bottom >= clip.bottom ||
        box.left <= -kChainMaxCoordinate || box.right >= kChainMaxCoordinate || box.top <= -kChainMaxCoordinate ||
        box.bottom >= kChainMaxCoordinate || box.bottom - box.top > kGdiOutlineMaxHeight)
        return false;
    if (stretchStarts_.size() <= kChainMaxPoints)
        stretchStarts_.resize(kChainMaxPoints + 1);
    std::int32_t* const starts = stretchStarts_.data();
    int first = 0, last = 0;
    const int stretchCount = stepsKnown ? StretchStartsOfSteps(steps, starts, first, last)
                                        : FindStretchStarts(points, count, starts, first, last);
    if (stretchCount == 0)
        return false;   // flat: no row to sweep, its outline alone
    if (stretchCount <= 3) {   // the stretch taken (the middle one of three) begins and ends at the two vertices
        const int taken = stretchCount == 3 ? 1 : 0;
        const bool down = (taken == 0 ? first : -first) > 0;
        const int top = starts[down ? taken : taken + 1];
        const int rowCount = box.bottom - box.top + 1;
        const std::size_t room = static_cast<std::size_t>(rowCount) + kChainRowSlack;
        if (chainRows_.size() < 4 * room)
            chainRows_.resize(4 * room);
        std::int32_t* const loA = chainRows_.data();
        std::int32_t* const hiA = loA + room;
        std::int32_t* const loB = hiA + room;
        std::int32_t* const hiB = loB + room;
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

template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSolidSpans&);
template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiMonoSpans&);
template bool GdiPolygonScanner::ScanRingWithOutline(const GdiPoint*, int, GdiFillRule, const GdiRect&, GdiSpanSink&);
