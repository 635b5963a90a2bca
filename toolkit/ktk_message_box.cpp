// Message, query and prompt boxes: their answer buttons, contents, focus and the show cycle.
#include "toolkit/ktk_message_box.h"

#include "foundation/k_config.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_text.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Ready-made texts; the Japanese ones in Shift-JIS.
const char* const kEnglishTitles[] = {"Message", "Question", "Warning", "Error", "Fatal Error"};
// Indexed by message kind, like the English table: entry 0 is KtkMessageInfo, entry 4
// KtkMessageFatal. A new kind needs an entry in both tables at the same position.
const char* const kJapaneseTitles[] = {
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57",                       // message
    "\x8e\xbf\x96\xe2",                                               // question
    "\x8c\x78\x8d\x90",                                               // warning
    "\x83\x47\x83\x89\x81\x5b",                                       // error
    "\x92\x76\x96\xbd\x93\x49\x82\xc8\x83\x47\x83\x89\x81\x5b",       // fatal error
};
const char* const kOk = " OK ";
const char* const kEnglishYes = "    Yes   ";
const char* const kEnglishNo = "    No    ";
const char* const kEnglishCancel = "  Cancel  ";
const char* const kJapaneseYes = "\x20\x20\x20\x20\x82\xcd\x82\xa2\x20\x20\x20\x20";
const char* const kJapaneseNo = "\x20\x20\x20\x82\xa2\x82\xa2\x82\xa6\x20\x20\x20";
const char* const kJapaneseCancel = "\x20\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b\x20";

// strdup allocates with malloc, which is why the FreeText deleters call std::free. Null stays null
// and so means "no detail".
char* copyText(const char* text) { return text ? strdup(text) : nullptr; }

// The standard icon of a message kind (-1: none).
int iconFor(int kind)
{
    // Error and fatal error share one icon; only their default titles tell them apart.
    switch (kind) {
    case KtkMessageInfo: return KtkIconInformation;
    case KtkMessageQuestion: return KtkIconQuestion;
    case KtkMessageWarning: return KtkIconWarning;
    case KtkMessageError:
    case KtkMessageFatal: return KtkIconError;
    default: return -1;
    }
}

const char* defaultYes(bool three) { return !three ? kOk : KtkIsJapanese() ? kJapaneseYes : kEnglishYes; }
// Without three buttons no decline button is built, so the empty text is never shown.
const char* defaultNo(bool three) { return !three ? "" : KtkIsJapanese() ? kJapaneseNo : kEnglishNo; }
const char* defaultCancel() { return KtkIsJapanese() ? kJapaneseCancel : kEnglishCancel; }

KtkBitmap* iconBitmap(int kind)
{
    // A kind without an icon still gets a bitmap, just with no icon set: kind 7 gives -1 and skips
    // SetStandardIcon.
    KtkBitmap* bitmap = KtkCreateBitmap();
    if (bitmap && iconFor(kind) >= 0)
        bitmap->SetStandardIcon(iconFor(kind));
    return bitmap;
}

// The message, with the detail below it after an empty line.
KString messageText(const KString& message, const char* detail)
{
    // Works on a copy, because the contents are rebuilt at each Show; appending to the box's own
    // message would repeat the detail every time. "Disk full" with detail "Drive 2" gives "Disk
    // full", an empty line, "Drive 2". Only a null detail is left out; an empty one still adds the
    // two line breaks.
    KString text(message);
    if (detail) {
        text.Append("\n\n");
        text.Append(detail);
    }
    return text;
}

}  // namespace

int KtkIsJapanese()
{
    // An unset variable counts as not Japanese. The box constructors ask here once for their
    // default button texts, so a later change of language does not alter a box that already
    // exists.
    const char* language = KGetConfigVar("KLANG");
    return language && KStrCaseCmp(language, "japanese") == 0;
}

// ---- KtkMessageButton ----

KtkMessageButton::KtkMessageButton(const char* text, int answer) : KtkButton(text, 4), answer_(answer) {}

// Stores the answer in the box, sends the matching event to the window, then either hides the
// window or takes the answer back, depending on the result the handlers left.
void KtkMessageButton::OnClick(KtkEvent* event)
{
    if (event->button != 1)
        return;
    KtkObjectBase* window = GetTopWindow();
    // Null when the button stands in some other window; the event is still sent and the window
    // still hidden, only no answer is stored.
    auto* box = dynamic_cast<KtkMessageBoxBase*>(window);
    // Both tables are indexed by the button's own answer code, which is one less than the box's
    // answer: Decline is 1 here and KtkAnswerDecline is 2.
    static const int kinds[] = {KtkEv::Accept, KtkEv::Decline, KtkEv::Cancel};
    static const int answers[] = {KtkAnswerAccept, KtkAnswerDecline, KtkAnswerCancel};
    // A code outside 0..2 acts as Cancel: 7 becomes index 2 and the box answers 3.
    const int i = answer_ >= 0 && answer_ <= 2 ? answer_ : 2;
    // Set before the dispatch, so a handler can already read GetAnswer() while it decides.
    if (box)
        box->SetAnswer(answers[i]);
    KtkEvent answer(kinds[i]);
    answer.target = window;
    // The event lives on the stack and its result is read right below, so it has to be handled
    // within this call, not queued.
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->DispatchToHandler(&answer);
    if (answer.result == 1) {
        if (window)
            window->Hide();     // ends the modal run
    } else if (box) {
        // A handler kept the box open. Without this reset, closing the box by its frame later
        // would report the refused answer.
        box->SetAnswer(KtkAnswerNone);
    }
}

// ---- KtkMessageBoxBase ----

KtkMessageBoxBase::KtkMessageBoxBase(const char* title, const char* message)
    : KtkDialog(title, nullptr, nullptr, 1), message_(message)
{
}

// One full run: build the contents, run the dialog, collect the input, delete the contents. The
// box object itself survives, so it can be shown again and its answer read.
void KtkMessageBoxBase::Show()
{
    // A nested call would clear the answer and build a second content tree over the one in use.
    if (running_)
        return;
    answer_ = KtkAnswerNone;
    BuildContents();
    // Must be set before the dialog runs, since the call below returns only after closing;
    // handlers see IsRunning() as 1 meanwhile.
    running_ = 1;
    KtkDialog::Show();      // a modal dialog's peer returns when the box has been closed
    // Has to come before the content is deleted: the prompt box reads its text field here.
    Collect();
    if (content_)
        content_->DeleteSelf();
    content_ = nullptr;
    defaultButton_ = cancelButton_ = nullptr;     // they went with the content
    running_ = 0;
}

// Child order is spacer, accept, spacer, then decline and spacer if three, then cancel, spacer.
// That makes 5 children, or 7 with decline. focusAnswer finds the buttons by these positions, so a
// change here must be matched there.
void KtkMessageBoxBase::buildAnswerRow(KtkAlignPanel* row, const char* accept, const char* decline,
                                       const char* cancel, bool three)
{
    auto* acceptButton = new KtkMessageButton(accept, KtkMessageButton::Accept);
    auto* cancelButton = new KtkMessageButton(cancel, KtkMessageButton::Cancel);
    acceptButton->SetMargins(buttonMargin_, buttonMargin_);
    cancelButton->SetMargins(buttonMargin_, buttonMargin_);
    row->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    row->Add(acceptButton);
    row->AddWithSpan(KtkCreateSpacer(5), KtkSpanNone);
    if (three) {
        auto* declineButton = new KtkMessageButton(decline, KtkMessageButton::Decline);
        declineButton->SetMargins(buttonMargin_, buttonMargin_);
        row->Add(declineButton);
        row->AddWithSpan(KtkCreateSpacer(5), KtkSpanNone);
    }
    row->Add(cancelButton);
    row->AddWithSpan(KtkCreateSpacer(0), KtkSpanWidth);
    SetDefaultButton(acceptButton);
    SetCancelButton(cancelButton);
}

// The answer buttons stand in the content's last child: the first button is its second child, the last
// one the child before its last.
void KtkMessageBoxBase::focusAnswer(int defaultChoice)
{
    // Holds only for contents whose last child was filled by buildAnswerRow. The message box ends
    // in a plain button instead, and its SetInitialFocus does nothing.
    KtkElement* row = content_ ? content_->GetLastChild() : nullptr;
    if (!row)
        return;
    KtkElement* first = row->ChildAt(1);
    KtkElement* last = row->GetLastChild() ? row->GetLastChild()->GetPrevious() : nullptr;
    // With three buttons, accept is child 1 and cancel child 5. Choice 1 focuses accept; 0, 2 or
    // any other value focuses cancel, so decline never gets the focus here.
    if (defaultChoice == 1 && first)
        first->AsObject()->SetFocus();
    else if (defaultChoice != 1 && last && last != first)
        last->AsObject()->SetFocus();
}

// ---- KtkMessageBox ----

void KtkMessageBox::FreeText::operator()(char* p) const { std::free(p); }

KtkMessageBox::KtkMessageBox(const char* title, const char* message, int kind, const char* buttonText)
    : KtkMessageBoxBase(title, message), buttonText_(buttonText ? buttonText : kOk), iconKind_(kind)
{
}

// The copy is made before the old text is freed, so passing GetDetail() back in works. The text is
// read when the contents are built; a call while the box runs shows only at the next Show.
void KtkMessageBox::SetDetail(const char* text) { detail_.reset(copyText(text)); }

void KtkMessageBox::BuildContents()
{
    KtkAlignPanel* column = KtkCreateAlignPanel(0, 4, nullptr);
    KtkAlignPanel* row = KtkCreateAlignPanel(1, 4, nullptr);
    // The single button always answers Accept, so a result of 0 means the box was closed without
    // it.
    auto* button = new KtkMessageButton(buttonText_.Text(), KtkMessageButton::Accept);
    column->SetMargin(2);
    row->SetMargin(3);
    button->SetMargins(buttonMargin_, buttonMargin_);
    row->Add(iconBitmap(iconKind_));
    row->Add(KtkCreateSpacer(5));
    row->Add(KtkCreateTextLabel(messageText(message_, detail_.get()).Text(), 0, 0, 0));
    column->AddDocking(row);
    column->Add(button);
    SetContent(column);
    SetDefaultButton(button);
}

// ---- KtkQueryBox ----

void KtkQueryBox::FreeText::operator()(char* p) const { std::free(p); }

// Only the value 1 asks for three buttons, here and in BuildContents; 2 gives the OK and Cancel
// pair. The initialisers use the parameter because the member threeButtons_ is declared after the
// texts and is not yet set at that point.
KtkQueryBox::KtkQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                         const char* noText, const char* cancelText, int defaultChoice)
    : KtkMessageBoxBase(title, message), defaultChoice_(defaultChoice),
      yesText_(yesText ? yesText : defaultYes(threeButtons == 1)),
      noText_(noText ? noText : defaultNo(threeButtons == 1)), cancelText_(cancelText ? cancelText : defaultCancel()),
      iconKind_(kind), threeButtons_(threeButtons)
{
}

void KtkQueryBox::SetDetail(const char* text) { detail_.reset(copyText(text)); }

void KtkQueryBox::BuildContents()
{
    KtkAlignPanel* column = KtkCreateAlignPanel(0, 4, nullptr);
    KtkAlignPanel* message = KtkCreateAlignPanel(1, 4, nullptr);
    KtkAlignPanel* answers = KtkCreateAlignPanel(1, 4, nullptr);
    column->SetMargin(2);
    message->SetMargin(3);
    answers->SetMargin(0);
    message->Add(iconBitmap(iconKind_));
    message->Add(KtkCreateSpacer(5));
    message->Add(KtkCreateTextLabel(messageText(message_, detail_.get()).Text(), 0, 0, 0));
    buildAnswerRow(answers, yesText_.Text(), noText_.Text(), cancelText_.Text(), threeButtons_ == 1);
    column->AddDocking(message);
    // Must be added last: focusAnswer looks for the buttons in the content's last child.
    column->AddDocking(answers);
    SetContent(column);
}

// ---- KtkPromptBox ----

KtkPromptBox::KtkPromptBox(const char* title, const char* message, const char* text, int width, int inputMode,
                           int threeButtons, const char* yesText, const char* noText, const char* cancelText,
                           int defaultChoice)
    : KtkMessageBoxBase(title, message), text_(text), defaultChoice_(defaultChoice),
      yesText_(yesText ? yesText : defaultYes(threeButtons == 1)),
      noText_(noText ? noText : defaultNo(threeButtons == 1)), cancelText_(cancelText ? cancelText : defaultCancel()),
      width_(width == -1 ? (text ? static_cast<int>(std::strlen(text)) : 0) : width), inputMode_(inputMode),
      threeButtons_(threeButtons)
{
}

void KtkPromptBox::BuildContents()
{
    KtkAlignPanel* column = KtkCreateAlignPanel(0, 4, nullptr);
    KtkAlignPanel* answers = KtkCreateAlignPanel(1, 4, nullptr);
    // A fresh field for each run, filled from text_, so text typed in one run is offered again in
    // the next. The width was fixed by the constructor: -1 with "Report" gives 6, with a null text
    // 0; SetText does not change it.
    textField_ = KtkCreateTextField(text_.Text(), width_, inputMode_, 0, 1, 1);
    column->SetMargin(2);
    answers->SetMargin(3);
    column->Add(KtkCreateTextLabel(message_.Text(), 0, 0, 0));
    column->AddWithSpan(textField_, KtkSpanWidth);
    buildAnswerRow(answers, yesText_.Text(), noText_.Text(), cancelText_.Text(), threeButtons_ == 1);
    column->AddDocking(answers);
    SetContent(column);
}

void KtkPromptBox::OnOpened(KtkEvent*)
{
    if (textField_)
        textField_->SetFocus();
    SetInitialFocus();
}

// Saves the typed text whatever the answer was, so a caller must check GetAnswer() before using
// it. The pointer is cleared because the field is deleted with the content right after; SetText
// and GetText then work on text_ alone.
void KtkPromptBox::Collect()
{
    if (textField_)
        text_.Assign(textField_->GetText());
    textField_ = nullptr;
}

void KtkPromptBox::SetText(const char* text)
{
    text_.Assign(text);
    if (textField_)
        textField_->SetText(text);
}

// While the box runs, the field holds the newest text, so it is copied into text_ first. The
// returned pointer belongs to text_ and may go stale at the next SetText, GetText or Show.
const char* KtkPromptBox::GetText()
{
    if (textField_)
        text_.Assign(textField_->GetText());
    return text_.Text();
}

// ---- C interface ----

extern "C" {

// Answers null when the memory for the box cannot be had, so callers must test the result, as
// KtkShowMessage does.
KtkMessageBox* KtkNewMessageBox(const char* title, const char* message, int kind, const char* buttonText)
{
    return new (std::nothrow) KtkMessageBox(title, message, kind, buttonText);
}

KtkMessageBox* KtkCreateMessageBox(const char* title, const char* message, int kind, const char* buttonText)
{
    return KtkNewMessageBox(title, message, kind, buttonText);
}

KtkQueryBox* KtkNewQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                            const char* noText, const char* cancelText, int defaultChoice)
{
    return new (std::nothrow) KtkQueryBox(title, message, kind, threeButtons, yesText, noText, cancelText, defaultChoice);
}

KtkQueryBox* KtkCreateQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                               const char* noText, const char* cancelText, int defaultChoice)
{
    return KtkNewQueryBox(title, message, kind, threeButtons, yesText, noText, cancelText, defaultChoice);
}

// The prompt box has no one-call helper like KtkShowQuery: the caller shows it, reads answer and
// text, then deletes it.
KtkPromptBox* KtkNewPromptBox(const char* title, const char* message, const char* text, int width, int inputMode,
                              int threeButtons, const char* yesText, const char* noText, const char* cancelText,
                              int defaultChoice)
{
    return new (std::nothrow)
        KtkPromptBox(title, message, text, width, inputMode, threeButtons, yesText, noText, cancelText, defaultChoice);
}

KtkPromptBox* KtkCreatePromptBox(const char* title, const char* message, const char* text, int width, int inputMode,
                                 int threeButtons, const char* yesText, const char* noText, const char* cancelText,
                                 int defaultChoice)
{
    return KtkNewPromptBox(title, message, text, width, inputMode, threeButtons, yesText, noText, cancelText,
                           defaultChoice);
}

void KtkGetMessageTitle(int kind, KString* title)
{
    // The range test keeps the index within the five entries of the title tables.
    if (title && kind >= KtkMessageInfo && kind <= KtkMessageFatal)
        title->Assign(KtkIsJapanese() ? kJapaneseTitles[kind] : kEnglishTitles[kind]);
}

void KtkShowMessage(KtkWindowBase* window, const char* title, const char* message, const char* detail, int kind,
                    const char* buttonText)
{
    // Declared outside the if because title may point into it until the box has been constructed.
    KString defaultTitle;
    if (!title) {
        KtkGetMessageTitle(kind, &defaultTitle);
        title = defaultTitle.Text();
    }
    KtkMessageBox* box = KtkCreateMessageBox(title, message, kind, buttonText);
    if (!box)
        return;
    if (window)
        window->AddChild(box);
    // Set before Show, which builds the label from it and does not return until the box is closed.
    if (detail)
        box->SetDetail(detail);
    box->Show();
    box->DeleteSelf();
}

// Blocks until the box closes. Accept gives 1, decline 2, cancel 3; 0 means either closed without
// an answer or that no box could be created.
int KtkShowQuery(KtkWindowBase* window, const char* title, const char* message, const char* detail, int kind,
                 int threeButtons, const char* yesText, const char* noText, const char* cancelText, int defaultChoice)
{
    KString defaultTitle;
    if (!title) {
        KtkGetMessageTitle(kind, &defaultTitle);
        title = defaultTitle.Text();
    }
    KtkQueryBox* box = KtkCreateQueryBox(title, message, kind, threeButtons, yesText, noText, cancelText, defaultChoice);
    if (!box)
        return KtkAnswerNone;
    if (window)
        window->AddChild(box);
    if (detail)
        box->SetDetail(detail);
    box->Show();
    // Read before DeleteSelf, since the answer is stored in the box.
    const int answer = box->GetAnswer();
    box->DeleteSelf();
    return answer;
}
}
