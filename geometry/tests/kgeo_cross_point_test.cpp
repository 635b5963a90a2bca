// Crossing points of segments, circles, arcs, polylines and box outlines.
#include <numbers>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry_test_support.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

using KgeoCrossPointTest = GeometryTest;

TEST_F(KgeoCrossPointTest, CircleCircle)
{
    // Only the first count entries of first and second carry meaning; the rest are left empty and
    // are not compared.
    struct Case { KgeoCircle a, b; int count; KgeoPoint first, second; };
    // Equal circles of radius 100 with centres 100 apart cross at x = 50, y = 86.6, rounded to 87.
    // With centres 1 apart they count as touching: the centre distance is within one unit of the
    // radius difference 0, so a single point at the far left of the second circle, 1 - 100 = -99,
    // is returned. Identical circles report no points.
    const Case cases[] = {
        {KgeoCircle({0, 0}, 100), KgeoCircle({100, 0}, 100), 2, {50, 87}, {50, -87}},
        {KgeoCircle({0, 0}, 100), KgeoCircle({50, 0}, 50), 1, {100, 0}, {}},     // touching from inside
        {KgeoCircle({0, 0}, 50), KgeoCircle({100, 0}, 50), 1, {50, 0}, {}},      // touching from outside
        {KgeoCircle({0, 0}, 100), KgeoCircle({1, 0}, 100), 1, {-99, 0}, {}},     // 1 apart: from inside
        {KgeoCircle({0, 0}, 100), KgeoCircle({10, 0}, 20), 0, {}, {}},
        {KgeoCircle({0, 0}, 10), KgeoCircle({100, 0}, 10), 0, {}, {}},
        {KgeoCircle({5, 5}, 10), KgeoCircle({5, 5}, 10), 0, {}, {}},
    };
    for (const Case& c : cases) {
        KgeoPoint p[2] = {};
        // The count must match before the points are read, since entries beyond it hold no result.
        ASSERT_EQ(KgeoCrossPointsCircleCircle(c.a, c.b, p), c.count) << c.b.centre;
        if (c.count >= 1) {
            EXPECT_EQ(p[0], c.first) << c.b.centre;
        }
        if (c.count == 2) {
            EXPECT_EQ(p[1], c.second) << c.b.centre;
        }
    }
}

TEST_F(KgeoCrossPointTest, SegmentsCirclesAndArcs)
{
    KgeoPoint p[2] = {};
    EXPECT_EQ(KgeoCrossPointLineLine(KgeoLine({0, 0}, {10, 10}), KgeoLine({0, 10}, {10, 0}), p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{5, 5}));
    EXPECT_EQ(KgeoCrossPointLineLine(KgeoLine({0, 0}, {10, 0}), KgeoLine({0, 5}, {10, 5}), p), 0);

    const KgeoCircle c({0, 0}, 10);
    // Crossings come in the order in which the segment meets them, from its start to its end.
    EXPECT_EQ(KgeoCrossPointsLineCircle(KgeoLine({-20, 0}, {20, 0}), c, p), 2);
    EXPECT_EQ(p[0], (KgeoPoint{-10, 0}));
    EXPECT_EQ(p[1], (KgeoPoint{10, 0}));
    // The segment starts at the centre, so only one of the two crossings of its line lies on it.
    EXPECT_EQ(KgeoCrossPointsCircleLine(c, KgeoLine({0, 0}, {20, 0}), p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{10, 0}));
    int tangent = 0;
    // The circle's centre is exactly one radius above the line, so the two crossings merge into
    // one at (5, 0) and the tangent flag is set.
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).CrossCircleBounded(KgeoCircle({5, 10}, 10), p, &tangent), 1);
    EXPECT_EQ(p[0], (KgeoPoint{5, 0}));
    EXPECT_EQ(tangent, 1);
    EXPECT_EQ(KgeoLineEqu({-20, 0}, {-15, 0}).CrossCircle(c, p), 2);   // the infinite line

    // This arc runs from (100, 0) to (0, 100) by the short way. A crossing with the full circle
    // counts only if it lies on that quarter: the diagonal meets it at 70.7, rounded to 71, while
    // the opposite diagonal meets the circle off the arc.
    const KgeoArc quarter({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(KgeoCrossPointsLineArc(KgeoLine({0, 0}, {200, 200}), quarter, p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{71, 71}));
    EXPECT_EQ(KgeoCrossPointsArcLine(quarter, KgeoLine({0, 0}, {-200, -200}), p), 0);
    // The line meets the full circle at x = -87 and x = 87, and only the second is on the quarter.
    EXPECT_EQ(KgeoCrossPointsLineArc(KgeoLine({-200, 50}, {200, 50}), quarter, p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{87, 50}));
    // Three points on one line define no arc. The functions answer -1 for it, which callers must
    // keep apart from 0, meaning no crossing.
    const KgeoArc noDirection({0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(KgeoCrossPointsSegmentArc({0, 0}, {10, 0}, noDirection, p), -1);
    EXPECT_EQ(KgeoCrossPointsCircleArc(c, noDirection, p), -1);
    EXPECT_EQ(quarter.CrossLine(KgeoLine({0, 0}, {50, 50}), p), 0);    // the crossing lies beyond the segment
    EXPECT_EQ(quarter.CrossLine(KgeoLine({0, 0}, {100, 100}), p), 1);
    EXPECT_EQ(KgeoLineEqu({0, 0}, {1, 1}).CrossArc(quarter, p), 1);
}

TEST_F(KgeoCrossPointTest, CircleArcAndArcArc)
{
    KgeoPoint p[2] = {};
    const KgeoArc quarter({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(KgeoCrossPointsCircleArc(KgeoCircle({100, 0}, 100), quarter, p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{50, 87}));
    // On the same circle there are infinitely many common points, so the ends of the arc are
    // returned instead.
    EXPECT_EQ(KgeoCrossPointsCircleArc(KgeoCircle({0, 0}, 100), quarter, p), 2);   // the same circle
    EXPECT_EQ(p[0], (KgeoPoint{100, 0}));
    EXPECT_EQ(p[1], (KgeoPoint{0, 100}));
    EXPECT_EQ(KgeoCrossPointsCircleArc(KgeoCircle({0, 0}, 50), quarter, p), 0);

    // Both arcs lie on one circle and overlap from 45 to 90 degrees. The result is the two ends of
    // the overlap: the start of the second arc and the end of the first.
    const KgeoArc first({0, 0}, 1000, 0.0, kPi / 2, 0);
    const KgeoArc second({0, 0}, 1000, kPi / 4, 3 * kPi / 4, 0);
    EXPECT_EQ(KgeoCrossPointsArcArc(first, second, p), 2);
    EXPECT_EQ(p[0], second.start);
    EXPECT_EQ(p[1], first.end);
    // Arcs that only meet end to end share one point, which is reported once.
    const KgeoArc next({0, 0}, 1000, kPi / 2, kPi, 0);
    EXPECT_EQ(KgeoCrossPointsArcArc(first, next, p), 1);
    EXPECT_EQ(p[0], first.end);
    const KgeoArc apart({0, 0}, 1000, kPi, 3 * kPi / 2, 0);
    EXPECT_EQ(KgeoCrossPointsArcArc(first, apart, p), 0);
    EXPECT_EQ(KgeoCrossPointsArcArc(first, KgeoArc({0, 0}, 500, 0.0, kPi, 0), p), 0);
    // The full circles cross at (500, 866) and (500, -866). The upper point lies at 60 degrees on
    // the first arc and at 120 degrees on the second, so it is on both; the lower one is on
    // neither.
    const KgeoArc shifted({1000, 0}, 1000, kPi / 2, kPi, 0);
    EXPECT_EQ(KgeoCrossPointsArcArc(first, shifted, p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{500, 866}));
}

TEST_F(KgeoCrossPointTest, RowSpans)
{
    KgeoBoxRep span;
    // The span holds the larger x first, so it is not a sorted box: 10 comes before -10.
    EXPECT_EQ(KgeoCircleSpanAtY(KgeoRealPoint(0, 0), 10, 0, &span), 2);
    EXPECT_EQ(span, Box(10, 0, -10, 0));
    // The exact half chord would be about 3.1, but a row this close to the top is reduced to the
    // touching point. The count is still 2, with both points equal.
    EXPECT_EQ(KgeoCircleSpanAtY(KgeoRealPoint(0, 0.5), 10, 10, &span), 2);   // 0.5 below the top: touching
    EXPECT_EQ(span, Box(0, 10, 0, 10));
    EXPECT_EQ(KgeoCircleSpanAtY(KgeoRealPoint(0, 0), 10, 11, &span), 0);
}

TEST_F(KgeoCrossPointTest, PolylinesAndBoxes)
{
    const KgeoPoint zig[] = {{0, 0}, {10, 10}, {20, 0}};
    const KgeoPoint flat[] = {{-5, 5}, {25, 5}};
    std::unique_ptr<KgeoPoint[]> found;
    // The argument after each point count tells whether that line is closed. The crossings follow
    // the first line's segments: (5, 5) on the way up, then (15, 5) on the way down.
    EXPECT_EQ(KgeoCrossPointsPolylines(zig, 3, 0, flat, 2, 0, &found), 2);
    EXPECT_EQ(found[0], (KgeoPoint{5, 5}));
    EXPECT_EQ(found[1], (KgeoPoint{15, 5}));
    // Through the shared vertex (10, 10): appended once.
    const KgeoPoint top[] = {{0, 10}, {20, 10}};
    EXPECT_EQ(KgeoCrossPointsPolylines(zig, 3, 0, top, 2, 0, &found), 1);
    EXPECT_EQ(found[0], (KgeoPoint{10, 10}));
    // A vertex of both lines.
    const KgeoPoint vee[] = {{0, 20}, {10, 10}, {20, 20}};
    // Four pairs of segments meet at (10, 10), and it must still be returned only once.
    EXPECT_EQ(KgeoCrossPointsPolylines(zig, 3, 0, vee, 3, 0, &found), 1);
    // Closed outlines: the closing segments take part.
    const KgeoPoint square[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const KgeoPoint across[] = {{5, -5}, {5, 15}};
    // The vertical line crosses the side at y = 10 and the closing side from (10, 0) back to (0,
    // 0). With the closed flag at 0 that last side is missing and one crossing remains.
    EXPECT_EQ(KgeoCrossPointsPolylines(square, 4, 1, across, 2, 0, &found), 2);
    EXPECT_EQ(KgeoCrossPointsPolylines(square, 4, 0, across, 2, 0, &found), 1);
    // A single point forms no segment, so there are no crossings, and the array from the previous
    // call is replaced by null.
    EXPECT_EQ(KgeoCrossPointsPolylines(square, 4, 1, flat, 1, 0, &found), 0);
    EXPECT_EQ(found, nullptr);

    KgeoPoint p[2] = {};
    const KgeoBox box(0, 0, 20, 10);
    EXPECT_EQ(KgeoCrossPointsBoxLine(box, KgeoLine({-10, 5}, {10, 5}), p), 1);
    EXPECT_EQ(p[0], (KgeoPoint{0, 5}));
    EXPECT_EQ(KgeoCrossPointsLineBox(KgeoLine({-10, 5}, {30, 5}), box, p), 2);
    // The corner (0, 0) belongs to two sides, so both report it and the duplicate has to be
    // dropped.
    EXPECT_EQ(KgeoCrossPointsBoxLine(box, KgeoLine({-10, -10}, {0, 0}), p), 1);    // the first corner, once
    EXPECT_EQ(p[0], (KgeoPoint{0, 0}));
    // Clearing first makes the Posted check below cover only the call that follows.
    KErrorStack::Clear();
    EXPECT_EQ(KgeoCrossPointsBoxLine(box, KgeoLine({-10, 20}, {30, 20}), p), 0);   // wholly above
    EXPECT_EQ(Posted(), 0);   // rejected by the outcodes before any crossing was computed
}
