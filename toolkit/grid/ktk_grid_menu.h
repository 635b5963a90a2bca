// KtkGridMenu: the popup menu of a grid. It always offers Cut, Copy and Paste for the selection, adds at its
// top the items that suit the cell under the pointer (Change, Change..., the two choices of an option cell
// or ON and OFF of a check cell), carries the items the program added through the grid, and runs the
// chosen item. Every item has a label (Japanese or English by the grid's language) and a name (always the
// English text), by which the chosen item is recognised.
//
// Layout, top to bottom: cellItemCount per-type items and, when there are any, a separator; the three
// clipboard items; the program's items. Per-type items live from a popup request until the chosen command
// has run, or until the next rebuild or menu operation of the grid.
#pragma once

#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/ktk_menu.h"

class KtkGrid;

class KtkGridMenu : public KtkPopupMenu {
public:
    explicit KtkGridMenu(KtkGrid* grid);

    void SetCell(int column, int row) { cell_ = {column, row}; }
    KtkGridCellPos Cell() const { return cell_; }
    int CellItemCount() const { return cellItemCount_; }
    // Positions of the clipboard items and after them move down by this much while per-type items show.
    int CellItemOffset() const { return cellItemCount_ > 0 ? cellItemCount_ + 1 : 0; }
    // Replaces the per-type items for the recorded cell.
    void Rebuild();
    void RemoveCellItems();
    // which: 0 Cut, 1 Copy, 2 Paste; other values do nothing.
    void SetClipboardItemEnabled(int which, int flag);
    // The program's item at index (counted after the clipboard items and the separator that follows
    // them); a negative index only answers the offset.
    int SetExtraItemEnabled(int index, int flag);
    // Refuses the per-type and clipboard items.
    void DeleteItemAt(int position) override;
    void OnMenuCommand(KtkEvent* event) override;
    // Prepares the menu for a request at a point of the grid widget.
    void PrepareForPopup(const KgeoPoint& p);

private:
    void insertCellItem(const char* label, const char* name);
    void runForCell(const char* name);

    KtkGrid* grid_;
    KtkGridCellPos cell_{0, 0};
    int cellItemCount_ = 0;
};
