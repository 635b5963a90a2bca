// Ready-made modal dialogs: the message box (a text with an icon and one button), the query box (OK and
// Cancel, or Yes, No and Cancel) and the prompt box (one line of text to type). Each Show builds a fresh
// content tree of align panels, an icon bitmap, a label, answer buttons (and the prompt's text field), runs
// the dialog until an answer button hides it, then deletes the tree; the answer (and the prompt's text)
// stays readable afterwards. Every Show starts unanswered, so a box closed by its frame answers 0.
// Ready-made texts are English, or Japanese (in the design system's code set) when KLANG is "japanese".
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_window.h"

#include <memory>

class KtkAlignPanel;
class KtkTextField;

// Message kinds: the icon and the default title.
enum : int { KtkMessageInfo = 0, KtkMessageQuestion = 1, KtkMessageWarning = 2, KtkMessageError = 3, KtkMessageFatal = 4 };

// Answers of the boxes.
enum : int { KtkAnswerNone = 0, KtkAnswerAccept = 1, KtkAnswerDecline = 2, KtkAnswerCancel = 3 };

// 1 when KLANG asks for Japanese texts.
int KtkIsJapanese();

// An answer button: its click sends Accept, Decline or Cancel to its window, which hides unless a handler
// changed the event's result word.
class KtkMessageButton : public KtkButton {
public:
    enum : int { Accept = 0, Decline = 1, Cancel = 2 };
    KtkMessageButton(const char* text, int answer);
    void OnClick(KtkEvent* event) override;
    int GetAnswer() const { return answer_; }

private:
    int answer_;
};

class KtkMessageBoxBase : public KtkDialog {
public:
    KtkMessageBoxBase(const char* title, const char* message);

    virtual void SetMessage(const char* message) { message_.Assign(message); }
    virtual void BuildContents() = 0;
    virtual void SetInitialFocus() {}
    // Runs the box once; nothing while it already runs.
    void Show() override;
    void OnOpened(KtkEvent*) override { SetInitialFocus(); }

    int GetAnswer() const { return answer_; }
    void SetAnswer(int answer) { answer_ = answer; }
    int IsRunning() const { return running_; }
    const char* GetMessage() const { return message_.Text(); }

protected:
    // Called after the dialog closed and before its content is deleted.
    virtual void Collect() {}
    // Fills a row with the answer buttons (the decline one when three are asked for) and their spacers;
    // the accept button becomes the default button, the cancel button the cancel button.
    void buildAnswerRow(KtkAlignPanel* row, const char* accept, const char* decline, const char* cancel, bool three);
    // The standard focus rule: the first answer button for defaultChoice 1, else the last one.
    void focusAnswer(int defaultChoice);
    KString message_;
    int buttonMargin_ = 3;

private:
    int running_ = 0;
    int answer_ = KtkAnswerNone;
};

class KtkMessageBox : public KtkMessageBoxBase {
public:
    // A null button text gives " OK ".
    KtkMessageBox(const char* title, const char* message, int kind, const char* buttonText);
    void BuildContents() override;
    void SetInitialFocus() override {}
    void SetDetail(const char* text);
    const char* GetDetail() const { return detail_.get(); }

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    KString buttonText_;
    int iconKind_;
    std::unique_ptr<char, FreeText> detail_;
};

class KtkQueryBox : public KtkMessageBoxBase {
public:
    // Null texts take the defaults of the language (Yes/No/Cancel for three buttons, OK/Cancel for two).
    KtkQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                const char* noText, const char* cancelText, int defaultChoice);
    void BuildContents() override;
    void SetInitialFocus() override { focusAnswer(defaultChoice_); }
    virtual void SetDefaultChoice(int choice) { defaultChoice_ = choice; }
    void SetDetail(const char* text);
    const char* GetYesText() const { return yesText_.Text(); }
    const char* GetNoText() const { return noText_.Text(); }
    const char* GetCancelText() const { return cancelText_.Text(); }

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    int defaultChoice_;
    KString yesText_, noText_, cancelText_;
    int iconKind_;
    int threeButtons_;
    std::unique_ptr<char, FreeText> detail_;
};

class KtkPromptBox : public KtkMessageBoxBase {
public:
    // width -1: the initial text's length.
    KtkPromptBox(const char* title, const char* message, const char* text, int width, int inputMode, int threeButtons,
                 const char* yesText, const char* noText, const char* cancelText, int defaultChoice);
    void BuildContents() override;
    void SetInitialFocus() override { focusAnswer(defaultChoice_); }
    void OnOpened(KtkEvent* event) override;
    virtual void SetDefaultChoice(int choice) { defaultChoice_ = choice; }
    virtual void SetText(const char* text);
    virtual const char* GetText();
    virtual void ClearText() { SetText(""); }
    int GetWidth() const { return width_; }
    const char* GetYesText() const { return yesText_.Text(); }
    const char* GetCancelText() const { return cancelText_.Text(); }

protected:
    void Collect() override;

private:
    KString text_;
    int defaultChoice_;
    KString yesText_, noText_, cancelText_;
    int width_;
    int inputMode_;
    KtkTextField* textField_ = nullptr;
    int threeButtons_;
};

extern "C" {
KtkMessageBox* KtkCreateMessageBox(const char* title, const char* message, int kind, const char* buttonText);
KtkMessageBox* KtkNewMessageBox(const char* title, const char* message, int kind, const char* buttonText);
KtkQueryBox* KtkCreateQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                               const char* noText, const char* cancelText, int defaultChoice);
KtkQueryBox* KtkNewQueryBox(const char* title, const char* message, int kind, int threeButtons, const char* yesText,
                            const char* noText, const char* cancelText, int defaultChoice);
KtkPromptBox* KtkCreatePromptBox(const char* title, const char* message, const char* text, int width, int inputMode,
                                 int threeButtons, const char* yesText, const char* noText, const char* cancelText,
                                 int defaultChoice);
KtkPromptBox* KtkNewPromptBox(const char* title, const char* message, const char* text, int width, int inputMode,
                              int threeButtons, const char* yesText, const char* noText, const char* cancelText,
                              int defaultChoice);
// The default title of a message kind; other kinds leave the string as it is.
void KtkGetMessageTitle(int kind, KString* title);
void KtkShowMessage(KtkWindowBase* window, const char* title, const char* message, const char* detail, int kind,
                    const char* buttonText);
int KtkShowQuery(KtkWindowBase* window, const char* title, const char* message, const char* detail, int kind,
                 int threeButtons, const char* yesText, const char* noText, const char* cancelText, int defaultChoice);
}
