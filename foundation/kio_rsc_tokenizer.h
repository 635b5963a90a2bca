// The tokenizer of .rsc resource text files. Lines are read with a limit of 4095 bytes; a line ending in
// "\" continues on the next one. Outside quotes "#" starts a comment, blanks separate words, and "(",
// ")", ":", "{", "}" are tokens of their own; a double quote switches quoting, a backslash takes the
// next byte as it stands, and a two-byte character is taken whole (converted from EUC when the file and
// the process disagree). A word's kind depends on the token before it (the state): after a name it is a
// number, after ":" a word, at the start of an entry a name.
//
// Bad input is refused, never overflowed. A line longer than the limit (alone, or joined with its
// continuations) is dropped whole and answered with one error token (OverlongLine() then tells it from a
// syntax error, and the first one is reported on the error stream); the tokens after it start again
// cleanly: after the closing brace of the table it broke, or at the next entry. So only the entry that
// holds the line is lost, not the rest of the file.
#pragma once

#include "foundation/k_string.h"

#include <cstdio>
#include <string>

enum KioRscToken : int {
    KioRscTokenError = 0,
    KioRscTokenEnd = 1,
    KioRscTokenName = 2,
    KioRscTokenNumber = 3,
    KioRscTokenOpenBrace = 4,
    KioRscTokenCloseBrace = 5,
    KioRscTokenOpenParen = 6,
    KioRscTokenCloseParen = 7,
    KioRscTokenColon = 8,
    KioRscTokenWord = 9,
};

// Codings of a file and of the process.
enum : int {
    KioRscCodingSjis = 0,
    KioRscCodingEuc = 1,
};

// How the tokenizer converts the two-byte characters of a file: not at all when the file's coding is the
// process's, else from the file's coding to the process's.
enum : int {
    KioRscConvertNone = 0,
    KioRscConvertEucToSjis = 1,
    KioRscConvertSjisToEuc = 2,
};

inline constexpr int kRscLineMax = 4095;   // bytes of a line, joined lines included, without its end

class KioRscTokenizer {
public:
    KioRscTokenizer() = default;
    KioRscTokenizer(const KioRscTokenizer&) = delete;
    KioRscTokenizer& operator=(const KioRscTokenizer&) = delete;
    ~KioRscTokenizer();

    // Opens the file; 1 on success. The state starts at 5 (start of an entry), or 1 for an empty file.
    int Open(const char* path, int fileCoding, int processCoding);
    // The next token's kind, its characters in text.
    KioRscToken NextToken(std::string& text);
    // Back to the start of the file and the start state.
    void Rewind();
    // 1 when the file is open and without error.
    int IsOk() const;
    // The last error token stood for a line longer than the limit.
    bool OverlongLine() const { return m_overlong; }

private:
    enum class LineStatus { Read, End, TooLong };
    LineStatus ReadPhysicalLine(std::string& line);
    LineStatus ReadLine();
    // Answers an overlong line: the error token, and the tokens of the broken entry to be skipped.
    KioRscToken RefuseOverlongLine();
    // Reads on past the rest of a table that an overlong line broke, up to its closing brace.
    void SkipBrokenTable();
    KioRscToken WordKind();
    KioRscToken Punctuation(char c);
    void TakeByte(std::string& text);

    std::FILE* m_file = nullptr;
    std::string m_line;          // the current line (continuations joined, line end cut)
    std::size_t m_pos = 0;       // read position in m_line
    int m_state = KioRscTokenEnd;
    bool m_insideBraces = false;
    int m_conversion = 0;        // KioRscConvert*: how a two-byte character is converted
    bool m_atEnd = false;        // line reading reached the end of the file; kept until Rewind
    bool m_overlong = false;     // the last error token stood for an overlong line
    bool m_skipTable = false;    // the rest of a table broken by an overlong line is to be skipped
    bool m_reported = false;     // an overlong line was reported (once per tokenizer)
    long m_lineNumber = 0;       // physical lines read since the start of the file
    std::string m_path;
};

// Reads the header comments of a file: "Japanese coding: sjis|euc" and "Resource version: <text>".
// Both codings start as the process coding, the version as "2.1x". 1 when the file could be read.
int KioRscReadHeader(const char* path, int& fileCoding, int& processCoding, KString& version);
