// Exact curve order: direction classes of segments and arcs, the order on the half-unit probe, the order
// just right of a column and around a common point, including ties that only exact arithmetic separates.
#include <gtest/gtest.h>

#include "relations/crossing/kg3_column_order.h"
#include "relations/crossing/kg3_sweep_edge.h"

namespace {

Kg3Arc Arc(KgeoPoint s, KgeoPoint centre, KgeoPoint e, int radius, int ccw)
{
    Kg3Arc arc;
    arc.Set(s, centre, e, radius, ccw);
    return arc;
}

struct SegmentClassCase {
    KgeoPoint to;
    int directionClass;
};

// The class of a segment at its start depends on its direction alone (the loop collector gives axis-parallel
// and diagonal pieces theirs without asking): the same from the origin and from a start far off it.
TEST(Kg3ColumnOrder, SegmentClassesFromTheirStart)
{
    const SegmentClassCase cases[] = {
        {{10, 0}, 1},  {{10, 3}, 1},   {{10, 10}, 2}, {{3, 10}, 3},   {{0, 10}, 3},    {{-3, 10}, 3},
        {{-10, 10}, 4}, {{-10, 3}, 5}, {{-10, 0}, 5}, {{-10, -3}, 5}, {{-10, -10}, 6}, {{-3, -10}, 7},
        {{0, -10}, 7}, {{3, -10}, 7},  {{10, -10}, 0}, {{10, -3}, 1},
    };
    const KgeoPoint starts[] = {{0, 0}, {-2147483000, 2147483000}, {123457, -98765}};
    for (const KgeoPoint& from : starts) {
        for (const SegmentClassCase& c : cases) {
            const Kg3Segment s(from, {from.x + c.to.x, from.y + c.to.y});
            EXPECT_EQ(Kg3SegmentClass(from.x, from.y, s), c.directionClass)
                << "from " << from.x << "," << from.y << " by " << c.to.x << "," << c.to.y;
        }
    }
}

struct ArcClassCase {
    KgeoPoint at;
    int ccw;
    int directionClass;
};

TEST(Kg3ColumnOrder, ArcClassesAroundACircle)
{
    // Circle of radius 100 about the origin; points just off the diagonals and on the axes.
    const ArcClassCase cases[] = {
        {{100, 0}, 1, 3},   {{0, 100}, 1, 5},   {{-100, 0}, 1, 7},  {{0, -100}, 1, 1},
        {{100, 0}, 0, 7},   {{0, 100}, 0, 1},   {{-100, 0}, 0, 3},  {{0, -100}, 0, 5},
        {{60, 80}, 1, 5},   {{80, 60}, 1, 3},   {{-80, -60}, 1, 7}, {{-60, -80}, 1, 1},
        {{60, 80}, 0, 1},   {{-80, 60}, 0, 3},
    };
    for (const ArcClassCase& c : cases) {
        const Kg3Arc arc = Arc(c.at, {0, 0}, c.at, 100, c.ccw);
        EXPECT_EQ(Kg3ArcClass(c.at.x, c.at.y, arc), c.directionClass) << c.at.x << "," << c.at.y << " ccw " << c.ccw;
    }
}

struct PointOrderCase {
    const char* name;
    KgeoPoint toA, toB;
    int expected;
};

TEST(Kg3ColumnOrder, SegmentsLeavingOnePoint)
{
    const PointOrderCase cases[] = {
        {"same class, lower slope first", {10, 1}, {10, 2}, -1},
        {"45 degrees comes after class 1", {10, 10}, {10, 9}, 1},
        {"collinear", {10, 2}, {20, 4}, 0},
        {"around -x: the upper one first", {-10, 2}, {-10, 1}, -1},
        {"around +y: the right one first", {2, 10}, {1, 10}, -1},
        {"around -y: the left one first", {-2, -10}, {-1, -10}, -1},
        {"class 0 before everything", {10, -10}, {10, -9}, -1},
    };
    for (const PointOrderCase& c : cases) {
        const Kg3Segment a({0, 0}, c.toA), b({0, 0}, c.toB);
        EXPECT_EQ(Kg3CompareCurvesAtPoint(0, 0, a, b), c.expected) << c.name;
        EXPECT_EQ(Kg3CompareCurvesAtPoint(0, 0, b, a), -c.expected) << c.name;
    }
}

TEST(Kg3ColumnOrder, ArcsAndSegmentsLeavingOnePoint)
{
    // Counter-clockwise arcs leaving (0, -100) heading +x: radius 100 about the origin and radius 50 about
    // (0, -50) curve upwards; the segment along +x is tangent to both and lies below them.
    const Kg3Arc big = Arc({0, -100}, {0, 0}, {100, 0}, 100, 1);
    const Kg3Arc small = Arc({0, -100}, {0, -50}, {50, -50}, 50, 1);
    const Kg3Arc sameCircle = Arc({0, -100}, {0, 0}, {71, -71}, 100, 1);
    const Kg3Segment tangent({0, -100}, {100, -100});
    EXPECT_EQ(Kg3CompareCurvesAtPoint(0, -100, big, sameCircle), 0);
    EXPECT_EQ(Kg3CompareCurvesAtPoint(0, -100, tangent, big), -1);
    EXPECT_EQ(Kg3CompareCurvesAtPoint(0, -100, big, tangent), 1);
    EXPECT_EQ(Kg3CompareCurvesAtPoint(0, -100, big, small), -1);   // the tighter arc turns up sooner
    EXPECT_EQ(Kg3CompareCurvesAtPoint(0, -100, small, big), 1);
}

TEST(Kg3ColumnOrder, OnProbeRefusesDiagonalClasses)
{
    const Kg3Segment a({0, 0}, {10, 10}), b({0, 0}, {10, 9});
    EXPECT_EQ(Kg3CompareOnProbe(0, 2, a, b), kKg3ImpossibleClass);
    EXPECT_EQ(Kg3CompareOnProbe(0, 1, a, b), 1);
}

TEST(Kg3ColumnOrder, AtColumnIgnoresTravelDirection)
{
    const Kg3Segment low({0, 0}, {10, 1});
    const Kg3Segment high({10, 5}, {0, 3});   // runs right to left
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, low, high), -1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, high, low), 1);
    // Upper half of the circle of radius 10 about the origin, run either way, against the chord y = 8.
    const Kg3Arc upper = Arc({10, 0}, {0, 0}, {-10, 0}, 10, 1);
    const Kg3Arc upperCw = Arc({-10, 0}, {0, 0}, {10, 0}, 10, 0);
    const Kg3Segment chord({-10, 8}, {10, 8});
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, chord, upper), -1);    // y = 10 at x = 0.5
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, chord, upperCw), -1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(7, chord, upper), 1);     // y < 8 at x = 7.5
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, upper, upperCw), 0);
}

TEST(Kg3ColumnOrder, CrossingOnTheProbeTakesTheOrderBeforeIt)
{
    // Both lines pass through (0.5, 0.5): equal on the probe of column 0. Their crossing rounds to x = 1,
    // where the sweep cuts both, so the strip right of the column sees the order before the crossing.
    const Kg3Segment flat({0, 0}, {2, 2}), steep({0, -1}, {2, 5});
    EXPECT_EQ(Kg3CompareOnProbe(0, 1, flat, steep), 0);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, flat, steep), 1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, steep, flat), -1);
    // The top of the circle of radius 2.5 about (0.5, -2) is (0.5, 0.5): the arc lies above the line y = x
    // before it and below after.
    Kg3Arc top;
    top.start = {-1, 0};
    top.end = {2, 0};
    top.ccw = 0;
    ASSERT_TRUE(top.circle.Set(0.5, -2, 2.5));
    EXPECT_EQ(Kg3CompareOnProbe(0, 1, flat, top), 0);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, flat, top), -1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, top, flat), 1);
}

TEST(Kg3ColumnOrder, NearTiesBeyondDoublePrecision)
{
    // The top of a circle of radius 10^9 lies 1.25e-10 below the horizontal tangent on the probe x = 0.5,
    // far inside one unit in the last place of the coordinates.
    const int r = 1000000000;
    const Kg3Arc top = Arc({0, r}, {0, 0}, {r, 0}, r, 0);
    const Kg3Segment tangent({-1, r}, {1, r});
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, tangent, top), 1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, top, tangent), -1);
    // Two concentric arcs one unit apart and the same arc run the other way.
    const Kg3Arc inner = Arc({0, r - 1}, {0, 0}, {r - 1, 0}, r - 1, 0);
    const Kg3Arc reversed = Arc({r, 0}, {0, 0}, {0, r}, r, 1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, inner, top), -1);
    EXPECT_EQ(Kg3CompareCurvesAtColumn(0, reversed, top), 0);
}

// The sweep's order of two edges answers pairs of horizontal sources from their lines; every pair, of
// whatever kinds and directions, must still get the exact order of their source curves.
TEST(Kg3ColumnOrder, EdgeCurvesKeepTheExactOrder)
{
    const Kg3Segment sources[] = {
        {{-10, 5}, {10, 5}}, {{10, 5}, {-10, 5}}, {{-20, 5}, {30, 5}}, {{-10, 6}, {10, 6}}, {{10, 4}, {-10, 4}},
        {{-10, 0}, {10, 10}}, {{-10, 10}, {10, 0}}, {{-10, 4}, {10, 6}}, {{0, -5}, {0, 20}},
        // sloped ones on one line (either way, of other lengths), and one beside that line
        {{10, 10}, {-10, 0}}, {{-30, -5}, {30, 25}}, {{-10, 1}, {10, 11}},
        {{-10, -10}, {10, 10}}, {{20, 20}, {-5, -5}}, {{-7, 3}, {9, -13}}, {{9, -13}, {-7, 3}},
    };
    Kg3SweepEdge edges[std::size(sources)];
    for (std::size_t i = 0; i < std::size(sources); ++i)
        edges[i].Set(&sources[i], 0, static_cast<int>(i));
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        for (std::size_t j = 0; j < std::size(sources); ++j) {
            if (sources[i].start.x == sources[i].end.x || sources[j].start.x == sources[j].end.x) {
                EXPECT_FALSE(edges[i].HasHorizontalSource() && edges[j].HasHorizontalSource());   // a vertical one is not level
                continue;
            }
            EXPECT_EQ(Kg3CompareEdgeCurves(edges[i], edges[j], 0), Kg3CompareCurvesAtColumn(0, sources[i], sources[j]))
                << i << " against " << j;
        }
    }
}

}  // namespace
