/*
 * Keeps a one-line text in a buffer and in step with the widgets of the slots. User edits come in
 * through KuiTextFieldCallback and HandleEvent to ReplaceRange, which asks the type filter and
 * then the modification callback before it touches the buffer. SetText writes the widgets first
 * and takes the same ReplaceRange with both checks switched off. eventWidget_ is set only while an
 * event is handled, and Text then answers from that widget. Realize builds a widget from the
 * buffer and from settings held in members, so these may be set before a widget exists.
 */
#include "ui/kui_text_field.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_action.h"
#include "ui/kui_macro.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Null and "" both give a new array holding just the zero, so the result is never null. The caller
// owns it and frees it with delete[].
char* CopyText(const char* text)
{
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    char* copy = new char[n + 1];
    if (n > 0)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

// The toolkit's input mode for a field's input type.
int ToolkitInputMode(int type)
{
    // Types 1 to 4 become modes 2 to 5, so kLetters (3) gives 4; type 0 and values out of range
    // give 0.
    return type >= 1 && type <= 4 ? type + 1 : 0;
}

// Restores a field's input type and callback at the end of a scope.
class FilterOff {
public:
    FilterOff(std::int32_t& type, KuiModificationCallBack*& callback)
        : type_(type), callback_(callback), savedType_(type), savedCallback_(callback)
    {
        // The members are cleared through the references, so ReplaceRange finds neither filter nor
        // callback. The callback's count is untouched: the pointer is only set aside, and the
        // destructor puts it back even when an exception ends the scope.
        type_ = 0;
        callback_ = nullptr;
    }
    ~FilterOff()
    {
        type_ = savedType_;
        callback_ = savedCallback_;
    }
    FilterOff(const FilterOff&) = delete;
    FilterOff& operator=(const FilterOff&) = delete;

private:
    std::int32_t& type_;
    KuiModificationCallBack*& callback_;
    std::int32_t savedType_;
    KuiModificationCallBack* savedCallback_;
};

}  // namespace

// The initial text goes straight into the buffer, past the filter and the line cut of
// ReplaceRange, and it is not committed: value_ stays null.
KuiTextField::KuiTextField(const char* text, int columns, int readOnly, KuiAction* action, int switch4,
                           int switch32, int switch64, int commitModeArgument)
    : columns_(columns), commitMode_(commitModeArgument == 1 ? 0 : 1)
{
    SetAction(action);
    state_.Assign(kKuiTextEditable, readOnly == 0);
    state_.Assign(kKuiTextSwitch4, switch4);
    state_.Assign(kKuiTextSwitch32, switch32);
    state_.Assign(kKuiTextSwitch64, switch64);
    if (text != nullptr && *text != '\0')
        state_.buffer.InsertString(WString(text));
    state_.Changed();
}

KuiTextField::~KuiTextField()
{
    KuiReleaseRef(callback_);
}

KtkTextField* KuiTextField::Widget(int slot) const
{
    return static_cast<KtkTextField*>(widgets_.Widget(slot));
}

KtkTextField* KuiTextField::FirstTextWidget() const
{
    return static_cast<KtkTextField*>(widgets_.FirstWidget());
}

template <class F>
void KuiTextField::ForEachWidget(F f) const
{
    for (int slot = 0; slot < widgets_.Count(); ++slot)
        if (KtkTextField* widget = Widget(slot))
            f(widget);
}

const char* KuiTextField::Text()
{
    // The order matters: the event's widget first, then slot 0, then the buffer. The pointer
    // belongs to whichever answered, so a caller that goes on to change the text must copy it
    // first.
    if (eventWidget_ != nullptr)
        return eventWidget_->GetText();
    if (KtkTextField* widget = Widget(0))
        return widget->GetText();
    return state_.Bytes();
}

void KuiTextField::GetSelection(int* start, int* end)
{
    if (KtkTextField* widget = FirstTextWidget())
        widget->GetSelection(&selectionStart_, &selectionEnd_);
    // Without a widget the stored selection is used, and the text may have shrunk since it was
    // stored: 5 to 9 in a text of length 3 becomes 3 to 3.
    const int length = state_.buffer.Length();
    *start = selectionStart_ = std::clamp(selectionStart_, 0, length);
    *end = selectionEnd_ = std::clamp(selectionEnd_, 0, length);
}

const char* KuiTextField::SelectedText()
{
    int start = 0, end = 0;
    GetSelection(&start, &end);
    // The bytes stay owned by selected_, so the returned pointer lasts until the next call.
    selected_.reset(KuiBufferBytes(state_.buffer, std::min(start, end), std::abs(end - start)));
    return selected_.get();
}

void KuiTextField::SetSelection(int start, int end)
{
    const int length = state_.buffer.Length();
    // -1 must be resolved before the swap, which would otherwise take it for a start. With length
    // 9, (4, -1) selects 4 to 9, and (7, 3) selects 3 to 7.
    if (end == -1)
        end = length;
    if (end < start)
        std::swap(start, end);
    selectionStart_ = std::clamp(start, 0, length);
    selectionEnd_ = std::clamp(end, 0, length);
    ForEachWidget([&](KtkTextField* w) { w->SetSelection(selectionStart_, selectionEnd_); });
}

void KuiTextField::Deselect()
{
    selectionStart_ = selectionEnd_ = state_.buffer.Point();
    ForEachWidget([](KtkTextField* w) { w->CollapseSelection(); });
}

void KuiTextField::SetText(const char* text)
{
    // The text may be the committed value itself, which SetValue replaces: work on a copy.
    std::unique_ptr<char[]> copy(CopyText(text));
    FilterOff off(inputType_, callback_);
    ForEachWidget([&](KtkTextField* w) { w->SetText(copy.get()); });
    ReplaceRange(nullptr, 0, state_.buffer.Length(), copy.get(), static_cast<int>(std::strlen(copy.get())));
    // Comes last so that the modified bit ends up clear, whatever ReplaceRange did to it.
    SetValue(copy.get());
}

void KuiTextField::SetInputType(int type)
{
    inputType_ = type;
    ForEachWidget([&](KtkTextField* w) { w->SetInputMode(ToolkitInputMode(type)); });
}

void KuiTextField::SetEditable(int flag)
{
    // Only 1 makes the field editable; 2, for example, does not. The flag is kept for widgets that
    // Realize creates later.
    editable_ = flag == 1;
    const char* text = Text();
    std::unique_ptr<char[]> copy(CopyText(text));
    ForEachWidget([&](KtkTextField* w) {
        if (auto* peer = static_cast<KtkTextPeer*>(w->GetPeer()))
            peer->SetEditable(editable_);
        w->SetText(copy.get());
    });
}

void KuiTextField::SetModificationCallback(KuiModificationCallBack* callback)
{
    // The field holds a counted reference, which the destructor releases.
    KuiAssignRef(callback_, callback);
}

int KuiTextField::Activate(const char* text, int performAction)
{
    // Without a widget neither the text nor the action is touched, yet the recorder is still told.
    if (KtkTextField* widget = FirstTextWidget()) {
        SetText(text);
        if (performAction != 0) {
            widget->SetFocus();
            if (KuiAction* action = GetAction())
                action->Run();
        }
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(0, 0);
    return macro->Echoes() != 0 ? macro->OnFieldText(this, text, performAction) : 0;
}

void KuiTextField::SetCreateSwitch()
{
    // Read only when Realize creates a widget, so it has no effect on widgets that exist already.
    createSwitch_ = 1;
}

int KuiTextField::ReplaceRange(KtkTextField*, int start, int end, const char* text, int length)
{
    if (text == nullptr)
        length = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            length = i;   // one line only
            break;
        }
    }
    // A deletion has length 0 and skips the filter, so text can be removed even from a field of
    // type kNothing.
    if (inputType_ != kAnyText && length > 0 && AcceptText(WString(text, length)) == 0)
        return 0;
    // The callback sees the range as the caller gave it, not yet clamped, but the length after the
    // line cut: for "12\r\n34" it gets 2.
    if (callback_ != nullptr && callback_->Allow(start, end, text, length) == 0)
        return 0;
    WCharBuffer& buffer = state_.buffer;
    start = std::clamp(start, 0, buffer.Length());
    // The lower bound is start, so a reversed range turns into a plain insertion: 5 to 2 becomes 5
    // to 5.
    end = std::clamp(end, start, buffer.Length());
    buffer.SetPoint(start);
    buffer.Delete(end - start);
    const auto first = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
    // A single byte below 0x80 is its own character code. One from 0x80 up must go through WString
    // instead of being inserted as a code.
    if (length > 1 || (length == 1 && first >= 0x80))
        buffer.InsertString(WString(text, length));
    else if (length == 1)
        buffer.InsertChar(first);
    state_.Changed();
    return 1;
}

void KuiTextField::Commit()
{
    if (!state_.Has(kKuiTextModified))
        return;
    value_.reset(KuiBufferBytes(state_.buffer, 0, -1));
    state_.Clear(kKuiTextModified);
}

void KuiTextField::SetValue(const char* text)
{
    // Passing Value() back in leaves the array alone. Null is stored as "", so Value() is no
    // longer null after this call.
    if (text != value_.get())
        value_.reset(CopyText(text));
    state_.Clear(kKuiTextModified);
}

void KuiTextField::Revert()
{
    // SetText may be given value_ itself because it copies first. A value_ that is still null
    // empties the field.
    if (state_.Has(kKuiTextModified))
        SetText(value_.get());
}

// Compares the texts instead of reading the modified bit, so an edit that was typed and undone
// counts as no change. A null on either side equals "".
int KuiTextField::ValueChanged()
{
    const char* current = Text();
    const char* committed = value_ != nullptr ? value_.get() : "";
    return std::strcmp(current != nullptr ? current : "", committed) != 0;
}

int KuiTextField::FreeSlot(int slot, int release)
{
    // An action run from an event may free the slot of that very widget; without this, Text would
    // go on reading from it.
    if (eventWidget_ != nullptr && eventWidget_ == Widget(slot))
        eventWidget_ = nullptr;
    return KuiControl::FreeSlot(slot, release);
}

void KuiTextField::Realize(KtkObjectBase* parent, int slot)
{
    // Only a reserved slot gets a widget, so a second call for the same slot does nothing.
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    KtkTextField* widget = KtkCreateTextField(state_.Bytes(), std::max(columns_, 0), 0, 0, 1, createSwitch_ != 0 ? 0 : 1);
    if (widget == nullptr)
        return;
    if (auto* parentWidget = dynamic_cast<KtkWidgetBase*>(parent))
        widget->SetParent(parentWidget);
    widget->SetCallback(KuiTextFieldCallback, this);
    widgets_.SetWidget(slot, widget);
    if (!IsEnabled())
        widget->Disable();
    // Works through ForEachWidget, so the widget must be in its slot by now.
    SetInputType(inputType_);
    if (editable_ == 0)
        if (auto* peer = static_cast<KtkTextPeer*>(widget->GetPeer()))
            peer->SetEditable(0);
}

// ---- The input filter ------------------------------------------------------------------------------

int KuiTextField::AcceptChar(KuiWChar c)
{
    int s = 0, e = 0;
    GetSelection(&s, &e);
    WString all;
    state_.buffer.AllText(all);
    // Selected units are about to be replaced, so a sign, point or exponent among them does not
    // stand in the way of a new one.
    auto covers = [&](KuiWChar a, KuiWChar b) {   // the selection covers one of the two units
        for (int i = s; i < e; ++i)
            if (all.At(i) == a || all.At(i) == b)
                return true;
        return false;
    };
    auto holds = [&](KuiWChar a, KuiWChar b) { return all.Find(0, a) >= 0 || all.Find(0, b) >= 0; };
    const bool digit = c >= '0' && c <= '9';
    switch (inputType_) {
    case kAnyText:
        return 1;
    case kInteger:
        if (digit)
            return 1;
        // A sign goes only at the very start. In "-5" with the caret at 0 a '+' is refused; with
        // the '-' selected it is accepted.
        return (c == '+' || c == '-') && s == 0 && (!holds('+', '-') || covers('+', '-'));
    case kReal:
        if (digit)
            return 1;
        if (c == '+' || c == '-')
            return s == 0 || all.At(s - 1) == 'E' || all.At(s - 1) == 'e';
        if (c == '.')
            return !holds('.', '.') || covers('.', '.');
        if (c == 'E' || c == 'e')
            return s != 0 && (!holds('E', 'e') || covers('E', 'e'));
        return 0;
    case kLetters:
        // The bound comes first because isalpha is defined only for unsigned char values and EOF.
        return c <= 127 && (std::isalpha(c) != 0 || c == ' ' || c == '\t');
    default:
        return 0;
    }
}

int KuiTextField::AcceptText(const WString& text)
{
    // One refused unit refuses the whole text: "12a" put into an integer field inserts nothing.
    for (int i = 0; i < text.Length(); ++i)
        if (AcceptChar(text.At(i)) == 0)
            return 0;
    return 1;
}

// ---- Toolkit events --------------------------------------------------------------------------------

void KuiTextField::HandleEvent(KtkEvent* event)
{
    eventWidget_ = dynamic_cast<KtkTextField*>(event->target);
    KuiMacro* macro = KuiGetMacro();
    switch (event->kind) {
    case KtkEv::FocusIn:
    case KtkEv::FocusOut:
        KuiTextFocusEvent(this, event);
        // Remembers whether the focus has gone, for a TextCommit that follows; FocusIn resets it.
        focusLeft_ = event->kind == KtkEv::FocusOut;
        break;
    case KtkEv::TextCommit: {
        std::unique_ptr<char[]> text(CopyText(eventWidget_ != nullptr ? eventWidget_->GetText() : event->Text()));
        eventWidget_ = nullptr;   // the field's own text from here on
        SetText(text.get());
        // In commit mode 1 a commit that follows the loss of focus only stores the text: neither
        // recorder nor action hears of it. In mode 0 it goes on like any other commit.
        if (focusLeft_ == 1 && commitMode_ == 1) {
            focusLeft_ = 0;
            event->result = 1;
            break;
        }
        if (macro->IsRecording() != 0)
            macro->OnFieldText(this, text.get(), 1);
        if (KuiAction* action = GetAction()) {
            action->Run();
            event->result = 1;
        }
        break;
    }
    case KtkEv::TextChange: {
        const char* text = event->Text();
        // position.x and position.y carry the start and end of the range, value the length. A
        // refusal goes back to the toolkit as result 0.
        event->result = ReplaceRange(eventWidget_, event->position.x, event->position.y, text,
                                     text != nullptr ? event->value : 0);
        break;
    }
    default:
        break;
    }
    eventWidget_ = nullptr;
}

void KuiTextFieldCallback(void* field, KtkEvent* event)
{
    auto* base = static_cast<KuiBase*>(field);
    // KuiTextField::IsA compares pointers, so kTypeName itself must be passed, not an equal
    // string.
    if (base != nullptr && base->IsA(KuiTextField::kTypeName))
        static_cast<KuiTextField*>(base)->HandleEvent(event);
}
