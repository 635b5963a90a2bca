// The drawer's geometry and movement: cell origins and hit tests, scrolling by copying pixels, automatic
// scrolling while dragging, whole-column and whole-row selection, the rectangle selection and the arrow
// keys.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"

#include <algorithm>

// ---- origins and hits ----

int KtkGridDrawer::CellOrigin(int column, int row, KgeoPoint& origin)
{
    // Walks the laid-out columns and then the rows, adding each size plus 6 pixels, until it
    // reaches the cell. With columns of 50 and 80 before it, the third column starts at 56 + 86 =
    // 142. It returns 0 and leaves origin untouched when the walk passes the client edge or never
    // meets the index, so a caller that ignores the result must preset origin, as AutoScroll does.
    const KgeoPoint client = clientSize();
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    int x = 0;
    int c = firstLayoutColumn();
    for (; c < columns && c != column; c = nextColumn(c)) {
        x += width(c) + 6;
        if (x > client.x)
            return 0;
    }
    if (c != column || c >= columns)
        return 0;
    int y = 0;
    int r = firstLayoutRow();
    for (; r < rows && r != row; r = nextRow(r)) {
        y += height(r) + 6;
        if (y > client.y)
            return 0;
    }
    if (r != row || r >= rows)
        return 0;
    origin = {x, y};
    return 1;
}

// The inverse of CellOrigin, using the same walk. A cell owns its 6 extra pixels too, so
// neighbouring cells leave no gap between them. The outputs are written only when both a column
// and a row are hit; a point past the last column or row returns 0.
int KtkGridDrawer::HitTest(const KgeoPoint& p, int& column, int& row)
{
    const KgeoPoint client = clientSize();
    if (p.x < 0 || p.y < 0 || p.x > client.x || p.y > client.y)
        return 0;
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    int hitColumn = KtkGridNoCell, hitRow = KtkGridNoCell;
    int x = 0;
    for (int c = firstLayoutColumn(); c < columns && x <= client.x; c = nextColumn(c)) {
        const int next = x + width(c) + 6;
        if (p.x >= x && p.x < next) {
            hitColumn = c;
            break;
        }
        x = next;
    }
    int y = 0;
    for (int r = firstLayoutRow(); r < rows && y <= client.y; r = nextRow(r)) {
        const int next = y + height(r) + 6;
        if (p.y >= y && p.y < next) {
            hitRow = r;
            break;
        }
        y = next;
    }
    if (hitColumn == KtkGridNoCell || hitRow == KtkGridNoCell)
        return 0;
    column = hitColumn;
    row = hitRow;
    return 1;
}

// ---- scrolling ----

void KtkGridDrawer::ScrollTo(int axis, int position)
{
    // An open edit is ended even when the position turns out to be unchanged.
    EndEdit(1);
    if (axis == 1) {
        if (position == firstColumn_)
            return;
        // The scroll below moves pixels that are already on screen, so the feedback is redrawn
        // with 0 before the move and with 1 after it; otherwise its old image could be copied
        // along with the cells.
        RedrawFillFeedback(0);
        ScrollToColumn(position);
        RedrawFillFeedback(1);
    } else {
        if (position == firstRow_)
            return;
        RedrawFillFeedback(0);
        ScrollToRow(position);
        RedrawFillFeedback(1);
    }
}

// Brings target to the place right after the header columns. Pixels that stay visible are copied
// and only the uncovered strip is painted; when nothing useful can be copied, the area is
// repainted. The target is clamped to 0 through columns - 1, or to 0 in a grid with no columns.
void KtkGridDrawer::ScrollToColumn(int target)
{
    const KgeoPoint s = clientSize();
    const int columns = cells().VisibleColumnCount();
    target = target < 1 ? 0 : std::min(target, std::max(columns - 1, 0));
    if (target == firstColumn_)
        return;
    // Header columns have the negative indexes from -headerColumns() to -1 and do not scroll, so
    // their total width is where the moving part begins.
    int hw = 0;
    for (int c = -headerColumns(); c < 0; ++c)
        hw += width(c) + 6;
    if (target < firstColumn_) {
        // The headers alone are wider than the view, so there are no scrolled pixels to copy.
        if (hw > s.x) {
            firstColumn_ = target;
            PaintArea(s, 0, 0, -1, -1);
            PlaceAttachedWidgets();
            return;
        }
        // Scrolling left uncovers the columns from target up to the old first one. Going from
        // column 4 to 2 with widths 50 and 80 gives a shift of 56 + 86 = 142. The sum needs the
        // old firstColumn_, so it is taken before the assignment.
        int shift = 0;
        for (int c = target; c < firstColumn_; ++c)
            shift += width(c) + 6;
        widget_->BeginDraw();
        widget_->CopyArea(KgeoBox(hw, 0, s.x, s.y), {hw + shift, 0});
        firstColumn_ = target;
        // Paints the uncovered strip and one pixel more, where it meets the copied cells.
        PaintArea(s, hw, 0, hw + shift + 1, -1);
        widget_->EndDraw();
        PlaceAttachedWidgets();
        return;
    }
    // Scrolling right: the columns from target on move left to where firstColumn starts.
    const int dest = hw;
    // src is where the target column stands now. The sum stops once it is past the client edge,
    // since the exact distance no longer matters then.
    int src = dest;
    for (int c = firstColumn_; c < target && src <= s.x; ++c)
        src += width(c) + 6;
    // The target column is not on screen yet, so there is nothing to copy and everything right of
    // the headers is painted anew.
    if (src > s.x) {
        firstColumn_ = target;
        PaintArea(s, hw, 0, -1, -1);
        PlaceAttachedWidgets();
        return;
    }
    widget_->BeginDraw();
    widget_->CopyArea(KgeoBox(src, 0, s.x, s.y), {dest, 0});
    // The copy leaves a strip of this width stale at the right edge. With headers of 40 and one
    // column of 94 scrolled off, src is 140, dest is 40 and shift is 100; in a client 500 wide,
    // painting starts at 400.
    const int shift = src - dest;
    firstColumn_ = target;
    PaintArea(s, s.x - shift, 0, -1, -1);
    PlaceAttachedWidgets();
    int total = 0;
    for (int r = firstLayoutRow(); r < cells().VisibleRowCount() && total < s.y; r = nextRow(r))
        total += height(r) + 6;
    // The copied pixels bring an ordinary column boundary to dest, where the boundary between
    // headers and cells belongs, so that line is drawn again in its own colour.
    setColor(lc() != 0 ? KtkGridSharedColors().foreground : KtkGridSharedColors().bottomShadow);
    line(dest, 0, dest, std::min(total + 1, s.y));   // to the last row's line, as a full paint draws it
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    // Column -1 is the header column that touches the line just drawn, so a current cell there
    // gets its marker drawn again on top.
    if (currentColumn == -1)
        DrawCurrentMarker(currentColumn, currentRow, 1);
    widget_->EndDraw();
}

// The same method as ScrollToColumn, turned to rows: header rows stay, the rows below them are
// copied up or down, and the uncovered strip is painted.
void KtkGridDrawer::ScrollToRow(int target)
{
    const KgeoPoint s = clientSize();
    const int rows = cells().VisibleRowCount();
    target = target < 1 ? 0 : std::min(target, std::max(rows - 1, 0));
    if (target == firstRow_)
        return;
    int hh = 0;
    for (int r = -headerRows(); r < 0; ++r)
        hh += height(r) + 6;
    // Scrolling up: the rows from target to the old first row are uncovered below the headers, and
    // the rest moves down by their total height.
    if (target < firstRow_) {
        if (hh > s.y) {
            firstRow_ = target;
            PaintArea(s, 0, 0, -1, -1);
            PlaceAttachedWidgets();
            return;
        }
        int shift = 0;
        for (int r = target; r < firstRow_; ++r)
            shift += height(r) + 6;
        widget_->BeginDraw();
        widget_->CopyArea(KgeoBox(0, hh, s.x, s.y), {0, hh + shift});
        firstRow_ = target;
        PaintArea(s, 0, hh, -1, hh + shift + 1);
        widget_->EndDraw();
        PlaceAttachedWidgets();
        return;
    }
    // Scrolling down: the target row moves up to dest. If it lies below the client area, all rows
    // under the headers are painted instead of copied.
    const int dest = hh;
    int src = dest;
    for (int r = firstRow_; r < target && src <= s.y; ++r)
        src += height(r) + 6;
    if (src > s.y) {
        firstRow_ = target;
        PaintArea(s, 0, hh, -1, -1);
        PlaceAttachedWidgets();
        return;
    }
    widget_->BeginDraw();
    widget_->CopyArea(KgeoBox(0, src, s.x, s.y), {0, dest});
    const int shift = src - dest;
    firstRow_ = target;
    PaintArea(s, 0, s.y - shift, -1, -1);
    PlaceAttachedWidgets();
    int total = 0;
    for (int c = firstLayoutColumn(); c < cells().VisibleColumnCount() && total < s.x; c = nextColumn(c))
        total += width(c) + 6;
    // As in ScrollToColumn, the line under the header rows is drawn again, and then the marker of
    // a current cell in row -1, which touches that line.
    setColor(lr() != 0 ? KtkGridSharedColors().foreground : KtkGridSharedColors().bottomShadow);
    line(0, dest, std::min(total + 1, s.x), dest);
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    if (currentRow == -1)
        DrawCurrentMarker(currentColumn, currentRow, 1);
    widget_->EndDraw();
}

// Scrolls by one line when the dragging pointer has left the cells, then continues the drag from a
// point inside them. Nothing happens while the current cell is a header cell. One call moves along
// one axis at most, and the horizontal direction is tested first.
void KtkGridDrawer::AutoScroll(const KgeoPoint& p, int horizontal, int vertical)
{
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    if (currentColumn < 0 || currentRow < 0)
        return;
    const KgeoPoint s = clientSize();
    // The origin of the first scrolled cell lies past the headers; it stays at 0, 0 if CellOrigin
    // finds no visible cell there.
    KgeoPoint first{0, 0};
    CellOrigin(firstColumn_, firstRow_, first);
    const bool h = horizontal && widget_->IsScrollBarShown(1);
    const bool v = vertical && widget_->IsScrollBarShown(0);
    KgeoPoint target;
    int axis, step;
    if (h && p.x > s.x) {
        // Each target lies one pixel inside the edge that was crossed, because HitTest rejects
        // points outside the client area.
        target = {s.x - 1, p.y}, axis = 1, step = 1;
    } else if (h && p.x < first.x) {
        target = {first.x + 1, p.y}, axis = 1, step = -1;
    } else if (v && p.y > s.y) {
        target = {p.x, s.y - 1}, axis = 0, step = 1;
    } else if (v && p.y < 0) {
        target = {p.x, first.y + 1}, axis = 0, step = -1;
    } else {
        return;
    }
    // The scroll bar decides how far a line goes. If its position does not change, it has reached
    // its end, and neither the cells nor the pointer are moved.
    const int before = widget_->GetScrollPosition(axis);
    if (step > 0)
        widget_->LineForward(axis);
    else
        widget_->LineBack(axis);
    const int after = widget_->GetScrollPosition(axis);
    if (after == before)
        return;
    if (axis == 1)
        ScrollToColumn(after);
    else
        ScrollToRow(after);
    // The pointer is put back inside the view, so it has to cross the edge again before another
    // step is made.
    widget_->WarpPointer(target);
    Drag(target);
}

// ---- whole columns and rows ----

void KtkGridDrawer::SelectColumn(int column, int setCurrent, int clear, int moveCurrent)
{
    // Selects the column from its topmost header row to its last row. Unless clear is 1, the
    // selection made so far is kept and the column is added to it.
    const int rows = cells().VisibleRowCount();
    if (!grid_->ColumnHeaderSelecting() || rows == 0 || column < lc() || column >= cells().VisibleColumnCount())
        return;
    if (clear == 1)
        grid_->ClearSelection();
    cells().SelectRange(column, -headerRows(), column, rows - 1);
    // The current cell moves only when both flags are 1, and then to the first uncovered row at or
    // below the top of the view.
    if (setCurrent == 1 && moveCurrent == 1) {
        const int row = firstUnhiddenRowOf(column);
        if (row != KtkGridNoCell)
            grid_->SetCurrentCell(column, row, 1, 0);
    }
    KgeoPoint origin;
    // Only a column that is on screen needs painting. The strip is 8 pixels wider than the column,
    // which takes in its 6 extra pixels and 2 of its neighbour.
    if (CellOrigin(column, firstRow_, origin)) {
        const KgeoPoint client = clientSize();
        PaintArea(client, origin.x, 0, origin.x + width(column) + 8, client.y);
    }
}

// The counterpart of SelectColumn: it selects the row including its header cells and looks for the
// new current cell from the first scrolled column onwards.
void KtkGridDrawer::SelectRow(int row, int setCurrent, int clear, int moveCurrent)
{
    const int columns = cells().VisibleColumnCount();
    if (!grid_->RowHeaderSelecting() || columns == 0 || row < lr() || row >= cells().VisibleRowCount())
        return;
    if (clear == 1)
        grid_->ClearSelection();
    cells().SelectRange(-headerColumns(), row, columns - 1, row);
    if (setCurrent == 1 && moveCurrent == 1) {
        const int column = firstUnhiddenColumnOf(row);
        if (column != KtkGridNoCell)
            grid_->SetCurrentCell(column, row, 1, 0);
    }
    KgeoPoint origin;
    if (CellOrigin(firstColumn_, row, origin)) {
        const KgeoPoint client = clientSize();
        PaintArea(client, 0, origin.y, client.x, origin.y + height(row) + 8);
    }
}

// The search starts at the first scrolled row, never in the header rows, and does not go back to
// rows above the view. It returns KtkGridNoCell when all the remaining cells are covered.
int KtkGridDrawer::firstUnhiddenRowOf(int column) const
{
    for (int r = std::max(firstRow_, 0); r < cells().VisibleRowCount(); ++r) {
        if (!(cellAt(column, r).flags & KtkGridCovered))
            return r;
    }
    return KtkGridNoCell;
}

int KtkGridDrawer::firstUnhiddenColumnOf(int row) const
{
    for (int c = std::max(firstColumn_, 0); c < cells().VisibleColumnCount(); ++c) {
        if (!(cellAt(c, row).flags & KtkGridCovered))
            return c;
    }
    return KtkGridNoCell;
}

// ---- the rectangle selection ----

void KtkGridDrawer::ExtendSelectionTo(int column, int row)
{
    // Without a previous rectangle, given by the anchor and the last drag end, there is nothing to
    // compare the new one with.
    if (!anchor_.IsSet() || !dragEnd_.IsSet() || anchor_.row == KtkGridNoCell || dragEnd_.row == KtkGridNoCell)
        return;
    auto inside = [](int c, int r, int c1, int r1, int c2, int r2) {
        return c >= std::min(c1, c2) && c <= std::max(c1, c2) && r >= std::min(r1, r2) && r <= std::max(r1, r2);
    };
    const int a = anchor_.column, b = anchor_.row;
    const int oc = dragEnd_.column, orow = dragEnd_.row;
    // The loops run over the smallest range that holds both the old and the new rectangle, but
    // change only cells that lie in exactly one of them. With the anchor at 1,1 and the end going
    // from 3,2 to 2,3, the cells 3,1 and 3,2 are deselected, 1,3 and 2,3 are selected, and the
    // rest are not redrawn.
    const int left = std::min({a, oc, column}), right = std::max({a, oc, column});
    const int top = std::min({b, orow, row}), bottom = std::max({b, orow, row});
    widget_->BeginDraw();
    for (int c = left; c <= right; ++c) {
        for (int r = top; r <= bottom; ++r) {
            const bool inOld = inside(c, r, a, b, oc, orow);
            const bool inNew = inside(c, r, a, b, column, row);
            if (inOld == inNew || !grid_->IsValidCell(c, r))
                continue;
            cells().SelectCell(inNew ? 1 : 0, c, r);
            RepaintCellLook(c, r, inNew ? 0 : 1);
        }
    }
    widget_->EndDraw();
}

// ---- arrow keys ----

namespace {

// Check and option cells count as filled even without text, so a Control jump stops at them.
bool isFilled(const KtkGridCell& cell)
{
    return (cell.text && *cell.text) || cell.type == KtkGridCheck || cell.type == KtkGridOption;
}

}  // namespace

// Moves the current cell by one step, or with Control to the next filled cell. A move onto a
// covered cell is dropped, not carried on to the cell beyond.
void KtkGridDrawer::MoveCurrent(int key, int state)
{
    int c = 0, r = 0;
    grid_->GetCurrentCell(c, r);
    if (c == KtkGridNoCell || c < lc() || r < lr())
        return;
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    if (state == KtkModControl) {
        int tc = c, tr = r;
        switch (key) {
        case KtkKeyRight:
            // The jump ends at a filled cell or at the last column, filled or not.
            for (tc = std::min(c + 1, columns - 1); tc < columns - 1 && !isFilled(cellAt(tc, r)); ++tc) {}
            break;
        case KtkKeyLeft:
            // The loop stops at column 0, so header columns are entered only by the single step
            // from column 0, and only if lc() is negative. From column 5 with text only in column
            // 2, it passes 4 and 3 and ends at 2.
            for (tc = std::max(c - 1, lc()); tc > 0 && !isFilled(cellAt(tc, r)); --tc) {}
            break;
        case KtkKeyDown:
            for (tr = std::min(r + 1, rows - 1); tr < rows - 1 && !isFilled(cellAt(c, tr)); ++tr) {}
            break;
        case KtkKeyUp:
            for (tr = std::max(r - 1, lr()); tr > 0 && !isFilled(cellAt(c, tr)); --tr) {}
            break;
        default:
            return;
        }
        if (cellAt(tc, tr).flags & KtkGridCovered)
            return;
        grid_->SetCurrentCell(tc, tr, 1, 0);
        if (tc >= 0 && widget_->IsScrollBarShown(1) && (key == KtkKeyLeft || key == KtkKeyRight))
            grid_->MakeColumnVisible(tc);
        if (tr >= 0 && widget_->IsScrollBarShown(0) && (key == KtkKeyUp || key == KtkKeyDown))
            grid_->MakeRowVisible(tr);
        return;
    }
    KgeoPoint origin;
    if (!CellOrigin(c, r, origin)) {
        // The current cell is scrolled away: it comes back into view, and the key does nothing more.
        int nc = c, nr = r;
        // Header indexes are kept; others are pulled into the page. With first column 10 and a
        // page of 8, column 3 becomes 10 and column 30 becomes 10 + 8 - 2 = 16.
        if (c >= 0)
            nc = c < firstColumn_ ? firstColumn_ : std::min(c, firstColumn_ + widget_->GetPageSize(1) - 2);
        if (r >= 0)
            nr = r < firstRow_ ? firstRow_ : std::min(r, firstRow_ + widget_->GetPageSize(0) - 2);
        grid_->SetCurrentCell(std::max(nc, lc()), std::max(nr, lr()), 1, 0);
        return;
    }
    int tc = c, tr = r;
    if (key == KtkKeyUp && r > lr())
        --tr;
    else if (key == KtkKeyDown && r < rows - 1)
        ++tr;
    else if (key == KtkKeyLeft && c > lc())
        --tc;
    else if (key == KtkKeyRight && c < columns - 1)
        ++tc;
    else
        return;
    if (cellAt(tc, tr).flags & KtkGridCovered)
        return;
    if (state == KtkModShift) {
        // The extension compares against the old dragEnd_, so dragEnd_ may only be updated
        // afterwards; otherwise both rectangles would be equal and no cell would change.
        ExtendSelectionTo(tc, tr);
        dragEnd_ = {tc, tr};
    } else {
        // A move without Shift collapses the rectangle to the new cell, which becomes the anchor
        // for later Shift moves.
        anchor_ = dragEnd_ = {tc, tr};
        grid_->ClearSelection();
        grid_->SelectCell(1, tc, tr);
        grid_->RedrawCell(tc, tr);
    }
    grid_->SetCurrentCell(tc, tr, 1, 0);
    if (key == KtkKeyDown && tr == rows - 1) {
        grid_->MakeRowVisible(tr);
    } else if ((key == KtkKeyLeft || key == KtkKeyRight) && tc == columns - 1) {
        grid_->MakeColumnVisible(tc);
    } else if (!CellOrigin(tc, tr, origin)) {
        if (key == KtkKeyLeft || key == KtkKeyRight)
            grid_->MakeColumnVisible(tc);
        else
            grid_->MakeRowVisible(tr);
    } else {
        const KgeoPoint client = clientSize();
        // The cell starts inside the view but runs past its bottom, so one line is scrolled. A row
        // that is already first is left alone, since scrolling on would push it out of view.
        if (tr != firstRow_ && origin.y + height(tr) + 6 > client.y && widget_->IsScrollBarShown(0)) {
            widget_->LineForward(0);
            ScrollToRow(widget_->GetScrollPosition(0));
        }
        // The origin is computed again because the row scroll above may have moved the cell.
        if (CellOrigin(tc, tr, origin) && tc != firstColumn_ && origin.x + width(tc) + 6 > client.x &&
            widget_->IsScrollBarShown(1)) {
            widget_->LineForward(1);
            ScrollToColumn(widget_->GetScrollPosition(1));
        }
    }
}
