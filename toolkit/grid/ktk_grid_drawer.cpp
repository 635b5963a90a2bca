// The drawer's painting of whole areas: the shared colours, the area repaint with its scroll bars, the
// header background, the grid lines, the cell pass, single cells, strips and attached widgets.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_session.h"

#include <algorithm>

namespace {

// Paints a grid in layers, each over the one before. PaintArea measures the columns and rows from
// the first layout line to the client's edge, sets the scroll bars from that, then lays down
// header background, grid lines, cells and the current-cell marker. The column, row and header
// repaints only work out a strip and hand it to PaintArea, while PaintCell and RepaintCellLook go
// straight to PaintCellContents. The measuring, line and cell passes walk the same order from
// firstColumn_ and firstRow_ with the same 6 extra pixels per line, so a change to one must be
// made in all three.
KtkColor* sessionColor(const char* name)
{
    KtkSession* session = KtkGetSession();
    // The session's colour is copied, so the shared table holds an object of its own; without a
    // session the entry is a default-built colour.
    return new KtkColor(session ? *session->GetDefaultColor(name) : KtkColor());
}

KtkGridColors* sharedColors = nullptr;

void makeSharedColors(KtkGridBase* widget)
{
    if (sharedColors)
        return;
    // The values are matched to the fields of KtkGridColors by position, and all have the same
    // type, so a swapped pair would still compile.
    sharedColors = new KtkGridColors{new KtkColor("gray80"),
                                     sessionColor("DefaultForeground"),
                                     new KtkColor(*widget->GetBackground()),
                                     sessionColor("DefaultBackground"),
                                     sessionColor("DefaultTopShadow"),
                                     sessionColor("DefaultBottomShadow"),
                                     new KtkColor(*widget->GetFocus()),
                                     new KtkColor("Gray90"),
                                     new KtkColor("lightblue")};
}

}  // namespace

// Dereferences the pointer unchecked: a drawer must have been constructed before the first call.
const KtkGridColors& KtkGridSharedColors() { return *sharedColors; }

KtkGridDrawer::KtkGridDrawer(KtkGrid* grid) : grid_(grid), widget_(grid->Widget())
{
    makeSharedColors(widget_);
}

KtkGridDrawer::~KtkGridDrawer()
{
    // An edit interrupted by the grid's destruction is not committed.
    if (editor_) {
        // The member is cleared before the editor goes, so whatever asks for Editor() during the
        // deletion finds none.
        KtkWidgetBase* editor = editor_;
        editor_ = nullptr;
        editor->DeleteSelf();
    }
    if (hoverZone_ == ColumnBorder || hoverZone_ == RowBorder) {
        if (KtkCursor* cursor = widget_->PopCursor())
            cursor->DeleteSelf();
    }
}

// ---- small helpers ----

KtkGridCellSet& KtkGridDrawer::cells() const { return *grid_->CellSet(); }
KgeoPoint KtkGridDrawer::clientSize() const { return widget_->ShownSize(); }
int KtkGridDrawer::lc() const { return cells().HeaderColumnLimit(); }
int KtkGridDrawer::lr() const { return cells().HeaderRowLimit(); }
int KtkGridDrawer::headerColumns() const { return cells().VisibleHeaderColumnCount(); }
int KtkGridDrawer::headerRows() const { return cells().VisibleHeaderRowCount(); }
int KtkGridDrawer::width(int column) const { return cells().GetColumnWidthAt(column); }
int KtkGridDrawer::height(int row) const { return cells().GetRowHeightAt(row); }
int KtkGridDrawer::lineHeight() const { return widget_->LineHeight(); }
int KtkGridDrawer::charWidth() const { return widget_->CharWidth(); }
KtkGridCell& KtkGridDrawer::cellAt(int column, int row) const { return *cells().GetCellAt(column, row); }

void KtkGridDrawer::setColor(KtkColor* color) { widget_->SetForeground(*color); }
void KtkGridDrawer::line(int x1, int y1, int x2, int y2) { widget_->DrawLine({x1, y1}, {x2, y2}); }
void KtkGridDrawer::fill(int x1, int y1, int x2, int y2) { widget_->FillRectangle(KgeoBox(x1, y1, x2, y2)); }
void KtkGridDrawer::outline(int x1, int y1, int x2, int y2) { widget_->DrawRectangle(KgeoBox(x1, y1, x2, y2)); }

void KtkGridDrawer::polyline(std::initializer_list<KgeoPoint> points)
{
    widget_->DrawPolyline(points.begin(), static_cast<int>(points.size()));
}

// ---- the area repaint ----

void KtkGridDrawer::updateScrollBar(int axis, bool needed, int walkedEnd, int limit, int index, int first, int count)
{
    if (!needed) {
        widget_->HideScrollBar(axis);
        return;
    }
    // The last walked line ends exactly at the edge, or all remaining lines fit: the thumb covers one more.
    if (limit >= walkedEnd)
        ++index;
    const int n = index - first;
    widget_->ShowScrollBar(axis);
    widget_->SetScrollRange(axis, 0, count);
    widget_->SetPageStep(axis, n == 1 ? 1 : n - 1);
    widget_->SetPageSize(axis, n);
    widget_->SetScrollPosition(axis, first);
}

void KtkGridDrawer::PaintArea(const KgeoPoint& client, int x1, int y1, int x2, int y2)
{
    widget_->BeginDraw();
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    // The old marker is taken off before the clip is set, so it goes as a whole even when only a
    // strip is repainted.
    DrawCurrentMarker(currentColumn, currentRow, 0);
    if (x2 == -1)
        x2 = client.x;
    if (y2 == -1)
        y2 = client.y;
    widget_->SetClip(KgeoBox(x1, y1, x2, y2));
    widget_->ClearAll();

    // Column pass: the columns that start inside the client, and where the selectable area begins.
    const int columns = cells().VisibleColumnCount();
    int w = 0, column = firstLayoutColumn(), boundaryX = KtkGridNoCell;
    for (;; column = nextColumn(column)) {
        // Tested before the loop can break, so the boundary is also found when the first
        // selectable column starts right at the edge or there are no data columns. With one
        // unselectable header column of width 50, w is 56 here and boundaryX becomes 57.
        if (boundaryX == KtkGridNoCell && column >= lc())
            boundaryX = w + 1;
        if (column >= columns || w >= client.x)
            break;
        w += width(column) + 6;
    }
    // The unselectable headers alone fill the client, so their background takes its full width.
    if (boundaryX == KtkGridNoCell)
        boundaryX = client.x;
    // A bar is needed once the view is scrolled, when a column is cut, or when columns remain
    // after an exact fit. In a client 200 wide, two columns of 100 pixels need none if they are
    // the only ones, but do if there is a third.
    const bool horizontal = firstColumn_ > 0 || (w >= client.x && (w > client.x || column < columns));
    updateScrollBar(1, horizontal, w, client.x, column, firstColumn_, columns);

    // Row pass, the same downwards.
    const int rows = cells().VisibleRowCount();
    int h = 0, row = firstLayoutRow(), boundaryY = KtkGridNoCell;
    for (;; row = nextRow(row)) {
        if (boundaryY == KtkGridNoCell && row >= lr())
            boundaryY = h + 1;
        if (row >= rows || h >= client.y)
            break;
        h += height(row) + 6;
    }
    if (boundaryY == KtkGridNoCell)
        boundaryY = client.y;
    const bool vertical = firstRow_ > 0 || (h >= client.y && (h > client.y || row < rows));
    updateScrollBar(0, vertical, h, client.y, row, firstRow_, rows);

    widget_->SetLineWidth(1);
    widget_->SetTextAlign(KtkTextTop);
    PaintHeaderBackground(boundaryX, boundaryY, w + 1, h + 1);
    // The lines end at the last cell or at the area's edge, whichever comes first, so the space
    // beyond the cells stays empty.
    DrawGridLines(std::min(w, x2), std::min(h, y2), x1, y1);
    PaintCells(w, h, x1, y1);
    // Must follow PaintCells, which resets the clip: the marker is drawn whole, although it may
    // reach outside the repainted strip.
    DrawCurrentMarker(currentColumn, currentRow, 1);
    widget_->EndDraw();
    // Attached widgets are redrawn only after the grid's own drawing has ended. Their places are
    // not changed here; PlaceAttachedWidgets does that.
    for (const KtkGridAttachment& a : grid_->Attachments()) {
        if (a.widget->IsVisible())
            a.widget->Redraw();
    }
}

void KtkGridDrawer::PaintHeaderBackground(int boundaryX, int boundaryY, int right, int bottom)
{
    setColor(KtkGridSharedColors().headerBackground);
    // Two overlapping bands form the header: this one runs down the full height at the left, the
    // next across the full width at the top.
    fill(0, 0, boundaryX, bottom);
    fill(0, 0, right, boundaryY);
}

void KtkGridDrawer::DrawGridLines(int right, int bottom, int x1, int y1)
{
    const KtkGridColors& colors = KtkGridSharedColors();
    setColor(colors.bottomShadow);
    line(0, 0, 0, bottom);
    int sepX = KtkGridNoCell, sepY = KtkGridNoCell;
    bool switched = false;
    int e = 0;
    for (int c = firstLayoutColumn(); c < cells().VisibleColumnCount(); c = nextColumn(c)) {
        // The colour changes before a line can be skipped, so a strip that starts further right
        // still gets the right colour.
        if (!switched && c >= lc()) {
            setColor(colors.gridLine);
            switched = true;
        }
        e += width(c) + 6;
        if (e < x1)
            continue;
        if (e > right)
            break;
        // With a limit of 0 all header columns are unselectable and their last edge is an ordinary
        // line. Otherwise selectable header columns border on the data, and that edge is put aside
        // for the separator.
        if (c == -1 && lc() != 0)
            sepX = e;
        else
            line(e, y1, e, bottom + 1);
    }
    setColor(colors.bottomShadow);
    line(0, 0, right, 0);
    switched = false;
    e = 0;
    for (int r = firstLayoutRow(); r < cells().VisibleRowCount(); r = nextRow(r)) {
        if (!switched && r >= lr()) {
            setColor(colors.gridLine);
            switched = true;
        }
        e += height(r) + 6;
        if (e < y1)
            continue;
        if (e > bottom)
            break;
        if (r == -1 && lr() != 0)
            sepY = e;
        else
            line(x1, e, right + 1, e);
    }
    setColor(colors.foreground);
    // The separators come after both sets of lines, or the row lines would cross the vertical one.
    // Each is two pixels thick, on the edge and the pixel before it.
    if (sepX != KtkGridNoCell) {
        line(sepX, y1, sepX, bottom);
        line(sepX - 1, y1, sepX - 1, bottom);
    }
    if (sepY != KtkGridNoCell) {
        line(x1, sepY, right, sepY);
        line(x1, sepY - 1, right, sepY - 1);
    }
}

void KtkGridDrawer::PaintCells(int right, int bottom, int x1, int y1)
{
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    int x = 0;
    for (int c = firstLayoutColumn(); c < columns; c = nextColumn(c)) {
        const int cellRight = x + width(c) + 6;
        // Columns that end at or before x1 only move x on. With x1 at 120 and columns of 56
        // pixels, those ending at 56 and 112 are skipped and painting starts at x = 112. The last
        // column is never skipped.
        if (nextColumn(c) < columns && cellRight <= x1) {
            x = cellRight;
            continue;
        }
        int y = 0;
        for (int r = firstLayoutRow(); r < rows; r = nextRow(r)) {
            const int cellBottom = y + height(r) + 6;
            if (nextRow(r) < rows && cellBottom <= y1) {
                y = cellBottom;
                continue;
            }
            // PaintArea passes the ends of the walked cells as right and bottom, not those of the
            // area, so cells beyond a strip are painted too and the clip confines them.
            PaintCellContents(c, r, x, y, 0);
            y = cellBottom;
            if (y >= bottom)
                break;
        }
        x = cellRight;
        if (x >= right)
            break;
    }
    widget_->ResetClip();
}

// ---- single cells and strips ----

void KtkGridDrawer::PaintCell(int column, int row)
{
    KgeoPoint origin;
    // Leaves before BeginDraw, so BeginDraw and EndDraw stay paired.
    if ((cellAt(column, row).flags & KtkGridCovered) || !CellOrigin(column, row, origin))
        return;
    const int x = origin.x, y = origin.y, w = width(column), h = height(row);
    widget_->BeginDraw();
    // The cell's old contents are wiped with the same background that an area repaint would give
    // it.
    if (isUnselectableHeader(column, row)) {
        setColor(KtkGridSharedColors().headerBackground);
        fill(x + 1, y + 1, x + w + 6, y + h + 6);
    } else {
        widget_->ClearBox(KgeoBox(x + 1, y + 1, x + w + 6, y + h + 6));
    }
    PaintCellContents(column, row, x, y, 0);
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    // Wiping the cell also took the marker off, so it is put back if this is the current cell.
    if (currentColumn == column && currentRow == row)
        DrawCurrentMarker(column, row, 1);
    widget_->EndDraw();
}

void KtkGridDrawer::RepaintCellLook(int column, int row, int unselectedLook)
{
    KgeoPoint origin;
    if (CellOrigin(column, row, origin))
        PaintCellContents(column, row, origin.x, origin.y, unselectedLook);
}

void KtkGridDrawer::RepaintColumn(int column)
{
    // Only the x of the origin is used, so any row in view will do; without rows nothing is
    // painted.
    const int r0 = widget_->IsScrollBarShown(0) ? widget_->GetScrollPosition(0) : 0;
    KgeoPoint origin;
    // A column of width 50 with its origin at 56 repaints x from 57 to 112, over the client's full
    // height.
    if (r0 < cells().VisibleRowCount() && CellOrigin(column, r0, origin))
        PaintArea(clientSize(), origin.x + 1, 0, origin.x + width(column) + 6, -1);
}

void KtkGridDrawer::RepaintRow(int row)
{
    const int c0 = widget_->IsScrollBarShown(1) ? widget_->GetScrollPosition(1) : 0;
    KgeoPoint origin;
    if (c0 < cells().VisibleColumnCount() && CellOrigin(c0, row, origin))
        PaintArea(clientSize(), 0, origin.y + 1, -1, origin.y + height(row) + 6);
}

void KtkGridDrawer::RepaintHeaders(int columns, int rows)
{
    const KgeoPoint client = clientSize();
    if (columns == 1 && lc() > -headerColumns()) {
        int s = 0;
        // Adds 7 a column where the layout takes 6, so the strip reaches slightly past the
        // headers: widths 40 and 30 give 84, while the columns end at 82.
        for (int c = -headerColumns(); c < lc(); ++c)
            s += width(c) + 7;
        PaintArea(client, 0, 0, s, client.y);
    }
    if (rows == 1 && lr() > -headerRows()) {
        int s = 0;
        for (int r = -headerRows(); r < lr(); ++r)
            s += height(r) + 7;
        PaintArea(client, 0, 0, client.x, s);
    }
}

void KtkGridDrawer::RepaintSelectedCells()
{
    const KgeoPoint* list = cells().GetSelectionList();
    // Look 1 shows the cells as unselected although they are still in the selection list, which is
    // not changed here.
    for (int i = 0; i < cells().GetSelectionCount(); ++i)
        RepaintCellLook(list[i].x, list[i].y, 1);
}

void KtkGridDrawer::PlaceAttachedWidgets()
{
    for (const KtkGridAttachment& a : grid_->Attachments()) {
        KgeoPoint origin;
        // With its first cell in view, a widget gets the full size of its range, even where that
        // runs past the client.
        if (CellOrigin(a.column1, a.row1, origin)) {
            int right = origin.x, bottom = origin.y;
            for (int c = a.column1; c <= a.column2; ++c)
                right += width(c) + 6;
            for (int r = a.row1; r <= a.row2; ++r)
                bottom += height(r) + 6;
            a.widget->SetGeometry(KgeoBox(origin.x + 1, origin.y + 1, right, bottom));
            a.widget->Show();
            a.widget->Redraw();
        } else if (CellOrigin(a.column2, a.row2, origin)) {
            const int right = origin.x + width(a.column2) + 6;
            const int bottom = origin.y + height(a.row2) + 6;
            // The first cell is out of view, so the box is built backwards from the last cell and
            // stops at the first scrolled-to line. For columns 2 to 4 of 50 pixels each, scrolled
            // to 3 without headers, right is 100 and left goes from 101 to 51 to 1.
            int left = right + 1, top = bottom + 1;
            for (int c = a.column2; c >= a.column1; --c) {
                left -= width(c) + 6;
                if (c == firstColumn_)
                    break;
            }
            for (int r = a.row2; r >= a.row1; --r) {
                top -= height(r) + 6;
                if (r == firstRow_)
                    break;
            }
            a.widget->SetGeometry(KgeoBox(left, top, right, bottom));
            a.widget->Show();
        } else {
            // Neither corner cell has an origin, so the widget is hidden.
            a.widget->SetGeometry(KgeoBox(0, 0, 0, 0));
            a.widget->Hide();
        }
    }
}
