// The print-setup panel of a UI canvas: the choices a user makes before the canvas prints (printer, unit,
// the four page margins, monochrome printing; print preview stays disabled) and the actions of its
// buttons. The canvas builds it on its first print set-up and keeps it, with its settings, until the canvas
// dies, so a second print shows what the first left.
//
// A new panel shows unit "Millimeters", margins "1.0", monochrome checked and preview disabled, with the
// labels of the process's language (Japanese when KLANG is "japanese" in any case, else English).
//
// The panel's window is drawn by a view (KuiSetPrintSetupView; the layer's own, kui_print_setup_panel.h,
// unless another is installed): Open hands the panel to it, and the view returns when the panel is closed.
// The view changes the settings through the setters and reports each button, list change and check switch
// with Press, which runs that control's action (KuiPrinterBtnAction). Without a view the panel cannot be
// shown: Open closes it at once and the set-up counts as cancelled.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_action.h"

#include <memory>

class KuiGraphics;
class KuiPrintSetup;
class KuiPrintSetupPanel;
class KuiWindow;

// Codes of the panel's controls (and of their actions).
enum : int {
    KuiPrintUnitsList = 0,    // the units list changed (nothing to do)
    KuiPrintOk = 1,
    KuiPrintCancel = 2,
    KuiPrintSetupButton = 4,
    KuiPrintMonochrome = 5,
};

// The margin fields, in the order the toolkit canvas takes them.
enum : int { KuiMarginTop = 0, KuiMarginBottom = 1, KuiMarginLeft = 2, KuiMarginRight = 3 };

struct KuiPrintSetupLabels {
    const char* title;          // the word before the document name
    const char* printer;
    const char* preview;
    const char* units;
    const char* unitItems[3];   // inches, centimetres, millimetres
    const char* top;
    const char* bottom;
    const char* left;
    const char* right;
    const char* margins;
    const char* setupButton;
    const char* monochrome;
    const char* ok;
    const char* cancel;
};

// The action of the panel's controls: OK and Cancel set the canvas's panel result (1 and 0) and close the
// panel; the set-up button runs the printer set-up; switching monochrome applies the print pen.
class KuiPrinterBtnAction : public KuiAction {
public:
    KuiPrinterBtnAction(KuiPrintSetup* panel, KuiGraphics* canvas, int code)
        : KuiAction(nullptr), panel_(panel), canvas_(canvas), code_(code)
    {
    }
    void Perform() override;
    int Code() const { return code_; }

private:
    KuiPrintSetup* panel_;   // not counted
    KuiGraphics* canvas_;    // not counted
    int code_;
};

// Shows the panel modally and returns when it has been closed.
using KuiPrintSetupView = void (*)(KuiPrintSetup& panel);
// Installs the view of print-setup panels (null: none).
void KuiSetPrintSetupView(KuiPrintSetupView view);
// The layer's own view: the panel's window built from UI objects.
KuiPrintSetupView KuiDefaultPrintSetupView();

class KuiPrintSetup {
public:
    explicit KuiPrintSetup(KuiGraphics* canvas);
    ~KuiPrintSetup();
    KuiPrintSetup(const KuiPrintSetup&) = delete;
    KuiPrintSetup& operator=(const KuiPrintSetup&) = delete;

    const KuiPrintSetupLabels& Labels() const { return *labels_; }
    const char* Title() const { return title_.Text(); }
    void SetTitle(const char* title) { title_.Assign(title); }
    const char* PrinterText() const { return printer_.Text(); }
    void SetPrinterText(const char* text) { printer_.Assign(text); }
    // The unit item keys "inch", "cm", "mm" and the selected one (2, millimetres, at first).
    static const char* UnitKey(int index);
    int UnitIndex() const { return unit_; }
    void SelectUnit(int index);
    // The units list's Scheme value: the selected key in parentheses, "(mm)".
    const char* UnitsValue() const { return unitsValue_.Text(); }
    const char* MarginText(int which) const { return margins_[which].Text(); }
    void SetMarginText(int which, const char* text) { margins_[which].Assign(text); }
    // The monochrome check box's Scheme value, "#t" or "#f".
    const char* MonochromeValue() const { return monochrome_ ? "#t" : "#f"; }
    void SetMonochrome(int checked) { monochrome_ = checked ? 1 : 0; }
    int IsPreviewEnabled() const { return 0; }
    int IsPreviewChecked() const { return 0; }
    // The placement the view gives the window (centred: 2, 2).
    int HorizontalPlacement() const { return 2; }
    int VerticalPlacement() const { return 2; }

    // Runs the action of a control (a KuiPrint... code).
    void Press(int code);
    void Open(KuiWindow* parent);
    void Close() { open_ = 0; }
    int IsOpen() const { return open_; }
    KuiWindow* Parent() const { return parent_; }
    // The window the layer's view built for this panel (kept with the settings), or null.
    KuiPrintSetupPanel* View() const { return view_.get(); }
    void SetView(std::unique_ptr<KuiPrintSetupPanel> view);

private:
    const KuiPrintSetupLabels* labels_;
    KString title_;
    KString printer_;
    int unit_ = 2;
    KString unitsValue_;
    KString margins_[4];
    int monochrome_ = 1;
    int open_ = 0;
    KuiWindow* parent_ = nullptr;
    KuiPrinterBtnAction* actions_[6] = {};   // by code; counted
    std::unique_ptr<KuiPrintSetupPanel> view_;
};
