// Fillet geometry: defaults, end point, straight and arc flanks, the arc radius, the box and the placing of
// the direction point.
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_fillet.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

KpatFillet Fillet(KgeoPoint a, KgeoPoint b, int tip, int length, int width, int option = 0)
{
    KpatFillet f;
    f.start = a;
    f.direction = b;
    f.tipRadius = tip;
    f.length = length;
    f.width = width;
    f.option = option;
    return f;
}

TEST_F(PatternTest, DefaultFilletIsUnset)
{
    const KpatFillet f;
    EXPECT_EQ(f.length, -1);
    EXPECT_EQ(f.width, -1);
    EXPECT_EQ(f.tipRadius, -1);
    EXPECT_EQ(f.side, 0);
    EXPECT_EQ(f.option, 0);
    EXPECT_EQ(f.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(f.direction, (KgeoPoint{0, 0}));
    EXPECT_EQ(f.TypeCode(), KgeoTypePatFillet);
}

TEST_F(PatternTest, FilletEndPointLiesTheLengthAlongItsAxis)
{
    KgeoPoint e;
    EXPECT_EQ(*Fillet({0, 0}, {100, 0}, 20, 30, 10).EndPoint(&e), (KgeoPoint{30, 0}));
    EXPECT_EQ(*Fillet({5, 5}, {5, 5}, 20, 30, 10).EndPoint(&e), (KgeoPoint{5, 5}));
}

TEST_F(PatternTest, StraightFlanksTouchTheTipCircle)
{
    KgeoLine right, left;
    Fillet({0, 0}, {100, 0}, 20, 40, 10).SideLines(&right, &left);
    EXPECT_EQ(right, KgeoLine({41, -5}, {8, -19}));
    EXPECT_EQ(left, KgeoLine({41, 5}, {8, 19}));

    // Tip radius equal to half the width: the edges of a conductor from E to A.
    Fillet({0, 0}, {100, 0}, 10, 30, 20).SideLines(&right, &left);
    EXPECT_EQ(right, KgeoLine({30, -10}, {0, -10}));
    EXPECT_EQ(left, KgeoLine({30, 10}, {0, 10}));

    Fillet({3, 3}, {3, 3}, 10, 30, 20).SideLines(&right, &left);
    EXPECT_EQ(right, KgeoLine({3, 3}, {3, 3}));
}

TEST_F(PatternTest, ArcFlanksAreTangentToConductorAndTip)
{
    const KpatFillet f = Fillet({0, 0}, {100, 0}, 20, 40, 10, 1);
    EXPECT_NEAR(f.ArcRadius(5), (400.0 - 25 - 1600) / (2.0 * (5 - 20)), 1e-12);
    EXPECT_EQ(f.ArcRadius(20), 2147483647.0);
    KgeoArc right, left;
    EXPECT_EQ(f.SideArcs(&right, &left), &left);
    EXPECT_EQ(right.start, (KgeoPoint{40, -5}));
    EXPECT_EQ(left.start, (KgeoPoint{40, 5}));
    EXPECT_EQ(right.radius, 41);
    EXPECT_EQ(right.flags, 0);
    EXPECT_EQ(left.flags, KgeoArc::Clockwise);
    // Each flank ends on the tip circle, on its own side.
    EXPECT_NEAR(KgeoDistance(right.end, {0, 0}), 20.0, 1.0);
    EXPECT_LT(right.end.y, 0);
    EXPECT_GT(left.end.y, 0);
    KgeoPoint ends[4];
    f.ArcTangentPoints(ends);
    EXPECT_EQ(ends[0], right.start);
    EXPECT_EQ(ends[1], left.start);
    EXPECT_TRUE(ends[2].IsNear(right.end, 1));
    EXPECT_TRUE(ends[3].IsNear(left.end, 1));
}

TEST_F(PatternTest, FlankRadiusOneUnitFromTheTipRadiusSaturates)
{
    // Half the width one unit below the tip radius: the flank circle is far larger than any coordinate.
    const KpatFillet f = Fillet({0, 0}, {1000000, 0}, 20, 100000, 38, 1);
    EXPECT_GT(f.ArcRadius(19), 4.0e9);
    KgeoArc right, left;
    f.SideArcs(&right, &left);
    EXPECT_EQ(right.radius, 0x7fffffff);
    EXPECT_EQ(right.start, (KgeoPoint{100000, -19}));
    KgeoBoxRep box;
    f.BoundingBox(&box);
    EXPECT_LE(box.x1, box.x2);
}

TEST_F(PatternTest, FilletBoxAndFigureOperations)
{
    KpatFillet f = Fillet({0, 0}, {100, 0}, 20, 40, 10);
    KgeoBoxRep box;
    EXPECT_EQ(*f.BoundingBox(&box), Box(1, -19, 45, 19));
    EXPECT_EQ(f.Length(), 40);
    f.Move({10, 10});
    f.Rotate(1.0, {0, 0});
    f.Transform(KgeoAffine());
    EXPECT_EQ(f.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(f.direction, (KgeoPoint{100, 0}));
    const KpatFillet copy(f);
    EXPECT_EQ(copy.length, 40);
    EXPECT_EQ(copy.tipRadius, 20);
}

TEST_F(PatternTest, PlacingTheDirectionPoint)
{
    KpatFillet f = Fillet({0, 0}, {30, 0}, 20, 30, 10);
    KgeoPoint b;
    EXPECT_EQ(f.PlaceDirectionPoint(-1, &b), (KgeoPoint{30, 0}));
    EXPECT_EQ(f.PlaceDirectionPoint(10, &b), (KgeoPoint{40, 0}));   // E = B: beyond B, away from A
    EXPECT_EQ(f.PlaceDirectionPoint(25, &b), (KgeoPoint{55, 0}));   // 25 from E towards B
}

}  // namespace
