// The surface cutters: strips along the painting angle (hole-free, covering the surface, one cut shared by
// windows at one height), the cut along a polyline, the middle-line split with windows kept or opened, and
// the exact outline box.
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "relations/crossing/kpat_surface_splits.h"

namespace {

class KpatSurfaceSplitsTest : public ::testing::Test {
protected:
    void SetUp() override { KgeoSetTolerance(1); }
    void TearDown() override { out.DeleteAll(); }
    KObjArray<KgeoFigure> out;
};

double CoveredArea(const KObjArray<KgeoFigure>& list)
{
    double area = 0.0;
    for (int i = 0; i < list.Count(); ++i)
        area += list[i]->Area();
    return area;
}

KpatSurface Plate()
{
    KpatSurface s(KgeoBox(0, 0, 10000, 6000));
    s.AddNewWindow(KgeoBox(1000, 2000, 2000, 3000));
    s.AddNewWindow(KgeoBox(4000, 2000, 5000, 3000));   // the same height: one cut serves both
    s.AddNewWindow(KgeoBox(7000, 1000, 8000, 5000));   // tall: the cut at 2500 crosses it too
    s.penWidth = 10;
    s.paintWidth = 20;
    return s;
}

TEST_F(KpatSurfaceSplitsTest, PaintStrips)
{
    const KpatSurface plate = Plate();
    KpatSurface unpenned(plate);
    unpenned.penWidth = 0;
    const double area = unpenned.Area();   // the strips are compared without the pen
    // One cut at 2500 serves all three windows: two bands, the windows notches in their edges.
    ASSERT_EQ(plate.PaintStrips(out), 2);
    for (int i = 0; i < out.Count(); ++i) {
        auto* s = static_cast<KpatSurface*>(out[i]);
        EXPECT_EQ(s->WindowCount(), 0);
        EXPECT_EQ(s->penWidth, 10);
        EXPECT_EQ(s->paintWidth, 20);
        s->penWidth = 0;
    }
    EXPECT_NEAR(CoveredArea(out), area, 10.0);
    // A painting angle: strips along it, the same area.
    KpatSurface turned = unpenned;
    turned.SetPaintAngle(std::numbers::pi / 6);
    out.DeleteAll();
    EXPECT_GE(turned.PaintStrips(out), 2);
    EXPECT_NEAR(CoveredArea(out), area, 50.0);
    // Without windows: the surface itself.
    out.DeleteAll();
    EXPECT_EQ(KpatSurface(KgeoBox(0, 0, 10, 10)).PaintStrips(out), 1);
}

TEST_F(KpatSurfaceSplitsTest, SplitByPolyline)
{
    const KpatSurface square(KgeoBox(0, 0, 10000, 10000));
    const KgeoPoint across[2] = {{-1000, 5000}, {11000, 5000}};
    ASSERT_EQ(square.SplitByPolyline(KpatPolyline(across, 2), out), 2);
    EXPECT_NEAR(CoveredArea(out), 10000.0 * 10000.0, 2 * 200.0 * 10000.0 * 0.01 + 4e4);
    // A polyline that misses the surface: one piece.
    out.DeleteAll();
    const KgeoPoint away[2] = {{20000, 0}, {30000, 0}};
    ASSERT_EQ(square.SplitByPolyline(KpatPolyline(away, 2), out), 1);
    EXPECT_NEAR(CoveredArea(out), 10000.0 * 10000.0, 1e3);
}

TEST_F(KpatSurfaceSplitsTest, SplitAtMiddle)
{
    KpatSurface s(KgeoBox(0, 0, 10000, 6000));
    s.AddNewWindow(KgeoBox(1000, 4000, 2000, 5000));   // wholly above the middle line y = 3000
    s.AddNewWindow(KgeoBox(6000, 2000, 7000, 4000));   // across it: opened into both outlines
    KpatSurface upper, lower;
    const int tolerance = KgeoGetTolerance();
    s.SplitAtMiddle(upper, lower);
    EXPECT_EQ(KgeoGetTolerance(), tolerance);
    EXPECT_EQ(upper.WindowCount(), 1);
    EXPECT_EQ(lower.WindowCount(), 0);
    EXPECT_NEAR(upper.Area() + lower.Area(), s.Area(), 10.0);
    KgeoBoxRep box;
    upper.BoundingBox(&box);
    EXPECT_EQ(box.y1, 3000);
    lower.BoundingBox(&box);
    EXPECT_EQ(box.y2, 3000);
}

TEST_F(KpatSurfaceSplitsTest, ArcBox)
{
    KpatPolygon p;
    p.AppendPoint({0, 0});
    p.AppendVertex(KgeoArc({100, 0}, {100, 100}, {100, 200}, std::uint16_t{0}));   // bulges to x = 200
    const KgeoBox box = KpatPolygonArcBox(p);
    EXPECT_EQ(box.x2, 200);
    EXPECT_EQ(box.y2, 200);
    EXPECT_EQ(KpatPolygonArcBox(KpatPolygon()).x1, 0x7fffffff);
    EXPECT_EQ(KpatPointOnOutline({50, 0}, KpatPolygon(KgeoBox(0, 0, 100, 100))), 1);
    EXPECT_EQ(KpatPointOnOutline({50, 50}, KpatPolygon(KgeoBox(0, 0, 100, 100))), 0);
}

}  // namespace
