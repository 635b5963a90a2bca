// HbvDispNetDlg: the net display dialog. A filter list of wildcard patterns ("*" and the ten newest typed
// ones) above a grid with one row per net: its valid check, its colour cell and its display mode; OK,
// Apply, Reset and Cancel. Row i always shows entry i of the working copy (the core matches entries to its
// nets by position): the filter acts on the grid's row view only. Edits change the working copy until OK
// or Apply hands it to the core.
#pragma once

#include "toolkit/ktk_window.h"
#include "viewer/control/hbv_colour_cells.h"
#include "viewer/core/api/khbv_entry_arrays.h"

class KtkButton;
class KtkEvent;
class KtkGrid;
class KtkOptionList;
class KhbvContext;
struct HbvCore;

class HbvDispNetDlg final : public KtkDialog {
public:
    HbvDispNetDlg(const HbvCore& core, KhbvContext* context);
    ~HbvDispNetDlg() override;

    // Reloads the nets from the core and rebuilds the grid with every row shown and "*" chosen; the
    // filter history stays.
    void Refresh();
    // Refresh for a design just opened: at once while the dialog is shown, else when it is next shown (a
    // board of many nets opens without filling rows nobody looks at).
    void RefreshWhenShown();
    // Modal; fills the rows first when a refresh is pending.
    void Show() override;

    // The buttons' clicks and the filter list's activation.
    void OnEvent(KtkEvent* event);
    // The grid's edit check of a cell: only colour numbers of the palette are taken, into the row's entry.
    int OnCellEdited(int column, int row, const char* newText);
    // A check or option cell changed: the valid flag (column 0) or the display mode (column 2).
    void OnValueChanged(int column, int row);

    KtkGrid* Grid() const { return grid_; }
    KtkOptionList* FilterList() const { return filterList_; }
    KtkButton* OkButton() const { return okButton_; }
    KtkButton* ApplyButton() const { return applyButton_; }
    KtkButton* ResetButton() const { return resetButton_; }
    KtkButton* CancelButton() const { return cancelButton_; }
    const KhbvNetEntryArray& Nets() const { return nets_; }

private:
    void build();
    void reload();
    void fillRows();
    void filter(int index);

    const HbvCore& core_;
    KhbvContext* context_;
    HbvColourCells colours_;
    KtkGrid* grid_ = nullptr;
    KtkOptionList* filterList_ = nullptr;
    KtkButton* okButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkButton* applyButton_ = nullptr;
    KtkButton* resetButton_ = nullptr;
    KhbvNetEntryArray nets_;
    bool refreshPending_ = false;
};
