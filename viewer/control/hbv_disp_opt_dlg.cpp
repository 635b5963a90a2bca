// The display options dialog: building it, filling it from the core, the colour and visible cells, and
// OK and Cancel.
#include "viewer/control/hbv_display_dialog.h"

#include "viewer/control/hbv_disp_opt_dlg.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_bmp_reader.h"
#include "platform/res/res_ui.h"
#include "viewer/control/hbv_colour_cells.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_resources.h"

#include <string>

namespace {

// The name column is written as a plain -1 in this dialog.
constexpr int kVisibleColumn = 0;
constexpr int kColourColumn = 1;
constexpr std::uint32_t kFirstPinPicture = 206;   // 206 to 214: bottom left to top right
// The last picture is 206 + 8 = 214. The item index, 0 to 8, is also the pin position exchanged
// with the core.
constexpr int kPinPictures = 9;

void buttonCallback(void* data, KtkEvent* event)
{
    static_cast<HbvDispOptDlg*>(data)->OnEvent(event);
}

// Returns the dialog's answer to the grid: 1 accepts the edit, 0 refuses it.
int cellEdited(int column, int row, const char*, const char* newText, KtkGrid*, void* data)
{
    return static_cast<HbvDispOptDlg*>(data)->OnCellEdited(column, row, newText);
}

void valueChanged(int column, int row, int, KtkWidgetBase*, KtkGrid*, void* data)
{
    static_cast<HbvDispOptDlg*>(data)->OnValueChanged(column, row);
}

// A 40 by 16 toolkit bitmap of a picture of the control's own resources; the English library has none
// of the pin pictures, so they never come from the current module.
KtkBitmap* pinPicture(std::uint32_t id)
{
    // A bitmap is returned even when the picture is missing or cannot be read. The list thus still
    // gets nine items, and each index keeps its meaning.
    KtkBitmap* bitmap = KtkCreateBitmap();
    const ResBlob* blob = HbvFindBitmap(id);
    auto* data = dynamic_cast<KtkMapBitmapData*>(bitmap->GetData());
    KtkMapBmpPicture picture;
    // The tests run from left to right, so the blob is not read when it is null. The decoded
    // surface is moved into the bitmap data, leaving the local picture without it.
    if (blob && data && KtkMapReadBmp(blob->bytes, blob->size, picture, nullptr))
        data->SetPicture(std::move(picture.surface), true);
    return bitmap;
}

} // namespace

// Only builds the widgets; the rows and both list choices are set by the first Refresh.
HbvDispOptDlg::HbvDispOptDlg(const HbvCore& core, KhbvContext* context)
    : KtkDialog(nullptr, nullptr, nullptr, 1), core_(core), context_(context), colours_(core, context)
{
    build();
}

HbvDispOptDlg::~HbvDispOptDlg() = default;

void HbvDispOptDlg::build()
{
    SetTitle(HbvResourceString(21).c_str());

    grid_ = KtkCreateGrid(280, 90, 2, 0, 2, 1, 0);
    grid_->CellSet()->SetHeaderLimits(-1, 0);
    grid_->CellSet()->SetSelectionMode(1, 0);
    grid_->SetCellText(HbvResourceString(22).c_str(), -1, -1);
    grid_->SetCellText(HbvResourceString(10).c_str(), kVisibleColumn, -1);
    grid_->SetCellText(HbvResourceString(11).c_str(), kColourColumn, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kVisibleColumn, -1);
    grid_->SetCellAlignment(KtkGridAlignCentre, kColourColumn, -1);
    grid_->SetCellEditedCallback(&cellEdited, this);
    grid_->SetValueChangedCallback(&valueChanged, this);

    KtkAlignPanel* pinRow = KtkCreateAlignPanel(1, 4, nullptr);
    pinRow->AddWithSpan(KtkCreateTextLabel(HbvResourceString(28).c_str(), 0, 0, 0), KtkSpanNone);
    pinRow->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    pinPositionList_ = KtkCreateOptionList(0, 14, 9, 0, 0, 1, 1);
    // Items must be added in picture order, because GetSelection gives the index that is stored as
    // the pin position: item 0 shows picture 206 and item 8 picture 214.
    for (int i = 0; i < kPinPictures; ++i)
        pinPositionList_->AppendBitmapItem(pinPicture(kFirstPinPicture + static_cast<std::uint32_t>(i)), nullptr);
    pinRow->AddWithSpan(pinPositionList_, KtkSpanNone);

    KtkAlignPanel* padstackRow = KtkCreateAlignPanel(1, 4, nullptr);
    padstackRow->AddWithSpan(KtkCreateTextLabel(HbvResourceString(23).c_str(), 0, 0, 0), KtkSpanNone);
    padstackRow->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    padstackList_ = KtkCreateOptionList(0, 14, 4, 0, 0, 1, 1);
    // The order sets the padstack kind: string 24 becomes kind 0 and string 27 becomes kind 3.
    // Reordering these would change the meaning of the number sent to the core.
    for (std::uint32_t id : {24u, 25u, 26u, 27u}) {
        const std::string text = HbvResourceString(id);
        padstackList_->AppendItem(text.c_str(), text.c_str());
    }
    padstackRow->AddWithSpan(padstackList_, KtkSpanNone);

    KtkAlignPanel* buttons = KtkCreateAlignPanel(1, 4, nullptr);
    okButton_ = KtkCreateButton("   OK   ", 4);
    cancelButton_ = KtkCreateButton(HbvResourceString(3).c_str(), 4);
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    buttons->AddWithSpan(okButton_, KtkSpanNone);
    buttons->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    buttons->AddWithSpan(cancelButton_, KtkSpanNone);
    buttons->AddWithSpan(KtkCreateSpacer(10), KtkSpanWidth);
    okButton_->SetCallback(&buttonCallback, this);
    cancelButton_->SetCallback(&buttonCallback, this);

    KtkAlignPanel* content = KtkCreateAlignPanel(0, 4, nullptr);
    content->AddWithSpan(grid_->Widget(), KtkSpanBoth);
    content->AddWithSpan(pinRow, KtkSpanWidth);
    content->AddWithSpan(padstackRow, KtkSpanWidth);
    content->AddWithSpan(buttons, KtkSpanWidth);
    SetContent(content);
    SetResizable(1);
    SetDefaultButton(okButton_);
}

// This dialog has no sorting or filter to reset, so a refresh and a reload are the same thing.
void HbvDispOptDlg::Refresh()
{
    reload();
}

// Fetches the rows and both list values together, then shows them. Unapplied edits in options_ are
// lost, and list choices not confirmed with OK are replaced.
void HbvDispOptDlg::reload()
{
    options_.RemoveAll();
    // Starts from kind 0, the first item of the list, in case the core does not write a value.
    padstackKind_ = 0;
    core_.GetDisplayOptions(context_, options_, &padstackKind_, &pinPosition_);
    fillRows();
}

// Sizes the grid on every call, so reload needs no check for a changed row count as in the layer
// and net dialogs. It also redraws, so callers do not have to.
void HbvDispOptDlg::fillRows()
{
    const int rows = options_.Count();
    grid_->Resize(2, rows, 2, 1);
    colours_.Clear();
    for (int row = 0; row < rows; ++row) {
        const KhbvLayerEntry& entry = options_.At(row);
        grid_->SetCellType(KtkGridEmpty, -1, row);
        grid_->SetCellType(KtkGridCheck, kVisibleColumn, row);
        grid_->SetCellText(entry.name.Text() ? entry.name.Text() : "", -1, row);
        grid_->SetCellChecked(entry.visible != 0 ? 1 : 0, kVisibleColumn, row);
        colours_.Set(*grid_, kColourColumn, row, entry.colour);
    }
    grid_->AutoSizeColumn(-1);
    grid_->CellSet()->SetColumnWidthChars(kVisibleColumn, 4);
    grid_->CellSet()->SetColumnWidthChars(kColourColumn, 4);
    grid_->Redraw();
    // The lists follow the stored members here. In the other direction, a new choice reaches the
    // members only when OK is clicked.
    padstackList_->SetSelected(padstackKind_, 1);
    pinPositionList_->SetSelected(pinPosition_, 1);
}

// Edits outside the colour column or the known rows are refused with 0. The colour is stored only
// once Take has accepted the text and set number.
int HbvDispOptDlg::OnCellEdited(int column, int row, const char* newText)
{
    if (column != kColourColumn || row < 0 || row >= options_.Count())
        return 0;
    int number = 0;
    if (!colours_.Take(row, newText, &number))
        return 0;
    options_.SetSize(row).colour = number;
    return 1;
}

void HbvDispOptDlg::OnValueChanged(int column, int row)
{
    // The row is checked before it is used as an index; the cell's new state is read from the grid
    // and kept as 1 or 0 until OK.
    if (column == kVisibleColumn && row >= 0 && row < options_.Count())
        options_.SetSize(row).visible = grid_->IsCellChecked(column, row) ? 1 : 0;
}

void HbvDispOptDlg::OnEvent(KtkEvent* event)
{
    // The option lists have no callback set, so picking an item does not arrive here; their
    // choices are read when OK is clicked.
    if (!event || event->kind != KtkEv::Click)
        return;
    if (event->target == okButton_) {
        const int chosen = padstackList_->GetSelection(nullptr);
        // Compared before padstackKind_ is overwritten, as the old kind is needed to see a change:
        // kind 1 loaded and 3 chosen gives true, 1 chosen again gives false.
        const bool padstackChanged = chosen != padstackKind_;
        padstackKind_ = chosen;
        pinPosition_ = pinPositionList_->GetSelection(nullptr);
        core_.SetDisplayOptions(context_, options_, padstackKind_, pinPosition_);
        Hide();
        // The reload follows SetDisplayOptions, so the new kind is already with the core, and
        // comes before the redraw. It is skipped when just colours, visibility or the pin position
        // changed.
        if (padstackChanged)
            core_.ReloadFoot(context_);
        core_.Redraw(context_);
    } else if (event->target == cancelButton_) {
        // Reloading puts the rows and both lists back to the core's values; otherwise the
        // cancelled choices would still be there at the next Show, which does not reload.
        Hide();
        reload();
    }
}

namespace {

class OptionsDialog final : public HbvDisplayDialog {
public:
    OptionsDialog(const HbvCore& core, KhbvContext* context) : dialog_(new HbvDispOptDlg(core, context)) {}
    // Owns the dialog through a plain pointer and gives it up with DeleteSelf instead of delete.
    ~OptionsDialog() override { dialog_->DeleteSelf(); }
    void Refresh() override { dialog_->Refresh(); }
    void Show() override { dialog_->Show(); }

private:
    HbvDispOptDlg* dialog_;
};

} // namespace

// The caller owns the returned object, and the core passed in must live longer than it does.
std::unique_ptr<HbvDisplayDialog> HbvMakeOptionsDialog(const HbvCore& core, KhbvContext* context)
{
    return std::make_unique<OptionsDialog>(core, context);
}
