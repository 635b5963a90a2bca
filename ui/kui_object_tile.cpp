// The child holders of the layout containers.
#include "ui/kui_object_tile.h"

#include "ui/kui_cell_attrib.h"
#include "ui/kui_object.h"

#include <algorithm>

// ---- KuiObjectSingle ----

KuiObjectSingle::KuiObjectSingle(KuiObject* child) : child_(KuiAddRef(child)) {}

// Layout containers keep their children in these holders, which own one counted reference per
// child they hold. The list keeps a code beside each child in a second list of equal length. The
// table stores rows of plain cells without a destructor, so a cell's two references, object and
// attribute, must be dropped by hand before the cell is erased. Row and column changes keep each
// row exactly columnCount_ cells long, which the index arithmetic of the cell iteration relies on.
KuiObjectSingle::~KuiObjectSingle() { KuiReleaseRef(child_); }

// ---- KuiObjectList ----

KuiObjectList::~KuiObjectList()
{
    for (int i = 0; i < children_.Count(); ++i)
        children_.At(i)->Release();
}

void KuiObjectList::Insert(KuiObject* object, int index)
{
    // With three children, an index of 7 or -1 becomes 3, the end. The object must not be null, as
    // it is used at once.
    if (index < 0 || index > Count())
        index = Count();
    object->AddRef();
    children_.Insert(index, object);
    // The code goes in at the corrected index too, otherwise it would belong to another child.
    codes_.Insert(index, 3);
}

void KuiObjectList::Remove(int index)
{
    KuiObject* child = children_.At(index);
    if (!child)
        return;
    children_.RemoveAt(index);
    codes_.RemoveAt(index);
    // The release comes last because it may destroy the child; by then neither list refers to it.
    child->Release();
}

void KuiObjectList::SetUniformCode(int index, int code)
{
    if (std::int32_t* place = codes_.AtAddress(index))
        *place = code;
}

// ---- KuiObjectTable ----

KuiObjectTable::KuiObjectTable() : default_(KuiAddRef(new KuiCellAttrib(0, 0, 2, 2))) {}

KuiObjectTable::~KuiObjectTable()
{
    for (auto& row : rows_) {
        for (KuiTableCell& cell : row)
            dropCell(cell);
    }
    KuiReleaseRef(default_);
}

bool KuiObjectTable::inside(int row, int column) const
{
    if (row >= 0 && row < RowCount() && column >= 0 && column < columnCount_)
        return true;
    // One bad index is reported, the row first: in a table of 2 rows and 3 columns, cell (5, 9)
    // reports 5 and cell (1, 9) reports 9.
    KuiListIndexError(row >= 0 && row < RowCount() ? column : row);
    return false;
}

// The cell carries its own reference on the default attribute, so it must end up in a row or go
// through dropCell.
KuiTableCell KuiObjectTable::newCell() const { return {nullptr, KuiAddRef(default_)}; }

void KuiObjectTable::dropCell(KuiTableCell& cell)
{
    KuiReleaseRef(cell.object);
    KuiReleaseRef(cell.attrib);
}

void KuiObjectTable::SetCellObject(int row, int column, KuiObject* object)
{
    if (inside(row, column))
        KuiAssignRef(rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].object, object);
}

KuiObject* KuiObjectTable::CellObject(int row, int column) const
{
    return inside(row, column) ? rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].object
                               : nullptr;
}

// The pointer leads into a row's storage, so it must not be kept across insertions or deletions of
// rows or columns.
KuiTableCell* KuiObjectTable::Cell(int row, int column)
{
    return inside(row, column) ? &rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : nullptr;
}

KuiCellAttrib* KuiObjectTable::CellAttrib(int row, int column) const
{
    return inside(row, column) ? rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].attrib
                               : nullptr;
}

// An index equal to the row count appends. Rows may be added while there are no columns; they
// start empty and InsertColumns fills them.
void KuiObjectTable::InsertRows(int index, int n)
{
    if (index < 0 || index > RowCount()) {
        KuiListIndexError(index);
        return;
    }
    for (int i = 0; i < n; ++i) {
        std::vector<KuiTableCell> row;
        for (int c = 0; c < columnCount_; ++c)
            row.push_back(newCell());
        rows_.insert(rows_.begin() + index + i, std::move(row));
    }
}

void KuiObjectTable::InsertColumns(int index, int n)
{
    if (index < 0 || index > columnCount_) {
        KuiListIndexError(index);
        return;
    }
    // A negative count would lower columnCount_ below while the rows kept their cells.
    if (n <= 0)
        return;
    // The count is stored apart from the rows because columns can exist before the first row does.
    columnCount_ += n;
    for (auto& row : rows_) {
        for (int i = 0; i < n; ++i)
            row.insert(row.begin() + index + i, newCell());
    }
}

int KuiObjectTable::ClipRows(int index, int n) const { return KuiClipCount(index, n, RowCount()); }

int KuiObjectTable::ClipColumns(int index, int n) const { return KuiClipCount(index, n, columnCount_); }

void KuiObjectTable::DeleteRows(int index, int n)
{
    n = ClipRows(index, n);
    // The index stays put, since the following rows move up after each erase. With 5 rows, index 3
    // and n 4, the count is clipped to 2 and row 3 is erased twice.
    for (int i = 0; i < n; ++i) {
        for (KuiTableCell& cell : rows_[static_cast<std::size_t>(index)])
            dropCell(cell);
        rows_.erase(rows_.begin() + index);
    }
}

// Rows and cell attributes stay; just the objects are let go.
void KuiObjectTable::ClearRows(int index, int n)
{
    n = ClipRows(index, n);
    for (int r = index; r < index + n; ++r) {
        for (KuiTableCell& cell : rows_[static_cast<std::size_t>(r)])
            KuiReleaseRef(cell.object);
    }
}

void KuiObjectTable::DeleteColumns(int index, int n)
{
    n = ClipColumns(index, n);
    if (n <= 0)
        return;
    for (auto& row : rows_) {
        for (int c = index; c < index + n; ++c)
            dropCell(row[static_cast<std::size_t>(c)]);
        row.erase(row.begin() + index, row.begin() + index + n);
    }
    columnCount_ -= n;
}

void KuiObjectTable::ClearColumns(int index, int n)
{
    n = ClipColumns(index, n);
    for (auto& row : rows_) {
        for (int c = index; c < index + n; ++c)
            KuiReleaseRef(row[static_cast<std::size_t>(c)].object);
    }
}

void KuiObjectTable::SetDefaultAttrib(KuiCellAttrib* attrib)
{
    if (!attrib)
        return;
    if (RowCount() > 0 && columnCount_ > 0)
        SetAttrib(0, 0, columnCount_ - 1, RowCount() - 1, attrib);
    // A null attribute has been turned away above, so newCell always has one to give.
    KuiAssignRef(default_, attrib);
}

void KuiObjectTable::SetAttrib(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib)
{
    if (!attrib)
        return;
    // Clipping both ends lets callers pass a range larger than the table: with 4 columns, -2 to 9
    // becomes 0 to 3. Each cell written takes its own reference.
    for (int c = std::max(c0, 0); c <= std::min(c1, columnCount_ - 1); ++c) {
        for (int r = std::max(r0, 0); r <= std::min(r1, RowCount() - 1); ++r)
            KuiAssignRef(rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].attrib, attrib);
    }
}

void KuiObjectTable::CopyAttrib(int c0, int r0, int c1, int r1, int sourceColumn, int sourceRow)
{
    // CellAttrib takes the row first, SetAttrib the column. A source outside the table is reported
    // and nothing is copied.
    if (KuiCellAttrib* source = CellAttrib(sourceRow, sourceColumn))
        SetAttrib(c0, r0, c1, r1, source);
}

// The cursor numbers cells row by row: with 3 columns, 7 is row 2, column 1. Without columns there
// are no cells, so the division is not reached.
KuiObject* KuiObjectTable::Next()
{
    const int cells = columnCount_ * RowCount();
    while (++cursor_ < cells) {
        KuiObject* object =
            rows_[static_cast<std::size_t>(cursor_ / columnCount_)][static_cast<std::size_t>(cursor_ % columnCount_)]
                .object;
        if (object)
            return object;
    }
    // Pinning the cursor at the end keeps further calls answering null without the number growing,
    // until Reset.
    cursor_ = cells;
    return nullptr;
}
