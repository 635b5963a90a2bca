// Free helpers on KString objects and on zero-terminated texts: equality, streaming, case-insensitive
// comparison, trimming. A null text counts as the empty text everywhere here.
#include "foundation/k_string.h"

#include "foundation/k_mb_code_set.h"

#include <cctype>
#include <cstring>
#include <ostream>

namespace {

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// The cast comes first because std::toupper is undefined for a negative value other than EOF,
// which a byte from 0x80 up becomes where char is signed.
int upperByte(const char* p)
{
    return std::toupper(static_cast<unsigned char>(*p));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int KStringEquals(const KString& a, const KString& b)
{
    return a.IsEqual(b.Text());
}

int KStringDiffers(const KString& a, const KString& b)
{
    return a.IsEqual(b.Text()) ? 0 : 1;
}

int KStringEqualsText(const KString& s, const char* text)
{
    return s.IsEqual(text);
}

int KStringDiffersText(const KString& s, const char* text)
{
    return s.IsEqual(text) ? 0 : 1;
}

std::ostream& KStringToStream(std::ostream& out, const KString& s)
{
    // Inserting a null char pointer into a stream is not allowed, so a string without text is
    // written as nothing.
    return out << orEmpty(s.Text());
}

std::ostream& operator<<(std::ostream& out, const KString& s)
{
    return KStringToStream(out, s);
}

const char* KGetFirstWord(const KString* s)
{
    return s ? s->Text() : nullptr;
}

int KStrCaseCmp(const char* a, const char* b)
{
    a = orEmpty(a);
    b = orEmpty(b);
    for (;; ++a, ++b) {
        const int difference = upperByte(a) - upperByte(b);
        // A zero difference at the end of a means both texts ended, and if only one ended the
        // difference is nonzero. Neither pointer can pass a terminator: "ab" against "ABC" gives
        // 0, 0, then 0 - 'C'.
        if (difference != 0 || *a == '\0')
            return difference;
    }
}

int KStrNCaseCmp(const char* a, const char* b, int n)
{
    a = orEmpty(a);
    b = orEmpty(b);
    for (int i = 0; i < (n < 1 ? 1 : n); ++i, ++a, ++b) {
        const int difference = upperByte(a) - upperByte(b);
        if (difference != 0 || *a == '\0')
            return difference;
    }
    return 0;
}

void KStrToLower(char* text)
{
    if (text)
        KMbMapSingleBytes(text, std::tolower);
}

int KStrTrim(char* text)
{
    if (!text)
        return 0;
    std::size_t length = std::strlen(text);
    std::size_t start = 0;
    while (start < length && isBlank(text[start]))
        ++start;
    std::size_t end = length;
    while (end > start && isBlank(text[end - 1]))
        --end;
    if (start == 0 && end == length)
        return 0;
    // For "  ab " start is 2 and end is 4, so two bytes move to the front. For blanks only, start
    // reaches the end and the text becomes empty. The ranges may overlap, hence memmove.
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
    return 1;
}

const char* KStrFindLast(const char* text, const char* sub)
{
    if (!text || !sub)
        return nullptr;
    const std::size_t textLength = std::strlen(text);
    const std::size_t subLength = std::strlen(sub);
    if (subLength > textLength)
        return nullptr;
    // The decrement in the condition makes the first offset tried textLength - subLength: 3 for
    // "ab" in "abcab". An empty sub matches at once, at the terminator.
    for (std::size_t i = textLength - subLength + 1; i-- > 0;) {
        if (std::memcmp(text + i, sub, subLength) == 0)
            return text + i;
    }
    return nullptr;
}

char* KgrCopyString(char* dst, const char* src)
{
    // dst must have room for src and its terminator; nothing here measures it.
    if (dst)
        std::strcpy(dst, orEmpty(src));
    return dst;
}

int KgrIsEmptyString(const KString* s)
{
    // Looks at the first byte, not the stored length, so text written through Text() counts before
    // UpdateLength is called.
    return (!s || !s->Text() || s->Text()[0] == '\0') ? 1 : 0;
}
