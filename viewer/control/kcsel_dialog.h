// KCselDialog: the modal colour chooser of the board palette, with OK and Cancel below its panel
// (kcsel_panel.h). Choose runs it from a colour and answers through GetSelection: the chosen index after
// OK, -1 after Cancel or the window's close box.
#pragma once

#include "viewer/control/ktc_dialog.h"

class KCselPanel;
class KgrColorResource;

class KCselDialog final : public KtcDialog {
public:
    // The palette is not owned; it must outlive the dialog.
    explicit KCselDialog(KgrColorResource* palette);

    // Runs the dialog modally starting from the colour index current (-1 or any other negative index:
    // nothing chosen). Returns when the dialog is hidden.
    void Choose(int current);
    // Runs the dialog modally with nothing chosen.
    void Show() override;
    void OnCancel() override;
    int GetSelection() const;

    KCselPanel* Panel() const { return panel_; }
    KgrColorResource* Palette() const { return palette_; }

private:
    KCselPanel* panel_;
    KgrColorResource* palette_;
};
