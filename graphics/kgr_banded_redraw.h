// KgrBandedRedraw: a full redraw of a display list into a window device on several threads at once.
//
// The window's frame is cut into horizontal bands of rows. Each band has a window device of its own (a
// band window) that takes over the window's view and attributes and draws into the same frame through a
// drawing context of its own, bounded to the band's rows (GdiDC::SetBounds). Each band replays the whole
// list, skipping the records whose boxes lie clear of its rows grown by a margin, so each band stays in the
// cache and every pixel is painted by one band alone, by the same records in the same order as one thread
// would paint it: the picture is the same, byte for byte, as the window's own DrawAll.
//
// What the bands share is only read while they draw: the records, the context's colour table and its pens
// (made for every colour before the bands start), the view. Texts take turns (KgrDevice::
// SetDrawsBesideOthers). A window that cannot be drawn this way (plane colours or exclusive-or mode, so
// that it draws through its own buffers; a drawing mode set; transforms pushed on the view; no frame) is
// drawn by DrawAll on the calling thread instead.
//
// States: made (no band windows) -> Draw makes the band windows on its first banded call and keeps them
// for later redraws of the same window; they follow the window's state again at every call. The bands
// start with equal rows; after each redraw their edges move so that each would have taken the same time
// (a board's figures are seldom spread evenly over the window).
#pragma once

#include <memory>
#include <vector>

class KgrDisplayList;
class KgrXWindow;

class KgrBandedRedraw {
public:
    // Rows of the margin by which a band's box grows before records are tested against it: the most a
    // record paints outside its own box (line ends, rounding to pixels), with room to spare.
    static constexpr int kMarginRows = 16;
    // Fewer rows than this in a band are not worth a thread.
    static constexpr int kMinimumRows = 32;

    // At most `bands` bands (1: always the calling thread alone).
    KgrBandedRedraw(KgrXWindow& window, int bands);
    ~KgrBandedRedraw();
    KgrBandedRedraw(const KgrBandedRedraw&) = delete;
    KgrBandedRedraw& operator=(const KgrBandedRedraw&) = delete;

    // Clears the window and replays the whole list into it, in one batch; the number of bands used (1 when
    // the window drew alone).
    int Draw(KgrDisplayList& list);
    // The processor time of the slowest band in the last banded redraw: what the redraw takes where each
    // band has a core of its own (0 before any banded redraw).
    double LongestBandSeconds() const;

private:
    struct Band;

    int BandCount() const;
    void MakeBands(int count);
    void Rebalance();

    KgrXWindow& window_;
    int bands_;
    std::vector<std::unique_ptr<Band>> made_;
};
