// KuiPrintSetupPanel: the window of a canvas's print-setup panel, built once from UI objects (a modal
// popup holding a framed column: the printer row, the unit list and the four margin fields in a table, the
// set-up button and the monochrome and preview check boxes, and OK and Cancel of equal size) and kept with
// the panel's settings. Run shows the settings, opens the popup modally and takes what the user changed
// back into the settings whenever a control acts and when the popup ends.
//
// KuiShowPrintSetupPanel is the view of print-setup panels that the layer installs (kui_print_setup.h).
#pragma once

class KuiCheckBox;
class KuiLabel;
class KuiOptionList;
class KuiPopup;
class KuiPrintSetup;
class KuiPushButton;
class KuiTextField;

class KuiPrintSetupPanel {
public:
    explicit KuiPrintSetupPanel(KuiPrintSetup& settings);
    ~KuiPrintSetupPanel();
    KuiPrintSetupPanel(const KuiPrintSetupPanel&) = delete;
    KuiPrintSetupPanel& operator=(const KuiPrintSetupPanel&) = delete;

    // Shows the settings and runs the popup until OK or Cancel closes it (or the user closes the window).
    void Run();
    // The user's values into the settings; then the control's action (a KuiPrint... code) when given.
    void TakeValues();
    void Act(int code);

    KuiPopup* Popup() const { return popup_; }
    KuiOptionList* Units() const { return units_; }
    KuiTextField* Margin(int which) const { return margins_[which]; }
    KuiCheckBox* Monochrome() const { return monochrome_; }
    KuiCheckBox* Preview() const { return preview_; }
    KuiPushButton* Ok() const { return ok_; }
    KuiPushButton* Cancel() const { return cancel_; }
    KuiPushButton* SetupButton() const { return setup_; }
    KuiLabel* Printer() const { return printer_; }

private:
    void build();
    void showValues();

    KuiPrintSetup& settings_;
    KuiPopup* popup_ = nullptr;           // the objects below are counted
    KuiLabel* printer_ = nullptr;
    KuiOptionList* units_ = nullptr;
    KuiTextField* margins_[4] = {};
    KuiCheckBox* monochrome_ = nullptr;
    KuiCheckBox* preview_ = nullptr;
    KuiPushButton* ok_ = nullptr;
    KuiPushButton* cancel_ = nullptr;
    KuiPushButton* setup_ = nullptr;
};

// Builds the panel's window the first time and runs it.
void KuiShowPrintSetupPanel(KuiPrintSetup& settings);
