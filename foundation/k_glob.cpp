// Wildcard translation: "*" becomes ".*", "?" becomes ".", "." is quoted, a bracket set with its closing
// "]" is copied as it stands, and a quoted byte stays quoted unless the quote would make it an operator
// of the expression (group, bounds, word edge, back-reference), in which case it is copied bare, which
// is a literal there. Two-byte characters pass unchanged.
#include "foundation/k_glob.h"

#include "foundation/k_mb_code_set.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kTranslationMax = 4095;

bool IsLeadByte(const char* text, const char* p)
{
    return static_cast<unsigned char>(*p) >= 128 && p[1] != 0 &&
           KMbCharKind(text, static_cast<int>(p - text)) == KMbKindLead;
}

// The "]" that closes a bracket opened at open, or null.
const char* ClosingBracket(const char* wildcard, const char* open)
{
    for (const char* p = open + 1; *p != 0; ++p) {
        if (IsLeadByte(wildcard, p))
            ++p;
        else if (*p == ']')
            return p;
    }
    return nullptr;
}

std::string Translate(const char* wildcard)
{
    std::string out = "^";
    for (const char* p = wildcard; *p != 0; ++p) {
        if (IsLeadByte(wildcard, p)) {
            out.append(p, 2);
            ++p;
            continue;
        }
        switch (*p) {
        case '*':
            out += ".*";
            break;
        case '?':
            out += '.';
            break;
        case '.':
            out += "\\.";
            break;
        case '[':
            if (const char* close = ClosingBracket(wildcard, p)) {
                out.append(p, close + 1);
                p = close;
            } else {
                out += "\\[";
            }
            break;
        case '\\':
            if (p[1] == 0)
                out += "\\\\";   // a lone trailing backslash stands for itself
            else if (std::strchr("(){}<>123456789", p[1]) != nullptr)
                out += *++p;
            else
                out.append(p++, 2);
            break;
        default:
            out += *p;
            break;
        }
    }
    out += '$';
    return out;
}

} // namespace

KGlob::KGlob(const char* wildcard)
{
    Compile(wildcard);
}

const char* KGlob::Text() const
{
    return m_wildcard.Text() != nullptr ? m_wildcard.Text() : "";
}

int KGlob::Compile(const char* wildcard)
{
    m_wildcard.Assign(wildcard);
    KString expression;
    KGlobToRegexp(expression, wildcard);
    CompileExpression(expression.Text());
    return 1;
}

int KGlobToRegexp(KString& result, const char* wildcard)
{
    const std::string translation = wildcard != nullptr ? Translate(wildcard) : std::string("^$");
    if (translation.size() > kTranslationMax) {
        result.Assign("");
        return 0;
    }
    result.Assign(translation.c_str());
    return 1;
}
