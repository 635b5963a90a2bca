// The net display dialog: building it, filling the grid from the core, the filter, the cells, and the
// buttons.
#include "viewer/control/hbv_display_dialog.h"

#include "viewer/control/hbv_disp_net_dlg.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_text.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_net_filter.h"
#include "viewer/control/hbv_resources.h"

#include <string>

namespace {

// As in the layer dialog, -1 is the name column; the grid has three data columns, 0 to 2.
constexpr int kNameColumn = -1;
constexpr int kValidColumn = 0;
constexpr int kColourColumn = 1;
constexpr int kModeColumn = 2;

void eventCallback(void* data, KtkEvent* event)
{
    static_cast<HbvDispNetDlg*>(data)->OnEvent(event);
}

// Passes the dialog's verdict back to the grid: 1 takes the new text, 0 refuses it.
int cellEdited(int column, int row, const char*, const char* newText, KtkGrid*, void* data)
{
    return static_cast<HbvDispNetDlg*>(data)->OnCellEdited(column, row, newText);
}

void valueChanged(int column, int row, int, KtkWidgetBase*, KtkGrid*, void* data)
{
    static_cast<HbvDispNetDlg*>(data)->OnValueChanged(column, row);
}

} // namespace

// No nets are loaded here and no refresh is pending yet, so the grid stays empty until Refresh or
// RefreshWhenShown is called.
HbvDispNetDlg::HbvDispNetDlg(const HbvCore& core, KhbvContext* context)
    : KtkDialog(nullptr, nullptr, nullptr, 1), core_(core), context_(context), colours_(core, context)
{
    build();
}

HbvDispNetDlg::~HbvDispNetDlg() = default;

void HbvDispNetDlg::build()
{
    SetTitle(HbvResourceString(17).c_str());

    KtkAlignPanel* filterRow = KtkCreateAlignPanel(1, 4, nullptr);
    filterRow->SetBorderStyle(KtkBorderRaised);
    filterRow->AddWithSpan(KtkCreateTextLabel(HbvResourceString(19).c_str(), 0, 0, 0), KtkSpanNone);
    filterList_ = KtkCreateOptionList(0, 0, 0, 0, 1, 1, 1);
    // The history is put in before the callback is attached. At this point grid_ is still null,
    // and filter() would use it if an activation arrived.
    HbvStartFilterHistory(*filterList_);
    filterList_->SetCallback(&eventCallback, this);
    filterRow->AddWithSpan(filterList_, KtkSpanWidth);

    grid_ = KtkCreateGrid(350, 300, 3, 0, 2, 1, 0);
    grid_->CellSet()->SetHeaderLimits(-1, 0);
    grid_->CellSet()->SetSelectionMode(1, 0);
    const std::uint32_t headers[] = {20, 18, 11, 12};
    // Shifted by one for the name column: column -1 takes string 20 and column 2 takes string 12.
    for (int column = kNameColumn; column <= kModeColumn; ++column)
        grid_->SetCellText(HbvResourceString(headers[column + 1]).c_str(), column, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kValidColumn, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kColourColumn, -1);
    grid_->SetCellEditedCallback(&cellEdited, this);
    colours_.Attach(*grid_, kColourColumn);
    grid_->SetValueChangedCallback(&valueChanged, this);

    KtkAlignPanel* buttons = KtkCreateAlignPanel(1, 4, nullptr);
    okButton_ = KtkCreateButton("OK", 4);
    applyButton_ = KtkCreateButton(HbvResourceString(5).c_str(), 4);
    resetButton_ = KtkCreateButton(HbvResourceString(4).c_str(), 4);
    cancelButton_ = KtkCreateButton(HbvResourceString(3).c_str(), 4);
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    bool first = true;
    for (KtkButton* button : {okButton_, applyButton_, resetButton_, cancelButton_}) {
        if (!first)
            buttons->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
        first = false;
        buttons->AddWithSpan(button, KtkSpanNone);
        button->SetCallback(&eventCallback, this);
    }
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    buttons->SetUniformMode(0);   // every button as wide as the widest

    KtkAlignPanel* content = KtkCreateAlignPanel(0, 4, nullptr);
    content->AddWithSpan(filterRow, KtkSpanBoth);
    content->AddWithSpan(grid_->Widget(), KtkSpanBoth);
    content->AddWithSpan(buttons, KtkSpanWidth);
    SetContent(content);
}

void HbvDispNetDlg::Refresh()
{
    // Cleared here and not in Show, so that a refresh by any path settles the pending one.
    refreshPending_ = false;
    nets_.RemoveAll();
    core_.GetNetAttrs(context_, nets_);
    // The rows must exist before fillRows writes to them, as it does not size the grid.
    grid_->Resize(3, nets_.Count(), 2, 1);
    filterList_->SetSelected(0, 1);
    fillRows();
    grid_->Redraw();
}

// Calls made while the dialog is hidden merge into one: three designs opened in a row set the same
// flag three times, and the next Show fills the rows once, from the last design.
void HbvDispNetDlg::RefreshWhenShown()
{
    if (IsVisible())
        Refresh();
    else
        refreshPending_ = true;
}

void HbvDispNetDlg::Show()
{
    // This has to come before the base Show, which is modal: a refresh after it would run when the
    // user has already closed the dialog.
    if (refreshPending_)
        Refresh();
    KtkDialog::Show();
}

void HbvDispNetDlg::reload()
{
    nets_.RemoveAll();
    core_.GetNetAttrs(context_, nets_);
    // The core gives the same nets again; a changed count must still never leave rows without entries.
    if (nets_.Count() != grid_->RowCount()) {
        Refresh();
        return;
    }
    fillRows();
}

// Writes all rows by entry index, including those the filter keeps out of view. It leaves the
// filter list alone and does not redraw.
void HbvDispNetDlg::fillRows()
{
    colours_.Clear();
    const std::string painted = HbvResourceString(15), width = HbvResourceString(14);
    for (int row = 0; row < nets_.Count(); ++row) {
        const KhbvNetEntry& entry = nets_.At(row);
        grid_->SetCellType(KtkGridEmpty, kNameColumn, row);
        grid_->SetCellText(entry.name.Text() ? entry.name.Text() : "", kNameColumn, row);
        grid_->SetCellType(KtkGridCheck, kValidColumn, row);
        grid_->SetCellChecked(entry.visible != 0 ? 1 : 0, kValidColumn, row);
        colours_.Set(*grid_, kColourColumn, row, entry.colour);
        grid_->SetCellType(KtkGridOption, kModeColumn, row);
        grid_->SetCellChoices(painted.c_str(), width.c_str(), kModeColumn, row);
        grid_->SetCellChecked(entry.mode == 1 ? 1 : 0, kModeColumn, row);
    }
    // The name column has a fixed width here instead of being sized to its text, so the index is
    // column + 1 again.
    const int widths[] = {10, 6, 6, 10};
    for (int column = kNameColumn; column <= kModeColumn; ++column)
        grid_->CellSet()->SetColumnWidthChars(column, widths[column + 1]);
}

void HbvDispNetDlg::filter(int index)
{
    const char* text = filterList_->GetText();
    // The text is copied because the list itself goes to HbvRememberFilter next, and the pattern
    // must not depend on the list's own buffer. Null becomes an empty pattern.
    const std::string pattern = text ? text : "";
    HbvRememberFilter(*filterList_, pattern.c_str(), index);
    // A pattern such as "GND*" narrows the view, while an empty one shows all rows again. The
    // entries in nets_ are not touched.
    if (!pattern.empty())
        grid_->FilterRows(pattern.c_str(), kNameColumn, 1);
    else
        grid_->ResetView();
    grid_->Redraw();
}

int HbvDispNetDlg::OnCellEdited(int column, int row, const char* newText)
{
    // A row equal to Count() is already out of range, as entries run from 0 to Count() - 1.
    if (column != kColourColumn || row < 0 || row >= nets_.Count())
        return 0;
    int number = 0;
    if (!colours_.Take(row, newText, &number))
        return 0;
    nets_.SetSize(row).colour = number;
    return 1;
}

void HbvDispNetDlg::OnValueChanged(int column, int row)
{
    // The range check comes first because the row is used as an index into nets_ below.
    if (row < 0 || row >= nets_.Count())
        return;
    if (column == kValidColumn)
        nets_.SetSize(row).visible = grid_->IsCellChecked(column, row) ? 1 : 0;
    else if (column == kModeColumn)
        nets_.SetSize(row).mode = grid_->IsCellChecked(column, row) ? 1 : 0;
}

void HbvDispNetDlg::OnEvent(KtkEvent* event)
{
    if (!event)
        return;
    KtkEventHandler* target = event->target;
    // The list is handled before the click test, since its Activate event would be dropped there.
    // Other events from the list are ignored.
    if (target == filterList_) {
        if (event->kind == KtkEv::Activate)
            filter(event->value);
        return;
    }
    if (event->kind != KtkEv::Click)
        return;
    if (target == okButton_) {
        // Hands over the whole working copy, so edits to nets that the filter now hides are
        // applied too.
        core_.SetNetAttrs(context_, nets_);
        Hide();
        core_.Redraw(context_);
    } else if (target == applyButton_) {
        core_.SetNetAttrs(context_, nets_);
        core_.Redraw(context_);
    } else if (target == resetButton_) {
        // Unapplied edits go, but the chosen filter stays unless the number of nets has changed
        // and reload falls back to Refresh.
        reload();
        grid_->Redraw();
    } else if (target == cancelButton_) {
        // Show reloads only when a refresh is pending, so cancelled edits have to be dropped here.
        Hide();
        reload();
    }
}

namespace {

class NetsDialog final : public HbvDisplayDialog {
public:
    NetsDialog(const HbvCore& core, KhbvContext* context) : dialog_(new HbvDispNetDlg(core, context)) {}
    ~NetsDialog() override { dialog_->DeleteSelf(); }
    // Goes to the deferred form, not to the dialog's own Refresh, so opening a design with the
    // dialog hidden does not fill the grid.
    void Refresh() override { dialog_->RefreshWhenShown(); }
    void Show() override { dialog_->Show(); }

private:
    HbvDispNetDlg* dialog_;
};

} // namespace

// The caller owns the result; the core must outlive it, because the dialog keeps a reference.
std::unique_ptr<HbvDisplayDialog> HbvMakeNetsDialog(const HbvCore& core, KhbvContext* context)
{
    return std::make_unique<NetsDialog>(core, context);
}
