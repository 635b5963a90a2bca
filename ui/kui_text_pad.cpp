// The text pad: construction, realisation, caret, selection, editing and the toolkit callback. Files and
// marked ranges: kui_text_pad_files.cpp.
#include "ui/kui_text_pad.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_action.h"
#include "ui/kui_macro.h"
#include "ui/kui_statics.h"

#include <algorithm>
#include <cstring>
#include <ostream>

// Drops a carriage return only when a line feed follows it within length; a lone one, or one that
// is the last byte, stays: "a\r\nb\r" becomes "a\nb\r". A length of 0 or less gives an empty
// string, and text is not read.
std::string KuiTextWithoutCarriageReturns(const char* text, int length)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

namespace {

// The way back, from the buffer's line ends to the widget's: "a\nb" becomes "a\r\nb", and null
// gives an empty string. The input must hold bare line feeds, since a carriage return already
// there would be doubled.
std::string WithCarriageReturns(const char* text)
{
    std::string out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
    return out;
}

}  // namespace

KuiTextPad::KuiTextPad(int rows, int columns, int switch32, int switch64, int readOnly) : rows_(rows), columns_(columns)
{
    state_.Assign(kKuiTextSwitch32, switch32);
    state_.Assign(kKuiTextSwitch64, switch64);
    state_.Assign(kKuiTextReadOnly, readOnly);
    // The pad keeps a colour of its own, copied at construction; focusItem_ stays null when there
    // is none to copy.
    if (KuiColor* focusItem = GetFocusItem())
        focusItem_ = std::make_unique<KuiColor>(*focusItem);
}

// The two actions are held by reference since SetReturnAction and SetDoubleClickAction, and those
// references end here.
KuiTextPad::~KuiTextPad()
{
    ClearMarks();
    KuiReleaseRef(returnAction_);
    KuiReleaseRef(doubleClickAction_);
}

KtkMultiLineField* KuiTextPad::FirstWidget() const
{
    // While an event is handled its widget goes before the first slot's, so an action that asks
    // for caret, selection or text gets the answer for the widget the user is working in.
    return eventWidget_ != nullptr ? eventWidget_ : static_cast<KtkMultiLineField*>(widgets_.FirstWidget());
}

int KuiTextPad::FreeSlot(int slot, int release)
{
    // An action may free the slot of the widget whose event is still being handled; FirstWidget
    // must not hand out that widget afterwards.
    if (eventWidget_ != nullptr && eventWidget_ == widgets_.Widget(slot))
        eventWidget_ = nullptr;
    return KuiControl::FreeSlot(slot, release);
}

void KuiTextPad::Realize(KtkObjectBase* parent, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    // A size is x by y, so columns come before rows.
    const KgeoPoint size{columns_, rows_};
    KtkMultiLineField* widget = KtkCreateMultiLineField("", &size, !IsReadOnly(), state_.Has(kKuiTextSwitch32),
                                                        state_.Has(kKuiTextSwitch64));
    if (widget == nullptr)
        return;
    if (auto* parentWidget = dynamic_cast<KtkWidgetBase*>(parent))
        widget->SetParent(parentWidget);
    widget->SetCallback(KuiTextPadCallback, this);
    // The widget is created empty and filled here, because the buffer's bare line feeds must first
    // become CR LF.
    widget->InsertAt(WithCarriageReturns(state_.Bytes()).c_str(), 0);
    widget->SetCaret(state_.buffer.Point());
    widgets_.SetWidget(slot, widget);
    if (!IsEnabled())
        widget->Disable();
}

void KuiTextPad::SetSize(int rows, int columns)
{
    // Kept as well as passed on, so that a widget realised later gets the same size.
    rows_ = rows;
    columns_ = columns;
    ForEachWidget([&](KtkMultiLineField* w) { w->SetSize(columns, rows); });
}

KuiBase* KuiTextPad::SetAction(KuiAction* action)
{
    // The general action of a pad is its return action, the one a TextCommit event runs.
    SetReturnAction(action);
    return this;
}

void KuiTextPad::SetReturnAction(KuiAction* action)
{
    KuiHoldAction(returnAction_, action, this);
}

void KuiTextPad::SetDoubleClickAction(KuiAction* action)
{
    KuiHoldAction(doubleClickAction_, action, this);
}

void KuiTextPad::SetSwitch(int which)
{
    // 1 and 0 choose the two bits and other values are ignored. Realize reads the bits when it
    // creates a widget, so widgets that exist already keep what they were created with.
    if (which == 1)
        state_.Set(kKuiTextSwitch64);
    else if (which == 0)
        state_.Set(kKuiTextSwitch32);
}

void KuiTextPad::ClearSwitch(int which)
{
    if (which == 1)
        state_.Clear(kKuiTextSwitch64);
    else if (which == 0)
        state_.Clear(kKuiTextSwitch32);
}

// ---- Text, caret and selection ---------------------------------------------------------------------

const char* KuiTextPad::Text()
{
    if (KtkMultiLineField* widget = FirstWidget()) {
        const char* text = widget->GetText();
        const std::string plain = KuiTextWithoutCarriageReturns(text, static_cast<int>(std::strlen(text)));
        // The stripped text lives in whole_, so the pointer lasts until the next call that finds a
        // widget. The size plus one takes the closing zero along.
        whole_.reset(new char[plain.size() + 1]);
        std::memcpy(whole_.get(), plain.c_str(), plain.size() + 1);
        return whole_.get();
    }
    return state_.Bytes();
}

const char* KuiTextPad::SelectedText()
{
    int start = 0, end = 0;
    GetSelection(&start, &end);
    // min and abs also accept a selection whose end comes first: 8 to 3 reads 5 from 3. The result
    // lasts until the next call.
    selected_.reset(KuiBufferBytes(state_.buffer, std::min(start, end), std::abs(end - start)));
    return selected_.get();
}

// The buffer tells line numbers only for its point, so the point is moved there and put back. It
// must be put back because it is the caret position of a pad without a widget.
int KuiTextPad::LineOf(int position)
{
    WCharBuffer& b = state_.buffer;
    const int saved = b.Point();
    b.SetPoint(position);
    const int line = b.LineNumber();
    b.SetPoint(saved);
    return line;
}

int KuiTextPad::ColumnOf(int position)
{
    WCharBuffer& b = state_.buffer;
    const int saved = b.Point();
    b.SetPoint(position);
    const int column = b.Column();
    b.SetPoint(saved);
    return column;
}

int KuiTextPad::LastLineNumber()
{
    return state_.buffer.LastLineNumber();
}

int KuiTextPad::PositionOf(int row, int column)
{
    WCharBuffer& b = state_.buffer;
    const int saved = b.Point();
    // GotoRowColumn moves the point as well as answering the position, hence the saved point here
    // too.
    const int position = b.GotoRowColumn(row, column);
    b.SetPoint(saved);
    return position;
}

int KuiTextPad::CaretPosition()
{
    if (KtkMultiLineField* widget = FirstWidget()) {
        int start = 0, end = 0;
        widget->GetSelection(&start, &end);
        // The start of the widget's selection stands for the caret, so with a range selected this
        // is the range's beginning.
        return start;
    }
    return state_.buffer.Point();
}

void KuiTextPad::GetSelection(int* start, int* end)
{
    // The widget's own answer is passed on without storing it; selectionStart_ and selectionEnd_
    // count only while there is no widget.
    if (KtkMultiLineField* widget = FirstWidget()) {
        widget->GetSelection(start, end);
        return;
    }
    const int length = Length();
    *start = selectionStart_ = std::clamp(selectionStart_, 0, length);
    *end = selectionEnd_ = std::clamp(selectionEnd_, 0, length);
}

void KuiTextPad::SetSelection(int start, int end)
{
    const int length = Length();
    // Resolved before the swap, or -1 would become the start. With length 12, (4, -1) selects 4 to
    // 12.
    if (end == -1)
        end = length;
    if (end < start)
        std::swap(start, end);
    selectionStart_ = std::clamp(start, 0, length);
    selectionEnd_ = std::clamp(end, 0, length);
    if (KtkMultiLineField* widget = FirstWidget())
        widget->SetSelection(selectionStart_, selectionEnd_);
}

void KuiTextPad::SelectRange(int start, int end, int caretAtEnd)
{
    if (end < start)
        std::swap(start, end);
    selectionStart_ = start;
    selectionEnd_ = end;
    const int caret = state_.buffer.SetPoint(caretAtEnd != 0 ? end : start);
    SetCaret(caret);
    // Must come after SetCaret, which ends in Deselect and would collapse the selection again.
    SetSelection(start, end);
}

void KuiTextPad::SelectAll()
{
    selectionStart_ = 0;
    selectionEnd_ = Length();
    if (KtkMultiLineField* widget = FirstWidget())
        widget->SelectAll();
}

void KuiTextPad::Deselect()
{
    // Read before the widget collapses its selection, so the stored selection falls on the start
    // of the old one.
    selectionStart_ = selectionEnd_ = CaretPosition();
    if (KtkMultiLineField* widget = FirstWidget())
        widget->CollapseSelection();
}

void KuiTextPad::SetCaret(int position)
{
    // The widget gets the position the buffer answers, not the one asked for, so both stand at the
    // same place. Deselect follows, so a caller that wants a selection must set it afterwards.
    const int caret = state_.buffer.SetPoint(position);
    if (KtkMultiLineField* widget = FirstWidget())
        widget->SetCaret(caret);
    Deselect();
}

void KuiTextPad::SetCaretRowColumn(int column, int line)
{
    WCharBuffer& b = state_.buffer;
    b.GotoLine(std::clamp(line, 0, b.LastLineNumber()));
    const int start = b.Point();
    const int length = b.CurrentLineLength();
    b.SetPoint(start + std::clamp(column, 0, length));
    if (KtkMultiLineField* widget = FirstWidget())
        widget->SetCaret(b.Point());
    Deselect();
}

void KuiTextPad::CaretToTextStart()
{
    SetCaret(0);
}

void KuiTextPad::CaretToTextEnd()
{
    SetCaret(Length());
}

void KuiTextPad::CaretToLineStart()
{
    // LineStart works from the buffer's point, which need not follow a caret the user moved in the
    // widget, so the point is set first. CaretToLineEnd does the same.
    state_.buffer.SetPoint(CaretPosition());
    SetCaret(state_.buffer.LineStart());
}

void KuiTextPad::CaretToLineEnd()
{
    state_.buffer.SetPoint(CaretPosition());
    SetCaret(state_.buffer.LineEnd());
}

void KuiTextPad::ScrollLineUp() { if (auto* w = FirstWidget()) w->ScrollLineUp(); }
void KuiTextPad::ScrollLineDown() { if (auto* w = FirstWidget()) w->ScrollLineDown(); }
void KuiTextPad::PageUp() { if (auto* w = FirstWidget()) w->ScrollPageUp(); }
void KuiTextPad::PageDown() { if (auto* w = FirstWidget()) w->ScrollPageDown(); }
void KuiTextPad::ScrollLeft() { if (auto* w = FirstWidget()) w->ScrollCharLeft(); }
void KuiTextPad::ScrollRight() { if (auto* w = FirstWidget()) w->ScrollCharRight(); }
void KuiTextPad::PageLeft() { if (auto* w = FirstWidget()) w->ScrollPageLeft(); }
void KuiTextPad::PageRight() { if (auto* w = FirstWidget()) w->ScrollPageRight(); }

void KuiTextPad::ScrollToLine(int line)
{
    // Needs a widget, as scrolling has no counterpart in the buffer. PositionOf leaves the
    // buffer's point where it was.
    if (KtkMultiLineField* widget = FirstWidget())
        widget->ScrollToPosition(PositionOf(line, 0));
}

// ---- Editing ---------------------------------------------------------------------------------------

void KuiTextPad::ReplaceBuffer(KtkMultiLineField*, int start, int end, const char* text, int length)
{
    WCharBuffer& b = state_.buffer;
    // The bounds come in this order so that a reversed range becomes an insertion at start: 6 to 2
    // is handled as 6 to 6. The buffer alone changes here; the callers see to the widgets.
    start = std::clamp(start, 0, b.Length());
    end = std::clamp(end, start, b.Length());
    b.SetPoint(start);
    if (start == 0 && end > start && end >= b.Length())
        b.Clear();
    else
        b.Delete(end - start);
    // Only a single byte below 0x80 is a character code by itself. A single byte from 0x80 up
    // takes the string path, where WString converts it.
    if (text != nullptr && length == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
        // The Return key types a lone carriage return: the buffer's lines end with line feeds.
        b.InsertChar(text[0] == '\r' ? '\n' : static_cast<unsigned char>(text[0]));
    } else if (text != nullptr && length > 0) {
        const std::string plain = KuiTextWithoutCarriageReturns(text, length);
        b.InsertString(WString(plain.c_str(), static_cast<int>(plain.size())));
    }
    state_.Changed();
}

void KuiTextPad::ReplaceRange(int start, int end, const char* text)
{
    // Null counts as "", which makes the call a plain deletion of the range.
    const char* t = text != nullptr ? text : "";
    ForEachWidget([&](KtkMultiLineField* w) { w->ReplaceRange(start, end, t); });
    ReplaceBuffer(nullptr, start, end, t, static_cast<int>(std::strlen(t)));
}

void KuiTextPad::Insert(const char* text, int position)
{
    const char* t = text != nullptr ? text : "";
    // Without a widget an insertion is the replacement of an empty range, and only the buffer
    // changes.
    if (FirstWidget() == nullptr) {
        ReplaceRange(position, position, t);
        return;
    }
    ReplaceBuffer(nullptr, position, position, t, static_cast<int>(std::strlen(t)));
    ForEachWidget([&](KtkMultiLineField* w) { w->InsertAt(t, position); });
}

void KuiTextPad::InsertAtCaret(const char* text)
{
    Insert(text, CaretPosition());
}

void KuiTextPad::DeleteSelection()
{
    int start = 0, end = 0;
    // The selection must be read before the widgets delete it, for the buffer needs the same
    // range. Afterwards both stored ends lie at its lower end.
    GetSelection(&start, &end);
    ForEachWidget([](KtkMultiLineField* w) { w->DeleteSelection(); });
    ReplaceBuffer(nullptr, std::min(start, end), std::max(start, end), "", 0);
    selectionStart_ = selectionEnd_ = std::min(start, end);
}

void KuiTextPad::Clear()
{
    ForEachWidget([](KtkMultiLineField* w) { w->Clear(); });
    state_.buffer.Clear();
    selectionStart_ = selectionEnd_ = 0;
    state_.Changed();
}

int KuiTextPad::SetRangeText(const char* text, int start, int end)
{
    loading_ = 1;
    // The widgets get CR LF line ends; ReplaceBuffer takes the carriage returns out again for the
    // buffer. loading_ is set only while this replacement runs.
    ReplaceRange(start, end, WithCarriageReturns(text).c_str());
    loading_ = 0;
    KuiMacro* macro = KuiGetMacro();
    macro->Played(0, 0);
    return macro->Echoes() != 0 ? macro->OnPadText(this, text, start, end) : 0;
}

int KuiTextPad::Find(const char* text, int from, int flags)
{
    KtkMultiLineField* widget = FirstWidget();
    if (widget == nullptr || text == nullptr)
        return 0;
    // A negative from leaves the caret alone. The search is the widget's own, so without a widget
    // the answer is 0 even if the buffer holds the text.
    if (from >= 0)
        widget->SetCaret(from);
    // Bit 1 switches the second argument off and bit 2 the third on: flags 0 passes true and
    // false, flags 3 passes false and true.
    return widget->Find(text, (flags & 1) == 0, (flags & 2) != 0);
}

void KuiTextPad::ReplaceSelection(const char* text, int caretAtEnd)
{
    int start = 0, end = 0;
    GetSelection(&start, &end);
    if (end < start)
        std::swap(start, end);
    const int before = Length();
    ReplaceRange(start, end, text);
    // Measured by the buffer's growth, because carriage returns dropped on the way would make a
    // byte count too high. In a text of length 10, replacing 2 to 5 by "a\r\nb" leaves the length
    // at 10: 10 - 10 + 3 gives 3 inserted, and the caret goes to 5.
    const int inserted = Length() - before + (end - start);
    SetCaret(caretAtEnd != 0 ? start + inserted : start);
}

int KuiTextPad::ReplaceAll(const char* pattern, const char* replacement, int from, int flags)
{
    // Each search goes on behind the last replacement, so a replacement that holds the pattern is not
    // found again.
    int count = 0;
    // Relies on Find leaving its match selected, as ReplaceSelection replaces the selection.
    // Searching forward, "a" by "aa" in "aba" gives "aaba" with the caret at 2, then "aabaa" with
    // the caret at 5, and a count of 2.
    for (int at = from; Find(pattern, at, flags) != 0; at = CaretPosition()) {
        ReplaceSelection(replacement, 1);
        ++count;
    }
    return count;
}

void KuiTextPad::ClipboardError(const char* operation)
{
    // Cut, Copy and Paste work on a widget alone; without one they write this message and change
    // nothing.
    KuiMessageStream() << "KuiTextPad::" << operation << ": error - clipboard operation on unmapped object\n"
                       << std::flush;
}

void KuiTextPad::Cut()
{
    if (KtkMultiLineField* widget = FirstWidget())
        widget->Cut();
    else
        ClipboardError("Cut");
}

void KuiTextPad::Copy()
{
    if (KtkMultiLineField* widget = FirstWidget())
        widget->Copy();
    else
        ClipboardError("Copy");
}

void KuiTextPad::Paste()
{
    if (KtkMultiLineField* widget = FirstWidget())
        widget->Paste();
    else
        ClipboardError("Paste");
}

int KuiTextPad::DoubleClick()
{
    // Does from the program what a user's double click does. Without a widget the action is not
    // run, but the recorder is still told.
    if (KtkMultiLineField* widget = FirstWidget()) {
        widget->SetFocus();
        if (doubleClickAction_ != nullptr)
            doubleClickAction_->Run();
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    return macro->Echoes() != 0 ? macro->OnPadDoubleClick(this) : 0;
}

// ---- Toolkit events --------------------------------------------------------------------------------

void KuiTextPad::TakeCommittedText(KtkMultiLineField* widget, const char* text)
{
    const char* t = text != nullptr ? text : "";
    ForEachWidget([&](KtkMultiLineField* w) {
        // The widget that sent the commit holds the text already; only the others are refilled.
        if (w != widget) {
            w->Clear();
            w->InsertAt(t, 0);
        }
    });
    state_.buffer.Clear();
    // The buffer is empty by now, so the range 0 to 0 puts in the whole text. Going through
    // ReplaceBuffer turns CR LF into the buffer's line feeds.
    ReplaceBuffer(widget, 0, 0, t, static_cast<int>(std::strlen(t)));
}

void KuiTextPad::HandleEvent(KtkEvent* event)
{
    // An action run below may cause another event before this one is done. Restoring the earlier
    // widget, not null, lets the outer event go on with its own.
    KtkMultiLineField* previous = eventWidget_;
    eventWidget_ = dynamic_cast<KtkMultiLineField*>(event->target);
    KuiMacro* macro = KuiGetMacro();
    switch (event->kind) {
    case KtkEv::FocusIn:
    case KtkEv::FocusOut:
        KuiTextFocusEvent(this, event);
        break;
    case KtkEv::DoubleClick:
        // Without an action a double click is neither recorded nor run. Recording comes first, so
        // whatever the action records follows the click.
        if (event->button == 1 && doubleClickAction_ != nullptr) {
            if (macro->IsRecording() != 0)
                macro->OnPadDoubleClick(this);
            doubleClickAction_->Run();
        }
        break;
    case KtkEv::TextCommit:
        // The text is taken over before the return action runs, so the action finds the committed
        // text in the buffer.
        TakeCommittedText(eventWidget_, event->Text());
        if (returnAction_ != nullptr) {
            returnAction_->Run();
            event->result = 1;
        }
        break;
    case KtkEv::TextChange: {
        const char* text = event->Text();
        const int length = text != nullptr ? event->value : 0;
        ReplaceBuffer(eventWidget_, event->position.x, event->position.y, text, length);
        // Changes made while a recording is played back are not recorded a second time.
        if (macro->IsRecording() != 0 && macro->IsPlayingBack() == 0) {
            // A typed Return arrives as a lone "\r", which the erase below would remove
            // altogether, so it becomes "\n" first; "a\r\nb" needs only the erase. A null text has
            // length 0, so text[0] is not read.
            std::string plain = length == 1 && text[0] == '\r' ? std::string("\n") : std::string(text ? text : "", length);
            plain.erase(std::remove(plain.begin(), plain.end(), '\r'), plain.end());
            macro->OnPadText(this, plain.c_str(), event->position.x, event->position.y);
        }
        break;
    }
    default:
        break;
    }
    eventWidget_ = previous;
}

void KuiTextPadCallback(void* pad, KtkEvent* event)
{
    auto* base = static_cast<KuiBase*>(pad);
    // Events for null data or for an object of another kind are dropped; the type test must come
    // before the cast down to KuiTextPad.
    if (base != nullptr && base->IsA(KuiTextPad::kTypeName))
        static_cast<KuiTextPad*>(base)->HandleEvent(event);
}
