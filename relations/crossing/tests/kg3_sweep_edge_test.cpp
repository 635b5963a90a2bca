// The ends and bounds of a sweep edge, which are picked by masks from its direction: edges in every
// direction (and level, vertical and single-point ones), and the masks and picks between values whose bit
// patterns a wrong mask would mix (negative numbers, the widest coordinates); the point tests built on them;
// which sources count as horizontal.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "foundation/kgeo_same_point.h"
#include "relations/crossing/kg3_pick.h"
#include "relations/crossing/kg3_sweep_edge.h"

namespace {

TEST(Kg3SweepEdge, EndsAndBoundsFollowTheDirection)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        KgeoPoint p, q;
        KgeoPoint left, right;
        std::int32_t yMin, yMax;
    };
    const Case cases[] = {
        {"right and up", {1, 2}, {5, 9}, {1, 2}, {5, 9}, 2, 9},
        {"right and down", {1, 9}, {5, 2}, {1, 9}, {5, 2}, 2, 9},
        {"left and up", {5, 2}, {1, 9}, {1, 9}, {5, 2}, 2, 9},
        {"left and down", {5, 9}, {1, 2}, {1, 2}, {5, 9}, 2, 9},
        {"level, leftwards", {7, -3}, {-4, -3}, {-4, -3}, {7, -3}, -3, -3},
        {"vertical (not running right: left is Q)", {6, 8}, {6, -8}, {6, -8}, {6, 8}, -8, 8},
        {"one point", {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0},
        {"widest, leftwards and up", {kMax, kMin}, {kMin, kMax}, {kMin, kMax}, {kMax, kMin}, kMin, kMax},
    };
    // One edge takes every case in turn, as a cut sets new ends on an edge: nothing of the ends before
    // (a direction bit, a bound) may stay.
    Kg3SweepEdge e;
    for (const Case& c : cases) {
        e.SetEnds(c.p, c.q);
        EXPECT_EQ(e.Left(), c.left) << c.name;
        EXPECT_EQ(e.Right(), c.right) << c.name;
        EXPECT_EQ(e.LeftX(), c.left.x) << c.name;
        EXPECT_EQ(e.LeftY(), c.left.y) << c.name;
        EXPECT_EQ(e.RightX(), c.right.x) << c.name;
        EXPECT_EQ(e.RightY(), c.right.y) << c.name;
        EXPECT_EQ(e.Ymin(), c.yMin) << c.name;
        EXPECT_EQ(e.Ymax(), c.yMax) << c.name;
    }
}

// The point tests evaluate all their comparisons at once: a level edge is open in x and ignores y, a
// vertical one the reverse, any other holds a point inside either range and the two far corners of its box.
TEST(Kg3SweepEdge, PointTestsPerKindOfEdge)
{
    struct Case {
        const char* name;
        KgeoPoint p, q, point;
        bool interior, inBox, end;
    };
    const Case cases[] = {
        {"slanted, inside both ranges", {0, 0}, {4, 2}, {2, 1}, true, true, false},
        {"slanted, inside x only", {0, 0}, {4, 2}, {2, 5}, true, false, false},
        {"slanted, inside y only", {0, 0}, {4, 2}, {0, 1}, true, true, false},
        {"slanted, an end", {0, 0}, {4, 2}, {4, 2}, false, true, true},
        {"slanted, corner at P's x and Q's y", {0, 0}, {4, 2}, {0, 2}, true, true, false},
        {"slanted backwards, corner at P's x and Q's y", {4, 2}, {0, 0}, {4, 0}, true, true, false},
        {"slanted backwards, corner at Q's x and P's y", {4, 2}, {0, 0}, {0, 2}, true, true, false},
        {"slanted, outside both ranges", {0, 0}, {4, 2}, {5, 3}, false, false, false},
        {"level, inside x, off its line", {0, 3}, {5, 3}, {2, 4}, true, false, false},
        {"level, on the column of an end", {5, 3}, {0, 3}, {0, 4}, false, false, false},
        {"level, an end", {5, 3}, {0, 3}, {0, 3}, false, true, true},
        {"vertical, inside y, off its line", {2, 5}, {2, 0}, {7, 3}, true, false, false},
        {"vertical, an end", {2, 5}, {2, 0}, {2, 0}, false, true, true},
        {"one point", {1, 1}, {1, 1}, {1, 1}, false, true, true},
    };
    for (const Case& c : cases) {
        Kg3SweepEdge e;
        e.SetEnds(c.p, c.q);
        EXPECT_EQ(e.HasInteriorPoint(c.point), c.interior) << c.name;
        EXPECT_EQ(e.BoxHolds(c.point), c.inBox) << c.name;
        EXPECT_EQ(e.HasEnd(c.point), c.end) << c.name;
    }
}

// Only a segment of some length running level is a horizontal source: not a vertical one (its slope is 0
// too), a sloped one, an arc whose ends lie level, or a single point. One edge takes every source in turn,
// as the pool reuses edges, so a flag left from a horizontal source would show on the next.
TEST(Kg3SweepEdge, HorizontalSourceOnlyForALevelSegment)
{
    Kg3Arc halfCircle;
    halfCircle.Set({10, 0}, {0, 0}, {-10, 0}, 10, 1);
    const Kg3Segment rightwards({0, 3}, {8, 3}), leftwards({8, -3}, {-2, -3}), vertical({4, 0}, {4, 9}),
        sloped({0, 0}, {8, 1}), point({5, 5}, {5, 5});
    struct Case {
        const char* name;
        const Kg3Curve* source;
        bool horizontal;
    };
    const Case cases[] = {
        {"level, rightwards", &rightwards, true}, {"sloped after a level one", &sloped, false},
        {"level, leftwards", &leftwards, true},   {"vertical", &vertical, false},
        {"level again", &rightwards, true},       {"arc with level ends", &halfCircle, false},
        {"level again", &leftwards, true},        {"one point", &point, false},
    };
    Kg3SweepEdge e;
    for (const Case& c : cases) {
        e.Set(c.source, 0, 1);
        EXPECT_EQ(e.HasHorizontalSource(), c.horizontal) << c.name;
    }
}

TEST(Kg3Pick, MasksOfBitsPickEveryBitOfTheValue)
{
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(Kg3MaskOfBit<0>(1u), -1);
    EXPECT_EQ(Kg3MaskOfBit<0>(2u), 0);
    EXPECT_EQ(Kg3MaskOfBit<30>(1u << 30), -1);
    EXPECT_EQ(Kg3MaskOfBit<30>(~(1u << 30)), 0);
    EXPECT_EQ(Kg3MaskOfBit<31>(1u << 31), -1);
    EXPECT_EQ(Kg3PickByMask(-1, std::int32_t{-1}, kLowest), -1);
    EXPECT_EQ(Kg3PickByMask(0, std::int32_t{-1}, kLowest), kLowest);
    EXPECT_EQ(Kg3PickByMask(-1, KgeoPoint{-1, 2}, KgeoPoint{3, kLowest}), (KgeoPoint{-1, 2}));
    EXPECT_EQ(Kg3PickByMask(0, KgeoPoint{-1, 2}, KgeoPoint{3, kLowest}), (KgeoPoint{3, kLowest}));
    EXPECT_TRUE(KgeoSamePointBits({-1, 2}, {-1, 2}));
    EXPECT_FALSE(KgeoSamePointBits({-1, 2}, {2, -1}));
    EXPECT_FALSE(KgeoSamePointBits({0, 0}, {0, kLowest}));
}

}  // namespace
