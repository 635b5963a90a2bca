// The dialog with standard buttons: its layout, its label table and its button dispatch.
#include "viewer/control/ktc_dialog.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_spacer.h"

#include <new>

namespace {

// Japanese (Shift-JIS) and English labels, in the order of KtcLabel; " OK " has a blank on each side.
struct LabelPair {
    const char* japanese;
    const char* english;
};
// The enum's value is the index: KtcLabel::Reset is 3 and finds the fourth pair. A label added to
// the enum needs its pair at the same place here.
constexpr LabelPair kLabels[] = {
    {" OK ", " OK "},
    {"\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b", "Cancel"},   // キャンセル
    {"\x93\x4b\x97\x70", "Apply"},                            // 適用
    {"\x83\x8a\x83\x5a\x83\x62\x83\x67", "Reset"},            // リセット
    {"\x82\xcd\x82\xa2", "Yes"},                              // はい
    {"\x82\xa2\x82\xa2\x82\xa6", "No"},                       // いいえ
};

// addButton hands over the dialog as data, so the cast gives back the same pointer. OnButton is
// virtual, so a subclass's override gets the click.
void buttonCallback(void* data, KtkEvent* event)
{
    static_cast<KtcDialog*>(data)->OnButton(event);
}

KtkSpacer* spacer(int size)
{
    return KtkCreateSpacer(size);
}

} // namespace

const char* KtcButtonLabel(KtcLabel label, int codeSet)
{
    const LabelPair& pair = kLabels[static_cast<int>(label)];
    return (codeSet & 0x200) ? pair.japanese : pair.english;
}

KtcDialog::KtcDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal)
    : KtkDialog(title, position, size, modal)
{
    const int codeSet = KGetMbCodeSet();
    const bool yesNo = flags & kKtcYesNo;
    framePanel_ = KtkCreateAlignPanel(0, 0, nullptr);
    contentPanel_ = KtkCreateAlignPanel(0, 0, nullptr);
    KtkAlignPanel* row = KtkCreateAlignPanel(1, 4, nullptr);
    framePanel_->AddWithSpan(contentPanel_, KtkSpanBoth);
    framePanel_->AddWithSpan(KtkCreateSeparator(5, 1), KtkSpanWidth);
    framePanel_->AddWithSpan(spacer(5), KtkSpanWidth);
    framePanel_->AddWithSpan(row, KtkSpanWidth);
    framePanel_->AddWithSpan(spacer(5), KtkSpanWidth);

    row->AddWithSpan(spacer(5), KtkSpanWidth);
    if (flags & kKtcOk) {
        // kKtcYesNo changes labels alone: 0x13 gives Yes and No buttons that still run OnOK and
        // OnCancel, and 0x10 by itself makes no button.
        okButton_ = addButton(row, KtcButtonLabel(yesNo ? KtcLabel::Yes : KtcLabel::Ok, codeSet));
        // The mask drops kKtcYesNo, so a lone Yes is spaced like a lone OK: 0x11 & 0x0F is 1. With
        // 0x03 the result is 3 and Cancel follows directly.
        if ((flags & 0x0F) == kKtcOk)
            row->AddWithSpan(spacer(5), KtkSpanWidth);
    }
    if (flags & kKtcApply) {
        row->AddWithSpan(spacer(5), KtkSpanWidth);
        applyButton_ = addButton(row, KtcButtonLabel(KtcLabel::Apply, codeSet));
        row->AddWithSpan(spacer(5), KtkSpanWidth);
    }
    if (flags & kKtcReset) {
        resetButton_ = addButton(row, KtcButtonLabel(KtcLabel::Reset, codeSet));
        row->AddWithSpan(spacer(5), KtkSpanWidth);
    }
    if (flags & kKtcCancel) {
        cancelButton_ = addButton(row, KtcButtonLabel(yesNo ? KtcLabel::No : KtcLabel::Cancel, codeSet));
        row->AddWithSpan(spacer(5), KtkSpanNone);
    }
    // The base version is named because this class's SetContent adds to contentPanel_, which lies
    // inside framePanel_; an unqualified call would put the frame into its own child.
    KtkDialog::SetContent(framePanel_);
}

KtkButton* KtcDialog::addButton(KtkAlignPanel* row, const char* label)
{
    KtkButton* button = KtkCreateButton(label, 4);
    button->SetCallback(&buttonCallback, this);
    row->AddWithSpan(button, KtkSpanHeight);
    // With flags 0x03 in English the string becomes " OK |Cancel": no bar goes before the first
    // label, and the blanks of OK stay.
    buttonRow_ += (buttonRow_.empty() ? "" : "|") + std::string(label);
    return button;
}

// OnButton does nothing after the action, so an override that should close the dialog must call
// this one or Hide itself.
void KtcDialog::OnOK()
{
    Hide();
}

void KtcDialog::OnCancel()
{
    Hide();
}

void KtcDialog::OnButton(KtkEvent* event)
{
    if (!event || event->kind != KtkEv::Click)
        return;
    KtkEventHandler* target = event->target;
    // A button left out by the flags is null, so without the test on target an event with no
    // target would match the first missing button.
    if (target && target == okButton_)
        OnOK();
    else if (target && target == cancelButton_)
        OnCancel();
    else if (target && target == applyButton_)
        OnApply();
    else if (target && target == resetButton_)
        OnReset();
}

void KtcDialog::SetContent(KtkObjectBase* object)
{
    contentPanel_->AddWithSpan(object, KtkSpanBoth);
}

KtkEventCallback KtcDialog::SetCallback(KtkEventCallback function, void* data)
{
    // The caller gets the base dialog's result; what the buttons return is dropped.
    for (KtkButton* button : {okButton_, applyButton_, resetButton_, cancelButton_}) {
        if (button)
            button->SetCallback(function, data);
    }
    return KtkDialog::SetCallback(function, data);
}

void KtcDialog::OnQueryClose(KtkEvent* event)
{
    OnCancel();
    KtkDialog::OnQueryClose(event);
}

void KtcDialog::Hide()
{
    shown_ = false;
    KtkDialog::Hide();
}

void KtcDialog::Show()
{
    // Set before the base call: a modal Show returns after the dialog is hidden, and setting it
    // afterwards would undo the false from Hide.
    shown_ = true;
    KtkDialog::Show();
}

KtcDialog* KtcNewDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal)
{
    // Gives null when there is no memory for the object itself.
    return new (std::nothrow) KtcDialog(title, flags, position, size, modal);
}

KtcDialog* KtcCreateDialog(const char* title, int flags, const KgeoPoint* position, const KgeoPoint* size, int modal)
{
    return KtcNewDialog(title, flags, position, size, modal);
}
