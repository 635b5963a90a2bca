// KtkLineReader: reads the toolkit's small text files (colour-name tables and the like) in logical lines.
// A backslash just before a line end joins the next physical line in its place; words are separated by
// blanks, tabs and line ends, may be quoted with " or ', and a "#" at the start of a word begins a comment.
// A logical line holds at most 2047 bytes: a longer physical line is read in pieces.
#pragma once

#include "foundation/k_string.h"

#include <cstdio>

class KtkLineReader {
public:
    KtkLineReader() = default;
    explicit KtkLineReader(const char* path) { Open(path); }
    ~KtkLineReader() { Close(); }
    KtkLineReader(const KtkLineReader&) = delete;
    KtkLineReader& operator=(const KtkLineReader&) = delete;

    int Open(const char* path);       // 1 when the file is open
    int IsOpen() const { return file_ != nullptr; }
    void Close();
    // 1 when a logical line was read; 0 at the end of the file (also right after a continued line).
    int ReadLine();
    // The next word of the line. status: 0 a word, 1 end of line or comment, 2 no line or an unclosed quote.
    // restOfLine: blanks do not end the word (only a tab, a line end or "#" do).
    char* NextToken(int& status, int restOfLine);
    int GetLineNumber() const { return lineCount_; }

    static constexpr int kBufferSize = 2048;

private:
    KString path_;
    std::FILE* file_ = nullptr;
    char buffer_[kBufferSize] = {};
    char* cursor_ = nullptr;
    int lineCount_ = 0;
};

// Reads one logical line of at most size - 1 bytes into buffer with fgets; a backslash before the line end
// joins the next physical line. Answers 1 for a complete line, 0 at the end of the file. Shared by the
// line reader and the style database.
int KtkReadLogicalLine(std::FILE* file, char* buffer, int size, int& lineCount);
