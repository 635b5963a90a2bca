// The regular-expression matcher: runs a compiled byte program (k_regexp.h) against a NUL-terminated text.
// A repetition takes as many bytes as it can and gives them back one at a time, longest first, until the
// rest of the program matches. Failures of the rest at a text position are remembered while the rest holds
// no back-reference (its outcome then depends on nothing but the position), which keeps patterns such as
// ".*.*.*x" polynomial instead of exponential. Patterns whose back-references defeat that are held to a
// budget of steps, as backtracking engines commonly do: a search that has not decided within it is
// abandoned as finding nothing, rather than running for hours.
#include "foundation/k_regexp.h"

#include <cstring>

namespace {

KRegexpMatchState g_lastMatch;

// Bits of remembered failures: (text length + 1) x program length; larger searches go without.
constexpr std::size_t kMaxMemoBits = std::size_t(1) << 24;
// Steps (attempts of the rest of a program, and bytes taken by repetitions) one search may spend.
constexpr std::uint64_t kMaxSearchSteps = 10'000'000;

bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool InSet(const std::uint8_t* bits, unsigned char c)
{
    return (bits[c >> 3] >> (c & 7)) & 1;
}

// Bytes taken by the operand of a repeatable operation.
int OperandSize(std::uint8_t base)
{
    switch (base) {
    case kRegexpAny:
        return 0;
    case kRegexpSet:
    case kRegexpNotSet:
        return 16;
    case kRegexpWideSet:
        return 32;
    default:
        return 1;   // literal byte or group number
    }
}

class KRegexpMatcher {
public:
    KRegexpMatcher(const KRegexpProgram& program, const char* text, const char* searchStart)
        : m_code(program.code.data()), m_codeSize(program.code.size()), m_text(text), m_searchStart(searchStart)
    {
        for (std::size_t i = 0; i < m_codeSize; i = NextOperation(i)) {
            const std::uint8_t op = m_code[i];
            if ((op & ~kRegexpRange) == kRegexpBackRef)
                m_memoFrom = NextOperation(i);
        }
    }

    // Tries the program at one position.
    bool MatchAt(const char* lp) { return Advance(lp, m_code); }
    bool Abandoned() const { return m_abandoned; }

    const KRegexpMatchState& State() const { return m_state; }

private:
    std::size_t NextOperation(std::size_t i) const;
    bool Advance(const char* lp, const std::uint8_t* ep);
    bool Repeat(const char* lp, const std::uint8_t* ep, std::uint8_t op);
    int ItemLength(const char* lp, std::uint8_t base, const std::uint8_t* operand) const;
    bool RestMatches(const char* lp, const std::uint8_t* rest);
    bool Spend(std::uint64_t steps);

    const std::uint8_t* m_code;
    std::size_t m_codeSize;
    const char* m_text;          // start of the whole text
    const char* m_searchStart;   // where the search began: "\<" always holds there
    std::size_t m_memoFrom = 0;  // rests starting at or after this offset hold no back-reference
    std::vector<bool> m_failed;  // remembered failures, made on first need
    std::size_t m_textLength = 0;
    bool m_memoTried = false;
    std::uint64_t m_steps = 0;
    bool m_abandoned = false;    // the budget ran out: every attempt now fails
    KRegexpMatchState m_state;
};

std::size_t KRegexpMatcher::NextOperation(std::size_t i) const
{
    const std::uint8_t op = m_code[i];
    switch (op) {
    case kRegexpEndOfText:
    case kRegexpAccept:
    case kRegexpWordStart:
    case kRegexpWordEnd:
        return i + 1;
    case kRegexpGroupStart:
    case kRegexpGroupEnd:
        return i + 2;
    default: {
        const std::uint8_t base = op & ~kRegexpRange;
        const bool bounded = (op & kRegexpRange) == kRegexpRange;
        return i + 1 + OperandSize(base) + (bounded ? 2 : 0);
    }
    }
}

// Bytes that one occurrence of a repeatable item takes at lp, or -1 when it does not match there.
int KRegexpMatcher::ItemLength(const char* lp, std::uint8_t base, const std::uint8_t* operand) const
{
    const unsigned char c = static_cast<unsigned char>(*lp);
    switch (base) {
    case kRegexpChar:
        return c == *operand ? 1 : -1;
    case kRegexpAny:
        return c != 0 ? 1 : -1;
    case kRegexpSet:
        return c < 128 && InSet(operand, c) ? 1 : -1;
    case kRegexpWideSet:
        return c != 0 && InSet(operand, c) ? 1 : -1;
    case kRegexpNotSet:
        return c != 0 && (c >= 128 || !InSet(operand, c)) ? 1 : -1;
    case kRegexpBackRef: {
        const char* from = m_state.groupStart[*operand];
        const char* to = m_state.groupEnd[*operand];
        if (from == nullptr || to == nullptr || to < from)
            return -1;
        const std::size_t n = to - from;
        return std::strncmp(from, lp, n) == 0 ? static_cast<int>(n) : -1;   // stops at the text's end
    }
    default:
        return -1;
    }
}

bool KRegexpMatcher::Advance(const char* lp, const std::uint8_t* ep)
{
    for (;;) {
        const std::uint8_t op = *ep++;
        if (op & kRegexpStar)
            return Repeat(lp, ep, op);
        switch (op) {
        case kRegexpAccept:
            m_state.end = lp;
            return true;
        case kRegexpEndOfText:
            if (*lp != 0)
                return false;
            continue;
        case kRegexpGroupStart:
            m_state.groupStart[*ep++] = lp;
            continue;
        case kRegexpGroupEnd:
            m_state.groupEnd[*ep++] = lp;
            continue;
        case kRegexpWordStart:
            if (lp == m_searchStart)
                continue;
            if (IsWordByte(*lp) && !IsWordByte(lp[-1]))
                continue;
            return false;
        case kRegexpWordEnd:
            if (!IsWordByte(*lp))
                continue;
            return false;
        default: {
            const int n = ItemLength(lp, op, ep);
            if (n < 0)
                return false;
            lp += n;
            ep += OperandSize(op);
            continue;
        }
        }
    }
}

// A repeated item at ep (just after its operation byte): the lower bound first, then as many more as
// allowed, then back off one occurrence at a time until the rest matches.
bool KRegexpMatcher::Repeat(const char* lp, const std::uint8_t* ep, std::uint8_t op)
{
    const std::uint8_t base = op & ~kRegexpRange;
    const std::uint8_t* operand = ep;
    const std::uint8_t* rest = ep + OperandSize(base);
    int lower = 0;
    int extra = -1;   // occurrences allowed beyond the lower bound, -1 for any number
    if ((op & kRegexpRange) == kRegexpRange) {
        lower = rest[0];
        extra = rest[1] == kRegexpOpenBound ? kRegexpOpenBoundExtra : rest[1];
        rest += 2;
    }
    for (int i = 0; i < lower; ++i) {
        const int n = ItemLength(lp, base, operand);
        if (n < 0)
            return false;
        lp += n;
    }
    const char* least = lp;
    int step = 0;
    int taken = 0;
    for (; extra < 0 || taken < extra; ++taken) {
        const int n = ItemLength(lp, base, operand);
        if (n <= 0)
            break;   // no further occurrence, or one that takes nothing: go straight on
        step = n;
        lp += n;
    }
    if (!Spend(lower + taken))
        return false;
    for (;;) {
        if (RestMatches(lp, rest))
            return true;
        if (lp == least)
            return false;
        lp -= step;
    }
}

bool KRegexpMatcher::Spend(std::uint64_t steps)
{
    m_steps += steps;
    if (m_steps > kMaxSearchSteps)
        m_abandoned = true;
    return !m_abandoned;
}

bool KRegexpMatcher::RestMatches(const char* lp, const std::uint8_t* rest)
{
    if (!Spend(1))
        return false;
    if (rest[0] == kRegexpChar && static_cast<unsigned char>(*lp) != rest[1])
        return false;
    const std::size_t offset = rest - m_code;
    if (offset < m_memoFrom)
        return Advance(lp, rest);
    if (!m_memoTried) {
        m_memoTried = true;
        m_textLength = std::strlen(m_text);
        if ((m_textLength + 1) <= kMaxMemoBits / m_codeSize)
            m_failed.assign((m_textLength + 1) * m_codeSize, false);
    }
    if (m_failed.empty())
        return Advance(lp, rest);
    const std::size_t key = static_cast<std::size_t>(lp - m_text) * m_codeSize + offset;
    if (m_failed[key])
        return false;
    if (Advance(lp, rest))
        return true;
    m_failed[key] = true;
    return false;
}

} // namespace

const KRegexpMatchState& KRegexpLastMatch()
{
    return g_lastMatch;
}

// Searches text from `from`; "\<" holds at `from` as at the start of a search, and an anchored program is
// tried only at the start of the whole text.
int KRegexpSearchFrom(const char* text, const char* from, const KRegexpProgram& program)
{
    if (text == nullptr || from == nullptr || program.code.empty())
        return 0;
    KRegexpMatcher matcher(program, text, from);
    const bool literalFirst = program.code[0] == kRegexpChar;
    const char* lp = from;
    for (;;) {
        if (program.anchored && lp != text)
            return 0;
        if ((!literalFirst || static_cast<unsigned char>(*lp) == program.code[1]) && matcher.MatchAt(lp)) {
            g_lastMatch = matcher.State();
            g_lastMatch.start = lp;
            return 1;
        }
        if (*lp == 0 || matcher.Abandoned())
            return 0;
        ++lp;
    }
}

int KRegexpExecute(const char* text, const KRegexpProgram& program)
{
    return KRegexpSearchFrom(text, text, program);
}

const char* KRegexpSearch(const KRegexpProgram& program, const char* text)
{
    return KRegexpExecute(text, program) ? KRegexpLastMatch().end : nullptr;
}
