// KRegexp: a compiled expression with its pattern text, matching and replacing. Before compiling, the
// second byte of every two-byte character is quoted with a backslash so that a byte such as "[" or "\"
// inside a Japanese character stays a literal. Replacing every match continues after each match; an
// anchored pattern matches only at the start of the text, and "\<" holds where each continued search
// starts, as it does where the first one starts.
#include "foundation/k_regexp.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_string.h"

#include <cstring>

namespace {

// A second byte that needs a backslash to stay literal. "{" is left alone ("\{" would open bounds), and
// so are the bytes that a backslash would turn into an operator: digits, parentheses and angle brackets
// are literals without it.
bool NeedsQuote(unsigned char trail)
{
    if (trail < 1 || trail > 125 || trail == '{')
        return false;
    return std::strchr("123456789()<>", trail) == nullptr;
}

std::string ProtectTwoByteCharacters(const char* text)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; bytes[i] != 0;) {
        const unsigned char c = bytes[i];
        if (c >= 128 && bytes[i + 1] != 0 && KMbCharKind(text, i) == KMbKindLead) {
            out += static_cast<char>(c);
            if (NeedsQuote(bytes[i + 1]))
                out += '\\';
            out += static_cast<char>(bytes[i + 1]);
            i += 2;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

// Bytes of the character at p (1, or 2 for a two-byte character).
int CharacterLength(const char* text, const char* p)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 128 && p[1] != 0 && KMbCharKind(text, static_cast<int>(p - text)) == KMbKindLead)
        return 2;
    return 1;
}

void ReplaceWithProgram(KString& result, const char* text, const KRegexpProgram& program,
                        const char* replacement, bool every)
{
    const char* pos = text;
    const char* previousEnd = nullptr;
    while (*pos != 0 || previousEnd != pos) {
        if (!KRegexpSearchFrom(text, pos, program))
            break;
        const char* start = KRegexpLastMatch().start;
        const char* end = KRegexpLastMatch().end;
        if (start == end && start == previousEnd) {
            // An empty match right after the previous match replaces nothing: step over one character.
            if (*start == 0)
                break;
            const int n = CharacterLength(text, start);
            result.Append(pos, static_cast<int>(start - pos) + n);
            pos = start + n;
            continue;
        }
        result.Append(pos, static_cast<int>(start - pos));
        result.Append(replacement);
        pos = end;
        previousEnd = end;
        if (!every)
            break;
        if (start == end) {
            if (*end == 0)
                break;
            const int n = CharacterLength(text, end);
            result.Append(end, n);
            pos = end + n;
        }
    }
    result.Append(pos);
}

} // namespace

KRegexp::KRegexp(const char* text)
{
    CompileExpression(text);
}

KRegexp::~KRegexp() = default;

const char* KRegexp::Text() const
{
    return m_text.c_str();
}

int KRegexp::Compile(const char* text)
{
    return CompileExpression(text);
}

int KRegexp::CompileExpression(const char* text)
{
    if (text == nullptr)
        return 0;
    const std::string protectedText = ProtectTwoByteCharacters(text);
    auto program = KRegexpCompileStrings({protectedText.c_str()});
    if (!program)
        return 0;
    m_program = std::move(program);
    m_text = text;
    return 1;
}

int KRegexp::Match(const char* text) const
{
    if (text == nullptr || !m_program)
        return 0;
    return KRegexpExecute(text, *m_program);
}

void KRegexp::Replace(KString& result, const char* text, const char* replacement, bool every) const
{
    KString out("");   // built apart: text may point into result
    if (text != nullptr && m_program)
        ReplaceWithProgram(out, text, *m_program, replacement, every);
    else
        out.Assign(text);
    result.Assign(out);
}

void KRegexpReplace(KString& result, const char* text, const char* pattern, const char* replacement,
                    bool every)
{
    KRegexp expression(pattern);
    expression.Replace(result, text, replacement, every);
}
