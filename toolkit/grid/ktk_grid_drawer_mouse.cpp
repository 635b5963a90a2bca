// The drawer's mouse handling: hover zones and resize cursors, presses on cell buttons, headers, borders
// and cells, releases that finish resizes and toggle check cells, right presses that keep a selection for
// the popup menu, double clicks that fit a border or edit, drags that resize or select, and the cell
// button shown under the pointer.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_color.h"

#include <algorithm>

// ---- zones and cursors ----

int KtkGridDrawer::HitZone(const KgeoPoint& p)
{
    const KgeoPoint client = clientSize();
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    bool rightOfHeaders = false, candidate = false;
    int x = 0;
    // x is the left edge of column c, and each column takes its width plus 6 pixels of spacing.
    for (int c = firstLayoutColumn(); c < columns && x <= client.x; c = nextColumn(c)) {
        const int w = width(c);
        if (c >= lc() && x < p.x)
            rightOfHeaders = true;
        // The grab zone covers the spacing and the first pixels of the next column: a column at 0
        // with width 80 reacts from 80 to 92, while its neighbour starts at 86.
        if (x + w <= p.x && p.x <= x + w + 12) {
            // The row header carries the row marker: its border never reacts.
            if (c == -headerColumns() && cells().SelectionMode() != 0)
                break;
            // The index is stored before the rows are examined, so it names a border to resize
            // only when a border zone is returned.
            resizeIndex_ = c;
            candidate = true;
            break;
        }
        x += w + 6;
    }
    int y = 0;
    bool selectableAbove = false;
    for (int r = firstLayoutRow(); r < rows && y <= client.y; r = nextRow(r)) {
        const int h = height(r);
        // A column border counts only beside the rows before lr(); further down, the same x
        // belongs to ordinary cells.
        if (candidate && r < lr() && y + h + 6 >= p.y)
            return grid_->ColumnResizing() ? ColumnBorder : HeaderArea;
        // Row borders react only while no column from lc() on starts left of the pointer.
        if (!rightOfHeaders && y + h <= p.y && p.y <= y + h + 12) {
            resizeIndex_ = r;
            return grid_->RowResizing() ? RowBorder : HeaderArea;
        }
        if (r >= lr() && y < p.y)
            selectableAbove = true;
        y += h + 6;
    }
    // A point is selectable only when it lies past the start of both a column from lc() on and a
    // row from lr() on.
    return rightOfHeaders && selectableAbove ? SelectableArea : HeaderArea;
}

void KtkGridDrawer::pushZoneCursor(int zone)
{
    int kind = 0;
    if (zone == ColumnBorder && grid_->ColumnResizing())
        kind = KtkCursorHSplit;
    else if (zone == RowBorder && grid_->RowResizing())
        kind = KtkCursorVSplit;
    // The flag is set only when a cursor really was pushed, so popZoneCursor takes off no cursor
    // that belongs to someone else.
    if (kind) {
        widget_->PushCursor(KtkCreateCursor(kind, nullptr, nullptr));
        cursorPushed_ = true;
    }
}

void KtkGridDrawer::popZoneCursor()
{
    if (!cursorPushed_)
        return;
    cursorPushed_ = false;
    // The popped cursor was created in pushZoneCursor and is deleted here, so each push needs its
    // pop.
    if (KtkCursor* cursor = widget_->PopCursor())
        cursor->DeleteSelf();
}

void KtkGridDrawer::UpdateHoverZone(const KgeoPoint& p)
{
    const int zone = HitZone(p);
    // The cursor changes only with the zone, the old one popped before the new one is pushed, so
    // at most one is on the stack. Moving straight from one column border to another keeps the
    // cursor, while HitZone has already renewed resizeIndex_.
    if (zone != hoverZone_) {
        popZoneCursor();
        pushZoneCursor(zone);
        hoverZone_ = zone;
    }
    lastPoint_ = p;
}

// Draws the guide in exclusive-or mode, so a second call at the same position removes it.
// Positions before the resized line's start and zones other than borders draw nothing.
void KtkGridDrawer::DrawResizeLine(int position)
{
    if (position < resizeOrigin_)
        return;
    const KgeoPoint client = clientSize();
    widget_->BeginDraw();
    widget_->SetXorMode(1);
    setColor(KtkGridSharedColors().headerBackground);
    if (hoverZone_ == ColumnBorder)
        line(position, 0, position, client.y);
    else if (hoverZone_ == RowBorder)
        line(0, position, client.x, position);
    widget_->SetXorMode(0);
    widget_->EndDraw();
}

// The guide line lies at the last pointer position, but never left of (or above) the resized line's start.
void KtkGridDrawer::eraseGuide()
{
    // This must run before lastPoint_ or hoverZone_ changes, as both tell where the line was
    // drawn. The limit matches the one in Drag: with the start at 100 and the pointer at 60, the
    // line lies at 100.
    DrawResizeLine(std::max(hoverZone_ == ColumnBorder ? lastPoint_.x : lastPoint_.y, resizeOrigin_));
}

// Ends a resize without changing any size and returns 1, or returns 0 if none was going on.
int KtkGridDrawer::CancelResize(const KgeoPoint& p)
{
    if ((hoverZone_ != ColumnBorder && hoverZone_ != RowBorder) || resizeOrigin_ == KtkGridNoCell)
        return 0;
    // The guide is erased first, because resetting the origin and updating the zone would lose its
    // position.
    eraseGuide();
    resizeOrigin_ = KtkGridNoCell;
    resizeIndex_ = 0;
    UpdateHoverZone(p);
    anchor_ = dragEnd_ = KtkGridCellPos();
    return 1;
}

// ---- presses ----

void KtkGridDrawer::drawSwatchFrame(int column, int row)
{
    KgeoPoint origin;
    if (!CellOrigin(column, row, origin))
        return;
    const int x = origin.x, y = origin.y, w = width(column), h = height(row);
    // The square is as large as a text line and centred in the cell with its spacing. For x 0,
    // width 80 and a line height of 16 it runs from 34 to 52, around 43, the middle of 86.
    const int half = lineHeight() / 2;
    const int left = x + w / 2 - half + 2, right = x + w / 2 + half + 4;
    const int cy = (h + 2 * y + 7) / 2, top = cy - half - 1, bottom = cy + half + 1;
    widget_->BeginDraw();
    setColor(KtkGridSharedColors().gridLine);
    polyline({{right, top}, {left, top}, {left, bottom + 1}});
    setColor(KtkGridSharedColors().foreground);
    polyline({{right, top}, {right, bottom}, {left, bottom}});
    widget_->EndDraw();
}

// A press on a cell's button: the cell is selected and made current, the button drawn pressed and held.
bool KtkGridDrawer::pressCellButton(int column, int row, const KgeoPoint& p, int state)
{
    const KtkGridCell& cell = cellAt(column, row);
    ButtonBox b;
    // Returning false lets ButtonPress go on with an ordinary press. Only the horizontal range of
    // the button is tested here, and buttonBoxOf has to succeed before b is read.
    if (!(cell.flags & KtkGridHasButton) || (cell.flags & (KtkGridCovered | KtkGridDisabled)) ||
        hoverZone_ == ColumnBorder || hoverZone_ == RowBorder || !buttonBoxOf(column, row, b) || p.x < b.left ||
        p.x > b.right)
        return false;
    const bool selectable = !isUnselectableHeader(column, row);
    // A press on a cell that is already selected keeps the whole selection, so the button can be
    // used without losing it.
    if (selectable && !(cell.flags & KtkGridSelected)) {
        // The count is taken before ClearSelection wipes it; it tells whether other cells lose
        // their selection and the headers need repainting.
        const bool many = state != KtkModControl && cells().GetSelectionCount() > 1;
        if (state != KtkModControl)
            grid_->ClearSelection();
        grid_->SelectCell(1, column, row);
        PaintCell(column, row);
        DrawCellButton(column, row, 0);
        if (many)
            RepaintHeaders(1, 1);
    }
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    if (selectable && (currentColumn != column || currentRow != row))
        grid_->SetCurrentCell(column, row, 1, 0);
    const KtkGridColors& colors = KtkGridSharedColors();
    widget_->BeginDraw();
    if (b.swatch) {
        setColor(colors.foreground);
        polyline({{b.right, b.top}, {b.left, b.top}, {b.left, b.bottom}});
        setColor(colors.gridLine);
        polyline({{b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}});
    } else {
        // The dark colour goes on the top and left edges and the light one on the bottom and
        // right, which makes the button look sunken.
        setColor(colors.bottomShadow);
        polyline({{b.right - 1, b.top + 1}, {b.left + 1, b.top + 1}, {b.left + 1, b.bottom - 1}});
        setColor(colors.topShadow);
        polyline({{b.right - 1, b.top + 1}, {b.right - 1, b.bottom - 1}, {b.left + 1, b.bottom - 1}});
    }
    widget_->EndDraw();
    lastPoint_ = p;
    // ButtonRelease acts only if the pointer is still over the cell in anchor_, and buttonHeld_
    // makes Drag ignore movement until then.
    anchor_ = buttonCell_ = {column, row};
    buttonHeld_ = 1;
    return true;
}

void KtkGridDrawer::selectAllFromCorner()
{
    grid_->SelectAll();
    int column = KtkGridNoCell, row = KtkGridNoCell;
    // The current cell goes to the first column not covered in the top shown row and the first row
    // not covered in the left shown column. Starting at 0 or above keeps it out of the header
    // cells, and if either search fails the current cell stays where it was.
    for (int c = std::max(firstColumn_, 0); c < cells().VisibleColumnCount(); ++c) {
        if (!(cellAt(c, firstRow_).flags & KtkGridCovered)) {
            column = c;
            break;
        }
    }
    for (int r = std::max(firstRow_, 0); r < cells().VisibleRowCount() && column != KtkGridNoCell; ++r) {
        if (!(cellAt(firstColumn_, r).flags & KtkGridCovered)) {
            row = r;
            break;
        }
    }
    if (column != KtkGridNoCell && row != KtkGridNoCell)
        grid_->SetCurrentCell(column, row, 1, 0);
    grid_->Redraw();
    grid_->Notify(KtkGridNotifyAllSelected);
}

// A press in the header area or on a border: a resize starts, or whole columns or rows are selected.
void KtkGridDrawer::pressHeaderArea(int column, int row, const KgeoPoint& p, int state, bool hit)
{
    const int columns = cells().VisibleColumnCount(), rows = cells().VisibleRowCount();
    if (hoverZone_ == ColumnBorder && grid_->ColumnResizing()) {
        // A pointer beyond the last column hits no cell, so the last column's border is meant.
        if (!hit)
            column = columns - 1;
        KgeoPoint origin{0, 0};
        CellOrigin(column, firstLayoutRow(), origin);
        int left = origin.x;
        // Within 6 pixels of a column's left edge the border belongs to the column before it, so
        // the origin moves back by that column. With left at 86, the pointer at 90 and a previous
        // width of 80, the origin becomes 0.
        if (p.x - left < 7 && column > -headerColumns()) {
            // Before firstColumn_ the code takes header column -1, as firstColumn_ - 1 may be
            // scrolled out of view.
            const int before = column == firstColumn_ ? -1 : column - 1;
            left -= width(before) + 6;
        }
        // The new width is measured from here on release, and a set origin also marks a resize as
        // under way.
        resizeOrigin_ = left;
        DrawResizeLine(p.x);
        return;
    }
    if (hoverZone_ == RowBorder && grid_->RowResizing()) {
        if (!hit)
            row = rows - 1;
        KgeoPoint origin{0, 0};
        CellOrigin(firstLayoutColumn(), row, origin);
        int top = origin.y;
        // Rows follow the column case, with the border just under a row's top edge belonging to
        // the row above.
        if (p.y - top < 7 && row > -headerRows()) {
            const int before = row == firstRow_ ? -1 : row - 1;
            top -= height(before) + 6;
        }
        resizeOrigin_ = top;
        DrawResizeLine(p.y);
        return;
    }
    if (hit && rows > 0 && columns > 0) {
        int currentColumn = 0, currentRow = 0;
        grid_->GetCurrentCell(currentColumn, currentRow);
        const bool columnHeader = row < lr() && column >= lc();
        const bool rowHeader = column < lc() && row >= lr();
        // Shift selects from the current column to the pressed one, header cells included: current
        // 2 and pressed 5 give columns 2 to 5. Without a current cell only the pressed column is
        // taken.
        if (state == KtkModShift && columnHeader) {
            const int other = currentColumn == KtkGridNoCell ? column : currentColumn;
            cells().SelectRange(std::min(column, other), -headerRows(), std::max(column, other), rows - 1);
            // The current cell moves into the pressed column if it has an unhidden row, so a
            // further Shift press measures from there.
            const int first = firstUnhiddenRowOf(column);
            if (first != KtkGridNoCell)
                grid_->SetCurrentCell(column, first, 1, 0);
            grid_->Redraw();
        } else if (state == KtkModShift && rowHeader) {
            const int other = currentRow == KtkGridNoCell ? row : currentRow;
            cells().SelectRange(-headerColumns(), std::min(row, other), columns - 1, std::max(row, other));
            const int first = firstUnhiddenColumnOf(row);
            if (first != KtkGridNoCell)
                grid_->SetCurrentCell(first, row, 1, 0);
            grid_->Redraw();
        } else if (state == KtkModControl && columnHeader) {
            SelectColumn(column, 1, 0, 1);
        } else if (state == KtkModControl && rowHeader) {
            SelectRow(row, 1, 0, 1);
        } else if (column < lc() && row < lr()) {
            // The corner satisfies neither header test, so it selects everything whichever
            // modifier is down.
            selectAllFromCorner();
        } else if (columnHeader) {
            SelectColumn(column, 1, 1, 1);
        } else if (rowHeader) {
            SelectRow(row, 1, 1, 1);
        }
    }
    // A negative row or column in anchor_ later tells Drag that the press began on a header.
    if (hit)
        anchor_ = dragEnd_ = {column, row};
}

void KtkGridDrawer::pressSelectableCell(int column, int row, int state)
{
    // ButtonRelease compares this with the cell under the pointer, so a check cell toggles only
    // when pressed and released in place.
    pressCell_ = {column, row};
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    if (state == KtkModControl) {
        cells().ToggleCellSelection(column, row);
        // The flag is read after the toggle, so 0 is passed for a cell that has just become
        // selected and 1 for one that has lost its selection.
        RepaintCellLook(column, row, (cellAt(column, row).flags & KtkGridSelected) ? 0 : 1);
    } else if (state == KtkModShift) {
        const int fromColumn = currentColumn == KtkGridNoCell ? column : currentColumn;
        const int fromRow = currentRow == KtkGridNoCell ? row : currentRow;
        const int left = std::min(column, fromColumn), right = std::max(column, fromColumn);
        const int top = std::min(row, fromRow), bottom = std::max(row, fromRow);
        cells().SelectRange(left, top, right, bottom);
        const KgeoPoint client = clientSize();
        KgeoPoint from{0, 0}, to = client;
        // The repainted area reaches back at least to the first shown cell. If either corner has
        // no place on screen, the matching client corner stands in for it.
        if (!CellOrigin(std::min(left, firstColumn_), std::min(top, firstRow_), from))
            from = {0, 0};
        if (CellOrigin(right, bottom, to))
            to = {to.x + width(right) + 6, to.y + height(bottom) + 6};
        else
            to = client;
        PaintArea(client, from.x, from.y, to.x, to.y);
    } else {
        grid_->ClearSelection();
        grid_->SelectCell(1, column, row);
        PaintCell(column, row);
    }
    const KtkGridCell& cell = cellAt(column, row);
    if (cell.type == KtkGridAction && cell.bitmap == KtkGridSwatchBitmap && !(cell.flags & KtkGridDisabled))
        drawSwatchFrame(column, row);
    // When the cell is already current SetCurrentCell is not called, so the marker is drawn here
    // over the fresh paint.
    if (currentColumn != column || currentRow != row)
        grid_->SetCurrentCell(column, row, 1, 0);
    else
        DrawCurrentMarker(column, row, 1);
    anchor_ = dragEnd_ = {column, row};
}

void KtkGridDrawer::ButtonPress(const KgeoPoint& p, int state)
{
    if (mode_ != Normal)
        return;
    // An open edit is closed before the hit test and any change of selection.
    EndEdit(1);
    KgeoPoint probe = p;
    // A border zone reaches 12 pixels past its column or row, so stepping back by 12 lands on the
    // one being resized. For a column from 0 to 80, a press at 92 probes 80 and a press at 80
    // probes 68.
    if (hoverZone_ == ColumnBorder)
        probe.x -= 12;
    else if (hoverZone_ == RowBorder)
        probe.y -= 12;
    int column = KtkGridNoCell, row = KtkGridNoCell;
    const bool hit = HitTest(probe, column, row) != 0;
    // Cell buttons go first and get the true pointer position, not the shifted probe.
    if (hit && pressCellButton(column, row, p, state))
        return;
    // This has to be read before the press changes the selection, as it decides below whether
    // headers of deselected cells need repainting.
    const int selectionBefore = cells().GetSelectionCount();
    const bool headerPress = (hit && isUnselectableHeader(column, row)) || hoverZone_ != SelectableArea;
    bool headerColumns = false, headerRows = false;
    if (headerPress) {
        const bool resize = (hoverZone_ == ColumnBorder && grid_->ColumnResizing()) ||
                            (hoverZone_ == RowBorder && grid_->RowResizing());
        pressHeaderArea(column, row, p, state, hit);
        // Starting a resize leaves the selection alone, so the headers need no repaint.
        if (!resize && hit) {
            const bool columnHeader = row < lr() && column >= lc();
            const bool rowHeader = column < lc() && row >= lr();
            if (state == KtkModShift || state == KtkModControl) {
                // With a modifier only the headers concerned are repainted; a plain press may
                // deselect cells anywhere and so repaints both kinds.
                headerColumns = columnHeader || (rowHeader && cells().SelectionMode() != 0);
                headerRows = rowHeader;
            } else {
                headerColumns = headerRows = true;
            }
        }
    } else if (hit) {
        pressSelectableCell(column, row, state);
        if (state == KtkModShift)
            headerColumns = headerRows = true;
        else if (state != KtkModControl)
            headerColumns = headerRows = selectionBefore > 1;
    }
    if (headerColumns || headerRows)
        RepaintHeaders(headerColumns ? 1 : 0, headerRows ? 1 : 0);
    // A guide drawn during this press lies at p, so storing p lets the next eraseGuide find it.
    lastPoint_ = p;
    buttonHeld_ = 0;
}

// ---- releases ----

void KtkGridDrawer::finishResize(const KgeoPoint& p)
{
    const KgeoPoint client = clientSize();
    // The guide is erased while the old pixels and the old lastPoint_ are still there.
    eraseGuide();
    if (hoverZone_ == ColumnBorder) {
        // The 6 pixels of spacing are taken off and at least two characters of width are kept.
        // With the origin at 100 and a character width of 8, a release at 206 gives 100 and one at
        // 110 gives 16, provided the client is wide enough.
        const int right = std::max(p.x - 6, resizeOrigin_ + 2 * charWidth());
        // The upper limit keeps the column's right edge 12 pixels inside the client, so its border
        // can still be grabbed.
        const int w = std::min(right - resizeOrigin_, client.x - resizeOrigin_ - 12);
        cells().SetColumnWidthAt(resizeIndex_, w);
        // Columns before the origin do not move, so painting starts there.
        PaintArea(client, resizeOrigin_, 0, -1, -1);
    } else {
        const int bottom = std::max(p.y - 6, resizeOrigin_ + lineHeight());
        const int h = std::min(bottom - resizeOrigin_, client.y - resizeOrigin_ - 12);
        cells().SetRowHeightAt(resizeIndex_, h);
        PaintArea(client, 0, resizeOrigin_, -1, -1);
    }
    // Attached widgets are placed last, as their positions depend on the new sizes.
    PlaceAttachedWidgets();
}

void KtkGridDrawer::ButtonRelease(const KgeoPoint& p, int state)
{
    int column = KtkGridNoCell, row = KtkGridNoCell;
    const bool hit = HitTest(p, column, row) != 0;
    if (mode_ != Normal) {
        // A release on a header cell fills to index 0, since negative positions are header cells;
        // a release off the grid cancels the fill.
        if (hit && mode_ == HorizontalFill)
            FinishHorizontalFill(std::max(column, 0));
        else if (hit && mode_ == VerticalFill)
            FinishVerticalFill(std::max(row, 0));
        else
            CancelFill();
        anchor_ = dragEnd_ = KtkGridCellPos();
        return;
    }
    // The button acts only if the pointer is released over the cell where it was pressed;
    // elsewhere the release goes on as an ordinary one.
    if (buttonHeld_ == 1 && hit && anchor_ == KtkGridCellPos{column, row}) {
        const KtkGridCell& cell = cellAt(column, row);
        // The type is copied because the calls below can change the grid; for the same reason the
        // cell is checked again before its button is redrawn.
        const int type = cell.type;
        if (type == KtkGridList || type == KtkGridEditableList) {
            grid_->StartEdit(column, row);
        } else if (type == KtkGridOption) {
            grid_->SetCheckedInColumn((cell.flags & KtkGridChecked) ? 0 : 1, KtkGridOption, column);
        } else if (grid_->CallChange(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row))) {
            widget_->SetFocus();
        }
        if (grid_->IsValidCell(column, row) && !editor_)
            DrawCellButton(column, row, 0);
        anchor_ = KtkGridCellPos();
        // With the press setting at 1, buttonHeld_ stays set for cells other than lists, so Drag
        // keeps ignoring movement until another event clears it.
        if (!(KtkGridGetButtonActionOnPress() == 1 && type != KtkGridList && type != KtkGridEditableList))
            buttonHeld_ = 0;
        resizeOrigin_ = KtkGridNoCell;
        resizeIndex_ = 0;
        UpdateHoverZone(p);
        return;
    }
    // The resize is finished before UpdateHoverZone at the end, which would replace the zone,
    // resizeIndex_ and lastPoint_ that it needs.
    if (resizeOrigin_ != KtkGridNoCell && ((hoverZone_ == ColumnBorder && grid_->ColumnResizing()) ||
                                           (hoverZone_ == RowBorder && grid_->RowResizing())))
        finishResize(p);
    if (hit && !isUnselectableHeader(column, row)) {
        const KtkGridCell& cell = cellAt(column, row);
        if (pressCell_ == KtkGridCellPos{column, row} && cell.type == KtkGridCheck && state != KtkModControl &&
            state != KtkModShift && !(cell.flags & KtkGridDisabled)) {
            // An indeterminate cell becomes checked, as does an unchecked one; only a fully
            // checked cell is cleared.
            cells().SetCheckedAt((cell.flags & KtkGridChecked) && !(cell.flags & KtkGridIndeterminate) ? 0 : 1, column,
                                 row);
            // The new state is painted before the callback runs, so the user sees it even if the
            // callback takes long.
            PaintCell(column, row);
            grid_->CallValueChanged(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row), KtkGridCheck, editor_);
            anchor_ = dragEnd_ = {column, row};
        } else {
            anchor_ = dragEnd_ = KtkGridCellPos();
        }
    } else {
        anchor_ = dragEnd_ = KtkGridCellPos();
    }
    pressCell_ = KtkGridCellPos();
    buttonHeld_ = 0;
    resizeOrigin_ = KtkGridNoCell;
    resizeIndex_ = 0;
    UpdateHoverZone(p);
}

// ---- the right button ----

void KtkGridDrawer::RightButtonPress(const KgeoPoint& p)
{
    // Edit, fill and resize are ended first, so their frames and guide lines are gone before
    // anything is selected or repainted.
    EndEdit(1);
    CancelFill();
    CancelResize(p);
    int column = KtkGridNoCell, row = KtkGridNoCell;
    if (!HitTest(p, column, row))
        return;
    // A selected cell, row or column keeps the selection as it is; an unselected one replaces it,
    // so the menu applies to what was pressed.
    const bool selected = (cellAt(column, row).flags & KtkGridSelected) != 0;
    if (column < lc() && row < lr()) {
        selectAllFromCorner();
        return;
    }
    if (row < lr()) {
        if (!selected)
            SelectColumn(column, 1, 1, 1);
    } else if (column < lc()) {
        if (!selected)
            SelectRow(row, 1, 1, 1);
    } else {
        grid_->SetCurrentCell(column, row, 1, 0);
        if (!selected) {
            grid_->ClearSelection();
            grid_->SelectCell(1, column, row);
            PaintCell(column, row);
        }
    }
    RepaintHeaders(1, 1);
}

void KtkGridDrawer::RightButtonRelease(const KgeoPoint& p)
{
    UpdateHoverZone(p);
    // The update may push a border cursor, which is popped at once. Resetting the zone as well
    // makes the next motion over a border count as a change and push the cursor again.
    popZoneCursor();
    hoverZone_ = SelectableArea;
}

// ---- double clicks ----

void KtkGridDrawer::DoubleClick(const KgeoPoint& p)
{
    const KgeoPoint client = clientSize();
    int column = KtkGridNoCell, row = KtkGridNoCell;
    if (hoverZone_ == ColumnBorder && grid_->ColumnResizing()) {
        KgeoPoint origin;
        if (HitTest({p.x - 12, p.y}, column, row) && CellOrigin(column, row, origin)) {
            const int w = width(column), n = cells().MeasureColumnAt(column);
            // The column takes its measured width unless its border would pass 12 pixels before
            // the client's edge. With width 80, measured 200, the pointer at 300 and a client of
            // 400, the border would reach 420, so the width becomes 168 and the border stops at
            // 388.
            cells().SetColumnWidthAt(column, p.x + n - w > client.x - 12 ? w + (client.x - 12) - p.x : n);
            PaintArea(client, origin.x, 0, -1, -1);
            PlaceAttachedWidgets();
        }
    } else if (hoverZone_ == RowBorder && grid_->RowResizing()) {
        KgeoPoint origin;
        if (HitTest({p.x, p.y - 12}, column, row) && CellOrigin(column, row, origin)) {
            const int h = height(row), n = cells().MeasureRowAt(row);
            // The height is limited in the same way against the client's bottom edge.
            cells().SetRowHeightAt(row, p.y + n - h > client.y - 12 ? h + (client.y - 12) - p.y : n);
            PaintArea(client, 0, origin.y, -1, -1);
            PlaceAttachedWidgets();
        }
    } else if (HitTest(p, column, row) && !(cellAt(column, row).flags & KtkGridDisabled)) {
        const KtkGridCell& cell = cellAt(column, row);
        if (cell.type == KtkGridOption)
            grid_->SetCheckedInColumn((cell.flags & KtkGridChecked) ? 0 : 1, KtkGridOption, column);
        else if (cell.type == KtkGridAction) {
            if (grid_->CallChange(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row)))
                widget_->SetFocus();
        } else {
            StartEdit(column, row);
        }
    }
    buttonHeld_ = 0;
    resizeOrigin_ = KtkGridNoCell;
    resizeIndex_ = 0;
    UpdateHoverZone(p);
}

// ---- drags, motion and the pointer crossing the widget ----

void KtkGridDrawer::Drag(const KgeoPoint& p)
{
    if (mode_ != Normal) {
        Motion(p);
        return;
    }
    // A held cell button swallows the drag, so no selection grows from it.
    if (buttonHeld_ == 1)
        return;
    if (resizeOrigin_ != KtkGridNoCell && ((hoverZone_ == ColumnBorder && grid_->ColumnResizing()) ||
                                           (hoverZone_ == RowBorder && grid_->RowResizing()))) {
        // The old line is erased from lastPoint_, the new one drawn, and only then is p stored;
        // any other order would leave lines on screen.
        eraseGuide();
        DrawResizeLine(std::max(hoverZone_ == ColumnBorder ? p.x : p.y, resizeOrigin_));
        lastPoint_ = p;
        return;
    }
    int column = KtkGridNoCell, row = KtkGridNoCell;
    if (hoverZone_ == HeaderArea && anchor_.IsSet() && anchor_.row < 0 && grid_->ColumnHeaderSelecting()) {
        // Scrolling comes before the hit test, so the test finds the column that is under the
        // pointer after the scroll.
        AutoScroll(p, 1, 0);
        // SelectColumn runs only when the pointer enters another column, not on every move within
        // one.
        if (HitTest(p, column, row) && column != dragEnd_.column) {
            SelectColumn(column, 1, 1, 1);
            dragEnd_.column = column;
        }
    } else if (hoverZone_ == HeaderArea && anchor_.IsSet() && anchor_.column < 0 && grid_->RowHeaderSelecting()) {
        AutoScroll(p, 0, 1);
        if (HitTest(p, column, row) && row != dragEnd_.row) {
            SelectRow(row, 1, 1, 1);
            dragEnd_.row = row;
        }
    } else {
        AutoScroll(p, 1, 1);
        if (HitTest(p, column, row) && !isUnselectableHeader(column, row) &&
            !(dragEnd_ == KtkGridCellPos{column, row})) {
            // The drag began on a header but has reached the cells, so the first cell entered
            // becomes the anchor of a new cell selection.
            if (anchor_.IsSet() && isUnselectableHeader(anchor_.column, anchor_.row)) {
                anchor_ = dragEnd_ = {column, row};
                cells().ToggleCellSelection(column, row);
                RepaintCellLook(column, row, (cellAt(column, row).flags & KtkGridSelected) ? 0 : 1);
                grid_->SetCurrentCell(column, row, 0, 0);
            } else if (anchor_.IsSet() && dragEnd_.IsSet()) {
                // The old end is kept because the loops below compare it with the new one to find
                // the headers passed over.
                const KtkGridCellPos old = dragEnd_;
                ExtendSelectionTo(column, row);
                widget_->BeginDraw();
                // Header cells of columns and rows the end jumped over light up or go dark.
                KgeoPoint at;
                // Moving right from column 2 to 6 repaints the headers of 3 to 5 with 0. Moving
                // back from 6 to 2 repaints 6 to 4 with 1 in the next loop. A step of one column
                // enters neither loop.
                for (int c = old.column + 1; column - old.column > 1 && c < column; ++c) {
                    for (int j = -headerRows(); j < lr(); ++j) {
                        if (CellOrigin(c, j, at))
                            PaintCellContents(c, j, at.x, at.y, 0);
                    }
                }
                for (int c = old.column; old.column - column > 1 && c > column + 1; --c) {
                    for (int j = -headerRows(); j < lr(); ++j) {
                        if (CellOrigin(c, j, at))
                            PaintCellContents(c, j, at.x, at.y, 1);
                    }
                }
                // Rows work the same way: down from 2 to 6 covers 3 to 5, up from 6 to 2 covers 6
                // to 4.
                for (int r = old.row + 1; row - old.row > 1 && r < row; ++r) {
                    for (int i = -headerColumns(); i < lc(); ++i) {
                        if (CellOrigin(i, r, at))
                            PaintCellContents(i, r, at.x, at.y, 0);
                    }
                }
                for (int r = old.row; old.row - row > 1 && r > row + 1; --r) {
                    for (int i = -headerColumns(); i < lc(); ++i) {
                        if (CellOrigin(i, r, at))
                            PaintCellContents(i, r, at.x, at.y, 1);
                    }
                }
                widget_->EndDraw();
                grid_->SetCurrentCell(column, row, 1, 0);
                dragEnd_ = {column, row};
            }
        }
    }
    lastPoint_ = p;
}

void KtkGridDrawer::Motion(const KgeoPoint& p)
{
    if (mode_ == Normal) {
        UpdateHoverZone(p);
        HoverButton(p);
        return;
    }
    lastPoint_ = p;
    int column = KtkGridNoCell, row = KtkGridNoCell;
    // While the pointer stays in the same cell or is over none, the frame is left alone, which
    // avoids flicker and needless previews.
    if (!HitTest(p, column, row) || dragEnd_ == KtkGridCellPos{column, row})
        return;
    // The old frame is erased from the old dragEnd_ before the new one is drawn and recorded; each
    // frame on screen must match dragEnd_ for the next erase to work.
    if (dragEnd_.IsSet())
        toggleFillFrame(dragEnd_, 0);
    toggleFillFrame({column, row}, 1);
    dragEnd_ = {column, row};
}

void KtkGridDrawer::HoverButton(const KgeoPoint& p)
{
    int column = KtkGridNoCell, row = KtkGridNoCell;
    if (HitTest(p, column, row)) {
        // Moves within the cell whose button is already shown cost no drawing.
        if (buttonCell_ == KtkGridCellPos{column, row})
            return;
        widget_->BeginDraw();
        DrawCellButton(0, 0, 1);
        DrawCellButton(column, row, 0);
        // The new cell is stored after both calls, so buttonCell_ still names the previous one
        // while they run.
        buttonCell_ = {column, row};
        widget_->EndDraw();
    } else if (buttonCell_.IsSet()) {
        DrawCellButton(0, 0, 1);
        buttonCell_ = KtkGridCellPos();
    }
}

void KtkGridDrawer::PointerEnter(const KgeoPoint& p)
{
    if (mode_ == Normal)
        return;
    int column = KtkGridNoCell, row = KtkGridNoCell;
    if (HitTest(p, column, row)) {
        // PointerLeave has already removed the old frame, so the new one is drawn without an erase
        // and recorded for the next motion.
        toggleFillFrame({column, row}, 1);
        dragEnd_ = {column, row};
    }
}

void KtkGridDrawer::PointerLeave(const KgeoPoint&)
{
    if (mode_ != Normal && dragEnd_.IsSet())
        toggleFillFrame(dragEnd_, 0);
    // During a resize the zone and cursor are kept, so the drag can go on outside the widget and
    // come back.
    if (hoverZone_ != SelectableArea && resizeOrigin_ == KtkGridNoCell) {
        hoverZone_ = SelectableArea;
        popZoneCursor();
    }
    // While an editor is open the button stays visible, even with the pointer gone.
    if (!editor_ && buttonCell_.IsSet()) {
        DrawCellButton(0, 0, 1);
        buttonCell_ = KtkGridCellPos();
    }
}
