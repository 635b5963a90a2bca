// The table panel's grid, cell children, preferred size and layout.
#include "toolkit/ktk_table.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <new>

// ---- KtkCellAttribArray ----

KtkCellAttribElm* KtkCellAttribArray::GetCell(int column, int row)
{
    // The grid is stored by columns. The returned pointer leads into the vectors, so inserting or
    // deleting columns or rows can invalidate it.
    if (column < 0 || column >= GetColumnCount() || row < 0 || row >= GetRowCount())
        return nullptr;
    return &columns_[column][row];
}

int KtkCellAttribArray::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? widths_[column] : 0;
}

int KtkCellAttribArray::GetRowHeight(int row) const { return row >= 0 && row < GetRowCount() ? heights_[row] : 0; }

void KtkCellAttribArray::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < GetColumnCount())
        widths_[column] = width;
}

void KtkCellAttribArray::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < GetRowCount())
        heights_[row] = height;
}

// The test for an empty grid is needed because max_element() would return the end iterator, which
// must not be dereferenced.
int KtkCellAttribArray::GetMaxColumnWidth() const
{
    return widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
}

int KtkCellAttribArray::GetMaxRowHeight() const
{
    return heights_.empty() ? 0 : *std::max_element(heights_.begin(), heights_.end());
}

// A first beyond the last column appends; a negative first or a count below 1 is refused with 0.
// The new columns start with default cells and width 0.
int KtkCellAttribArray::InsertColumns(int first, int count)
{
    if (count <= 0 || first < 0)
        return 0;
    first = std::min(first, GetColumnCount());
    try {
        // The row count comes from heights_, so every new column is as long as the existing ones,
        // even when the grid has rows but no columns yet.
        columns_.insert(columns_.begin() + first, static_cast<std::size_t>(count),
                        std::vector<KtkCellAttribElm>(heights_.size()));
        widths_.insert(widths_.begin() + first, static_cast<std::size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        widths_.resize(columns_.size(), 0);     // keep one width per column
        return 0;
    }
    return 1;
}

int KtkCellAttribArray::InsertRows(int first, int count)
{
    if (count <= 0 || first < 0)
        return 0;
    first = std::min(first, GetRowCount());
    try {
        // Works on copies because an allocation failing halfway through the columns would leave
        // them with different lengths. The two swaps at the end cannot fail.
        std::vector<std::vector<KtkCellAttribElm>> grown = columns_;
        for (auto& column : grown)
            column.insert(column.begin() + first, static_cast<std::size_t>(count), KtkCellAttribElm());
        std::vector<int> heights = heights_;
        heights.insert(heights.begin() + first, static_cast<std::size_t>(count), 0);
        columns_.swap(grown);
        heights_.swap(heights);
    } catch (const std::bad_alloc&) {
        return 0;     // the grid is as it was
    }
    return 1;
}

int KtkCellAttribArray::DeleteColumns(int first, int count)
{
    // Comparing with the remaining columns avoids the sum first + count, which could overflow.
    // With 5 columns and first 3, a count of 2 passes and 3 is refused; a count of 0 succeeds and
    // changes nothing. Children in the cells are not touched, so the panel has to remove them
    // beforehand.
    if (first < 0 || count < 0 || count > GetColumnCount() - first)
        return 0;
    columns_.erase(columns_.begin() + first, columns_.begin() + first + count);
    widths_.erase(widths_.begin() + first, widths_.begin() + first + count);
    return 1;
}

int KtkCellAttribArray::DeleteRows(int first, int count)
{
    if (first < 0 || count < 0 || count > GetRowCount() - first)
        return 0;
    for (auto& column : columns_)
        column.erase(column.begin() + first, column.begin() + first + count);
    heights_.erase(heights_.begin() + first, heights_.begin() + first + count);
    return 1;
}

// ---- KtkTablePanel ----

KtkTablePanel::KtkTablePanel(const char* dockingName) : KtkPanel(dockingName, KtkDeferPeer{})
{
    SetKind(KtkKind::TablePanel);
    // The base class is constructed with KtkDeferPeer and the table's own peer is attached here.
    // tablePeer() relies on this when it casts the peer to KtkTablePeer.
    AttachPeer(KtkGetPeerFactory()->MakeTablePeer(this));
}

int KtkTablePanel::IsKindOf(int kind) const { return kind == KtkKind::TablePanel || KtkPanel::IsKindOf(kind); }

// May be null, so callers test it before use.
KtkTablePeer* KtkTablePanel::tablePeer() const { return static_cast<KtkTablePeer*>(GetPeer()); }

// Called after a change of the column or row sizes, so that an enclosing panel can take the new
// size into account. A parent that is not a panel is left alone.
void KtkTablePanel::tellParentPanel()
{
    KtkObjectBase* parent = GetParentObject();
    if (parent && parent->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(parent)->UpdateChildSize(this);
}

// Puts the child into the cell and grows the column and row to its preferred size. With a null
// child or a cell outside the grid nothing happens, and the child is not adopted. A previous
// occupant is destroyed, not merely detached.
void KtkTablePanel::PutChild(KtkObjectBase* child, int column, int row)
{
    KtkCellAttribElm* cell = cells_.GetCell(column, row);
    if (!cell || !child)
        return;
    if (cell->child)
        DeleteCellChild(column, row);
    AppendChild(child);
    cell->child = child;
    KgeoPoint size{0, 0};
    child->AdjustSize(size);
    // Taken before this column grows, since the test below asks whether the child is wider than
    // every column so far.
    const int widest = cells_.GetMaxColumnWidth();
    cells_.SetColumnWidth(column, std::max(cells_.GetColumnWidth(column), size.x));
    // Keeps the KtkFillBoth cells of this row equally wide. With widths 40 and 60, a child 80 wide
    // in column 0 sets column 0 to 80, and column 1 too if its cell in this row fills both ways. A
    // child 50 wide would only raise column 0 to 50.
    if (size.x > widest) {
        for (int c = 0; c < cells_.GetColumnCount(); ++c) {
            if (cells_.GetCell(c, row)->fill == KtkFillBoth)
                cells_.SetColumnWidth(c, size.x);
        }
    }
    const int tallest = cells_.GetMaxRowHeight();
    cells_.SetRowHeight(row, std::max(cells_.GetRowHeight(row), size.y));
    // The same for heights: a new tallest child passes its height on to the rows whose cell in
    // this column fills both ways.
    if (size.y > tallest) {
        for (int r = 0; r < cells_.GetRowCount(); ++r) {
            if (cells_.GetCell(column, r)->fill == KtkFillBoth)
                cells_.SetRowHeight(r, size.y);
        }
    }
    tellParentPanel();
}

// Sets the width to that of the widest child, so it can shrink as well as grow. A width set by
// hand or spread by PutChild() is lost, and a column without children drops to 0.
void KtkTablePanel::recomputeColumn(int column)
{
    int width = 0;
    for (int r = 0; r < cells_.GetRowCount(); ++r) {
        if (KtkObjectBase* child = cells_.GetCell(column, r)->child) {
            KgeoPoint size{0, 0};
            child->AdjustSize(size);
            width = std::max(width, size.x);
        }
    }
    cells_.SetColumnWidth(column, width);
}

void KtkTablePanel::recomputeRow(int row)
{
    int height = 0;
    for (int c = 0; c < cells_.GetColumnCount(); ++c) {
        if (KtkObjectBase* child = cells_.GetCell(c, row)->child) {
            KgeoPoint size{0, 0};
            child->AdjustSize(size);
            height = std::max(height, size.y);
        }
    }
    cells_.SetRowHeight(row, height);
}

// Shared by deleting and detaching. The result is 0 only for a cell outside the grid; an already
// empty cell counts as success.
int KtkTablePanel::takeOutOfCell(int column, int row, bool destroy)
{
    KtkCellAttribElm* cell = cells_.GetCell(column, row);
    if (!cell)
        return 0;
    KtkObjectBase* child = cell->child;
    if (!child)
        return 1;
    // Emptied before the child goes, so that the grid does not point to a destroyed object and the
    // recomputation below no longer counts it.
    cell->child = nullptr;
    // The base version is named explicitly: this class's own RemoveDescendant() looks for the
    // child in the grid, where the cell is already empty, and would return 0 without removing
    // anything.
    if (destroy)
        KtkElement::RemoveDescendant(child);
    else
        child->Unlink();
    recomputeColumn(column);
    recomputeRow(row);
    tellParentPanel();
    return 1;
}

int KtkTablePanel::DeleteCellChild(int column, int row) { return takeOutOfCell(column, row, true); }
int KtkTablePanel::DetachCellChild(int column, int row) { return takeOutOfCell(column, row, false); }

// The column and row are meaningful only when the result is true. A null object matches the first
// empty cell, so callers that may receive null have to test for it first.
bool KtkTablePanel::findCell(const KtkElement* object, int& column, int& row)
{
    for (column = 0; column < cells_.GetColumnCount(); ++column) {
        for (row = 0; row < cells_.GetRowCount(); ++row) {
            if (cells_.GetCell(column, row)->child == object)
                return true;
        }
    }
    return false;
}

// Only clears the cell and updates the sizes; the child is neither unlinked nor destroyed here.
void KtkTablePanel::ForgetChild(KtkObjectBase* child)
{
    int column, row;
    if (!findCell(child, column, row))
        return;
    cells_.GetCell(column, row)->child = nullptr;
    recomputeColumn(column);
    recomputeRow(row);
    tellParentPanel();
}

// Takes the child out of its cell and leaves it alive, unlike RemoveDescendant(), which destroys
// it.
int KtkTablePanel::Remove(KtkObjectBase* child)
{
    int column, row;
    if (!child || !findCell(child, column, row))
        return 0;
    return DetachCellChild(column, row);
}

// Searches only the objects placed directly in cells; something nested deeper inside a child gives
// 0.
int KtkTablePanel::RemoveDescendant(KtkElement* e)
{
    int column, row;
    if (!e || !findCell(e, column, row))
        return 0;
    return DeleteCellChild(column, row);
}

// Uses the last cell, at the bottom right, and so replaces what is there. Without any cell the
// child is not taken.
void KtkTablePanel::AddDocking(KtkObjectBase* child)
{
    if (cells_.GetColumnCount() > 0 && cells_.GetRowCount() > 0)
        PutChild(child, cells_.GetColumnCount() - 1, cells_.GetRowCount() - 1);
}

void KtkTablePanel::Add(KtkObjectBase* child)
{
    if (cells_.GetColumnCount() > 0 && cells_.GetRowCount() > 0)
        PlaceChild(child, cells_.GetColumnCount() - 1, cells_.GetRowCount() - 1);
}

// A child that has become smaller can also shrink its column and row, because both are computed
// anew from all their children.
void KtkTablePanel::UpdateChildSize(KtkObjectBase* child)
{
    KtkPanelBase::UpdateChildSize(child);
    for (int column = cells_.GetColumnCount() - 1; column >= 0; --column) {
        for (int row = 0; row < cells_.GetRowCount(); ++row) {
            if (cells_.GetCell(column, row)->child == child) {
                recomputeColumn(column);
                recomputeRow(row);
                return;
            }
        }
    }
}

int KtkTablePanel::DeleteColumns(int first, int count)
{
    // Tested here as well as in the grid, so that a refused range does not cost any children.
    if (first < 0 || count < 0 || count > cells_.GetColumnCount() - first)
        return 0;
    // The children go first: the grid only erases cells, and a child left behind would stay in the
    // panel without a place.
    for (int c = first; c < first + count; ++c) {
        for (int r = 0; r < cells_.GetRowCount(); ++r)
            DeleteCellChild(c, r);
    }
    if (!cells_.DeleteColumns(first, count))
        return 0;
    // Pulls the scroll position back so that no empty room opens at the end. With 10 columns, 4
    // visible and the first shown at 6, deleting 3 leaves 7 columns and moves the first to 3.
    const int lastStart = cells_.GetColumnCount() - visibleColumns_;
    if (firstColumn_ > lastStart)
        firstColumn_ = std::max(lastStart, 0);
    return 1;
}

int KtkTablePanel::DeleteRows(int first, int count)
{
    if (first < 0 || count < 0 || count > cells_.GetRowCount() - first)
        return 0;
    for (int c = 0; c < cells_.GetColumnCount(); ++c) {
        for (int r = first; r < first + count; ++r)
            DeleteCellChild(c, r);
    }
    if (!cells_.DeleteRows(first, count))
        return 0;
    // When fewer rows are left than are visible, lastStart is negative and the position becomes 0.
    const int lastStart = cells_.GetRowCount() - visibleRows_;
    if (firstRow_ > lastStart)
        firstRow_ = std::max(lastStart, 0);
    return 1;
}

void KtkTablePanel::SetFillAll(int fill) { setFill(0, cells_.GetColumnCount() - 1, 0, cells_.GetRowCount() - 1, fill); }

// Both ends are included. They come in 64 bits because first + count - 1 may exceed an int: with 5
// columns, first 3 and the largest int as count, the end is cut to 4 and columns 3 and 4 are set.
void KtkTablePanel::setFill(std::int64_t firstColumn, std::int64_t lastColumn, std::int64_t firstRow,
                            std::int64_t lastRow, int fill)
{
    const int toColumn = static_cast<int>(std::min<std::int64_t>(lastColumn, cells_.GetColumnCount() - 1));
    const int toRow = static_cast<int>(std::min<std::int64_t>(lastRow, cells_.GetRowCount() - 1));
    // A start beyond the end is clamped to one past it, so the loop does not run.
    for (int c = static_cast<int>(std::clamp<std::int64_t>(firstColumn, 0, toColumn + 1)); c <= toColumn; ++c) {
        for (int r = static_cast<int>(std::clamp<std::int64_t>(firstRow, 0, toRow + 1)); r <= toRow; ++r)
            cells_.GetCell(c, r)->fill = fill;
    }
}

// A cell has a single fill value and the last call wins. Where SetFillColumns() and a later
// SetFillRows() cross, the cells fill in height only; filling both ways needs SetFillBlock().
void KtkTablePanel::SetFillColumns(int first, int count)
{
    setFill(first, std::int64_t{first} + count - 1, 0, cells_.GetRowCount() - 1, KtkFillWidth);
}

void KtkTablePanel::SetFillRows(int first, int count)
{
    setFill(0, cells_.GetColumnCount() - 1, first, std::int64_t{first} + count - 1, KtkFillHeight);
}

void KtkTablePanel::SetFillBlock(int firstColumn, int columnCount, int firstRow, int rowCount)
{
    setFill(firstColumn, std::int64_t{firstColumn} + columnCount - 1, firstRow, std::int64_t{firstRow} + rowCount - 1,
            KtkFillBoth);
}

// The counts reach one past the last column and row, which SetAlignmentBlock() cuts back to the
// grid.
void KtkTablePanel::SetAlignmentAll(int horizontal, int vertical, int frame)
{
    SetAlignmentBlock(horizontal, vertical, frame, 0, 0, cells_.GetColumnCount(), cells_.GetRowCount());
}

// Because the far ends are included, n and m are one less than the number of columns and rows
// covered: firstColumn 1 with n 2 covers columns 1, 2 and 3.
void KtkTablePanel::SetAlignmentBlock(int horizontal, int vertical, int frame, int firstColumn, int firstRow, int n,
                                      int m)
{
    // Both ends are included; the far ends are reckoned in 64 bits so that any count stops at the grid.
    const int lastColumn =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{firstColumn} + n, cells_.GetColumnCount() - 1));
    const int lastRow =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{firstRow} + m, cells_.GetRowCount() - 1));
    for (int c = std::max(firstColumn, 0); c <= lastColumn; ++c) {
        for (int r = std::max(firstRow, 0); r <= lastRow; ++r) {
            KtkCellAttribElm* cell = cells_.GetCell(c, r);
            cell->horizontalAlignment = horizontal;
            cell->verticalAlignment = vertical;
            cell->frame = frame;
        }
    }
    // The inset belongs to the whole table, so framing one block also widens the spacing of all
    // other cells.
    if (frame != 0)
        SetCellInset(4);
}

KtkTablePanel* KtkTablePanel::SetStretchMode(int mode)
{
    stretchMode_ = mode;
    return this;
}

// The inset can only grow: after 4, a call with 2 leaves it at 4. The result is the value in
// force.
int KtkTablePanel::SetCellInset(int pixels)
{
    cellInset_ = std::max(cellInset_, pixels);
    return cellInset_;
}

KtkObjectBase* KtkTablePanel::GetCellChild(int column, int row)
{
    KtkCellAttribElm* cell = cells_.GetCell(column, row);
    return cell ? cell->child : nullptr;
}

// The setting is kept even without a peer, since AdjustSize() and Layout() read it.
void KtkTablePanel::SetScrollable(int horizontal, int on)
{
    (horizontal ? horizontalScrolling_ : verticalScrolling_) = on;
    if (tablePeer())
        tablePeer()->SetScrollStyle(horizontal, on);
}

// Ignored for a direction that does not scroll. The stored flag also decides how the next Layout()
// shares out extra room.
void KtkTablePanel::ShowScrollBar(int horizontal, int show)
{
    if (!IsScrollable(horizontal))
        return;
    (horizontal ? horizontalBarShown_ : verticalBarShown_) = show;
    if (tablePeer())
        tablePeer()->ShowScrollBar(horizontal, show);
}

// Only stored here; it takes effect at the next AdjustSize(), and only while horizontal scrolling
// is on. A count of 0 stands for all columns.
KtkTablePanel* KtkTablePanel::SetVisibleColumns(int count)
{
    visibleColumns_ = count;
    return this;
}

KtkTablePanel* KtkTablePanel::SetVisibleRows(int count)
{
    visibleRows_ = count;
    return this;
}

// The columns (and rows) the preferred size counts: all, or the visible ones of a scrolling table.
void KtkTablePanel::AdjustSize(KgeoPoint& size)
{
    const int m = margin_;
    const int p = cellInset_;
    // The columns are counted from the first one, not from the scroll position, so scrolling does
    // not change the preferred size.
    const int columns = horizontalScrolling_ && visibleColumns_ != 0 ? std::min(visibleColumns_, GetColumnCount())
                                                                    : GetColumnCount();
    const int rows = verticalScrolling_ && visibleRows_ != 0 ? std::min(visibleRows_, GetRowCount()) : GetRowCount();
    // With margin 2, inset 4 and widths 40 and 60, S.x becomes 2 + 48 + 68 = 118 before
    // KtkGrowSize() is applied.
    KgeoPoint S{m, m};
    for (int c = 0; c < columns; ++c)
        S.x += cells_.GetColumnWidth(c) + 2 * p;
    for (int r = 0; r < rows; ++r)
        S.y += cells_.GetRowHeight(r) + 2 * p;
    KtkGrowSize(S, m);
    if (borderStyle_ == KtkBorderTitled && GetPeer())
        GetPeer()->AdjustSize(S);
    // A horizontal bar takes up height and a vertical one width, each added only when some columns
    // or rows are left out of the count.
    if (horizontalScrolling_ && columns < GetColumnCount() && tablePeer())
        S.y += tablePeer()->GetScrollBarThickness(1);
    if (verticalScrolling_ && rows < GetRowCount() && tablePeer())
        S.x += tablePeer()->GetScrollBarThickness(0);
    preferredSize_ = S;
    layoutDirty_ = 0;
    size = S;
}

// The cell must have a child. A nested panel gets the whole rectangle less the inset, whatever its
// alignment and fill; other children keep their preferred size unless the cell fills.
void KtkTablePanel::placeInCell(KtkCellAttribElm& cell, int column, int row, const KgeoBox& rect)
{
    KtkObjectBase* child = cell.child;
    const int p = cellInset_;
    KgeoPoint w{0, 0};
    child->AdjustSize(w);
    KgeoBox box;
    if (child->IsKindOf(KtkKind::PanelBase)) {
        box = KgeoBox(rect.x1 + p, rect.y1 + p, rect.x2 - p, rect.y2 - p);
    } else {
        // Centred unless the alignment says otherwise. In a cell from 0 to 100 with inset 4, a
        // child 30 wide starts at 35 when centred, at 4 for alignment 0 and at 66 for alignment 1.
        int x = rect.x1 + (rect.x2 - rect.x1) / 2 - w.x / 2;
        int y = rect.y1 + (rect.y2 - rect.y1) / 2 - w.y / 2;
        if (cell.horizontalAlignment == 0)
            x = rect.x1 + p;
        else if (cell.horizontalAlignment == 1)
            x = rect.x2 - p - w.x;
        if (cell.verticalAlignment == 2)
            y = rect.y1 + p;
        else if (cell.verticalAlignment == 3)
            y = rect.y2 - p - w.y;
        int farX = x + w.x;
        int farY = y + w.y;
        // Filling overrides the alignment chosen above in the direction it covers.
        if (cell.fill == KtkFillWidth || cell.fill == KtkFillBoth) {
            x = rect.x1 + p;
            farX = rect.x1 + cells_.GetColumnWidth(column);
        }
        if (cell.fill == KtkFillHeight || cell.fill == KtkFillBoth) {
            y = rect.y1 + p;
            farY = rect.y1 + cells_.GetRowHeight(row);
        }
        box = KgeoBox(x, y, farX, farY);
    }
    // The geometry is set before Show(), so the child appears in its final place.
    child->SetGeometry(box);
    if (HasWindow())
        child->Show();
}

// Places the cells column by column from the first visible column and row, shares the extra room among the
// columns and rows (as the stretch mode allows), hides what lies outside, and sets the scroll bars.
void KtkTablePanel::Layout()
{
    const int columnCount = cells_.GetColumnCount();
    if (columnCount == 0)
        return;
    const int m = margin_;
    const int p = cellInset_;
    KgeoPoint S;
    GetSize(S);
    KgeoPoint P{0, 0};
    AdjustSize(P);
    // The layout works with at least the preferred size, so the extra room below is not negative;
    // what exceeds the real size is reached by scrolling.
    S.x = std::max(S.x, P.x);
    S.y = std::max(S.y, P.y);
    // While a scroll bar is shown, the extra room is shared among the columns or rows of one
    // scroll page rather than all of them.
    const int nc = horizontalBarShown_ && tablePeer() ? tablePeer()->GetScrollPage(1) : columnCount;
    const int nr = verticalBarShown_ && tablePeer() ? tablePeer()->GetScrollPage(0) : cells_.GetRowCount();
    // Whole pixels only: 107 spare pixels over 5 columns give 21 each and 2 remain unused. A page
    // of 0 must not be divided by.
    int extraW = nc ? (S.x - P.x) / nc : 0;
    int extraH = nr ? (S.y - P.y) / nr : 0;
    // Mode 1 stretches widths only, mode 2 heights only, mode 3 neither; any other value stretches
    // both.
    if (stretchMode_ == 2 || stretchMode_ == 3)
        extraW = 0;
    if (stretchMode_ == 1 || stretchMode_ == 3)
        extraH = 0;
    const int T = titleAllowance();
    int left = m, right = m, top = m, bottom = m;
    int fullColumns = 0, fullRows = 0;
    for (int i = 0; i < columnCount; ++i) {
        top = bottom = m + T;
        // For columns before the scroll position, right stays equal to left, so they take no room
        // and the first visible column starts at the margin.
        if (i >= firstColumn_) {
            right = left + cells_.GetColumnWidth(i) + extraW + 2 * p;
            if (right < S.x)
                ++fullColumns;
        }
        // Restarted for each column, so that the rows are not counted once per column; the count
        // from the last column goes to the scroll bar.
        fullRows = 0;
        for (int j = 0; j < cells_.GetRowCount(); ++j) {
            KtkCellAttribElm& cell = *cells_.GetCell(i, j);
            bottom = top + cells_.GetRowHeight(j) + extraH + 2 * p;
            if (j >= firstRow_ && bottom < S.y)
                ++fullRows;
            if (j < firstRow_ || i < firstColumn_) {
                if (cell.child)
                    cell.child->Hide();
                // Cells scrolled out give back their height, so the first visible row starts at
                // the top.
                bottom = top;
            } else if (left <= S.x && top <= S.y && cell.child) {
                placeInCell(cell, i, j, KgeoBox(left, top, right, bottom));
                top = bottom;
            } else {
                if (cell.child)
                    cell.child->Hide();
                // Empty cells and those past the edge still advance the position, so that bottom
                // finally marks the end of the whole content.
                top = bottom;
            }
        }
        left = right;
    }
    // After the loops right and bottom are the ends of the content. A bar is needed when the
    // content runs past the size, or when the table is scrolled, as the user could not get back
    // otherwise.
    if (horizontalScrolling_) {
        ShowScrollBar(1, firstColumn_ != 0 || right > S.x);
        if (tablePeer())
            tablePeer()->SetScrollInfo(1, columnCount - 1, fullColumns, firstColumn_);
    }
    if (verticalScrolling_) {
        ShowScrollBar(0, firstRow_ != 0 || bottom > S.y);
        if (tablePeer())
            tablePeer()->SetScrollInfo(0, cells_.GetRowCount() - 1, fullRows, firstRow_);
    }
}

// Layout() returns at once for a table without columns, so the call of AdjustSize() here is what
// refreshes the preferred size in that case.
void KtkTablePanel::Relayout()
{
    KgeoPoint size{0, 0};
    AdjustSize(size);
    Layout();
    Redraw();
}

extern "C" {
// Gives null when there is no memory for the panel object, so callers have to test the result.
KtkTablePanel* KtkNewTablePanel(const char* name) { return new (std::nothrow) KtkTablePanel(name); }
KtkTablePanel* KtkCreateTablePanel(const char* name) { return KtkNewTablePanel(name); }
}
