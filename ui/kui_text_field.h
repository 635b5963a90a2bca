// KuiTextField ("kui-field"): the single-line text field of the UI layer. Realised once per session slot
// into a toolkit text field, it keeps its own copy of the text (KuiTextState) so that the text exists with
// or without a widget. It adds an input filter by type, a committed value with revert, a modification
// callback that may veto changes, and hooks to the macro recorder.
//
// The committed value changes only by SetText, SetValue and Commit; the modified bit tells whether the
// buffer differs from it. While a toolkit event of one of its widgets is handled, that widget's text is
// the field's text.
#pragma once

#include "ui/kui_control.h"
#include "ui/kui_text_state.h"

class KtkEvent;
class KtkTextField;

class KuiTextField : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-field";
    // Input types: 0 any text, 1 integer, 2 real number, 3 letters and blanks, 4 nothing.
    enum : int { kAnyText = 0, kInteger = 1, kReal = 2, kLetters = 3, kNothing = 4 };

    // commitModeArgument 1 gives commit mode 0, anything else 1.
    KuiTextField(const char* text, int columns, int readOnly, KuiAction* action, int switch4, int switch32,
                 int switch64, int commitModeArgument);
    ~KuiTextField() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    const char* SchemeValue() override { return Text(); }
    virtual const char* Text();
    int FreeSlot(int slot, int release) override;
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual void GetSelection(int* start, int* end);
    virtual const char* SelectedText();
    // end -1: the end of the text.
    virtual void SetSelection(int start, int end);
    virtual void Deselect();
    // Replaces the whole text without the callback and the filter, and makes it the committed value.
    virtual void SetText(const char* text);
    virtual void SetInputType(int type);
    virtual void SetEditable(int flag);
    virtual void SetModificationCallback(KuiModificationCallBack* callback);
    // With a widget: sets the text and, when performAction is non-zero, activates the widget and performs
    // the action; then tells the recorder. Answers the recorder's hook, or 0.
    virtual int Activate(const char* text, int performAction);
    virtual void SetCreateSwitch();
    // Replaces [start, end) of the buffer by text cut at its first line end, when the filter and the
    // modification callback allow it; 1 when done, 0 when refused.
    virtual int ReplaceRange(KtkTextField* widget, int start, int end, const char* text, int length);
    virtual void Commit();
    // The committed text. The integer value of a control (KuiBase::SetValue) stays reachable and means
    // nothing to a text field: the two are overloads, not one replacing the other.
    using KuiControl::SetValue;
    virtual void SetValue(const char* text);
    virtual const char* Value() const { return value_.get(); }
    virtual void Revert();
    virtual int ValueChanged();

    // The input filter of the field's type, against the first widget's selection and the current text.
    int AcceptChar(KuiWChar c);
    int AcceptText(const WString& text);

    // For the toolkit callback.
    void HandleEvent(KtkEvent* event);
    int InputType() const { return inputType_; }
    int IsEditable() const { return editable_; }
    int CommitMode() const { return commitMode_; }
    const KuiTextState& State() const { return state_; }

private:
    KtkTextField* Widget(int slot) const;
    KtkTextField* FirstTextWidget() const;
    template <class F>
    void ForEachWidget(F f) const;

    KuiTextState state_;
    std::unique_ptr<char[]> selected_;
    std::unique_ptr<char[]> value_;
    std::int32_t inputType_ = kAnyText;
    KuiModificationCallBack* callback_ = nullptr;   // counted
    std::int32_t columns_;
    std::int32_t selectionStart_ = 0;
    std::int32_t selectionEnd_ = 0;
    std::int32_t editable_ = 1;
    std::int32_t commitMode_;
    std::int32_t focusLeft_ = 0;
    std::int32_t createSwitch_ = 0;
    KtkTextField* eventWidget_ = nullptr;
};

// The toolkit callback of a text field's widgets (data: the field).
void KuiTextFieldCallback(void* field, KtkEvent* event);
