// The real-number helpers of the outline code: angles, sideways points, tangent crossings, the arc span
// test and the arcs and lines tangent to circles.
#include <cmath>
#include <numbers>

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_polygon.h"
#include "pattern/tests/pattern_test_support.h"
#include "pattern/kgeo_tangent_helpers.h"

namespace {

// Checks the tangent and angle helpers on small figures whose answers can be worked out by hand.
// Results come back through objects the caller passes in, so a test asserts the return value
// before it reads them. Where contact points are rounded to whole units, the checks allow a slack
// of 1.
constexpr double kPi = std::numbers::pi;

TEST_F(PatternTest, DirectionAndSweepAngles)
{
    EXPECT_EQ(KgeoRealDirectionAngle({0, 0}, {0, 5}), kPi / 2);
    EXPECT_EQ(KgeoRealDirectionAngle({0, 0}, {0, -5}), -kPi / 2);
    // Two equal points have no direction; the angle is then 0.
    EXPECT_EQ(KgeoRealDirectionAngle({0, 0}, {0, 0}), 0.0);
    EXPECT_NEAR(KgeoRealSweepAngle({1, 0}, {0, 0}, {0, 1}), kPi / 2, 1e-12);
    // Sweeps are measured counter-clockwise and are not signed: from (0, 1) round to (1, 0) is
    // three quarters of a turn, not minus one quarter.
    EXPECT_NEAR(KgeoRealSweepAngle({0, 1}, {0, 0}, {1, 0}), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(KgeoSweepAngle({10, 0}, {0, 0}, {0, 10}), kPi / 2, 1e-12);
    // Only directions count, not distances, and equal directions give 0 rather than a full turn.
    EXPECT_EQ(KgeoSweepAngle({10, 0}, {0, 0}, {20, 0}), 0.0);
}

TEST_F(PatternTest, SidewaysPointsAndTangentCrossing)
{
    KgeoRealPoint left, right;
    KgeoRealPerpendicularPoints({0, 0}, {10, 0}, &left, &right, 2);
    EXPECT_EQ(left.y, 2.0);
    EXPECT_EQ(right.y, -2.0);
    EXPECT_EQ(left.x, 0.0);
    // With no direction to stand square to, both points fall back on the given point instead of
    // dividing by a zero length.
    KgeoRealPerpendicularPoints({3, 4}, {3, 4}, &left, &right, 2);
    EXPECT_EQ(left.x, 3.0);
    EXPECT_EQ(right.y, 4.0);
    KgeoRealPoint crossing;
    // The tangents at (1, 0) and (0, 1) of the unit circle are x = 1 and y = 1, which meet at (1,
    // 1).
    KgeoRealTangentIntersection(&crossing, {0, 0}, {1, 0}, {0, 1});
    EXPECT_NEAR(crossing.x, 1.0, 1e-12);
    EXPECT_NEAR(crossing.y, 1.0, 1e-12);
    // Equal contact points share one tangent, so the contact point itself is the answer.
    KgeoRealTangentIntersection(&crossing, {0, 0}, {5, 5}, {5, 5});
    EXPECT_EQ(crossing.x, 5.0);
}

TEST_F(PatternTest, ArcSpanOfAPoint)
{
    const KgeoArc quarter(KgeoPoint{10, 0}, KgeoPoint{0, 0}, KgeoPoint{0, 10}, 10, 0);
    const KgeoRealPoint centre(0, 0);
    EXPECT_EQ(KgeoArcSpansPoint(quarter, centre, {7, 7}), 1);
    EXPECT_EQ(KgeoArcSpansPoint(quarter, centre, {-7, 7}), 0);
    // The arc's end counts as spanned.
    EXPECT_EQ(KgeoArcSpansPoint(quarter, centre, {0, 10}), 1);
    KgeoArc clockwise = quarter;
    clockwise.flags = KgeoArc::Clockwise;   // the long way round from (10, 0) to (0, 10)
    EXPECT_EQ(KgeoArcSpansPoint(clockwise, centre, {-7, 7}), 1);
    EXPECT_EQ(KgeoArcSpansPoint(clockwise, centre, {7, 7}), 0);
    const KgeoArc circle({0, 0}, 10, 0.0, 0.0, KgeoArc::Clockwise);
    EXPECT_EQ(KgeoArcSpansPoint(circle, centre, {-7, -7}), 1);
    // The centre lies in no direction from itself, so even a whole circle does not span it.
    EXPECT_EQ(KgeoArcSpansPoint(circle, centre, {0, 0}), 0);
}

TEST_F(PatternTest, ArcsTangentToTwoCircles)
{
    const KgeoCircle a({0, 0}, 10), b({100, 0}, 10);
    KgeoArc arcs[2];
    // The 1 means success, not a count: both arcs are filled. Their centres lie 60 + 10 = 70 from
    // each circle's centre, so at x = 50 and y = ±√(70² - 50²), about ±49.
    ASSERT_EQ(KgeoCircleTangentsToCircle(a, b, 60, arcs, 0), 1);
    for (const KgeoArc& arc : arcs) {
        EXPECT_EQ(arc.Centre().x, 50);
        EXPECT_NEAR(KgeoDistance(arc.start, a.centre), 10.0, 1.0);   // from the first circle ...
        EXPECT_NEAR(KgeoDistance(arc.end, b.centre), 10.0, 1.0);     // ... to the second
        EXPECT_EQ(arc.radius, 60);
    }
    EXPECT_LT(arcs[0].Centre().y, 0);   // outside arcs: the first does not lie left of a -> b
    EXPECT_EQ(arcs[0].flags, KgeoArc::Clockwise);
    // Centres 20 + 10 = 30 from each circle's centre cannot meet across a gap of 100; the radius
    // must be at least 40.
    EXPECT_EQ(KgeoCircleTangentsToCircle(a, b, 20, arcs, 0), 0);

    // An enclosing arc has its centre 200 - 10 = 190 from both centres, at y of about ±183.
    ASSERT_EQ(KgeoCircleTangentsToCircle(a, b, 200, arcs, 1), 1);
    EXPECT_GT(arcs[0].Centre().y, 0);   // enclosing arcs: the first does not lie right of a -> b
    EXPECT_EQ(arcs[0].flags, 0);
    EXPECT_NEAR(KgeoDistance(arcs[0].start, a.centre), 10.0, 1.0);
    EXPECT_NEAR(KgeoDistance(arcs[0].Centre(), arcs[0].start), 200.0, 1.0);
    EXPECT_EQ(KgeoCircleTangentsToCircle(a, b, 5, arcs, 1), 0);                          // smaller than a circle
    EXPECT_EQ(KgeoCircleTangentsToCircle(KgeoCircle({0, 0}, 50), a, 100, arcs, 0), 0);   // one holds the other
}

TEST_F(PatternTest, ArcsTangentToACircleAndALine)
{
    const KgeoCircle circle({0, 0}, 10);
    KgeoArc arcs[4];
    const KgeoLineEqu below({-100, -20}, {100, -20});
    // Here the result is a count. Arc centres lie 8 from the line and 18 from the origin: y = -12
    // gives two, y = -28 is out of reach.
    ASSERT_EQ(KgeoCircleTangentsToLine(circle, below, 8, arcs), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(arcs[i].radius, 8);
        EXPECT_NEAR(arcs[i].start.y, -20, 1);                        // on the line
        EXPECT_NEAR(KgeoDistance(arcs[i].end, {0, 0}), 10.0, 1.0);    // on the circle
    }
    const KgeoLineEqu cutting({-100, -5}, {100, -5});
    // With the line at y = -5 the centres may lie at y = 3 or y = -13, both within 18 of the
    // origin, so each side gives two arcs.
    EXPECT_EQ(KgeoCircleTangentsToLine(circle, cutting, 8, arcs), 4);
    EXPECT_EQ(KgeoCircleTangentsToLine(circle, below, 0, arcs), 0);
}

TEST_F(PatternTest, TangentLinesFromAPoint)
{
    const KgeoCircle circle({0, 0}, 60);
    KgeoLine lines[2];
    ASSERT_EQ(KgeoCircleTangentsFromPoint(circle, {100, 0}, lines), 1);
    EXPECT_EQ(lines[0].start, (KgeoPoint{100, 0}));
    // The contact points have x = 60² / 100 = 36 and y = ±60 · 80 / 100 = ±48, where 80 is the
    // tangent's length.
    EXPECT_TRUE(lines[0].end.IsNear({36, 48}, 1)) << lines[0].end;   // right of the line towards the centre
    EXPECT_TRUE(lines[1].end.IsNear({36, -48}, 1)) << lines[1].end;
    // The point (10, 10) lies inside the circle, where no tangent passes.
    EXPECT_EQ(KgeoCircleTangentsFromPoint(circle, {10, 10}, lines), 0);
}

TEST_F(PatternTest, NearestPointOfAPolygonToAPoint)
{
    const KgeoPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const KgeoPolygon polygon(square, 4);
    KgeoBoxRep pair;
    // The nearest point lies within the edge x = 10, not at a corner: the corners are about 11.2
    // away, the edge 10.
    EXPECT_EQ(KgeoNearestPointsPointPolygon({20, 5}, polygon, &pair), 10);
    EXPECT_EQ(pair.First(), (KgeoPoint{20, 5}));
    EXPECT_EQ(pair.Second(), (KgeoPoint{10, 5}));
}

}  // namespace
