// KuiPushButton and KuiCheckBox: the two button controls. Each shows a text label or a UI bitmap, realises
// as a toolkit push button or check box with the control callback, and runs its activation action when the
// user pushes it or changes its state; a program's Press or SetCheckedAndNotify runs it from the message
// loop instead. A push button is a text button or a bitmap button for its whole life: SetLabel on a bitmap
// button changes its widgets' labels, but a later realisation still shows the bitmap. The pressed flag,
// the click-while-pressed flag, the tooltip and the check state are replayed onto every widget made later.
//
// Pressed: a pressed push button ignores clicks (the toolkit's latch) unless click-while-pressed is set,
// and the program cannot press it either.
#pragma once

#include "ui/kui_control.h"
#include "ui/kui_text_lines.h"

class KtkButton;
class KuiBitmap;

// The character after the first '&' of the text ("&&" gives '&'); NUL without one or when '&' ends it.
char KuiMnemonicChar(const char* text);
// The act-on-press flags of toolkit buttons and grids; the getter answers the buttons' flag.
void KuiSetButtonActionOnPress(int flag);
int KuiGetButtonActionOnPress();

class KuiPushButton : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-pushbutton";

    // alignment: 0 left, 3 right, anything else centre; mode: the toolkit button's toggle mode.
    KuiPushButton(const char* label, KuiAction* action, int alignment, int mode, int keptValue);
    KuiPushButton(KuiBitmap* bitmap, KuiAction* action, int alignment, int mode, int keptValue);
    ~KuiPushButton() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    // "" while pressed (the first widget's state, or the flag unrealised), else null.
    const char* SchemeValue() override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // The slot's widget when the key text is the mnemonic (any case).
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override;

    virtual int SetPressed(int flag);
    virtual int SetLabel(const char* text);
    virtual int SetToolTip(const char* text);
    // The program's press: the first widget focused and the action run from the message loop, unless the
    // button is pressed. Answers the macro recorder's hook.
    virtual int Press();
    virtual void SetPressedFlag(int flag) { SetPressed(flag); }
    virtual int SetClickWhilePressed(int flag);

    const char* Label() const { return label_.Text(); }
    KuiBitmap* Bitmap() const { return bitmap_; }
    char Mnemonic() const { return mnemonic_; }
    int IsPressed() const { return pressed_; }
    int KeptValue() const { return keptValue_; }

private:
    // The widget's latch and state from the pressed and click-while-pressed flags.
    void applyPressed(KtkButton* button) const;
    template <class F>
    int forEachButton(F f);

    KuiTextLines label_;            // every line end kept as CR LF
    KuiBitmap* bitmap_ = nullptr;   // counted
    std::int32_t alignment_;
    std::int32_t mode_;
    std::int32_t keptValue_;
    char mnemonic_;
    std::int32_t pressed_ = 0;
    std::int32_t clickWhilePressed_ = 0;
    KString tooltip_;
    bool hasTooltip_ = false;
};

class KuiCheckBox : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-checkbox";

    KuiCheckBox(const char* label, KuiAction* action, int state);
    KuiCheckBox(KuiBitmap* bitmap, KuiAction* action, int state);
    ~KuiCheckBox() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    const char* SchemeValue() override { return state_ ? "#t" : "#f"; }
    void Realize(KtkObjectBase* parent, int slot) override;
    // Every widget follows (the control callback copies a clicked widget's state through it).
    void SetChecked(int state) override;

    virtual int IsChecked() const { return state_ ? 1 : 0; }
    // The program's change: the first widget focused and the action run from the message loop. Answers
    // the macro recorder's hook.
    virtual int SetCheckedAndNotify(int state);
    virtual int Toggle();

    const char* Label() const { return hasLabel_ ? label_.Text() : nullptr; }

private:
    KuiBitmap* bitmap_ = nullptr;   // counted
    KString label_;
    bool hasLabel_ = false;
    std::int32_t state_;
};
