// Text fields with their input filter, spin fields, multi-line fields (with file loading and saving) and
// text labels.
#include "toolkit/ktk_text.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_os_helpers.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_mb_text.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

// The multi-byte helpers take unsigned bytes, so that a lead or trail byte above 127 does not turn
// negative where char is signed.
const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

bool containsAny(const std::string& s, const char* set) { return s.find_first_of(set) != std::string::npos; }

}  // namespace

// A null text gives null. As with strchr, searching for 0 finds the terminator, not null.
const char* KtkStrChr(const char* text, int character) { return text ? std::strchr(text, character) : nullptr; }

// The cast is unchecked. It holds because each constructor here attaches what MakeTextPeer
// returned; with no peer the result is null, which is why callers test it first.
KtkTextPeer* KtkTextWidget::textPeer() const { return static_cast<KtkTextPeer*>(GetPeer()); }

// Answers an empty string instead of null, both without a peer and when the peer has no text, so
// callers can index the result or build a std::string from it directly.
const char* KtkTextWidget::peerText() const
{
    const char* text = textPeer() ? textPeer()->GetText() : nullptr;
    return text ? text : "";
}

// ---- KtkTextField ----

KtkTextField::KtkTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible)
    : inputMode_(inputMode), alignment_(alignment)
{
    // The kind is set before the peer is made, because the factory receives this object while it
    // is still being constructed. Input mode and alignment are not in the args; they stay in the
    // field.
    SetKind(KtkKind::TextField);
    KtkTextPeerArgs args;
    args.text = text;
    args.width = width;
    args.editable = editable;
    args.visible = visible;
    AttachPeer(KtkGetPeerFactory()->MakeTextPeer(this, args));
}

// Answers for its own kind first and then asks the base class, so a text field also counts as
// whatever its base classes accept.
int KtkTextField::IsKindOf(int kind) const { return kind == KtkKind::TextField || KtkWidgetBase::IsKindOf(kind); }

void KtkTextField::SetText(const char* text)
{
    if (GetPeer())
        GetPeer()->SetText(text ? text : "");
}

const char* KtkTextField::GetText() { return peerText(); }

// Affects later checks only: text already in the field is not tested against the new mode. Returns
// the field so that calls can be chained.
KtkTextField* KtkTextField::SetInputMode(int mode)
{
    inputMode_ = mode;
    return this;
}

void KtkTextField::SetSelection(int start, int end)
{
    if (textPeer())
        textPeer()->SetSelection(start, end);
}

// Both pointers must be valid. They are zeroed first, so without a peer the caller gets an empty
// selection at 0.
void KtkTextField::GetSelection(int* start, int* end)
{
    *start = *end = 0;
    if (textPeer())
        textPeer()->GetSelection(start, end);
}

void KtkTextField::CollapseSelection()
{
    if (textPeer())
        textPeer()->CollapseSelection();
}

void KtkTextField::SelectAll()
{
    if (textPeer())
        textPeer()->SelectAll();
}

KtkTextField* KtkTextField::SetCaretAtStart(int flag)
{
    caretAtStart_ = flag;
    return this;
}

// The filter of the six input modes (free, single-byte, integer, real, letters, read-only); the first
// rule that decides wins.
int KtkTextField::IsValidChar(int code, int start, int end, const char* text)
{
    // Start and end are byte offsets into the text, and the character is meant to replace that
    // range. A null text means the field's current text. Characters are judged one at a time, so
    // an unfinished number such as "1E" passes.
    if (inputMode_ == KtkInputFree)
        return 1;
    if (inputMode_ == KtkInputReadOnly || code > 128)
        return 0;
    // Refuses a character aimed at a position whose character kind is nonzero. It comes before the
    // mode tests, so it also binds the single-byte mode; a null text or negative start skips it.
    if (text && start >= 0 && KMbGetCharKind(text, start) != 0)
        return 0;
    if (inputMode_ == KtkInputSingleByte)
        return 1;
    if (code < 32)
        return 0;
    // Code 128 must be let through here: the tests below would refuse it for letters and numbers
    // alike.
    if (code == 128)
        return 1;
    if (inputMode_ == KtkInputLetters)
        return std::isalpha(code) || code == ' ';
    if (inputMode_ != KtkInputInteger && inputMode_ != KtkInputReal)
        return 0;
    const std::string whole = text ? text : GetText();
    const int length = static_cast<int>(whole.size());
    // The offsets are limited to the text, with the end never before the start, because substr
    // throws when its start lies past the end. For "12" with start 5 and end 9 both become 2 and
    // the replaced part is empty.
    const int from = std::max(0, std::min(start, length));
    const int to = std::max(from, std::min(end, length));
    const std::string replaced = whole.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    if (std::isdigit(code))
        return 1;
    const bool sign = code == '+' || code == '-';
    // An integer takes one sign, at offset 0 only. A second one passes only if the range being
    // replaced holds the old one: in "-12" with the "-" selected, "+" is accepted; with just the
    // caret at 0 it is refused.
    if (inputMode_ == KtkInputInteger)
        return sign && start == 0 && (!containsAny(whole, "+-") || containsAny(replaced, "+-"));
    // A real number may have a sign at the start and another directly after the exponent letter:
    // in "1E" a "-" at offset 2 passes because the byte before it is "E".
    if (sign)
        return start == 0 || (start <= length && (whole[start - 1] == 'E' || whole[start - 1] == 'e'));
    // A second point or exponent letter passes only when the replaced range contains the existing
    // one. The exponent letter may not come first.
    if (code == '.')
        return containsAny(replaced, ".") || !containsAny(whole, ".");
    if (code == 'E' || code == 'e')
        return start != 0 && (containsAny(replaced, "Ee") || !containsAny(whole, "Ee"));
    return 0;
}

// Tests text about to replace the selection by simulating its entry character by character through
// IsValidChar. One refused character refuses the whole text.
int KtkTextField::IsValidText(const char* text)
{
    if (!text || inputMode_ == KtkInputFree)
        return 1;
    int startChar = 0, endChar = 0;
    GetSelection(&startChar, &endChar);
    const std::string current = GetText();
    // The selection counts characters while IsValidChar and substr work in bytes, so both ends are
    // converted before the text is cut.
    const int start = KtkMbByteLength(bytes(current.c_str()), startChar);
    const int end = std::max(start, KtkMbByteLength(bytes(current.c_str()), endChar));
    const std::string before = current.substr(0, static_cast<std::size_t>(start));
    const std::string after = current.substr(static_cast<std::size_t>(end));
    for (int i = 0; text[i]; ++i) {
        // The composed text holds what precedes the selection, the characters accepted so far and
        // what follows. The selected part is already gone, hence the empty range start + i to
        // start + i. Entering "1e-5" in an empty real field, "-" is tested at offset 2 against
        // "1e" and passes.
        const std::string composed = before + std::string(text, static_cast<std::size_t>(i)) + after;
        if (!IsValidChar(static_cast<unsigned char>(text[i]), start + i, start + i, composed.c_str()))
            return 0;
    }
    return 1;
}

// ---- KtkSpinField ----

KtkSpinField::KtkSpinField(int minimum, int maximum, int columns)
    : value_(minimum), maximum_(maximum), minimum_(minimum), columns_(columns)
{
    SetKind(KtkKind::SpinField);
    AttachPeer(KtkGetPeerFactory()->MakeTextPeer(this, KtkTextPeerArgs()));
}

int KtkSpinField::IsKindOf(int kind) const { return kind == KtkKind::SpinField || KtkWidgetBase::IsKindOf(kind); }

// The lower limit is applied last, so it wins when the limits are reversed: with minimum 10 and
// maximum 5, a value of 7 becomes 5 and then 10.
void KtkSpinField::ClampValue()
{
    if (maximum_ < value_)
        value_ = maximum_;
    if (value_ < minimum_)
        value_ = minimum_;
}

// The value is limited before the peer hears of the range, so value_ already fits the new limits
// when the peer is called.
void KtkSpinField::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    ClampValue();
    if (textPeer())
        textPeer()->SetRange(minimum, maximum);
}

// The value counts steps, not the displayed number: FormatValue multiplies it by the step. The
// peer receives the limited value, not the argument.
void KtkSpinField::SetValue(int value)
{
    value_ = value;
    ClampValue();
    if (textPeer())
        textPeer()->SetValue(value_);
}

// A step of 0 is ignored because ParseText divides by the step.
void KtkSpinField::SetStep(double step)
{
    if (step != 0)
        step_ = step;
}

// Unknown codes leave the format as it was.
void KtkSpinField::SetFormat(int format)
{
    if (format == KtkSpinInteger || format == KtkSpinReal || format == KtkSpinReadOnly)
        format_ = format;
}

// Unlike the other fields, this answers null when there is no peer.
const char* KtkSpinField::GetText() { return textPeer() ? textPeer()->GetText() : nullptr; }

// Shows the value times the step. A step with a fraction uses %g, which keeps six significant
// digits: value 3 with step 0.25 gives "0.75". A whole step prints an integer: value 3 with step 2
// gives "6".
KString KtkSpinField::FormatValue(int value) const
{
    char text[64];
    const double product = value * step_;
    if (step_ - std::trunc(step_) != 0)
        std::snprintf(text, sizeof text, "%g", product);
    else
        // Truncated to an int; a product outside the int range (an undefined conversion) shows INT32_MIN,
        // the value a truncating conversion on x86 gives.
        std::snprintf(text, sizeof text, "%d",
                      product > -2147483649.0 && product < 2147483648.0 ? static_cast<int>(product) : INT32_MIN);
    return KString(text);
}

// Reads typed text back into value_, the reverse of FormatValue. Only Accepted can change value_,
// and shown is filled only for Accepted and Rewritten. Formats other than integer and real are
// ignored.
KtkSpinParse KtkSpinField::ParseText(const char* text, KString& shown)
{
    if (format_ != KtkSpinInteger && format_ != KtkSpinReal)
        return KtkSpinParse::Ignored;
    const std::string t = text ? text : "";
    const bool integer = format_ == KtkSpinInteger;
    char* end = nullptr;
    double number;
    if (integer) {
        // The number as a 32-bit value: one beyond that range reads as the nearest end of it.
        const long n = std::clamp<long>(std::strtol(t.c_str(), &end, 10), INT32_MIN, INT32_MAX);
        // Leading zeros are dropped: "007" is rewritten from the number 7 and "-05" from -5, with
        // neither the range checked nor value_ changed. A lone "0" or "-0" is short enough to go
        // on to the normal path.
        if ((t.size() > 1 && t[0] == '0') || (t.size() > 2 && t.compare(0, 2, "-0") == 0)) {
            shown.Assign("");
            shown += static_cast<std::int32_t>(n);
            return KtkSpinParse::Rewritten;
        }
        number = static_cast<double>(n);
    } else {
        number = std::strtod(t.c_str(), &end);
    }
    // The limits apply to the number of steps, so the number is divided first: "1.5" with step
    // 0.25 is 6 steps.
    const double q = number / step_;
    // The number must use up the text: the terminating zero counts as a control character, while
    // the "x" in "12x" does not. Empty text reads as 0 and passes if 0 is in range. A NaN fails
    // both comparisons.
    const bool inRange = std::iscntrl(static_cast<unsigned char>(*end)) && q >= minimum_ && q <= maximum_;
    // A lone "-", or "." for a real, is the beginning of a number, so it is accepted without
    // touching value_. The "-" is still refused when the minimum rules out negative values.
    const bool partial = t == "-" || (!integer && t == ".");
    if ((!inRange && !partial) || (t == "-" && minimum_ >= 0))
        return KtkSpinParse::Restored;
    shown.Assign(t.c_str());
    // Rounds to the nearest step, halves away from zero: "12" with step 5 is 2.4 steps and stores
    // 2. The range check above keeps the conversion within int.
    if (!partial)
        value_ = static_cast<int>(q >= 0 ? q + 0.5 : q - 0.5);
    return KtkSpinParse::Accepted;
}

// ---- KtkMultiLineField ----

KtkMultiLineField::KtkMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar,
                                     int verticalBar)
{
    SetKind(KtkKind::MultiLineField);
    if (size)
        size_ = *size;
    KtkTextPeerArgs args;
    args.text = text;
    args.editable = editable;
    args.horizontalBar = horizontalBar;
    args.verticalBar = verticalBar;
    AttachPeer(KtkGetPeerFactory()->MakeTextPeer(this, args));
}

int KtkMultiLineField::IsKindOf(int kind) const
{
    return kind == KtkKind::MultiLineField || KtkWidgetBase::IsKindOf(kind);
}

// Calls the peer if there is one and otherwise does nothing, without evaluating the arguments. The
// do-while makes the macro a single statement that takes a semicolon.
#define KTK_FORWARD(call) \
    do {                  \
        if (textPeer())   \
            textPeer()->call; \
    } while (0)

void KtkMultiLineField::DeleteSelection() { KTK_FORWARD(DeleteSelection()); }
void KtkMultiLineField::Clear() { KTK_FORWARD(Clear()); }
void KtkMultiLineField::InsertAt(const char* text, int position) { KTK_FORWARD(InsertAt(text, position)); }
void KtkMultiLineField::ReplaceSelection(const char* text) { KTK_FORWARD(ReplaceSelection(text)); }
void KtkMultiLineField::InsertLine(const char* text, int line) { KTK_FORWARD(InsertLine(text, line)); }
void KtkMultiLineField::ReplaceRange(int start, int end, const char* text) { KTK_FORWARD(ReplaceRange(start, end, text)); }
void KtkMultiLineField::SetEditable(int flag) { KTK_FORWARD(SetEditable(flag)); }
int KtkMultiLineField::IsChanged() { return textPeer() ? textPeer()->IsChanged() : 0; }
// In the Scroll calls the first argument is 0 for vertical and 1 for horizontal. The second is 1
// for a line or character and 2 for a page, negative for up or left.
void KtkMultiLineField::ScrollLineUp() { KTK_FORWARD(Scroll(0, -1)); }
void KtkMultiLineField::ScrollLineDown() { KTK_FORWARD(Scroll(0, 1)); }
void KtkMultiLineField::ScrollPageUp() { KTK_FORWARD(Scroll(0, -2)); }
void KtkMultiLineField::ScrollPageDown() { KTK_FORWARD(Scroll(0, 2)); }
void KtkMultiLineField::ScrollCharLeft() { KTK_FORWARD(Scroll(1, -1)); }
void KtkMultiLineField::ScrollCharRight() { KTK_FORWARD(Scroll(1, 1)); }
void KtkMultiLineField::ScrollPageLeft() { KTK_FORWARD(Scroll(1, -2)); }
void KtkMultiLineField::ScrollPageRight() { KTK_FORWARD(Scroll(1, 2)); }
void KtkMultiLineField::SetCaret(int position) { KTK_FORWARD(SetCaret(position)); }
// The peer takes the column first, so the arguments change places.
void KtkMultiLineField::SetCaretLineColumn(int line, int column) { KTK_FORWARD(SetCaretColumnLine(column, line)); }
void KtkMultiLineField::ScrollToPosition(int position) { KTK_FORWARD(ScrollToPosition(position)); }
void KtkMultiLineField::SetSelection(int start, int end) { KTK_FORWARD(SetSelection(start, end)); }
void KtkMultiLineField::CollapseSelection() { KTK_FORWARD(CollapseSelection()); }
void KtkMultiLineField::SelectAll() { KTK_FORWARD(SelectAll()); }
void KtkMultiLineField::Print() { KTK_FORWARD(Print()); }
void KtkMultiLineField::Cut() { KTK_FORWARD(Cut()); }
void KtkMultiLineField::Copy() { KTK_FORWARD(Copy()); }
void KtkMultiLineField::Paste() { KTK_FORWARD(Paste()); }

#undef KTK_FORWARD

void KtkMultiLineField::GetSelection(int* start, int* end)
{
    *start = *end = 0;
    if (textPeer())
        textPeer()->GetSelection(start, end);
}

const char* KtkMultiLineField::GetText() { return peerText(); }

void KtkMultiLineField::CaretToEnd() { SetCaret(KMbStrLen(GetText())); }

// Works from the start of the selection. The character position becomes a byte offset for the scan
// and is turned back for SetCaret. In "ab\ncd" with the caret at 4, the scan stops at 3, just
// after the line end.
void KtkMultiLineField::CaretToLineStart()
{
    const char* text = GetText();
    int start = 0, end = 0;
    GetSelection(&start, &end);
    int p = KtkMbByteLength(bytes(text), start);
    while (p > 0 && text[p - 1] != '\n')
        --p;
    SetCaret(KtkMbCharCount(bytes(text), p));
}

// Works from the end of the selection and stops on the line end, or on the terminator in the last
// line. In "ab\ncd" with the caret at 1, it moves to 2.
void KtkMultiLineField::CaretToLineEnd()
{
    const char* text = GetText();
    int start = 0, end = 0;
    GetSelection(&start, &end);
    const char* p = text + KtkMbByteLength(bytes(text), end);
    while (*p && *p != '\n')
        ++p;
    SetCaret(KtkMbCharCount(bytes(text), static_cast<int>(p - text)));
}

// When nothing is found, or there is no peer, the caret goes to the end of the text for a forward
// search and to the start for a backward one.
int KtkMultiLineField::Find(const char* text, int forward, int matchCase)
{
    if (textPeer() && textPeer()->Find(text, forward, matchCase))
        return 1;
    if (forward)
        CaretToEnd();
    else
        CaretToStart();
    return 0;
}

namespace {

// The whole text of a regular file; false (nothing read) when the path is empty or names no regular file
// that can be opened.
bool readFileText(const char* path, std::string& text)
{
    if (!path || !*path)
        return false;
    std::FILE* file = KOpenRegularFile(path);
    if (!file)
        return false;
    struct stat info;
    // The size only saves reallocations. The loop below reads until fread returns nothing, so a
    // file whose size differs is still read to its end.
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        text.reserve(static_cast<std::size_t>(info.st_size));
    char block[1024];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    // The error flag must be read before the stream is closed. On a failed read the text keeps the
    // part already read, so callers must go by the result.
    const bool readWhole = !std::ferror(file);     // a read that failed part way
    std::fclose(file);
    return readWhole;
}

}  // namespace

// The file is read completely before the field is cleared, so a failed read costs no text. The
// field receives a C string, which ends at the first zero byte in the file.
int KtkMultiLineField::LoadFile(const char* path)
{
    std::string text;
    if (!readFileText(path, text))
        return 0;     // the field keeps its text
    Clear();
    ReplaceSelection(text.c_str());
    CaretToStart();
    return 1;
}

int KtkMultiLineField::InsertFile(const char* path)
{
    std::string text;
    if (!readFileText(path, text))
        return 0;
    // The selection is collapsed first, so that ReplaceSelection inserts the file instead of
    // overwriting selected text.
    CollapseSelection();
    ReplaceSelection(text.c_str());
    return 1;
}

// Start and end are byte offsets, unlike the character positions of the selection; an end of -1
// means the end of the text.
int KtkMultiLineField::SaveFile(const char* path, int start, int end)
{
    const std::string text = GetText();
    const int length = static_cast<int>(text.size());
    if (end == -1)
        end = length;
    // Bad arguments must be refused before fopen, since "wb" empties an existing file. With 10
    // bytes of text, start 12 and end -1 are refused here, whereas start 12 and end 20 pass, are
    // both limited to 10 and write an empty file.
    if (!path || !*path || start < 0 || end < start)
        return 0;
    end = std::min(end, length);
    start = std::min(start, end);
    std::FILE* file = std::fopen(path, "wb");     // the bytes as they stand, line ends included
    if (!file)
        return 0;
    const std::size_t n = static_cast<std::size_t>(end - start);
    const bool written = std::fwrite(text.data() + start, 1, n, file) == n;
    // The file is closed even after a short write, because fclose comes first in the condition.
    // Its result counts too, as buffered data may fail to reach the file only then.
    return (std::fclose(file) == 0 && written) ? 1 : 0;
}

// ---- KtkTextLabel ----

KtkTextLabel::KtkTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines)
    : alignment_(alignment), minimumColumns_(minimumColumns), minimumLines_(minimumLines)
{
    SetKind(KtkKind::TextLabel);
    KtkTextPeerArgs args;
    args.text = text;
    AttachPeer(KtkGetPeerFactory()->MakeTextPeer(this, args));
}

KtkTextLabel::~KtkTextLabel() = default;

int KtkTextLabel::IsKindOf(int kind) const { return kind == KtkKind::TextLabel || KtkWidgetBase::IsKindOf(kind); }

// The label's own colour wins; without one the base class decides.
KtkColor* KtkTextLabel::GetForeground() { return foreground_ ? foreground_.get() : KtkWidgetBase::GetForeground(); }

KtkColor* KtkTextLabel::GetBackground() { return background_ ? background_.get() : KtkWidgetBase::GetBackground(); }

void KtkTextLabel::SetText(const char* text)
{
    if (GetPeer())
        GetPeer()->SetText(text);
}

// The label keeps and owns a copy, so the caller's colour is not held. Null drops the copy and
// brings back the base class colour.
KtkTextLabel* KtkTextLabel::SetForeground(const KtkColor* color)
{
    foreground_.reset(color ? new KtkColor(*color) : nullptr);
    return this;
}

KtkTextLabel* KtkTextLabel::SetBackground(const KtkColor* color)
{
    background_.reset(color ? new KtkColor(*color) : nullptr);
    return this;
}

extern "C" {

KtkTextField* KtkNewTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible)
{
    // Answers null when there is no memory for the object itself. An exception thrown inside the
    // constructor is not caught by nothrow. The other creation functions work the same way.
    return new (std::nothrow) KtkTextField(text, width, inputMode, alignment, editable, visible);
}

KtkTextField* KtkCreateTextField(const char* text, int width, int inputMode, int alignment, int editable, int visible)
{
    return KtkNewTextField(text, width, inputMode, alignment, editable, visible);
}

KtkSpinField* KtkNewSpinField(int minimum, int maximum, int columns)
{
    return new (std::nothrow) KtkSpinField(minimum, maximum, columns);
}

KtkSpinField* KtkCreateSpinField(int minimum, int maximum, int columns) { return KtkNewSpinField(minimum, maximum, columns); }

KtkMultiLineField* KtkNewMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar,
                                        int verticalBar)
{
    return new (std::nothrow) KtkMultiLineField(text, size, editable, horizontalBar, verticalBar);
}

KtkMultiLineField* KtkCreateMultiLineField(const char* text, const KgeoPoint* size, int editable, int horizontalBar,
                                           int verticalBar)
{
    return KtkNewMultiLineField(text, size, editable, horizontalBar, verticalBar);
}

KtkTextLabel* KtkNewTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines)
{
    return new (std::nothrow) KtkTextLabel(text, alignment, minimumColumns, minimumLines);
}

KtkTextLabel* KtkCreateTextLabel(const char* text, int alignment, int minimumColumns, int minimumLines)
{
    return KtkNewTextLabel(text, alignment, minimumColumns, minimumLines);
}
}
