// Circle, donut and dot figures.
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

using KgeoCircleTest = GeometryTest;

TEST_F(KgeoCircleTest, Construction)
{
    // The two points are the ends of a diameter. The centre 5.5 and the radius 5.5 both come out
    // as 5.
    const KgeoCircle diameter({0, 0}, {11, 0});
    EXPECT_EQ(diameter.centre, (KgeoPoint{5, 0}));
    EXPECT_EQ(diameter.radius, 5);
    // The circle through three points has radius 7.07 here, stored as 7.
    const KgeoCircle three({0, 0}, {10, 0}, {0, 10});
    EXPECT_EQ(three.centre, (KgeoPoint{5, 5}));
    EXPECT_EQ(three.radius, 7);
    // No circle passes through three points on a line. The constructor then leaves a zero circle
    // at the origin and posts a status, so callers must check for it.
    const KgeoCircle collinear({0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(collinear.radius, 0);
    EXPECT_EQ(collinear.centre, (KgeoPoint{0, 0}));
    EXPECT_EQ(Code(), KgeoStatusCollinear);
    EXPECT_EQ(Severity(), 2);
}

TEST_F(KgeoCircleTest, MeasuresAndContainment)
{
    const KgeoCircle c({0, 0}, 10);
    EXPECT_EQ(c.ContainsPoint({8, 0}), 1);
    EXPECT_EQ(c.ContainsPoint({9, 0}), 0);    // within the tolerance inside the rim
    EXPECT_EQ(c.ContainsPoint({10, 0}), 0);
    // Only the third point, (0, 9), falls in the tolerance band inside the rim, so the answer
    // changes with the count. An empty polyline is contained.
    const KgeoPoint pts[] = {{1, 1}, {8, 0}, {0, 9}};
    EXPECT_EQ(c.ContainsPolyline(pts, 2), 1);
    EXPECT_EQ(c.ContainsPolyline(pts, 3), 0);
    EXPECT_EQ(c.ContainsPolyline(pts, 0), 1);
    EXPECT_EQ(KgeoCircle({0, 0}, 1).Length(), 6);
    EXPECT_DOUBLE_EQ(c.Area(), 100 * std::numbers::pi);
    KgeoBoxRep box;
    EXPECT_EQ(*c.BoundingBox(&box), Box(-10, -10, 10, 10));
    // The true distance is 13.60 - 10 = 3.60, rounded to 4. Points inside the disc are at distance
    // 0, not at their distance from the rim.
    EXPECT_EQ(c.DistanceToPoint({13, 4}), 4);
    EXPECT_EQ(c.DistanceToPoint({3, 4}), 0);
    EXPECT_EQ(c.IsEqual(KgeoCircle({1, 0}, 11)), 1);
    EXPECT_EQ(c.IsEqual(KgeoCircle({0, 0}, 12)), 0);
    EXPECT_EQ(c.IsEqual(KgeoDonut({0, 0}, 10, 0)), 0);   // another type code

    KgeoCircle s = c;
    s.Scale(1.25, {0, 0});
    EXPECT_EQ(s.radius, 13);   // 12.5 rounds away from zero
    KgeoAffine half;
    // The scaling applies before the move: (10, 10) goes to (5, 5) and then to (8, 8). The radius
    // 3.5 becomes 3, whereas Scale above rounds 12.5 up.
    half.Scale(KgeoRatio(1, 2));
    half.Move({3, 3});
    KgeoCircle t({10, 10}, 7);
    t.Transform(half);
    EXPECT_EQ(t.centre, (KgeoPoint{8, 8}));
    EXPECT_EQ(t.radius, 3);
}

TEST_F(KgeoCircleTest, NearestPoints)
{
    const KgeoCircle c({0, 0}, 10);
    KgeoPoint n{};
    EXPECT_EQ(c.NearestToPoint({20, 0}, &n), 10);
    EXPECT_EQ(n, (KgeoPoint{10, 0}));
    EXPECT_EQ(c.NearestToPoint({3, 3}, &n), 0);
    EXPECT_EQ(n, (KgeoPoint{3, 3}));
    // The centre has no direction towards the rim, but as an inside point it needs none and gives
    // 0.
    EXPECT_EQ(c.NearestToPoint({0, 0}, &n), 0);

    const KgeoPoint across[] = {{-20, 0}, {20, 0}};
    KgeoBoxRep pair;
    EXPECT_EQ(c.NearestToPolyline(across, 2, &pair), 0);
    EXPECT_EQ(c.DistanceToPolyline(across, 2), 0);
    const KgeoPoint above[] = {{-20, 15}, {20, 15}};
    // The nearest point lies within the segment, at (0, 15), and not at a vertex. The pair holds
    // the point on the circle first, then the one on the polyline.
    EXPECT_EQ(c.NearestToPolyline(above, 2, &pair), 5);
    EXPECT_EQ(pair, Box(0, 10, 0, 15));
    EXPECT_EQ(c.DistanceToPolyline(above, 2), 5);
    const KgeoPoint aside[] = {{20, 0}, {30, 0}};
    EXPECT_EQ(c.NearestToPolyline(aside, 2, &pair), 10);
    EXPECT_EQ(pair, Box(10, 0, 20, 0));
    const KgeoPoint inside[] = {{1, 1}, {30, 30}};
    // A polyline that starts inside the disc gives that first point for both halves of the pair.
    EXPECT_EQ(c.NearestToPolyline(inside, 2, &pair), 0);
    EXPECT_EQ(pair, Box(1, 1, 1, 1));
}

TEST_F(KgeoCircleTest, Donut)
{
    const KgeoDonut d({0, 0}, 10, 5);
    struct Case { KgeoPoint p; int inside; };
    // Both rims belong to the donut and there is no inward tolerance, unlike the circle, which
    // rejects (9, 0) at the same radius. The point (7, 7) lies 9.90 from the centre.
    const Case cases[] = {{{10, 0}, 1}, {{5, 0}, 1}, {{11, 0}, 0}, {{4, 0}, 0}, {{7, 7}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(d.ContainsPoint(c.p), c.inside) << c.p;
    EXPECT_DOUBLE_EQ(KgeoDonut({0, 0}, 2, 1).Area(), 3 * std::numbers::pi);
    // The middle of this segment is 4.95 from the centre, just short of the inner radius 5, and
    // the polyline still counts as contained.
    const KgeoPoint ring[] = {{7, 0}, {0, 7}};
    EXPECT_EQ(d.ContainsPolyline(ring, 2), 1);
    const KgeoPoint through[] = {{7, 0}, {-7, 0}};   // crosses the hole
    EXPECT_EQ(d.ContainsPolyline(through, 2), 0);
    const KgeoPoint hole[] = {{1, 1}};
    EXPECT_EQ(d.ContainsPolyline(hole, 1), 0);        // a single point in the hole is not contained
    // An empty polyline is not contained in a donut, although a circle and a box accept one.
    EXPECT_EQ(d.ContainsPolyline(ring, 0), 0);

    KgeoPoint n{};
    EXPECT_EQ(d.NearestToPoint({20, 0}, &n), 10);
    EXPECT_EQ(n, (KgeoPoint{10, 0}));
    EXPECT_EQ(d.NearestToPoint({0, 2}, &n), 3);       // in the hole: to the inner rim
    EXPECT_EQ(n, (KgeoPoint{0, 5}));
    EXPECT_EQ(d.DistanceToPoint({0, 2}), 3);
    KgeoBoxRep pair;
    // Inside the hole the vertex farthest from the centre is the nearest one to the material: (0,
    // 3) is 2 away from the inner rim at (0, 5).
    const KgeoPoint inHole[] = {{0, 1}, {0, 3}};
    EXPECT_EQ(d.NearestToPolyline(inHole, 2, &pair), 2);
    EXPECT_EQ(pair, Box(0, 5, 0, 3));
    const KgeoPoint outside[] = {{0, 20}, {0, 30}};
    EXPECT_EQ(d.NearestToPolyline(outside, 2, &pair), 10);

    KgeoDonut s = d;
    s.Scale(2.0, {0, 0});
    EXPECT_EQ(s.inner, 10);
    EXPECT_EQ(s.radius, 20);
    // The inner radius takes part in the comparison with a tolerance of one unit: 6 matches 5, 7
    // does not.
    EXPECT_EQ(d.IsEqual(KgeoDonut({0, 0}, 10, 6)), 1);
    EXPECT_EQ(d.IsEqual(KgeoDonut({0, 0}, 10, 7)), 0);
    KgeoBoxRep box;
    EXPECT_EQ(*d.BoundingBox(&box), Box(-10, -10, 10, 10));
}

TEST_F(KgeoCircleTest, Dot)
{
    const KgeoDot dot({0, 0});
    const KgeoPoint poly[] = {{3, 4}, {3, 10}};
    KgeoBoxRep pair;
    EXPECT_EQ(dot.NearestToPolyline(poly, 2, &pair), 5);
    EXPECT_EQ(pair, Box(0, 0, 3, 4));
    // The nearest point is the foot of the perpendicular at (0, 3), between the two vertices.
    const KgeoPoint across[] = {{-5, 3}, {5, 3}};
    EXPECT_EQ(dot.NearestToPolyline(across, 2, &pair), 3);
    EXPECT_EQ(pair, Box(0, 0, 0, 3));
    EXPECT_EQ(dot.DistanceToPolyline(across, 2), 3);
    KgeoPoint n{};
    EXPECT_EQ(dot.NearestToPoint({3, 4}, &n), 5);
    EXPECT_EQ(n, (KgeoPoint{0, 0}));
    KgeoBoxRep box;
    EXPECT_EQ(*KgeoDot({4, 5}).BoundingBox(&box), Box(4, 5, 4, 5));
    EXPECT_EQ(dot.IsEqual(KgeoDot({1, 1})), 1);
    KgeoDot moved({1, 2});
    // A quarter turn maps (x, y) to (-y, x), so (1, 2) goes to (-2, 1).
    moved.Rotate(std::numbers::pi / 2, {0, 0});
    EXPECT_EQ(moved.position, (KgeoPoint{-2, 1}));
    EXPECT_EQ(KgeoDot().position, (KgeoPoint{0, 0}));
}
