// The queue of right ends against a sorted multiset: columns rise over the whole 32-bit range and next to
// zero (where the sign bit flips), ends are pushed at and right of the current column, and every column
// takes exactly the ends at or left of it, once.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <vector>

#include "relations/crossing/kg3_right_ends.h"

namespace {

struct Span {
    std::int64_t low, high;
};

void PrintTo(const Span& s, std::ostream* out)
{
    *out << "columns " << s.low << " to " << s.high;
}

class Kg3RightEndsTest : public ::testing::TestWithParam<Span> {};

TEST_P(Kg3RightEndsTest, EachColumnTakesTheEndsUpToItOnce)
{
    const Span span = GetParam();
    std::mt19937_64 rng(31);
    std::vector<Kg3SweepEdge> edges(4000);
    Kg3RightEnds ends;
    std::multimap<std::int32_t, Kg3SweepEdge*> expected;
    std::int64_t x = span.low;
    std::size_t next = 0;
    while (x <= span.high) {
        const std::int32_t column = static_cast<std::int32_t>(x);
        std::multimap<std::int32_t, Kg3SweepEdge*> taken;
        ends.TakeUpTo(column, [&taken](std::int32_t endX, Kg3SweepEdge* e) { taken.emplace(endX, e); });
        std::multimap<std::int32_t, Kg3SweepEdge*> due(expected.begin(), expected.upper_bound(column));
        expected.erase(expected.begin(), expected.upper_bound(column));
        ASSERT_EQ(taken, due) << "column " << column;
        // A few ends at or right of the column: some on it (taken at the next call), some near, some far.
        for (int k = 0; k < 3 && next < edges.size(); ++k, ++next) {
            const std::int64_t reach = k == 0 ? 0 : k == 1 ? std::int64_t(rng() % 64) : std::int64_t(rng() % std::uint64_t(span.high - x + 1));
            const auto endX = static_cast<std::int32_t>(std::min(span.high, x + reach));
            ends.Push(endX, &edges[next]);
            expected.emplace(endX, &edges[next]);
        }
        x += 1 + std::int64_t(rng() % std::uint64_t((span.high - span.low) / 1000 + 1));
    }
    std::multimap<std::int32_t, Kg3SweepEdge*> rest;
    ends.TakeUpTo(static_cast<std::int32_t>(span.high), [&rest](std::int32_t endX, Kg3SweepEdge* e) { rest.emplace(endX, e); });
    EXPECT_EQ(rest, expected);
}

// The buckets are the thread's between sweeps: a queue dropped with ends still waiting hands none of them
// to the next queue, whose ends go into the same buckets.
TEST(Kg3RightEndsKeptTest, ANewQueueTakesOnlyItsOwnEndsAfterOneDroppedWithEndsWaiting)
{
    std::vector<Kg3SweepEdge> edges(4);
    {
        Kg3RightEnds dropped;
        dropped.Push(10, &edges[0]);
        dropped.TakeUpTo(5, [](std::int32_t, Kg3SweepEdge*) {});
        dropped.Push(5, &edges[1]);
        dropped.Push(1000, &edges[2]);
    }
    Kg3RightEnds ends;
    ends.Push(10, &edges[3]);
    std::vector<Kg3SweepEdge*> taken;
    ends.TakeUpTo(std::numeric_limits<std::int32_t>::max(), [&taken](std::int32_t, Kg3SweepEdge* e) { taken.push_back(e); });
    EXPECT_EQ(taken, std::vector<Kg3SweepEdge*>{&edges[3]});
}

INSTANTIATE_TEST_SUITE_P(Ranges, Kg3RightEndsTest,
                         ::testing::Values(Span{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
                                           Span{-3000, 3000}, Span{0, 5000}));

}  // namespace
