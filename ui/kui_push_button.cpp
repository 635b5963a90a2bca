// Push buttons and check boxes.
#include "ui/kui_push_button.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_session.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_layout.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

#include <cstring>

// "E&xit" gives 'x'. Reading amp[1] stays inside the text, since at worst it is the terminating
// NUL, which then means no mnemonic.
char KuiMnemonicChar(const char* text)
{
    const char* amp = text ? std::strchr(text, '&') : nullptr;
    return amp ? amp[1] : '\0';
}

// Sets both flags together. The getter reads only the buttons' flag, so its answer speaks for the
// grids as long as both are set through here.
void KuiSetButtonActionOnPress(int flag)
{
    KtkSetButtonActionOnPress(flag);
    KtkGridSetButtonActionOnPress(flag);
}

int KuiGetButtonActionOnPress() { return KtkGetButtonActionOnPress(); }

// ---- KuiPushButton ----

KuiPushButton::KuiPushButton(const char* label, KuiAction* action, int alignment, int mode, int keptValue)
    : label_(label), alignment_(alignment), mode_(mode), keptValue_(keptValue),
      mnemonic_(KuiMnemonicChar(label))
{
    SetAction(action);
}

// Takes a reference to the bitmap, which the destructor gives back. Realize chooses the kind of
// button by this pointer, not by the label.
KuiPushButton::KuiPushButton(KuiBitmap* bitmap, KuiAction* action, int alignment, int mode, int keptValue)
    : label_(""), bitmap_(KuiAddRef(bitmap)), alignment_(alignment), mode_(mode), keptValue_(keptValue),
      mnemonic_('\0')
{
    SetAction(action);
}

KuiPushButton::~KuiPushButton() { KuiReleaseRef(bitmap_); }

// Slots without a widget are skipped, but the answer is the number of slots, not of buttons
// reached. The setters built on this return that number too.
template <class F>
int KuiPushButton::forEachButton(F f)
{
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            f(static_cast<KtkButton*>(widget));
    }
    return widgets_.Count();
}

// Once a widget exists its own state decides, even where pressed_ differs; a state other than 1
// counts as not pressed.
const char* KuiPushButton::SchemeValue()
{
    KtkObjectBase* first = widgets_.FirstWidget();
    const int pressed = first ? static_cast<KtkButton*>(first)->GetState() == 1 : pressed_;
    return pressed ? "" : nullptr;
}

void KuiPushButton::applyPressed(KtkButton* button) const
{
    // The toolkit's latch ignores clicks; a button that must still take them is shown pressed unlatched.
    if (pressed_ && clickWhilePressed_) {
        button->SetLatched(0);
        button->SetState(1);
    } else {
        // Covers both other cases: pressed without click-while-pressed latches the button, and not
        // pressed takes the latch off.
        button->SetLatched(pressed_);
    }
}

// Acts only on a reserved slot, so a repeated call makes no second widget. If the toolkit gives no
// button, the slot is left as it was.
void KuiPushButton::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    const int alignment = KuiToolkitHorizontal(alignment_);
    KtkButton* button = nullptr;
    {
        // The inner block ends the style scope right after creation, so the calls below run
        // outside it.
        KuiWidgetStyleScope style(*this);
        button = bitmap_ ? KtkCreateBitmapButton(bitmap_->CreateWidget(), alignment)
                         : KtkCreateButton(label_.Text(), alignment);
    }
    if (!button)
        return;
    button->SetCallback(KuiControlCallback, this);
    widgets_.SetWidget(slot, button);
    if (!IsEnabled())
        button->Disable();
    if (hasTooltip_)
        button->SetToolTip(tooltip_.Text());
    button->SetToggle(mode_);
    // A new button with neither flag set needs no latch call.
    if (pressed_ || clickWhilePressed_)
        applyPressed(button);
}

KtkObjectBase* KuiPushButton::FindKeyTarget(int slot, const char* key)
{
    const char mnemonic[2] = {mnemonic_, '\0'};
    return KuiTextMatches(KString(mnemonic), key ? key : "") ? widgets_.Widget(slot) : nullptr;
}

// The flag is stored before the widgets are visited because applyPressed reads it from the member;
// slots realised later get it in Realize.
int KuiPushButton::SetPressed(int flag)
{
    pressed_ = flag;
    return forEachButton([this](KtkButton* button) { applyPressed(button); });
}

int KuiPushButton::SetLabel(const char* text)
{
    label_.SetText(text);
    // The mnemonic must follow the new text, or FindKeyTarget would go on matching the old letter.
    mnemonic_ = KuiMnemonicChar(text);
    return forEachButton([text](KtkButton* button) { button->SetLabel(text); });
}

int KuiPushButton::SetToolTip(const char* text)
{
    tooltip_.Assign(text);
    // Keeps "no tooltip" apart from an empty one: after a null text Realize sets no tooltip on new
    // widgets, while existing ones are handed the null at once.
    hasTooltip_ = text != nullptr;
    return forEachButton([text](KtkButton* button) { button->SetToolTip(text); });
}

int KuiPushButton::SetClickWhilePressed(int flag)
{
    clickWhilePressed_ = flag;
    return forEachButton([this](KtkButton* button) { applyPressed(button); });
}

int KuiPushButton::Press()
{
    // pressed_ alone blocks the press; click-while-pressed does not lift that. Without a widget no
    // action is queued either, yet the macro recorder below is still told, and its hook answers
    // only when the recorder echoes.
    if (KtkObjectBase* first = widgets_.FirstWidget(); first && !pressed_) {
        first->SetFocus();
        KuiDeferAction(GetAction());
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    return macro->Echoes() ? macro->OnPushButton(this) : 0;
}

// ---- KuiCheckBox ----

KuiCheckBox::KuiCheckBox(const char* label, KuiAction* action, int state)
    : label_(label), hasLabel_(label != nullptr), state_(state)
{
    SetAction(action);
}

// hasLabel_ stays false, so Label answers null for a bitmap check box, as it does for one made
// with a null label.
KuiCheckBox::KuiCheckBox(KuiBitmap* bitmap, KuiAction* action, int state) : bitmap_(KuiAddRef(bitmap)), state_(state)
{
    SetAction(action);
}

KuiCheckBox::~KuiCheckBox() { KuiReleaseRef(bitmap_); }

void KuiCheckBox::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    KtkCheckBox* box = bitmap_ ? KtkCreateBitmapCheckBox(bitmap_->CreateWidget(), 4) : KtkCreateCheckBox(Label(), 4);
    if (!box)
        return;
    box->SetCallback(KuiControlCallback, this);
    widgets_.SetWidget(slot, box);
    if (!IsEnabled())
        box->Disable();
    if (IsChecked())
        box->SetState(1);
}

// Stores the state as given, while IsChecked reduces it to 0 or 1. It runs no action, so the
// control callback can use it to copy a widget's state.
void KuiCheckBox::SetChecked(int state)
{
    state_ = state;
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            static_cast<KtkButton*>(widget)->SetState(state);
    }
}

// The action is queued even when the state is the same as before, unlike
// KuiScaleBar::SetValueAndNotify, which compares first.
int KuiCheckBox::SetCheckedAndNotify(int state)
{
    SetChecked(state);
    if (KtkObjectBase* first = widgets_.FirstWidget()) {
        first->SetFocus();
        KuiDeferAction(GetAction());
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    return macro->Echoes() ? macro->OnCheckBox(this, state) : 0;
}

// Any nonzero state turns to 0, so a state of 2 becomes 0 and then 1. No action runs and the focus
// stays where it is.
int KuiCheckBox::Toggle()
{
    SetChecked(state_ == 0 ? 1 : 0);
    return widgets_.Count();
}
