// KString searches, comparisons, hash and number conversion. Every search that returns a position is
// double-byte aware: a byte-wise match counts only where it starts a character (byte kind 0 or 1), so a
// match is never reported on the second byte of a two-byte character.
#include "foundation/k_string.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

int byteCount(const char* text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool startsCharacter(const char* text, int pos)
{
    const int kind = KMbCharKind(text, pos);
    return kind == KMbKindSingle || kind == KMbKindLead;
}

// Last i with i + subLength <= limit where text[i..] matches sub; -1 when none.
int lastByteMatch(const char* text, int limit, const char* sub, int subLength)
{
    for (int i = limit - subLength; i >= 0; --i) {
        if (std::memcmp(text + i, sub, static_cast<std::size_t>(subLength)) == 0)
            return i;
    }
    return -1;
}

} // namespace

int KString::Find(const char* sub, int pos) const
{
    const int count = byteCount(text_);
    if (pos < 0 || pos >= count) {
        KReportError(KMsgStringBadPosition);
        return -2;
    }
    if (!sub)
        return -1;
    const int subLength = byteCount(sub);
    for (int i = pos; i <= count - subLength; ++i) {
        if (std::memcmp(text_ + i, sub, static_cast<std::size_t>(subLength)) == 0 && startsCharacter(text_, i))
            return i;
    }
    return -1;
}

// Works on a shrinking prefix: a match that does not start a character cuts the prefix before it (one
// byte further for a match on a second byte, whose first byte cannot start a match of its own).
int KString::FindLast(const char* sub, int n) const
{
    const int count = byteCount(text_);
    if (n < 0 || n >= count) {
        KReportError(KMsgStringBadPosition);
        return -2;
    }
    const int subLength = byteCount(sub);
    if (subLength == 0)
        return -1;
    int limit = count - n;
    while (limit > 0) {
        const int i = lastByteMatch(text_, limit, sub, subLength);
        if (i < 0)
            return -1;
        const int kind = KMbCharKind(text_, i);
        if (kind == KMbKindSingle || kind == KMbKindLead)
            return i;
        limit = (kind == KMbKindTrail || kind == KMbKindEucKana) ? i - 1 : i;
    }
    return -1;
}

int KString::FindChar(char c, int pos) const
{
    if (!text_ || pos < 0 || pos >= length_)
        return -1;
    for (int i = pos; i < length_ && text_[i] != '\0'; ++i) {
        if (text_[i] == c && KMbCharKindBackward(text_, i) == KMbKindSingle)
            return i;
    }
    return -1;
}

int KString::FindLastChar(char c, int n) const
{
    if (!text_)
        return -1;
    const int count = byteCount(text_);
    int i = length_ - n - 1;
    if (i >= count)
        i = count - 1;
    for (; i >= 0; --i) {
        if (text_[i] != c)
            continue;
        const int kind = KMbCharKindBackward(text_, i);
        if (kind == KMbKindSingle)
            return i;
        if (kind == KMbKindTrail || kind == KMbKindEucKana)
            --i;   // the byte before belongs to the same character
    }
    return -1;
}

int KString::IsEqual(const char* text) const
{
    return std::strcmp(text_ ? text_ : "", text ? text : "") == 0 ? 1 : 0;
}

int KString::IsLess(const char* text) const
{
    // strcmp compares bytes as unsigned char.
    return std::strcmp(text_ ? text_ : "", text ? text : "") < 0 ? 1 : 0;
}

std::uint32_t KString::Hash() const
{
    std::uint32_t h = 0;
    if (!text_)
        return 0;
    for (const char* p = text_; *p; ++p) {
        // Bytes of 128 or more enter as negative numbers (signed char), as the stored hashes expect.
        const auto b = static_cast<std::int32_t>(static_cast<signed char>(*p));
        h = (h << 4) + static_cast<std::uint32_t>(b);
        const std::uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h = h ^ (g >> 24) ^ g;
    }
    return h;
}

int KString::ToLong(std::int32_t* out, int base) const
{
    const char* text = text_ ? text_ : "";
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, base);
    // The stored numbers are 32-bit: saturate as a 32-bit strtol does.
    if (value > INT32_MAX)
        value = INT32_MAX;
    else if (value < INT32_MIN)
        value = INT32_MIN;
    if (out)
        *out = static_cast<std::int32_t>(value);
    if (end == text) {
        KReportError(KMsgStringNoNumber);
        return 0;
    }
    return 1;
}
