// The grid widget's keys: navigation, editing, the clipboard keys, Tab and Enter with the column Enter
// returns to, and the keys handed to the program's key callback.
#include "toolkit/grid/ktk_grid_base.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_input.h"

namespace {

// Scrolls the current cell into view (F2 and Space).
void showCurrent(KtkGrid* grid, int column, int row)
{
    // A negative position, as header lines have, is not scrolled to.
    if (column >= 0)
        grid->MakeColumnVisible(column);
    if (row >= 0)
        grid->MakeRowVisible(row);
}

// Enter: the edit is committed, then the current cell goes down, back to the column where a run of Tabs
// started, or a row is appended when that switch is on.
void pressEnter(KtkGridBase* widget, KtkGrid* grid, KtkGridDrawer* drawer, int state)
{
    // Read before EndEdit closes the editor, because both the multiple selection test and the
    // appending of a row depend on whether this Enter ended an edit.
    const bool wasOpen = drawer->Editor() != nullptr;
    drawer->EndEdit(1);
    const KgeoPoint* list = nullptr;
    // An Enter that commits an edit while more than one entry is selected leaves the current cell
    // and the selection as they are.
    if (wasOpen && grid->GetSelection(&list) > 1)
        return;
    if (state == KtkModShift) {
        drawer->MoveCurrent(KtkKeyUp, 0);
        return;
    }
    int column = 0, row = 0;
    grid->GetCurrentCell(column, row);
    const int lastRow = grid->VisibleRowCount() - 1;
    // A row is appended only when an edit was committed on the last visible row; with 10 visible
    // rows that is row 9. Enter without an open editor just tries to move down.
    if (wasOpen && grid->AppendRowAtEnter() && row == lastRow) {
        grid->ClearSelection();
        grid->InsertRows(-1, 1);
        drawer->MoveCurrent(KtkKeyDown, 0);
        // The position is read again because the move changed it; the old row would scroll to the
        // wrong place.
        grid->GetCurrentCell(column, row);
        grid->MakeRowVisible(row);
        grid->Notify(KtkGridNotifyRowAppended);
        return;
    }
    const int home = widget->HomeColumn();
    // Tab does not move the home column when it goes right, so after tabbing from column 1 to 3 in
    // row 5 the current cell is first set to 1, 5 and then moved down from there. On the last row
    // there is no row to go down to, so the column is kept.
    if (column != home && row != lastRow) {
        grid->SetCurrentCell(home, row, 0, 0);
        grid->MakeColumnVisible(home);
        // column and row still name the cell that was left, so the selection change and the redraw
        // apply to that cell and not to the one in the home column.
        grid->SelectCell(0, column, row);
        grid->RedrawCell(column, row);
    }
    drawer->MoveCurrent(KtkKeyDown, 0);
}

void pressSpace(KtkGrid* grid, KtkGridDrawer* drawer, int column, int row, int state)
{
    KtkGridCellSet* cells = grid->CellSet();
    // Control must be the only modifier; this case neither scrolls nor looks at the type of the
    // cell.
    if (state == KtkModControl) {
        cells->ToggleCellSelection(column, row);
        grid->RedrawCell(column, row);
        return;
    }
    showCurrent(grid, column, row);
    const KtkGridCell& cell = *cells->GetCellAt(column, row);
    switch (cell.type) {
    case KtkGridText:
    case KtkGridNumber:
        drawer->StartEdit(column, row);
        break;
    case KtkGridCheck:
    case KtkGridOption:
        grid->SetCheckedInColumn((cell.flags & KtkGridChecked) ? 0 : 1, cell.type, column);
        break;
    case KtkGridList:
    case KtkGridEditableList:
        grid->StartEdit(column, row);
        break;
    case KtkGridAction:
        // The callback gets what ColumnAtPosition and RowAtPosition answer, not the view
        // positions; the focus returns to the grid only when the call answers nonzero.
        if (grid->CallChange(grid->ColumnAtPosition(column), grid->RowAtPosition(row)))
            grid->Widget()->SetFocus();
        break;
    default:
        break;
    }
}

void pressBackspace(KtkGrid* grid, KtkGridDrawer* drawer, int column, int row)
{
    const KtkGridCell& cell = *grid->CellSet()->GetCellAt(column, row);
    if (cell.type == KtkGridText || cell.type == KtkGridNumber || cell.type == KtkGridEditableList) {
        // The backspace goes to the drawer as character 8, the same way in which typed characters
        // reach it.
        drawer->TypeChar(8);
    } else if (grid->IsClearable(cell.type)) {   // a list or action cell the switches let clear
        grid->CellSet()->SetTextAt(nullptr, column, row, grid);
        grid->RedrawCell(column, row);
    }
}

void pressSpecial(KtkGridBase* widget, KtkGrid* grid, KtkGridDrawer* drawer, int code, int state)
{
    int column = 0, row = 0;
    grid->GetCurrentCell(column, row);
    const int lastColumn = grid->VisibleColumnCount() - 1, lastRow = grid->VisibleRowCount() - 1;
    const bool normal = drawer->Mode() == KtkGridDrawer::Normal;
    if (code == KtkKeyPageUp || code == KtkKeyPageDown) {
        // Shift pages along axis 1 only while that scroll bar is shown; otherwise axis 0 is used,
        // and without its bar the key does nothing.
        const int axis = state == KtkModShift && widget->IsScrollBarShown(1) ? 1 : 0;
        if (!widget->IsScrollBarShown(axis))
            return;
        if (code == KtkKeyPageUp)
            widget->PageBack(axis);
        else
            widget->PageForward(axis);
        // The widget moves its scroll position first, and the drawer then follows the position
        // that resulted.
        drawer->ScrollTo(axis, widget->GetScrollPosition(axis));
        return;
    }
    // Paging works in every drawer mode; the keys below need the normal one, so they are ignored
    // during a fill or a resize.
    if (!normal)
        return;
    switch (code) {
    case 2:   // F2
        showCurrent(grid, column, row);
        drawer->StartEdit(column, row);
        break;
    case KtkKeyUp:
    case KtkKeyDown:
    case KtkKeyLeft:
    case KtkKeyRight:
        if (!drawer->Editor()) {
            drawer->MoveCurrent(code, state);
            grid->GetCurrentCell(column, row);
            // Up and Down set the home column too, so any arrow key ends a run of Tabs and a later
            // Enter stays in this column.
            widget->SetHomeColumn(column);
        }
        break;
    case KtkKeyHome:
    case KtkKeyEnd: {
        const bool home = code == KtkKeyHome;
        // With 5 columns and 10 rows and the current cell at 2, 3, End goes to 4, 3, with Shift to
        // 2, 9 and with Control to 4, 9.
        if (state == KtkModControl)
            grid->SetCurrentCell(home ? 0 : lastColumn, home ? 0 : lastRow, 1, 1);
        else if (state == KtkModShift)
            grid->SetCurrentCell(column, home ? 0 : lastRow, 1, 1);
        else
            grid->SetCurrentCell(home ? 0 : lastColumn, row, 1, 1);
        // The home column is taken from where the current cell really ended up, not from the
        // position asked for.
        grid->GetCurrentCell(column, row);
        widget->SetHomeColumn(column);
        break;
    }
    case KtkKeyInsert:
        break;
    case KtkKeyDelete:
        grid->ClearSelectedCells();
        break;
    default:
        if (code >= 1 && code <= 12)
            grid->CallKey(grid->ColumnAtPosition(column), grid->RowAtPosition(row), KtkKey::MakeSpecial(code));
        break;
    }
}

void pressCharacter(KtkGridBase* widget, KtkGrid* grid, KtkGridDrawer* drawer, int ch, int state)
{
    int column = 0, row = 0;
    grid->GetCurrentCell(column, row);
    // Escape is handled before the mode test, because a fill or resize it must cancel puts the
    // drawer in another mode. EndEdit gets 0 here, where the committing keys pass 1.
    if (ch == 27) {
        drawer->EndEdit(0);
        drawer->CancelFill();
        KgeoPoint pointer{0, 0};
        drawer->CancelResize(pointer);
        return;
    }
    if (drawer->Mode() != KtkGridDrawer::Normal)
        return;
    switch (ch) {
    case 3:
        grid->Copy();
        break;
    case 8:
        pressBackspace(grid, drawer, column, row);
        break;
    case 9:
        drawer->EndEdit(1);
        if (state == KtkModShift) {
            drawer->MoveCurrent(KtkKeyLeft, 0);
            grid->GetCurrentCell(column, row);
            // Shift and Tab pull the home column along only when they pass it: with home 2, moving
            // from 2 to 1 makes it 1, while moving from 4 to 3 leaves it at 2.
            if (column < widget->HomeColumn())
                widget->SetHomeColumn(column);
        } else {
            drawer->MoveCurrent(KtkKeyRight, 0);
        }
        break;
    case 13:
        pressEnter(widget, grid, drawer, state);
        break;
    case 22:
        grid->Paste();
        break;
    case 24:
        grid->Cut();
        break;
    case 32:
        pressSpace(grid, drawer, column, row, state);
        break;
    default:
        // Only printable ASCII, 33 to 126, starts typing; the space has its own case above.
        if (ch > 32 && ch <= 126)
            drawer->TypeChar(ch);
        break;
    }
}

}  // namespace

void KtkGridBase::OnKeyPress(KtkEvent* event)
{
    int column = 0, row = 0;
    grid_->GetCurrentCell(column, row);
    // Without a current cell every key is dropped, Escape and paging included.
    if (column == KtkGridNoCell || row == KtkGridNoCell)
        return;
    KtkGridDrawer* drawer = grid_->Drawer();
    const KtkKey& key = event->key;
    if (!key.IsSpecial() && key.SecondByte() != 0) {
        if (drawer->Mode() != KtkGridDrawer::Normal)
            return;
        const char text[3] = {static_cast<char>(key.Character()), static_cast<char>(key.SecondByte()), 0};
        const int continued = KtkGridContinuesDoubleByteInput(this, column, row);
        drawer->InsertText(text, continued ? 0 : 1);
        return;
    }
    // Reached by every key that is not a double-byte character, so moving away and back starts a
    // new value in the cell.
    KtkGridForgetDoubleByteInput();
    if (key.IsSpecial())
        pressSpecial(this, grid_, drawer, key.SpecialCode(), event->modifiers);
    else
        pressCharacter(this, grid_, drawer, key.Character(), event->modifiers);
}
