// The regular-expression compiler: turns a basic regular expression into the byte program of k_regexp.h.
// Every construct is translated in one pass; a repetition ("*" or "\{m,n\}") is folded into the
// operation it follows. The program never passes kRegexpProgramMax bytes: each emission checks its room
// first, so an overlong or hostile pattern is refused, never written past the end.
#include "foundation/k_regexp.h"

#include <array>
#include <cstring>

namespace {

constexpr int kMaxPieces = 100;

class KRegexpCompiler {
public:
    KRegexpCompiler(const char* input, KRegexpProgram& program, char endMark)
        : m_p(reinterpret_cast<const unsigned char*>(input)), m_program(program),
          m_endMark(static_cast<unsigned char>(endMark))
    {
    }

    bool Run();

private:
    bool AtPatternEnd(unsigned char c) const { return c == m_endMark || c == '\n' || c == 0; }
    bool HasRoom(std::size_t n) const { return m_program.code.size() + n <= kRegexpProgramMax; }
    bool Emit(std::initializer_list<std::uint8_t> bytes);
    bool EmitItem(std::initializer_list<std::uint8_t> bytes);
    bool Literal(unsigned char c) { return EmitItem({kRegexpChar, c}); }
    bool Star();
    bool Escape();
    bool OpenGroup();
    bool CloseGroup();
    bool BackReference(int group);
    bool Bounds();
    bool ReadBound(int& value);
    bool Set();

    const unsigned char* m_p;
    KRegexpProgram& m_program;
    unsigned char m_endMark;
    int m_lastItem = -1;          // offset of the last repeatable operation, -1 when none may be repeated
    int m_groupCount = 0;
    std::array<int, kRegexpGroupMax> m_openGroups{};
    int m_openCount = 0;
    std::array<bool, kRegexpGroupMax + 1> m_closed{};
};

bool KRegexpCompiler::Emit(std::initializer_list<std::uint8_t> bytes)
{
    if (!HasRoom(bytes.size()))
        return false;
    m_program.code.insert(m_program.code.end(), bytes);
    return true;
}

// An operation that a following "*" or "\{" may repeat.
bool KRegexpCompiler::EmitItem(std::initializer_list<std::uint8_t> bytes)
{
    const int at = static_cast<int>(m_program.code.size());
    if (!Emit(bytes))
        return false;
    m_lastItem = at;
    return true;
}

bool KRegexpCompiler::Run()
{
    m_program.code.clear();
    m_program.anchored = false;
    if (AtPatternEnd(*m_p))
        return false;   // an empty pattern
    if (*m_p == '^') {
        m_program.anchored = true;
        ++m_p;
    }
    for (;;) {
        const unsigned char c = *m_p++;
        if (AtPatternEnd(c))
            return m_openCount == 0 && Emit({kRegexpAccept});
        bool ok = true;
        switch (c) {
        case '.':
            ok = EmitItem({kRegexpAny});
            break;
        case '*':
            ok = Star();
            break;
        case '$':
            if (AtPatternEnd(*m_p)) {
                ok = Emit({kRegexpEndOfText});
                m_lastItem = -1;
            } else {
                ok = Literal(c);
            }
            break;
        case '[':
            ok = Set();
            break;
        case '\\':
            ok = Escape();
            break;
        default:
            ok = Literal(c);
            break;
        }
        if (!ok)
            return false;
    }
}

// "*" repeats the last item; with nothing to repeat it is a literal. A second "*" changes nothing.
bool KRegexpCompiler::Star()
{
    if (m_lastItem < 0)
        return Literal('*');
    std::uint8_t& op = m_program.code[m_lastItem];
    if ((op & kRegexpStar) == 0)
        op |= kRegexpStar;
    return true;
}

bool KRegexpCompiler::Escape()
{
    const unsigned char c = *m_p++;
    if (c == 0 || c == m_endMark || c == '\n')
        return false;   // a backslash needs a byte to quote
    switch (c) {
    case '(':
        return OpenGroup();
    case ')':
        return CloseGroup();
    case '{':
        return m_lastItem < 0 ? Literal('{') : Bounds();
    case '<':
        m_lastItem = -1;
        return Emit({kRegexpWordStart});
    case '>':
        m_lastItem = -1;
        return Emit({kRegexpWordEnd});
    default:
        if (c >= '1' && c <= '9')
            return BackReference(c - '0');
        return Literal(c);   // "\n" is the letter n, like every other quoted byte
    }
}

bool KRegexpCompiler::OpenGroup()
{
    if (m_groupCount == kRegexpGroupMax)
        return false;
    const int group = ++m_groupCount;
    m_openGroups[m_openCount++] = group;
    m_lastItem = -1;
    return Emit({kRegexpGroupStart, static_cast<std::uint8_t>(group)});
}

bool KRegexpCompiler::CloseGroup()
{
    if (m_openCount == 0)
        return false;
    const int group = m_openGroups[--m_openCount];
    m_closed[group] = true;
    m_lastItem = -1;
    return Emit({kRegexpGroupEnd, static_cast<std::uint8_t>(group)});
}

bool KRegexpCompiler::BackReference(int group)
{
    if (!m_closed[group])
        return false;
    return EmitItem({kRegexpBackRef, static_cast<std::uint8_t>(group)});
}

// A decimal bound of 0 to 255.
bool KRegexpCompiler::ReadBound(int& value)
{
    if (*m_p < '0' || *m_p > '9')
        return false;
    value = 0;
    while (*m_p >= '0' && *m_p <= '9') {
        value = value * 10 + (*m_p++ - '0');
        if (value > 255)
            return false;
    }
    return true;
}

// "\{m\}", "\{m,\}" or "\{m,n\}" after an item; an upper bound of 255 counts as open.
bool KRegexpCompiler::Bounds()
{
    std::uint8_t& op = m_program.code[m_lastItem];
    if (op & kRegexpStar)
        return false;   // the item is already repeated
    int lower = 0;
    if (!ReadBound(lower))
        return false;
    int upper = lower;
    if (*m_p == ',') {
        ++m_p;
        if (*m_p == '\\')
            upper = 255;
        else if (!ReadBound(upper))
            return false;
    }
    if (m_p[0] != '\\' || m_p[1] != '}' || upper < lower)
        return false;
    m_p += 2;
    const int difference = upper == 255 ? kRegexpOpenBound : upper - lower;
    if (!HasRoom(2))
        return false;
    m_program.code[m_lastItem] |= kRegexpRange;
    m_program.code.push_back(static_cast<std::uint8_t>(lower));
    m_program.code.push_back(static_cast<std::uint8_t>(difference));
    return true;
}

// "[set]" or "[^set]". A "]" first is a member, a "-" between two members a range of byte values, a "-"
// first or last a member. A member of 128 or more makes the set cover all 256 byte values.
bool KRegexpCompiler::Set()
{
    const bool negated = *m_p == '^';
    if (negated)
        ++m_p;
    std::array<std::uint8_t, 32> bits{};
    auto add = [&bits](unsigned c) { bits[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); };
    bool wide = false;
    int previous = -1;   // the last single member, which a "-" may extend into a range
    for (bool first = true;; first = false) {
        const unsigned char c = *m_p++;
        if (c == 0 || c == m_endMark || c == '\n')
            return false;
        if (c == ']' && !first)
            break;
        if (c == '-' && previous >= 0 && *m_p != ']') {
            const unsigned char last = *m_p++;
            if (last == 0 || last == m_endMark || last == '\n')
                return false;
            for (unsigned v = previous; v <= last; ++v)
                add(v);
            wide = wide || last >= 128;
            previous = -1;
            continue;
        }
        add(c);
        wide = wide || c >= 128;
        previous = c;
    }
    if (!wide) {
        if (!HasRoom(17))
            return false;
        const std::uint8_t op = negated ? kRegexpNotSet : kRegexpSet;
        const int at = static_cast<int>(m_program.code.size());
        m_program.code.push_back(op);
        m_program.code.insert(m_program.code.end(), bits.begin(), bits.begin() + 16);
        m_lastItem = at;
        return true;
    }
    if (negated) {
        for (auto& b : bits)
            b = static_cast<std::uint8_t>(~b);
        bits[0] &= 0xfe;   // the end of the text never qualifies
    }
    if (!HasRoom(33))
        return false;
    const int at = static_cast<int>(m_program.code.size());
    m_program.code.push_back(kRegexpWideSet);
    m_program.code.insert(m_program.code.end(), bits.begin(), bits.end());
    m_lastItem = at;
    return true;
}

} // namespace

int KRegexpCompilePattern(const char* input, KRegexpProgram& program, char endMark)
{
    if (input == nullptr)
        return 0;
    KRegexpCompiler compiler(input, program, endMark);
    if (compiler.Run())
        return 1;
    program.code.clear();
    return 0;
}

std::unique_ptr<KRegexpProgram> KRegexpCompileStrings(std::initializer_list<const char*> pieces)
{
    std::string joined;
    int n = 0;
    for (const char* piece : pieces) {
        if (piece == nullptr || n++ == kMaxPieces)
            break;
        joined += piece;
        if (joined.size() > kRegexpInputMax)
            return nullptr;
    }
    auto program = std::make_unique<KRegexpProgram>();
    if (!KRegexpCompilePattern(joined.c_str(), *program, '\0'))
        return nullptr;
    return program;
}
