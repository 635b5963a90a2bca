// Distances and nearest points of arcs.
#include <numbers>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

KgeoArc Quarter()   // counter-clockwise from (100, 0) to (0, 100) about (0, 0)
{
    return KgeoArc({100, 0}, {0, 0}, {0, 100}, 0);
}

}  // namespace

using KgeoArcProximityTest = GeometryTest;

TEST_F(KgeoArcProximityTest, ToAPoint)
{
    const KgeoArc q = Quarter();
    struct Case { KgeoPoint p; int distance; KgeoPoint nearest; };
    const Case cases[] = {
        {{0, 0}, 100, {100, 0}},          // the centre: the radius, the start
        {{141, 141}, 99, {71, 71}},
        {{30, 40}, 50, {60, 80}},
        {{100, -50}, 50, {100, 0}},       // outside the span: the nearer end
        {{-50, -50}, 158, {100, 0}},      // equally near both ends: the start
        {{100, 0}, 0, {100, 0}},
    };
    for (const Case& c : cases) {
        KgeoPoint n{};
        EXPECT_EQ(q.NearestToPoint(c.p, &n), c.distance) << c.p;
        EXPECT_EQ(n, c.nearest) << c.p;
        EXPECT_EQ(q.DistanceToPoint(c.p), c.distance) << c.p;
    }
}

TEST_F(KgeoArcProximityTest, ToPolylinesBoxesCirclesAndLines)
{
    const KgeoArc q = Quarter();
    const KgeoPoint crossing[] = {{0, 0}, {200, 200}};
    KgeoBoxRep pair;
    EXPECT_EQ(q.NearestToPolyline(crossing, 2, &pair), 0);
    EXPECT_EQ(pair, Box(71, 71, 71, 71));
    EXPECT_EQ(q.DistanceToPolyline(crossing, 2), 0);
    const KgeoPoint outside[] = {{150, 0}, {150, 150}};
    EXPECT_EQ(q.NearestToPolyline(outside, 2, &pair), 50);
    EXPECT_EQ(pair, Box(100, 0, 150, 0));
    EXPECT_EQ(q.DistanceToPolyline(outside, 2), 50);
    const KgeoPoint tangent[] = {{200, -50}, {-50, 200}};   // the line x + y = 150 outside the arc
    EXPECT_EQ(q.NearestToPolyline(tangent, 2, &pair), 6);
    EXPECT_EQ(q.DistanceToPolyline(tangent, 2), 6);
    const KgeoPoint single[] = {{0, 0}};
    EXPECT_EQ(q.DistanceToPolyline(single, 1), 100);
    EXPECT_EQ(q.NearestToPolyline(single, 0, &pair), KgeoNoDistance);

    EXPECT_EQ(q.DistanceToBox(KgeoBox(90, -10, 110, 10)), 0);
    EXPECT_EQ(q.DistanceToBox(KgeoBox(120, 0, 130, 50)), 20);
    EXPECT_EQ(q.DistanceToCircle(KgeoCircle({0, 0}, 30)), 70);
    EXPECT_EQ(q.DistanceToCircle(KgeoCircle({200, 0}, 150)), 0);
    EXPECT_EQ(q.DistanceToLine(KgeoLine({120, -10}, {120, 10})), 20);
}

TEST_F(KgeoArcProximityTest, BetweenArcs)
{
    // Concentric arcs of radii 100 and 300.
    const KgeoArc inner({0, 0}, 100, 0.0, kPi / 2, 0);
    const KgeoArc outer({0, 0}, 300, kPi / 4, 3 * kPi / 4, 0);
    EXPECT_EQ(inner.DistanceToArc(outer), 200);
    EXPECT_EQ(outer.DistanceToArc(inner), 200);
    const KgeoArc opposite({0, 0}, 300, kPi, 3 * kPi / 2, 0);
    EXPECT_EQ(inner.DistanceToArc(opposite), 316);   // disjoint spans: the least end-to-arc distance
    // Circles apart, facing each other.
    const KgeoArc left({0, 0}, 100, -kPi / 2, kPi / 2, 0);
    const KgeoArc right({500, 0}, 100, kPi / 2, 3 * kPi / 2, 0);
    EXPECT_EQ(left.DistanceToArc(right), 300);
    // Crossing arcs touch.
    EXPECT_EQ(inner.DistanceToArc(KgeoArc({100, 0}, 100, kPi / 2, kPi, 0)), 0);
    // One circle inside the other, off centre: the rims along the line of the centres.
    const KgeoArc big({0, 0}, 300, -kPi / 2, kPi / 2, 0);
    const KgeoArc small({100, 0}, 50, -kPi / 2, kPi / 2, 0);
    EXPECT_EQ(small.DistanceToArc(big), 150);
    EXPECT_EQ(big.DistanceToArc(small), 150);
}
