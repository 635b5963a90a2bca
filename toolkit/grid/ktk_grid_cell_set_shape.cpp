// The cell set's shape: resizing, inserting and deleting columns and rows, the view order, moving and
// sorting.
#include "toolkit/grid/ktk_grid_cell_set.h"

#include "foundation/k_sort.h"

#include <algorithm>

namespace {

// The names-with-numbers order, or the caller's: true when a must come before b. A caller's compare that
// answers anything but 1 leaves a pair in order.
struct SortOrder {
    // Null selects KCompareNamesWithNumbers; otherwise this is the caller's function.
    KtkGridCompare compare;
    bool operator()(const char* a, const char* b) const
    {
        // The arguments go in swapped: a comes first only if b compares greater than a. Equal keys
        // answer false both ways, and the merge in sortedPositions relies on that to leave ties in
        // their old order.
        return compare ? compare(b, a) == 1 : KCompareNamesWithNumbers(b, a) > 0;
    }
};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// ---- resizing ----

void KtkGridCellSet::emptyCell(KtkGridCell& cell)
{
    // Action cells keep their type and flags even when they end up among the header cells.
    if (cell.type == KtkGridAction)
        return;
    cell.type = KtkGridEmpty;
    cell.flags &= static_cast<std::uint16_t>(~KtkGridHasButton);
}

// Storage holds the header columns and rows first and the data after them, so a changed header
// count turns stored cells from data into header or back without moving them. Going from 1 to 2
// header columns makes storage column 1, until then model column 0, the header column -1. A
// negative argument keeps the current count.
void KtkGridCellSet::Resize(int columns, int rows, int headerColumns, int headerRows, int emptyNew)
{
    columns = columns < 0 ? columnCount_ : columns;
    rows = rows < 0 ? rowCount_ : rows;
    headerColumns = headerColumns < 0 ? headerColumnCount_ : headerColumns;
    headerRows = headerRows < 0 ? headerRowCount_ : headerRows;
    // Both old totals, headers included, are read before ResizeStorage, because they mark where
    // the new cells begin.
    const int oldColumns = static_cast<int>(cells_.size());
    const int oldRows = static_cast<int>(heights_.size());
    const int totalColumns = columns + headerColumns;
    const int totalRows = rows + headerRows;
    ResizeStorage(totalColumns, totalRows);
    // Applies a change to a block of storage cells, the end indexes excluded. The clamping lets
    // callers pass ranges that are empty or reach past the new size, as happens when the grid
    // shrinks.
    auto each = [&](int c0, int c1, int r0, int r1, auto&& apply) {
        for (int c = std::max(c0, 0); c < std::min(c1, totalColumns); ++c) {
            for (int r = std::max(r0, 0); r < std::min(r1, totalRows); ++r)
                apply(cells_[at(c)][at(r)]);
        }
    };
    // Only cells beyond the old size become empty here: first the new columns over their full
    // height, then the new rows over the full width. The corner where they meet is visited twice,
    // with the same result.
    if (emptyNew == 1) {
        auto makeEmpty = [](KtkGridCell& cell) { cell.type = KtkGridEmpty; };
        each(oldColumns, totalColumns, 0, totalRows, makeEmpty);
        each(0, totalColumns, oldRows, totalRows, makeEmpty);
    } else if (totalColumns > 0 && totalRows > 0) {
        auto makeEmpty = [this](KtkGridCell& cell) { emptyCell(cell); };
        auto makeText = [](KtkGridCell& cell) {
            if (cell.type == KtkGridEmpty)
                cell.type = KtkGridText;
        };
        // Former data columns that now serve as headers are emptied over their full height.
        if (headerColumns > headerColumnCount_) {
            each(headerColumnCount_, headerColumns, 0, totalRows, makeEmpty);
        } else if (headerColumns < headerColumnCount_) {
            // The column limit may not point left of the header columns that remain: with a limit
            // of -2 and one header column left it becomes -1.
            headerColumnLimit_ = std::max(headerColumnLimit_, -headerColumns);
            // Header columns that turn into data become text cells where they were empty, so other
            // types survive. The rows start at headerRows because the cells above are still column
            // headers.
            each(headerColumns, headerColumnCount_, headerRows, totalRows, makeText);
        }
        if (headerRows > headerRowCount_) {
            each(0, totalColumns, headerRowCount_, headerRows, makeEmpty);
        } else if (headerRows < headerRowCount_) {
            headerRowLimit_ = std::max(headerRowLimit_, -headerRows);
            each(headerColumns, totalColumns, headerRows, headerRowCount_, makeText);
        }
        // Columns added at the right get empty cells in the header rows, and rows added at the
        // bottom get them in the header columns. The std::max keeps these ranges off the header
        // part that the steps above deal with.
        each(std::max(oldColumns, headerColumns), totalColumns, 0, headerRows, makeEmpty);
        each(0, headerColumns, std::max(oldRows, headerRows), totalRows, makeEmpty);
    }
    // The counts are stored only now, since the comparisons above need the old header counts;
    // ResetView then runs with the new ones.
    columnCount_ = columns;
    rowCount_ = rows;
    headerColumnCount_ = headerColumns;
    headerRowCount_ = headerRows;
    ResetView();
}

// ---- inserting ----

void KtkGridCellSet::openColumnStorage(int at, int count)
{
    // One column is prepared and inserted count times. It is as long as heights_, which keeps
    // every column at the same number of storage rows.
    std::vector<KtkGridCell> fresh(heights_.size());
    for (KtkGridCell& cell : fresh)
        InitCell(cell);
    // Cells in the header rows start out empty. The qualified ::at is needed because the parameter
    // at hides the helper of that name.
    for (int r = 0; r < headerRowCount_ && r < static_cast<int>(fresh.size()); ++r)
        fresh[::at(r)].type = KtkGridEmpty;
    cells_.insert(cells_.begin() + at, static_cast<std::size_t>(count), fresh);
    widths_.insert(widths_.begin() + at, static_cast<std::size_t>(count), 7 * charWidth());
}

// Here at is a storage row index. Each column receives the same number of new cells and heights_
// as many entries, so that one row index stays valid in all of them; in the header columns the new
// cells are empty.
void KtkGridCellSet::openRowStorage(int at, int count)
{
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        KtkGridCell fresh;
        InitCell(fresh);
        if (static_cast<int>(c) < headerColumnCount_)
            fresh.type = KtkGridEmpty;
        cells_[c].insert(cells_[c].begin() + at, static_cast<std::size_t>(count), fresh);
    }
    heights_.insert(heights_.begin() + at, static_cast<std::size_t>(count), charHeight());
}

// Inserts count columns before the model column given and answers the model index of the first, or
// -1 when count is below 1. An index out of range, negative ones included, appends at the end. A
// negative position stores the columns without showing them.
int KtkGridCellSet::InsertColumns(int column, int position, int count)
{
    if (count < 1)
        return -1;
    // Must come before any change: the selection is kept as view positions, and ClearSelection
    // finds its cells through the present order.
    ClearSelection(0);
    if (column < 0 || column > columnCount_)
        column = columnCount_;
    openColumnStorage(storageColumn(column), count);
    // Entries beyond the counted ones are cut off, so that the renumbering and the insertion work
    // on the part in use only.
    columnOrder_.resize(at(visibleHeaderColumnCount_ + visibleColumnCount_));
    // Order entries are model indexes, so those at or behind the insertion move up. With order 0 1
    // 2, two columns inserted at 1 first give 0 3 4; shown at position 1 they give 0 1 2 3 4.
    for (std::int32_t& entry : columnOrder_) {
        if (entry >= column)
            entry += count;
    }
    if (position >= 0) {
        position = std::min(position, visibleColumnCount_);
        auto where = columnOrder_.begin() + visibleHeaderColumnCount_ + position;
        // insert may reallocate the vector, so the next place is taken from the iterator it
        // returns.
        for (int i = 0; i < count; ++i)
            where = columnOrder_.insert(where, column + i) + 1;
        visibleColumnCount_ += count;
    }
    columnCount_ += count;
    return column;
}

// The row counterpart of InsertColumns, with the same treatment of row, position and count. The
// row headers are renumbered at the end, once the order and the counts agree.
int KtkGridCellSet::InsertRows(int row, int position, int count)
{
    if (count < 1)
        return -1;
    ClearSelection(0);
    if (row < 0 || row > rowCount_)
        row = rowCount_;
    openRowStorage(storageRow(row), count);
    rowOrder_.resize(at(visibleHeaderRowCount_ + visibleRowCount_));
    for (std::int32_t& entry : rowOrder_) {
        if (entry >= row)
            entry += count;
    }
    if (position >= 0) {
        position = std::min(position, visibleRowCount_);
        std::vector<std::int32_t> added(at(count));
        for (int i = 0; i < count; ++i)
            added[at(i)] = row + i;
        rowOrder_.insert(rowOrder_.begin() + visibleHeaderRowCount_ + position, added.begin(), added.end());
        visibleRowCount_ += count;
    }
    rowCount_ += count;
    RenumberRowHeaders();
    return row;
}

// ---- deleting ----

void KtkGridCellSet::removeColumnStorage(int first, int count)
{
    // first is a storage index. The cells are released before the erase, while they can still be
    // reached.
    for (int c = first; c < first + count; ++c) {
        for (KtkGridCell& cell : cells_[at(c)])
            ReleaseCell(cell, 1);
    }
    cells_.erase(cells_.begin() + first, cells_.begin() + first + count);
    widths_.erase(widths_.begin() + first, widths_.begin() + first + count);
}

// Answers 0 and changes nothing unless the whole range lies within the data columns.
int KtkGridCellSet::DeleteColumns(int column, int count)
{
    if (column < 0 || count < 1 || column + count > columnCount_ || columnCount_ == 0)
        return 0;
    ClearSelection(0);
    if (visibleColumnCount_ > 0) {
        // From the last column to the first: each removal shifts only the columns behind it, so
        // the indexes still to be deleted stay right.
        for (int c = column + count - 1; c >= column; --c)
            DeleteColumn(c, -1);
    } else {
        removeColumnStorage(storageColumn(column), count);
        for (std::int32_t& entry : columnOrder_) {
            if (entry >= column + count)
                entry -= count;
        }
        columnCount_ -= count;
    }
    // cells_ holds the header columns too, so it is empty only when none of either kind is left.
    // Without columns there is nowhere to keep rows, and the row counts go to zero as well.
    if (cells_.empty()) {
        Clear();
        columnCount_ = rowCount_ = headerColumnCount_ = headerRowCount_ = 0;
        visibleColumnCount_ = visibleRowCount_ = visibleHeaderColumnCount_ = visibleHeaderRowCount_ = 0;
    }
    return 1;
}

// Removes one model column from the storage, the order and the counts. Position -1 asks for a
// search; a column that is not in the view loses only its storage and its place in the count. The
// callers here clear the selection first.
void KtkGridCellSet::DeleteColumn(int column, int position)
{
    if (position == -1)
        position = FindColumnPosition(column);
    // Done while the header count is unchanged, because the storage index depends on it.
    removeColumnStorage(storageColumn(column), 1);
    // The entry is removed wherever it stands, at the position given or found.
    const int length = visibleHeaderColumnCount_ + visibleColumnCount_;
    // The position is used only if it is in range and really shows this column; otherwise the loop
    // below searches the order. The result is an index into columnOrder_, where the header entries
    // come first.
    int index = position != KtkGridNoCell && position >= -visibleHeaderColumnCount_ && position < visibleColumnCount_ &&
                        ColumnAt(position) == column
                    ? visibleHeaderColumnCount_ + position
                    : -1;
    for (int i = 0; index < 0 && i < length; ++i) {
        if (columnOrder_[at(i)] == column)
            index = i;
    }
    if (index >= 0) {
        columnOrder_.erase(columnOrder_.begin() + index);
        // The index tells which part of the order got shorter. The wrong count would shift the
        // border between headers and data, and with it each view position.
        if (index < visibleHeaderColumnCount_)
            --visibleHeaderColumnCount_;
        else
            --visibleColumnCount_;
    }
    for (std::int32_t& entry : columnOrder_) {
        if (entry > column)
            --entry;
    }
    if (column >= 0)
        --columnCount_;
    else
        --headerColumnCount_;
    if (cells_.empty()) {
        Clear();
        columnCount_ = rowCount_ = headerColumnCount_ = headerRowCount_ = 0;
        visibleColumnCount_ = visibleRowCount_ = visibleHeaderColumnCount_ = visibleHeaderRowCount_ = 0;
    }
}

// Takes a storage index and hands free on to ReleaseCell for each cell. Cells and heights are
// removed together so that their lengths keep matching.
void KtkGridCellSet::removeRowStorage(int firstStorageRow, int count, int free)
{
    for (auto& column : cells_) {
        for (int r = firstStorageRow; r < firstStorageRow + count; ++r)
            ReleaseCell(column[at(r)], free);
        column.erase(column.begin() + firstStorageRow, column.begin() + firstStorageRow + count);
    }
    heights_.erase(heights_.begin() + firstStorageRow, heights_.begin() + firstStorageRow + count);
}

int KtkGridCellSet::DeleteRows(int row, int count)
{
    if (row < 0 || count < 1 || row + count > rowCount_ || rowCount_ == 0)
        return 0;
    // The range becomes a list so that DeleteRowList can remove it in one pass rather than
    // shifting every column once per row.
    std::vector<int> rows(at(count));
    for (int i = 0; i < count; ++i)
        rows[at(i)] = row + i;
    DeleteRowList(rows);
    return 1;
}

// One pass for any set of model rows: the row order is rebuilt without them, the surviving cells' strings
// move to a fresh heap, the deleted cells are released without freeing, and the old heap goes whole.
void KtkGridCellSet::DeleteRowList(const std::vector<int>& rows)
{
    ClearSelection(0);
    // Marking the rows first makes the order of the list irrelevant; duplicates count once and
    // indexes out of range are ignored.
    std::vector<char> deleted(at(rowCount_), 0);
    for (int r : rows) {
        if (r >= 0 && r < rowCount_)
            deleted[at(r)] = 1;
    }
    // newIndex[r]: the model index of row r after the deletion, -1 when it goes.
    std::vector<int> newIndex(at(rowCount_));
    // With five rows and 1 and 3 deleted, newIndex becomes 0 -1 1 -1 2 and kept ends at 3.
    int kept = 0;
    for (int r = 0; r < rowCount_; ++r)
        newIndex[at(r)] = deleted[at(r)] ? -1 : kept++;
    const int removed = rowCount_ - kept;
    if (removed == 0)
        return;
    std::vector<std::int32_t> order;
    order.reserve(rowOrder_.size());
    int shown = 0;
    for (int i = 0; i < visibleHeaderRowCount_ + visibleRowCount_; ++i) {
        const int entry = rowOrder_[at(i)];
        // Negative entries are header rows, whose indexes a deletion of data rows does not change.
        if (entry < 0) {
            order.push_back(entry);
        } else if (newIndex[at(entry)] >= 0) {
            order.push_back(newIndex[at(entry)]);
            ++shown;
        }
    }
    rowOrder_ = std::move(order);
    visibleRowCount_ = shown;

    // The old heap has to outlive the loop below, since the surviving cells point into it until
    // CopyCellStrings has run for them.
    std::unique_ptr<KtkGridTextHeap> old = std::move(heap_);
    heap_ = std::make_unique<KtkGridTextHeap>();
    const int storageRows = headerRowCount_ + rowCount_;
    for (auto& column : cells_) {
        std::size_t to = 0;
        for (int s = 0; s < storageRows; ++s) {
            KtkGridCell& cell = column[at(s)];
            if (s >= headerRowCount_ && deleted[at(s - headerRowCount_)]) {
                ReleaseCell(cell, 0);
                continue;
            }
            CopyCellStrings(cell);
            // to never passes s, so the cells close up in place without overwriting one that has
            // not been read yet.
            column[to++] = cell;
        }
        column.resize(to);
    }
    std::vector<std::int32_t> heights;
    heights.reserve(heights_.size());
    for (int s = 0; s < storageRows; ++s) {
        if (s < headerRowCount_ || !deleted[at(s - headerRowCount_)])
            heights.push_back(heights_[at(s)]);
    }
    heights_ = std::move(heights);
    old.reset();
    // Set only after the loops, which walk the storage by the old row count.
    rowCount_ = kept;
    RenumberRowHeaders();
}

// Removes one model row, with position -1 asking for a search. The order and the visible counts
// change only if the position shows that row; a hidden row loses its storage, and entries with
// higher indexes still move down.
void KtkGridCellSet::DeleteRow(int row, int position)
{
    if (position == -1)
        position = FindRowPosition(row);
    removeRowStorage(storageRow(row), 1, 1);
    const bool shown = position != KtkGridNoCell && position >= -visibleHeaderRowCount_ && position < visibleRowCount_ &&
                       RowAt(position) == row;
    if (shown) {
        rowOrder_.erase(rowOrder_.begin() + visibleHeaderRowCount_ + position);
        if (position < 0)
            --visibleHeaderRowCount_;
        else
            --visibleRowCount_;
    }
    for (std::int32_t& entry : rowOrder_) {
        if (entry > row)
            --entry;
    }
    if (row >= 0)
        --rowCount_;
    else
        --headerRowCount_;
    // Removing a hidden row leaves the sequence of shown rows as it was, so no renumbering is
    // needed.
    if (shown)
        RenumberRowHeaders();
}

// Deletes by view position. Going backwards keeps the lower positions valid, while ColumnAt is
// asked anew each time because model indexes shift. With order 4 0 2 and positions 1 to 2, model
// column 2 goes first, giving 3 0, then column 0, giving 2.
int KtkGridCellSet::DeleteColumnsAt(int position, int count)
{
    if (position < 0 || count < 1 || position + count > visibleColumnCount_)
        return 0;
    ClearSelection(0);
    for (int p = position + count - 1; p >= position; --p)
        DeleteColumn(ColumnAt(p), p);
    return 1;
}

// Works like DeleteColumnsAt: last position first, with the model row looked up again before each
// removal. A range that does not lie wholly within the visible data rows answers 0 before anything
// is touched.
int KtkGridCellSet::DeleteRowsAt(int position, int count)
{
    if (position < 0 || count < 1 || position + count > visibleRowCount_)
        return 0;
    ClearSelection(0);
    for (int p = position + count - 1; p >= position; --p)
        DeleteRow(RowAt(p), p);
    return 1;
}

// ---- view order ----

int KtkGridCellSet::SetColumnOrder(const int* order, int visibleCount, int headerCount)
{
    if (visibleCount < 0 || headerCount < 0 || visibleCount > columnCount_ || headerCount > headerColumnCount_ ||
        (!order && visibleCount + headerCount > 0))
        return 0;
    for (int i = 0; i < visibleCount + headerCount; ++i) {
        if (order[i] < -headerColumnCount_ || order[i] >= columnCount_)
            return 0;
    }
    columnOrder_.assign(order, order + visibleCount + headerCount);
    visibleColumnCount_ = visibleCount;
    visibleHeaderColumnCount_ = headerCount;
    return 1;
}

int KtkGridCellSet::SetRowOrder(const int* order, int visibleCount, int headerCount)
{
    if (visibleCount < 0 || headerCount < 0 || visibleCount > rowCount_ || headerCount > headerRowCount_ ||
        (!order && visibleCount + headerCount > 0))
        return 0;
    for (int i = 0; i < visibleCount + headerCount; ++i) {
        if (order[i] < -headerRowCount_ || order[i] >= rowCount_)
            return 0;
    }
    rowOrder_.assign(order, order + visibleCount + headerCount);
    visibleRowCount_ = visibleCount;
    visibleHeaderRowCount_ = headerCount;
    RenumberRowHeaders();
    return 1;
}

const int* KtkGridCellSet::GetColumnOrder(int* length) const
{
    *length = visibleHeaderColumnCount_ + visibleColumnCount_;
    // The pointer leads into the cell set's own vector, so a later change of the order can
    // invalidate it. An empty order answers null with length 0.
    return *length ? columnOrder_.data() : nullptr;
}

const int* KtkGridCellSet::GetRowOrder(int* length) const
{
    *length = visibleHeaderRowCount_ + visibleRowCount_;
    return *length ? rowOrder_.data() : nullptr;
}

// Answers the view position of a model column: negative for one in the header part, KtkGridNoCell
// for one that is not shown. With two visible headers, index 0 of the order is position -2 and
// index 2 is position 0.
int KtkGridCellSet::FindColumnPosition(int column) const
{
    for (int i = 0; i < visibleHeaderColumnCount_ + visibleColumnCount_; ++i) {
        if (columnOrder_[at(i)] == column)
            return i - visibleHeaderColumnCount_;
    }
    return KtkGridNoCell;
}

int KtkGridCellSet::FindRowPosition(int row) const
{
    for (int i = 0; i < visibleHeaderRowCount_ + visibleRowCount_; ++i) {
        if (rowOrder_[at(i)] == row)
            return i - visibleHeaderRowCount_;
    }
    return KtkGridNoCell;
}

namespace {

// Moves, hides or shows a model index in the data part of an order array. Answers the change of the
// visible count.
int moveInOrder(std::vector<std::int32_t>& order, int headers, int& visible, int index, int position)
{
    // Trimming to the counted entries makes order.end() the end of the visible part, which the
    // search and the clamping depend on.
    order.resize(at(headers + visible));
    auto data = order.begin() + headers;
    auto found = std::find(data, order.end(), index);
    if (found != order.end()) {
        if (position >= 0) {
            // The rotation shifts the entries between the old and the new place by one. In 0 1 2
            // 3, moving 0 to position 2 gives 1 2 0 3, and moving 3 to position 1 gives 0 3 1 2.
            // The limit is visible - 1 because the entry itself already counts.
            const auto target = data + std::min(position, visible - 1);
            if (target < found)
                std::rotate(target, found, found + 1);
            else
                std::rotate(found, found + 1, target + 1);
        } else {
            order.erase(found);
            --visible;
        }
    } else if (position >= 0) {
        // A newly shown entry may also go behind the last one, so the limit here is visible
        // itself.
        order.insert(data + std::min(position, visible), index);
        ++visible;
    }
    return visible;
}

}  // namespace

void KtkGridCellSet::MoveColumn(int column, int position)
{
    // The selection is cleared before the order changes, as its view positions would otherwise
    // stand for other columns.
    ClearSelection(0);
    if (column >= 0 && column < columnCount_)
        moveInOrder(columnOrder_, visibleHeaderColumnCount_, visibleColumnCount_, column, position);
}

void KtkGridCellSet::MoveRow(int row, int position)
{
    ClearSelection(0);
    if (row >= 0 && row < rowCount_)
        moveInOrder(rowOrder_, visibleHeaderRowCount_, visibleRowCount_, row, position);
    RenumberRowHeaders();
}

// ---- sorting ----

// A stable merge sort of the positions by their keys: the order an exchange sort of neighbouring pairs
// gives, in n log n steps, and safe with a caller's compare that is not a consistent order.
std::vector<int> KtkGridCellSet::sortedPositions(const std::vector<const char*>& keys, KtkGridCompare compare) const
{
    const SortOrder before{compare};
    const int n = static_cast<int>(keys.size());
    std::vector<int> order(at(n)), scratch(at(n));
    for (int i = 0; i < n; ++i)
        order[at(i)] = i;
    // Runs of 1, 2, 4 and so on are merged in pairs. With five keys the fifth has no partner until
    // width 4; min then makes its right run empty and it is just copied along.
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
            // The right item is taken only when it must come strictly before the left one; on a
            // tie the left goes first, which makes the sort stable.
            while (i < mid && j < hi)
                scratch[at(k++)] = before(keys[at(order[at(j)])], keys[at(order[at(i)])]) ? order[at(j++)] : order[at(i++)];
            while (i < mid)
                scratch[at(k++)] = order[at(i++)];
            while (j < hi)
                scratch[at(k++)] = order[at(j++)];
        }
        // After the swap order holds the result of this pass, ready as input for the next.
        order.swap(scratch);
    }
    return order;
}

// Model row rowsInOrder[i] takes the contents (all cells and the height) of the model row that was at view
// position sorted[i]: the view keeps its order and the model rows are reordered whole.
void KtkGridCellSet::permuteModelRows(const std::vector<int>& sourceRows)
{
    const int n = visibleRowCount_;
    // The buffer is needed because sources and targets are the same set of rows; writing directly
    // would overwrite cells not yet read.
    std::vector<KtkGridCell> moved(at(n));
    for (auto& column : cells_) {
        for (int i = 0; i < n; ++i)
            moved[at(i)] = column[at(storageRow(sourceRows[at(i)]))];
        for (int i = 0; i < n; ++i)
            column[at(storageRow(RowAt(i)))] = moved[at(i)];
    }
    std::vector<std::int32_t> heights(at(n));
    for (int i = 0; i < n; ++i)
        heights[at(i)] = heights_[at(storageRow(sourceRows[at(i)]))];
    for (int i = 0; i < n; ++i)
        heights_[at(storageRow(RowAt(i)))] = heights[at(i)];
}

// Same scheme as permuteModelRows, but whole column vectors are moved instead of single cells. All
// are taken out before the first is put back, so each source column may occur only once.
void KtkGridCellSet::permuteModelColumns(const std::vector<int>& sourceColumns)
{
    const int n = visibleColumnCount_;
    std::vector<std::vector<KtkGridCell>> moved(at(n));
    std::vector<std::int32_t> widths(at(n));
    for (int i = 0; i < n; ++i) {
        moved[at(i)] = std::move(cells_[at(storageColumn(sourceColumns[at(i)]))]);
        widths[at(i)] = widths_[at(storageColumn(sourceColumns[at(i)]))];
    }
    for (int i = 0; i < n; ++i) {
        cells_[at(storageColumn(ColumnAt(i)))] = std::move(moved[at(i)]);
        widths_[at(storageColumn(ColumnAt(i)))] = widths[at(i)];
    }
}

// Sorts the visible rows by the texts in the column at a view position. With byView 1 only the
// order changes; otherwise the order stays and the contents move between model rows.
void KtkGridCellSet::SortRows(int position, KtkGridCompare compare, int byView, int)
{
    const int column = ColumnAt(position);
    std::vector<const char*> keys(at(visibleRowCount_));
    for (int p = 0; p < visibleRowCount_; ++p)
        keys[at(p)] = GetCell(column, RowAt(p))->text;
    const std::vector<int> sorted = sortedPositions(keys, compare);
    // Turns sorted positions into model rows. With view order 3 1 2 and sorted positions 2 0 1
    // this gives 2 3 1: by view, that is the new order; otherwise model row 3 takes the contents
    // of row 2, row 1 those of row 3 and row 2 those of row 1.
    std::vector<int> sourceRows(at(visibleRowCount_));
    for (int i = 0; i < visibleRowCount_; ++i)
        sourceRows[at(i)] = RowAt(sorted[at(i)]);
    if (byView == 1) {
        std::copy(sourceRows.begin(), sourceRows.end(), rowOrder_.begin() + visibleHeaderRowCount_);
        RenumberRowHeaders();
    } else {
        permuteModelRows(sourceRows);
    }
}

// The counterpart of SortRows: the texts of the row at a view position are the keys, and either
// the column order or the model columns are rearranged. Hidden columns take no part.
void KtkGridCellSet::SortColumns(int position, KtkGridCompare compare, int byView)
{
    const int row = RowAt(position);
    std::vector<const char*> keys(at(visibleColumnCount_));
    for (int p = 0; p < visibleColumnCount_; ++p)
        keys[at(p)] = GetCell(ColumnAt(p), row)->text;
    const std::vector<int> sorted = sortedPositions(keys, compare);
    std::vector<int> sourceColumns(at(visibleColumnCount_));
    for (int i = 0; i < visibleColumnCount_; ++i)
        sourceColumns[at(i)] = ColumnAt(sorted[at(i)]);
    if (byView == 1)
        std::copy(sourceColumns.begin(), sourceColumns.end(), columnOrder_.begin() + visibleHeaderColumnCount_);
    else
        permuteModelColumns(sourceColumns);
}
