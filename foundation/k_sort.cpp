// The quicksort and the name orders (k_sort.h).
//
// KQSort follows the 4.3BSD design: partitions of kThreshold or more elements are split recursively
// around a pivot (the median of first, middle and last once a partition has kMedianThreshold or more),
// the smaller side first; shorter runs are left for one final insertion pass. Before that pass the
// smallest of the first kThreshold elements, which is the smallest of all, moves to the front. Elements
// are exchanged byte by byte. Every scan is bounded, so an inconsistent comparison cannot run off the
// block.
#include "foundation/k_sort.h"

#include "foundation/k_string.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kThreshold = 4;
constexpr std::size_t kMedianThreshold = 6;

using Compare = int (*)(const void*, const void*);

void SwapBytes(char* a, char* b, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        const char t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

char* MedianOfThree(char* a, char* b, char* c, Compare cmp)
{
    if (cmp(a, b) < 0)
        return cmp(b, c) < 0 ? b : (cmp(a, c) < 0 ? c : a);
    return cmp(b, c) > 0 ? b : (cmp(a, c) > 0 ? c : a);
}

// Splits [base, max) until every part left is shorter than kThreshold elements.
void QuickSortRuns(char* base, char* max, std::size_t width, Compare cmp)
{
    for (;;) {
        const std::size_t n = static_cast<std::size_t>(max - base) / width;
        if (n < kThreshold)
            return;
        char* mid = base + (n / 2) * width;
        if (n >= kMedianThreshold)
            mid = MedianOfThree(base, mid, max - width, cmp);
        SwapBytes(base, mid, width);   // the pivot waits at base
        char* i = base + width;
        char* j = max - width;
        for (;;) {
            while (i <= j && cmp(i, base) < 0)
                i += width;
            while (i <= j && cmp(j, base) > 0)
                j -= width;
            if (i >= j)
                break;
            SwapBytes(i, j, width);
            i += width;
            j -= width;
        }
        // Now [base + width, j] holds nothing greater than the pivot and (j, max) nothing less.
        SwapBytes(base, j, width);
        char* leftEnd = j;
        char* rightBegin = j + width;
        if (leftEnd - base < max - rightBegin) {
            QuickSortRuns(base, leftEnd, width, cmp);
            base = rightBegin;
        } else {
            QuickSortRuns(rightBegin, max, width, cmp);
            max = leftEnd;
        }
    }
}

// Moves the element at run down to position to, shifting the elements between up by one, byte by byte.
void Rotate(char* to, char* run, std::size_t width)
{
    for (std::size_t b = 0; b < width; ++b) {
        const char c = run[b];
        for (char* p = run + b; p > to + b; p -= width)
            *p = *(p - width);
        to[b] = c;
    }
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The text split at its trailing digits.
struct NameParts {
    std::string_view prefix;
    std::string_view digits;
};

NameParts SplitName(const char* text)
{
    const std::size_t length = std::strlen(text);
    std::size_t cut = length;
    while (cut > 0 && IsDigit(static_cast<unsigned char>(text[cut - 1])))
        --cut;
    return {std::string_view(text, cut), std::string_view(text + cut, length - cut)};
}

// Order of two digit strings by value.
int CompareByValue(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.front() == '0')
        a.remove_prefix(1);
    while (!b.empty() && b.front() == '0')
        b.remove_prefix(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Byte-wise order of two prefixes as unsigned values, the shorter one first when one starts the other.
int ComparePrefixes(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The natural walk over both texts; a difference found on the way ends it with its sign in `result`.
struct NaturalWalk {
    const unsigned char* a;
    const unsigned char* b;
    int result = 0;
    bool decided = false;

    void Decide(int sign)
    {
        result = sign;
        decided = true;
    }

    // Digits after a "." on both sides, compared digit by digit; a longer fraction is larger.
    void CompareFractions()
    {
        while (IsDigit(*a) && IsDigit(*b)) {
            if (*a != *b)
                return Decide(*a < *b ? -1 : 1);
            ++a;
            ++b;
        }
        if (IsDigit(*a))
            Decide(1);
        else if (IsDigit(*b))
            Decide(-1);
    }

    void CompareNumbers()
    {
        std::size_t na = 0;
        std::size_t nb = 0;
        while (IsDigit(a[na]))
            ++na;
        while (IsDigit(b[nb]))
            ++nb;
        if (na != nb)
            return Decide(na < nb ? -1 : 1);
        const int c = std::memcmp(a, b, na);
        if (c != 0)
            return Decide(c < 0 ? -1 : 1);
        a += na;
        b += nb;
        if (*a == '.' && *b == '.') {
            ++a;
            ++b;
            CompareFractions();
        } else if (*a == '.') {
            Decide(1);
        } else if (*b == '.') {
            Decide(-1);
        }
    }

    // Walks until a difference decides or the bytes differ or a text ends.
    void Run()
    {
        while (!decided && *a != 0 && *b != 0) {
            if (*a >= '1' && *a <= '9' && *b >= '1' && *b <= '9') {
                CompareNumbers();
                continue;
            }
            if (*a != *b)
                return;
            const bool point = *a == '.';
            ++a;
            ++b;
            if (point)
                CompareFractions();
        }
    }
};

std::size_t BytesBeforeDigit(const unsigned char* p)
{
    std::size_t n = 0;
    while (p[n] != 0 && !IsDigit(p[n]))
        ++n;
    return n;
}

const unsigned char* Bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
}

} // namespace

void KQSort(void* base, std::size_t n, std::size_t width, Compare compare)
{
    if (n <= 1 || width == 0)
        return;
    char* lo = static_cast<char*>(base);
    char* max = lo + n * width;
    if (n >= kThreshold)
        QuickSortRuns(lo, max, width, compare);
    char* const firstRunEnd = n >= kThreshold ? lo + kThreshold * width : max;
    char* smallest = lo;
    for (char* p = lo + width; p < firstRunEnd; p += width) {
        if (compare(smallest, p) > 0)
            smallest = p;
    }
    if (smallest != lo)
        SwapBytes(lo, smallest, width);
    for (char* run = lo + width; run < max; run += width) {
        char* to = run;
        while (to > lo && compare(to - width, run) > 0)
            to -= width;
        if (to != run)
            Rotate(to, run, width);
    }
}

int KSplitTrailingNumber(const char* text, KString& prefix, std::int32_t& number, int& width)
{
    if (text == nullptr || *text == 0)
        return 0;
    const NameParts parts = SplitName(text);
    prefix.Assign(parts.prefix.data(), static_cast<int>(parts.prefix.size()));
    std::int64_t value = 0;
    for (const char d : parts.digits)
        value = std::min<std::int64_t>(value * 10 + (d - '0'), INT32_MAX);
    number = static_cast<std::int32_t>(value);
    width = static_cast<int>(parts.digits.size());
    return 1;
}

int KCompareNamesWithNumbers(const char* a, const char* b)
{
    const bool emptyA = a == nullptr || *a == 0;
    const bool emptyB = b == nullptr || *b == 0;
    if (emptyA || emptyB)
        return emptyA && emptyB ? 0 : (emptyA ? -1 : 1);
    const NameParts pa = SplitName(a);
    const NameParts pb = SplitName(b);
    if (pa.prefix.empty() != pb.prefix.empty())
        return pa.prefix.empty() ? -1 : 1;
    if (const int c = ComparePrefixes(pa.prefix, pb.prefix))
        return c;
    if (const int c = CompareByValue(pa.digits, pb.digits))
        return c;
    if (pa.digits.size() != pb.digits.size())
        return pa.digits.size() < pb.digits.size() ? -1 : 1;
    return 0;
}

int KStrNaturalCompare(const char* a, const char* b)
{
    NaturalWalk walk{Bytes(a), Bytes(b)};
    walk.Run();
    return walk.decided ? walk.result : static_cast<int>(*walk.a) - static_cast<int>(*walk.b);
}

int KStrNaturalCompareDigits(const char* a, const char* b)
{
    NaturalWalk walk{Bytes(a), Bytes(b)};
    walk.Run();
    if (walk.decided)
        return walk.result;
    const std::size_t na = BytesBeforeDigit(walk.a);
    const std::size_t nb = BytesBeforeDigit(walk.b);
    if (na == nb)
        return static_cast<int>(*walk.a) - static_cast<int>(*walk.b);
    return static_cast<int>(na) - static_cast<int>(nb);
}
