// KuiShell ("kui-shell"): an interactive console on a text pad. The user types after a prompt; the
// Return key hands the typed text to the evaluator once its parentheses are balanced, and the answer and
// a new prompt are appended. The shell is an output stream too: text written to it shows at the end of
// its text when the stream is flushed or its buffer fills. The evaluation belongs to a derived class.
//
// The input start is the buffer position where the current input begins; changes before it move it
// (ReplaceBuffer), so that the input stays what the user typed after the prompt.
#pragma once

#include "ui/kui_action.h"
#include "ui/kui_text_pad.h"

#include <ostream>
#include <streambuf>
#include <vector>

class KuiShell;

// The stream buffer of a shell: hands pending bytes to KuiShell::Output on overflow and sync.
class KuiTextPadStreambuf : public std::streambuf {
public:
    explicit KuiTextPadStreambuf(KuiShell* shell, std::size_t size = 512);

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    int_type underflow() override { return traits_type::eof(); }

private:
    KuiShell* shell_;
    std::vector<char> area_;
};

// The Return action of a shell.
class KuiShellReturnAction : public KuiAction {
public:
    explicit KuiShellReturnAction(KuiShell* shell) : shell_(shell) {}
    void Perform() override;

private:
    KuiShell* shell_;
};

class KuiShell : public KuiTextPad, public virtual std::ostream {
public:
    static constexpr char kTypeName[] = "kui-shell";

    KuiShell(int rows, int columns, int switch32, int switch64);
    ~KuiShell() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTextPad::IsA(name); }
    void ReplaceBuffer(KtkMultiLineField* widget, int start, int end, const char* text, int length) override;

    // The text from the input start to the caret (empty when the caret lies before it), kept as the last
    // input.
    virtual const char* InputText();
    virtual int MarkInputStart();
    virtual std::string Evaluate(const char* input) = 0;
    virtual const char* Prompt() { return ""; }
    // Appends count bytes at the end of the text.
    virtual void Output(const char* bytes, int count);
    void ShowPrompt();

    int InputStart() const { return inputStart_; }

private:
    KuiTextPadStreambuf buffer_;
    std::int32_t inputStart_ = 0;
    std::unique_ptr<char[]> lastInput_;
};

// 1 when the text has at least as many ")" as "(" outside double-quoted strings.
int KuiParenBalanced(const char* text);
