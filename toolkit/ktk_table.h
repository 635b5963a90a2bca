// KtkTablePanel: a panel that places its children in a grid of cells. Each cell holds at most one child and
// its own layout values (alignment, fill, frame); each column is as wide and each row as high as the largest
// preferred size of the children in it. A table can scroll by whole columns and rows: then only the cells
// from the first visible column (row) on are placed, and the peer shows a scroll bar whose page is the
// number of fully visible columns (rows). The cells do not own their children; the panel's tree does.
#pragma once

#include "toolkit/ktk_panel.h"

#include <cstdint>
#include <vector>

class KtkTablePeer;

// Fill codes of a cell.
enum : int { KtkFillWidth = 0, KtkFillHeight = 1, KtkFillBoth = 2, KtkFillNone = 3 };

struct KtkCellAttribElm {
    int horizontalAlignment = 4;     // 0 left, 1 right, other values centred
    int verticalAlignment = 4;       // 2 top, 3 bottom, other values centred
    KtkObjectBase* child = nullptr;  // not owned
    int fill = KtkFillNone;
    int frame = 0;                   // 0 none, 1 sunken, 2 raised, 3 etched
};

// The grid, column by column. Coordinates are column first; outside the grid the answers are null or 0.
class KtkCellAttribArray {
public:
    KtkCellAttribElm* GetCell(int column, int row);
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    void SetColumnWidth(int column, int width);
    void SetRowHeight(int row, int height);
    int GetMaxColumnWidth() const;
    int GetMaxRowHeight() const;
    // Insertions answer 0 for a count below 1, a negative first index, or memory running out.
    int InsertColumns(int first, int count);
    int InsertRows(int first, int count);
    // Deletions answer 0 and change nothing when the range runs past the end or is negative.
    int DeleteColumns(int first, int count);
    int DeleteRows(int first, int count);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    int GetRowCount() const { return static_cast<int>(heights_.size()); }

private:
    std::vector<std::vector<KtkCellAttribElm>> columns_;
    std::vector<int> widths_;
    std::vector<int> heights_;
};

class KtkTablePanel : public KtkPanel {
public:
    explicit KtkTablePanel(const char* dockingName);

    virtual void PutChild(KtkObjectBase* child, int column, int row);
    virtual void PlaceChild(KtkObjectBase* child, int column, int row) { PutChild(child, column, row); }
    virtual int DeleteCellChild(int column, int row);
    virtual int DetachCellChild(int column, int row);
    virtual int AppendColumns(int count) { return InsertColumns(cells_.GetColumnCount(), count); }
    virtual int AppendRows(int count) { return InsertRows(cells_.GetRowCount(), count); }
    virtual int InsertColumns(int first, int count) { return cells_.InsertColumns(first, count); }
    virtual int InsertRows(int first, int count) { return cells_.InsertRows(first, count); }
    virtual int DeleteColumns(int first, int count);
    virtual int DeleteRows(int first, int count);
    virtual void SetFillAll(int fill);
    virtual void SetFillColumns(int first, int count);
    virtual void SetFillRows(int first, int count);
    virtual void SetFillBlock(int firstColumn, int columnCount, int firstRow, int rowCount);
    virtual void SetAlignmentAll(int horizontal, int vertical, int frame);
    // Columns first..first+n and rows firstRow..firstRow+m, both ends included.
    virtual void SetAlignmentBlock(int horizontal, int vertical, int frame, int firstColumn, int firstRow, int n, int m);
    virtual KtkTablePanel* SetStretchMode(int mode);
    // The inset only grows; answers the inset in force.
    virtual int SetCellInset(int pixels);
    virtual KtkObjectBase* GetCellChild(int column, int row);
    virtual int GetColumnCount() const { return cells_.GetColumnCount(); }
    virtual int GetRowCount() const { return cells_.GetRowCount(); }
    virtual void SetScrollable(int horizontal, int on);
    virtual void ShowScrollBar(int horizontal, int show);
    virtual KtkTablePanel* SetVisibleColumns(int count);
    virtual KtkTablePanel* SetVisibleRows(int count);
    virtual void Layout();
    virtual int GetColumnWidth(int column) const { return cells_.GetColumnWidth(column); }
    virtual int GetRowHeight(int row) const { return cells_.GetRowHeight(row); }
    virtual KtkCellAttribElm* GetCell(int column, int row) { return cells_.GetCell(column, row); }

    void Show() override { KtkObjectBase::Show(); }
    void AdjustSize(KgeoPoint& size) override;
    void Relayout() override;
    void UpdateChildSize(KtkObjectBase* child) override;
    void AddDocking(KtkObjectBase* child) override;
    void Add(KtkObjectBase* child) override;
    int Remove(KtkObjectBase* child) override;
    int RemoveDescendant(KtkElement* e) override;
    void ForgetChild(KtkObjectBase* child) override;
    int IsKindOf(int kind) const override;

    int GetStretchMode() const { return stretchMode_; }
    int GetCellInset() const { return cellInset_; }
    int GetFirstColumn() const { return firstColumn_; }
    int GetFirstRow() const { return firstRow_; }
    // The scroll positions, written by the peer when the user scrolls.
    void SetFirstColumn(int column) { firstColumn_ = column; }
    void SetFirstRow(int row) { firstRow_ = row; }
    int IsScrollable(int horizontal) const { return horizontal ? horizontalScrolling_ : verticalScrolling_; }
    int IsScrollBarShown(int horizontal) const { return horizontal ? horizontalBarShown_ : verticalBarShown_; }

private:
    KtkTablePeer* tablePeer() const;
    // Column and row sizes again from the children still in them.
    void recomputeColumn(int column);
    void recomputeRow(int row);
    int takeOutOfCell(int column, int row, bool destroy);
    // The first cell holding the object, searching column by column: false when none does.
    bool findCell(const KtkElement* object, int& column, int& row);
    void placeInCell(KtkCellAttribElm& cell, int column, int row, const KgeoBox& rect);
    void tellParentPanel();
    // Sets the fill of the cells of a block of columns and rows (both ends included), limited to the grid.
    void setFill(std::int64_t firstColumn, std::int64_t lastColumn, std::int64_t firstRow, std::int64_t lastRow,
                 int fill);

    KtkCellAttribArray cells_;
    int stretchMode_ = 0;
    int horizontalScrolling_ = 0;
    int verticalScrolling_ = 0;
    int horizontalBarShown_ = 0;
    int verticalBarShown_ = 0;
    int visibleColumns_ = 0;
    int visibleRows_ = 0;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    int cellInset_ = 0;
};

extern "C" {
KtkTablePanel* KtkCreateTablePanel(const char* name);
KtkTablePanel* KtkNewTablePanel(const char* name);
}
