// The line figure.
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

using KgeoLineTest = GeometryTest;

TEST_F(KgeoLineTest, MeasuresAndContainment)
{
    const KgeoLine l({0, 0}, {10, 0});
    EXPECT_EQ(l.ContainsPoint({20, 1}), 1);   // the extended line, within the tolerance
    // The same point fails here because the segment ends at x = 10.
    EXPECT_EQ(l.SegmentContains({20, 1}, nullptr), 0);
    EXPECT_EQ(l.Length(), 10);
    // Lengths are rounded to the nearest unit: 3 * sqrt(2) is about 4.24.
    EXPECT_EQ(KgeoLine({0, 0}, {3, 3}).Length(), 4);
    KgeoPoint ref{};
    // The midpoint is (2.5, 1.5), and both halves are dropped.
    EXPECT_EQ(*KgeoLine({0, 0}, {5, 3}).ReferencePoint(&ref), (KgeoPoint{2, 1}));
    KgeoBoxRep box;
    // The box takes the smaller and larger value of each coordinate separately, so the order of
    // the end points does not matter.
    EXPECT_EQ(*KgeoLine({10, -1}, {0, 5}).BoundingBox(&box), Box(0, -1, 10, 5));
    const KgeoPoint pts[] = {{3, 0}, {40, 1}};
    // The points are tested against the extended line, so (40, 1) passes although the segment ends
    // at 10. An empty list counts as contained.
    EXPECT_EQ(l.ContainsPolyline(pts, 2), 1);
    EXPECT_EQ(l.ContainsPolyline(pts, 0), 1);

    const KgeoLine zero({5, 5}, {5, 5});
    EXPECT_EQ(zero.ContainsPoint({5, 5}), 0);
    EXPECT_EQ(Code(), KgeoStatusZeroDirection);

    // Each end may be off by one unit; in the next check the start is off by two.
    EXPECT_EQ(l.IsEqual(KgeoLine({1, 0}, {10, 1})), 1);
    EXPECT_EQ(l.IsEqual(KgeoLine({2, 0}, {10, 0})), 0);
    KgeoLine t({1, 2}, {3, 4});
    KgeoAffine move;
    move.Move({10, 10});
    t.Transform(move);
    EXPECT_EQ(t.start, (KgeoPoint{11, 12}));
    EXPECT_EQ(t.end, (KgeoPoint{13, 14}));
    // Both x values move by 1, but only the start's y follows: the end goes from (13, 14) to (14,
    // 14).
    KgeoMoveHorizontalSpan(&t, {1, 1});
    EXPECT_EQ(t.start, (KgeoPoint{12, 13}));
    EXPECT_EQ(t.end, (KgeoPoint{14, 14}));
}

TEST_F(KgeoLineTest, NearestPointsAndDistances)
{
    const KgeoLine l({0, 0}, {10, 0});
    struct Case { KgeoLine line; KgeoPoint p; int distance; KgeoPoint nearest; };
    // Distances are rounded and go to the nearest point of the segment. From (3, 15) to the end
    // (0, 10) it is sqrt(34), about 5.83, hence 6. The last row has no length and is measured as a
    // point.
    const Case cases[] = {
        {l, {5, 7}, 7, {5, 0}}, {l, {13, 4}, 5, {10, 0}}, {l, {-3, -4}, 5, {0, 0}},
        {KgeoLine({0, 10}, {0, 0}), {3, 15}, 6, {0, 10}}, {KgeoLine({0, 10}, {0, 0}), {-3, 4}, 3, {0, 4}},
        {KgeoLine({0, 0}, {10, 10}), {0, 10}, 7, {5, 5}}, {KgeoLine({0, 0}, {10, 10}), {12, 13}, 4, {10, 10}},
        {KgeoLine({4, 4}, {4, 4}), {7, 8}, 5, {4, 4}},
    };
    for (const Case& c : cases) {
        KgeoPoint n{};
        EXPECT_EQ(c.line.NearestToPoint(c.p, &n), c.distance) << c.p;
        EXPECT_EQ(n, c.nearest) << c.p;
        // The plain distance must agree with the one that also finds the nearest point.
        EXPECT_EQ(c.line.DistanceToPoint(c.p), c.distance) << c.p;
    }

    const KgeoPoint cross[] = {{5, 5}, {5, -5}};
    KgeoBoxRep pair;
    // The lines cross, so the distance is 0 and both halves of the pair hold the crossing (5, 0).
    EXPECT_EQ(l.NearestToPolyline(cross, 2, &pair), 0);
    EXPECT_EQ(pair, Box(5, 0, 5, 0));
    EXPECT_EQ(l.DistanceToPolyline(cross, 2), 0);
    const KgeoPoint above[] = {{20, 6}, {20, 6}, {15, 3}};   // a repeated point is skipped
    // The closest points are the end (10, 0) and (15, 3), sqrt(34) apart. The pair holds the point
    // on this line first and the one on the polyline second.
    EXPECT_EQ(l.NearestToPolyline(above, 3, &pair), 6);
    EXPECT_EQ(pair, Box(10, 0, 15, 3));
    EXPECT_EQ(l.DistanceToPolyline(above, 3), 6);
    const KgeoPoint parallel[] = {{2, 3}, {8, 3}};
    EXPECT_EQ(l.NearestToPolyline(parallel, 2, &pair), 3);
    EXPECT_EQ(l.DistanceToPolyline(parallel, 2), 3);
    const KgeoPoint single[] = {{4, -9}};
    // A polyline of one point is measured as that point, whereas an empty one gives
    // KgeoNoDistance.
    EXPECT_EQ(l.NearestToPolyline(single, 1, &pair), 9);
    EXPECT_EQ(l.DistanceToPolyline(single, 1), 9);
    EXPECT_EQ(l.NearestToPolyline(single, 0, &pair), KgeoNoDistance);

    EXPECT_EQ(l.DistanceToLine(KgeoLine({0, 3}, {10, 3})), 3);
    EXPECT_EQ(l.DistanceToLine(KgeoLine({5, -5}, {5, 5})), 0);
    // The nearest points are the ends (10, 0) and (13, -4), with legs 3 and 4.
    EXPECT_EQ(l.DistanceToLine(KgeoLine({13, -4}, {20, -20})), 5);
    EXPECT_EQ(l.DistanceToLine(KgeoLine({5, 2}, {5, 20})), 2);
    EXPECT_EQ(KgeoLine({1, 1}, {1, 1}).DistanceToLine(l), 1);
}

TEST_F(KgeoLineTest, SidesOffsetsAndFeet)
{
    const KgeoLine l({0, 0}, {10, 0});
    EXPECT_EQ(l.Side({5, 5}), 0);
    EXPECT_EQ(l.Side({5, -5}), 1);
    // The side refers to the extended line, so a point past the end is still on it.
    EXPECT_EQ(l.Side({20, 0}), 2);
    EXPECT_EQ(l.TurnOf(KgeoLine({0, 0}, {5, 5})), 0);
    EXPECT_EQ(l.TurnOf(KgeoLine({0, 0}, {5, -5})), 1);
    // Directions that are exactly opposite do not turn either way and give -1.
    EXPECT_EQ(l.TurnOf(KgeoLine({3, 3}, {-7, 3})), -1);

    // Offset moves the line in place, so each side starts from its own copy. Side 0 goes towards
    // larger y for a line running right, side 1 the other way.
    KgeoLine left = l;
    EXPECT_EQ(left.Offset(4, 0), 1);
    EXPECT_EQ(left.start, (KgeoPoint{0, 4}));
    EXPECT_EQ(left.end, (KgeoPoint{10, 4}));
    KgeoLine right = l;
    right.Offset(4, 1);
    EXPECT_EQ(right.start, (KgeoPoint{0, -4}));
    KgeoLine zero({1, 1}, {1, 1});
    // A line without length has no normal to move along.
    EXPECT_EQ(zero.Offset(4, 0), 0);

    KgeoPoint outline[4];
    // Half of the odd width 5 is cut to 2, so the outline is only 4 wide. The corners go along one
    // side from start to end and back along the other.
    l.WideOutline(5, outline);
    const KgeoPoint expected[4] = {{0, 2}, {10, 2}, {10, -2}, {0, -2}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(outline[i], expected[i]);

    KgeoPoint f{};
    // The parameter is 50 / 125 = 0.4, which gives (4, 2) without rounding.
    KgeoLine({0, 0}, {10, 5}).Foot(&f, {0, 10});
    EXPECT_EQ(f, (KgeoPoint{4, 2}));
    KgeoLine({3, 0}, {3, 10}).Foot(&f, {7, 20});
    EXPECT_EQ(f, (KgeoPoint{3, 20}));
    KgeoPoint v{};
    KgeoLine({0, 0}, {3, 4}).DirectionVector(&v, 10);
    EXPECT_EQ(v, (KgeoPoint{6, 8}));
    // The line has length 5, so stepping back by 5 gives the start minus the whole vector (3, 4).
    KgeoLine({0, 0}, {3, 4}).PointBeforeStart(&v, 5);
    EXPECT_EQ(v, (KgeoPoint{-3, -4}));
    KgeoLine({0, 0}, {3, 4}).PointAfterEnd(&v, 5);
    EXPECT_EQ(v, (KgeoPoint{6, 8}));

    const KgeoLine down({10, 0}, {0, 0});
    // Zones follow the direction of the line, not the axis. This one runs from x = 10 to x = 0, so
    // x = 11 is before the start (0), x = -1 past the end (2) and x = 5 beside the line (1).
    EXPECT_EQ(down.ProjectionZone(KgeoRealPoint(11, 3)), 0);
    EXPECT_EQ(down.ProjectionZone(KgeoRealPoint(-1, 3)), 2);
    EXPECT_EQ(down.ProjectionZone(KgeoRealPoint(5, 3)), 1);
    EXPECT_EQ(zero.ProjectionZone(KgeoRealPoint(5, 3)), -1);
    // The point (10, 0) projects to parameter 0.5, (30, 0) to 1.5.
    EXPECT_EQ(KgeoLine({0, 0}, {10, 10}).ProjectsInside({10, 0}), 1);
    EXPECT_EQ(KgeoLine({0, 0}, {10, 10}).ProjectsInside({30, 0}), 0);
}

TEST_F(KgeoLineTest, CrossPoint)
{
    KgeoPoint p{};
    const KgeoLine l({0, 0}, {10, 0});
    EXPECT_EQ(l.CrossPoint(KgeoLine({5, -5}, {5, 5}), &p, 0), 1);
    EXPECT_EQ(p, (KgeoPoint{5, 0}));
    // With a last argument of 0 the crossing must lie on both segments; with 1 the lines are
    // extended, and only parallels fail.
    EXPECT_EQ(l.CrossPoint(KgeoLine({20, -5}, {20, 5}), &p, 0), 0);
    EXPECT_EQ(Code(), KgeoStatusNoCrossing);
    EXPECT_EQ(l.CrossPoint(KgeoLine({20, -5}, {20, 5}), &p, 1), 1);
    EXPECT_EQ(p, (KgeoPoint{20, 0}));
    EXPECT_EQ(l.CrossPoint(KgeoLine({0, 5}, {10, 5}), &p, 1), 0);
}
