// Integer arc fitting: the Part's named cases, the direction of clockwise requests and a sweep over
// random board arcs whose ends lie off their circles: the fitted arcs must chain from start to end, pass
// the exact circle test at every end and stay near the requested circle.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "relations/crossing/kg3_arc_fit.h"

namespace {

KgeoPoint CentreOf(const Kg3Arc& arc)
{
    return {static_cast<std::int32_t>(arc.circle.CentreX()), static_cast<std::int32_t>(arc.circle.CentreY())};
}

TEST(Kg3ArcFit, ExactArcKeepsCentreAndRadius)
{
    Kg3Arc arcs[kKg3MaxFittedArcs];
    ASSERT_EQ(Kg3FitArc({1000, 0}, {0, 0}, {0, 1000}, 1000, 1, arcs), 1);
    EXPECT_EQ(CentreOf(arcs[0]), (KgeoPoint{0, 0}));
    EXPECT_EQ(arcs[0].circle.Radius(), 1000);
    EXPECT_EQ(arcs[0].ccw, 1);
}

TEST(Kg3ArcFit, EndOneUnitOffMovesRadiusOrCentreByOne)
{
    // (0, 1002) lies two units outside the circle of radius 1000: radius 1001 about (0, 0) fails the
    // difference test, a neighbouring centre or radius fits.
    Kg3Arc arcs[kKg3MaxFittedArcs];
    ASSERT_EQ(Kg3FitArc({1000, 0}, {0, 0}, {0, 1002}, 1000, 1, arcs), 1);
    const KgeoPoint c = CentreOf(arcs[0]);
    EXPECT_LE(std::abs(c.x), 1);
    EXPECT_LE(std::abs(c.y), 1);
    EXPECT_LE(std::fabs(arcs[0].circle.Radius() - 1000), 1.0);
    EXPECT_TRUE(arcs[0].circle.PointRelation({1000, 0}, 0));
    EXPECT_TRUE(arcs[0].circle.PointRelation({0, 1002}, 0));
}

TEST(Kg3ArcFit, ExtremeValuesFromABoardFile)
{
    // A radius of 2^31 - 1, or end points at opposite corners of the coordinate range, read from a board
    // record: the searches must not step past the int range, and the fitted arcs still chain from start
    // to end.
    struct Case {
        KgeoPoint s, c, e;
        int r;
    };
    const Case cases[] = {
        {{INT32_MAX, 0}, {0, 0}, {0, INT32_MAX - 2}, INT32_MAX},
        {{INT32_MIN, INT32_MIN}, {0, 0}, {100, 0}, 50},
        {{100, 0}, {50, 0}, {INT32_MIN, INT32_MIN}, -5},
    };
    for (const Case& k : cases) {
        for (const int ccw : {0, 1}) {
            Kg3Arc arcs[kKg3MaxFittedArcs];
            const int n = Kg3FitArc(k.s, k.c, k.e, k.r, ccw, arcs);
            ASSERT_GE(n, 1);
            EXPECT_EQ(arcs[0].start, ccw ? k.s : k.e) << k.r;
            EXPECT_EQ(arcs[n - 1].end, ccw ? k.e : k.s) << k.r;
        }
    }
}

TEST(Kg3ArcFit, RadiusForLongChord)
{
    // A half circle whose chord (201) exceeds the diameter (200).
    EXPECT_EQ(Kg3ArcRadiusFor({-100, 0}, {101, 0}, {0, 0}, 100), 101);
    EXPECT_EQ(Kg3ArcRadiusFor({-100, 0}, {100, 0}, {0, 0}, 100), 101);   // 200 * 1.00001 >= 200
    EXPECT_EQ(Kg3ArcRadiusFor({-60, 0}, {60, 0}, {0, 0}, 100), 100);
}

TEST(Kg3ArcFit, ClockwiseRequestRunsFromStartToEnd)
{
    const KgeoPoint s{0, 1000}, e{1000, 0};
    const Kg3LoopPtr list = Kg3FitArcList(s, {0, 0}, e, 1000, false);
    ASSERT_FALSE(list->IsEmpty());
    EXPECT_EQ(list->Head()->start, s);
    EXPECT_EQ(list->Tail()->end, e);
    for (Kg3CurveIterator it = list->Begin(); !it.AtEnd(); it.Next())
        EXPECT_EQ(static_cast<Kg3Arc*>(it.Curve())->ccw, 0);

    Kg3CurveList pieces;
    Kg3FitArcMonotone({-1000, 0}, {0, 0}, {1000, 0}, 1000, 0, &pieces);   // over the top: two quarters
    ASSERT_EQ(pieces.Count(), 2);
    EXPECT_EQ(pieces.Head()->end, (KgeoPoint{0, 1000}));
}

TEST(Kg3ArcFit, QuadrantSplitJoinsExactQuadrantPoints)
{
    Kg3Arc arcs[kKg3MaxFittedArcs];
    // A counter-clockwise arc of 300 degrees from 10 to 310 degrees: three quadrant points inside.
    const int n = Kg3SplitAtQuadrants({985, 174}, {0, 0}, {643, -766}, 1000, arcs);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(arcs[0].end, (KgeoPoint{0, 1000}));
    EXPECT_EQ(arcs[1].end, (KgeoPoint{0, -1000}));
    EXPECT_EQ(arcs[2].end, (KgeoPoint{643, -766}));
}

// Random arcs of board size with ends rounded off their circles.
TEST(Kg3ArcFit, RandomArcsChainAndStayNearTheirCircle)
{
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> coordinate(-100000000, 100000000);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    std::uniform_int_distribution<int> radiusDist(2, 5000000);
    for (int i = 0; i < 400; ++i) {
        const KgeoPoint c{coordinate(rng), coordinate(rng)};
        const int r = i % 7 == 0 ? 2 + i % 20 : radiusDist(rng);
        const double a0 = angle(rng), a1 = angle(rng);
        const int ccw = i % 2;
        const KgeoPoint s{c.x + static_cast<int>(std::lround(r * std::cos(a0))) + (i % 3) - 1,
                          c.y + static_cast<int>(std::lround(r * std::sin(a0)))};
        const KgeoPoint e{c.x + static_cast<int>(std::lround(r * std::cos(a1))),
                          c.y + static_cast<int>(std::lround(r * std::sin(a1))) + (i % 5 == 0 ? 1 : 0)};
        const Kg3LoopPtr list = Kg3FitArcList(s, c, e, r, ccw);
        ASSERT_FALSE(list->IsEmpty());
        EXPECT_EQ(list->Head()->start, s) << i;
        EXPECT_EQ(list->Tail()->end, e) << i;
        KgeoPoint at = s;
        for (Kg3CurveIterator it = list->Begin(); !it.AtEnd(); it.Next()) {
            const auto* arc = static_cast<const Kg3Arc*>(it.Curve());
            EXPECT_EQ(arc->start, at) << i;
            at = arc->end;
            EXPECT_EQ(arc->ccw, ccw) << i;
            EXPECT_TRUE(arc->circle.PointRelation(arc->start, 0)) << i;
            EXPECT_TRUE(arc->circle.PointRelation(arc->end, 0)) << i;
            const double dc = std::hypot(arc->circle.CentreX() - c.x, arc->circle.CentreY() - c.y);
            EXPECT_LT(std::fabs(arc->circle.Radius() - r) + dc, 4 + 0.01 * r) << i;
        }
    }
}

}  // namespace
