// The grid's shape and view: resizing, view orders, moving, inserting and deleting lines, sorting and
// filtering, fitting sizes, scrolling, attached widgets, starting a series fill and the menu items a
// program adds.
#include "toolkit/grid/ktk_grid.h"

#include "foundation/k_glob.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_menu.h"

#include <algorithm>

// Changes the grid's shape and view by passing the work to the cell set and keeping the drawer,
// scroll bars and current cell in step with it. Most shape changes first end the open editor and
// cancel a series fill through beginShapeChange, then alter the cells, then clamp the current cell
// if the view may have shrunk. Positions count along the view, with negative ones for headers,
// while plain column and row numbers name stored lines whatever their place in the view. Attached
// widgets are tracked by view range, and the cells beneath them carry a covered flag.
void KtkGrid::beginShapeChange()
{
    drawer_->EndEdit(1);
    drawer_->CancelFill();
}

// ---- resizing and view orders ----

void KtkGrid::Resize(int columns, int rows, int headerColumns, int headerRows)
{
    // The editor has to store its value while its cell still exists, so this comes before the cell
    // set is touched.
    beginShapeChange();
    drawer_->SetAnchor({});
    cells_->Resize(columns, rows, headerColumns, headerRows, emptyNewCells_);
    // A negative count skips the scroll correction. Otherwise a first shown column beyond the new
    // count is pulled back, and the scroll bar and the drawer are both told, since each holds its
    // own position.
    if (columns >= 0 && columns < drawer_->FirstColumn()) {
        widget_->SetScrollPosition(1, columns);
        drawer_->SetFirstColumn(columns);
    }
    if (rows >= 0 && rows < drawer_->FirstRow()) {
        widget_->SetScrollPosition(0, rows);
        drawer_->SetFirstRow(rows);
    }
    ClampCurrentCell();
}

// The selection is cleared before the new order goes in, because afterwards the same positions may
// show other columns. The anchor is dropped for the same reason. The result is whatever the cell
// set reports.
int KtkGrid::SetColumnOrder(const int* order, int visibleCount, int headerCount)
{
    beginShapeChange();
    cells_->ClearSelection(0);
    const int done = cells_->SetColumnOrder(order, visibleCount, headerCount);
    ClampCurrentCell();
    drawer_->SetAnchor({});
    return done;
}

int KtkGrid::SetRowOrder(const int* order, int visibleCount, int headerCount)
{
    beginShapeChange();
    cells_->ClearSelection(0);
    const int done = cells_->SetRowOrder(order, visibleCount, headerCount);
    ClampCurrentCell();
    drawer_->SetAnchor({});
    return done;
}

// Unlike SetColumnOrder, a move leaves the selection and the anchor as they are, and only the
// current cell is clamped.
void KtkGrid::MoveColumn(int column, int position)
{
    beginShapeChange();
    cells_->MoveColumn(column, position);
    ClampCurrentCell();
}

void KtkGrid::MoveRow(int row, int position)
{
    beginShapeChange();
    cells_->MoveRow(row, position);
    ClampCurrentCell();
}

// ---- inserting and deleting ----

int KtkGrid::InsertColumns(int position, int count)
{
    // The names cross over here: this method ends in the cell set's AppendColumns, while
    // InsertColumnsAt below ends in its InsertColumns. The row pair follows the same pattern.
    beginShapeChange();
    return cells_->AppendColumns(position, count);
}

int KtkGrid::InsertRows(int position, int count)
{
    beginShapeChange();
    return cells_->AppendRows(position, count);
}

int KtkGrid::InsertColumnsAt(int column, int position, int count)
{
    beginShapeChange();
    return cells_->InsertColumns(column, position, count);
}

int KtkGrid::InsertRowsAt(int row, int position, int count)
{
    beginShapeChange();
    return cells_->InsertRows(row, position, count);
}

int KtkGrid::DeleteColumnsAt(int position, int count)
{
    beginShapeChange();
    // The anchor is read and compared before the deletion, while its position still refers to the
    // old view.
    const int anchor = drawer_->Anchor().column;
    if (anchor >= position && anchor <= position + count)
        drawer_->ClearAnchorColumn();
    const int done = cells_->DeleteColumnsAt(position, count);
    ClampCurrentCell();
    return done;
}

int KtkGrid::DeleteRowsAt(int position, int count)
{
    beginShapeChange();
    const int anchor = drawer_->Anchor().row;
    if (anchor >= position && anchor <= position + count)
        drawer_->ClearAnchorRow();
    const int done = cells_->DeleteRowsAt(position, count);
    ClampCurrentCell();
    return done;
}

int KtkGrid::DeleteColumns(int column, int count)
{
    beginShapeChange();
    // The argument is a column number and not a view position, so it cannot be compared with the
    // anchor's position. The anchor column is dropped whatever it was.
    drawer_->ClearAnchorColumn();
    const int done = cells_->DeleteColumns(column, count);
    ClampCurrentCell();
    return done;
}

int KtkGrid::DeleteRows(int row, int count)
{
    beginShapeChange();
    drawer_->ClearAnchorRow();
    const int done = cells_->DeleteRows(row, count);
    ClampCurrentCell();
    return done;
}

// The model rows of the selected cells go in one pass of the cell set: one row at a time would rebuild
// the row order and the string heap once per row.
void KtkGrid::DeleteSelectedRows()
{
    // The selection list belongs to the grid, so its rows are copied out before anything is
    // changed.
    std::vector<int> rows;
    const KgeoPoint* list = nullptr;
    const int count = GetSelection(&list);
    for (int i = 0; i < count; ++i) {
        const int row = RowAtPosition(list[i].y);
        // Header rows and positions without a row are left out, so only data rows can be deleted
        // this way.
        if (row != KtkGridNoCell && row >= 0)
            rows.push_back(row);
    }
    // Several selected cells of one row give that row several times. Cells in rows 2, 2 and 5 sort
    // to 5, 2, 2 and end as 5, 2, each row once and the highest first. The sort must come before
    // std::unique, which only drops neighbouring duplicates.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With no data row selected, the method returns before an open editor or a running fill is
    // disturbed.
    if (rows.empty())
        return;
    beginShapeChange();
    drawer_->ClearAnchorRow();
    cells_->DeleteRowList(rows);
    ClampCurrentCell();
}

// ---- resetting, sorting, filtering ----

// An open editor is closed with its value stored before the view changes under it (it would otherwise be
// left over a cell that now shows another row).
void KtkGrid::ResetView()
{
    if (!cells_)
        return;
    drawer_->EndEdit(1);
    ClearSelection();
    cells_->ResetView();
    // Header numbers are written by view position, so they can only be renewed once the order has
    // been reset.
    cells_->RenumberRowHeaders();
    ClampCurrentCell();
}

// The position may name a header column: with 2 header and 5 data columns, -2 to 4 are accepted
// and anything else is ignored. The current cell needs no clamping, because sorting leaves the
// number of rows unchanged.
void KtkGrid::SortRows(int position, KtkGridCompare compare, int byView, int simple)
{
    if (VisibleColumnCount() == 0 || position < -VisibleHeaderColumnCount() || position >= VisibleColumnCount())
        return;
    drawer_->EndEdit(1);
    ClearSelection();
    cells_->SortRows(position, compare, byView, simple);
}

void KtkGrid::SortColumns(int position, KtkGridCompare compare, int byView)
{
    if (VisibleRowCount() == 0 || position < -VisibleHeaderRowCount() || position >= VisibleRowCount())
        return;
    drawer_->EndEdit(1);
    ClearSelection();
    cells_->SortColumns(position, compare, byView);
}

// Builds a new row order from the rows whose text in one column matches the pattern, then installs
// it as the view. Rows that do not match are hidden from the view and not deleted.
void KtkGrid::FilterRows(const char* pattern, int position, int fromAll)
{
    if (position < cells_->HeaderColumnLimit() || position >= VisibleColumnCount() ||
        position < -VisibleHeaderColumnCount())
        return;
    drawer_->EndEdit(1);
    ClearSelection();
    KGlob glob(pattern);
    const int column = cells_->ColumnAt(position);
    int length = 0;
    const int* current = cells_->GetRowOrder(&length);
    // The order array starts with the header rows, so these are copied over untested and stay
    // visible whatever the pattern is.
    std::vector<int> order(current, current + VisibleHeaderRowCount());
    auto test = [&](int row) {
        const char* text = CellText(column, row);
        // A cell without text is matched as an empty string, so whether its row stays depends on
        // the pattern.
        if (glob.Match(text ? text : ""))
            order.push_back(row);
    };
    // With fromAll 1 every data row is tested, which brings back rows hidden earlier and returns
    // to stored order. Otherwise only the rows in view are tested, so successive filters narrow
    // the view and keep its present order.
    if (fromAll == 1) {
        for (int row = 0; row < RowCount(); ++row)
            test(row);
    } else {
        for (int p = 0; p < VisibleRowCount(); ++p)
            test(cells_->RowAt(p));
    }
    // SetRowOrder takes the visible count without the headers: 1 header row and 3 matches make an
    // array of 4 and a count of 3.
    const int kept = static_cast<int>(order.size()) - VisibleHeaderRowCount();
    cells_->SetRowOrder(order.data(), kept, VisibleHeaderRowCount());
    ClampCurrentCell();
}

// The mirror of FilterRows: the position names the row whose texts are tested, header columns lead
// the new order, and fromAll again chooses between all columns and those in view.
void KtkGrid::FilterColumns(const char* pattern, int position, int fromAll)
{
    if (position < cells_->HeaderRowLimit() || position >= VisibleRowCount() || position < -VisibleHeaderRowCount())
        return;
    drawer_->EndEdit(1);
    ClearSelection();
    KGlob glob(pattern);
    const int row = cells_->RowAt(position);
    int length = 0;
    const int* current = cells_->GetColumnOrder(&length);
    std::vector<int> order(current, current + VisibleHeaderColumnCount());
    auto test = [&](int column) {
        const char* text = CellText(column, row);
        if (glob.Match(text ? text : ""))
            order.push_back(column);
    };
    if (fromAll == 1) {
        for (int column = 0; column < ColumnCount(); ++column)
            test(column);
    } else {
        for (int p = 0; p < VisibleColumnCount(); ++p)
            test(cells_->ColumnAt(p));
    }
    const int kept = static_cast<int>(order.size()) - VisibleHeaderColumnCount();
    cells_->SetColumnOrder(order.data(), kept, VisibleHeaderColumnCount());
    ClampCurrentCell();
}

// ---- fitting ----

void KtkGrid::AutoSizeColumn(int position)
{
    // Header positions are negative, so with 1 header and 3 data columns -1 to 2 are fitted. Other
    // positions are ignored.
    if (position < -VisibleHeaderColumnCount() || position >= VisibleColumnCount())
        return;
    cells_->SetColumnWidthAt(position, cells_->MeasureColumnAt(position));
}

void KtkGrid::AutoSizeRow(int position)
{
    if (position < -VisibleHeaderRowCount() || position >= VisibleRowCount())
        return;
    cells_->SetRowHeightAt(position, cells_->MeasureRowAt(position));
}

void KtkGrid::AutoSizeColumns()
{
    for (int p = -VisibleHeaderColumnCount(); p < VisibleColumnCount(); ++p)
        AutoSizeColumn(p);
}

void KtkGrid::AutoSizeRows()
{
    for (int p = -VisibleHeaderRowCount(); p < VisibleRowCount(); ++p)
        AutoSizeRow(p);
}

// ---- scrolling ----

int KtkGrid::FirstVisibleColumn() const { return drawer_->FirstColumn(); }
int KtkGrid::FirstVisibleRow() const { return drawer_->FirstRow(); }

// Scrolls so that the position becomes the first shown column, as far as the end of the grid
// permits. Returns 0 when the horizontal bar is not shown, and 1 otherwise.
int KtkGrid::ScrollToColumn(int position)
{
    if (!widget_->IsScrollBarShown(1))
        return 0;
    if (position < 0 || position >= VisibleColumnCount())
        position = VisibleColumnCount() - 1;
    // The last pages are limited so that the view does not run far past its end: with 20 columns
    // and a page of 5, a request for 18 becomes 20 - 5 + 1 = 16. The outer max gives 0 when the
    // page is larger than the grid.
    position = std::max(0, std::min(position, VisibleColumnCount() - widget_->GetPageSize(1) + 1));
    widget_->SetScrollPosition(1, position);
    drawer_->ScrollToColumn(position);
    return 1;
}

int KtkGrid::ScrollToRow(int position)
{
    if (!widget_->IsScrollBarShown(0))
        return 0;
    if (position < 0 || position >= VisibleRowCount())
        position = VisibleRowCount() - 1;
    position = std::max(0, std::min(position, VisibleRowCount() - widget_->GetPageSize(0) + 1));
    widget_->SetScrollPosition(0, position);
    drawer_->ScrollToRow(position);
    return 1;
}

namespace {

// The first shown line that makes the line at position visible, walking left (or up) from it and adding
// each line's size + 6 until the data area is filled; `first` when the line is visible already.
template <class SizeAt>
int firstToShow(int position, int first, int area, int count, SizeAt sizeAt)
{
    if (position >= first && position != 0) {
        int sum = 0;
        int p = position;
        for (; p >= 0; --p) {
            sum += sizeAt(p) + 6;
            if (sum >= area)
                break;
            // The walk reached the first shown line without filling the area, so the wanted line
            // is already in full view and nothing scrolls.
            if (p == first)
                return first;
        }
        if (p < 0)
            return first;
        // A line that alone fills the area becomes the first itself.
        if (p == position)
            return position;
        const int next = std::min(p + 1, count - 1);
        return sizeAt(next) < area - 6 ? next : position;
    }
    return position;
}

}  // namespace

int KtkGrid::MakeColumnVisible(int position)
{
    if (!widget_->IsScrollBarShown(1) || VisibleColumnCount() == 0)
        return 0;
    if (position < 0 || position >= VisibleColumnCount())
        position = VisibleColumnCount() - 1;
    // Header columns take their share of the width first: a width of 400 with one header of 44
    // leaves 400 - 50 = 350 for data.
    int area = widget_->ShownSize().x;
    for (int p = -VisibleHeaderColumnCount(); p < 0; ++p)
        area -= cells_->GetColumnWidthAt(p) + 6;
    const int first = firstToShow(position, drawer_->FirstColumn(), area, VisibleColumnCount(),
                                  [this](int p) { return cells_->GetColumnWidthAt(p); });
    // Scrolls only if the first column really changes. The result is 1 even when the column was
    // visible already.
    if (first != drawer_->FirstColumn()) {
        widget_->SetScrollPosition(1, first);
        drawer_->ScrollToColumn(first);
    }
    return 1;
}

int KtkGrid::MakeRowVisible(int position)
{
    if (!widget_->IsScrollBarShown(0) || VisibleRowCount() == 0)
        return 0;
    if (position < 0 || position >= VisibleRowCount())
        position = VisibleRowCount() - 1;
    int area = widget_->ShownSize().y;
    for (int p = -VisibleHeaderRowCount(); p < 0; ++p)
        area -= cells_->GetRowHeightAt(p) + 6;
    const int first = firstToShow(position, drawer_->FirstRow(), area, VisibleRowCount(),
                                  [this](int p) { return cells_->GetRowHeightAt(p); });
    if (first != drawer_->FirstRow()) {
        widget_->SetScrollPosition(0, first);
        drawer_->ScrollToRow(first);
    }
    return 1;
}

// ---- attached widgets ----

KtkGridAttachment* KtkGrid::FindAttachment(KtkWidgetBase* widget)
{
    for (KtkGridAttachment& a : attachments_) {
        if (a.widget == widget)
            return &a;
    }
    return nullptr;
}

// The current cell leaves a range: to the cell right of and below the range (column or row 0 when
// that leaves the view), without notification, scrolled into view.
int KtkGrid::moveCurrentOffRange(int column1, int row1, int column2, int row2)
{
    // A current cell outside the range stays where it is, and the result is 0.
    if (current_.x < column1 || current_.x > column2 || current_.y < row1 || current_.y > row2)
        return 0;
    // For columns 2 to 3 and row 1 in a view of 4 columns and 5 rows, column 4 does not exist and
    // becomes 0, while row 2 does, so the cell moves to (0, 2).
    int column = column2 + 1, row = row2 + 1;
    if (column >= VisibleColumnCount())
        column = 0;
    if (row >= VisibleRowCount())
        row = 0;
    current_ = {column, row};
    scrollIntoView(column, row);
    return 1;
}

namespace {

bool inOrder(int column1, int row1, int column2, int row2) { return column1 <= column2 && row1 <= row2; }

// No range may reach from header into data positions.
bool crossesHeader(int first, int last) { return (first < 0) != (last < 0); }

}  // namespace

int KtkGrid::AttachWidget(KtkWidgetBase* widget, int column1, int row1, int column2, int row2)
{
    // All conditions are tested before anything changes, so a refused call leaves no trace. A
    // widget can be attached only once, and a range such as -1 to 0 is refused because it mixes
    // header and data positions.
    if (!widget || FindAttachment(widget) || crossesHeader(column1, column2) || crossesHeader(row1, row2) ||
        !inOrder(column1, row1, column2, row2) || !IsValidCell(column1, row1) || !IsValidCell(column2, row2))
        return 0;
    attachments_.push_back({widget, column1, row1, column2, row2});
    moveCurrentOffRange(column1, row1, column2, row2);
    for (int c = column1; c <= column2; ++c) {
        for (int r = row1; r <= row2; ++r)
            cells_->GetCellAt(c, r)->flags |= KtkGridCovered;
    }
    widget_->AppendChild(widget);
    return 1;
}

int KtkGrid::AttachWidgetToCell(KtkWidgetBase* widget, int column, int row)
{
    return AttachWidget(widget, column, row, column, row);
}

int KtkGrid::MoveAttachment(KtkWidgetBase* widget, int column1, int row1, int column2, int row2)
{
    KtkGridAttachment* a = FindAttachment(widget);
    if (!a || column1 < -VisibleHeaderColumnCount() || row1 < -VisibleHeaderRowCount() ||
        !inOrder(column1, row1, column2, row2) || !IsValidCell(column1, row1) || !IsValidCell(column2, row2))
        return 0;
    // The old range is uncovered before the new one is marked. Moving from columns 0 to 1 onto 1
    // to 2 then leaves column 1 covered, where the reverse order would uncover it.
    for (int c = a->column1; c <= a->column2; ++c) {
        for (int r = a->row1; r <= a->row2; ++r)
            cells_->GetCellAt(c, r)->flags &= static_cast<std::uint16_t>(~KtkGridCovered);
    }
    *a = {widget, column1, row1, column2, row2};
    moveCurrentOffRange(column1, row1, column2, row2);
    for (int c = column1; c <= column2; ++c) {
        for (int r = row1; r <= row2; ++r)
            cells_->GetCellAt(c, r)->flags |= KtkGridCovered;
    }
    return 1;
}

int KtkGrid::DetachWidget(KtkWidgetBase* widget)
{
    KtkGridAttachment* a = FindAttachment(widget);
    if (!a)
        return 0;
    for (int c = a->column1; c <= a->column2; ++c) {
        for (int r = a->row1; r <= a->row2; ++r) {
            // The view may have shrunk since the widget was attached, so positions that no longer
            // exist are skipped.
            if (IsValidCell(c, r))
                cells_->GetCellAt(c, r)->flags &= static_cast<std::uint16_t>(~KtkGridCovered);
        }
    }
    // The entry's pointer is turned into an index for the erase and is invalid afterwards, so the
    // widget is unlinked through the argument.
    attachments_.erase(attachments_.begin() + (a - attachments_.data()));
    widget->Unlink();
    return 1;
}

// ---- series fill and menu items ----

void KtkGrid::StartFillAcross()
{
    // A fill starts only from a rectangular selection. Otherwise the call does nothing.
    if (IsSelectionRectangular(0))
        drawer_->BeginHorizontalFill();
}

void KtkGrid::StartFillDown()
{
    if (IsSelectionRectangular(0))
        drawer_->BeginVerticalFill();
}

// A program's item is named by its label, which its menu callback receives; the help text becomes the
// item's tooltip.
int KtkGrid::AddMenuItem(const char* label, const char* help)
{
    // The cell items are taken out first, so that the returned index counts without them and suits
    // RemoveMenuItem and EnableMenuItem.
    menu_->RemoveCellItems();
    // Only when both texts are null is a separator added. Help without a label gives an item with
    // an empty label and a tooltip.
    if (!label && !help) {
        menu_->AddSeparator();
    } else {
        menu_->AddItem(label ? label : "", KtkItemCommand, label ? label : "");
        if (help)
            menu_->ItemAt(-1)->SetToolTip(help);
    }
    return menu_->GetItemCount() - 1;
}

void KtkGrid::RemoveMenuItem(int index)
{
    menu_->RemoveCellItems();
    menu_->DeleteItemAt(index);
}

void KtkGrid::EnableStandardMenuItem(int which, int on) { menu_->SetClipboardItemEnabled(which, on); }

// Here the cell items stay in the menu, so their offset is added to the program's index: index 2
// with an offset of 3 addresses item 5.
void KtkGrid::EnableMenuItem(int index, int on) { menu_->SetItemEnabled(index + menu_->CellItemOffset(), on); }
