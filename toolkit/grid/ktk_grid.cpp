// The grid model: construction, cells by model index, attribute records, the selection and the current
// cell, callbacks, the edits the drawer writes back, and repainting.
#include "toolkit/grid/ktk_grid.h"

#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_menu.h"
#include "toolkit/grid/ktk_grid_texts.h"
#include "toolkit/ktk_color.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A text set later from the message loop.
struct PostedText {
    KString text;
    // Remembers whether the posted pointer was null, so that runPostedText can hand null to
    // SetCellText again instead of the text of a KString built from null.
    bool hasText;
    // Column and row are model indices; they are turned into view positions only when the request
    // runs.
    int column;
    int row;
    KtkGrid* grid;
    int startEdit;
};

// Runs from the message loop and takes over the request that PostCellText allocated. SetCellText
// checks the model cell again, because the table may have changed shape between the posting and
// this call.
void runPostedText(void* data)
{
    // The unique_ptr frees the request on return, which pairs with the new in PostCellText.
    std::unique_ptr<PostedText> request(static_cast<PostedText*>(data));
    KtkGrid* grid = request->grid;
    grid->SetCellText(request->hasText ? request->text.Text() : nullptr, request->column, request->row);
    // Looked up only now, so the repaint and the editor go to where the cell stands at this
    // moment, even if columns or rows were reordered after the posting.
    const int column = grid->FindColumnPosition(request->column);
    const int row = grid->FindRowPosition(request->row);
    grid->RedrawCell(column, row);
    if (request->startEdit == 1)
        grid->StartEdit(column, row);
}

}  // namespace

// ---- construction ----

KtkGrid::KtkGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked)
    : KtkGrid(width, height, columns, rows, Partial{})
{
    // Only exactly 1 gives a KtkGridCellSet; any other value, 2 for example, gives a
    // KtkGridUnlinkCellSet. The value is stored as passed, and ReplaceInSelection makes the same
    // test against 1.
    linked_ = linked;
    if (linked == 1)
        finishConstruction(std::make_unique<KtkGridCellSet>(columns, rows, headerColumns, headerRows, widget_), columns,
                           rows);
    else
        finishConstruction(std::make_unique<KtkGridUnlinkCellSet>(columns, rows, headerColumns, headerRows, widget_),
                           columns, rows);
}

// The shared first half of construction. It leaves cells_ and drawer_ null, so a constructor that
// delegates here must call finishConstruction before anything uses a count or a cell. The column
// and row numbers are not used at this stage.
KtkGrid::KtkGrid(int width, int height, int, int, Partial)
{
    // The menu is made before the widget, so Menu() already answers it while KtkGridBase is
    // constructed with this grid.
    menu_ = new KtkGridMenu(this);
    widget_ = new KtkGridBase(width, height, this);
}

// The second half of construction: takes ownership of the cell set chosen by the constructor, then
// builds the drawer on top of it.
void KtkGrid::finishConstruction(std::unique_ptr<KtkGridCellSet> cells, int columns, int rows)
{
    // The cell set goes in first because the drawer's constructor receives this grid, and the
    // grid's counts are read through cells_.
    cells_ = std::move(cells);
    drawer_ = std::make_unique<KtkGridDrawer>(this);
    // A table with no column or no row has no current cell, and then both coordinates say so: 5
    // columns by 0 rows gives KtkGridNoCell twice, not column 0.
    current_ = columns == 0 || rows == 0 ? KgeoPoint{KtkGridNoCell, KtkGridNoCell} : KgeoPoint{0, 0};
}

// Neither the widget nor the menu is deleted here, since the grid does not own them.
KtkGrid::~KtkGrid()
{
    // The drawer must go before the cells. Left to the language, members are destroyed in reverse
    // order of declaration, and cells_ is declared after drawer_, so the cells would go first.
    drawer_.reset();
    cells_.reset();
}

// Delegates to the Partial constructor so that no ordinary cell set is built and thrown away;
// linked_ keeps its 0.
KtkPartialGrid::KtkPartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows)
    : KtkGrid(width, height, columns, rows, Partial{})
{
    // The set must be a KtkGridPartialSet, because partialSet() casts cells_ to that type without
    // a check.
    finishConstruction(std::make_unique<KtkGridPartialSet>(columns, rows, headerColumns, headerRows, widget_), columns,
                       rows);
}

KtkPartialGrid::~KtkPartialGrid() = default;

void KtkPartialGrid::SetFillCallback(KtkGridFillCallback function, void* data) { partialSet()->SetFillCallback(function, data); }
void KtkPartialGrid::SetInfoCallback(KtkGridInfoCallback function) { partialSet()->SetInfoCallback(function); }
void KtkPartialGrid::SetTextCallback(KtkGridTextCallback function) { partialSet()->SetTextCallback(function); }
void KtkPartialGrid::ClearCache() { partialSet()->ClearCache(); }

// A failed allocation becomes a null result, so callers have to test for it. Other exceptions are
// not caught here.
KtkGrid* KtkNewGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked)
{
    try {
        return (new KtkGrid(width, height, columns, rows, headerColumns, headerRows, linked));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

KtkGrid* KtkCreateGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked)
{
    return KtkNewGrid(width, height, columns, rows, headerColumns, headerRows, linked);
}

KtkPartialGrid* KtkNewPartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows)
{
    try {
        return new KtkPartialGrid(width, height, columns, rows, headerColumns, headerRows);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

KtkPartialGrid* KtkCreatePartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows)
{
    return KtkNewPartialGrid(width, height, columns, rows, headerColumns, headerRows);
}

// ---- positions ----

int KtkGrid::IsValidModelCell(int column, int row) const
{
    // Headers have negative indices, counted away from the data: with 2 header columns and 5
    // columns, the valid columns are -2 to 4.
    return column >= -HeaderColumnCount() && column < ColumnCount() && row >= -HeaderRowCount() && row < RowCount();
}

// The same test as IsValidModelCell but in view positions: if only 3 of 5 columns are in the view,
// position 2 is the last valid one, although model column 4 exists.
int KtkGrid::IsValidCell(int column, int row) const
{
    return column >= -VisibleHeaderColumnCount() && column < VisibleColumnCount() && row >= -VisibleHeaderRowCount() &&
           row < VisibleRowCount();
}

// Translates a view position to a model index. The range is tested first, so the cell set is asked
// only about positions inside the view.
int KtkGrid::ColumnAtPosition(int position) const
{
    return position >= -VisibleHeaderColumnCount() && position < VisibleColumnCount() ? cells_->ColumnAt(position)
                                                                                       : KtkGridNoCell;
}

int KtkGrid::RowAtPosition(int position) const
{
    return position >= -VisibleHeaderRowCount() && position < VisibleRowCount() ? cells_->RowAt(position)
                                                                                 : KtkGridNoCell;
}

// The opposite of ColumnAtPosition: takes a model index and answers a view position, or
// KtkGridNoCell when the index is outside the model.
int KtkGrid::FindColumnPosition(int column) const
{
    return column >= -HeaderColumnCount() && column < ColumnCount() ? cells_->FindColumnPosition(column) : KtkGridNoCell;
}

int KtkGrid::FindRowPosition(int row) const
{
    return row >= -HeaderRowCount() && row < RowCount() ? cells_->FindRowPosition(row) : KtkGridNoCell;
}

const char* KtkGrid::CellText(int column, int row)
{
    return validModel(column, row) ? cells_->GetCellText(column, row) : nullptr;
}

int KtkGrid::CellKind(int column, int row)
{
    return validModel(column, row) ? cells_->GetCell(column, row)->type : 0;
}

// ---- cells by model index ----

int KtkGrid::SetCellText(const char* text, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    // Null is passed as the source, where SetCellTextChecked passes the grid. This method asks for
    // no repaint itself; runPostedText, for one, calls RedrawCell afterwards.
    cells_->SetText(text, column, row, nullptr);
    return 1;
}

int KtkGrid::SetCellChoices(const char* first, const char* second, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetChoices(first, second, column, row);
    return 1;
}

int KtkGrid::SetCellColors(KtkColor* foreground, KtkColor* background, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetColors(foreground, background, column, row);
    return 1;
}

int KtkGrid::SetCellFontSpec(const char* spec, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetFontSpec(spec, column, row);
    return 1;
}

// A type brings its own button flag and alignment, and in some cases an input kind or bitmap, so
// calling this overwrites settings made earlier on the cell. Set the type first and the other
// attributes after it.
int KtkGrid::SetCellType(int type, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    KtkGridCell& cell = *cells_->GetCell(column, row);
    // The old type decides whether the button goes. A list cell turned to text loses the button
    // its type gave it, while a text cell given one by SetCellButton keeps it when it becomes a
    // number cell.
    const int old = cell.type;
    if (old == KtkGridList || old == KtkGridEditableList || old == KtkGridOption || old == KtkGridAction)
        cell.flags &= static_cast<std::uint16_t>(~KtkGridHasButton);
    cell.type = static_cast<std::uint8_t>(type);
    // Only a number cell gets its input kind set here. For other types inputKind stays as it was,
    // so a number cell turned to text still holds KtkGridRealNumber until SetCellInputKind changes
    // it.
    if (type == KtkGridNumber) {
        cell.alignment = KtkGridAlignRight;
        cell.inputKind = KtkGridRealNumber;
    } else {
        cell.alignment = KtkGridAlignLeft;
    }
    if (type == KtkGridCheck) {
        cell.flags &= static_cast<std::uint16_t>(~KtkGridHasButton);
        // Any bitmap index given earlier is lost here, so SetCellBitmap has to follow the change
        // of type, as it does in ApplyCellAttributes.
        cell.bitmap = -1;
    }
    // These four types carry a button by nature. A type in neither branch leaves the flag as the
    // steps above left it.
    if (type == KtkGridList || type == KtkGridEditableList || type == KtkGridOption || type == KtkGridAction)
        cell.flags |= KtkGridHasButton;
    else if (type == KtkGridEmpty)
        cell.flags &= static_cast<std::uint16_t>(~KtkGridHasButton);
    return 1;
}

int KtkGrid::SetCellAlignment(int alignment, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetAlignment(alignment, column, row);
    return 1;
}

// Changes the input kind together with the alignment that goes with it. The answer 1 means that
// the cell exists, not that the kind was taken over.
int KtkGrid::SetCellInputKind(int kind, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    KtkGridCell& cell = *cells_->GetCell(column, row);
    // Any text is accepted for every type but number, list and check cells included, and puts the
    // cell back to left alignment.
    if (kind == KtkGridAnyText && cell.type != KtkGridNumber) {
        cell.inputKind = KtkGridAnyText;
        cell.alignment = KtkGridAlignLeft;
        return 1;
    }
    // A restricted kind has a meaning only for text and number cells; a check cell asked to take
    // KtkGridRealNumber stays unchanged and still answers 1.
    if (cell.type != KtkGridText && cell.type != KtkGridNumber)
        return 1;
    cell.inputKind = static_cast<std::uint8_t>(kind);
    if (kind != KtkGridAnyText) {
        cell.alignment = KtkGridAlignRight;
        cell.flags |= KtkGridHasButton;
    } else {
        // Reached only by a number cell given KtkGridAnyText, since the other types left at the
        // first test.
        cell.alignment = KtkGridAlignLeft;
    }
    return 1;
}

int KtkGrid::SetCellChecked(int value, int column, int row)
{
    // An answer of 0 can mean an invalid cell or a valid one whose flags are all clear.
    return validModel(column, row) ? cells_->SetChecked(value, column, row) : 0;
}

int KtkGrid::SetCellButton(int on, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    const int type = cells_->GetCell(column, row)->type;
    // The button of the list, option and action types follows the type in SetCellType, so a
    // request for those cells is ignored, though the answer is still 1.
    if (type == KtkGridText || type == KtkGridNumber)
        cells_->SetButton(on, column, row);
    return 1;
}

int KtkGrid::SetCellBold(int on, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetBold(on, column, row);
    return 1;
}

int KtkGrid::SetCellBitmap(int index, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetBitmapIndex(index, column, row);
    return 1;
}

int KtkGrid::SetCellSelectable(int on, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetSelectable(on, column, row);
    return 1;
}

int KtkGrid::SetCellHighlight(int on, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetHighlight(on, column, row);
    return 1;
}

int KtkGrid::SetCellIndeterminate(int on, int column, int row)
{
    if (!validModel(column, row))
        return 0;
    cells_->SetIndeterminate(on, column, row);
    return 1;
}

int KtkGrid::IsCellChecked(int column, int row)
{
    // The conditional covers the whole && expression, so the flag's bit value comes out as a plain
    // 1.
    return validModel(column, row) && (cells_->GetCell(column, row)->flags & KtkGridChecked) ? 1 : 0;
}

// Refuses at once for an invalid cell or a widget without a window. An answer of 1 means that the
// request is queued, not that the text has been set.
int KtkGrid::PostCellText(const char* text, int column, int row, int startEdit)
{
    if (!validModel(column, row) || !widget_->HasWindow())
        return 0;
    // From here on the request belongs to runPostedText, which deletes it.
    auto* request = new PostedText{KString(text), text != nullptr, column, row, this, startEdit};
    widget_->PostCall(runPostedText, request);
    return 1;
}

// ---- attribute records ----

int KtkGrid::ApplyCellAttributes(const KtkGridCellAttr& a, int column, int row)
{
    // Applies only the attributes whose mask bit is set. The order matters: SetCellType resets
    // alignment, button and sometimes input kind and bitmap, so these attributes must come after
    // the type or they would be overwritten.
    if (!validModel(column, row))
        return 0;
    const std::uint32_t mask = a.mask;
    if (mask & KtkGridAttrText)
        cells_->SetText(a.text, column, row, nullptr);
    if (mask & KtkGridAttrColors)
        cells_->SetColors(a.foreground, a.background, column, row);
    if (mask & KtkGridAttrFont)
        cells_->SetFontSpec(a.fontSpec, column, row);
    if (mask & KtkGridAttrType)
        SetCellType(a.type, column, row);
    // Taken after the type was applied, so the test below sees the new type: a record with type
    // number and an input kind works on a cell that was a check cell before.
    KtkGridCell& cell = *cells_->GetCell(column, row);
    if ((mask & KtkGridAttrInputKind) && (cell.type == KtkGridText || cell.type == KtkGridNumber)) {
        // Left alignment is restored only when the old kind was a restricted one. A cell that
        // already took any text keeps the alignment it was given, whereas SetCellInputKind always
        // sets it.
        if (cell.inputKind != KtkGridAnyText)
            cell.alignment = KtkGridAlignLeft;
        cell.inputKind = static_cast<std::uint8_t>(a.inputKind);
        if (a.inputKind != KtkGridAnyText) {
            cell.alignment = KtkGridAlignRight;
            cell.flags |= KtkGridHasButton;
        }
    }
    if (mask & KtkGridAttrChecked)
        cells_->SetChecked(a.checked, column, row);
    // Comes after both the type and the input kind, so an alignment in the record wins over the
    // ones they imply.
    if (mask & KtkGridAttrAlignment)
        cells_->SetAlignment(a.alignment, column, row);
    if (mask & KtkGridAttrBold)
        cells_->SetBold(a.bold, column, row);
    if (mask & KtkGridAttrSelectable)
        cells_->SetSelectable(a.selectable, column, row);
    if (mask & KtkGridAttrHighlighted)
        cells_->SetHighlight(a.highlighted, column, row);
    if (mask & KtkGridAttrBitmap)
        cells_->SetBitmapIndex(a.bitmap, column, row);
    if (mask & KtkGridAttrChoices)
        cells_->SetChoices(a.firstChoice.Text(), a.secondChoice.Text(), column, row);
    return 1;
}

int KtkGrid::GetCellAttributes(KtkGridCellAttr& out, int column, int row)
{
    // The record is reset before the check, so a refused call leaves no values from an earlier
    // cell. The mask is not filled either; a caller who passes the record on to
    // ApplyCellAttributes must set the bits it wants.
    out = KtkGridCellAttr();
    if (!validModel(column, row))
        return 0;
    const KtkGridCell& cell = *cells_->GetCell(column, row);
    out.foreground = cell.foreground;
    out.background = cell.background;
    out.fontSpec = cell.fontSpec;
    out.type = cell.type;
    out.alignment = cell.alignment;
    out.inputKind = cell.inputKind;
    out.checked = (cell.flags & KtkGridChecked) ? 1 : 0;
    out.bold = (cell.flags & KtkGridBold) ? 1 : 0;
    // Stored the other way round: the flag marks cells that may not be selected.
    out.selectable = (cell.flags & KtkGridDisabled) ? 0 : 1;
    out.highlighted = (cell.flags & KtkGridMarked) ? 1 : 0;
    // An option cell is reported by its two choices and leaves out.text at its reset value; the
    // other types report the text and no choices.
    if (cell.type == KtkGridOption)
        cells_->GetChoices(out.firstChoice, out.secondChoice, column, row);
    else
        out.text = cell.text;
    return 1;
}

bool KtkGrid::normaliseRange(int& column1, int& row1, int& column2, int& row2, int headerColumns, int headerRows,
                             int columns, int rows)
{
    // Works on one axis. With 5 columns, two KtkGridNoCell give 0 to 4, data only and no headers;
    // 3 with KtkGridNoCell gives 3 to 3; -1 to 2 stays as it is if there is a header column.
    // Corners in the wrong order, such as 4 to 2, are refused and not swapped. An empty axis gives
    // 0 to -1 and is refused too.
    auto normalise = [](int& first, int& last, int headers, int count) {
        if (first == KtkGridNoCell && last == KtkGridNoCell) {
            first = 0;
            last = count - 1;
        } else if (last == KtkGridNoCell) {
            last = first;
        }
        return first >= -headers && last < count && first <= last;
    };
    return normalise(column1, column2, headerColumns, columns) && normalise(row1, row2, headerRows, rows);
}

int KtkGrid::ApplyAttributesToRange(const KtkGridCellAttr& a, int column1, int row1, int column2, int row2)
{
    // The whole range is checked before the first write, so a refused range changes no cell.
    if (!normaliseRange(column1, row1, column2, row2, HeaderColumnCount(), HeaderRowCount(), ColumnCount(), RowCount()))
        return 0;
    for (int c = column1; c <= column2; ++c) {
        for (int r = row1; r <= row2; ++r)
            ApplyCellAttributes(a, c, r);
    }
    return 1;
}

int KtkGrid::ApplyAttributesToViewRange(const KtkGridCellAttr& a, int column1, int row1, int column2, int row2)
{
    if (!normaliseRange(column1, row1, column2, row2, VisibleHeaderColumnCount(), VisibleHeaderRowCount(),
                        VisibleColumnCount(), VisibleRowCount()))
        return 0;
    for (int c = column1; c <= column2; ++c) {
        // The range is in view positions and each one is translated to its model index, so the
        // attributes follow the order on screen and skip columns and rows that are not in the
        // view.
        for (int r = row1; r <= row2; ++r)
            ApplyCellAttributes(a, cells_->ColumnAt(c), cells_->RowAt(r));
    }
    return 1;
}

int KtkGrid::SetEmptyCells(int on)
{
    emptyNewCells_ = on;
    // Only 1 converts the existing cells; switching it off changes just the setting for new cells.
    // The conversion goes through SetCellType, which does not touch a cell's text.
    if (on == 1) {
        for (int c = -HeaderColumnCount(); c < ColumnCount(); ++c) {
            for (int r = -HeaderRowCount(); r < RowCount(); ++r)
                SetCellType(KtkGridEmpty, c, r);
        }
    }
    return 1;
}

// ---- selection and current cell ----

void KtkGrid::ClearSelection()
{
    // Done before the test for an empty selection, so a running fill ends even when nothing is
    // selected.
    drawer_->CancelFill();
    const int count = cells_->GetSelectionCount();
    if (count == 0)
        return;
    // Up to 1000 cells are repainted one by one; from 1001 on, a single repaint of the whole grid
    // after the clearing replaces that.
    const bool few = count <= 1000;
    // Has to come before the clearing, while the cell set still knows which cells were selected.
    if (few)
        drawer_->RepaintSelectedCells();
    cells_->ClearSelection(few ? 1 : 0);
    if (!few)
        Redraw();
}

void KtkGrid::SelectCell(int select, int column, int row)
{
    // The header limits are the lowest positions that can be selected. A header cell below them is
    // valid in the view but is still refused here.
    if (!IsValidCell(column, row) || column < cells_->HeaderColumnLimit() || row < cells_->HeaderRowLimit())
        return;
    cells_->SelectCell(select, column, row);
}

void KtkGrid::SelectRange(int column1, int row1, int column2, int row2)
{
    auto passes = [this](int column, int row) {
        return IsValidCell(column, row) && column >= cells_->HeaderColumnLimit() && row >= cells_->HeaderRowLimit();
    };
    // Both corners must pass; a range that reaches outside is dropped, not cut to fit.
    if (!passes(column1, row1) || !passes(column2, row2))
        return;
    // The corners may come in any order: (4,1) and (2,3) become (2,1) to (4,3).
    cells_->SelectRange(std::min(column1, column2), std::min(row1, row2), std::max(column1, column2),
                        std::max(row1, row2));
}

void KtkGrid::SelectRow(int row)
{
    if (row < -VisibleHeaderRowCount() || row >= VisibleRowCount())
        return;
    // A header row that cannot be selected itself stands for the whole table, so it selects
    // everything.
    if (row < cells_->HeaderRowLimit()) {
        SelectAll();
        return;
    }
    drawer_->SelectRow(row, 1, 0, 0);
    drawer_->RepaintHeaders(0, 1);
}

void KtkGrid::SelectColumn(int column)
{
    if (column < -VisibleHeaderColumnCount() || column >= VisibleColumnCount())
        return;
    // The same rule as in SelectRow, for header columns.
    if (column < cells_->HeaderColumnLimit()) {
        SelectAll();
        return;
    }
    drawer_->SelectColumn(column, 1, 0, 0);
    drawer_->RepaintHeaders(1, 0);
}

int KtkGrid::GetSelection(const KgeoPoint** list)
{
    // Sorting is done only when the list is asked for; with null the call just counts.
    if (list) {
        cells_->SortSelection();
        *list = cells_->GetSelectionList();
    }
    return cells_->GetSelectionCount();
}

void KtkGrid::SelectAll()
{
    // Headers count as well: 1 header column without data columns still selects -1 to -1, while an
    // axis with neither would give the reversed range 0 to -1.
    if (VisibleHeaderColumnCount() + VisibleColumnCount() == 0 || VisibleHeaderRowCount() + VisibleRowCount() == 0)
        return;
    // Goes straight to the cell set, so the visible headers are included without the limit test
    // that SelectRange makes.
    cells_->SelectRange(-VisibleHeaderColumnCount(), -VisibleHeaderRowCount(), VisibleColumnCount() - 1,
                        VisibleRowCount() - 1);
}

int KtkGrid::IsCellSelected(int column, int row)
{
    return IsValidCell(column, row) && (cells_->GetCellAt(column, row)->flags & KtkGridSelected) ? 1 : 0;
}

void KtkGrid::GetCurrentCell(int& column, int& row)
{
    column = current_.x;
    row = current_.y;
}

void KtkGrid::GetEditCell(int& column, int& row)
{
    const KtkGridCellPos edit = drawer_->EditCell();
    column = edit.column;
    row = edit.row;
}

// Scrolls a view position into view on one axis: p < f scrolls to p; p >= f + n - 1 to max(0, p - n + 2).
void KtkGrid::scrollIntoView(int column, int row)
{
    // Handles one axis, 1 for columns and 0 for rows. An axis without a scroll bar is left alone.
    auto one = [this](int axis, int position, int first) {
        if (!widget_->IsScrollBarShown(axis))
            return;
        // A header position counts as 0, so moving to a header scrolls back to the start.
        const int p = std::max(position, 0);
        const int n = widget_->GetPageSize(axis);
        int target = first;
        // The last place of a page counts as not fully in view. With first 5 and page size 10,
        // position 3 scrolls to 3, position 13 needs no scrolling, and position 14 scrolls to 14 -
        // 10 + 2 = 6, where it is in the last place but one.
        if (p < first)
            target = p;
        else if (p >= first + n - 1)
            target = std::max(0, p - n + 2);
        if (target == first)
            return;
        // Scroll bar and drawer each hold their own position, so both must be set to the same
        // target.
        widget_->SetScrollPosition(axis, target);
        if (axis == 1)
            drawer_->ScrollToColumn(target);
        else
            drawer_->ScrollToRow(target);
    };
    one(1, column, drawer_->FirstColumn());
    one(0, row, drawer_->FirstRow());
}

void KtkGrid::SetCurrentCell(int column, int row, int notify, int scroll)
{
    // The bounds come before the flag test, because GetCellAt may be asked only about a position
    // inside the view. A covered cell cannot become current.
    if (column < cells_->HeaderColumnLimit() || row < cells_->HeaderRowLimit() || column >= VisibleColumnCount() ||
        row >= VisibleRowCount() || column < -VisibleHeaderColumnCount() || row < -VisibleHeaderRowCount() ||
        (cells_->GetCellAt(column, row)->flags & KtkGridCovered))
        return;
    const KgeoPoint old = current_;
    const bool changed = old.x != column || old.y != row;
    if (changed) {
        current_ = {column, row};
        widget_->BeginDraw();
        drawer_->DrawCurrentMarker(old.x, old.y, 0);
        drawer_->DrawCurrentMarker(column, row, 1);
        widget_->EndDraw();
    }
    // Not tied to a change: asking for the cell that is already current still brings it back into
    // view.
    if (scroll == 1)
        scrollIntoView(column, row);
    // Called last, when current_, the markers and the scrolling are done, so a callback that asks
    // for the current cell gets the new one.
    if (notify == 1 && changed && currentChangedCallback_)
        currentChangedCallback_(column, row, old.x, old.y, this, currentChangedData_);
}

// Run after a change of shape. It corrects the current cell and the drawer's first column and row
// against the new counts, but draws nothing itself.
void KtkGrid::ClampCurrentCell()
{
    const KgeoPoint old = current_;
    const int lc = cells_->HeaderColumnLimit(), lr = cells_->HeaderRowLimit();
    // With 5 visible rows, a current row of 7 becomes 4. With none left it becomes KtkGridNoCell,
    // unless it lies on a header row that can be selected.
    auto clamp = [](int& current, int visible, int limit) {
        if (visible == 0 && !(current < 0 && current >= limit)) {
            current = KtkGridNoCell;
            return;
        }
        if (current != KtkGridNoCell && current > visible - 1 && visible - 1 >= limit)
            current = visible - 1;
    };
    clamp(current_.x, VisibleColumnCount(), lc);
    clamp(current_.y, VisibleRowCount(), lr);
    // No cell is always stored in both coordinates, so losing one axis clears the other.
    if (current_.x == KtkGridNoCell || current_.y == KtkGridNoCell)
        current_ = {KtkGridNoCell, KtkGridNoCell};
    // Stops the view from starting too far down: with 12 rows and a page of 5, a first row of 20
    // becomes 12 - 5 + 1 = 8. If everything fits on a page it becomes 0. The extra 1 matches
    // scrollIntoView, which does not count the last place as fully shown.
    auto clampFirst = [](int first, int visible, int page) {
        if (first > visible - page + 1)
            first = std::max(0, visible - page + 1);
        if (visible == 0)
            return first == 0 ? 0 : -1;
        return first < 0 ? 0 : first;
    };
    drawer_->SetFirstColumn(clampFirst(drawer_->FirstColumn(), VisibleColumnCount(), widget_->GetPageSize(1)));
    drawer_->SetFirstRow(clampFirst(drawer_->FirstRow(), VisibleRowCount(), widget_->GetPageSize(0)));
    const bool changed = old.x != current_.x || old.y != current_.y;
    // Reported only for a move from one real cell to another; losing the current cell, or having
    // had none, calls nothing.
    if (changed && old.x != KtkGridNoCell && current_.x != KtkGridNoCell && currentChangedCallback_)
        currentChangedCallback_(current_.x, current_.y, old.x, old.y, this, currentChangedData_);
}

// ---- callbacks ----

void KtkGrid::SetEditStartCallback(KtkGridEditStartCallback function, void* data)
{
    // There is one slot for each kind of callback, so a later call replaces the earlier one, and
    // null switches it off, since CallEditStart tests for it. The setters below work in the same
    // way.
    editStartCallback_ = function;
    editStartData_ = data;
}

void KtkGrid::SetValueChangedCallback(KtkGridValueChangedCallback function, void* data)
{
    valueChangedCallback_ = function;
    valueChangedData_ = data;
}

void KtkGrid::SetChangeCallback(KtkGridChangeCallback function, void* data)
{
    changeCallback_ = function;
    changeData_ = data;
}

void KtkGrid::SetMenuCallback(KtkGridMenuCallback function, void* data)
{
    menuItemCallback_ = function;
    menuItemData_ = data;
}

void KtkGrid::SetMenuPopupCallback(KtkGridMenuPopupCallback function, void* data)
{
    menuPopupCallback_ = function;
    menuPopupData_ = data;
}

void KtkGrid::SetExtraCallback(KtkGridCurrentCallback function, void* data)
{
    // This is the callback that SetCurrentCell and ClampCurrentCell call, with view positions, not
    // model indices.
    currentChangedCallback_ = function;
    currentChangedData_ = data;
}

void KtkGrid::SetNotifyCallback(KtkGridNotifyCallback function, void* data)
{
    notifyCallback_ = function;
    notifyData_ = data;
}

void KtkGrid::SetKeyCallback(KtkGridKeyCallback function, void* data)
{
    keyCallback_ = function;
    keyData_ = data;
}

// Unlike the other callbacks this one is kept by the cell set, which runs the check when a text is
// written.
void KtkGrid::SetCellEditedCallback(KtkGridEditCheck function, void* data) { cells_->SetEditCallback(function, data); }

void KtkGrid::Notify(int code)
{
    if (notifyCallback_)
        notifyCallback_(code, this, notifyData_);
}

void KtkGrid::CallEditStart(int column, int row, int type, KtkWidgetBase* editor)
{
    if (editStartCallback_)
        editStartCallback_(column, row, type, editor, this, editStartData_);
}

void KtkGrid::CallValueChanged(int column, int row, int type, KtkWidgetBase* editor)
{
    if (valueChangedCallback_)
        valueChangedCallback_(column, row, type, editor, this, valueChangedData_);
}

int KtkGrid::CallChange(int column, int row)
{
    if (!changeCallback_)
        return 0;
    // The callback's own result is not asked for; the 1 only tells the caller that a program is
    // listening.
    changeCallback_(column, row, this, changeData_);
    return 1;
}

void KtkGrid::CallMenuItem(int column, int row, const char* label)
{
    if (menuItemCallback_)
        menuItemCallback_(column, row, label, this, menuItemData_);
}

void KtkGrid::CallMenuPopup(int column, int row)
{
    if (menuPopupCallback_)
        menuPopupCallback_(column, row, menu_, this, menuPopupData_);
}

void KtkGrid::CallKey(int column, int row, KtkKey key)
{
    if (keyCallback_)
        keyCallback_(column, row, this, keyData_, key);
}

// ---- editing ----

void KtkGrid::StartEdit(int column, int row)
{
    if (IsValidCell(column, row))
        drawer_->StartEdit(column, row);
}

void KtkGrid::EndEdit(int commit) { drawer_->EndEdit(commit); }

int KtkGrid::HitTest(const KgeoPoint& point, int& column, int& row) { return drawer_->HitTest(point, column, row); }

void KtkGrid::SetCellTextChecked(const char* text, int column, int row)
{
    // Passing the grid as the source is what sets this apart from SetCellText, besides taking a
    // view position.
    if (IsValidCell(column, row))
        cells_->SetTextAt(text, column, row, this);
}

void KtkGrid::beginBatch(bool many)
{
    // The same value must go to beginBatch and endBatch, so callers work it out once, before their
    // writes can alter the selection. batch_ is set before the notification, so a handler that
    // reads Batch() sees 1. It is a flag, not a counter, so batches cannot be nested.
    if (many) {
        batch_ = 1;
        Notify(KtkGridNotifyBatchBegin);
    }
}

void KtkGrid::endBatch(bool many)
{
    if (many) {
        batch_ = 0;
        Notify(KtkGridNotifyBatchEnd);
    }
}

namespace {

// The selected cells of one view column: from the selection list when it is the shorter walk, else from
// the visible rows. The caller's writes may change the selection, so the cells are gathered first.
std::vector<int> selectedRowsOfColumn(KtkGridCellSet& cells, int column)
{
    std::vector<int> rows;
    cells.SortSelection();
    const int count = cells.GetSelectionCount();
    // With 3 cells selected in a view of 1000 rows, it looks through 3 list entries instead of
    // 1000 cells. With many selected, reading the flags row by row is shorter.
    if (count < cells.VisibleRowCount()) {
        const KgeoPoint* list = cells.GetSelectionList();
        for (int i = 0; i < count; ++i) {
            if (list[i].x == column)
                rows.push_back(list[i].y);
        }
    } else {
        // Starts at the header limit, so selected header rows are found here just as they are in
        // the list.
        for (int r = cells.HeaderRowLimit(); r < cells.VisibleRowCount(); ++r) {
            if (cells.GetCellAt(column, r)->flags & KtkGridSelected)
                rows.push_back(r);
        }
    }
    return rows;
}

}  // namespace

void KtkGrid::SetSelectedCells(const char* text, int type, int inputKind, int column)
{
    if (column < -VisibleHeaderColumnCount() || column >= VisibleColumnCount())
        return;
    const bool many = cells_->GetSelectionCount() > 1;
    beginBatch(many);
    int changed = 0, lastRow = 0;
    for (int row : selectedRowsOfColumn(*cells_, column)) {
        // A write runs the edit check, and program code may clear the selection there; the rows
        // gathered before are then given up.
        if (cells_->GetSelectionCount() == 0)
            break;
        // Only cells like the edited one take the text, so a number typed into one cell does not
        // land in a list cell selected in the same column.
        const KtkGridCell& cell = *cells_->GetCellAt(column, row);
        if (cell.type != type || cell.inputKind != inputKind)
            continue;
        SetCellTextChecked(text, column, row);
        // Counts the writes tried, since SetCellTextChecked does not report whether the text was
        // accepted.
        ++changed;
        lastRow = row;
    }
    endBatch(many);
    // One changed cell is repainted alone; from two on, the column is repainted once, after the
    // batch has ended.
    if (changed > 1)
        RedrawColumn(column);
    else if (changed == 1)
        RedrawCell(column, lastRow);
}

void KtkGrid::SetCheckedInColumn(int value, int type, int column)
{
    if (column < -VisibleHeaderColumnCount() || column >= VisibleColumnCount())
        return;
    const bool many = cells_->GetSelectionCount() > 1;
    beginBatch(many);
    int changed = 0, lastRow = 0;
    for (int row : selectedRowsOfColumn(*cells_, column)) {
        if (cells_->GetSelectionCount() == 0)
            break;
        if (cells_->GetCellAt(column, row)->type != type)
            continue;
        // The write uses view positions, but the callback below expects model indices, hence the
        // translation. There is no editor widget behind this change, so null is passed for it.
        cells_->SetCheckedAt(value, column, row);
        CallValueChanged(cells_->ColumnAt(column), cells_->RowAt(row), type, nullptr);
        ++changed;
        lastRow = row;
    }
    endBatch(many);
    if (changed > 1)
        RedrawColumn(column);
    else if (changed == 1)
        RedrawCell(column, lastRow);
}

void KtkGrid::ReplaceInSelection(const char* find, const char* replace)
{
    if (linked_ == 1)
        return;
    const bool many = cells_->GetSelectionCount() > 1;
    beginBatch(many);
    // A copy, because the writes below can change the selection and with it the list being walked.
    const std::vector<KgeoPoint> selected(cells_->GetSelectionList(),
                                          cells_->GetSelectionList() + cells_->GetSelectionCount());
    for (const KgeoPoint& p : selected) {
        // Negative positions are headers, which are never replaced, even when they are selected
        // and their text matches.
        if (p.x >= 0 && p.y >= 0 && KtkGridSameText(cells_->GetTextAt(p.x, p.y), find))
            SetCellTextChecked(replace, p.x, p.y);
    }
    endBatch(many);
}

// ---- repainting ----

void KtkGrid::Redraw()
{
    // Without a window or while hidden there is nothing to paint on, so callers need not test for
    // this themselves.
    if (!widget_->HasWindow() || !widget_->IsVisible())
        return;
    drawer_->PaintArea(widget_->ShownSize(), 0, 0, -1, -1);
}

void KtkGrid::RedrawCell(int column, int row)
{
    // The position is checked here too, so callers may pass one that is no longer in the view.
    if (widget_->HasWindow() && widget_->IsVisible() && IsValidCell(column, row))
        drawer_->PaintCell(column, row);
}

void KtkGrid::RedrawColumn(int column)
{
    if (widget_->HasWindow() && widget_->IsVisible() && column >= -VisibleHeaderColumnCount() &&
        column < VisibleColumnCount())
        drawer_->RepaintColumn(column);
}

void KtkGrid::RedrawRow(int row)
{
    if (widget_->HasWindow() && widget_->IsVisible() && row >= -VisibleHeaderRowCount() && row < VisibleRowCount())
        drawer_->RepaintRow(row);
}

void KtkGrid::RedrawModelCell(int column, int row)
{
    // A model cell that has no position in the view has nothing to repaint, so the call ends
    // quietly.
    const int c = FindColumnPosition(column), r = FindRowPosition(row);
    if (c != KtkGridNoCell && r != KtkGridNoCell)
        RedrawCell(c, r);
}

void KtkGrid::RedrawModelColumn(int column)
{
    const int c = FindColumnPosition(column);
    if (c != KtkGridNoCell)
        RedrawColumn(c);
}

void KtkGrid::RedrawModelRow(int row)
{
    const int r = FindRowPosition(row);
    if (r != KtkGridNoCell)
        RedrawRow(r);
}
