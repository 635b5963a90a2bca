// The hot pixels of a sweep column across its rounds: the points stay sorted and unique as rounds add
// points below, between, above and equal to the known ones, each round telling its new points, points
// settled in the middle of a round stay apart from the round's, a cleared column starts afresh, and an
// edge is cut at the crossings it took part in as well as at the cells it passes through.
#include <gtest/gtest.h>

#include <vector>

#include "relations/crossing/kg3_hot_pixels.h"

namespace {

std::vector<std::int32_t> YsOf(const std::vector<KgeoPoint>& points)
{
    std::vector<std::int32_t> ys;
    for (const KgeoPoint& p : points)
        ys.push_back(p.y);
    return ys;
}

TEST(Kg3HotPixels, RoundsKeepThePointsSortedAndUnique)
{
    Kg3HotPixels hot;
    for (const std::int32_t y : {5, 1, 3, 5})
        hot.Add({0, y});
    hot.Settle();
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{1, 3, 5}));

    // A second round: below, between, above and on known points.
    for (const std::int32_t y : {4, 1, 0, 6, 4})
        hot.Add({0, y});
    std::vector<KgeoPoint> added, fresh;
    hot.SettleRound(&added, &fresh);
    EXPECT_EQ(YsOf(added), (std::vector<std::int32_t>{0, 1, 4, 6}));
    EXPECT_EQ(YsOf(fresh), (std::vector<std::int32_t>{0, 4, 6}));
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{0, 1, 3, 4, 5, 6}));

    // Rounds that add only above, only below, and only repeats.
    for (const std::int32_t y : {9, 8})
        hot.Add({0, y});
    hot.SettleRound(&added, &fresh);
    EXPECT_EQ(YsOf(fresh), (std::vector<std::int32_t>{8, 9}));
    hot.Add({0, -1});
    hot.SettleRound(&added, &fresh);
    EXPECT_EQ(YsOf(fresh), (std::vector<std::int32_t>{-1}));
    hot.Add({0, 5});
    hot.Add({0, 5});
    hot.SettleRound(&added, &fresh);
    EXPECT_EQ(YsOf(added), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(fresh.empty());
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{-1, 0, 1, 3, 4, 5, 6, 8, 9}));
    // A round with no points changes nothing.
    hot.SettleRound(&added, &fresh);
    EXPECT_TRUE(added.empty() && fresh.empty());
    EXPECT_EQ(hot.Count(), 9u);
    // Settle sorts all the points, those settled by the rounds too.
    for (const std::int32_t y : {7, 2, 7})
        hot.Add({0, y});
    hot.Settle();
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The next column sorts its own points from the first.
    hot.Clear();
    for (const std::int32_t y : {9, 2, 7})
        hot.Add({1, y});
    hot.Settle();
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{2, 7, 9}));
}

// Points settled in the middle of a round (the level lines cut without a round) join the sorted front and
// are not the round's: the round's points stay after them, are looked up there, and settle as its own.
TEST(Kg3HotPixels, PointsSettledDuringARoundAreNotTheRounds)
{
    Kg3HotPixels hot;
    for (const std::int32_t y : {2, 6})
        hot.Add({0, y});
    hot.Settle();
    for (const std::int32_t y : {9, 4})
        hot.Add({0, y});
    hot.SortNewPoints();
    EXPECT_TRUE(hot.HasNewPointAt(4));
    EXPECT_FALSE(hot.HasNewPointAt(2));
    EXPECT_TRUE(hot.HasSettledPointAt(6));
    EXPECT_FALSE(hot.HasSettledPointAt(9));
    std::vector<KgeoPoint> levelCuts = {{0, 8}, {0, 0}, {0, 3}};
    hot.AddSettled(&levelCuts);
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{0, 2, 3, 6, 8, 4, 9}));
    EXPECT_TRUE(hot.HasSettledPointAt(3));
    EXPECT_TRUE(hot.HasNewPointAt(9));
    EXPECT_FALSE(hot.HasNewPointAt(8));
    ASSERT_TRUE(hot.HasNewPoints());
    std::vector<KgeoPoint> added, fresh;
    hot.SettleRound(&added, &fresh);
    EXPECT_EQ(YsOf(fresh), (std::vector<std::int32_t>{4, 9}));
    EXPECT_EQ(YsOf(hot.Points()), (std::vector<std::int32_t>{0, 2, 3, 4, 6, 8, 9}));
    EXPECT_FALSE(hot.HasNewPoints());
}

TEST(Kg3HotPixels, EdgesAreCutAtTheirCellsAndTheirOwnCrossings)
{
    const Kg3Segment rising({-10, -10}, {10, 10}), falling({-10, 10}, {10, -10}), level({-10, 2}, {10, 2}),
        far({-10, 40}, {10, 50});
    Kg3SweepEdge a, b, c, d;
    a.Set(&rising, 0, 0);
    b.Set(&falling, 0, 1);
    c.Set(&level, 0, 2);
    d.Set(&far, 0, 3);
    Kg3HotPixels hot;
    hot.Add({0, -30});
    hot.AddCrossing(&a, &b, {0, 2});   // rounded onto the column: the cells of a and b miss it
    hot.Settle();
    const auto cellsOf = [&hot](const Kg3SweepEdge& e) {
        std::vector<KgeoPoint> out;
        hot.CellsOf(e, 0, &out);
        return out;
    };
    EXPECT_EQ(cellsOf(a), (std::vector<KgeoPoint>{{0, 2}}));
    EXPECT_EQ(cellsOf(b), (std::vector<KgeoPoint>{{0, 2}}));
    EXPECT_EQ(cellsOf(c), (std::vector<KgeoPoint>{{0, 2}}));   // through the cell
    EXPECT_TRUE(cellsOf(d).empty());

    // Horizontal edges: only the point on their own line, and nothing when they start or end on the column.
    const Kg3Segment ending({-10, 2}, {0, 2}), starting({0, 2}, {10, 2}), below({-10, 1}, {10, 1});
    Kg3SweepEdge endsHere, startsHere, lower;
    endsHere.Set(&ending, 0, 4);
    startsHere.Set(&starting, 0, 5);
    lower.Set(&below, 0, 6);
    EXPECT_TRUE(cellsOf(endsHere).empty());
    EXPECT_TRUE(cellsOf(startsHere).empty());
    EXPECT_TRUE(cellsOf(lower).empty());
    // A level piece of a shallow source is cut where the source meets the cells, not where the piece lies.
    const Kg3Segment shallow({-10, 1}, {10, 3});
    Kg3SweepEdge piece;
    piece.Set(&shallow, 0, 7);
    piece.SetEnds({-10, 1}, {10, 1});
    EXPECT_EQ(cellsOf(piece), (std::vector<KgeoPoint>{{0, 2}}));

    // A later column knows nothing of the crossing.
    hot.Clear();
    hot.Add({0, 30});
    hot.Settle();
    EXPECT_TRUE(cellsOf(a).empty());
    EXPECT_TRUE(cellsOf(b).empty());
}

}  // namespace
