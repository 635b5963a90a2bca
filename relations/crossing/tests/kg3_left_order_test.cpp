// The left order carried to the next column: slots that end leave, runs of new edges come in above their
// anchors, and the survivors' blocks move down or up (or stay) with their winding numbers and their
// handles' places; the result must match the active list in the new order, as Kg3LeftOrder::Matches checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_left_order.h"

namespace {

constexpr std::int32_t kFirstColumn = 100, kNextColumn = 150, kRightEnd = 300;

struct CarryCase {
    const char* name;
    std::size_t slots;                                  // on the first column
    std::vector<std::size_t> ending;                    // slots that leave on the next one
    std::vector<std::pair<std::int64_t, int>> placed;   // runs: anchor slot (-1: bottom), edges in the run
};

// Every third edge runs left, so that the winding numbers below the slots differ.
void SetEdge(Kg3SweepEdge* e, std::int32_t leftX, std::int32_t y, std::size_t i)
{
    if (i % 3 == 1)
        e->SetEnds({kRightEnd, y}, {leftX, y});
    else
        e->SetEnds({leftX, y}, {kRightEnd, y});
}

// The edges in order as one list (their links made afresh).
void Relink(const std::vector<Kg3SweepEdge*>& order, Kg3EdgeList* list)
{
    for (Kg3SweepEdge* e : order)
        e->prev = e->next = nullptr;
    list->Reset();
    for (Kg3SweepEdge* e : order)
        list->PushBack(e);
}

TEST(Kg3LeftOrder, CarryMatchesTheNextColumnsActiveList)
{
    const std::vector<CarryCase> cases = {
        {"from an empty order", 0, {}, {{-1, 3}}},
        {"one ending in the middle (the block above moves down)", 6, {2}, {}},
        {"a run at the bottom (all move up)", 5, {}, {{-1, 2}}},
        {"a run above the top (none moves)", 5, {}, {{4, 1}}},
        {"one ending, one placed above it (the moves cancel further up)", 6, {1}, {{3, 1}}},
        {"more placed than ended (blocks move up, the top one first)", 8, {5}, {{0, 2}, {2, 1}}},
        {"moves down and up in one carry", 10, {0, 1, 7}, {{4, 3}, {8, 1}}},
        {"a run above an ending slot", 6, {3}, {{3, 2}}},
        {"all end, new ones come", 3, {0, 1, 2}, {{-1, 2}}},
    };
    for (const CarryCase& c : cases) {
        std::vector<Kg3SweepEdge> old(c.slots);
        std::vector<Kg3SweepEdge*> firstOrder;
        for (std::size_t i = 0; i < c.slots; ++i) {
            SetEdge(&old[i], kFirstColumn, static_cast<std::int32_t>(10 * i), i);
            firstOrder.push_back(&old[i]);
        }
        Kg3EdgeList active;
        Relink(firstOrder, &active);
        Kg3LeftOrder order;
        std::vector<Kg3LeftOrder::Run> runs;
        if (c.slots > 0)
            runs.emplace_back(-1, &old[0]);
        order.Carry(kFirstColumn, {}, &runs);
        ASSERT_TRUE(order.Matches(active)) << c.name;

        // The next column's order: each run right above its anchor, the ending slots left out.
        std::size_t newCount = 0;
        for (const auto& [anchor, count] : c.placed)
            newCount += static_cast<std::size_t>(count);
        std::vector<Kg3SweepEdge> fresh(newCount);
        std::vector<Kg3SweepEdge*> nextOrder;
        std::vector<std::pair<std::int64_t, Kg3SweepEdge*>> firstOfRun;
        std::size_t used = 0;
        const auto placeRunsAbove = [&](std::int64_t anchor) {
            for (const auto& [at, count] : c.placed) {
                if (at != anchor)
                    continue;
                firstOfRun.emplace_back(anchor, &fresh[used]);
                for (int k = 0; k < count; ++k, ++used) {
                    SetEdge(&fresh[used], kNextColumn, static_cast<std::int32_t>(10 * anchor + 1 + k), used);
                    nextOrder.push_back(&fresh[used]);
                }
            }
        };
        placeRunsAbove(-1);
        for (std::size_t i = 0; i < c.slots; ++i) {
            if (std::find(c.ending.begin(), c.ending.end(), i) == c.ending.end())
                nextOrder.push_back(&old[i]);
            placeRunsAbove(static_cast<std::int64_t>(i));
        }
        Relink(nextOrder, &active);
        runs.assign(firstOfRun.rbegin(), firstOfRun.rend());   // Carry sorts them by anchor
        order.Carry(kNextColumn, c.ending, &runs);
        EXPECT_TRUE(order.Matches(active)) << c.name;
        EXPECT_EQ(order.Size(), nextOrder.size()) << c.name;
    }
}

// A column that adds or removes slots near one end moves the shorter part of the order. Where the change
// leaves the winding numbers of the slots beyond it as they were (two edges running opposite ways), the
// base of the slots walks one way, past an end of the array, until the slots are centred in it again;
// where it changes them, every slot is rewritten and moves with them. Each column here places edges at
// the bottom (or at the top), or ends the bottom slots, and the order must match the active list after
// every carry.
TEST(Kg3LeftOrder, CarriesAtOneEndMatchAsTheBaseWalksAcrossTheArray)
{
    enum Step { kBottomRun, kTopRun, kBottomEnds };
    const struct {
        const char* name;
        Step step;
        int width;   // edges placed or ended per column: two run opposite ways
        int columns;
    } cases[] = {
        {"one edge placed at the bottom (every slot moves up, its winding number changed)", kBottomRun, 1, 200},
        {"two placed at the bottom (the base walks down past the array's start)", kBottomRun, 2, 200},
        {"runs at the top (nothing but the new slots moves)", kTopRun, 1, 200},
        {"the bottom slot ends (every slot moves down, its winding number changed)", kBottomEnds, 1, 150},
        {"the two bottom slots end (the base walks up past the array's end)", kBottomEnds, 2, 150},
    };
    // Edge k of a column's change runs left when k is odd, so that two of them add nothing to the winding
    // numbers above them.
    const auto setEdge = [](Kg3SweepEdge* e, std::int32_t x, std::int32_t y, int k) { SetEdge(e, x, y, k % 2 ? 1 : 0); };
    for (const auto& c : cases) {
        std::deque<Kg3SweepEdge> edges(20);
        std::vector<Kg3SweepEdge*> current;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            setEdge(&edges[i], kFirstColumn, static_cast<std::int32_t>(1000 + 10 * i), static_cast<int>(i));
            current.push_back(&edges[i]);
        }
        Kg3EdgeList active;
        Relink(current, &active);
        Kg3LeftOrder order;
        std::vector<Kg3LeftOrder::Run> runs = {{-1, current.front()}};
        order.Carry(kFirstColumn, {}, &runs);
        ASSERT_TRUE(order.Matches(active)) << c.name;
        for (int column = 1; column <= c.columns && !current.empty(); ++column) {
            const std::int32_t x = kFirstColumn + column;
            std::vector<std::size_t> ending;
            runs.clear();
            if (c.step == kBottomEnds) {
                for (int k = 0; k < c.width; ++k)
                    ending.push_back(static_cast<std::size_t>(k));
                current.erase(current.begin(), current.begin() + c.width);
                for (int k = 0; k < 2; ++k) {   // two more come at the top, so the order does not run out
                    Kg3SweepEdge* e = &edges.emplace_back();
                    setEdge(e, x, static_cast<std::int32_t>(100000 + 10 * column + k), k);
                    current.push_back(e);
                }
                runs.emplace_back(static_cast<std::int64_t>(order.Size()) - 1, current[current.size() - 2]);
            } else {
                const bool bottom = c.step == kBottomRun;
                const auto at = bottom ? current.begin() : current.end();
                std::vector<Kg3SweepEdge*> run;
                for (int k = 0; k < c.width; ++k) {
                    Kg3SweepEdge* e = &edges.emplace_back();
                    setEdge(e, x, bottom ? -10 * column + k : 100000 + 10 * column + k, k + column);
                    run.push_back(e);
                }
                runs.emplace_back(bottom ? -1 : static_cast<std::int64_t>(order.Size()) - 1, run.front());
                current.insert(at, run.begin(), run.end());
            }
            Relink(current, &active);
            order.Carry(x, ending, &runs);
            ASSERT_TRUE(order.Matches(active)) << c.name << ", column " << column;
        }
        EXPECT_EQ(order.Size(), current.size()) << c.name;
    }
}

}  // namespace
