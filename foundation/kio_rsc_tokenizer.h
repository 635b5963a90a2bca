// The tokenizer of .rsc resource text files. Lines are read with a limit of 4095 bytes; a line ending in
// "\" continues on the next one. Outside quotes "#" starts a comment, blanks separate words, and "(",
// ")", ":", "{", "}" are tokens of their own; a double quote switches quoting, a backslash takes the
// next byte as it stands, and a two-byte character is taken whole (converted from EUC when the file and
// the process disagree). A word's kind depends on the token before it (the state): after a name it is a
// number, after ":" a word, at the start of an entry a name.
//
// Bad input is refused, never overflowed: a line longer than the limit is an error token, and a joined
// line that would pass the limit ends the file.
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

private:
    enum class LineStatus { Read, End, TooLong };
    enum class Stop { None, End, Error };   // how line reading stopped, kept until Rewind
    LineStatus ReadPhysicalLine(std::string& line);
    LineStatus ReadLine();
    KioRscToken WordKind();
    KioRscToken Punctuation(char c);
    void TakeByte(std::string& text);

    std::FILE* m_file = nullptr;
    std::string m_line;          // the current line (continuations joined, line end cut)
    std::size_t m_pos = 0;       // read position in m_line
    int m_state = KioRscTokenEnd;
    bool m_insideBraces = false;
    bool m_convertEuc = false;   // an EUC file read by a Shift-JIS process
    Stop m_stop = Stop::None;
};

// Reads the header comments of a file: "Japanese coding: sjis|euc" and "Resource version: <text>".
// Both codings start as the process coding, the version as "2.1x". 1 when the file could be read.
int KioRscReadHeader(const char* path, int& fileCoding, int& processCoding, KString& version);
