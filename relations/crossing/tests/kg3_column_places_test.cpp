// The searches of the left order by place on the column against a count of the slots below: orders of
// lengths around the powers of two and around the stretch from which the bisection no longer branches,
// with pairs of equal places and sloped edges among level ones, asked for places on, between and beyond
// the slots, from every starting slot and without one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_column_places.h"
#include "relations/crossing/kg3_left_order.h"

namespace {

constexpr std::int32_t kColumn = 100;

// Edges starting on the column at the given places, bottom to top (every third one sloped: its place
// comes from its line, not from its key), linked as one run placed on the column.
std::vector<Kg3SweepEdge> EdgesAt(const std::vector<std::int32_t>& places)
{
    std::vector<Kg3SweepEdge> edges(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        Kg3SweepEdge& e = edges[i];
        const bool sloped = i % 3 == 2;
        e.SetEnds({kColumn, places[i]}, {kColumn + 10, places[i] + (sloped ? 10 : 0)});
        e.lineX = e.xLow = kColumn;
        e.xHigh = kColumn + 10;
        e.lineY = places[i];
        e.slope = sloped ? 1 : 0;
    }
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        edges[i].next = &edges[i + 1];
        edges[i + 1].prev = &edges[i];
    }
    return edges;
}

TEST(Kg3ColumnPlaces, SlotsBelowCountsThePlacesBelow)
{
    for (const std::size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 32, 33, 63, 64, 65, 66, 67, 129, 200}) {
        std::vector<std::int32_t> places;
        for (std::size_t i = 0; i < n; ++i)
            places.push_back(static_cast<std::int32_t>(10 * (i / 2)));   // pairs of equal places
        std::vector<Kg3SweepEdge> edges = EdgesAt(places);
        Kg3LeftOrder order;
        std::vector<Kg3LeftOrder::Run> runs;
        if (n > 0)
            runs.emplace_back(-1, &edges[0]);
        order.Carry(kColumn, {}, &runs);
        ASSERT_EQ(order.Size(), n);
        const Kg3ColumnPlaces columnPlaces(order, kColumn);
        for (double y = -5; y <= 5.0 * static_cast<double>(n) + 10; y += 2.5) {
            std::size_t expected = 0;
            while (expected < n && places[expected] < y)
                ++expected;
            EXPECT_EQ(columnPlaces.SlotsBelow(y, Kg3ColumnPlaces::kNoStart), expected) << n << " slots, y " << y;
            for (std::size_t near = 0; near <= n + 1; ++near)
                EXPECT_EQ(columnPlaces.SlotsBelow(y, near), expected) << n << " slots, y " << y << " from " << near;
        }
    }
}

// Where rounding leaves two neighbouring places out of order there is no count to match: the search must
// ask the same slots as a plain halving by midpoints, else the slot found (and the winding number read
// there) changes. Every pair of neighbours of orders up to past the masked stretch is swapped in turn.
TEST(Kg3ColumnPlaces, SlotsBelowAsksTheSlotsOfAPlainHalvingWhenPlacesAreOutOfOrder)
{
    const auto plainHalving = [](const std::vector<std::int32_t>& places, double y) {
        std::size_t lo = 0, hi = places.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (places[mid] < y)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    for (const std::size_t n : {2, 3, 4, 5, 8, 9, 64, 65, 66, 130}) {
        for (std::size_t swapped = 0; swapped + 1 < n; ++swapped) {
            std::vector<std::int32_t> places;
            for (std::size_t i = 0; i < n; ++i)
                places.push_back(static_cast<std::int32_t>(10 * i));
            std::swap(places[swapped], places[swapped + 1]);
            std::vector<Kg3SweepEdge> edges = EdgesAt(places);
            Kg3LeftOrder order;
            std::vector<Kg3LeftOrder::Run> runs{{-1, &edges[0]}};
            order.Carry(kColumn, {}, &runs);
            const Kg3ColumnPlaces columnPlaces(order, kColumn);
            const double between = 10.0 * static_cast<double>(swapped) + 5;
            EXPECT_EQ(columnPlaces.SlotsBelow(between, Kg3ColumnPlaces::kNoStart), plainHalving(places, between))
                << n << " slots, " << swapped << " swapped";
        }
    }
}

// A slot that ends on the column is placed at its edge's right end, also after the end moves (an ending
// edge cut on its own column keeps its slot and a shorter right end): a place left from before the move
// would put it out of order among its neighbours.
TEST(Kg3ColumnPlaces, AnEndingSlotIsPlacedAtItsEdgesRightEnd)
{
    std::vector<Kg3SweepEdge> edges = EdgesAt({0, 10, 20, 30});   // the third one sloped, to (110, 30)
    Kg3LeftOrder order;
    std::vector<Kg3LeftOrder::Run> runs{{-1, &edges[0]}};
    order.Carry(kColumn, {}, &runs);
    constexpr std::int32_t kEnd = kColumn + 10;
    const Kg3ColumnPlaces places(order, kEnd);
    order.EndAt(2, kEnd);
    EXPECT_EQ(places.SlotPosition(2), 30.0);
    edges[2].SetEnds({kColumn, 20}, {kEnd, 25});
    order.EndAt(2, kEnd);
    EXPECT_EQ(places.SlotPosition(2), 25.0);
    EXPECT_EQ(places.SlotsBelow(27.5, Kg3ColumnPlaces::kNoStart), 3u);
    // Falling to its right end: its top is now its left end, so a place taken from the top would be wrong.
    edges[2].SetEnds({kColumn, 20}, {kEnd, 15});
    order.EndAt(2, kEnd);
    EXPECT_EQ(places.SlotPosition(2), 15.0);
    EXPECT_EQ(places.SlotsBelow(12.5, Kg3ColumnPlaces::kNoStart), 2u);
}

}  // namespace
