/*
 * Connects a text pad with an output stream and an evaluator. Streamed bytes collect in the stream
 * buffer and reach the end of the text through Output. Return reads the text between the input
 * start and the caret, evaluates it, inserts the answer and prompt, and marks a new input start.
 * ReplaceBuffer keeps that mark in place when earlier text changes.
 */
#include "ui/kui_shell.h"

#include <cstring>

// Compares counts only, not order. (f ")" has one open and no close outside the string, so it
// answers 0. Null text answers 1.
int KuiParenBalanced(const char* text)
{
    int open = 0;
    int close = 0;
    bool inString = false;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (*p == '"')
            inString = !inString;
        else if (!inString && *p == '(')
            ++open;
        else if (!inString && *p == ')')
            ++close;
    }
    return close >= open;
}

KuiTextPadStreambuf::KuiTextPadStreambuf(KuiShell* shell, std::size_t size) : shell_(shell), area_(size)
{
    setp(area_.data(), area_.data() + area_.size());
}

KuiTextPadStreambuf::int_type KuiTextPadStreambuf::overflow(int_type c)
{
    if (pptr() > pbase())
        shell_->Output(pbase(), static_cast<int>(pptr() - pbase()));
    setp(area_.data(), area_.data() + area_.size());
    // The character that didn't fit goes into the emptied area; sync passes eof to flush without
    // adding one.
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int KuiTextPadStreambuf::sync()
{
    overflow(traits_type::eof());
    return 0;
}

void KuiShellReturnAction::Perform()
{
    const char* input = shell_->InputText();
    if (input == nullptr || *input == '\0' || KuiParenBalanced(input) == 0)
        return;
    const std::string answer = shell_->Evaluate(input);
    shell_->InsertAtCaret(answer.c_str());
    shell_->InsertAtCaret(shell_->Prompt());
    shell_->MarkInputStart();
}

KuiShell::KuiShell(int rows, int columns, int switch32, int switch64)
    : std::ostream(nullptr), KuiTextPad(rows, columns, switch32, switch64, 0), buffer_(this)
{
    // The stream base is built before the member buffer_, so it starts with null and gets its
    // buffer here.
    rdbuf(&buffer_);
    SetReturnAction(new KuiShellReturnAction(this));
    MarkInputStart();
}

KuiShell::~KuiShell()
{
    // buffer_ is destroyed before the stream base, which must not keep pointing to it.
    rdbuf(nullptr);
}

int KuiShell::MarkInputStart()
{
    inputStart_ = CaretPosition();
    return inputStart_;
}

const char* KuiShell::InputText()
{
    const int caret = CaretPosition();
    lastInput_.reset(KuiBufferBytes(state_.buffer, inputStart_, caret > inputStart_ ? caret - inputStart_ : 0));
    return lastInput_.get();
}

void KuiShell::Output(const char* bytes, int count)
{
    std::string text;
    // Stops at a null byte, since InsertAtCaret takes terminated text; bytes itself needs no
    // terminator.
    if (bytes != nullptr && count > 0)
        text.assign(bytes, strnlen(bytes, static_cast<std::size_t>(count)));
    CaretToTextEnd();
    InsertAtCaret(text.c_str());
}

void KuiShell::ShowPrompt()
{
    InsertAtCaret(Prompt());
    MarkInputStart();
}

void KuiShell::ReplaceBuffer(KtkMultiLineField* widget, int start, int end, const char* text, int length)
{
    const int before = Length();
    KuiTextPad::ReplaceBuffer(widget, start, end, text, length);
    if (start >= inputStart_)
        return;
    // With the input start at 10, replacing 2..4 by five characters moves it to 13, while
    // replacing 8..12 sets it to 8.
    if (end > inputStart_)
        inputStart_ = start;
    else
        inputStart_ += Length() - before;
}
