// Containment tests of circles, boxes and polygons, through their dispatchers.
#include <numbers>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
const KgeoPoint kSquare[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
// A U-shaped outline: the notch from (40, 100) down to (40, 40) and up to (60, 100).
const KgeoPoint kNotched[] = {{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 40}, {40, 40}, {40, 100}, {0, 100}};

KgeoVectorText Text(const KgeoPoint& origin, const char* s)
{
    return KgeoVectorText(origin, s, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

using KgeoContainsTest = GeometryTest;

TEST_F(KgeoContainsTest, CircleContainer)
{
    const KgeoCircle c({0, 0}, 10);
    EXPECT_EQ(KgeoCircleContains(c, KgeoCircle({0, 0}, 10)), 1);   // equal radius: contained
    EXPECT_EQ(KgeoCircleContains(c, KgeoCircle({0, 0}, 11)), 0);
    EXPECT_EQ(KgeoCircleContains(c, KgeoDonut({0, 0}, 10, 5)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoDonut({0, 0}, 11, 5)), 0);  // judged by its outer radius
    EXPECT_EQ(KgeoCircleContains(c, KgeoLine({-5, 0}, {5, 0})), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoLine({-5, 0}, {9, 0})), 0); // within the tolerance of the rim
    EXPECT_EQ(KgeoCircleContains(c, KgeoBox(-3, -3, 3, 3)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoBox(-8, -8, 8, 8)), 0);
    const KgeoPoint pts[] = {{0, 0}, {5, 5}};
    EXPECT_EQ(KgeoCircleContains(c, KgeoPolyline(pts, 2)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoPolygon(kSquare, 4)), 0);
    EXPECT_EQ(KgeoCircleContains(c, KgeoOblong({-3, 0}, {3, 0}, 4)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoOblong({-7, 0}, {7, 0}, 6)), 1);   // the end circles reach 10
    EXPECT_EQ(KgeoCircleContains(c, KgeoOblong({-7, 0}, {7, 0}, 8)), 0);   // ... and 11
    EXPECT_EQ(KgeoCircleContains(c, KgeoRectangle({0, 0}, 8, 8, kPi / 4)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoRectangle({0, 0}, 18, 2, 0.0)), 0);
    EXPECT_EQ(KgeoCircleContains(c, KgeoOval({0, 0}, 4, 10, 0.0)), 1);
    EXPECT_EQ(KgeoCircleContains(c, KgeoOval({0, 0}, 12, 10, 0.0)), 0);   // degenerate
    EXPECT_EQ(KgeoCircleContains(c, KgeoDot({3, 3})), 1);                 // by its bounding box
    EXPECT_EQ(KgeoCircleContains(c, KgeoDot({9, 9})), 0);
    EXPECT_EQ(KgeoCircleContains(KgeoCircle({0, 0}, 100), Text({0, 0}, "AB")), 1);
    EXPECT_EQ(KgeoCircleContains(KgeoCircle({0, 0}, 100), Text({0, 0}, nullptr)), 0);   // no string

    // Arcs: both ends inside; two crossings away from the ends mean the bulge leaves the circle.
    const KgeoCircle big({0, 0}, 100);
    EXPECT_EQ(KgeoCircleContains(big, KgeoArc({50, 0}, {0, 0}, {0, 50}, 0)), 1);
    EXPECT_EQ(KgeoCircleContains(big, KgeoArc({50, 0}, {0, 0}, {0, 50}, 1)), 1);
    EXPECT_EQ(KgeoCircleContains(big, KgeoArc({90, -30}, {80, 0}, {90, 30})), 1);
    EXPECT_EQ(KgeoCircleContains(big, KgeoArc({90, -30}, {120, 0}, {90, 30})), 0);
    EXPECT_EQ(KgeoCircleContains(big, KgeoArc({200, 0}, {0, 0}, {0, 200}, 0)), 0);
}

TEST_F(KgeoContainsTest, BoxContainer)
{
    const KgeoBox b(0, 0, 100, 100);
    EXPECT_EQ(KgeoBoxContains(b, KgeoBox(-1, 0, 101, 100)), 1);   // widened by the tolerance
    EXPECT_EQ(KgeoBoxContains(b, KgeoBox(-2, 0, 50, 50)), 0);
    EXPECT_EQ(KgeoBoxContains(b, KgeoCircle({50, 50}, 50)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoCircle({50, 50}, 52)), 0);
    EXPECT_EQ(KgeoBoxContains(b, KgeoArc({90, 50}, {50, 50}, {10, 50}, 0)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoArc({90, 50}, {50, 50}, {10, 50}, 0)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoArc({99, 50}, {50, 50}, {1, 50}, 1)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoArc({99, 90}, {50, 90}, {1, 90}, 0)), 0);   // its bulge leaves the box
    EXPECT_EQ(KgeoBoxContains(b, KgeoLine({0, 0}, {101, 100})), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoLine({0, 0}, {102, 100})), 0);
    EXPECT_EQ(KgeoBoxContains(b, KgeoOblong({10, 50}, {90, 50}, 20)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoOblong({5, 50}, {95, 50}, 20)), 0);     // the end circles stick out
    EXPECT_EQ(KgeoBoxContains(b, KgeoPolygon(kSquare, 4)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoRectangle({50, 50}, 100, 100, kPi / 4)), 0);
    EXPECT_EQ(KgeoBoxContains(b, KgeoOval({50, 50}, 20, 80, kPi / 2)), 1);
    EXPECT_EQ(KgeoBoxContains(b, KgeoDot({50, 50})), 1);
    EXPECT_EQ(KgeoBoxContains(b, Text({10, 10}, "ABC")), 1);
    EXPECT_EQ(KgeoBoxContains(b, Text({95, 10}, "ABC")), 0);
}

TEST_F(KgeoContainsTest, PolygonContainer)
{
    const KgeoPolygon u(kNotched, 8);
    // A segment inside touching a vertex from inside is contained.
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({20, 20}, {40, 40})), 1);
    // From one vertex to another across the notch: both touch points, the piece between them outside.
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({40, 100}, {60, 100})), 0);
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({20, 50}, {80, 50})), 0);     // a proper crossing
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({20, 20}, {80, 20})), 1);
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({20, 20}, {120, 20})), 0);    // an end outside
    // The touch points along the segment are checked in order: (10, 40)-(90, 40) runs on the notch's
    // bottom edge between (40, 40) and (60, 40), touching four vertices.
    EXPECT_EQ(KgeoPolygonContains(u, KgeoLine({10, 40}, {90, 40})), 1);

    // A circle tangent to an edge from inside is contained.
    const KgeoPolygon sq(kSquare, 4);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoCircle({50, 50}, 50)), 1);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoCircle({50, 50}, 51)), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoDonut({50, 50}, 40, 10)), 1);
    EXPECT_EQ(KgeoPolygonContains(u, KgeoCircle({50, 50}, 5)), 0);           // centre in the notch
    // An arc whose chord lies inside but whose bulge crosses an edge is not contained; a tangent one is.
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoArc({20, 80}, {50, 110}, {80, 80})), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoArc({20, 50}, {50, 100}, {80, 50})), 1);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoArc({20, 50}, {50, 20}, {80, 50})), 1);

    const KgeoPoint open[] = {{20, 20}, {20, 80}, {80, 80}};
    EXPECT_EQ(KgeoPolygonContains(u, KgeoPolyline(open, 3)), 0);   // the open line crosses the notch
    const KgeoPoint leftArm[] = {{10, 10}, {10, 90}, {30, 90}};
    EXPECT_EQ(KgeoPolygonContains(u, KgeoPolyline(leftArm, 3)), 1);
    // The same points as a polygon: its closing edge (30, 90)-(10, 10) stays inside too.
    EXPECT_EQ(KgeoPolygonContains(u, KgeoPolygon(leftArm, 3)), 1);
    const KgeoPoint acrossNotch[] = {{10, 90}, {90, 90}, {50, 20}};
    EXPECT_EQ(KgeoPolygonContains(u, KgeoPolygon(acrossNotch, 3)), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoBox(10, 10, 90, 90)), 1);
    EXPECT_EQ(KgeoPolygonContains(u, KgeoBox(10, 10, 90, 90)), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoOblong({20, 50}, {80, 50}, 20)), 1);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoOblong({5, 50}, {95, 50}, 20)), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoRectangle({50, 50}, 60, 60, kPi / 4)), 1);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoRectangle({50, 50}, 90, 90, kPi / 4)), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoOval({50, 50}, 20, 60, 0.3)), 1);
    EXPECT_EQ(KgeoPolygonContains(sq, Text({10, 10}, "ABC")), 1);
    EXPECT_EQ(KgeoPolygonContains(u, Text({30, 60}, "ABC")), 0);
    EXPECT_EQ(KgeoPolygonContains(sq, KgeoDot({50, 50})), 1);
    EXPECT_EQ(KgeoPolygonContains(u, KgeoDot({50, 50})), 0);
}
