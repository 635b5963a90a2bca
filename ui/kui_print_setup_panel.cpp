// The print-setup panel's window: its layout from UI objects, the values shown and taken back, and the
// actions of its controls.
#include "ui/kui_print_setup_panel.h"

#include "ui/kui_action.h"
#include "ui/kui_cell_attrib.h"
#include "ui/kui_go_box.h"
#include "ui/kui_label.h"
#include "ui/kui_list_box.h"
#include "ui/kui_margin.h"
#include "ui/kui_print_setup.h"
#include "ui/kui_push_button.h"
#include "ui/kui_spacer.h"
#include "ui/kui_table.h"
#include "ui/kui_text_field.h"
#include "ui/kui_window.h"

namespace {

// The action of every control of the panel: the values first, then the control's code.
class PanelAction : public KuiAction {
public:
    PanelAction(KuiPrintSetupPanel* panel, int code) : panel_(panel), code_(code) {}
    void Perform() override { panel_->Act(code_); }

private:
    KuiPrintSetupPanel* panel_;   // not counted: the panel holds the controls that hold this action
    int code_;
};

// Takes one count for the panel and hands back the same pointer, so creating an object and storing
// it stay one expression. Each member set through this has one matching Release in the destructor.
template <class T>
T* held(T* object)
{
    object->AddRef();
    return object;
}

// Appends the children in list order. The same object may stand in the list more than once, as the
// shared gap does.
KuiGOBox* box(int orientation, int alignment, std::initializer_list<KuiObject*> children)
{
    auto* b = new KuiGOBox(orientation, alignment, 0);
    for (KuiObject* child : children)
        b->Append(child);
    return b;
}

constexpr int kColumn = 1;
constexpr int kRow = 0;

}  // namespace

KuiPrintSetupPanel::KuiPrintSetupPanel(KuiPrintSetup& settings) : settings_(settings) { build(); }

// Gives back the counts taken in build. The popup comes last because it is still asked whether it
// is shown, and closed if so, before its own count goes.
KuiPrintSetupPanel::~KuiPrintSetupPanel()
{
    for (KuiBase* object : std::initializer_list<KuiBase*>{printer_, units_, monochrome_, preview_, ok_, cancel_,
                                                          setup_, margins_[0], margins_[1], margins_[2], margins_[3]})
        object->Release();
    if (popup_->IsShown())
        popup_->Close();
    popup_->Release();
}

void KuiPrintSetupPanel::build()
{
    const KuiPrintSetupLabels& labels = settings_.Labels();
    // main goes into the popup's margin while still empty; its rows are appended at the end of
    // build through this pointer.
    auto* main = new KuiGOBox(kColumn, 2, 0);
    printer_ = held(new KuiLabel("", 0, 1, 0, 0));
    popup_ = held(new KuiPopup(settings_.Parent(), new KuiMargin(main, 0, 8, nullptr)));
    units_ = held(new KuiOptionList(new PanelAction(this, KuiPrintUnitsList), 0, 1, 0, 0));
    // The loop variable is a reference to the array element, so each new field lands in margins_
    // itself. The text "1.0", like the checked monochrome box and the selected unit below, is only
    // a starting value: Run calls showValues before it opens the popup.
    for (KuiTextField*& field : margins_) {
        field = held(new KuiTextField("1.0", 6, 0, nullptr, 0, 0, 0, 0));
        field->SetInputType(KuiTextField::kReal);
    }
    monochrome_ = held(new KuiCheckBox(labels.monochrome, new PanelAction(this, KuiPrintMonochrome), 0));
    monochrome_->SetChecked(1);
    preview_ = held(new KuiCheckBox(labels.preview, new PanelAction(this, KuiPrintUnitsList), 0));
    // Preview starts disabled, and neither showValues nor TakeValues touches it.
    preview_->SetEnabled(0);

    auto* gap = new KuiSpacer(0, 0);   // one spacer shared wherever the layout needs a stretch
    auto* printerRow = new KuiMargin(box(kRow, 2, {gap, new KuiLabel(labels.printer, 0, 1, 0, 0), printer_, gap}),
                                     0, 5, nullptr);
    auto* unitsRow = box(kRow, 2, {new KuiSpacer(3, 1), new KuiLabel(labels.units, 0, 1, 0, 0), units_});
    // An item's place in the list is its unit index: showValues selects by UnitIndex and
    // TakeValues hands the selected place to SelectUnit. The order of unitItems, UnitKey and the
    // list must therefore stay the same.
    for (int i = 0; i < 3; ++i)
        units_->AppendTextItem(labels.unitItems[i], KuiPrintSetup::UnitKey(i));
    units_->SetSelected(2, 1);

    auto* table = new KuiTable(1);
    table->AddRows(2);
    table->AddColumns(4);
    // captions and fields are parallel arrays, so a change to one needs the same change in the
    // other or a label ends up beside the wrong margin.
    const char* captions[2][2] = {{labels.top, labels.bottom}, {labels.left, labels.right}};
    KuiTextField* fields[2][2] = {{margins_[KuiMarginTop], margins_[KuiMarginBottom]},
                                  {margins_[KuiMarginLeft], margins_[KuiMarginRight]}};
    for (int r = 0; r < 2; ++r) {
        // Each pair fills two columns, the caption in 2 * pair and its field in the next. For r =
        // 1 and pair = 1 the label for the right margin goes to column 2 and its field to column
        // 3.
        for (int pair = 0; pair < 2; ++pair) {
            table->SetCell(r, 2 * pair, new KuiLabel(captions[r][pair], 0, 1, 0, 0));
            table->SetCell(r, 2 * pair + 1, fields[r][pair]);
        }
    }
    table->SetDefaultCellAttrib(new KuiCellAttrib(0, 3, 0, 2));
    auto* marginsFrame =
        new KuiMargin(box(kColumn, 0, {unitsRow, table, new KuiSpacer(4, 1)}), 4, 5, labels.margins);

    setup_ = held(new KuiPushButton(labels.setupButton, new PanelAction(this, KuiPrintSetupButton), 2, 0, 0));
    ok_ = held(new KuiPushButton(labels.ok, new PanelAction(this, KuiPrintOk), 2, 0, 0));
    cancel_ = held(new KuiPushButton(labels.cancel, new PanelAction(this, KuiPrintCancel), 2, 0, 0));
    auto* options = box(kColumn, 0, {new KuiSpacer(8, 1), setup_, gap, monochrome_, gap, preview_});
    auto* buttons = box(kRow, 2, {gap, ok_, gap, cancel_, gap});
    buttons->SetUniform(2);
    auto* middle = box(kRow, 2, {marginsFrame, new KuiSpacer(5, 1), options});

    // Completes the popup made at the start of build, in the order the rows stand in the list.
    for (KuiObject* child : std::initializer_list<KuiObject*>{printerRow, new KuiSeparator, new KuiMargin(middle, 0, 5, nullptr),
                                                              new KuiSpacer(5, 1), buttons})
        main->Append(child);
    popup_->SetDefaultButton(ok_);
    popup_->SetCancelButton(cancel_);
}

void KuiPrintSetupPanel::showValues()
{
    printer_->SetText(settings_.PrinterText());
    units_->SetSelected(settings_.UnitIndex(), 1);
    for (int which : {KuiMarginTop, KuiMarginBottom, KuiMarginLeft, KuiMarginRight})
        margins_[which]->SetText(settings_.MarginText(which));
    // The box gets exactly 1 or 0: a value that compares equal to "#t" checks it and every other
    // value clears it.
    monochrome_->SetChecked(KStrCaseCmp(settings_.MonochromeValue(), "#t") == 0 ? 1 : 0);
    popup_->SetTitle(settings_.Title());
}

// The unit goes over before the margin texts, so each SetMarginText call finds the unit chosen in
// the window already selected. The texts are passed on as typed, without a check here.
void KuiPrintSetupPanel::TakeValues()
{
    const int unit = units_->GetSelection(nullptr);
    // A negative selection means that no item is selected; the settings then keep their unit.
    if (unit >= 0)
        settings_.SelectUnit(unit);
    for (int which : {KuiMarginTop, KuiMarginBottom, KuiMarginLeft, KuiMarginRight})
        settings_.SetMarginText(which, margins_[which]->Text());
    settings_.SetMonochrome(monochrome_->IsChecked());
}

// Called by the controls' actions while Run is waiting in Open. The values are taken first so that
// Press works with what the window shows, and IsOpen is asked only afterwards because Press may
// end the panel.
void KuiPrintSetupPanel::Act(int code)
{
    TakeValues();
    settings_.Press(code);
    if (!settings_.IsOpen())
        popup_->Close();   // OK or Cancel ended the panel
}

void KuiPrintSetupPanel::Run()
{
    showValues();
    popup_->SetPlacement(2, 2);
    popup_->Open();
    // Runs however the popup ended, so edits are also taken when the window was closed without a
    // control calling Act.
    TakeValues();
}

// The settings own the panel and the panel keeps a reference to them, so the two share one
// lifetime. Later calls reuse the same window, and Run fills it again from the settings each time.
void KuiShowPrintSetupPanel(KuiPrintSetup& settings)
{
    if (!settings.View())
        settings.SetView(std::make_unique<KuiPrintSetupPanel>(settings));
    settings.View()->Run();
}
