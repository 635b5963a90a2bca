// KtkGrid: the model of one spreadsheet grid. It creates and owns the cell set (ktk_grid_cell_set.h) and
// the drawer (ktk_grid_drawer.h); it is created together with its widget (ktk_grid_base.h), which owns it,
// and its popup menu (ktk_grid_menu.h), which the widget owns. It holds the current cell, the switches
// and the callbacks through which a program hears of edits, changes, menu choices and selection changes,
// and offers every operation on cells by model index and on the selection and current cell by view
// position. Programs make one with KtkCreateGrid, put its Widget() into a toolkit panel, fill cells and
// install callbacks; the control's display dialogs are built this way.
//
// "Model" operations do nothing and answer 0 for a cell outside -headerCount .. count - 1; "view"
// operations do nothing for a position outside -visibleHeaderCount .. visibleCount - 1. KtkGridNoCell in
// both coordinates stands for no cell.
//
// Life: created by its factory, deleted by its widget's destructor (after notification 4). The shape of
// the table changes only through the structure operations (ktk_grid_structure.cpp), which close an open
// in-place editor first, end a series fill and keep the current cell inside the view.
#pragma once

#include "foundation/kgeo_point.h"
#include "toolkit/grid/ktk_grid_cell.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/ktk_key.h"

#include <memory>
#include <vector>

class KtkColor;
class KtkGridBase;
class KtkGridDrawer;
class KtkGridMenu;
class KtkWidgetBase;

// Notification codes.
enum : int {
    KtkGridNotifyBatchBegin = 0,    // a change of many cells begins
    KtkGridNotifyBatchEnd = 1,      // ... and has ended
    KtkGridNotifyRowAppended = 2,   // the user appended a row at the end
    KtkGridNotifyAllSelected = 3,   // the user selected every cell by the corner
    KtkGridNotifyDestroyed = 4,     // the widget is being destroyed
    KtkGridNotifySelection = 5,     // the selection changed
};

// Callbacks; column and row are model indices unless named otherwise.
using KtkGridEditStartCallback = void (*)(int column, int row, int type, KtkWidgetBase* editor, KtkGrid* grid, void* data);
using KtkGridValueChangedCallback = void (*)(int column, int row, int type, KtkWidgetBase* editor, KtkGrid* grid,
                                             void* data);
using KtkGridChangeCallback = void (*)(int column, int row, KtkGrid* grid, void* data);
using KtkGridMenuCallback = void (*)(int column, int row, const char* label, KtkGrid* grid, void* data);
using KtkGridMenuPopupCallback = void (*)(int column, int row, KtkGridMenu* menu, KtkGrid* grid, void* data);
// New and old current cell, as view positions.
using KtkGridCurrentCallback = void (*)(int newColumn, int newRow, int oldColumn, int oldRow, KtkGrid* grid, void* data);
using KtkGridNotifyCallback = void (*)(int code, KtkGrid* grid, void* data);
using KtkGridKeyCallback = void (*)(int column, int row, KtkGrid* grid, void* data, KtkKey key);

// A widget shown over a range of cells (view positions, corners in order).
struct KtkGridAttachment {
    KtkWidgetBase* widget = nullptr;
    int column1 = 0;
    int row1 = 0;
    int column2 = 0;
    int row2 = 0;
};

class KtkGrid {
public:
    KtkGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked);
    virtual ~KtkGrid();
    KtkGrid(const KtkGrid&) = delete;
    KtkGrid& operator=(const KtkGrid&) = delete;

    // ---- cells by model index ----
    virtual int SetCellText(const char* text, int column, int row);
    virtual int SetCellChoices(const char* first, const char* second, int column, int row);
    virtual int SetCellColors(KtkColor* foreground, KtkColor* background, int column, int row);
    virtual int SetCellFontSpec(const char* spec, int column, int row);
    virtual int SetCellType(int type, int column, int row);
    virtual int SetCellAlignment(int alignment, int column, int row);
    virtual int SetCellInputKind(int kind, int column, int row);
    // Answers the new flags.
    virtual int SetCellChecked(int value, int column, int row);
    // Text and number cells only.
    virtual int SetCellButton(int on, int column, int row);
    virtual int SetCellBold(int on, int column, int row);
    virtual int SetCellBitmap(int index, int column, int row);
    virtual int SetCellSelectable(int on, int column, int row);
    virtual int SetCellHighlight(int on, int column, int row);
    // Check cells only.
    virtual int SetCellIndeterminate(int on, int column, int row);
    virtual void ClearSelection();
    virtual int IsCellChecked(int column, int row);
    // Sets the text later, from the message loop (dropped when the widget has no window).
    virtual int PostCellText(const char* text, int column, int row, int startEdit);
    virtual int ApplyCellAttributes(const KtkGridCellAttr& attributes, int column, int row);
    // An invalid cell gives a zeroed record; the mask and the bitmap are not filled.
    virtual int GetCellAttributes(KtkGridCellAttr& out, int column, int row);
    virtual int ApplyAttributesToRange(const KtkGridCellAttr& attributes, int column1, int row1, int column2, int row2);
    virtual int ApplyAttributesToViewRange(const KtkGridCellAttr& attributes, int column1, int row1, int column2,
                                           int row2);
    // 1: new cells of a resize are empty; also makes every cell, headers included, empty now.
    virtual int SetEmptyCells(int on);

    // ---- selection and current cell by view position ----
    virtual void SelectCell(int select, int column, int row);
    virtual void SelectRange(int column1, int row1, int column2, int row2);
    virtual void SelectRow(int row);
    virtual void SelectColumn(int column);
    // The number of selected cells; with a list, the sorted positions (valid until the selection changes).
    virtual int GetSelection(const KgeoPoint** list);
    virtual void SelectAll();
    virtual int IsCellSelected(int column, int row);
    virtual void GetCurrentCell(int& column, int& row);
    virtual void SetCurrentCell(int column, int row, int notify, int scroll);
    virtual void GetEditCell(int& column, int& row);
    virtual int IsPartial() const { return 0; }

    // ---- accessors ----
    KtkGridBase* Widget() const { return widget_; }
    KtkGridCellSet* CellSet() const { return cells_.get(); }
    KtkGridDrawer* Drawer() const { return drawer_.get(); }
    KtkGridMenu* Menu() const { return menu_; }
    const char* CellText(int column, int row);
    int CellKind(int column, int row);
    int ColumnCount() const { return cells_->ColumnCount(); }
    int RowCount() const { return cells_->RowCount(); }
    int HeaderColumnCount() const { return cells_->HeaderColumnCount(); }
    int HeaderRowCount() const { return cells_->HeaderRowCount(); }
    int VisibleColumnCount() const { return cells_->VisibleColumnCount(); }
    int VisibleRowCount() const { return cells_->VisibleRowCount(); }
    int VisibleHeaderColumnCount() const { return cells_->VisibleHeaderColumnCount(); }
    int VisibleHeaderRowCount() const { return cells_->VisibleHeaderRowCount(); }
    int HasSelectionMode() const { return cells_->SelectionMode() != 0; }
    int IsLinked() const { return linked_; }

    // ---- positions ----
    int ColumnAtPosition(int position) const;
    int RowAtPosition(int position) const;
    int FindColumnPosition(int column) const;
    int FindRowPosition(int row) const;
    int IsValidCell(int column, int row) const;
    int IsValidModelCell(int column, int row) const;

    // ---- callbacks ----
    void SetEditStartCallback(KtkGridEditStartCallback function, void* data);
    void SetValueChangedCallback(KtkGridValueChangedCallback function, void* data);
    void SetChangeCallback(KtkGridChangeCallback function, void* data);
    void SetMenuCallback(KtkGridMenuCallback function, void* data);
    void SetMenuPopupCallback(KtkGridMenuPopupCallback function, void* data);
    void SetExtraCallback(KtkGridCurrentCallback function, void* data);
    void SetNotifyCallback(KtkGridNotifyCallback function, void* data);
    void SetKeyCallback(KtkGridKeyCallback function, void* data);
    // The edit check of the cell set.
    void SetCellEditedCallback(KtkGridEditCheck function, void* data);
    void Notify(int code);
    // Each calls its callback when one is installed (model column and row).
    void CallEditStart(int column, int row, int type, KtkWidgetBase* editor);
    void CallValueChanged(int column, int row, int type, KtkWidgetBase* editor);
    // 1 when a change callback was called.
    int CallChange(int column, int row);
    void CallMenuItem(int column, int row, const char* label);
    void CallMenuPopup(int column, int row);
    void CallKey(int column, int row, KtkKey key);

    // ---- editing ----
    void StartEdit(int column, int row);
    void EndEdit(int commit);
    int HitTest(const KgeoPoint& point, int& column, int& row);
    // By view position, with the grid as source (the edit check runs).
    void SetCellTextChecked(const char* text, int column, int row);
    // Writes an edited text into the selected cells of a view column whose type and input kind match.
    void SetSelectedCells(const char* text, int type, int inputKind, int column);
    // Checks or unchecks the selected cells of a view column of a type (check or option cells).
    void SetCheckedInColumn(int value, int type, int column);
    // Every selected data cell whose stored text equals find gets replace (not for a linked grid).
    void ReplaceInSelection(const char* find, const char* replace);

    // ---- repainting ----
    void Redraw();
    void RedrawCell(int column, int row);
    void RedrawColumn(int column);
    void RedrawRow(int row);
    void RedrawModelCell(int column, int row);
    void RedrawModelColumn(int column);
    void RedrawModelRow(int row);
    // Keeps the current cell and the first shown column and row inside the view after a shape change.
    void ClampCurrentCell();

    // ---- clipboard (ktk_grid_clipboard.cpp) ----
    void Copy();
    void Cut();
    void Paste();
    void ClearSelectedCells();
    int IsSelectionRectangular(int allowEmptyView);
    // 1 when the clipboard block fits the selection; may enlarge a selection of one cell.
    int CheckPasteShape(const char* text);
    void SetClearsListCells(int on);
    void SetClearsActionCells(int on);
    int ClipboardClears() const { return clipboardClears_; }
    // Whether cut, clear and the popup menu's Cut may empty a cell of this type (by the switches above).
    bool IsClearable(int type) const;

    // ---- structure and view (ktk_grid_structure.cpp) ----
    void Resize(int columns, int rows, int headerColumns, int headerRows);
    int SetColumnOrder(const int* order, int visibleCount, int headerCount);
    int SetRowOrder(const int* order, int visibleCount, int headerCount);
    void MoveColumn(int column, int position);
    void MoveRow(int row, int position);
    int InsertColumns(int position, int count);
    int InsertRows(int position, int count);
    int InsertColumnsAt(int column, int position, int count);
    int InsertRowsAt(int row, int position, int count);
    int DeleteColumnsAt(int position, int count);
    int DeleteRowsAt(int position, int count);
    int DeleteColumns(int column, int count);
    int DeleteRows(int row, int count);
    void DeleteSelectedRows();
    void ResetView();
    void SortRows(int position, KtkGridCompare compare, int byView, int simple);
    void SortColumns(int position, KtkGridCompare compare, int byView);
    void FilterRows(const char* pattern, int position, int fromAll);
    void FilterColumns(const char* pattern, int position, int fromAll);
    void AutoSizeColumns();
    void AutoSizeRows();
    void AutoSizeColumn(int position);
    void AutoSizeRow(int position);
    int FirstVisibleColumn() const;
    int FirstVisibleRow() const;
    int ScrollToColumn(int position);
    int ScrollToRow(int position);
    int MakeColumnVisible(int position);
    int MakeRowVisible(int position);
    int AttachWidget(KtkWidgetBase* widget, int column1, int row1, int column2, int row2);
    int AttachWidgetToCell(KtkWidgetBase* widget, int column, int row);
    int MoveAttachment(KtkWidgetBase* widget, int column1, int row1, int column2, int row2);
    int DetachWidget(KtkWidgetBase* widget);
    KtkGridAttachment* FindAttachment(KtkWidgetBase* widget);
    const std::vector<KtkGridAttachment>& Attachments() const { return attachments_; }
    void StartFillAcross();
    void StartFillDown();
    int AddMenuItem(const char* label, const char* help);
    void RemoveMenuItem(int index);
    void EnableStandardMenuItem(int which, int on);
    void EnableMenuItem(int index, int on);

    // ---- CSV files (ktk_grid_csv.cpp) ----
    int WriteCsv(const char* path, int withHeaders);
    int WriteCsvRange(const char* path, int column1, int row1, int column2, int row2);
    int ReadCsv(const char* path, int withHeaders);
    int ReadCsvRange(const char* path, int column1, int row1, int column2, int row2);

    // ---- switches ----
    int ColumnResizing() const { return columnResizing_; }
    int RowResizing() const { return rowResizing_; }
    int ColumnHeaderSelecting() const { return columnHeaderSelecting_; }
    int RowHeaderSelecting() const { return rowHeaderSelecting_; }
    int EmptyNewCells() const { return emptyNewCells_; }
    int Batch() const { return batch_; }
    void SetBatch(int batch) { batch_ = batch; }
    int AppendRowAtEnter() const { return appendRowAtEnter_; }
    int HasChangeCallback() const { return changeCallback_ != nullptr; }

protected:
    struct Partial {};
    // For the partial grid: steps 1 to 3 and 6 of the construction, the cell set left to the caller.
    KtkGrid(int width, int height, int columns, int rows, Partial);
    void finishConstruction(std::unique_ptr<KtkGridCellSet> cells, int columns, int rows);

    // The structure operations' first steps: close an open editor storing its value, end a series fill.
    void beginShapeChange();
    // Encloses a change of many cells in notifications 0 and 1.
    void beginBatch(bool many);
    void endBatch(bool many);
    // A model cell / view cell inside the model / view.
    bool validModel(int column, int row) const { return IsValidModelCell(column, row) != 0; }
    // The range of ApplyAttributesTo*: normalised in place against counts; false when refused.
    static bool normaliseRange(int& column1, int& row1, int& column2, int& row2, int headerColumns, int headerRows,
                               int columns, int rows);
    void scrollIntoView(int column, int row);
    int readCsvInto(const char* text, std::size_t length, int column1, int row1, int column2, int row2, bool grow);
    int moveCurrentOffRange(int column1, int row1, int column2, int row2);

    KtkGridBase* widget_ = nullptr;
    std::unique_ptr<KtkGridDrawer> drawer_;
    std::unique_ptr<KtkGridCellSet> cells_;
    KgeoPoint current_{KtkGridNoCell, KtkGridNoCell};
    int linked_ = 0;
    KtkGridEditStartCallback editStartCallback_ = nullptr;
    KtkGridValueChangedCallback valueChangedCallback_ = nullptr;
    void* editStartData_ = nullptr;
    void* valueChangedData_ = nullptr;
    KtkGridChangeCallback changeCallback_ = nullptr;
    void* changeData_ = nullptr;
    std::vector<KtkGridAttachment> attachments_;
    KtkGridMenu* menu_ = nullptr;   // owned by the widget, as its popup menu
    KtkGridMenuCallback menuItemCallback_ = nullptr;
    KtkGridMenuPopupCallback menuPopupCallback_ = nullptr;
    void* menuItemData_ = nullptr;
    void* menuPopupData_ = nullptr;
    KtkGridCurrentCallback currentChangedCallback_ = nullptr;
    void* currentChangedData_ = nullptr;
    KtkGridNotifyCallback notifyCallback_ = nullptr;
    void* notifyData_ = nullptr;
    KtkGridKeyCallback keyCallback_ = nullptr;
    void* keyData_ = nullptr;
    int columnResizing_ = 1;
    int rowResizing_ = 1;
    int columnHeaderSelecting_ = 1;
    int rowHeaderSelecting_ = 1;
    int emptyNewCells_ = 0;
    int batch_ = 0;
    std::uint16_t clipboardClears_ = 0;   // 0x1: cut and clear empty list cells, 0x2: action cells
    int appendRowAtEnter_ = 0;
};

class KtkPartialGrid : public KtkGrid {
public:
    KtkPartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows);
    ~KtkPartialGrid() override;
    int IsPartial() const override { return 1; }

    void SetFillCallback(KtkGridFillCallback function, void* data);
    void SetInfoCallback(KtkGridInfoCallback function);
    void SetTextCallback(KtkGridTextCallback function);
    void ClearCache();

private:
    KtkGridPartialSet* partialSet() const { return static_cast<KtkGridPartialSet*>(cells_.get()); }
};

extern "C" {
KtkGrid* KtkCreateGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked);
KtkGrid* KtkNewGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows, int linked);
KtkPartialGrid* KtkCreatePartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows);
KtkPartialGrid* KtkNewPartialGrid(int width, int height, int columns, int rows, int headerColumns, int headerRows);
}
