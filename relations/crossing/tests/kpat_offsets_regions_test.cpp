// Offsets of surfaces and the region entries, checked against outside oracles: outward and inward offsets
// (round and mitred corners) against GEOS buffers of the same shape, union, intersection and difference of
// random polygon sets against Clipper, growing then shrinking a convex shape against the shape itself;
// then the rules the entries add (windows moving the other way, pen-width offsets, simple pieces, the
// source surface left unchanged).
//
// Tolerance bands: the engine puts every result vertex on the integer grid (up to 0.71 units off the exact
// offset) and GEOS approximates arcs by chords (64 segments a quarter circle), so areas agree within one
// unit per unit of boundary length; Clipper works on the same integer polygons and snaps crossings the same
// way, so region areas agree within two units per crossing vertex plus one per unit of boundary length.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_region_front.h"
#include "pattern/kpat_surface.h"
#include "pattern/tests/geos_oracle.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_region_entries.h"

namespace {

using Points = std::vector<KgeoPoint>;

class KpatOffsetsRegionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KErrorStack::Clear();
        KgeoSetTolerance(1);
    }
    void TearDown() override { list.DeleteAll(); }
    KObjArray<KgeoFigure> list;
};

// The area the surfaces cover: outlines less windows.
double CoveredArea(const KObjArray<KgeoFigure>& list, int from = 0)
{
    double area = 0.0;
    for (int i = from; i < list.Count(); ++i)
        area += list[i]->Area();
    return area;
}

double Perimeter(const KpatPolygon& p) { return geos_oracle::Perimeter(geos_oracle::OutlineRing(p.Records(), p.VertexCount())); }

// The GEOS buffer of the shape, its area.
double BufferArea(const KpatPolygon& shape, double distance, int join)
{
    const geos_oracle::Geos geos;
    GEOSGeometry* polygon = geos.Polygon(geos_oracle::OutlineRing(shape.Records(), shape.VertexCount()));
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSGeometry* buffer = GEOSBufferWithStyle_r(h, polygon, distance, 64, GEOSBUF_CAP_ROUND, join, 100.0);
    double area = 0.0;
    GEOSArea_r(h, buffer, &area);
    GEOSGeom_destroy_r(h, buffer);
    GEOS_finish_r(h);
    geos.Destroy(polygon);
    return area;
}

KpatSurface Square(int side) { return KpatSurface(KgeoBox(0, 0, side, side)); }

// A convex pad: a rectangle with one rounded corner and one arc side.
KpatSurface ConvexPad()
{
    KpatSurface s;
    s.AppendPoint({0, 0});
    s.AppendPoint({0, 4000});
    s.AppendVertex(KgeoArc({3000, 4000}, {3000, 2000}, {3000, 0}, std::uint16_t{KgeoArc::Clockwise}));
    return s;
}

TEST_F(KpatOffsetsRegionsTest, OffsetsAgreeWithGeosBuffers)
{
    const KpatSurface shapes[] = {Square(10000), ConvexPad()};
    for (const KpatSurface& shape : shapes) {
        const double band = Perimeter(shape) * 1.5;
        for (const int d : {50, 700, 1500}) {
            list.DeleteAll();
            ASSERT_EQ(KpatOffsetSurfaceA(list, shape, d), 1) << d;
            EXPECT_NEAR(CoveredArea(list), BufferArea(shape, d, GEOSBUF_JOIN_ROUND), band) << "round out " << d;
            list.DeleteAll();
            ASSERT_EQ(KpatOffsetSurfaceB(list, shape, -d), 1) << d;   // -d acts as d
            EXPECT_NEAR(CoveredArea(list), BufferArea(shape, -d, GEOSBUF_JOIN_ROUND), band) << "round in " << d;
        }
    }
    // Corner limit 1: sharp mitres, as GEOS's mitre join.
    const KpatSurface square = Square(10000);
    list.DeleteAll();
    ASSERT_EQ(KpatOffsetSurfaceACorner(list, square, 500, 1), 1);
    EXPECT_NEAR(CoveredArea(list), 11000.0 * 11000.0, Perimeter(square) * 1.5);
    EXPECT_NEAR(CoveredArea(list), BufferArea(square, 500, GEOSBUF_JOIN_MITRE), Perimeter(square) * 1.5);
}

TEST_F(KpatOffsetsRegionsTest, GrowThenShrinkGivesTheConvexShapeBack)
{
    const KpatSurface shapes[] = {Square(8000), ConvexPad()};
    for (const KpatSurface& shape : shapes) {
        for (const int d : {10, 400, 2000}) {
            list.DeleteAll();
            ASSERT_EQ(KpatOffsetSurfaceA(list, shape, d), 1);
            KObjArray<KgeoFigure> back;
            ASSERT_EQ(KpatOffsetSurfaceB(back, *list[0], d), 1) << d;
            EXPECT_NEAR(CoveredArea(back), shape.Area(), Perimeter(shape) * 2.0) << d;
            back.DeleteAll();
        }
    }
}

TEST_F(KpatOffsetsRegionsTest, WindowsMoveTheOtherWay)
{
    KpatSurface s = Square(10000);
    s.AddNewWindow(KgeoBox(2000, 2000, 3000, 3000));   // 1000 wide
    s.AddNewWindow(KgeoBox(6000, 6000, 6300, 6300));   // 300 wide: gone when the copper grows by 200
    ASSERT_EQ(KpatOffsetSurfaceA(list, s, 200), 1);
    const auto* grown = static_cast<const KpatSurface*>(list[0]);
    ASSERT_EQ(grown->WindowCount(), 1);
    EXPECT_NEAR(grown->FirstWindow()->Area(), 600.0 * 600.0, 4 * 600.0);
    // Inwards the windows grow: one that reaches past the shrunk outline cuts the surface in two.
    list.DeleteAll();
    KpatSurface narrow(KgeoBox(0, 0, 10000, 10000));
    narrow.AddNewWindow(KgeoBox(100, 4500, 9900, 5500));
    EXPECT_EQ(KpatOffsetSurfaceB(list, narrow, 20), 1);
    list.DeleteAll();
    EXPECT_EQ(KpatOffsetSurfaceB(list, narrow, 200), 2);
    EXPECT_NEAR(CoveredArea(list), 9600.0 * (9600 - 1400), 4 * 9600.0);
}

TEST_F(KpatOffsetsRegionsTest, PenOutlineRoundsTheHalfWidthUp)
{
    // Pen width 7: the outline grows by (7 + 1) >> 1 = 4 with round corners.
    KpatPolygon square(KgeoBox(0, 0, 1000, 1000));
    square.penWidth = 7;
    const std::unique_ptr<KpatPolygon> pen = square.PenOutline();
    ASSERT_NE(pen, nullptr);
    EXPECT_NEAR(pen->Area(), 1000.0 * 1000 + 4 * 1000.0 * 4 + std::numbers::pi * 16, 40.0);
    square.penWidth = 0;
    EXPECT_EQ(square.PenOutline(), nullptr);
    // A board polygon is offset as its outline alone (it has no windows to read).
    EXPECT_EQ(KpatOffsetSurfaceA(list, square, 100), 1);
    // Empty lists and outlines give nothing.
    list.DeleteAll();
    const KObjArray<KgeoFigure> none;
    EXPECT_EQ(KpatRegionUnite(list, none, 0), 0);
    EXPECT_EQ(KpatRegionIntersect(list, none, 0), 0);
    EXPECT_EQ(KpatOffsetSurfaceA(list, KpatSurface(), 100), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(KpatOffsetsRegionsTest, PenWidthOffsetAndFigureFlags)
{
    KpatSurface s = Square(1000);
    s.penWidth = 7;   // distance 3
    ASSERT_EQ(KpatOffsetByPenWidth(list, s, 0), 1);
    EXPECT_NEAR(CoveredArea(list), 994.0 * 994.0, 8.0);
    list.DeleteAll();
    // The figure offset: distance 0 copies, the flags pick the entry, a figure without outline gives 0.
    EXPECT_EQ(KpatOffsetFigure(s, 0, 0, list, 0), 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(KpatOffsetFigure(s, 100, KpatOffsetCorners, list, 0), 1);
    EXPECT_NEAR(list[1]->Area(), 1200.0 * 1200.0, 4 * 1200.0);   // mitred: a square again
    EXPECT_EQ(KpatOffsetFigure(s, 100, KpatOffsetInward, list, 0), 1);
    EXPECT_NEAR(list[2]->Area(), 800.0 * 800.0, 4 * 800.0);
    EXPECT_EQ(KpatOffsetFigure(KgeoCircle({0, 0}, 10), 100, 0, list, 0), 0);
    EXPECT_EQ(list.Count(), 3);
}

ClipperLib::Path ToClipper(const Points& points)
{
    ClipperLib::Path path;
    for (const KgeoPoint& p : points)
        path.emplace_back(p.x, p.y);
    return path;
}

double ClipperArea(const ClipperLib::Paths& paths)
{
    double area = 0.0;
    for (const auto& p : paths)
        area += ClipperLib::Area(p);
    return std::fabs(area);
}

Points RandomStar(std::mt19937& random, const KgeoPoint& c)
{
    std::uniform_int_distribution<int> radius(800, 3000);
    const int n = 7;
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const int r = radius(random);
        points.push_back({c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return points;
}

TEST_F(KpatOffsetsRegionsTest, RegionEntriesAgreeWithClipper)
{
    std::mt19937 random(122);
    std::uniform_int_distribution<int> place(-2000, 2000);
    const int rounds = std::getenv("HBV_LARGE_SWEEPS") != nullptr ? 200 : 12;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Points> stars;
        KObjArray<KgeoFigure> figures;
        ClipperLib::Paths paths;
        for (int i = 0; i < 3; ++i) {
            stars.push_back(RandomStar(random, {place(random), place(random)}));
            figures.Add(new KpatPolygon(stars.back().data(), static_cast<int>(stars.back().size())));
            paths.push_back(ToClipper(stars.back()));
        }
        double perimeter = 0.0;
        for (int i = 0; i < figures.Count(); ++i)
            perimeter += Perimeter(*static_cast<const KpatPolygon*>(figures[i]));
        const double band = perimeter + 200.0;
        struct Op {
            ClipperLib::ClipType type;
            const char* name;
        };
        for (const Op op : {Op{ClipperLib::ctUnion, "union"}, Op{ClipperLib::ctIntersection, "intersection"},
                            Op{ClipperLib::ctDifference, "difference"}}) {
            ClipperLib::Clipper clipper;
            ClipperLib::Paths theirs;
            if (op.type == ClipperLib::ctIntersection) {
                // Clipper intersects two operands: the first with the intersection of the others.
                ClipperLib::Clipper inner;
                inner.AddPath(paths[1], ClipperLib::ptSubject, true);
                inner.AddPath(paths[2], ClipperLib::ptClip, true);
                ClipperLib::Paths rest;
                inner.Execute(ClipperLib::ctIntersection, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
                clipper.AddPath(paths[0], ClipperLib::ptSubject, true);
                clipper.AddPaths(rest, ClipperLib::ptClip, true);
            } else if (op.type == ClipperLib::ctUnion) {
                clipper.AddPaths(paths, ClipperLib::ptSubject, true);
            } else {
                clipper.AddPath(paths[0], ClipperLib::ptSubject, true);
                clipper.AddPath(paths[1], ClipperLib::ptClip, true);
                clipper.AddPath(paths[2], ClipperLib::ptClip, true);
            }
            clipper.Execute(op.type, theirs, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            KObjArray<KgeoFigure> ours;
            if (op.type == ClipperLib::ctUnion) {
                KpatRegionUnite(ours, figures, 0);
            } else if (op.type == ClipperLib::ctIntersection) {
                KpatRegionIntersect(ours, figures, 0);
            } else {
                KObjArray<KgeoFigure> others;
                others.Add(figures[1]);
                others.Add(figures[2]);
                KpatRegionSubtract(ours, *static_cast<const KpatPolygon*>(figures[0]), others, 0);
            }
            EXPECT_NEAR(CoveredArea(ours), ClipperArea(theirs), band) << op.name << " round " << round;
            ours.DeleteAll();
        }
        figures.DeleteAll();
    }
}

TEST_F(KpatOffsetsRegionsTest, EntryRules)
{
    // Two overlapping squares unite into one surface, two apart into two.
    KObjArray<KgeoFigure> pair;
    pair.Add(new KpatSurface(KgeoBox(0, 0, 100, 100)));
    pair.Add(new KpatSurface(KgeoBox(50, 50, 150, 150)));
    EXPECT_EQ(KpatRegionUnite(list, pair, 0), 1);
    pair.Add(new KpatSurface(KgeoBox(500, 500, 600, 600)));
    list.DeleteAll();
    EXPECT_EQ(KpatRegionUnite(list, pair, 0), 2);
    list.DeleteAll();
    EXPECT_EQ(KpatRegionIntersect(list, pair, 0), 0);   // the third is apart from the others
    pair.DeleteAll();
    // Subtracting a figure wholly inside gives a window; a figure's window gives its part back.
    const KpatSurface big(KgeoBox(0, 0, 1000, 1000));
    KObjArray<KgeoFigure> holes;
    KpatSurface ring(KgeoBox(200, 200, 800, 800));
    ring.AddNewWindow(KgeoBox(400, 400, 600, 600));
    holes.Add(&ring);
    list.DeleteAll();
    ASSERT_EQ(KpatRegionSubtract(list, big, holes, 0), 2);
    EXPECT_NEAR(CoveredArea(list), 1000.0 * 1000 - 600.0 * 600 + 200.0 * 200, 1.0);
    holes.RemoveAll();
    // Simplicity: a figure eight is not one simple region, a square is.
    const KgeoPoint eight[4] = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    EXPECT_EQ(KpatPolygon(eight, 4).IsRegionComplex(0), 1);
    EXPECT_EQ(KpatPolygon(KgeoBox(0, 0, 10, 10)).IsRegionComplex(0), 0);
    EXPECT_EQ(KpatPolygon(KgeoBox(0, 0, 10, 10)).IsRegionComplex(1), 0);
}

// Splitting works on a copy: a counter-clockwise source outline stays as it was.
TEST_F(KpatOffsetsRegionsTest, SplitKeepsTheSource)
{
    const KgeoPoint bow[4] = {{0, 0}, {200, 200}, {200, 0}, {0, 200}};
    KpatSurface s(bow, 4);
    s.penWidth = 5;
    const KpatSurface before(s);
    ASSERT_EQ(s.SplitSimple(list, 1), 2);   // both lobes kept as material
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(static_cast<const KpatSurface*>(list[i])->penWidth, 5);
    EXPECT_EQ(s.IsEqual(before), 1);
    const KpatSurface square(KgeoBox(0, 0, 100, 100));
    KpatSurface reversed(square);
    reversed.Reverse();
    list.DeleteAll();
    ASSERT_EQ(reversed.SplitSimple(list, 0), 1);
    EXPECT_EQ(reversed.IsClockwise(), square.IsClockwise() ? 0 : 1);
    EXPECT_EQ(reversed.KeepLargestPiece(0), 1);
    EXPECT_NEAR(reversed.Area(), 10000.0, 1.0);
}

}  // namespace
