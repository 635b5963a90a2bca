// Scan conversion of the raster engine: polygons and ellipses become horizontal spans of pixels.
//
// Polygons. GdiPolygonScanner takes closed rings in sub-pixel units (1/16 pixel, so that the geometric
// pen's half widths land exactly; integer points are simply scaled) and emits, row by row, the spans of
// pixels whose top-left corner lies inside the area under the alternate or the winding rule. A crossing
// at x covers the pixels from ceil(x) on, so a left edge through a corner includes it and a right edge
// excludes it; a row y is scanned at the height of the pixels' top edges, so the top edge of an area is in
// and the bottom edge out: a rectangle (l, t)-(r, b) covers exactly [l, r) x [t, b).
// Crossings are exact rational values: the first row of an edge is computed in 128 bits and later rows
// step by quotient and remainder in 64 bits, so coordinates anywhere in the 32-bit range are safe. Only
// rows inside the clip rectangle are visited. A ring and its cosmetic outline in one colour can be written
// together, each row's pixels of the two at once (ScanRingWithOutline, gdi_scan_outline.cpp).
//
// Ellipses. GdiEllipseSpans gives the span of each row of the ellipse inscribed in a box [l, r) x [t, b):
// the pixels whose centres lie inside the ellipse of semi-axes (r - l) / 2 and (b - t) / 2 about the box
// centre, and at least the middle pixel (or two) of every row, so that the shape touches all four sides.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_fixed_rows.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_types.h"

constexpr int kGdiSubShift = 4;   // sub-pixel units per pixel: 1 << kGdiSubShift

struct GdiSubPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Receives spans [x0, x1) of row y, rows in increasing order.
class GdiSpanSink {
public:
    virtual void Span(int y, int x0, int x1) = 0;

protected:
    ~GdiSpanSink() = default;
};

// The span sink of the common fill: one colour copied into a 32-bit surface, written in place (no virtual
// call, so the scanner's row loops and the fill inline together). The scanner's row walks keep the start of
// the current row themselves (Row, then a stride per row) and write through SpanInRow, without a product
// per span.
class GdiSolidSpans {
public:
    GdiSolidSpans(std::uint32_t* pixels, int stride, std::uint32_t colour) : pixels_(pixels), stride_(stride), colour_(colour) {}
    void Span(int y, int x0, int x1) { SpanInRow(Row(y), x0, x1); }
    std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    std::ptrdiff_t Stride() const { return stride_; }
    void SpanInRow(std::uint32_t* row, int x0, int x1) const
    {
        std::uint32_t* at = row + x0;
        // The rows below are most likely next and cover about the same columns: their cache lines are
        // asked for now, so that their misses overlap this row's (addresses only, never dereferenced).
        const auto ahead = reinterpret_cast<std::uintptr_t>(at) + 2 * sizeof(std::uint32_t) * static_cast<std::uintptr_t>(stride_);
        __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
        const int n = x1 - x0;
        if (static_cast<unsigned>(n - 1) < 2) {   // the rows of thin outlines: one or two pixels, without a count
            at[0] = colour_;
            at[n - 1] = colour_;
            return;
        }
        GdiFillPixels(at, n, colour_);
    }

private:
    std::uint32_t* pixels_;
    int stride_;
    std::uint32_t colour_;
};

// The span sink of a solid fill of a 1-bit surface (a plane or a mask), one byte a pixel: the byte value
// copied over the run, written in place like GdiSolidSpans.
class GdiMonoSpans {
public:
    GdiMonoSpans(std::uint8_t* bytes, int stride, std::uint8_t value) : bytes_(bytes), stride_(stride), value_(value) {}
    void Span(int y, int x0, int x1)
    {
        if (x1 > x0)
            std::memset(bytes_ + static_cast<std::ptrdiff_t>(y) * stride_ + x0, value_, static_cast<std::size_t>(x1 - x0));
    }

private:
    std::uint8_t* bytes_;
    int stride_;
    std::uint8_t value_;
};

class GdiPolygonScanner {
public:
    void Clear() { edges_.clear(); }
    void AddRing(const GdiPoint* points, int count);        // pixel points, scaled to sub-pixels
    void AddSubRing(const GdiSubPoint* points, int count);  // sub-pixel points
    // Emits the spans of the rings added since the last Clear, cut to the clip rectangle. The sink is
    // GdiSpanSink, GdiSolidSpans or GdiMonoSpans.
    template <class Sink>
    void Scan(GdiFillRule rule, const GdiRect& clip, Sink& sink);
    // One ring of pixel points: a ring that is monotone in y (every row meets it in one span, as the
    // outlines of wide lines, circles and boxes are) takes a walk down its two sides; a ring of
    // another shape (the outline of a thin track that folds back on itself) of moderate size is swept as
    // the chains it falls into where its y direction turns (unless its chains keep more than
    // kChainMaxRows crossings in all); any other goes through Clear, AddRing and Scan. All give the same
    // pixels. When `box` is given and the scan looked at every point (most rings: it stops early only on a
    // ring of many points that is not monotone, or on an empty clip; a ring of fewer than three points is
    // not scanned), *box receives the points' box, right and bottom inclusive, and ScanRing answers true.
    template <class Sink>
    bool ScanRing(const GdiPoint* points, int count, GdiFillRule rule, const GdiRect& clip, Sink& sink,
                  GdiRect* box = nullptr);
    // One ring of pixel points and its closed cosmetic outline in one colour (the pixels of GdiDC's solid
    // pen, every edge without its last pixel), written together as each row's runs of the two
    // (gdi_outline_rows.h), most rows one span, cut to the clip's rows and columns. Taken for a ring the chain
    // sweep takes, within kGdiOutlineMaxHeight rows and not flat, and for any ring within those limits whose box
    // misses the clip (nothing written); answers false, having written nothing, for any other (the caller fills it and draws
    // its outline apart).
    template <class Sink>
    bool ScanRingWithOutline(const GdiPoint* points, int count, GdiFillRule rule, const GdiRect& clip, Sink& sink);

private:
    // ScanRingWithOutline of a ring whose box, right and bottom inclusive, reaches into the clip and past it;
    // its stretchCount stretches begin at stretchStarts_, the first going `first` (+1 down, -1 up).
    template <class Sink>
    bool ScanRingAcrossClip(const GdiPoint* points, int count, int stretchCount, int first, GdiFillRule rule,
                            const GdiRect& clip, const GdiRect& box, Sink& sink);
    // Room in chainRows_ for the runs of a ring's two chains, `room` rows each: A's first and last pixels, then B's.
    struct TwoChainRuns {
        std::int32_t *loA, *hiA, *loB, *hiB;
    };
    TwoChainRuns RoomForTwoChains(std::size_t room);
    struct Edge {
        std::int64_t yTop;      // sub-pixel y of the upper end
        std::int64_t yBottom;   // sub-pixel y of the lower end
        std::int64_t x0, y0;    // the upper end
        std::int64_t dx, dy;    // lower end minus upper end; dy > 0
        int winding;            // +1 downwards in the ring's order, -1 upwards
        // Row state: the covered pixels start at xCeil; xRem in [0, 16 dy) is what the rational crossing
        // lacks to reach the next ceiling.
        std::int64_t xCeil;
        std::int64_t xRem;
        std::int64_t stepQuot, stepRem;   // per row: 16 dx as quotient and remainder of 16 dy (-1: not yet)
        int lastRow;                      // the last row the edge covers
    };

    // One y-monotone chain of a ring (consecutive edges all going down, or all going up, in the ring's
    // order), from its top vertex down to its bottom one. Pixel units. Its crossings with the rows it covers
    // inside the clip are worked out in one walk down its edges before the rows are swept (FillChainRows),
    // so that the sweep meets a change only where a chain begins or ends, not at every vertex.
    struct Chain {
        std::int32_t at;         // its top vertex
        std::int32_t step;       // +1 forwards round the ring (the chain goes down: winding +1), -1 backwards
        std::int32_t firstRow;   // its first row inside the clip
        std::int32_t lastRow;    // its last row inside the clip
        std::int32_t rowsAt;     // where its crossings begin in chainRows_, one a row from firstRow (and
                                 // kChainRowSlack after them)
    };
    // A chain crossing the rows being swept: its crossing with the current row, and those below it.
    struct ChainCursor {
        const std::int32_t* x;   // the crossing's ceiling on the current row (with the outline, the first pixel
                                 // of the chain's run there); x[k] is k rows below
        std::int32_t lastRow;
        std::int32_t step;
    };
    static constexpr int kChainMaxPoints = 256;
    // The most crossings the chain sweep keeps for one ring (a megabyte): a ring whose chains need more
    // (their rows and their slack) is rare enough to go through the general sweep.
    static constexpr int kChainMaxRows = 1 << 18;
    static constexpr int kChainRowSlack = 3;   // room after each chain's crossings for a fill four rows wide

    // Cut: whether spans are cut to the clip's columns (the ring's columns are not all within them).
    // stretchCount stretches begin at stretchStarts_, the first going firstDir (+1 down, -1 up).
    // ScanChains answers false, having written nothing, when the ring's chains keep more than kChainMaxRows
    // crossings (their rows and kChainRowSlack each).
    template <bool Cut, class Sink>
    bool ScanChains(const GdiPoint* points, int count, int stretchCount, int firstDir, int lastRow, GdiFillRule rule,
                    const GdiRect& clip, Sink& sink);
    int SplitIntoChains(const GdiPoint* points, int stretchCount, int firstDir, int lastRow, const GdiRect& clip,
                        int& rowCount);
    // Spans: what a row's spans are made of, the fill's crossings or the outline's runs (gdi_chain_sweep.h).
    template <bool Cut, class Spans, class Sink>
    void SweepChains(int chainCount, int lastRow, GdiFillRule rule, const GdiRect& clip, Sink& sink, Spans spans);
    void FillChainRows(const Chain& chain, const GdiPoint* points, int count);
    void AddEdge(const GdiSubPoint& a, const GdiSubPoint& b);
    static Edge MakeEdge(const GdiSubPoint& a, const GdiSubPoint& b);
    static void StartEdgeAt(Edge& e, int row);
    static void StepEdge(Edge& e);

    std::vector<Edge> edges_;
    std::vector<Edge*> order_;    // edges by first row
    std::vector<Edge*> active_;   // edges crossing the current row, sorted by xCeil
    // ScanRing: where the ring's stretches begin, found first, its turns then counted from them. A stretch
    // is a maximal run of consecutive edges going one way in y (level edges inside it belong to it), taken in
    // the ring's order from point 0 and from its first edge that is not level; it ends where the next one
    // begins, the edges between its last edge that is not level and there being level. Their directions
    // alternate, so the first's is all that is kept. Sized to kChainMaxPoints + 1 at the first ring: a ring
    // has at most one stretch an edge, and SplitIntoChains puts one more after the last.
    std::vector<std::int32_t> stretchStarts_;
    std::vector<Chain> chains_;        // ScanChains: the ring's chains that reach into the clip, by first row
                                       // (sized to kChainMaxPoints at the first sweep; SplitIntoChains answers
                                       // how many are in use)
    std::vector<ChainCursor> across_;   // ScanChains: the chains crossing the current row, by crossing (as many)
    std::vector<std::int32_t> spanEnds_;   // ScanChains: the chains that open and close a run's spans (as many)
    std::vector<std::int32_t> chainRows_;   // ScanChains: the chains' crossings, row by row (grown to the largest
                                            // ring's, at most kChainMaxRows); with the outline, their runs' first
                                            // pixels in their place and their last pixels after them
};

// Spans of the ellipse inscribed in [l, r) x [t, b) for the rows firstRow..lastRow (inside t..b-1):
// spanLeft/spanRight receive the inclusive ends of each row, at index y - firstRow. The box must not be
// empty.
void GdiEllipseSpans(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, int firstRow, int lastRow,
                     std::vector<std::int64_t>& spanLeft, std::vector<std::int64_t>& spanRight);
