// KtkGridCellSet: the table of one grid: the cell records of all data and header cells, the column widths
// and row heights, the view order that says which model column and row is shown at which position, the
// list of selected cells, the bitmaps cells may show, and a private heap for the cells' strings. The grid
// model (ktk_grid.h) creates and owns it; the drawer and the widget read it to paint, measure and hit-test.
//
// Three classes: this linked set stores the caller's own text and colour pointers (the caller keeps them
// alive); KtkGridUnlinkCellSet copies texts, choices and colours and writes the row header cells;
// KtkGridPartialSet fills cells on demand through callbacks.
//
// Storage keeps header entries first: model column c lives at storage column headerColumnCount + c, model
// row r at storage row headerRowCount + r. The set trusts its indices: the grid checks them before it
// calls. Only SetColumnOrder, SetRowOrder, the delete operations and SetHeaderLimits check and refuse.
//
// Invariants (CheckInvariants): each order array holds visibleHeaderCount + visibleCount valid model
// indices of its dimension; the selection list holds distinct positions; the per-line counts of listed
// cells match the list.
#pragma once

#include "foundation/kgeo_point.h"
#include "toolkit/grid/ktk_grid_cell.h"
#include "toolkit/grid/ktk_grid_text_heap.h"

#include <memory>
#include <vector>

class KtkBitmap;
class KtkGrid;
class KtkGridBase;

// The edit check: (model column, model row, old text, new text, source, data); 0 refuses the change.
// The source is null for a change by the program and the grid for one made on the user's behalf.
using KtkGridEditCheck = int (*)(int column, int row, const char* oldText, const char* newText, KtkGrid* source,
                                 void* data);
// A sort order: 1 when the first text sorts after the second.
using KtkGridCompare = int (*)(const char* a, const char* b);

class KtkGridCellSet {
public:
    KtkGridCellSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget);
    virtual ~KtkGridCellSet();
    KtkGridCellSet(const KtkGridCellSet&) = delete;
    KtkGridCellSet& operator=(const KtkGridCellSet&) = delete;

    virtual void SetText(const char* text, int column, int row, KtkGrid* source);
    virtual void SetChoices(const char* first, const char* second, int column, int row);
    virtual void SetColors(KtkColor* foreground, KtkColor* background, int column, int row);
    virtual void SetFontSpec(const char* spec, int column, int row);
    virtual int MeasureColumn(int column);
    virtual int MeasureRow(int row);
    virtual KtkGridCell* GetCell(int column, int row);
    virtual void ResizeStorage(int totalColumns, int totalRows);
    virtual void ResetView();
    virtual void Clear();
    virtual void RenumberRowHeaders() {}
    virtual void InitCell(KtkGridCell& cell) { cell = KtkGridCell(); }
    virtual void ReleaseCell(KtkGridCell& cell, int free);
    virtual void CopyCellStrings(KtkGridCell& cell);

    // ---- cell attributes by model index ----
    void SetType(int type, int column, int row) { cellRef(column, row).type = static_cast<std::uint8_t>(type); }
    void SetInputKind(int kind, int column, int row) { cellRef(column, row).inputKind = static_cast<std::uint8_t>(kind); }
    void SetAlignment(int alignment, int column, int row) { cellRef(column, row).alignment = alignment; }
    void SetBitmapIndex(int index, int column, int row) { cellRef(column, row).bitmap = static_cast<std::int16_t>(index); }
    void SetButton(int on, int column, int row) { setFlag(column, row, KtkGridHasButton, on == 1); }
    void SetBold(int on, int column, int row) { setFlag(column, row, KtkGridBold, on == 1); }
    void SetHighlight(int on, int column, int row) { setFlag(column, row, KtkGridMarked, on == 1); }
    void SetCovered(int on, int column, int row) { setFlag(column, row, KtkGridCovered, on == 1); }
    // Nonzero: selectable. 0 disables the cell and clears its selected bit (it stays listed).
    void SetSelectable(int on, int column, int row);
    void SetIndeterminate(int on, int column, int row);
    // An indeterminate cell becomes checked whatever the value; else 1 checks and any other value
    // unchecks. Answers the new flags.
    int SetChecked(int value, int column, int row);
    int SetCheckedAt(int value, int column, int row) { return SetChecked(value, ColumnAt(column), RowAt(row)); }

    // ---- texts ----
    // The text to show: "ON"/"OFF" for a check cell, the shown choice of an option cell (in a buffer
    // shared by every set, valid until the next option lookup), else the stored text (possibly null).
    const char* GetCellText(int column, int row);
    // The shown choice for option cells and the stored text of every other type (check cells included).
    void GetShownText(KString& out, int column, int row);
    void GetShownTextAt(KString& out, int column, int row) { GetShownText(out, ColumnAt(column), RowAt(row)); }
    // The shown text without copying: for an option cell the choice (a view into the stored text), else
    // the stored text; length in *length. Null for no text.
    const char* ShownTextView(int column, int row, int* length);
    static const char* ShownTextOf(const KtkGridCell& cell, int* length);
    void GetChoices(KString& first, KString& second, int column, int row);
    void SetTextAt(const char* text, int column, int row, KtkGrid* source) { SetText(text, ColumnAt(column), RowAt(row), source); }
    const char* GetTextAt(int column, int row) { return GetCellAt(column, row)->text; }
    KtkGridCell* GetCellAt(int column, int row) { return GetCell(ColumnAt(column), RowAt(row)); }

    // ---- sizes ----
    void SetColumnWidth(int column, int pixels) { widths_[storageColumn(column)] = pixels; }
    void SetRowHeight(int row, int pixels) { heights_[storageRow(row)] = pixels; }
    int GetColumnWidth(int column) const { return widths_[storageColumn(column)]; }
    int GetRowHeight(int row) const { return heights_[storageRow(row)]; }
    int GetColumnWidthAt(int position) const { return GetColumnWidth(ColumnAt(position)); }
    int GetRowHeightAt(int position) const { return GetRowHeight(RowAt(position)); }
    void SetColumnWidthAt(int position, int pixels) { SetColumnWidth(ColumnAt(position), pixels); }
    void SetRowHeightAt(int position, int pixels) { SetRowHeight(RowAt(position), pixels); }
    int MeasureColumnAt(int position) { return MeasureColumn(ColumnAt(position)); }
    int MeasureRowAt(int position) { return MeasureRow(RowAt(position)); }
    // n times the character width of the grid font (every set has it).
    void SetColumnWidthChars(int column, int n) { SetColumnWidth(column, n * charWidth()); }
    int SetRowHeightLines(int row, int n);
    // Width 6 plus each visible column's width + 6 (headers included); height alike.
    void GetTotalSize(KgeoPoint& size) const;
    int GetCheckBoxWidth() const { return checkBoxSize_.x; }
    int GetCheckBoxHeight() const { return checkBoxSize_.y; }

    // ---- table shape ----
    // Negative arguments keep the current value; emptyNew 1 makes every added cell empty (type 8).
    void Resize(int columns, int rows, int headerColumns, int headerRows, int emptyNew);
    // The first new model index, or -1 for a count below 1. A negative index (or one past the count)
    // inserts at the end of the model; a position of 0 or more shows the new lines there.
    int InsertColumns(int column, int position, int count);
    int InsertRows(int row, int position, int count);
    int AppendColumns(int position, int count) { return InsertColumns(-1, position < 0 ? visibleColumnCount_ : position, count); }
    int AppendRows(int position, int count) { return InsertRows(-1, position < 0 ? visibleRowCount_ : position, count); }
    int DeleteColumns(int column, int count);
    int DeleteRows(int row, int count);
    // Deletes any set of model rows in one pass (rows outside the model are ignored).
    void DeleteRowList(const std::vector<int>& rows);
    int DeleteColumnsAt(int position, int count);
    int DeleteRowsAt(int position, int count);
    // A position of -1 is looked up in the view.
    void DeleteColumn(int column, int position);
    void DeleteRow(int row, int position);

    // ---- view ----
    int ColumnAt(int position) const { return columnOrder_[visibleHeaderColumnCount_ + position]; }
    int RowAt(int position) const { return rowOrder_[visibleHeaderRowCount_ + position]; }
    int SetColumnOrder(const int* order, int visibleCount, int headerCount);
    int SetRowOrder(const int* order, int visibleCount, int headerCount);
    // The array (visibleHeaderCount + visibleCount entries) and its length.
    const int* GetColumnOrder(int* length) const;
    const int* GetRowOrder(int* length) const;
    // The view position of a model index, or KtkGridNoCell when it is not shown.
    int FindColumnPosition(int column) const;
    int FindRowPosition(int row) const;
    void MoveColumn(int column, int position);
    void MoveRow(int row, int position);
    // Orders the visible data rows by the stored texts of the column at a view position. A null compare
    // means the names-with-numbers order. byView 1 moves whole rows in the view; 0 moves the model rows
    // themselves (all their cells and heights), so the model takes the sorted order and the view keeps its
    // positions. simple is accepted for its callers; the sort is the same either way.
    void SortRows(int position, KtkGridCompare compare, int byView, int simple);
    void SortColumns(int position, KtkGridCompare compare, int byView);
    int ColumnCount() const { return columnCount_; }
    int RowCount() const { return rowCount_; }
    int HeaderColumnCount() const { return headerColumnCount_; }
    int HeaderRowCount() const { return headerRowCount_; }
    int VisibleColumnCount() const { return visibleColumnCount_; }
    int VisibleRowCount() const { return visibleRowCount_; }
    int VisibleHeaderColumnCount() const { return visibleHeaderColumnCount_; }
    int VisibleHeaderRowCount() const { return visibleHeaderRowCount_; }
    // Each limit is taken only when it lies from -visibleHeaderCount to -1.
    void SetHeaderLimits(int columnLimit, int rowLimit);
    int HeaderColumnLimit() const { return headerColumnLimit_; }
    int HeaderRowLimit() const { return headerRowLimit_; }
    // Row header style: 0 none, 1 a marker column of blank cells, 2 numbered rows.
    void SetSelectionMode(int enabled, int numbered);
    int SelectionMode() const { return selectionMode_; }

    // ---- selection (view positions) ----
    void SelectCell(int select, int column, int row);
    void ToggleCellSelection(int column, int row);
    // First corner top left.
    void SelectRange(int column1, int row1, int column2, int row2);
    void ClearSelection(int repaint);
    // By row, then column.
    void SortSelection();
    int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
    const KgeoPoint* GetSelectionList() const { return selection_.empty() ? nullptr : selection_.data(); }

    // ---- bitmaps ----
    // The index of the bitmap (the existing one when registered already), -1 for null.
    int AddBitmap(KtkBitmap* bitmap);
    // The shared bitmaps 500, 600, 650, 700, 800, 900 and 1000, else a registered one; null for none.
    KtkBitmap* GetBitmap(int index) const;

    void SetEditCallback(KtkGridEditCheck function, void* data)
    {
        editCheck_ = function;
        editData_ = data;
    }
    KtkGridBase* Widget() const { return widget_; }
    KtkGridTextHeap& Heap() { return *heap_; }
    // 1 when the invariants above hold.
    int CheckInvariants() const;

protected:
    // For derived sets, which build the table once their own members exist.
    struct Deferred {};
    KtkGridCellSet(KtkGridBase* widget, Deferred);
    void build(int columns, int rows, int headerColumns, int headerRows);

    KtkGridCell& cellRef(int column, int row) { return cells_[storageColumn(column)][storageRow(row)]; }
    int storageColumn(int column) const { return headerColumnCount_ + column; }
    int storageRow(int row) const { return headerRowCount_ + row; }
    void setFlag(int column, int row, std::uint16_t flag, bool on);
    // The edit check when a source asks for it: 1 when the change may go on.
    int passesCheck(int column, int row, const char* oldText, const char* newText, KtkGrid* source);
    int hasEditCheck() const { return editCheck_ != nullptr; }
    // Character width and height of the grid font; 0 without a widget.
    int charWidth() const;
    int charHeight() const;
    // The widget's client size when it is shown, else its stored size.
    KgeoPoint widgetSize() const;
    // Measure of one cell: the width its shown text and decorations need.
    int measureCellWidth(const KtkGridCell& cell, const char* shown, int shownLength, int charW, int charH);
    // The record a measurement reads (a copy; the partial set may ask its info callback for it, keeping
    // the strings it answers in text and font).
    virtual KtkGridCell cellForMeasure(int column, int row, KString& text, KString& font);
    void notifySelectionChanged(int before);
    void replaceHeap();
    // Empties a cell on resizing: type 8 and no button, except action cells.
    void emptyCell(KtkGridCell& cell);

    std::vector<std::vector<KtkGridCell>> cells_;   // per storage column, one record per storage row
    int columnCount_ = 0;
    int rowCount_ = 0;
    int headerColumnCount_ = 0;
    int headerRowCount_ = 0;
    std::vector<std::int32_t> widths_;    // per storage column
    std::vector<std::int32_t> heights_;   // per storage row
    KtkGridBase* widget_;
    std::vector<std::int32_t> columnOrder_;   // entry visibleHeaderColumnCount + p: the column at position p
    std::vector<std::int32_t> rowOrder_;
    int visibleColumnCount_ = 0;
    int visibleRowCount_ = 0;
    int visibleHeaderColumnCount_ = 0;
    int visibleHeaderRowCount_ = 0;
    int headerColumnLimit_ = 0;
    int headerRowLimit_ = 0;
    KtkGridEditCheck editCheck_ = nullptr;
    void* editData_ = nullptr;
    int selectionMode_ = 0;
    std::unique_ptr<KtkGridTextHeap> heap_;
    std::vector<KgeoPoint> selection_;
    std::vector<KtkBitmap*> bitmaps_;   // registered, owned
    KgeoPoint checkBoxSize_{0, 0};

private:
    class LineCounts;
    // Listed cells per view row and per view column, so that a header highlight goes off in O(1).
    std::unique_ptr<LineCounts> rowsSelected_, columnsSelected_;

    void selectOne(int column, int row);
    void unselectOne(int column, int row);
    void lightRowHeaders(int row, bool on);
    void lightColumnHeaders(int column, bool on);
    void removeColumnStorage(int first, int count);
    void removeRowStorage(int firstStorageRow, int count, int free);
    void openColumnStorage(int at, int count);
    void openRowStorage(int at, int count);
    // Shared by the two sorts: the sorted permutation of positions 0..n-1 by the key texts.
    std::vector<int> sortedPositions(const std::vector<const char*>& keys, KtkGridCompare compare) const;
    void permuteModelRows(const std::vector<int>& rowsInOrder);
    void permuteModelColumns(const std::vector<int>& columnsInOrder);
};

class KtkGridUnlinkCellSet : public KtkGridCellSet {
public:
    KtkGridUnlinkCellSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget);
    ~KtkGridUnlinkCellSet() override;

    void SetText(const char* text, int column, int row, KtkGrid* source) override;
    void SetChoices(const char* first, const char* second, int column, int row) override;
    void SetColors(KtkColor* foreground, KtkColor* background, int column, int row) override;
    void RenumberRowHeaders() override;
    void ReleaseCell(KtkGridCell& cell, int free) override;
    void CopyCellStrings(KtkGridCell& cell) override;

protected:
    KtkGridUnlinkCellSet(KtkGridBase* widget, Deferred deferred) : KtkGridCellSet(widget, deferred) {}

private:
    void setOptionText(KtkGridCell& cell, const char* text, int column, int row, KtkGrid* source);
    void setCheckText(KtkGridCell& cell, const char* text, int column, int row, KtkGrid* source);
    void storeCopy(KtkGridCell& cell, const char* text);
};

// Fill callbacks of the partial set.
using KtkGridFillCallback = int (*)(int column, int row, KtkGrid* grid, void* data);
using KtkGridInfoCallback = void (*)(int column, int row, KString* text, int* type, int* bitmap, KString* fontSpec,
                                     KtkGrid* grid);
using KtkGridTextCallback = const char* (*)(int column, int row, KtkGrid* grid);

class KtkGridPartialSet : public KtkGridUnlinkCellSet {
public:
    KtkGridPartialSet(int columns, int rows, int headerColumns, int headerRows, KtkGridBase* widget);
    ~KtkGridPartialSet() override;

    int MeasureColumn(int column) override { return KtkGridUnlinkCellSet::MeasureColumn(column); }
    int MeasureRow(int row) override { return KtkGridUnlinkCellSet::MeasureRow(row); }
    KtkGridCell* GetCell(int column, int row) override;

    void SetFillCallback(KtkGridFillCallback function, void* data)
    {
        fillCallback_ = function;
        fillData_ = data;
    }
    void SetInfoCallback(KtkGridInfoCallback function) { infoCallback_ = function; }
    void SetTextCallback(KtkGridTextCallback function) { textCallback_ = function; }
    void ClearCache();
    const char* GetCellTextLazy(int column, int row);

private:
    KtkGrid* grid() const;
    // An unfilled cell without text is asked of the info callback, when there is one.
    KtkGridCell cellForMeasure(int column, int row, KString& text, KString& font) override;

    KtkGridFillCallback fillCallback_ = nullptr;
    KtkGridInfoCallback infoCallback_ = nullptr;
    KtkGridTextCallback textCallback_ = nullptr;
    void* fillData_ = nullptr;
};
