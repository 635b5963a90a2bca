// The merge of a column's ascending runs of slots against a plain sort: no run, one, an odd and an even
// number of runs of uneven lengths, repeats across runs, and more runs than are merged (sorted outright).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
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

}  // namespace
