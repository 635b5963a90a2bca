// The table panel peer: scroll bars, scrolling by columns and rows, layout on resize and cell frames.
#include "toolkit/qt/ktk_map_table.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_table.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"

#include <QPointer>
#include <QScrollBar>

// Scrolls a table by whole columns and rows and draws the frames around its cells. Each QScrollBar
// action becomes a scroll code for OnScroll, which sets the table's first column or row, lays the
// table out again and asks for a repaint; OnPaint then starts from that first column and row. The
// bars are children of the panel's window, and placeBars fits them to its edges whenever their
// state or the window's size changes. Scroll bar page steps double as the number of visible
// columns or rows, so SetScrollInfo affects both scrolling and painting.
KtkMapTablePanel::KtkMapTablePanel(KtkPanelBase* table) : KtkMapPanel(table) {}

KtkTablePanel* KtkMapTablePanel::table() const { return static_cast<KtkTablePanel*>(GetOwner()); }

void KtkMapTablePanel::CreatePeerWindow(KtkObjectBase* parent)
{
    // Set before the window is made, so that even a resize during creation counts as the first
    // one.
    firstSizePending_ = 1;
    KtkMapPanel::CreatePeerWindow(parent);
    QWidget* w = GetWindow();
    if (!w)
        return;
    for (bool horizontal : {true, false}) {
        auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, w);
        bar->hide();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, horizontal](int action) {
            // Maps Qt's actions to OnScroll's codes: a single step forward, action 1, becomes code
            // 1, and a step back, action 2, becomes code 0. Action 0 does nothing, hence -1.
            static const int codes[] = {-1, 1, 0, 3, 2, 6, 7, 5};     // QAbstractSlider actions 0..7
            const int code = action >= 0 && action < 8 ? codes[action] : -1;
            // Qt sends actionTriggered before value() changes, so the new place has to be read
            // from sliderPosition().
            if (code >= 0)
                OnScroll(horizontal, code, bar->sliderPosition());
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar, horizontal] {
            OnScroll(horizontal, 4, bar->sliderPosition());
        });
        (horizontal ? horizontal_ : vertical_) = bar;
    }
    KtkTablePanel* t = table();
    if (t->IsScrollable(1)) {
        SetScrollStyle(true, true);
        t->ShowScrollBar(1, 1);
    }
    if (t->IsScrollable(0)) {
        SetScrollStyle(false, true);
        t->ShowScrollBar(0, 1);
    }
    placeBars();
}

void KtkMapTablePanel::SetScrollStyle(bool horizontal, bool on)
{
    if (!hasWindow())
        return;
    (horizontal ? hStyle_ : vStyle_) = on;
    placeBars();
}

void KtkMapTablePanel::ShowScrollBar(bool horizontal, bool show)
{
    if (!hasWindow())
        return;
    (horizontal ? hShown_ : vShown_) = show;
    placeBars();
}

// The bars stand at the bottom and the right edge of the client area.
void KtkMapTablePanel::placeBars()
{
    QWidget* w = GetWindow();
    // Resizes can arrive before CreatePeerWindow has made the bars; there is nothing to place
    // then.
    if (!w || !horizontal_)
        return;
    // A bar appears only when its style is on and it is shown; either one alone leaves it hidden.
    const bool h = hStyle_ && hShown_;
    const bool v = vStyle_ && vShown_;
    const int hh = GetScrollBarThickness(true);
    const int vw = GetScrollBarThickness(false);
    // With both bars 16 thick in a 200 by 100 window, the horizontal one is 184 wide at y = 84 and
    // the vertical one 84 high at x = 184, which leaves the corner between them free.
    horizontal_->setGeometry(0, w->height() - hh, w->width() - (v ? vw : 0), hh);
    vertical_->setGeometry(w->width() - vw, 0, vw, w->height() - (h ? hh : 0));
    horizontal_->setVisible(h);
    vertical_->setVisible(v);
}

int KtkMapTablePanel::GetScrollPage(bool horizontal)
{
    QScrollBar* bar = GetScrollBar(horizontal);
    return bar ? bar->pageStep() : 0;
}

void KtkMapTablePanel::SetScrollInfo(bool horizontal, int maximum, int page, int position)
{
    QScrollBar* bar = GetScrollBar(horizontal);
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    bar->setPageStep(page);
    // The thumb spans a page: the bar's own range ends a page before the maximum.
    bar->setRange(0, std::max(0, maximum + 1 - page));
    // Comes after the range because setValue clamps to it: maximum 9 and page 4 give a range of 0
    // to 6, so position 8 ends up as 6.
    bar->setValue(position);
}

int KtkMapTablePanel::GetScrollBarThickness(bool horizontal)
{
    return horizontal ? (KtkHScrollHeight > 0 ? KtkHScrollHeight : 16) : (KtkVScrollWidth > 0 ? KtkVScrollWidth : 16);
}

void KtkMapTablePanel::OnScroll(bool horizontal, int code, int position)
{
    KtkTablePanel* t = table();
    if (code == 8)
        return;
    const int page = GetScrollPage(horizontal);
    const int count = horizontal ? t->GetColumnCount() : t->GetRowCount();
    const int last = count - page;
    int first = horizontal ? t->GetFirstColumn() : t->GetFirstRow();
    switch (code) {
    case 0:
        first -= 1;
        break;
    case 1:
        first += 1;
        break;
    case 2:
        first -= page;
        break;
    case 3:
        first += page;
        break;
    case 4:
    case 5:
        first = position;
        break;
    case 6:
        first = 0;
        break;
    case 7:
        first = last;
        break;
    default:
        return;
    }
    // With 10 rows and a page of 4 the last first row is 6, so a page down from row 5 gives 9 and
    // is cut to 6. When everything fits, last is 0 or negative, and the outer max must be applied
    // second to give 0.
    first = std::max(std::min(first, last), 0);
    if (horizontal)
        t->SetFirstColumn(first);
    else
        t->SetFirstRow(first);
    // While the thumb is being dragged, code 5, its position is left to Qt; the release arrives as
    // code 4 and sets the bar to the clamped row or column.
    if (code != 5) {
        const QSignalBlocker quiet(GetScrollBar(horizontal));
        GetScrollBar(horizontal)->setValue(first);
    }
    t->Layout();
    if (QWidget* w = GetWindow())
        w->update();
}

void KtkMapTablePanel::OnResized()
{
    placeBars();
    if (firstSizePending_) {
        // The first size is handled twice: once now and once after what it set in motion.
        firstSizePending_ = 0;
        QPointer<QWidget> w = GetWindow();
        // The queued call finds the peer through the window's link instead of capturing this, so a
        // peer that has been unlinked by then is not called. The pending flag is already clear, so
        // the second pass does not queue a third.
        QMetaObject::invokeMethod(w, [w] {
            if (auto* link = dynamic_cast<KtkMapPeerLink*>(w.data()); link && link->linkedPeer)
                static_cast<KtkMapTablePanel*>(link->linkedPeer)->OnResized();
        }, Qt::QueuedConnection);
    }
    table()->Layout();
}

void KtkMapTablePanel::Resize(const KgeoPoint& size)
{
    QWidget* w = GetWindow();
    const QSize before = w ? w->size() : QSize();
    baseResize(size);
    // Qt sends no resize event when the size stays the same, so the layout that OnResized would
    // have done is done here.
    if (w && before == w->size())
        table()->Layout();
}

void KtkMapTablePanel::SetGeometry(const KgeoBox& box)
{
    QWidget* w = GetWindow();
    const QSize before = w ? w->size() : QSize();
    baseSetGeometry(box);
    // A box that only moves the window brings no resize event either, so the table is laid out
    // here.
    if (w && before == w->size())
        table()->Layout();
}

// The frame, the cells' frames (walked as the layout walks them, from the reported margin), then Expose.
void KtkMapTablePanel::OnPaint()
{
    QWidget* w = GetWindow();
    KtkTablePanel* t = table();
    KtkMapPaintWidget(w, KtkMapSysGdiColor(KtkMapColorButtonFace), [&](GdiDC& dc, GdiSurface&) {
        DrawPanelFrame(dc, w->rect());
        const int columns = t->GetColumnCount();
        // Leaves only the drawing function: the panel frame is already drawn and the Expose event
        // is still sent.
        if (columns == 0)
            return;
        KgeoPoint S{0, 0};
        t->GetSize(S);
        KgeoPoint P{0, 0};
        t->AdjustSize(P);
        S.x = std::max(S.x, P.x);
        S.y = std::max(S.y, P.y);
        const int nc = t->IsScrollBarShown(1) ? GetScrollPage(true) : columns;
        const int nr = t->IsScrollBarShown(0) ? GetScrollPage(false) : t->GetRowCount();
        // Spare room is shared equally among the visible columns: 300 available and 260 needed
        // over 4 columns adds 10 to each. A count of 0 skips the division.
        int extraW = nc ? (S.x - P.x) / nc : 0;
        int extraH = nr ? (S.y - P.y) / nr : 0;
        // Stretch modes 2 and 3 keep the column widths and modes 1 and 3 the row heights, so mode
        // 3 stretches neither.
        if (t->GetStretchMode() == 2 || t->GetStretchMode() == 3)
            extraW = 0;
        if (t->GetStretchMode() == 1 || t->GetStretchMode() == 3)
            extraH = 0;
        const int p = t->GetCellInset();
        const int m = t->GetMargin();
        const int title = t->GetBorderStyle() == KtkBorderTitled ? t->GetTitleHeight() : 0;
        int left = m;
        for (int i = 0; i < columns; ++i) {
            // Skipped columns do not advance left, so the first visible column starts at the
            // margin.
            if (i < t->GetFirstColumn())
                continue;
            // The inset counts on both sides: left 2, width 40, extra 10 and inset 3 give right
            // 58, where the next column begins.
            const int right = left + t->GetColumnWidth(i) + extraW + 2 * p;
            int top = m + title;
            for (int j = 0; j < t->GetRowCount(); ++j) {
                if (j < t->GetFirstRow())
                    continue;
                const int bottom = top + t->GetRowHeight(j) + extraH + 2 * p;
                KtkCellAttribElm* cell = t->GetCell(i, j);
                // Cells that start beyond the available size are not framed.
                if (cell && left <= S.x && top <= S.y && cell->frame != 0)
                    KtkMapDrawEdge(dc, {left, top, right, bottom}, KtkMapEdgeOfFrame(cell->frame));
                top = bottom;
            }
            left = right;
        }
    });
    KtkMapSendSimple(KtkEv::Expose, t);
}
