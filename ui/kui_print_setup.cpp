// The print-setup panel: its labels, settings and the actions of its controls.
#include "ui/kui_print_setup.h"

#include "foundation/k_process_info.h"
#include "ui/kui_graphics.h"
#include "ui/kui_print_setup_panel.h"

namespace {

// The entries are matched to KuiPrintSetupLabels by position, and nearly all are plain strings, so
// a swapped pair would compile and show the wrong text. Both language tables must follow the
// struct's order.
constexpr KuiPrintSetupLabels kEnglish = {
    "Print",   "Printer: ", "Print Preview", "Units: ",          {"Inches", "Centimeters", "Millimeters"},
    "Top: ",   "Bottom: ",  "Left: ",        "Right:",           "Margins",
    "Setup Printer...",     "Monochrome",    "OK",               "Cancel"};

// The Japanese labels in the system's code set (Shift-JIS).
constexpr KuiPrintSetupLabels kJapanese = {
    "\x88\xf3\x8d\xfc",                                   // insatsu (print)
    "\x83\x76\x83\x8a\x83\x93\x83\x5e\x81\x5b",               // purinta (printer)
    "\x83\x76\x83\x8c\x83\x72\x83\x85\x81\x5b",               // purebyu (preview)
    "\x92\x50\x88\xca\x8c\x6e",                           // tan'ikei (units)
    {"\x82\x89\x82\x8e\x82\x83\x82\x88", "\x82\x83\x82\x8d", "\x82\x8d\x82\x8d"},  // full-width inch, cm, mm
    "\x8f\xe3",                                           // ue (top)
    "\x89\xba",                                           // shita (bottom)
    "\x8d\xb6",                                           // hidari (left)
    "\x89\x45",                                           // migi (right)
    "\x83\x7d\x81\x5b\x83\x57\x83\x93",                       // majin (margins)
    "\x83\x76\x83\x8a\x83\x93\x83\x5e\x82\xcc\x90\xdd\x92\xe8...",  // printer settings...
    "\x83\x82\x83\x6d\x83\x4e\x83\x8d",                       // monokuro (monochrome)
    "OK",
    "Cancel"};

// The order matches unitItems in the labels, so one index serves for both key and label.
constexpr const char* kUnitKeys[] = {"inch", "cm", "mm"};

// One view serves all panels; Open reads it at each call, so a change affects the next opening.
KuiPrintSetupView installedView = KuiShowPrintSetupPanel;

}  // namespace

void KuiSetPrintSetupView(KuiPrintSetupView view) { installedView = view; }

KuiPrintSetupView KuiDefaultPrintSetupView() { return KuiShowPrintSetupPanel; }

void KuiPrinterBtnAction::Perform()
{
    switch (code_) {
    case KuiPrintOk:
    case KuiPrintCancel:
        // The result is stored before the panel closes, so it is already there when Open returns
        // to its caller.
        if (canvas_)
            canvas_->SetPanelResult(code_ == KuiPrintOk ? 1 : 0);
        if (panel_)
            panel_->Close();
        break;
    case KuiPrintSetupButton:
        if (canvas_ && canvas_->Widget())
            canvas_->SetupPrinter();
        break;
    case KuiPrintMonochrome:
        if (canvas_)
            canvas_->ApplyPrintPen();
        break;
    default:
        break;
    }
}

KuiPrintSetup::KuiPrintSetup(KuiGraphics* canvas)
    : labels_(KStrCaseCmp(KProcessInfo::Language().Text(), "japanese") == 0 ? &kJapanese : &kEnglish)
{
    for (KString& margin : margins_)
        margin.Assign("1.0");
    // Called although unit_ already starts at 2, because it also builds the "(mm)" text.
    SelectUnit(2);
    // Code 3 belongs to no control, so its entry stays null and Press(3) does nothing.
    for (int code : {KuiPrintUnitsList, KuiPrintOk, KuiPrintCancel, KuiPrintSetupButton, KuiPrintMonochrome}) {
        actions_[code] = new KuiPrinterBtnAction(this, canvas, code);
        actions_[code]->AddRef();
    }
}

KuiPrintSetup::~KuiPrintSetup()
{
    view_.reset();   // the window first: its controls' actions run through this panel
    for (KuiPrinterBtnAction*& action : actions_)
        KuiReleaseRef(action);
}

const char* KuiPrintSetup::UnitKey(int index) { return index >= 0 && index < 3 ? kUnitKeys[index] : nullptr; }

void KuiPrintSetup::SelectUnit(int index)
{
    // An index outside 0 to 2 keeps both the old unit and its text, so the two cannot disagree.
    if (index < 0 || index > 2)
        return;
    unit_ = index;
    unitsValue_.Assign("(");
    unitsValue_.Append(kUnitKeys[index]);
    unitsValue_.Append(")");
}

void KuiPrintSetup::Press(int code)
{
    // The bound is the size of actions_; a new code above 5 needs a larger array as well as an
    // entry in the constructor's list.
    if (code >= 0 && code < 6 && actions_[code])
        actions_[code]->Run();
}

void KuiPrintSetup::Open(KuiWindow* parent)
{
    parent_ = parent;
    open_ = 1;
    // The view runs the panel to its end before returning, so IsOpen answers 1 only during this
    // call. Clearing open_ afterwards covers a view that returns without Close having been called.
    if (installedView)
        installedView(*this);
    open_ = 0;
}

// The panel takes ownership, and a window set earlier is destroyed here.
void KuiPrintSetup::SetView(std::unique_ptr<KuiPrintSetupPanel> view) { view_ = std::move(view); }
