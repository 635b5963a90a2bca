#include "ui/kui_rsc_tokenizer.h"

#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

int KuiStringEqualsText(const KString& string, const char* text)
{
    return string.IsEqual(text != nullptr ? text : "");
}

int KuiStringDiffersText(const KString& string, const char* text)
{
    return !KuiStringEqualsText(string, text);
}

const char* KStrPBrk(const char* text, const char* characters)
{
    if (text == nullptr || characters == nullptr)
        return nullptr;
    return std::strpbrk(text, characters);
}

KuiRscTokenizer::KuiRscTokenizer(const char* path)
{
    Open(path);
}

KuiRscTokenizer::~KuiRscTokenizer()
{
    Close();
}

int KuiRscTokenizer::Open(const char* path)
{
    Close();
    path_.Assign(path);
    file_ = path != nullptr ? std::fopen(path, "r") : nullptr;
    lineNumber_ = 0;
    cursor_ = nullptr;
    return file_ != nullptr;
}

void KuiRscTokenizer::Close()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    cursor_ = nullptr;
}

int KuiRscTokenizer::PathEquals(const char* text) const
{
    return KuiStringEqualsText(path_, text);
}

int KuiRscTokenizer::NextLine()
{
    cursor_ = nullptr;
    if (file_ == nullptr)
        return 0;
    int offset = 0;
    for (;;) {
        if (kLineSize - offset < 2 || std::fgets(line_ + offset, kLineSize - offset, file_) == nullptr)
            return 0;
        ++lineNumber_;
        const int n = static_cast<int>(std::strlen(line_ + offset));
        // The last character before the line end: a backslash there continues the line, and the next
        // physical line overwrites the backslash and the newline.
        const int last = offset + n - 2;
        if (n > 1 && line_[last] == '\\') {
            offset = last;
            continue;
        }
        cursor_ = line_;
        return 1;
    }
}

char* KuiRscTokenizer::NextToken(int* kind)
{
    *kind = kNoLine;
    if (cursor_ == nullptr)
        return nullptr;
    while (IsSeparator(*cursor_))
        ++cursor_;
    if (*cursor_ == '\0' || *cursor_ == '#') {
        *kind = kLineDone;
        return nullptr;
    }
    if (*cursor_ == '"' || *cursor_ == '\'') {
        char* token = cursor_ + 1;
        char* close = std::strchr(token, *cursor_);
        if (close == nullptr) {
            cursor_ = nullptr;
            return nullptr;
        }
        *close = '\0';
        cursor_ = close + 1;
        *kind = kToken;
        return token;
    }
    char* token = cursor_;
    char* end = token;
    while (*end != '\0' && !IsSeparator(*end) && *end != '#')
        ++end;
    *kind = kToken;
    if (*end == '\0') {
        cursor_ = nullptr;
        return token;
    }
    *end = '\0';
    cursor_ = end + 1;
    return token;
}
