// The .rsc tokenizer and header reader (kio_rsc_tokenizer.h).
//
// Word kinds by the previous token (the state):
//   state                       a word returns            new state
//   0 after an error            0                         0
//   1 file missing or empty     1                         1
//   2 after a name              3 (number)                3
//   3 after a number            0                         0
//   4, 6, 9                     9 (word)                  9
//   5 start of an entry         2 (name)                  2
//   7 after ")"                 9 inside braces, else 2   the kind returned
//   8 after ":"                 9                         5
// A punctuation token makes its kind the state (":" is 8 only after a name, else 0); end of file leaves
// the state as it was.
#include "foundation/kio_rsc_tokenizer.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"

#include <cstring>

namespace {

constexpr int kEndOfFileMark = 26;

bool IsControl(unsigned char c)
{
    return c < 32 || c == 127;
}

// Drops the line end: everything from the last carriage return, or else from the last end-of-file mark.
void CutLineEnd(std::string& line)
{
    std::size_t cut = line.rfind('\r');
    if (cut == std::string::npos)
        cut = line.rfind(static_cast<char>(kEndOfFileMark));
    if (cut != std::string::npos)
        line.erase(cut);
}

} // namespace

KioRscTokenizer::~KioRscTokenizer()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

int KioRscTokenizer::Open(const char* path, int fileCoding, int processCoding)
{
    if (m_file != nullptr || path == nullptr)
        return 0;
    m_file = std::fopen(path, "rb");
    if (m_file == nullptr)
        return 0;
    m_path = path;
    m_conversion = fileCoding == processCoding        ? KioRscConvertNone
                   : fileCoding == KioRscCodingEuc    ? KioRscConvertEucToSjis
                                                      : KioRscConvertSjisToEuc;
    const int c = std::getc(m_file);
    std::rewind(m_file);
    m_state = c == EOF ? KioRscTokenEnd : KioRscTokenCloseBrace;
    return 1;
}

int KioRscTokenizer::IsOk() const
{
    return m_file != nullptr && !std::ferror(m_file);
}

void KioRscTokenizer::Rewind()
{
    if (m_file != nullptr)
        std::rewind(m_file);
    m_state = KioRscTokenCloseBrace;
    m_insideBraces = false;
    m_line.clear();
    m_pos = 0;
    m_atEnd = false;
    m_overlong = false;
    m_skipTable = false;
    m_lineNumber = 0;
}

// One line up to its "\n", its end cut off; TooLong when more than kRscLineMax bytes remain. Of a line
// too long only its last bytes are kept (enough to tell whether it continues), the rest is read and dropped.
KioRscTokenizer::LineStatus KioRscTokenizer::ReadPhysicalLine(std::string& line)
{
    line.clear();
    int c = std::getc(m_file);
    if (c == EOF)
        return LineStatus::End;
    ++m_lineNumber;
    bool tooLong = false;
    for (; c != EOF && c != '\n'; c = std::getc(m_file)) {
        if (line.size() > kRscLineMax) {
            tooLong = true;
            line.erase(0, line.size() - 2);
        }
        line += static_cast<char>(c);
    }
    if (tooLong) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return LineStatus::TooLong;
    }
    CutLineEnd(line);
    return line.size() > kRscLineMax ? LineStatus::TooLong : LineStatus::Read;
}

// The next line with its continuations joined. A line that is too long, alone or joined, is read to its
// last continuation and dropped.
KioRscTokenizer::LineStatus KioRscTokenizer::ReadLine()
{
    m_line.clear();
    m_pos = 0;
    std::string physical;
    LineStatus status = ReadPhysicalLine(physical);
    if (status == LineStatus::End)
        return status;
    if (status == LineStatus::Read)
        m_line = physical;
    // A line of 2 bytes or more ending in "\" after a single-byte character continues.
    auto continues = [](const std::string& line) {
        return line.size() >= 2 && line.back() == '\\' && static_cast<unsigned char>(line[line.size() - 2]) < 128;
    };
    while (continues(physical)) {
        if (status == LineStatus::Read)
            m_line.pop_back();
        const LineStatus next = ReadPhysicalLine(physical);
        if (next == LineStatus::End) {
            m_line.clear();   // the file ends inside the continuation
            return LineStatus::End;
        }
        if (next == LineStatus::TooLong || m_line.size() + physical.size() > kRscLineMax)
            status = LineStatus::TooLong;
        if (status == LineStatus::Read)
            m_line += physical;
    }
    if (status == LineStatus::TooLong)
        m_line.clear();
    return status;
}

KioRscToken KioRscTokenizer::RefuseOverlongLine()
{
    if (!m_reported) {
        m_reported = true;
        std::fprintf(stderr, "%s: line %ld is longer than %d bytes: the entry that holds it is refused\n",
                     m_path.c_str(), m_lineNumber, kRscLineMax);
    }
    m_overlong = true;
    // The tokens after the line start again at the next entry; inside a table, after its closing brace.
    m_skipTable = m_insideBraces;
    m_state = KioRscTokenCloseBrace;
    return KioRscTokenError;
}

void KioRscTokenizer::SkipBrokenTable()
{
    m_skipTable = false;
    std::string ignored;
    for (;;) {
        const KioRscToken token = NextToken(ignored);
        if (token == KioRscTokenCloseBrace || token == KioRscTokenEnd)
            break;
        if (token == KioRscTokenError && m_overlong) {
            m_skipTable = false;   // another overlong line inside: go on skipping
            continue;
        }
    }
    m_state = KioRscTokenCloseBrace;
    m_insideBraces = false;
}

KioRscToken KioRscTokenizer::WordKind()
{
    switch (m_state) {
    case KioRscTokenError:
    case KioRscTokenNumber:
        m_state = KioRscTokenError;
        return KioRscTokenError;
    case KioRscTokenEnd:
        return KioRscTokenEnd;
    case KioRscTokenName:
        m_state = KioRscTokenNumber;
        return KioRscTokenNumber;
    case KioRscTokenCloseBrace:
        m_state = KioRscTokenName;
        return KioRscTokenName;
    case KioRscTokenCloseParen:
        m_state = m_insideBraces ? KioRscTokenWord : KioRscTokenName;
        return static_cast<KioRscToken>(m_state);
    case KioRscTokenColon:
        m_state = KioRscTokenCloseBrace;
        return KioRscTokenWord;
    default:   // after "{", "(" or a word
        m_state = KioRscTokenWord;
        return KioRscTokenWord;
    }
}

KioRscToken KioRscTokenizer::Punctuation(char c)
{
    KioRscToken kind = KioRscTokenError;
    switch (c) {
    case '(':
        kind = KioRscTokenOpenParen;
        break;
    case ')':
        kind = KioRscTokenCloseParen;
        break;
    case '{':
        kind = KioRscTokenOpenBrace;
        m_insideBraces = true;
        break;
    case '}':
        kind = KioRscTokenCloseBrace;
        m_insideBraces = false;
        break;
    case ':':
        kind = m_state == KioRscTokenName ? KioRscTokenColon : KioRscTokenError;
        break;
    }
    m_state = kind;
    return kind;
}

// Takes the byte at the read position into text; a two-byte character (a byte of 128 or more with one
// after it) is taken whole, converted from EUC when needed.
void KioRscTokenizer::TakeByte(std::string& text)
{
    const auto c = static_cast<unsigned char>(m_line[m_pos]);
    if (c >= 128 && m_pos + 1 < m_line.size()) {
        unsigned char pair[2] = {c, static_cast<unsigned char>(m_line[m_pos + 1])};
        unsigned char converted[2];
        const int failed = m_conversion == KioRscConvertEucToSjis   ? KMbEucToSjis(pair, converted)
                           : m_conversion == KioRscConvertSjisToEuc ? KMbSjisToEuc(pair, converted)
                                                                    : 1;
        if (failed == 0)
            std::memcpy(pair, converted, 2);
        text.append(reinterpret_cast<const char*>(pair), 2);
        m_pos += 2;
        return;
    }
    text += static_cast<char>(c);
    ++m_pos;
}

KioRscToken KioRscTokenizer::NextToken(std::string& text)
{
    text.clear();
    if (m_file == nullptr)
        return KioRscTokenEnd;
    if (m_skipTable)
        SkipBrokenTable();
    m_overlong = false;
    bool inWord = false;
    bool quoted = false;
    for (;;) {
        if (m_pos >= m_line.size()) {
            if (inWord)
                return WordKind();   // the end of a line ends a word, and an open quote
            const LineStatus status = m_atEnd ? LineStatus::End : ReadLine();
            if (status == LineStatus::End) {
                m_atEnd = true;
                return KioRscTokenEnd;
            }
            if (status == LineStatus::TooLong)
                return RefuseOverlongLine();
            continue;
        }
        const char c = m_line[m_pos];
        if (c == '\\') {
            if (++m_pos >= m_line.size()) {
                if (inWord)
                    return WordKind();   // a backslash at the very end ends the token
                continue;
            }
            TakeByte(text);
            inWord = true;
            continue;
        }
        if (quoted) {
            if (c == '"') {
                ++m_pos;
                return WordKind();   // a closing quote ends the token
            }
            TakeByte(text);
            continue;
        }
        switch (c) {
        case '#':
            m_pos = m_line.size();   // a comment runs to the end of the line
            continue;
        case '"':
            quoted = true;
            inWord = true;
            ++m_pos;
            continue;
        case ' ':
        case '\t':
            ++m_pos;
            if (inWord)
                return WordKind();
            continue;
        case '(':
        case ')':
        case ':':
        case '{':
        case '}':
            if (inWord)
                return WordKind();   // read again for the next token
            ++m_pos;
            return Punctuation(c);
        default:
            break;
        }
        if (IsControl(static_cast<unsigned char>(c))) {
            ++m_pos;   // skipped without ending a word
            continue;
        }
        TakeByte(text);
        inWord = true;
    }
}

namespace {

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// One header line: the coding or the version when the line declares one.
void ExamineHeaderLine(const char* p, int& fileCoding, KString& version)
{
    p = SkipBlanks(p + 1);   // past the "#"
    if (KStrNCaseCmp(p, "Japanese coding:", 16) == 0 || KStrNCaseCmp(p, "japanese_coding:", 16) == 0) {
        p = SkipBlanks(p + 16);
        if (std::strncmp(p, "sjis", 4) == 0)
            fileCoding = KioRscCodingSjis;
        else if (std::strncmp(p, "euc", 3) == 0)
            fileCoding = KioRscCodingEuc;
    } else if (std::strncmp(p, "Resource version:", 17) == 0) {
        version.Assign(SkipBlanks(p + 17));
    }
}

} // namespace

int KioRscReadHeader(const char* path, int& fileCoding, int& processCoding, KString& version)
{
    processCoding = KGetMbCodeSet() == KMbCodeSetEuc ? KioRscCodingEuc : KioRscCodingSjis;
    fileCoding = processCoding;
    version.Assign("2.1x");
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return 0;
    // Lines up to the first empty one; "#" lines are examined, others passed over.
    std::string line;
    bool more = true;
    while (more) {
        line.clear();
        int c = std::getc(file);
        more = c != EOF;
        for (; c != EOF && c != '\n'; c = std::getc(file)) {
            if (line.size() < kRscLineMax)
                line += static_cast<char>(c);
        }
        CutLineEnd(line);
        const char* p = SkipBlanks(line.c_str());
        if (*p == 0)
            break;
        if (*p == '#')
            ExamineHeaderLine(p, fileCoding, version);
    }
    std::fclose(file);
    return 1;
}
