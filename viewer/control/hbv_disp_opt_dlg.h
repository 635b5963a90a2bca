// HbvDispOptDlg: the display options dialog. A grid of the core's option rows (pin numbers, pin reference
// points, padstack reference points) with a visible check and a colour cell each, a list of the nine
// reference positions of a pin number (pictures 206 to 214) and a list of the four padstack display types.
// Edits change only the dialog's copy; OK hands it to the core (re-reading the shown data when the
// padstack type changed) and redraws, Cancel reloads it from the core.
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

class HbvDispOptDlg final : public KtkDialog {
public:
    HbvDispOptDlg(const HbvCore& core, KhbvContext* context);
    ~HbvDispOptDlg() override;

    // Reloads the options from the core and fills the grid and both lists again.
    void Refresh();

    // The buttons' clicks.
    void OnEvent(KtkEvent* event);
    // The grid's edit check of a cell: only colour numbers of the palette are taken, into the row's entry.
    int OnCellEdited(int column, int row, const char* newText);
    // A check cell changed: column 0 is the row's visible flag.
    void OnValueChanged(int column, int row);

    KtkGrid* Grid() const { return grid_; }
    KtkOptionList* PinPositionList() const { return pinPositionList_; }
    KtkOptionList* PadstackList() const { return padstackList_; }
    KtkButton* OkButton() const { return okButton_; }
    KtkButton* CancelButton() const { return cancelButton_; }
    const KhbvLayerEntryArray& Options() const { return options_; }

private:
    void build();
    void reload();
    void fillRows();

    const HbvCore& core_;
    KhbvContext* context_;
    KtkGrid* grid_ = nullptr;
    KtkButton* okButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkOptionList* pinPositionList_ = nullptr;
    KtkOptionList* padstackList_ = nullptr;
    int padstackKind_ = 0;
    int pinPosition_ = 0;
    KhbvLayerEntryArray options_;
    HbvColourCells colours_;
};
