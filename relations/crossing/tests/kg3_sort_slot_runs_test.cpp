// The merge of a column's ascending runs of slots against a plain sort: no run, one, an odd and an even
// number of runs of uneven lengths, repeats across runs, and more runs than are merged (sorted outright).
// The small sort of a column's arrays against std::sort: the same permutation, equal keys included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_sort_unless_sorted.h"

namespace {

// Slots as `runs` ascending runs of random lengths and values below `range`.
std::vector<std::size_t> RunsOf(std::size_t runs, std::size_t range, std::mt19937& random)
{
    std::vector<std::size_t> slots;
    for (std::size_t r = 0; r < runs; ++r) {
        std::vector<std::size_t> run(1 + random() % 40);
        for (std::size_t& s : run)
            s = random() % range;
        std::sort(run.begin(), run.end());
        slots.insert(slots.end(), run.begin(), run.end());
    }
    return slots;
}

TEST(Kg3SortSlotRuns, OrdersAsASort)
{
    std::mt19937 random(31);
    std::vector<std::size_t> scratch;
    for (const std::size_t runs : {0, 1, 2, 3, 5, 7, 8, 9, 30}) {
        for (const std::size_t range : {6, 1000}) {
            std::vector<std::size_t> slots = RunsOf(runs, range, random), expected = slots;
            std::sort(expected.begin(), expected.end());
            Kg3SortSlotRuns(&slots, &scratch);
            EXPECT_EQ(slots, expected) << runs << " runs below " << range;
        }
    }
}

// Which of several items with one key comes first decides some of the sweep's choices (which edge an end
// hint names, which vertical piece goes out), so the small sort must leave them where std::sort does: for
// every length up to past std::sort's insertion threshold, few keys among many items.
TEST(Kg3SortSmall, GivesThePermutationOfStdSort)
{
    std::mt19937 random(16);
    const auto byKey = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
    for (std::size_t n = 0; n <= 40; ++n) {
        for (const int keys : {1, 3, 1000}) {
            std::vector<std::pair<int, int>> items(n);
            for (std::size_t i = 0; i < n; ++i)
                items[i] = {static_cast<int>(random() % keys), static_cast<int>(i)};
            std::vector<std::pair<int, int>> expected = items;
            std::sort(expected.begin(), expected.end(), byKey);
            Kg3SortSmall(items.begin(), items.end(), byKey);
            EXPECT_EQ(items, expected) << n << " items, " << keys << " keys";
        }
    }
}

}  // namespace
