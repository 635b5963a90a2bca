// KuiRscTokenizer: the line reader of the UI layer's style files. It joins lines continued by a backslash
// into one logical line, cuts the line into tokens separated by blanks (quotes group a token; they have no
// escape character), stops at "#" comments, and counts physical lines for error messages.
//
// States: closed (Open failed or never called) -> open with no current line (cursor null) -> a current
// line (cursor inside the line buffer) -> the line used up (cursor null). NextLine moves to the next
// line; the end of the file, also in the middle of a continued line, leaves the cursor null.
//
// A token points into the line buffer, terminated in place: it stays valid until the next NextLine. A
// logical line longer than the buffer is returned in pieces of what fits. The lexical rules are those of
// the toolkit's line reader, which reads the same files for the toolkit; this class forwards to it and keeps
// the path.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_line_reader.h"

class KuiRscTokenizer {
public:
    static constexpr int kLineSize = KtkLineReader::kBufferSize;

    // Kinds that NextToken reports.
    enum : int { kToken = 0, kLineDone = 1, kNoLine = 2 };

    KuiRscTokenizer() = default;
    explicit KuiRscTokenizer(const char* path);
    ~KuiRscTokenizer();
    KuiRscTokenizer(const KuiRscTokenizer&) = delete;
    KuiRscTokenizer& operator=(const KuiRscTokenizer&) = delete;

    // Closes an open file, then opens path for reading; 1 when it is open. The line count restarts.
    int Open(const char* path);
    // Closes the file; nothing of its last line is left to read.
    void Close();
    const char* Path() const { return path_.Text(); }
    int PathEquals(const char* text) const;
    int PathDiffers(const char* text) const { return !PathEquals(text); }
    int IsOpen() const { return reader_.IsOpen(); }
    int LineNumber() const { return reader_.GetLineNumber(); }

    // 1 when a logical line was read, 0 at the end of the file.
    int NextLine();
    // The next token of the current line, or null with kind kLineDone (nothing or a comment is left) or
    // kNoLine (no current line, or a quote that is not closed on the line).
    char* NextToken(int* kind);

private:
    KString path_;
    KtkLineReader reader_;
};

// Small string helpers of the UI layer.
int KuiStringEqualsText(const KString& string, const char* text);
int KuiStringDiffersText(const KString& string, const char* text);
// The first position in text holding one of the characters, or null.
const char* KStrPBrk(const char* text, const char* characters);
