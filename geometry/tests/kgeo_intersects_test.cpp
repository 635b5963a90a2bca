// Intersection tests of figure pairs.
#include <numbers>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry_test_support.h"

namespace {

// Arc angles here are in radians; the constant serves the arc that is built from a centre, a
// radius and two angles.
constexpr double kPi = std::numbers::pi;
const KgeoPoint kSquare[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

}  // namespace

using KgeoIntersectsTest = GeometryTest;

// Pins the exactness of the straight-edged pairs. Two lines get no allowance: the segments ending
// at x = 10 and starting at x = 11 must not touch. Two boxes the same distance apart must, so a
// shared tolerance applied to line against line would break this test.
TEST_F(KgeoIntersectsTest, LinesAndBoxes)
{
    // touches is the exact value the test function must return, 1 or 0, and not just a truth
    // value.
    struct Case { KgeoLine a, b; int touches; };
    const Case lines[] = {
        {KgeoLine({0, 0}, {10, 10}), KgeoLine({0, 10}, {10, 0}), 1},
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({10, 0}, {10, 10}), 1},     // meeting at an end
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({5, 0}, {20, 0}), 1},       // collinear, overlapping
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({11, 0}, {20, 0}), 0},      // collinear, apart
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({0, 5}, {10, 5}), 0},       // parallel
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({4, 0}, {4, 0}), 1},        // a point on the segment
        {KgeoLine({0, 0}, {10, 0}), KgeoLine({11, -5}, {11, 5}), 0},
    };
    for (const Case& c : lines) {
        // Both argument orders must agree. The message prints the start of b, which differs in
        // each row and so identifies the failing case.
        EXPECT_EQ(KgeoIntersectsLineLine(c.a, c.b), c.touches) << c.b.start;
        EXPECT_EQ(KgeoIntersectsLineLine(c.b, c.a), c.touches) << c.b.start;
    }
    const KgeoBox box(0, 0, 100, 50);
    // The corner row enters the box at (0, 45) and leaves it at (5, 50), although neither end lies
    // strictly inside. The row 20 higher passes x = 0 at y = 65, above the box.
    const struct { KgeoLine line; int touches; } boxes[] = {
        {KgeoLine({10, 10}, {20, 20}), 1},       // wholly inside
        {KgeoLine({-10, 25}, {110, 25}), 1},     // through
        {KgeoLine({-10, 35}, {5, 50}), 1},       // across the corner region
        {KgeoLine({-10, 55}, {5, 70}), 0},       // outside near a corner
        {KgeoLine({200, 0}, {200, 50}), 0},
    };
    for (const auto& c : boxes)
        EXPECT_EQ(KgeoIntersectsLineBox(c.line, box), c.touches) << c.line.start;
    const KgeoBox flat(0, 0, 100, 0);   // a box of zero height
    EXPECT_EQ(KgeoIntersectsLineBox(KgeoLine({50, -10}, {50, 10}), flat), 1);
    EXPECT_EQ(KgeoIntersectsLineBox(KgeoLine({-10, 0}, {110, 0}), flat), 1);
    EXPECT_EQ(KgeoIntersectsBoxLine(flat, KgeoLine({-10, 5}, {110, 5})), 0);

    EXPECT_EQ(KgeoIntersectsBoxBox(box, KgeoBox(101, 0, 200, 50)), 1);   // within the tolerance
    EXPECT_EQ(KgeoIntersectsBoxBox(box, KgeoBox(102, 0, 200, 50)), 0);
}

// Circles count as filled discs and arcs as bare curves, and a gap of 1 still touches while a gap
// of 2 does not. The circle of radius 9 at (-10, 50) ends 1 short of the box and touches; with
// radius 8 it ends 2 short and does not.
TEST_F(KgeoIntersectsTest, CirclesAndArcs)
{
    const KgeoBox box(0, 0, 100, 100);
    struct Case { KgeoCircle c; int touches; };
    const Case cases[] = {
        {KgeoCircle({50, 50}, 5), 1}, {KgeoCircle({-10, 50}, 9), 1}, {KgeoCircle({-10, 50}, 8), 0},
        {KgeoCircle({-7, -7}, 9), 1},     // a corner 9.9 away: within radius + tolerance
        {KgeoCircle({-8, -8}, 9), 0},     // 11.3 away
        {KgeoCircle({50, 120}, 19), 1}, {KgeoCircle({120, 50}, 10), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KgeoIntersectsBoxCircle(box, c.c), c.touches) << c.c.centre;
        EXPECT_EQ(KgeoIntersectsCircleBox(c.c, box), c.touches) << c.c.centre;
    }
    // The radii add up to 20, so centres 21 apart leave a gap of 1 and centres 22 apart a gap of
    // 2.
    EXPECT_EQ(KgeoIntersectsCircleCircle(KgeoCircle({0, 0}, 10), KgeoCircle({21, 0}, 10)), 1);
    EXPECT_EQ(KgeoIntersectsCircleCircle(KgeoCircle({0, 0}, 10), KgeoCircle({22, 0}, 10)), 0);

    // The quarter runs through the first quadrant from (100, 0) to (0, 100) about the origin,
    // crossing the diagonal near (71, 71). The opposite diagonal line meets the full circle but
    // not this part of it.
    const KgeoArc quarter({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({0, 0}, {200, 200}), quarter), 1);
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({0, 0}, {-200, -200}), quarter), 0);
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({100, 0}, {500, 0}), quarter), 1);   // at the start
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({0, 0}, {50, 50}), quarter), 0);     // ends short of it
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({1000, 1000}, {2000, 0}), quarter), 0);
    EXPECT_EQ(KgeoIntersectsArcLine(quarter, KgeoLine({0, 50}, {200, 50})), 1);
    EXPECT_EQ(KgeoIntersectsBoxArc(KgeoBox(60, 60, 80, 80), quarter), 1);
    // The farthest corner of this box is 28.3 from the centre, well inside the radius of 100.
    // Lying between the arc and its centre is no contact.
    EXPECT_EQ(KgeoIntersectsBoxArc(KgeoBox(10, 10, 20, 20), quarter), 0);
    EXPECT_EQ(KgeoIntersectsArcBox(quarter, KgeoBox(90, -10, 110, 10)), 1);
    EXPECT_EQ(KgeoIntersectsCircleArc(KgeoCircle({100, 0}, 10), quarter), 1);
    EXPECT_EQ(KgeoIntersectsCircleArc(KgeoCircle({0, 0}, 10), quarter), 0);
    // The centre is 141.4 from the origin, so the rim is 41.4 away: radius 40 falls short even
    // with the tolerance of 1, radius 43 reaches it.
    EXPECT_EQ(KgeoIntersectsArcCircle(quarter, KgeoCircle({100, 100}, 40)), 0);
    EXPECT_EQ(KgeoIntersectsArcCircle(quarter, KgeoCircle({100, 100}, 43)), 1);
    // The segment ends 1.4 from the centre and never meets the rim; it touches because the disc is
    // filled.
    EXPECT_EQ(KgeoIntersectsLineCircle(KgeoLine({0, 0}, {1, 1}), KgeoCircle({0, 0}, 10)), 1);
    // Segments of zero length touch an arc or a circle rim when the point lies on it.
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({71, 71}, {71, 71}), quarter), 1);
    EXPECT_EQ(KgeoIntersectsLineArc(KgeoLine({50, 50}, {50, 50}), quarter), 0);
    EXPECT_EQ(KgeoIntersectsLineCircle(KgeoLine({10, 0}, {10, 0}), KgeoCircle({0, 0}, 10)), 1);
    EXPECT_EQ(KgeoIntersectsLineCircle(KgeoLine({12, 0}, {12, 0}), KgeoCircle({0, 0}, 10)), 0);
    EXPECT_EQ(KgeoIntersectsCircleLine(KgeoCircle({0, 0}, 10), KgeoLine({-20, 5}, {20, 5})), 1);
    EXPECT_EQ(KgeoIntersectsCircleLine(KgeoCircle({0, 0}, 10), KgeoLine({-20, 15}, {20, 15})), 0);
    // This arc spans 45 to 135 degrees on the same circle as the quarter. They share the stretch
    // from 45 to 90 degrees, so the test must handle coincident arcs that have no single crossing
    // point.
    const KgeoArc other({0, 0}, 100, kPi / 4, 3 * kPi / 4, 0);
    EXPECT_EQ(KgeoIntersectsArcArc(quarter, other), 1);
    EXPECT_EQ(KgeoIntersectsArcArc(quarter, KgeoArc({1000, 1000}, 10, 0.0, 1.0, 0)), 0);
    // Three collinear points give an arc without direction. The circle lies on the extension of
    // their line and still must not be touched.
    const KgeoArc noDirection({0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(KgeoIntersectsCircleArc(KgeoCircle({500, 500}, 10), noDirection), 0);
}

// Polygons count as filled, so a figure wholly inside touches without crossing an edge; polylines
// are only their segments. Oblongs reach half their width from the axis.
TEST_F(KgeoIntersectsTest, PolylinesPolygonsAndOblongs)
{
    const KgeoPolygon square(kSquare, 4);
    const KgeoPoint smallPts[] = {{40, 40}, {60, 40}, {60, 60}};
    const KgeoPolygon small(smallPts, 3);
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(square, small), 1);   // wholly inside
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(small, square), 1);
    const KgeoPoint farPts[] = {{200, 200}, {300, 200}, {300, 300}};
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(square, KgeoPolygon(farPts, 3)), 0);
    EXPECT_EQ(KgeoIntersectsPolygonCircle(square, KgeoCircle({50, 50}, 10)), 1);
    // The circle's left end is at x = 101, 1 from the square's edge, so this passes through the
    // tolerance alone. Radius 40 below leaves a gap of 10.
    EXPECT_EQ(KgeoIntersectsCirclePolygon(KgeoCircle({150, 50}, 49), square), 1);
    EXPECT_EQ(KgeoIntersectsPolygonCircle(square, KgeoCircle({150, 50}, 40)), 0);
    EXPECT_EQ(KgeoIntersectsPolygonLine(square, KgeoLine({10, 10}, {20, 20})), 1);
    EXPECT_EQ(KgeoIntersectsLinePolygon(KgeoLine({110, 10}, {120, 20}), square), 0);
    EXPECT_EQ(KgeoIntersectsPolygonBox(square, KgeoBox(-10, -10, 200, 200)), 1);   // the box around it
    EXPECT_EQ(KgeoIntersectsBoxPolygon(KgeoBox(200, 200, 300, 300), square), 0);
    const KgeoArc inside({60, 50}, {50, 50}, {40, 50}, 0);
    EXPECT_EQ(KgeoIntersectsPolygonArc(square, inside), 1);
    // The arc's end point (100, 0) is the square's corner, the only place where they meet.
    EXPECT_EQ(KgeoIntersectsArcPolygon(KgeoArc({300, 0}, {200, 0}, {100, 0}, 0), square), 1);
    EXPECT_EQ(KgeoIntersectsPolygonArc(square, KgeoArc({300, 0}, {250, 0}, {200, 0}, 0)), 0);
    // A polygon without points touches nothing, not even a filled figure.
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(KgeoPolygon(), square), 0);
    // A polygon whose points coincide is its point: it touches what covers the point, in either order.
    const KgeoPoint dotPts[] = {{50, 50}, {50, 50}};
    // Two equal points and a single point are separate degenerate forms: the first has an edge of
    // zero length, the second only one point.
    const KgeoPolygon dot(dotPts, 2);
    const KgeoPolygon lone(dotPts, 1);
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(lone, square), 1);
    EXPECT_EQ(KgeoIntersectsPolygonPolygon(square, lone), 1);
    EXPECT_EQ(KgeoIntersectsPolygonCircle(dot, KgeoCircle({40, 40}, 20)), 1);
    EXPECT_EQ(KgeoIntersectsPolygonLine(dot, KgeoLine({0, 0}, {100, 100})), 1);
    EXPECT_EQ(KgeoIntersectsPolygonBox(dot, KgeoBox(0, 0, 100, 100)), 1);
    EXPECT_EQ(KgeoIntersectsPolygonCircle(dot, KgeoCircle({150, 150}, 20)), 0);

    const KgeoPoint zigPts[] = {{-10, 50}, {50, 50}, {50, 150}};
    const KgeoPolyline zig(zigPts, 3);
    EXPECT_EQ(KgeoIntersectsPolygonPolyline(square, zig), 1);
    EXPECT_EQ(KgeoIntersectsPolylinePolygon(zig, square), 1);
    EXPECT_EQ(KgeoIntersectsPolylineBox(zig, KgeoBox(40, 140, 60, 160)), 1);
    EXPECT_EQ(KgeoIntersectsBoxPolyline(KgeoBox(60, 60, 70, 70), zig), 0);
    EXPECT_EQ(KgeoIntersectsPolylineLine(zig, KgeoLine({0, 0}, {0, 100})), 1);
    EXPECT_EQ(KgeoIntersectsLinePolyline(KgeoLine({60, 0}, {60, 100}), zig), 0);
    // The circle reaches x = 51, 1 from the vertical segment at x = 50.
    EXPECT_EQ(KgeoIntersectsPolylineCircle(zig, KgeoCircle({55, 100}, 4)), 1);
    EXPECT_EQ(KgeoIntersectsCirclePolyline(KgeoCircle({70, 100}, 5), zig), 0);
    EXPECT_EQ(KgeoIntersectsPolylineArc(zig, KgeoArc({60, 80}, {50, 80}, {40, 80}, 0)), 1);
    EXPECT_EQ(KgeoIntersectsArcPolyline(KgeoArc({90, 80}, {80, 80}, {70, 80}, 0), zig), 0);
    const KgeoPoint otherPts[] = {{0, 100}, {100, 100}};
    EXPECT_EQ(KgeoIntersectsPolylinePolyline(zig, KgeoPolyline(otherPts, 2)), 1);
    EXPECT_EQ(KgeoIntersectsPolylinePolyline(zig, KgeoPolyline(farPts, 3)), 0);

    const KgeoOblong o({0, 0}, {100, 0}, 5);   // end circles of radius 3
    // The circle spans x = -8 to -4 and the end circle reaches x = -3, a gap of 1. With an end
    // radius of 2.5 the gap would be 1.5, so this result depends on the half width being rounded
    // up to 3.
    EXPECT_EQ(KgeoIntersectsOblongCircle(o, KgeoCircle({-6, 0}, 2)), 1);
    EXPECT_EQ(KgeoIntersectsCircleOblong(KgeoCircle({-7, 0}, 2), o), 0);
    EXPECT_EQ(KgeoIntersectsOblongLine(o, KgeoLine({50, -10}, {50, 10})), 1);
    EXPECT_EQ(KgeoIntersectsLineOblong(KgeoLine({50, 10}, {60, 10}), o), 0);
    EXPECT_EQ(KgeoIntersectsOblongBox(o, KgeoBox(40, 2, 60, 20)), 1);
    EXPECT_EQ(KgeoIntersectsBoxOblong(KgeoBox(40, 5, 60, 20), o), 0);
    EXPECT_EQ(KgeoIntersectsOblongArc(o, KgeoArc({60, 3}, {50, 3}, {40, 3}, 0)), 1);
    EXPECT_EQ(KgeoIntersectsArcOblong(KgeoArc({60, 30}, {50, 30}, {40, 30}, 0), o), 0);
    EXPECT_EQ(KgeoIntersectsOblongPolyline(o, zig), 0);
    // The oblong's upper side is at y = 97 + 2 = 99, 1 below the polyline at y = 100.
    EXPECT_EQ(KgeoIntersectsPolylineOblong(KgeoPolyline(otherPts, 2), KgeoOblong({0, 97}, {10, 97}, 4)), 1);
    EXPECT_EQ(KgeoIntersectsOblongPolygon(o, square), 1);
    EXPECT_EQ(KgeoIntersectsPolygonOblong(square, KgeoOblong({200, 0}, {300, 0}, 10)), 0);
    // The axes end 5 apart and the end radii are 3 each, so the ends overlap. In the next case
    // they are 8 apart with radii 3 and 1, leaving a gap of 4.
    EXPECT_EQ(KgeoIntersectsOblongOblong(o, KgeoOblong({105, 0}, {200, 0}, 5)), 1);
    EXPECT_EQ(KgeoIntersectsOblongOblong(o, KgeoOblong({108, 0}, {200, 0}, 2)), 0);
}
