// The drawer's in-place editing: opening the editor that suits a cell, committing or dropping its value,
// and the characters typed into the current cell.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/grid/ktk_grid_editors.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_spacer.h"

#include <cstring>
#include <string>

namespace {

// The editor of a cell's type and input kind, or null for cells edited otherwise.
KtkWidgetBase* makeEditor(KtkGrid* grid, const KtkGridCell& cell)
{
    switch (cell.type) {
    case KtkGridText:
        if (cell.inputKind == KtkGridAnyText)
            return new KtkGridEditField(grid);
        if (cell.inputKind == KtkGridRealNumber)
            return new KtkGridSpecialField(grid, KtkInputReal);
        if (cell.inputKind == KtkGridWholeNumber)
            return new KtkGridSpecialField(grid, KtkInputInteger);
        // A text cell with another input kind has no editor, and StartEdit then leaves the cell
        // closed.
        return nullptr;
    case KtkGridList:
        return new KtkGridEditList(grid, 0);
    case KtkGridEditableList:
        return new KtkGridEditList(grid, 1);
    case KtkGridNumber:
        return new KtkGridEditSpin(grid, cell.inputKind == KtkGridWholeNumber);
    default:
        return nullptr;
    }
}

// Each editor class has its own Detach without a common base method, so the type is found by
// trying the casts in turn. It is called before the editor is deleted.
void detach(KtkWidgetBase* editor)
{
    if (auto* field = dynamic_cast<KtkGridEditField*>(editor))
        field->Detach();
    else if (auto* special = dynamic_cast<KtkGridSpecialField*>(editor))
        special->Detach();
    else if (auto* list = dynamic_cast<KtkGridEditList*>(editor))
        list->Detach();
    else if (auto* spin = dynamic_cast<KtkGridEditSpin*>(editor))
        spin->Detach();
}

}  // namespace

// Opens an editor over the cell, or quietly does nothing, so callers must test editor_ afterwards.
// It refuses while a resize is under way.
void KtkGridDrawer::StartEdit(int column, int row)
{
    if (resizeOrigin_ != KtkGridNoCell || !grid_->IsValidCell(column, row))
        return;
    // An editor still open is committed first. This comes before the cell is looked up, because
    // the commit can change cell contents.
    EndEdit(1);
    const KtkGridCell& cell = cellAt(column, row);
    if (cell.flags & (KtkGridCovered | KtkGridDisabled))
        return;
    // EndEdit stores the value through SetSelectedCells, so the edited cell has to be part of the
    // selection.
    if (!(cell.flags & KtkGridSelected))
        grid_->SelectCell(1, column, row);
    KgeoPoint origin;
    KtkWidgetBase* editor = makeEditor(grid_, cell);
    if (!editor)
        return;
    // The cell is not on the screen. The new editor has no parent yet and is not in editor_, so it
    // must be disposed of here.
    if (!CellOrigin(column, row, origin)) {
        detach(editor);
        editor->DeleteSelf();
        return;
    }
    KtkFont* widgetFont = widget_->GetFont();
    const std::string spec = cell.fontSpec ? cell.fontSpec : widgetFont ? widgetFont->GetSpec() : "";
    editor->SetFontSpec(spec.empty() ? nullptr : spec.c_str());
    widget_->AppendChild(editor);
    editor->SetGeometry(KgeoBox(origin.x, origin.y, origin.x + width(column) + 8, origin.y + height(row) + 8));
    editor->Show();
    // The text may be null; only the plain field needs it turned into an empty string here. A pick
    // list that is not editable receives no text.
    const char* text = cell.text;
    if (auto* field = dynamic_cast<KtkGridEditField*>(editor)) {
        field->Clear();
        field->ReplaceSelection(text ? text : "");
    } else if (auto* special = dynamic_cast<KtkGridSpecialField*>(editor)) {
        special->SetText(text);
    } else if (auto* spin = dynamic_cast<KtkGridEditSpin*>(editor)) {
        spin->SetFromText(text);
    } else if (auto* list = dynamic_cast<KtkGridEditList*>(editor); list && list->IsEditableList()) {
        list->SetText(text);
    }
    // Both members are set before the callback, so code it runs already sees this edit as open.
    editor_ = editor;
    editCell_ = {column, row};
    grid_->CallEditStart(grid_->ColumnAtPosition(column), grid_->RowAtPosition(row), cell.type, editor);
    // The list drops down only after the callback, so whatever the callback does to the list comes
    // first.
    if (auto* list = dynamic_cast<KtkGridEditList*>(editor))
        list->ShowDropDown(1);
    editor->SetFocus();
}

// Closes the open editor, storing its value only when commit is 1. The value-changed callback runs
// in both cases.
void KtkGridDrawer::EndEdit(int commit)
{
    if (!editor_)
        return;
    KtkWidgetBase* editor = editor_;
    // Cleared before any callback runs, so a nested EndEdit returns at once instead of closing the
    // same editor twice.
    editor_ = nullptr;
    const bool hadFocus = KtkGetActiveWidget() == editor;
    // Copies are taken because editCell_ is reset below and storing the value may change the cell.
    const KtkGridCellPos cellPos = editCell_;
    const KtkGridCell cell = cellAt(cellPos.column, cellPos.row);
    bool grew = false;
    if (commit == 1) {
        KString value;
        bool store = true;
        if (auto* field = dynamic_cast<KtkGridEditField*>(editor)) {
            value.Assign(field->GetText());
        } else if (auto* special = dynamic_cast<KtkGridSpecialField*>(editor)) {
            value.Assign(special->GetText());
        } else if (auto* spin = dynamic_cast<KtkGridEditSpin*>(editor)) {
            value = spin->ValueText();
        } else if (auto* list = dynamic_cast<KtkGridEditList*>(editor)) {
            if (list->IsEditableList()) {
                value.Assign(list->GetText());
            } else {
                // A pick list with nothing chosen leaves the cell as it was.
                const int chosen = list->GetSelection(nullptr);
                store = chosen >= 0;
                value.Assign(store ? list->GetItemText(chosen) : "");
            }
        }
        // The value goes to all selected cells, not just the edited one.
        if (store)
            grid_->SetSelectedCells(value.Text(), cell.type, cell.inputKind, cellPos.column);
        // Only the plain text field can make its row grow, and only when the stored text needs
        // more height than the row has.
        if (dynamic_cast<KtkGridEditField*>(editor) &&
            cells().GetRowHeightAt(cellPos.row) < cells().MeasureRowAt(cellPos.row)) {
            grid_->AutoSizeRow(cellPos.row);
            grew = true;
        }
    }
    grid_->CallValueChanged(grid_->ColumnAtPosition(cellPos.column), grid_->RowAtPosition(cellPos.row), cell.type,
                            editor);
    // Copied because the box belongs to the editor, which is deleted just below.
    const KgeoBox placed = *editor->GetGeometryBox();
    detach(editor);
    editor->Hide();
    editor->DeleteSelf();
    // Focus returns to the grid only if the editor had it, so a click into another widget keeps
    // its focus.
    if (hadFocus)
        widget_->SetFocus();
    // This must come before PaintArea: PaintCellContents skips the cell named in editCell_, which
    // would stay unpainted.
    editCell_ = KtkGridCellPos();
    // A taller row changes everything to its left as well, so painting starts at x = 0 instead of
    // the editor's left edge.
    if (grew)
        PaintArea(clientSize(), 0, placed.y1, -1, -1);
    else
        PaintArea(clientSize(), placed.x1, placed.y1, -1, -1);
}

// ---- typed characters ----

namespace {

// Judges a single character, not the number it would form: a sign is accepted at any position. The
// point is for real numbers only.
bool takesCharacter(int inputKind, int ch)
{
    if (ch == '+' || ch == '-' || (ch >= '0' && ch <= '9'))
        return true;
    return inputKind == KtkGridRealNumber && ch == '.';
}

}  // namespace

void KtkGridDrawer::TypeChar(int character)
{
    int column = 0, row = 0;
    grid_->GetCurrentCell(column, row);
    KgeoPoint origin;
    if (!grid_->IsValidCell(column, row) || !CellOrigin(column, row, origin) ||
        (cellAt(column, row).flags & KtkGridDisabled))
        return;
    // Noted before StartEdit, because it decides whether the character replaces the old value or
    // adds to it.
    const bool wasOpen = editor_ != nullptr;
    if (!wasOpen)
        StartEdit(column, row);
    if (!editor_)
        return;
    const KtkGridCell& cell = cellAt(column, row);
    const char text[2] = {static_cast<char>(character), 0};
    if (auto* special = dynamic_cast<KtkGridSpecialField*>(editor_)) {
        if (character >= 128)
            return;
        // Character 8 is backspace. On a closed cell it empties the value, and takesCharacter then
        // refuses it, so nothing is added.
        if (character == 8 && !wasOpen)
            special->SetText("");
        if (!takesCharacter(cell.inputKind, character))
            return;
        // With the field open on "12", typing 3 gives "123"; on a closed cell the value becomes
        // "3".
        const std::string value = wasOpen ? std::string(special->GetText() ? special->GetText() : "") + text : text;
        special->SetText(value.c_str());
    } else if (auto* field = dynamic_cast<KtkGridEditField*>(editor_)) {
        if (character >= 128)
            return;
        if (!wasOpen)
            field->Clear();
        if (character >= 32 && character <= 126) {
            if (wasOpen)
                field->CaretToEnd();
            field->ReplaceSelection(text);
        }
    } else if (auto* spin = dynamic_cast<KtkGridEditSpin*>(editor_)) {
        // The digit is divided by the step and truncated: 8 with a step of 2 sets 4. Other
        // characters are ignored.
        if (character >= '0' && character <= '9')
            spin->SetValue(static_cast<int>((character - '0') / spin->GetStep()));
    } else if (auto* list = dynamic_cast<KtkGridEditList*>(editor_)) {
        if (!list->IsEditableList()) {
            list->ShowDropDown(1);
        } else if (character < 128) {
            if (!wasOpen)
                list->SetText("");
            if (character >= 32 && character <= 126)
                list->SetText(text);
        }
    }
}

// Adds text to the current cell, opening its editor if needed. Only free text cells and editable
// lists take it.
void KtkGridDrawer::InsertText(const char* text, int replace)
{
    int column = 0, row = 0;
    grid_->GetCurrentCell(column, row);
    if (!grid_->IsValidCell(column, row))
        return;
    const KtkGridCell& cell = cellAt(column, row);
    const bool textCell = cell.type == KtkGridText && cell.inputKind == KtkGridAnyText;
    if (!textCell && cell.type != KtkGridEditableList)
        return;
    const bool wasOpen = editor_ != nullptr;
    if (!wasOpen)
        StartEdit(column, row);
    if (auto* field = dynamic_cast<KtkGridEditField*>(editor_)) {
        // Replacing applies only when this call opened the editor; text already being edited is
        // extended instead.
        if (replace == 1 && !wasOpen)
            field->Clear();
        field->CaretToEnd();
        field->ReplaceSelection(text);
    } else if (auto* list = dynamic_cast<KtkGridEditList*>(editor_)) {
        const std::string before = replace == 1 && !wasOpen ? "" : (list->GetText() ? list->GetText() : "");
        list->SetText((before + text).c_str());
    }
}
