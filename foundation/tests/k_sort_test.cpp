// The quicksort and the orders of names with numbers.
#include "foundation/k_sort.h"

#include "foundation/k_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// This order serves the sort tests, which check KQSort against std::sort or a known permutation;
// the name tests further down run tables of pairs and look at signs only. It compares instead of
// subtracting, since x - y could overflow for values far apart.
int CompareInts(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The key alone decides the order; the pad bytes show whether the rest of the element travelled
// with it.
struct Wide {
    int key;
    char pad[13];
};

int CompareWide(const void* a, const void* b)
{
    return CompareInts(&static_cast<const Wide*>(a)->key, &static_cast<const Wide*>(b)->key);
}

// Comparison functions promise only a sign, so results are reduced to -1, 0 or 1 before they are
// compared.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

TEST(KQSort, SortsEveryLengthAndShape)
{
    // The fixed seed makes a failure repeat with the same values.
    std::mt19937 random(7);
    // Length 0 is included, where data() may be null.
    for (int n = 0; n < 70; ++n) {
        for (int shape = 0; shape < 4; ++shape) {
            std::vector<int> v(n);
            // The shapes are random values, ascending, descending from n to 1, and the run 0, 1,
            // 2, 0, 1, 2 with many equal keys.
            for (int i = 0; i < n; ++i)
                v[i] = shape == 0 ? static_cast<int>(random() % 1000) : shape == 1 ? i : shape == 2 ? n - i : i % 3;
            std::vector<int> expected = v;
            std::sort(expected.begin(), expected.end());
            KQSort(v.data(), v.size(), sizeof(int), CompareInts);
            EXPECT_EQ(v, expected) << "n " << n << " shape " << shape;
        }
    }
}

TEST(KQSort, MovesOddSizedElementsWhole)
{
    std::vector<Wide> v(50);
    for (int i = 0; i < 50; ++i) {
        // 37 and 50 share no factor, so the keys 0, 37, 24, 11 and so on take each value from 0 to
        // 49 once. After sorting, the key at i must be i.
        v[i].key = (i * 37) % 50;
        std::fill(std::begin(v[i].pad), std::end(v[i].pad), static_cast<char>(v[i].key));
    }
    KQSort(v.data(), v.size(), sizeof(Wide), CompareWide);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(v[i].key, i);
        EXPECT_EQ(v[i].pad[12], static_cast<char>(i));
    }
}

TEST(KQSort, InconsistentComparisonStaysInsideTheBlock)
{
    std::vector<int> v(100, 1);
    // If every comparison says greater, or below less, a scan that stops only on the comparison
    // would leave the block. No order can be expected, only that the hundred ones are all still
    // there.
    KQSort(v.data(), v.size(), sizeof(int), [](const void*, const void*) { return 1; });
    KQSort(v.data(), v.size(), sizeof(int), [](const void*, const void*) { return -1; });
    EXPECT_EQ(std::count(v.begin(), v.end(), 1), 100);
}

TEST(KSplitTrailingNumber, Splits)
{
    // U10A ends in a letter, so all of it is prefix and the width is 0. The width counts leading
    // zeros, 3 for 007, and goes on counting when the number saturates, 11 for x99999999999.
    struct Case {
        const char* text;
        const char* prefix;
        int number;
        int width;
    } cases[] = {
        {"R10", "R", 10, 2},  {"U10A", "U10A", 0, 0}, {"007", "", 7, 3},
        {"a\xb1" "5", "a\xb1", 5, 1}, {"x99999999999", "x", 2147483647, 11},
    };
    for (const Case& c : cases) {
        KString prefix;
        // Starting from -1 shows whether the outputs are written even when there is no number,
        // where 0 is expected.
        std::int32_t number = -1;
        int width = -1;
        EXPECT_EQ(KSplitTrailingNumber(c.text, prefix, number, width), 1);
        EXPECT_STREQ(prefix.Text(), c.prefix);
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
    }
    KString prefix;
    std::int32_t number;
    int width;
    EXPECT_EQ(KSplitTrailingNumber("", prefix, number, width), 0);
    EXPECT_EQ(KSplitTrailingNumber(nullptr, prefix, number, width), 0);
}

TEST(KCompareNamesWithNumbers, Order)
{
    // Equal numbers are ordered by their digit count, so 7 comes before 007. Both numbers in the
    // last pair exceed 32 bits, yet the one with 12 digits must follow the one with 11.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"R2", "R10", -1}, {"7", "007", -1},    {"10", "A1", -1},  {"U1", "U10A", -1}, {"U2", "U10A", -1},
        {"U10", "U10A", -1}, {"", nullptr, 0},  {"", "a", -1},     {"a", nullptr, 1},  {"R10", "R10", 0},
        {"C1", "R1", -1},  {"R01", "R1", 1},    {"a\xb1", "az", 1}, {"R100000000000", "R99999999999", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(KCompareNamesWithNumbers(c.a, c.b)), c.sign) << c.a << " vs " << (c.b ? c.b : "(null)");
        // Swapping the arguments must flip the sign, as a sort needs.
        EXPECT_EQ(Sign(KCompareNamesWithNumbers(c.b, c.a)), -c.sign);
    }
}

TEST(KStrNaturalCompare, Order)
{
    // Digits after a point rank as a fraction, so v2.9 follows v2.10 and 1.5 follows 1.25, while
    // file2 precedes file10. Here a01 comes before a1, whereas KCompareNamesWithNumbers puts R01
    // after R1, so the two orders are not interchangeable.
    struct Case {
        const char* a;
        const char* b;
        int sign;
        int digitsSign;   // KStrNaturalCompareDigits
    } cases[] = {
        {"file2", "file10", -1, -1},   {"v2.9", "v2.10", 1, 1},     {"1.5", "1.25", 1, 1},
        {"1.5", "1.50", -1, -1},       {"1.5", "1", 1, 1},          {"1.5", "1a", 1, 1},
        {"x.10", "x.9", -1, -1},       {"abc", "abd", -1, -1},      {"a", "ab", -1, -1},
        {"a01", "a1", -1, -1},         {"same", "same", 0, 0},      {nullptr, "", 0, 0},
        {"abc10", "ab5", 1, 1},        {"ab", "a5", 1, 1},          {"a10b", "a10c", -1, -1},
        {"x-1", "xa1", -1, -1},        {"xy1", "x12", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(KStrNaturalCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(KStrNaturalCompareDigits(c.a, c.b)), c.digitsSign) << c.a << " vs " << c.b;
    }
}
