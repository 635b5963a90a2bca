// The outline maker: the outlines of each kind with margins, the ring and self-crossing paths of wide
// polylines (against GEOS buffers of their centre lines), the list handling of MakeOutline and the outline
// distance.
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/tests/geos_oracle.h"

namespace {

class KpatOutlineMakerTest : public ::testing::Test {
protected:
    void SetUp() override { KgeoSetTolerance(1); }
    void TearDown() override { list.DeleteAll(); }
    KpatOutlineMaker maker{0, nullptr, nullptr, KpatOutlineMaker::TextBoxes};
    KObjArray<KgeoFigure> list;
};

const KpatSurface& SurfaceAt(const KObjArray<KgeoFigure>& list, int i) { return *static_cast<const KpatSurface*>(list[i]); }

double CoveredArea(const KObjArray<KgeoFigure>& list)
{
    double area = 0.0;
    for (int i = 0; i < list.Count(); ++i)
        area += list[i]->Area();
    return area;
}

TEST_F(KpatOutlineMakerTest, PlainKindsAndMargins)
{
    ASSERT_EQ(maker.MakeOutline(KgeoCircle({0, 0}, 100), list, 5, 0, 0, 0), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NEAR(SurfaceAt(list, 0).Area(), std::numbers::pi * 105 * 105, 1.0);
    // A donut as the circle of its outer radius.
    ASSERT_EQ(maker.MakeOutline(KgeoDonut({0, 0}, 100, 50), list, 5, 0, 0, 0), 1);
    EXPECT_NEAR(SurfaceAt(list, 0).Area(), std::numbers::pi * 105 * 105, 1.0);
    // A box with margin -3 is shrunk before it becomes a surface.
    ASSERT_EQ(maker.MakeOutline(KgeoBox(0, 0, 100, 100), list, -3, 0, 0, 0), 1);
    EXPECT_NEAR(SurfaceAt(list, 0).Area(), 94.0 * 94.0, 0.5);
    // An oblong of width 10 with margin 2: the round-cap outline of width 14.
    ASSERT_EQ(maker.MakeOutline(KgeoOblong({0, 0}, {100, 0}, 10), list, 2, 0, 0, 0), 1);
    EXPECT_NEAR(SurfaceAt(list, 0).Area(), 100.0 * 14 + std::numbers::pi * 7 * 7, 3.0);
    // A wide line is outlined without its end extension.
    ASSERT_EQ(maker.MakeOutline(KpatLine({0, 0}, {100, 0}, 10, 100), list, 0, 0, 0, 0), 1);
    EXPECT_NEAR(SurfaceAt(list, 0).Area(), 100.0 * 10 + std::numbers::pi * 5 * 5, 3.0);
    // A surface with margin: offset, windows shrinking.
    KpatSurface s(KgeoBox(0, 0, 1000, 1000));
    s.AddNewWindow(KgeoBox(400, 400, 600, 600));
    ASSERT_EQ(maker.MakeOutline(s, list, 50, 0, 0, 0), 1);
    EXPECT_EQ(SurfaceAt(list, 0).WindowCount(), 1);
}

TEST_F(KpatOutlineMakerTest, ListHandling)
{
    list.Add(new KpatSurface(KgeoBox(0, 0, 10, 10)));
    // A kind without an outline appends nothing and answers 0; without append the list is emptied first.
    EXPECT_EQ(maker.MakeOutline(KgeoLine({0, 0}, {10, 10}), list, 0, 1, 0, 0), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(maker.MakeOutline(KgeoLine({0, 0}, {10, 10}), list, 0, 0, 0, 0), 0);
    EXPECT_EQ(list.Count(), 0);
    // A thermal land gives one surface per copper piece.
    KpatThrmRndLand land;
    land.centre = {0, 0};
    land.radius = 1000;
    land.inner = 500;
    land.spokeWidth = 100;
    land.spokeCount = 4;
    EXPECT_EQ(maker.MakeOutline(land, list, 0, 0, 0, 0), 1);
    EXPECT_EQ(list.Count(), 4);
    // A hairline polyline has no outline.
    const KgeoPoint points[3] = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(maker.MakeOutline(KpatPolyline(points, 3), list, 0, 0, 0, 0), 0);
}

TEST_F(KpatOutlineMakerTest, Rings)
{
    struct Case {
        std::int32_t width;
        double outer;
        int windows;
        double inner;
    };
    for (const Case c : {Case{20, 110, 1, 90}, Case{250, 225, 0, 0}}) {
        KpatPolyline ring(3);
        ring.AppendPatArc(KpatArc(KgeoArc({0, 0}, 100, 0.0, 2 * std::numbers::pi, KgeoArc::WholeCircle), c.width, c.width));
        ASSERT_EQ(maker.MakeOutline(ring, list, 0, 0, 0, 0), 1) << c.width;
        ASSERT_EQ(list.Count(), 1);
        const KpatSurface& s = SurfaceAt(list, 0);
        EXPECT_EQ(s.WindowCount(), c.windows);
        const double expected = std::numbers::pi * (c.outer * c.outer - c.inner * c.inner);
        EXPECT_NEAR(s.Area(), expected, expected * 1e-3) << c.width;
    }
}

TEST_F(KpatOutlineMakerTest, WidePolylinesAgainstGeos)
{
    const geos_oracle::Geos geos;
    // An L, and a path that crosses itself (cut into pieces that do not cross themselves).
    const std::vector<std::vector<KgeoPoint>> paths = {{{0, 0}, {2000, 0}, {2000, 1500}},
                                                       {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, -800}}};
    for (const auto& path : paths) {
        KpatPolyline polyline(path.data(), static_cast<int>(path.size()));
        polyline.SetWidth(200, -1);
        list.DeleteAll();
        ASSERT_EQ(maker.MakeOutline(polyline, list, 0, 0, 0, 0), 1);
        std::vector<geos_oracle::RealPoint> line;
        for (const KgeoPoint& p : path)
            line.push_back({double(p.x), double(p.y)});
        GEOSGeometry* buffer = geos.Buffer(line, 100.0);
        EXPECT_NEAR(CoveredArea(list), geos.Area(buffer), 0.002 * geos.Area(buffer)) << path.size();
        geos.Destroy(buffer);
    }
}

TEST_F(KpatOutlineMakerTest, OutlineDistance)
{
    const KgeoBox a(0, 0, 100, 100);
    EXPECT_EQ(KpatOutlineDistance(a, KgeoBox(50, 50, 200, 200)), 0);
    EXPECT_EQ(KpatOutlineDistance(a, KgeoCircle({300, 50}, 100)), 100);
    KgeoBoxRep pair;
    EXPECT_EQ(KpatOutlineNearestPoints(a, KgeoCircle({300, 50}, 100), &pair), 100);
    EXPECT_EQ(pair.x1, 100);
    EXPECT_EQ(pair.x2, 200);
}

}  // namespace
