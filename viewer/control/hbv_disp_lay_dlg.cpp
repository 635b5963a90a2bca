// The layer display dialog: building it, filling the grid from the core, the sorted and document views,
// the cells, and the buttons.
#include "viewer/control/hbv_display_dialog.h"

#include "viewer/control/hbv_disp_lay_dlg.h"

#include "foundation/k_string.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_resources.h"

#include <string>

namespace {

// Column -1 holds the row names and row -1 the headings; data columns start at 0.
constexpr int kNameColumn = -1;
constexpr int kVisibleColumn = 0;
constexpr int kColourColumn = 1;
constexpr int kModeColumn = 2;
constexpr int kCommentColumn = 3;
constexpr std::int32_t kLibraryOpen = 8;   // open-mode bit: a footprint library is shown

// The data pointer is the dialog itself, given when the callback was set, so these functions just
// forward to its members.
void eventCallback(void* data, KtkEvent* event)
{
    static_cast<HbvDispLayDlg*>(data)->OnEvent(event);
}

int cellEdited(int column, int row, const char*, const char* newText, KtkGrid*, void* data)
{
    return static_cast<HbvDispLayDlg*>(data)->OnCellEdited(column, row, newText);
}

void valueChanged(int column, int row, int, KtkWidgetBase*, KtkGrid*, void* data)
{
    static_cast<HbvDispLayDlg*>(data)->OnValueChanged(column, row);
}

} // namespace

// Builds the widgets but loads nothing: layers_ stays empty until Refresh runs. The core is kept
// by reference and must outlive the dialog.
HbvDispLayDlg::HbvDispLayDlg(const HbvCore& core, KhbvContext* context)
    : KtkDialog(nullptr, nullptr, nullptr, 1), core_(core), context_(context), colours_(core, context)
{
    build();
}

HbvDispLayDlg::~HbvDispLayDlg() = default;

void HbvDispLayDlg::build()
{
    SetTitle(HbvResourceString(8).c_str());

    grid_ = KtkCreateGrid(400, 400, 4, 0, 2, 1, 0);
    grid_->CellSet()->SetHeaderLimits(-1, 0);
    grid_->CellSet()->SetSelectionMode(1, 0);
    const std::uint32_t headers[] = {9, 10, 11, 12, 13};
    // The name column is -1, so the index is column + 1: column -1 takes headers[0], string 9, and
    // column 3 takes headers[4], string 13.
    for (int column = kNameColumn; column <= kCommentColumn; ++column)
        grid_->SetCellText(HbvResourceString(headers[column + 1]).c_str(), column, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kVisibleColumn, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kColourColumn, -1);
    grid_->SetCellEditedCallback(&cellEdited, this);
    grid_->SetValueChangedCallback(&valueChanged, this);

    sortCheck_ = KtkCreateCheckBox(HbvResourceString(6).c_str(), 4);
    docCheck_ = KtkCreateCheckBox(HbvResourceString(7).c_str(), 4);
    KtkAlignPanel* checks = KtkCreateAlignPanel(1, 4, nullptr);
    checks->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    checks->AddWithSpan(sortCheck_, KtkSpanNone);
    checks->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    checks->AddWithSpan(docCheck_, KtkSpanNone);
    checks->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    sortCheck_->SetCallback(&eventCallback, this);
    docCheck_->SetCallback(&eventCallback, this);

    KtkAlignPanel* buttons = KtkCreateAlignPanel(1, 4, nullptr);
    okButton_ = KtkCreateButton("OK", 4);
    applyButton_ = KtkCreateButton(HbvResourceString(5).c_str(), 4);
    resetButton_ = KtkCreateButton(HbvResourceString(4).c_str(), 4);
    cancelButton_ = KtkCreateButton(HbvResourceString(3).c_str(), 4);
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    bool first = true;
    for (KtkButton* button : {okButton_, applyButton_, resetButton_, cancelButton_}) {
        // A spacer goes before each button except the first, so four buttons get three inner
        // spacers between the two outer ones.
        if (!first)
            buttons->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
        first = false;
        buttons->AddWithSpan(button, KtkSpanNone);
        button->SetCallback(&eventCallback, this);
    }
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    buttons->SetUniformMode(0);   // every button as wide as the widest

    KtkAlignPanel* content = KtkCreateAlignPanel(0, 4, nullptr);
    content->AddWithSpan(grid_->Widget(), KtkSpanBoth);
    content->AddWithSpan(checks, KtkSpanWidth);
    content->AddWithSpan(buttons, KtkSpanWidth);
    SetContent(content);
    SetResizable(1);
    SetDefaultButton(okButton_);
}

void HbvDispLayDlg::Refresh()
{
    // Emptying the working copy drops edits that were not applied.
    layers_.RemoveAll();
    core_.GetLayerAttrs(context_, layers_);
    // fillRows does not size the grid, so the rows must exist before it writes to them.
    grid_->Resize(4, layers_.Count(), 2, 1);
    docCheck_->SetState(0);
    sortCheck_->SetState(0);
    fillRows();
    hideDocumentRows();
    // A mode of 12 (8 + 4) has the bit set and disables the box; as the box was just cleared, the
    // document rows then stay hidden from the user.
    docCheck_->SetEnabled((core_.GetOpenMode(context_) & kLibraryOpen) ? 0 : 1);
    grid_->Redraw();
}

// Takes the core's values again but, while the row count still matches, leaves the check boxes as
// they are and does not reset the view. Redrawing is then up to the caller.
void HbvDispLayDlg::reload()
{
    layers_.RemoveAll();
    core_.GetLayerAttrs(context_, layers_);
    // The core gives the same layers again; a changed count must still never leave rows without entries.
    if (layers_.Count() != grid_->RowCount()) {
        Refresh();
        return;
    }
    fillRows();
}

void HbvDispLayDlg::fillRows()
{
    colours_.Clear();
    const std::string painted = HbvResourceString(15), width = HbvResourceString(14);
    for (int row = 0; row < layers_.Count(); ++row) {
        const KhbvLayerEntry& entry = layers_.At(row);
        KString display;
        core_.LayerDisplayName(display, entry.name.Text() ? entry.name.Text() : "");
        // A null text counts as empty, since std::string must not be built from a null pointer. A
        // document layer displayed as "Notes" gets the cell text "[doc]Notes".
        const std::string name =
            std::string(entry.isDocument == 1 ? "[doc]" : "") + (display.Text() ? display.Text() : "");
        grid_->SetCellType(KtkGridEmpty, kNameColumn, row);
        grid_->SetCellText(name.c_str(), kNameColumn, row);
        grid_->SetCellType(KtkGridEmpty, kCommentColumn, row);
        grid_->SetCellText(entry.comment.Text() ? entry.comment.Text() : "", kCommentColumn, row);
        grid_->SetCellType(KtkGridCheck, kVisibleColumn, row);
        grid_->SetCellChecked(entry.visible != 0 ? 1 : 0, kVisibleColumn, row);
        colours_.Set(*grid_, kColourColumn, row, entry.colour);
        grid_->SetCellType(KtkGridOption, kModeColumn, row);
        grid_->SetCellChoices(painted.c_str(), width.c_str(), kModeColumn, row);
        // Mode 1 checks the option cell and any other value leaves it unchecked; OnValueChanged
        // writes the state back as 1 or 0.
        grid_->SetCellChecked(entry.mode == 1 ? 1 : 0, kModeColumn, row);
    }
    grid_->AutoSizeColumn(kNameColumn);
    // These start at column 0, without the shift used for the headings, because the name column
    // was sized to its text above.
    const int widths[] = {4, 4, 10, 15};
    for (int column = 0; column <= kCommentColumn; ++column)
        grid_->CellSet()->SetColumnWidthChars(column, widths[column]);
}

// Rows are addressed by entry index, which hiding does not shift, so one pass can take out several
// rows.
void HbvDispLayDlg::hideDocumentRows()
{
    for (int row = 0; row < layers_.Count(); ++row)
        if (layers_.At(row).isDocument == 1)
            grid_->MoveRow(row, -1);
}

void HbvDispLayDlg::sortRows()
{
    grid_->SortRows(kNameColumn, nullptr, 1, 0);
}

// Returns 1 to accept the edit and 0 to refuse it. The entry is written after Take has accepted
// the text, so a refused edit leaves the working copy unchanged.
int HbvDispLayDlg::OnCellEdited(int column, int row, const char* newText)
{
    if (column != kColourColumn || row < 0 || row >= layers_.Count())
        return 0;
    int number = 0;
    if (!colours_.Take(row, newText, &number))
        return 0;
    layers_.SetSize(row).colour = number;
    return 1;
}

void HbvDispLayDlg::OnValueChanged(int column, int row)
{
    if (row < 0 || row >= layers_.Count())
        return;
    // The new state is read back from the grid and stored as 1 or 0. Changes in other columns are
    // ignored here.
    if (column == kVisibleColumn)
        layers_.SetSize(row).visible = grid_->IsCellChecked(column, row) ? 1 : 0;
    else if (column == kModeColumn)
        layers_.SetSize(row).mode = grid_->IsCellChecked(column, row) ? 1 : 0;
}

void HbvDispLayDlg::OnEvent(KtkEvent* event)
{
    if (!event || event->kind != KtkEv::Click)
        return;
    KtkEventHandler* target = event->target;
    if (target == docCheck_) {
        if (docCheck_->GetState()) {
            // ResetView brings the document rows back but also undoes the sorting, so the rows are
            // sorted again if that box is on.
            grid_->ResetView();
            if (sortCheck_->GetState())
                sortRows();
        } else {
            hideDocumentRows();
        }
        grid_->Redraw();
    } else if (target == sortCheck_) {
        if (sortCheck_->GetState()) {
            sortRows();
        } else {
            // Undoing the sort this way also shows the document rows again, so they must be hidden
            // once more unless their box is on.
            grid_->ResetView();
            if (!docCheck_->GetState())
                hideDocumentRows();
        }
        grid_->Redraw();
    } else if (target == okButton_) {
        // The working copy goes to the core before the redraw, so that the drawing can use the new
        // values.
        core_.SetLayerAttrs(context_, layers_);
        Hide();
        core_.Redraw(context_);
    } else if (target == applyButton_) {
        core_.SetLayerAttrs(context_, layers_);
        core_.Redraw(context_);
    } else if (target == resetButton_) {
        // Goes back to what the core holds now, not to the values at opening: with colour 3
        // changed to 5 and applied, then to 7, Reset gives 5.
        reload();
        grid_->Redraw();
    } else if (target == cancelButton_) {
        // Show does not reload the layers, so the dropped edits must be replaced here or they
        // would reappear the next time the dialog is shown.
        Hide();
        reload();
    }
}

namespace {

class LayersDialog final : public HbvDisplayDialog {
public:
    LayersDialog(const HbvCore& core, KhbvContext* context) : dialog_(new HbvDispLayDlg(core, context)) {}
    // The dialog is released through DeleteSelf, which is why it is held by a plain pointer and
    // not by a std::unique_ptr with its default delete.
    ~LayersDialog() override { dialog_->DeleteSelf(); }
    void Refresh() override { dialog_->Refresh(); }
    void Show() override { dialog_->Show(); }

private:
    HbvDispLayDlg* dialog_;
};

} // namespace

std::unique_ptr<HbvDisplayDialog> HbvMakeLayersDialog(const HbvCore& core, KhbvContext* context)
{
    return std::make_unique<LayersDialog>(core, context);
}
