// KuiTable: the layout container that arranges child UI objects in a grid of rows and columns, realised
// as a toolkit table panel. Each cell holds at most one object and a cell attribute (kui_cell_attrib.h).
// Every change of the structure, the cells or their attributes is applied to the cells, then to every live
// slot record, then to every realised table panel, so that all realisations stay alike.
//
// Layout: GetNaturalSize computes the natural column widths and row heights (each cell's object plus twice
// its spacing, at least 1 pixel) and must run before SetGeometry, which enlarges them by an equal share of
// the extra room (the remainder of the division is given to no row) and places every cell's object in its
// cell by the cell's alignment. Each layout starts again from the natural sizes, so enlargements never
// accumulate.
//
// KuiScrollTable shows a window of its columns and rows, starting at the first visible ones; its scroll
// bars (scale bars, optional) move the window through their KuiScrollTableAction.
#pragma once

#include "ui/kui_action.h"
#include "ui/kui_tile.h"

#include <vector>

class KtkTablePanel;
class KuiCellAttrib;
class KuiScaleBar;

class KuiTable : public KuiTile {
public:
    static constexpr char kTypeName[] = "kui-table";

    // fillMode: 0 stretches both ways, 3 vertically, 4 horizontally, any other value not at all.
    explicit KuiTable(int fillMode) : fillMode_(fillMode) {}
    ~KuiTable() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTile::IsA(name); }
    KuiObjectTile* Children() override { return &cells_; }
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    int HasControl(int slot) override;
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    void SetGeometry(const KuiBox* box, int slot) override;
    void Show(int slot, int flag) override;
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override;

    virtual void AddRows(int n) { InsertRows(RowCount(), n); }
    virtual void AddColumns(int n) { InsertColumns(ColumnCount(), n); }
    virtual void InsertRows(int index, int n);
    virtual void InsertColumns(int index, int n);
    // Rows (columns) index..index+n-1, clipped to the table; their cells are emptied first.
    virtual void DeleteRows(int index, int n);
    virtual void DeleteColumns(int index, int n);
    // Empties the cells of the rows (columns); the panels keep their rows and columns.
    virtual void ClearRows(int index, int n);
    virtual void ClearColumns(int index, int n);
    // Puts the object into the cell (an object already there leaves first); menu bars are refused.
    virtual void SetCell(int row, int column, KuiObject* object);
    virtual void ClearCell(int row, int column);
    virtual void SetUniform(int mode);
    virtual void SetRowsUniform(int firstRow, int n);
    virtual void SetColumnsUniform(int firstColumn, int n);
    virtual void SetDefaultCellAttrib(KuiCellAttrib* attrib);
    // Ranges include both ends.
    virtual void CopyCellAttrib(int c0, int r0, int c1, int r1, int sourceColumn, int sourceRow);
    virtual void SetCellAttrib(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib);
    virtual KuiObject* CellObject(int row, int column) const { return cells_.CellObject(row, column); }
    virtual KuiTableCell* Cell(int row, int column) { return cells_.Cell(row, column); }
    virtual KuiCellAttrib* CellAttrib(int row, int column) const { return cells_.CellAttrib(row, column); }
    virtual int RowCount() const { return cells_.RowCount(); }
    virtual int ColumnCount() const { return cells_.ColumnCount(); }

    int FillMode() const { return fillMode_; }
    int UniformMode() const { return uniform_; }
    // The widths and heights the last layout used.
    const std::vector<int>& ColumnWidths() const { return widths_; }
    const std::vector<int>& RowHeights() const { return heights_; }

protected:
    KtkTablePanel* TablePanel(int slot) const;
    KuiSlotTable* Record(int slot) const { return dynamic_cast<KuiSlotTable*>(slotRecords_.Get(slot)); }
    // Fresh natural column widths and row heights (the cached natural size is not touched).
    void ComputeNaturalArrays();
    // Gives the panel the cell formats, spacing and uniform marks of one attribute over a range.
    static void FormatRange(KtkTablePanel* panel, const KuiCellAttrib& attrib, int c0, int r0, int c1, int r1);
    // Places every cell's object; columns and rows before the first ones shown lie left of and above the
    // origin. withExtras: uniform sizes and the shares of extra room count.
    void PlaceCells(int slot, int firstColumn, int firstRow, bool withExtras);
    void RestoreNaturalArrays();

    std::vector<int> widths_;
    std::vector<int> heights_;

private:
    template <class F>
    void forEachPanel(F f) const;
    void setAttribRange(int c0, int r0, int c1, int r1, KuiCellAttrib* attrib);
    // Every cell of rows (columns) index..index+n-1 takes a copy of its attribute with the uniform code.
    void markUniform(int r0, int r1, int c0, int c1, int code);

    std::int32_t uniform_ = 3;
    KuiObjectTable cells_;
    std::int32_t fillMode_;
    std::vector<int> savedWidths_;
    std::vector<int> savedHeights_;
    bool saved_ = false;
    int perRow_ = 0;
    int perColumn_ = 0;
};

class KuiScrollTable : public KuiTable {
public:
    static constexpr char kTypeName[] = "kui-scrolltable";

    // The first flag switches the panel's scroll bar 0, the second its scroll bar 1.
    KuiScrollTable(int visibleColumns, int visibleRows, int firstScrollFlag, int secondScrollFlag);
    ~KuiScrollTable() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTable::IsA(name); }
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    int HasControl(int slot) override;
    int SetEnabled(int flag) override;
    void Show(int slot, int flag) override;
    // The visible window's size (at least the visible counts' worth of the largest cell), both weights 1.
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    void SetGeometry(const KuiBox* box, int slot) override;
    void AddRows(int n) override;
    void AddColumns(int n) override;
    void InsertRows(int index, int n) override;
    void InsertColumns(int index, int n) override;
    void DeleteRows(int index, int n) override;
    void DeleteColumns(int index, int n) override;

    // Attaches the scale bars that scroll the table (null: none); each gets a scroll action of the table.
    void SetScrollBars(KuiScaleBar* horizontal, KuiScaleBar* vertical);
    // Moves the window to the bar's position (direction 0 horizontal, 1 vertical).
    void ScrollTo(int direction);

    int FirstVisibleColumn() const { return firstColumn_; }
    int VisibleColumnEnd() const { return columnEnd_; }
    int FirstVisibleRow() const { return firstRow_; }
    int VisibleRowEnd() const { return rowEnd_; }

private:
    void updateBarLimits();
    template <class F>
    void forEachBar(F f) const;

    std::int32_t firstFlag_;
    std::int32_t secondFlag_;
    std::int32_t verticalPosition_ = 0;
    std::int32_t horizontalPosition_ = 0;
    std::int32_t firstColumn_ = 0;
    std::int32_t columnEnd_;
    std::int32_t firstRow_ = 0;
    std::int32_t rowEnd_;
    KuiScaleBar* horizontalBar_ = nullptr;   // counted
    KuiScaleBar* verticalBar_ = nullptr;     // counted
};

class KuiScrollTableAction : public KuiAction {
public:
    KuiScrollTableAction(KuiScrollTable* table, int direction) : direction_(direction), table_(table) {}
    void Perform() override;

private:
    std::int32_t direction_;
    KuiScrollTable* table_;   // not counted: the table holds the bar that holds this action
};
