// The radix sort against a stable comparison sort: keys spread over few or many bits, low or high, in one
// block or two (a point key), so that each digit width the sort may choose is taken, with many equal keys
// whose order must stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "relations/crossing/kg3_radix_sort.h"

namespace {

struct SortCase {
    const char* name;
    std::size_t count;
    std::uint64_t (*keyOf)(std::mt19937_64& random);
};

using SortFunction = void (*)(std::vector<Kg3SortKey>*, std::vector<Kg3SortKey>*);

void expectStableOrder(const SortCase& c, SortFunction sort, std::vector<Kg3SortKey>* scratch)
{
    std::mt19937_64 random(7);
    std::vector<Kg3SortKey> items;
    for (std::size_t i = 0; i < c.count; ++i)
        items.push_back({c.keyOf(random), static_cast<std::uint32_t>(i)});
    std::vector<Kg3SortKey> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key < b.key; });
    sort(&items, scratch);
    ASSERT_EQ(items.size(), expected.size()) << c.name;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i].key, expected[i].key) << c.name << " at " << i;
        ASSERT_EQ(items[i].index, expected[i].index) << c.name << " at " << i;
    }
}

TEST(Kg3RadixSort, OrdersAsAStableSort)
{
    const SortCase cases[] = {
        {"few items", 100, [](std::mt19937_64& r) { return r() % 50; }},
        {"narrow keys, many ties", 5000, [](std::mt19937_64& r) { return r() % 40; }},
        {"one coordinate", 3000, [](std::mt19937_64& r) { return Kg3PointKey(static_cast<std::int32_t>(r() % 100000) - 50000, 0); }},
        {"point keys", 6000,
         [](std::mt19937_64& r) {
             return Kg3PointKey(static_cast<std::int32_t>(r() % 130000), static_cast<std::int32_t>(r() % 1000) - 500);
         }},
        {"high bits only", 2000, [](std::mt19937_64& r) { return (r() % 64) << 58; }},
        {"full width", 70000, [](std::mt19937_64& r) { return r(); }},
        {"odd count", 4001, [](std::mt19937_64& r) { return r() % 3000; }},   // a last item after the pairs
        {"full width, few items", 300, [](std::mt19937_64& r) { return r(); }},   // more than six digits
        {"all equal", 500, [](std::mt19937_64&) { return std::uint64_t{42}; }},   // no digit to sort by
    };
    std::vector<Kg3SortKey> scratch;
    for (const SortCase& c : cases)
        expectStableOrder(c, Kg3RadixSort, &scratch);
}

// The point-key sort sorts by the first coordinate's digits and then the runs of one first coordinate:
// short runs by insertion, long ones by a merge sort, with equal points keeping their order.
TEST(Kg3RadixSort, PointKeysOrderAsAStableSort)
{
    const SortCase cases[] = {
        {"few items", 200, [](std::mt19937_64& r) { return Kg3PointKey(static_cast<std::int32_t>(r() % 9), static_cast<std::int32_t>(r() % 9)); }},
        {"short runs", 6000,
         [](std::mt19937_64& r) {
             return Kg3PointKey(static_cast<std::int32_t>(r() % 130000) - 65000, static_cast<std::int32_t>(r() % 1000000) - 500000);
         }},
        {"long runs, many equal points", 5000,
         [](std::mt19937_64& r) {
             return Kg3PointKey(static_cast<std::int32_t>(r() % 20) - 10, static_cast<std::int32_t>(r() % 50) - 25);
         }},
        {"one first coordinate", 3000, [](std::mt19937_64& r) { return Kg3PointKey(7, static_cast<std::int32_t>(r() % 100000)); }},
        {"extreme coordinates", 1000,
         [](std::mt19937_64& r) {
             const std::int64_t ends[] = {INT32_MIN, -1, 0, INT32_MAX};
             return Kg3PointKey(static_cast<std::int32_t>(ends[r() % 4]), static_cast<std::int32_t>(ends[r() % 4]));
         }},
    };
    std::vector<Kg3SortKey> scratch;
    for (const SortCase& c : cases)
        expectStableOrder(c, Kg3RadixSortPointKeys, &scratch);
}

}  // namespace
