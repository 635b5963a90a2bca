// The colour chooser dialog: its start, its result and Cancel.
#include "viewer/control/kcsel_dialog.h"

#include "viewer/control/kcsel_panel.h"

// Wraps one KCselPanel in a modal dialog and keeps no selection itself: Choose and Show preset the
// panel before the base dialog runs, OnCancel resets it to -1, and GetSelection reads it
// afterwards.
KCselDialog::KCselDialog(KgrColorResource* palette)
    : KtcDialog(nullptr, kKtcOk | kKtcCancel, nullptr, nullptr, 1), panel_(new KCselPanel(palette)), palette_(palette)
{
    SetContent(panel_);
}

void KCselDialog::Choose(int current)
{
    panel_->SetSelection(current < 0 ? -1 : current);
    KtcDialog::Show();
}

void KCselDialog::Show()
{
    panel_->SetSelection(-1);
    KtcDialog::Show();
}

void KCselDialog::OnCancel()
{
    panel_->SetSelection(-1);
    KtcDialog::OnCancel();
}

int KCselDialog::GetSelection() const { return panel_->GetSelection(); }
