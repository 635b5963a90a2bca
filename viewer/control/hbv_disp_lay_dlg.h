// HbvDispLayDlg: the layer display dialog. A grid with one row per display layer of the open design: its
// visible check, its colour cell, its display mode (painted width or width) and its comment; check boxes
// that sort the rows by name and show the document layers; OK, Apply, Reset and Cancel. Row i always shows
// entry i of the working copy (the core matches entries to layers by position): sorting and hiding act on
// the grid's row view only. Edits change the working copy until OK or Apply hands it to the core.
#pragma once

#include "toolkit/ktk_window.h"
#include "viewer/control/hbv_colour_cells.h"
#include "viewer/core/api/khbv_entry_arrays.h"

class KtkButton;
class KtkCheckBox;
class KtkEvent;
class KtkGrid;
class KhbvContext;
struct HbvCore;

class HbvDispLayDlg final : public KtkDialog {
public:
    HbvDispLayDlg(const HbvCore& core, KhbvContext* context);
    ~HbvDispLayDlg() override;

    // Reloads the layers from the core and rebuilds the grid: both check boxes off, document rows hidden.
    void Refresh();

    // The buttons' and check boxes' clicks.
    void OnEvent(KtkEvent* event);
    // The grid's edit check of a cell: only colour numbers of the palette are taken, into the row's entry.
    int OnCellEdited(int column, int row, const char* newText);
    // A check or option cell changed: the visible flag (column 0) or the display mode (column 2).
    void OnValueChanged(int column, int row);

    KtkGrid* Grid() const { return grid_; }
    KtkCheckBox* SortCheck() const { return sortCheck_; }
    KtkCheckBox* DocCheck() const { return docCheck_; }
    KtkButton* OkButton() const { return okButton_; }
    KtkButton* ApplyButton() const { return applyButton_; }
    KtkButton* ResetButton() const { return resetButton_; }
    KtkButton* CancelButton() const { return cancelButton_; }
    const KhbvLayerEntryArray& Layers() const { return layers_; }

private:
    void build();
    void reload();
    void fillRows();
    void hideDocumentRows();
    void sortRows();

    const HbvCore& core_;
    KhbvContext* context_;
    HbvColourCells colours_;
    KtkGrid* grid_ = nullptr;
    KtkCheckBox* sortCheck_ = nullptr;
    KtkCheckBox* docCheck_ = nullptr;
    KtkButton* okButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkButton* applyButton_ = nullptr;
    KtkButton* resetButton_ = nullptr;
    KhbvLayerEntryArray layers_;
};
