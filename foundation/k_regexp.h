// KRegexp: basic regular expressions in the dialect of the classic Unix line editor, matched against byte
// strings in the process code set. A pattern is compiled into a compact byte program (at most 4095 bytes)
// and searched by a recursive matcher with greedy repetition and backtracking. The compiler protects the
// second byte of a two-byte character so that it never acts as an operator.
//
// The result of the last search (match bounds and the bounds of the 9 groups) is kept process-wide, as
// its callers read it after the search; one search at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class KString;

inline constexpr int kRegexpProgramMax = 4095;   // largest compiled program, in bytes
inline constexpr int kRegexpInputMax = 4095;     // largest pattern text the compiler takes
inline constexpr int kRegexpGroupMax = 9;

// Operations of the byte program. A repeatable operation (literal, any, sets, back-reference) may carry
// kRegexpStar (any number of times) or kRegexpRange (bounds follow its operand: lower bound, then the
// bound difference; a difference of kRegexpOpenBound means "no upper bound").
enum KRegexpOp : std::uint8_t {
    kRegexpGroupStart = 2,   // operand: group number 1..9
    kRegexpChar = 4,         // operand: the byte
    kRegexpAny = 8,          // any byte but the end of the text
    kRegexpSet = 12,         // operand: 16-byte bit set; only bytes below 128 can match
    kRegexpWideSet = 16,     // operand: 32-byte bit set over all 256 byte values
    kRegexpEndOfText = 20,
    kRegexpAccept = 22,      // end of program: match found
    kRegexpGroupEnd = 24,    // operand: group number
    kRegexpWordStart = 28,
    kRegexpWordEnd = 30,
    kRegexpBackRef = 36,     // operand: group number
    kRegexpNotSet = 40,      // operand: 16-byte bit set; bytes of 128 or more always qualify
};
inline constexpr std::uint8_t kRegexpStar = 1;
inline constexpr std::uint8_t kRegexpRange = 3;
inline constexpr std::uint8_t kRegexpOpenBound = 255;
inline constexpr int kRegexpOpenBoundExtra = 20000;   // an open bound allows this many beyond the lower

struct KRegexpProgram {
    std::vector<std::uint8_t> code;   // ends with kRegexpAccept
    bool anchored = false;            // the pattern began with "^"
};

// Bounds of the last successful search (null when a group took no part).
struct KRegexpMatchState {
    const char* start = nullptr;
    const char* end = nullptr;
    const char* groupStart[kRegexpGroupMax + 1] = {};   // index 1..9
    const char* groupEnd[kRegexpGroupMax + 1] = {};
};

const KRegexpMatchState& KRegexpLastMatch();

// The compiler: reads pattern bytes up to endMark or a newline. 1 on success.
int KRegexpCompilePattern(const char* input, KRegexpProgram& program, char endMark);
// Joins the pieces (a null piece ends the list, at most 100) and compiles them; null when the joined
// text passes kRegexpInputMax bytes or does not compile.
std::unique_ptr<KRegexpProgram> KRegexpCompileStrings(std::initializer_list<const char*> pieces);

// The search: 1 when found, with the bounds in KRegexpLastMatch().
int KRegexpExecute(const char* text, const KRegexpProgram& program);
// The search from `from` inside text: "\<" holds at `from` (as at the start of every search: a replacement
// of every match continues each search there), and an anchored program matches only at text itself.
int KRegexpSearchFrom(const char* text, const char* from, const KRegexpProgram& program);
// The position just after the first match, or null.
const char* KRegexpSearch(const KRegexpProgram& program, const char* text);

class KRegexp {
public:
    explicit KRegexp(const char* text);
    KRegexp(const KRegexp&) = delete;
    KRegexp& operator=(const KRegexp&) = delete;
    virtual ~KRegexp();

    // The text last compiled successfully ("" when none).
    virtual const char* Text() const;
    // 1 on success; 0 for a null or bad pattern, which keeps the previous program and text.
    virtual int Compile(const char* text);

    bool HasProgram() const { return m_program != nullptr; }
    const KRegexpProgram* Program() const { return m_program.get(); }

    // 1 when the text holds a match; 0 for a null text or without a program.
    int Match(const char* text) const;
    // result := text with the first match (or every match, left to right) replaced by the replacement,
    // taken literally. Without a program result := text.
    void Replace(KString& result, const char* text, const char* replacement, bool every) const;

protected:
    KRegexp() = default;
    int CompileExpression(const char* text);

private:
    std::string m_text;
    std::unique_ptr<KRegexpProgram> m_program;
};

// Replace with a temporary expression compiled from pattern (result := text when it does not compile).
void KRegexpReplace(KString& result, const char* text, const char* pattern, const char* replacement,
                    bool every);
