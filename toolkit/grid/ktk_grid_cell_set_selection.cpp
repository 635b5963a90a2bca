// The cell set's selection: the list of selected view positions, the selected bits and the header
// highlights of the rows and columns that hold a selected cell.
#include "toolkit/grid/ktk_grid_cell_set.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_line_counts.h"

#include <algorithm>

void KtkGridCellSet::notifySelectionChanged(int before)
{
    if (GetSelectionCount() != before && widget_ && widget_->Grid())
        widget_->Grid()->Notify(KtkGridNotifySelection);
}

// The header cells of a view row left of the column limit (they light up for a selected cell in the row).
void KtkGridCellSet::lightRowHeaders(int row, bool on)
{
    for (int p = -visibleHeaderColumnCount_; p < headerColumnLimit_; ++p)
        setFlag(ColumnAt(p), RowAt(row), KtkGridHeaderLit, on);
}

void KtkGridCellSet::lightColumnHeaders(int column, bool on)
{
    for (int p = -visibleHeaderRowCount_; p < headerRowLimit_; ++p)
        setFlag(ColumnAt(column), RowAt(p), KtkGridHeaderLit, on);
}

void KtkGridCellSet::selectOne(int column, int row)
{
    KtkGridCell& cell = cellRef(ColumnAt(column), RowAt(row));
    if (cell.flags & (KtkGridDisabled | KtkGridSelected))
        return;
    cell.flags |= KtkGridSelected;
    selection_.push_back({column, row});
    rowsSelected_->Add(row, 1);
    columnsSelected_->Add(column, 1);
    lightRowHeaders(row, true);
    lightColumnHeaders(column, true);
}

void KtkGridCellSet::unselectOne(int column, int row)
{
    KtkGridCell& cell = cellRef(ColumnAt(column), RowAt(row));
    if (!(cell.flags & KtkGridSelected))
        return;
    cell.flags &= static_cast<std::uint16_t>(~KtkGridSelected);
    // Searched from the end: the cell unselected is most often one selected recently.
    const KgeoPoint position{column, row};
    auto found = std::find(selection_.rbegin(), selection_.rend(), position);
    if (found == selection_.rend())
        return;
    selection_.erase(std::next(found).base());
    if (selection_.empty())
        selection_.shrink_to_fit();
    if (rowsSelected_->Add(row, -1) == 0)
        lightRowHeaders(row, false);
    if (columnsSelected_->Add(column, -1) == 0)
        lightColumnHeaders(column, false);
}

void KtkGridCellSet::SelectCell(int select, int column, int row)
{
    const int before = GetSelectionCount();
    if (select)
        selectOne(column, row);
    else
        unselectOne(column, row);
    notifySelectionChanged(before);
}

void KtkGridCellSet::ToggleCellSelection(int column, int row)
{
    const int before = GetSelectionCount();
    if (cellRef(ColumnAt(column), RowAt(row)).flags & KtkGridSelected)
        unselectOne(column, row);
    else
        selectOne(column, row);
    notifySelectionChanged(before);
}

void KtkGridCellSet::SelectRange(int column1, int row1, int column2, int row2)
{
    const int before = GetSelectionCount();
    selection_.reserve(selection_.size() + static_cast<std::size_t>(column2 - column1 + 1) *
                                               static_cast<std::size_t>(row2 - row1 + 1));
    // Row by row, so that the list comes out in the order SortSelection gives it (copying a whole table
    // then needs no sort).
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c)
            selectOne(c, r);
    }
    notifySelectionChanged(before);
}

void KtkGridCellSet::ClearSelection(int repaint)
{
    const int before = GetSelectionCount();
    if (before == 0)
        return;
    KtkGrid* grid = widget_ ? widget_->Grid() : nullptr;
    std::vector<int> rows, columns;
    for (const KgeoPoint& p : selection_) {
        cellRef(ColumnAt(p.x), RowAt(p.y)).flags &= static_cast<std::uint16_t>(~KtkGridSelected);
        if (rowsSelected_->Count(p.y) > 0) {
            rowsSelected_->Add(p.y, -rowsSelected_->Count(p.y));
            rows.push_back(p.y);
        }
        if (columnsSelected_->Count(p.x) > 0) {
            columnsSelected_->Add(p.x, -columnsSelected_->Count(p.x));
            columns.push_back(p.x);
        }
    }
    auto unlight = [&](int column, int row) {
        KtkGridCell& cell = cellRef(ColumnAt(column), RowAt(row));
        cell.flags &= static_cast<std::uint16_t>(~KtkGridHeaderLit);
        if (repaint) {
            cell.flags &= static_cast<std::uint16_t>(~KtkGridSelected);
            if (grid)
                grid->RedrawCell(column, row);
        }
    };
    for (int row : rows) {
        for (int p = -visibleHeaderColumnCount_; p < headerColumnLimit_; ++p)
            unlight(p, row);
    }
    for (int column : columns) {
        for (int p = -visibleHeaderRowCount_; p < headerRowLimit_; ++p)
            unlight(column, p);
    }
    selection_.clear();
    selection_.shrink_to_fit();
    rowsSelected_->Reset();
    columnsSelected_->Reset();
    notifySelectionChanged(before);
}

void KtkGridCellSet::SortSelection()
{
    auto before = [](const KgeoPoint& a, const KgeoPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    // Callers sort again and again (copy, the rectangle test, the fill); a sorted list is only checked.
    if (!std::is_sorted(selection_.begin(), selection_.end(), before))
        std::sort(selection_.begin(), selection_.end(), before);
}
