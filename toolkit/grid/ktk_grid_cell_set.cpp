// The linked cell set: construction, storage growth, cell attributes and texts, sizes and measuring,
// bitmaps and the invariant check.
#include "toolkit/grid/ktk_grid_cell_set.h"

#include "foundation/k_string.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_bitmaps.h"
#include "toolkit/grid/ktk_grid_line_counts.h"
#include "toolkit/grid/ktk_grid_texts.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_font.h"

#include <algorithm>
#include <cstring>

namespace {

// The shown choice of the last option lookup, shared by every set: valid until the next lookup.
KString& optionText()
{
    // The buffer is built on the first call and reused by each later one, so the pointer that
    // GetCellText returns stays usable after the call ends.
    static KString text;
    return text;
}

}  // namespace

// Prepares the members but leaves the table empty. Derived sets call build from their own
// constructors, because virtual calls made while the base is being constructed would not reach
// their overrides.
KtkGridCellSet::KtkGridCellSet(KtkGridBase* widget, Deferred)
    : widget_(widget), heap_(std::make_unique<KtkGridTextHeap>()),
      rowsSelected_(std::make_unique<LineCounts>()), columnsSelected_(std::make_unique<LineCounts>())
{
    // The shared pictures must exist before number 500 is looked up. If no picture is found,
    // checkBoxSize_ stays at 0 by 0 and the measuring methods work with that.
    KtkGridMakeSharedBitmaps();
    if (const KtkMonoPicture* box = KtkFindMonoPicture(KtkGridSharedBitmap(500)))
        checkBoxSize_ = {box->width, box->height};
}

KtkGridCellSet::KtkGridCellSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget)
    : KtkGridCellSet(widget, Deferred{})
{
    build(columns, rows, headerColumns, headerRows);
}

// The order matters: storage comes first, then the counts, because ResetView reads all four counts
// and cellRef adds the header counts to its indices.
void KtkGridCellSet::build(int columns, int rows, int headerColumns, int headerRows)
{
    ResizeStorage(columns + headerColumns, rows + headerRows);
    columnCount_ = columns;
    rowCount_ = rows;
    headerColumnCount_ = headerColumns;
    headerRowCount_ = headerRows;
    ResetView();
    // Header cells have negative model indices. With 1 header column and 2 data columns, c runs
    // through -1, 0, 1, and a cell with either index below 0 starts as empty.
    for (int c = -headerColumns; c < columns; ++c) {
        for (int r = -headerRows; r < rows; ++r) {
            if (c < 0 || r < 0)
                cellRef(c, r).type = KtkGridEmpty;
        }
    }
}

// Cell texts are not freed here because the linked set stores the caller's own pointers; the font
// specs are heap copies and go back to the heap.
KtkGridCellSet::~KtkGridCellSet()
{
    for (auto& column : cells_) {
        for (KtkGridCell& cell : column)
            heap_->Free(cell.fontSpec, 1);
    }
    for (KtkBitmap* bitmap : bitmaps_) {
        // The picture table is keyed by the bitmap's address, so the entry must go while the
        // bitmap still exists.
        KtkForgetMonoPicture(bitmap);
        bitmap->DeleteSelf();
    }
}

// ---- storage ----

void KtkGridCellSet::ResizeStorage(int totalColumns, int totalRows)
{
    // Selection entries are view positions, which may no longer exist after the change, so they
    // are dropped while the old cells and orders are still in place.
    ClearSelection(0);
    if (totalColumns == 0 && totalRows == 0) {
        Clear();
        return;
    }
    const int oldColumns = static_cast<int>(cells_.size());
    // Columns about to disappear give back their strings first. Shrinking the vector destroys the
    // records but does not return their font specs to the heap.
    for (int c = totalColumns; c < oldColumns; ++c) {
        for (KtkGridCell& cell : cells_[static_cast<std::size_t>(c)])
            ReleaseCell(cell, 1);
    }
    cells_.resize(static_cast<std::size_t>(totalColumns));
    for (auto& column : cells_) {
        for (std::size_t r = static_cast<std::size_t>(totalRows); r < column.size(); ++r)
            ReleaseCell(column[r], 1);
        // A column just added has size 0, so all its records are initialised; an old one growing
        // from 3 to 5 rows gets InitCell for rows 3 and 4 alone.
        const std::size_t before = column.size();
        column.resize(static_cast<std::size_t>(totalRows));
        for (std::size_t r = before; r < column.size(); ++r)
            InitCell(column[r]);
    }
    // The fill value applies to added entries; existing sizes are kept. With a character width of
    // 8, a new column is 56 pixels wide.
    widths_.resize(static_cast<std::size_t>(totalColumns), 7 * charWidth());
    heights_.resize(static_cast<std::size_t>(totalRows), charHeight());
}

void KtkGridCellSet::ResetView()
{
    const int columns = headerColumnCount_ + columnCount_;
    const int rows = headerRowCount_ + rowCount_;
    // With no columns or no rows nothing can be shown. All four visible counts become 0, and the
    // order arrays are left as they are because no position refers to them.
    if (columns == 0 || rows == 0) {
        visibleColumnCount_ = visibleRowCount_ = visibleHeaderColumnCount_ = visibleHeaderRowCount_ = 0;
        return;
    }
    visibleColumnCount_ = columnCount_;
    visibleRowCount_ = rowCount_;
    visibleHeaderColumnCount_ = headerColumnCount_;
    visibleHeaderRowCount_ = headerRowCount_;
    columnOrder_.resize(static_cast<std::size_t>(columns));
    rowOrder_.resize(static_cast<std::size_t>(rows));
    // Restores model order. With 1 header column and 3 data columns the entries are -1, 0, 1, 2,
    // and ColumnAt(0) reads entry 1, which is column 0.
    for (int i = 0; i < columns; ++i)
        columnOrder_[static_cast<std::size_t>(i)] = i - headerColumnCount_;
    for (int i = 0; i < rows; ++i)
        rowOrder_[static_cast<std::size_t>(i)] = i - headerRowCount_;
    // The counts go to zero but selection_ is not touched, so the list must already be empty or
    // the two would disagree.
    rowsSelected_->Reset();
    columnsSelected_->Reset();
}

void KtkGridCellSet::Clear()
{
    // Passing 0 leaves the strings alone, since replacing the heap below disposes of them
    // together. The column and row counts are not changed here; build sets them after resizing.
    for (auto& column : cells_) {
        for (KtkGridCell& cell : column)
            ReleaseCell(cell, 0);
    }
    cells_.clear();
    replaceHeap();
    widths_.clear();
    heights_.clear();
    columnOrder_.clear();
    rowOrder_.clear();
}

void KtkGridCellSet::replaceHeap() { heap_ = std::make_unique<KtkGridTextHeap>(); }

// The pointer is nulled after freeing so that a later release cannot free the same string twice.
// The text is left alone, as it belongs to the caller.
void KtkGridCellSet::ReleaseCell(KtkGridCell& cell, int free)
{
    if (free == 1) {
        heap_->Free(cell.fontSpec, 1);
        cell.fontSpec = nullptr;
    }
}

// For a record just copied from another cell: both share one font spec until this gives the copy
// its own. The old pointer is not freed because the source cell still owns it.
void KtkGridCellSet::CopyCellStrings(KtkGridCell& cell) { cell.fontSpec = heap_->Copy(cell.fontSpec); }

// Readers go through this virtual method so that the partial set can step in; the setters use
// cellRef and bypass it.
KtkGridCell* KtkGridCellSet::GetCell(int column, int row) { return &cellRef(column, row); }

// ---- attributes ----

void KtkGridCellSet::setFlag(int column, int row, std::uint16_t flag, bool on)
{
    KtkGridCell& cell = cellRef(column, row);
    cell.flags = static_cast<std::uint16_t>(on ? cell.flags | flag : cell.flags & ~flag);
}

void KtkGridCellSet::SetSelectable(int on, int column, int row)
{
    // Enabling a cell again does not bring back the selected bit that disabling cleared.
    KtkGridCell& cell = cellRef(column, row);
    if (on)
        cell.flags &= static_cast<std::uint16_t>(~KtkGridDisabled);
    else
        cell.flags = static_cast<std::uint16_t>((cell.flags | KtkGridDisabled) & ~KtkGridSelected);
}

void KtkGridCellSet::SetIndeterminate(int on, int column, int row)
{
    // Cells of other types ignore the call, even when it would turn the flag off.
    if (cellRef(column, row).type == KtkGridCheck)
        setFlag(column, row, KtkGridIndeterminate, on != 0);
}

int KtkGridCellSet::SetChecked(int value, int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    if (cell.flags & KtkGridIndeterminate)
        cell.flags = static_cast<std::uint16_t>((cell.flags & ~KtkGridIndeterminate) | KtkGridChecked);
    else
        setFlag(column, row, KtkGridChecked, value == 1);
    // cell is a reference to the stored record, so the answer includes the change setFlag just
    // made.
    return cell.flags;
}

// ---- texts ----

int KtkGridCellSet::passesCheck(int column, int row, const char* oldText, const char* newText, KtkGrid* source)
{
    // Changes by the program, and sets without a callback, pass unasked. Otherwise the callback's
    // own value is returned, so callers should test for zero, not for 1.
    if (!source || !editCheck_)
        return 1;
    return editCheck_(column, row, oldText, newText, source, editData_);
}

void KtkGridCellSet::SetText(const char* text, int column, int row, KtkGrid* source)
{
    KtkGridCell& cell = cellRef(column, row);
    // The linked set leaves the stored text of check and option cells unchanged.
    if (cell.type == KtkGridCheck || cell.type == KtkGridOption)
        return;
    // An equal text skips the edit check but is still stored below: the caller may pass a new
    // buffer with the same contents and then drop the old one.
    if (!KtkGridSameText(cell.text, text) && !passesCheck(column, row, cell.text, text, source))
        return;
    cell.text = text;
}

// Does nothing in the linked set, which has no text of its own to hold two joined choices;
// KtkGridUnlinkCellSet overrides it.
void KtkGridCellSet::SetChoices(const char*, const char*, int, int) {}

void KtkGridCellSet::SetColors(KtkColor* foreground, KtkColor* background, int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    cell.foreground = foreground;
    cell.background = background;
}

void KtkGridCellSet::SetFontSpec(const char* spec, int column, int row)
{
    KtkGridCell& cell = cellRef(column, row);
    heap_->Free(cell.fontSpec, 1);
    // Unlike the cell text, the spec is copied, so the caller need not keep it alive.
    cell.fontSpec = heap_->Copy(spec);
}

const char* KtkGridCellSet::ShownTextOf(const KtkGridCell& cell, int* length)
{
    const char* text = cell.text;
    if (cell.type != KtkGridOption) {
        *length = text ? static_cast<int>(std::strlen(text)) : 0;
        return text;
    }
    // An option cell holds both choices in one string split by a tab. For "Yes\tNo", a checked
    // cell gives a view of length 3 and an unchecked one gives "No" with length 2.
    const char* tab = text ? std::strstr(text, "\t") : nullptr;
    // The first choice ends at the tab, not at a terminator, so callers must honour the length.
    // Without a tab the whole text counts as the first choice and the second is empty.
    if (cell.flags & KtkGridChecked) {
        *length = !text ? 0 : tab ? static_cast<int>(tab - text) : static_cast<int>(std::strlen(text));
        return text;
    }
    *length = tab ? static_cast<int>(std::strlen(tab + 1)) : 0;
    return tab ? tab + 1 : "";
}

const char* KtkGridCellSet::ShownTextView(int column, int row, int* length)
{
    return ShownTextOf(*GetCell(column, row), length);
}

const char* KtkGridCellSet::GetCellText(int column, int row)
{
    const KtkGridCell& cell = *GetCell(column, row);
    if (cell.type == KtkGridCheck)
        return (cell.flags & KtkGridChecked) ? "ON" : "OFF";
    if (cell.type != KtkGridOption)
        return cell.text;
    int length = 0;
    const char* shown = ShownTextView(column, row, &length);
    // The copy supplies the terminator that a view of the first choice lacks.
    optionText().Assign(shown ? shown : "", length);
    return optionText().Text();
}

void KtkGridCellSet::GetShownText(KString& out, int column, int row)
{
    int length = 0;
    const char* shown = ShownTextView(column, row, &length);
    out.Assign(shown ? shown : "", length);
}

void KtkGridCellSet::GetChoices(KString& first, KString& second, int column, int row)
{
    const KtkGridCell& cell = *GetCell(column, row);
    // A cell of another type, or an option text without a tab, yields two empty strings.
    const char* tab = cell.type == KtkGridOption && cell.text ? std::strstr(cell.text, "\t") : nullptr;
    if (!tab) {
        first.Assign("");
        second.Assign("");
        return;
    }
    first.Assign(cell.text, static_cast<int>(tab - cell.text));
    second.Assign(tab + 1);
}

// ---- sizes and measuring ----

int KtkGridCellSet::charWidth() const { return widget_ ? widget_->CharWidth() : 0; }
int KtkGridCellSet::charHeight() const { return widget_ ? widget_->LineHeight() : 0; }

KgeoPoint KtkGridCellSet::widgetSize() const { return widget_ ? widget_->ShownSize() : KgeoPoint{0, 0}; }

int KtkGridCellSet::SetRowHeightLines(int row, int n)
{
    const int height = n * charHeight();
    // The pixel height is stored and also returned: 3 lines at a line height of 14 give 42.
    SetRowHeight(row, height);
    return height;
}

void KtkGridCellSet::GetTotalSize(KgeoPoint& size) const
{
    // Two visible columns of 50 and 30 pixels give 6 + 56 + 36 = 98.
    size = {6, 6};
    for (int p = -visibleHeaderColumnCount_; p < visibleColumnCount_; ++p)
        size.x += GetColumnWidthAt(p) + 6;
    for (int p = -visibleHeaderRowCount_; p < visibleRowCount_; ++p)
        size.y += GetRowHeightAt(p) + 6;
}

int KtkGridCellSet::measureCellWidth(const KtkGridCell& cell, const char* shown, int shownLength, int charW, int charH)
{
    // A swatch cell's width ignores its text. The division comes first, so a character height of
    // 15 gives 3 * 7 = 21.
    if (cell.type == KtkGridAction && cell.bitmap == KtkGridSwatchBitmap)
        return 3 * (charH / 2);
    int width = KtkGridLongestLine(shown ? shown : "", shownLength) * charW;
    if (cell.flags & KtkGridHasButton)
        width += 2 * (charH / 2);
    // A check cell reserves room for its box from the font height, so a bitmap index on it adds
    // nothing more.
    if (cell.type == KtkGridCheck)
        width += 3 * (charH / 2);
    else if (cell.bitmap >= 0)
        width += checkBoxSize_.x + 1;
    return width;
}

KtkGridCell KtkGridCellSet::cellForMeasure(int column, int row, KString&, KString&) { return *GetCell(column, row); }

int KtkGridCellSet::MeasureColumn(int column)
{
    const int w = charWidth();
    int best = 2 * w;
    // The marker column holds blank cells, so the minimum is enough. The count test comes first
    // because ColumnAt must not read an empty order array.
    if (selectionMode_ == 1 && visibleHeaderColumnCount_ + visibleColumnCount_ > 0 &&
        column == ColumnAt(-visibleHeaderColumnCount_))
        return best;
    // Declared outside the loop because a measured cell may point into these strings, which must
    // outlive it.
    KString text, font;
    // Starts at the header limit, not at the first header row: with 3 header rows and a limit of
    // -1, just the one nearest the data is measured. The initial limit of 0 skips them all.
    for (int p = headerRowLimit_; p < visibleRowCount_; ++p) {
        KtkGridCell cell = cellForMeasure(column, RowAt(p), text, font);
        int charW = w, charH = charHeight();
        if (cell.fontSpec) {
            KgeoPoint size;
            KtkFont(cell.fontSpec).GetCharSize(size);
            charW = size.x;
            charH = size.y;
        }
        int length = 0;
        const char* shown = ShownTextOf(cell, &length);
        best = std::max(best, measureCellWidth(cell, shown, length, charW, charH));
    }
    const KgeoPoint size = widgetSize();
    // Caps the column by the widget's width, leaving room for the header columns when it is a data
    // column. With a width of 400, w of 8 and one header column, the limit is 400 - 22 - 12 = 366.
    const int limit = column < 0 ? size.x - 2 * w - 18 : size.x - (2 * w + 6) * visibleHeaderColumnCount_ - 12;
    return std::min(best, limit);
}

int KtkGridCellSet::MeasureRow(int row)
{
    int best = charHeight();
    KString text, font;
    for (int p = headerColumnLimit_; p < visibleColumnCount_; ++p) {
        KtkGridCell cell = cellForMeasure(ColumnAt(p), row, text, font);
        int h = charHeight();
        if (cell.fontSpec) {
            KgeoPoint size;
            KtkFont(cell.fontSpec).GetCharSize(size);
            h = size.y;
        }
        if (cell.bitmap >= 0)
            h = std::max(h, checkBoxSize_.y - 1);
        // The line height, already raised for a bitmap, is multiplied by the number of lines: 14
        // pixels and 3 lines need 42. The tallest cell decides.
        best = std::max(best, h * KtkGridLineCount(cell.text));
    }
    return best;
}

// ---- header limits, row headers ----

void KtkGridCellSet::SetHeaderLimits(int columnLimit, int rowLimit)
{
    // With 2 visible header columns, -2 and -1 are accepted, while 0 or -3 keeps the old limit.
    // Each limit is checked on its own.
    if (columnLimit >= -visibleHeaderColumnCount_ && columnLimit <= -1)
        headerColumnLimit_ = columnLimit;
    if (rowLimit >= -visibleHeaderRowCount_ && rowLimit <= -1)
        headerRowLimit_ = rowLimit;
}

void KtkGridCellSet::SetSelectionMode(int enabled, int numbered)
{
    // Any enabled value other than 1 gives mode 0, whatever numbered says. The mode is set before
    // renumbering so that an override sees the new style.
    selectionMode_ = enabled != 1 ? 0 : numbered == 1 ? 2 : 1;
    RenumberRowHeaders();
}

// ---- bitmaps ----

int KtkGridCellSet::AddBitmap(KtkBitmap* bitmap)
{
    if (!bitmap)
        return -1;
    // Registering a bitmap twice must not add a second entry, as the destructor deletes each entry
    // once.
    auto found = std::find(bitmaps_.begin(), bitmaps_.end(), bitmap);
    if (found != bitmaps_.end())
        return static_cast<int>(found - bitmaps_.begin());
    // Cells store the index in 16 signed bits, so the list stops at 32767 entries, the last index
    // being 32766. A refused bitmap is not taken over and stays with the caller.
    if (bitmaps_.size() >= 0x7FFF)
        return -1;
    bitmaps_.push_back(bitmap);
    return static_cast<int>(bitmaps_.size()) - 1;
}

KtkBitmap* KtkGridCellSet::GetBitmap(int index) const
{
    if (KtkBitmap* shared = KtkGridSharedBitmap(index))
        return shared;
    if (index < 0 || index >= static_cast<int>(bitmaps_.size()))
        return nullptr;
    return bitmaps_[static_cast<std::size_t>(index)];
}

// ---- invariants ----

int KtkGridCellSet::CheckInvariants() const
{
    auto orderValid = [](const std::vector<std::int32_t>& order, int headers, int visible, int modelHeaders,
                         int modelCount) {
        // An empty view passes whatever the array holds, matching ResetView, which leaves the
        // arrays alone in that case.
        if (headers + visible == 0)
            return true;
        // The array may be longer than the view; just the leading entries in use are checked. With
        // 1 header and 3 data columns, each must lie from -1 to 2.
        if (static_cast<int>(order.size()) < headers + visible)
            return false;
        for (int i = 0; i < headers + visible; ++i) {
            const int index = order[static_cast<std::size_t>(i)];
            if (index < -modelHeaders || index >= modelCount)
                return false;
        }
        return true;
    };
    if (!orderValid(columnOrder_, visibleHeaderColumnCount_, visibleColumnCount_, headerColumnCount_, columnCount_) ||
        !orderValid(rowOrder_, visibleHeaderRowCount_, visibleRowCount_, headerRowCount_, rowCount_))
        return 0;
    // Sorting a copy brings equal positions next to each other for the duplicate test and leaves
    // the real list's order unchanged.
    std::vector<KgeoPoint> sorted = selection_;
    std::sort(sorted.begin(), sorted.end(),
              [](const KgeoPoint& a, const KgeoPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return 0;
    // Recounts from the list, rows by y and columns by x, and compares the result with the counts
    // kept up to date during selection.
    LineCounts rows, columns;
    for (const KgeoPoint& p : selection_) {
        rows.Add(p.y, 1);
        columns.Add(p.x, 1);
    }
    return rows == *rowsSelected_ && columns == *columnsSelected_;
}
