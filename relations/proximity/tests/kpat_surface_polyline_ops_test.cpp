// The proximity operations of surfaces and board polylines: windows measured by their rims, the length of
// a polyline along its records, the square end style, and a point in the pen band of a board polygon.
#include <gtest/gtest.h>

#include "geometry/kgeo_box.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex.h"

namespace {

TEST(ProximitySurfaceOps, AWindowIsMeasuredByItsRim)
{
    const KgeoPoint outline[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    KpatSurface s(outline, 4);
    s.AddNewWindow(KgeoBox(400, 400, 600, 600));
    KgeoPoint nearest{0, 0};
    EXPECT_EQ(s.NearestToPoint({500, 450}, &nearest), 50);   // in the hole: to the rim
    EXPECT_EQ(nearest, (KgeoPoint{500, 400}));
    EXPECT_EQ(s.NearestToPoint({200, 200}, &nearest), 0);    // on the material
    EXPECT_EQ(nearest, (KgeoPoint{200, 200}));
    EXPECT_EQ(s.DistanceToPoint({1100, 500}), 100);
    // A polyline is placed by its first point: starting in the hole it is measured against the rim only.
    const KgeoPoint leaving[2] = {{500, 500}, {500, 2000}};
    KgeoBoxRep pair;
    EXPECT_EQ(s.NearestToPolyline(leaving, 2, &pair), 0);
    const KgeoPoint inside[2] = {{450, 500}, {550, 500}};
    EXPECT_EQ(s.NearestToPolyline(inside, 2, &pair), 50);
}

TEST(ProximityPolylineOps, LengthAlongTheRecordsAndSquareEnds)
{
    const KgeoPoint two[2] = {{0, 0}, {30, 40}};
    EXPECT_EQ(KpatPolyline(two, 2).Length(), 50);
    EXPECT_EQ(KpatPolyline().Length(), 0);
    // A rounded middle corner replaces the corner by its tangent arc: shorter than the two legs.
    KpatVertex records[3];
    records[0].SetPoint({0, 0});
    records[1].SetPointWidth({1000, 0}, 200);
    records[2].SetPoint({1000, 1000});
    const KpatPolyline rounded(records, 3);
    EXPECT_LT(rounded.Length(), 2000);
    EXPECT_GT(rounded.Length(), 1900);
    // A horizontal element of width 10: with square ends a point 5 beyond the end on the axis touches it.
    const KgeoPoint flat[2] = {{0, 0}, {100, 0}};
    KpatPolyline track(flat, 2);
    track.SetWidth(10, -1);
    KgeoPoint nearest{0, 0};
    EXPECT_EQ(track.NearestToPoint({104, 4}, &nearest), 1);   // round end: 5.66 from the end, less 5
    track.SetFlagNibble1(1);
    EXPECT_EQ(track.NearestToPoint({104, 4}, &nearest), 0);   // square end: inside its box
}

// A point within half the pen width of a board polygon's outline lies on the drawn polygon
// (distance 0), also from outside the bare outline.
TEST(ProximityPolygonOps, APointInThePenBandTouches)
{
    const KgeoPoint square[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    KpatPolygon polygon(square, 4);
    polygon.penWidth = 40;
    KgeoPoint nearest{0, 0};
    EXPECT_EQ(polygon.NearestToPoint({1010, 500}, &nearest), 0);
    EXPECT_EQ(nearest, (KgeoPoint{1010, 500}));
    EXPECT_EQ(polygon.NearestToPoint({1050, 500}, &nearest), 30);
    EXPECT_EQ(nearest, (KgeoPoint{1020, 500}));
}

}  // namespace
