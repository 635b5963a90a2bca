// The dialog with standard buttons: the button rows that the flags choose in either language, clicks
// reaching the four actions, and closing the window as Cancel.
#include "viewer/control/ktc_dialog.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_button.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the standard-button dialog through its button labels, its shown state and a recording
// subclass. CountingDialog adds one word for each action to a single string, so one comparison at
// the end checks both which actions ran and in what order. OK and Cancel also pass on to the base
// class, and the tests expect the window to be hidden afterwards; Apply and Reset only record.
class CountingDialog final : public KtcDialog {
public:
    explicit CountingDialog(int flags) : KtcDialog(nullptr, flags, nullptr, nullptr, 1) {}
    void OnOK() override
    {
        actions += "ok ";
        KtcDialog::OnOK();
    }
    void OnApply() override { actions += "apply "; }
    void OnReset() override { actions += "reset "; }
    void OnCancel() override
    {
        actions += "cancel ";
        KtcDialog::OnCancel();
    }
    std::string actions;
};

// Calls the button's own callback with its callback data, so no window event is needed. The button
// must not be null: the dialog's flags have to include it.
void click(KtkButton* button)
{
    KtkEvent event(KtkEv::Click);
    event.target = button;
    button->GetCallback()(button->GetCallbackData(), &event);
}

} // namespace

TEST(KtcDialog, FlagsChooseTheButtonRowInEitherLanguage)
{
    struct Case {
        int codeSet;
        int flags;
        const char* row;
    };
    // Yes/No wins when it is combined with OK and Cancel, and 0x0F gives all four standard buttons
    // in a fixed order. The Shift-JIS labels are written as byte escapes, so they do not depend on
    // the encoding of this source.
    const Case cases[] = {
        {KMbCodeSetPlain, kKtcOk | kKtcCancel, " OK |Cancel"},
        {KMbCodeSetPlain, kKtcYesNo | kKtcOk | kKtcCancel, "Yes|No"},
        {KMbCodeSetPlain, 0x0F, " OK |Apply|Reset|Cancel"},
        {KMbCodeSetPlain, kKtcOk, " OK "},
        {KMbCodeSetSjis, 0x0F, " OK |\x93\x4b\x97\x70|\x83\x8a\x83\x5a\x83\x62\x83\x67|"
                                "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b"},
        {KMbCodeSetSjis, kKtcYesNo | kKtcOk | kKtcCancel, "\x82\xcd\x82\xa2|\x82\xa2\x82\xa2\x82\xa6"},
    };
    for (const Case& c : cases) {
        // The code set is shared by the whole process, so it is put in place before the dialog is
        // created, and the reset after the loop keeps the last case from reaching other tests.
        KMbResetCodeSet(c.codeSet);
        KtcDialog* dialog = KtcCreateDialog("t", c.flags, nullptr, nullptr, 1);
        EXPECT_EQ(dialog->ButtonRow(), c.row) << c.flags;
        EXPECT_EQ(dialog->ApplyButton() != nullptr, (c.flags & kKtcApply) != 0);
        dialog->DeleteSelf();
    }
    KMbResetCodeSet();
}

TEST(KtcDialog, ClicksRunTheActionsAndCloseCancels)
{
    CountingDialog dialog(0x0F);
    dialog.Show();
    click(dialog.ApplyButton());
    click(dialog.ResetButton());
    EXPECT_TRUE(dialog.IsShown());
    click(dialog.OkButton());
    EXPECT_FALSE(dialog.IsShown());
    // OK has hidden the dialog; without showing it again the check after the close would pass even
    // if the close did nothing.
    dialog.Show();
    KtkEvent close(KtkEv::QueryClose);
    dialog.OnQueryClose(&close);
    EXPECT_FALSE(dialog.IsShown());
    KtkEvent press(KtkEv::ButtonPress);   // only clicks count
    press.target = dialog.OkButton();
    dialog.OnButton(&press);
    // A single "ok" shows that the button press was ignored, and "cancel" can only come from the
    // close request.
    EXPECT_EQ(dialog.actions, "apply reset ok cancel ");
}
