// HbvLayTurnDlg: the layer display order dialog. A list of the display layers in the order the core gives
// them (the last drawn first), four arrow buttons that move the selected layer to the top, up, down or to
// the bottom, a check box that also lists the document layers, and OK, Apply, Reset and Cancel. Moves
// change only the dialog's working copy until OK or Apply hands it to the core.
//
// layers holds every entry, document layers included, in list order; positions[p] is the index in layers
// of the entry shown at list position p. Shown entries keep their relative order in layers, so positions
// increases over the shown positions; document entries that are not shown keep their place between the
// shown ones, and a move passes them along with the shown entry it passes.
#pragma once

#include "toolkit/ktk_list.h"
#include "toolkit/ktk_window.h"
#include "viewer/core/api/khbv_entry_arrays.h"

#include <memory>
#include <string>
#include <vector>

class KtkButton;
class KtkCheckBox;
class KtkColor;
class KtkEvent;
class KhbvContext;
struct HbvCore;

// The list box of the dialog, in the window colours of the session: the default foreground and the window
// colour, selected items in the highlight colour.
class HbvLayTurnListBox final : public KtkListBox {
public:
    HbvLayTurnListBox();
    ~HbvLayTurnListBox() override;
    KtkColor* GetForeground() override;
    KtkColor* GetBackground() override;
    KtkColor* GetSelect() override;
    KtkColor* GetSelectBack() override;

private:
    std::unique_ptr<KtkColor> highlight_;
};

class HbvLayTurnDlg final : public KtkDialog {
public:
    HbvLayTurnDlg(const HbvCore& core, KhbvContext* context);

    // Reloads the order from the core and fills the list again.
    void Refresh();

    // The widgets' events (clicks, the list's selection).
    void OnEvent(KtkEvent* event);

    HbvLayTurnListBox* List() const { return list_; }
    KtkCheckBox* DocCheck() const { return docCheck_; }
    KtkButton* OkButton() const { return okButton_; }
    KtkButton* ApplyButton() const { return applyButton_; }
    KtkButton* ResetButton() const { return resetButton_; }
    KtkButton* CancelButton() const { return cancelButton_; }
    KtkButton* UpButton() const { return upButton_; }
    KtkButton* DownButton() const { return downButton_; }
    KtkButton* TopButton() const { return topButton_; }
    KtkButton* BottomButton() const { return bottomButton_; }
    const KhbvLayerEntryArray& Layers() const { return layers_; }
    const std::vector<int>& Positions() const { return positions_; }

private:
    void build();
    void reload();
    void fillList();
    std::string itemText(const KhbvLayerEntry& entry) const;
    void select(int index);
    void move(KtkButton* button);
    void setArrows(bool upward, bool downward);

    const HbvCore& core_;
    KhbvContext* context_;
    HbvLayTurnListBox* list_ = nullptr;
    KtkCheckBox* docCheck_ = nullptr;
    KtkButton* okButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkButton* applyButton_ = nullptr;
    KtkButton* resetButton_ = nullptr;
    KtkButton* upButton_ = nullptr;
    KtkButton* downButton_ = nullptr;
    KtkButton* topButton_ = nullptr;
    KtkButton* bottomButton_ = nullptr;
    KhbvLayerEntryArray layers_;
    std::vector<int> positions_;
};
