// KgrBandedRedraw: a full redraw of a display list into a window device on several threads at once.
//
// The window's frame is cut into horizontal bands of rows. Each band has a window device of its own (a
// band window) that takes over the window's view and attributes and draws into the same frame through a
// drawing context of its own, bounded to the band's rows (GdiDC::SetBounds). Each band replays the whole
// list, skipping the records whose boxes lie clear of its rows grown by a margin (a narrow one for the
// records whose figures are drawn with a one-pixel pen, kgr_replay.h), so each band stays in the cache
// and every pixel is painted by one band alone, by the same records in the same order as one thread would
// paint it: the picture is the same, byte for byte, as the window's own DrawAll.
//
// Before the bands start, the context's display list is given its record index (kgr_record_index.h) when
// it has none for its present state: each band then passes over the records clear of its rows without
// reading them.
//
// What the bands share is only read while they draw: the records, the context's colour table and its pens
// (made for every colour before the bands start), the view; the bitmap they draw into is written by each
// band in its own rows alone. Texts in a band's own default font draw side by side; those that touch
// what the process shares (framed texts, raster fonts, the font table's fonts) take turns
// (KgrDevice::SetDrawsBesideOthers).
//
// Besides a whole list, a caller's drawing can be banded: a function that draws onto a device through the
// list's keys (DrawDisplayKey and its kin, colours, fills: the viewer's layer drawing). It is called once per
// band with the band window, whose replay box (KgrDevice::SetReplayBox) is the band's rows grown by the
// margin; it must clear what it draws over and touch nothing but the device it is given. Drawn in bands, the
// window's own attributes stay as they were before the call (unless it drew in planes, below).
//
// A window with plane colours draws through its buffers: the bands then draw the base colours alone into
// the window's composite bitmap, each bounded to its rows, and only note what they were asked to do in the
// planes. Clears of planes are done on the window after the bands (they commute with the base colours);
// when a band skipped drawing in a plane, the whole drawing is done again on the window in its planes
// alone, clears and drawing in their order. The window then composites the area the bands drew, as its
// own drawing would have: the same pixels as one thread.
//
// A window that cannot be drawn this way (exclusive-or mode; plane colours while backing store is
// disallowed, so that planes are drawn straight into the frame among the base colours; a drawing mode
// set; transforms pushed on the view; no frame) is drawn by DrawAll on the calling thread instead.
//
// States: made (no band windows) -> Draw makes the band windows on its first banded call and keeps them
// for later redraws of the same window; they follow the window's state again at every call. The bands
// start with rows of equal cost: what the records of the window's display list cost by the rows they span
// and the bands that replay them, margins included (kgr_row_costs.h), else equal rows; after each redraw
// their edges move so that each would have taken the same time (a board's figures are seldom spread
// evenly over the window).
#pragma once

#include "geometry/kgeo_box.h"
#include "graphics/kgr_thread_pool.h"

#include <functional>
#include <memory>
#include <vector>

class KgrDevice;
class KgrDisplayList;
class KgrXWindow;

class KgrBandedRedraw {
public:
    // Rows of the margin by which a band's box grows before records are tested against it: the most a
    // record paints outside its own box (line ends, rounding to pixels), with room to spare.
    static constexpr int kMarginRows = 16;
    // Rows (and columns) of the margin for the records whose figures are painted with a pen one pixel wide
    // (drawing-mode records drawn as figure lists, and oblongs, in the solid style, kgr_replay.h): the
    // rounding of points and widths to pixels, and of the box.
    static constexpr int kPaintedMarginRows = 2;
    // Fewer rows than this in a band are not worth a thread.
    static constexpr int kMinimumRows = 32;

    // At most `bands` bands (1: always the calling thread alone), drawn by the kept threads of
    // KgrThreadPool, the calling one among them.
    KgrBandedRedraw(KgrXWindow& window, int bands);
    ~KgrBandedRedraw();
    KgrBandedRedraw(const KgrBandedRedraw&) = delete;
    KgrBandedRedraw& operator=(const KgrBandedRedraw&) = delete;

    // Clears the window and replays the whole list into it, in one batch; the number of bands used (1 when
    // the window drew alone).
    int Draw(KgrDisplayList& list);
    // The caller's drawing in bands, in one batch of the window; on the window itself when it draws alone.
    // The number of bands used.
    // The tasks of `beside` (the caller's readying of the drawing) are done first, in the pool run that finds
    // the rows' costs when the bands are made, else in a run of their own.
    using Drawing = std::function<void(KgrDevice& device)>;
    int Draw(const Drawing& drawing, const KgrBesideWork& beside = {});
    // The processor time of each band in the last banded redraw, top band first (empty before any).
    std::vector<double> BandSeconds() const;

private:
    struct Band;

    int BandCount() const;
    // Readies the bands for a banded redraw of `count` bands: each band's boxes of records, the bands' order;
    // does the tasks of `beside`.
    void PrepareBands(int count, const KgrBesideWork& beside);
    // The bands are drawn by the kept threads (the calling one among them); then, when a band skipped drawing
    // in a plane, `drawPlanes` draws on the window in its planes alone; then the window's bands rebalance.
    void DrawBands(const std::function<void(Band&)>& draw, const std::function<void()>& drawPlanes);
    // Makes the bands unless they are made; the tasks of `beside` are done in the run that finds the rows'
    // costs of new bands. Whether they were done.
    bool MakeBands(int count, const KgrBesideWork& beside);
    void Rebalance();
    // Moves the bands' edges to KgrEdgesOfEvenCost of `cost`, where it gives any.
    void CutByCost(const std::vector<double>& cost);
    // Moves the bands' edges to `edges` (one more than the bands), where it holds any.
    void CutAt(const std::vector<int>& edges);

    KgrXWindow& window_;
    int bands_;
    std::vector<std::unique_ptr<Band>> made_;
};

// The edges of `bands` bands over the rows of `cost` (one value per row), each band holding about an equal
// share of the total (off by at most the costliest row where the height allows) and at least `leastRows`
// rows: edges[0] is 0, edges[bands] the row count, and each edge at least `leastRows` below the one
// before. Empty when the rows cost nothing in all or are fewer than bands * leastRows.
std::vector<int> KgrEdgesOfEvenCost(const std::vector<double>& cost, int bands, int leastRows);
