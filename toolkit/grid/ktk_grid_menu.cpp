// The grid's popup menu: its clipboard items, the per-type items of the cell under the pointer, the
// preparation before it opens and the chosen command.
#include "toolkit/grid/ktk_grid_menu.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_language.h"

#include <cstring>

namespace {

// Item names (the English labels) and the Japanese labels, in Shift-JIS.
const char* const kCut = "Cu&t";
const char* const kCopy = "&Copy";
const char* const kPaste = "&Paste";
const char* const kChange = "C&hange";
const char* const kChangeDialog = "C&hange...";
const char* const kOn = "&ON";
const char* const kOff = "O&FF";
const char* const kJapaneseCut = "\x90\xd8\x82\xe8\x8e\xe6\x82\xe8(&T)";
const char* const kJapaneseCopy = "\x83R\x83s\x81[(&C)";
const char* const kJapanesePaste = "\x93\\\x82\xe8\x95t\x82\xaf(&P)";
const char* const kJapaneseChange = "\x95\xcf\x8dX(&H)";
const char* const kJapaneseChangeDialog = "\x95\xcf\x8dX(&H)...";
const char* const kJapaneseOn = "ON(&O)";
const char* const kJapaneseOff = "OFF(&F)";

// Cut, Copy and Paste in the order the constructor adds them, which SetClipboardItemEnabled relies
// on for its numbers 0 to 2.
constexpr int kClipboardItems = 3;

// A null name matches nothing.
bool isNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

}  // namespace

KtkGridMenu::KtkGridMenu(KtkGrid* grid) : grid_(grid)
{
    AddItem(KtkGridLabel(kCut, kJapaneseCut), KtkItemCommand, kCut);
    AddItem(KtkGridLabel(kCopy, kJapaneseCopy), KtkItemCommand, kCopy);
    AddItem(KtkGridLabel(kPaste, kJapanesePaste), KtkItemCommand, kPaste);
}

void KtkGridMenu::RemoveCellItems()
{
    if (cellItemCount_ == 0)
        return;
    // One more than the items, for the separator below them: ON and OFF make three deletions.
    const int count = cellItemCount_ + 1;
    cellItemCount_ = 0;
    // The base method is called by name because this class's own DeleteItemAt refuses position 0.
    // Each deletion moves the next item up to 0.
    for (int i = 0; i < count; ++i)
        KtkPopupMenu::DeleteItemAt(0);
}

void KtkGridMenu::insertCellItem(const char* label, const char* name)
{
    InsertItem(label, 0, KtkItemCommand, name);
    ++cellItemCount_;
}

void KtkGridMenu::Rebuild()
{
    // The old items go first, so that a cell that gets none of its own does not keep those of the
    // previous cell.
    RemoveCellItems();
    if (cell_.column == KtkGridNoCell || cell_.row == KtkGridNoCell)
        return;
    KtkGridCellSet* cells = grid_->CellSet();
    if (!grid_->IsValidCell(cell_.column, cell_.row))
        return;
    const KtkGridCell cell = *cells->GetCellAt(cell_.column, cell_.row);
    if (cell.type < KtkGridText || cell.type > KtkGridAction)
        return;
    // The separator goes in first and each item is then pushed in above it. It is not part of
    // cellItemCount_, so at least one item must follow; with a count of 0 RemoveCellItems would
    // leave the separator behind.
    InsertSeparator(0);
    // Inserted at the top in reverse order, so that they read top to bottom as listed.
    switch (cell.type) {
    case KtkGridText:
    case KtkGridNumber:
        if (cell.flags & KtkGridHasButton)
            insertCellItem(KtkGridLabel(kChangeDialog, kJapaneseChangeDialog), kChangeDialog);
        else
            insertCellItem(KtkGridLabel(kChange, kJapaneseChange), kChange);
        break;
    case KtkGridList:
    case KtkGridEditableList:
        insertCellItem(KtkGridLabel(kChange, kJapaneseChange), kChange);
        break;
    case KtkGridOption: {
        KString first, second;
        cells->GetChoices(first, second, cells->ColumnAt(cell_.column), cells->RowAt(cell_.row));
        // The cell's own choice texts serve as labels only; the names stay kOff and kOn, so
        // runForCell recognises the command whatever the label says. An empty choice gets the
        // standard label.
        insertCellItem(second.Length() ? second.Text() : KtkGridLabel(kOff, kJapaneseOff), kOff);
        insertCellItem(first.Length() ? first.Text() : KtkGridLabel(kOn, kJapaneseOn), kOn);
        break;
    }
    case KtkGridCheck:
        insertCellItem(KtkGridLabel(kOff, kJapaneseOff), kOff);
        insertCellItem(KtkGridLabel(kOn, kJapaneseOn), kOn);
        // OFF is at position 1 by now, because ON was inserted above it.
        if (cell.flags & KtkGridIndeterminate)
            SetItemEnabled(1, 0);
        break;
    case KtkGridAction:
        insertCellItem(KtkGridLabel(kChangeDialog, kJapaneseChangeDialog), kChangeDialog);
        break;
    }
    // Comes after the switch because it needs the final count of items; the clipboard items are
    // not touched.
    if (cell.flags & KtkGridDisabled) {
        for (int i = 0; i < cellItemCount_; ++i)
            SetItemEnabled(i, 0);
    }
}

void KtkGridMenu::SetClipboardItemEnabled(int which, int flag)
{
    if (which >= 0 && which < kClipboardItems)
        SetItemEnabled(which + CellItemOffset(), flag);
}

int KtkGridMenu::SetExtraItemEnabled(int index, int flag)
{
    // The last 1 stands for the separator after the clipboard items: the program's first item is
    // at 4 without per-type items and at 7 with two of them.
    const int offset = CellItemOffset() + kClipboardItems + 1;
    if (index >= 0)
        SetItemEnabled(index + offset, flag);
    return offset;
}

void KtkGridMenu::DeleteItemAt(int position)
{
    if (position < cellItemCount_ + kClipboardItems)
        return;
    KtkPopupMenu::DeleteItemAt(position);
}

void KtkGridMenu::PrepareForPopup(const KgeoPoint& p)
{
    KtkGridDrawer* drawer = grid_->Drawer();
    // The edit is committed and a fill cancelled before the cell is examined, so that the items
    // suit its stored state.
    grid_->EndEdit(1);
    drawer->CancelFill();
    const int zone = drawer->HitZone(p);
    if ((zone == KtkGridDrawer::ColumnBorder && grid_->ColumnResizing()) ||
        (zone == KtkGridDrawer::RowBorder && grid_->RowResizing()))
        drawer->PopResizeCursor();
    // cell is what the menu will act on, reported is what lies under the pointer; they differ only
    // for a header.
    KtkGridCellPos cell, reported;
    if (grid_->HitTest(p, cell.column, cell.row)) {
        reported = cell;
        KtkGridCellSet* cells = grid_->CellSet();
        // A request on a header acts on the current cell when there is one: on the header of
        // column 3 with the current cell at 1, 4, the items suit 1, 4 while the callback still
        // hears of the header.
        if (cell.column < cells->HeaderColumnLimit() || cell.row < cells->HeaderRowLimit()) {
            KtkGridCellPos current;
            grid_->GetCurrentCell(current.column, current.row);
            if (current.IsSet())
                cell = current;
        }
        const int type = cells->GetCellAt(cell.column, cell.row)->type;
        // Cut depends on whether the type may be cleared, Copy is possible for any cell hit, and
        // Paste needs one of the types from text to action.
        SetClipboardItemEnabled(0, grid_->IsClearable(type));
        SetClipboardItemEnabled(1, 1);
        SetClipboardItemEnabled(2, type >= KtkGridText && type <= KtkGridAction);
    } else {
        for (int which = 0; which < kClipboardItems; ++which)
            SetClipboardItemEnabled(which, 0);
    }
    // Must precede Rebuild, which reads the recorded cell. The clipboard items were enabled at the
    // offset of the old per-type items and keep their state when the rebuild moves them.
    SetCell(cell.column, cell.row);
    Rebuild();
    // Called last, when the per-type items are in place, so that an offset asked for in the
    // callback already counts them.
    grid_->CallMenuPopup(grid_->ColumnAtPosition(reported.column), grid_->RowAtPosition(reported.row));
}

void KtkGridMenu::runForCell(const char* name)
{
    const int column = cell_.column, row = cell_.row;
    if (isNamed(name, kChange)) {
        if (column >= 0)
            grid_->MakeColumnVisible(column);
        if (row >= 0)
            grid_->MakeRowVisible(row);
        grid_->StartEdit(column, row);
    } else if (isNamed(name, kChangeDialog)) {
        if (grid_->CallChange(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row)))
            grid_->Widget()->SetFocus();
    } else if (isNamed(name, kOn) || isNamed(name, kOff)) {
        grid_->SetCheckedInColumn(isNamed(name, kOn) ? 1 : 0, grid_->CellSet()->GetCellAt(column, row)->type, column);
    } else {
        // Any other name belongs to an item the program added and goes to its callback with the
        // cell.
        grid_->CallMenuItem(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row), name);
    }
}

void KtkGridMenu::OnMenuCommand(KtkEvent* event)
{
    const char* name = event->Text();
    // The clipboard names are tested before the cell, since these commands work on the selection
    // and need no recorded cell.
    if (isNamed(name, kCut))
        grid_->Cut();
    else if (isNamed(name, kCopy))
        grid_->Copy();
    else if (isNamed(name, kPaste))
        grid_->Paste();
    else if (cell_.column == KtkGridNoCell || cell_.row == KtkGridNoCell)
        grid_->CallMenuItem(KtkGridNoCell, KtkGridNoCell, name);
    else if (grid_->IsValidCell(cell_.column, cell_.row))
        runForCell(name);
    // The per-type items are removed only after the command has run.
    if (cell_.IsSet())
        RemoveCellItems();
}
