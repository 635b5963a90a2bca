// KtcDialog: a toolkit dialog with a content area above a separator and a row of standard buttons chosen
// by flags (OK, Apply, Reset, Cancel; or Yes and No), labelled from a fixed table in Japanese or English by
// the process code set. Subclasses put their content in with SetContent and override the four actions;
// OK and Cancel hide the dialog (which ends a modal Show), Apply and Reset do nothing here. Closing the
// window counts as Cancel.
//
// Layout, top to bottom: the content panel (filling), a separator, a spacer of 5, the button row, a
// spacer of 5. The row: a stretching spacer of 5; OK (followed by a stretching spacer when it is the
// only button); a stretching spacer, Apply, a stretching spacer; Reset and a stretching spacer; Cancel and
// a spacer of 5 at its natural size.
#pragma once

#include "toolkit/ktk_window.h"

#include <string>

class KtkAlignPanel;
class KtkButton;
class KtkEvent;

enum : int {
    kKtcOk = 0x01,
    kKtcCancel = 0x02,
    kKtcApply = 0x04,
    kKtcReset = 0x08,
    kKtcYesNo = 0x10,
};

enum class KtcLabel { Ok, Cancel, Apply, Reset, Yes, No };

// The label of a standard button in the code set (Japanese when it has the bit 0x200).
const char* KtcButtonLabel(KtcLabel label, int codeSet);

class KtcDialog : public KtkDialog {
public:
    KtcDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal);

    virtual void OnOK();
    virtual void OnApply() {}
    virtual void OnReset() {}
    // The Cancel button's action (and a close from the frame). The toolkit's cancel-event handler stays
    // as the toolkit dialog has it: a standard button reports a click, never a cancel event.
    using KtkDialog::OnCancel;
    virtual void OnCancel();
    // A click (event kind 7) on one of the standard buttons runs its action.
    virtual void OnButton(KtkEvent* event);

    // The content goes into the content area, filling it.
    void SetContent(KtkObjectBase* object) override;
    // Also installs the callback on each standard button.
    KtkEventCallback SetCallback(KtkEventCallback function, void* data) override;
    void OnQueryClose(KtkEvent* event) override;
    void Hide() override;
    void Show() override;

    KtkButton* OkButton() const { return okButton_; }
    KtkButton* ApplyButton() const { return applyButton_; }
    KtkButton* ResetButton() const { return resetButton_; }
    KtkButton* CancelButton() const { return cancelButton_; }
    KtkAlignPanel* ContentPanel() const { return contentPanel_; }
    // The labels of the button row, left to right, joined by "|" (for checks of the layout).
    const std::string& ButtonRow() const { return buttonRow_; }
    // True between Show and Hide.
    bool IsShown() const { return shown_; }

private:
    KtkButton* addButton(KtkAlignPanel* row, const char* label);

    KtkButton* okButton_ = nullptr;
    KtkButton* applyButton_ = nullptr;
    KtkButton* resetButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkAlignPanel* framePanel_ = nullptr;
    KtkAlignPanel* contentPanel_ = nullptr;
    std::string buttonRow_;
    bool shown_ = false;
};

extern "C" {
KtcDialog* KtcNewDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal);
KtcDialog* KtcCreateDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal);
}
