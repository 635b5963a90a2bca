// Board polygon measures: signed area, orientation, containment with the vertex-ray retry, bounding box and
// distances (with a pen width), and the outside check of area, containment and distance against GEOS and
// Boost.Geometry on random polygons with arcs.
#include <boost/geometry.hpp>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/kgeo_circle.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_measures.h"
#include "pattern/kpat_window.h"
#include "pattern/tests/geos_oracle.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

KpatPolygon PolygonOf(const std::vector<KpatVertex>& records)
{
    return KpatPolygon(records.data(), static_cast<int>(records.size()));
}

// The number of random cases of the oracle sweeps: small by default, HBV_ORACLE_CASES for a large run.
int OracleCases(int small)
{
    const char* n = std::getenv("HBV_ORACLE_CASES");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : small;
}

TEST_F(PatternTest, SignedAreaAndOrientation)
{
    struct Case {
        const char* name;
        std::vector<KpatVertex> records;
        double area;
        int clockwise;
    };
    std::vector<KpatVertex> halfDisc = {Point(-100, 0)};
    AppendArc(halfDisc, KgeoArc({0, 0}, 100, kPi, 0.0, KgeoArc::Clockwise));   // over the top, clockwise
    const Case cases[] = {
        {"unit square ccw", {Point(0, 0), Point(1, 0), Point(1, 1), Point(0, 1)}, 1.0, 0},
        {"unit square cw", {Point(0, 0), Point(0, 1), Point(1, 1), Point(1, 0)}, -1.0, 1},
        {"two points", {Point(0, 0), Point(5, 5)}, 0.0, 1},
        {"half disc", halfDisc, -kPi * 100 * 100 / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatPolygon p = PolygonOf(c.records);
        EXPECT_NEAR(p.SignedArea(), c.area, 1e-6 * std::max(1.0, std::fabs(c.area)));
        EXPECT_EQ(p.IsClockwise(), c.clockwise);
        EXPECT_DOUBLE_EQ(p.Area(), std::fabs(p.SignedArea()));
    }
    // A circle polygon is clockwise with area -pi r^2.
    const KpatPolygon circle(KgeoCircle({7, -3}, 250));
    EXPECT_NEAR(circle.SignedArea(), -kPi * 250 * 250, 1e-6);
    EXPECT_EQ(circle.IsClockwise(), 1);
    // A window of area 0 is not clockwise; a polygon of area 0 is.
    const KgeoPoint flat[2] = {{0, 0}, {10, 0}};
    EXPECT_EQ(KpatWindow(flat, 2).IsClockwise(), 0);
    EXPECT_EQ(KpatPolygon(flat, 2).IsClockwise(), 1);
}

TEST_F(PatternTest, ContainmentOnEdgesVerticesAndThroughVertices)
{
    // A diamond: rays from points at the height of its left and right vertices pass through a vertex.
    const KpatPolygon diamond = PolygonOf({Point(0, -100), Point(100, 0), Point(0, 100), Point(-100, 0)});
    struct Case {
        KgeoPoint p;
        int inside;
    };
    const Case cases[] = {
        {{0, 0}, 1},       // centre: the ray passes through the right vertex
        {{-50, 0}, 1},     // the same from further left
        {{-150, 0}, 0},    // outside on the left, the ray through both side vertices
        {{150, 0}, 0},     // outside on the right
        {{50, 50}, 1},     // on an edge
        {{0, 100}, 1},     // a vertex itself
        {{60, 60}, 0},     // just outside an edge
        {{0, -99}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diamond.ContainsPoint(c.p), c.inside) << c.p;
    // Fewer than two elements contain nothing.
    EXPECT_EQ(PolygonOf({Point(0, 0)}).ContainsPoint({0, 0}), 0);
    EXPECT_EQ(KpatPolygon().ContainsPoint({0, 0}), 0);
}

TEST_F(PatternTest, BoundingBoxFollowsTheTangentArcOfARoundedCorner)
{
    const KpatPolygon p = PolygonOf({Point(0, 0), Point(0, 1000), Corner(1000, 1000, 300), Point(1000, 0)});
    const KgeoBoxRep box = BoxOf(p);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 1000);   // the corner's legs reach the full extent
    EXPECT_EQ(box.y2, 1000);
    EXPECT_EQ(p.ContainsPoint({990, 990}), 0);   // cut off by the rounding
    EXPECT_EQ(p.ContainsPoint({800, 800}), 1);
}

TEST_F(PatternTest, DistancesInsideOutsideAndWithAPen)
{
    KpatPolygon square = PolygonOf({Point(0, 0), Point(1000, 0), Point(1000, 1000), Point(0, 1000)});
    EXPECT_EQ(square.DistanceToPoint({500, 500}), 0);
    EXPECT_EQ(square.DistanceToPoint({1300, 500}), 300);
    EXPECT_EQ(KpatPolygon().DistanceToPoint({0, 0}), KgeoNoDistance);
    const KgeoPoint line[2] = {{1200, -100}, {1200, 1100}};
    EXPECT_EQ(square.DistanceToPolyline(line, 2), 200);
    EXPECT_EQ(square.DistanceToArc(KgeoArc({1500, 500}, 100, kPi / 2, 3 * kPi / 2, 0)), 400);
    // A pen of width 101 grows the outline by 51.
    square.penWidth = 101;
    EXPECT_EQ(square.DistanceToPoint({1300, 500}), 249);
    EXPECT_EQ(square.DistanceToPoint({1040, 500}), 0);
    KgeoPoint nearest;
    EXPECT_EQ(square.NearestToPoint({1300, 500}, &nearest), 249);
    EXPECT_EQ(nearest, (KgeoPoint{1051, 500}));
    EXPECT_EQ(square.NearestToPoint({500, 500}, &nearest), 0);
    EXPECT_EQ(nearest, (KgeoPoint{500, 500}));
}

// A random star-shaped polygon about the origin whose edges are lines or outward arcs.
std::vector<KpatVertex> RandomPolygon(std::mt19937& rng, double arcShare = 0.4)
{
    std::uniform_int_distribution<int> vertices(3, 12);
    std::uniform_real_distribution<double> radius(2000.0, 10000.0);
    std::bernoulli_distribution arcEdge(arcShare);
    const int n = vertices(rng);
    std::vector<KgeoPoint> corners;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * (i + 0.5 * std::uniform_real_distribution<double>(0.0, 1.0)(rng)) / n;
        const double r = radius(rng);
        corners.push_back({KgeoRound(r * std::cos(a)), KgeoRound(r * std::sin(a))});
    }
    std::vector<KpatVertex> records;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint a = corners[static_cast<std::size_t>(i)];
        const KgeoPoint b = corners[static_cast<std::size_t>((i + 1) % n)];
        if (!arcEdge(rng)) {
            records.push_back(Point(a.x, a.y));
            continue;
        }
        // A bulge of a tenth of the chord, outwards (to the right of a counter-clockwise outline's edge).
        const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const KgeoPoint pass{KgeoRound(mx + 0.1 * dy), KgeoRound(my - 0.1 * dx)};
        AppendArc(records, KgeoArc(a, pass, b));
    }
    return records;
}

TEST_F(PatternTest, AreaContainmentAndDistanceAgreeWithGeos)
{
    namespace bg = boost::geometry;
    using BgPoint = bg::model::d2::point_xy<double>;
    using BgPolygon = bg::model::polygon<BgPoint, false>;
    const geos_oracle::Geos geos;
    std::mt19937 rng(20240519);
    std::uniform_int_distribution<int> coordinate(-12000, 12000);
    // Points within this band of the densified boundary are not compared: the densification moves the
    // boundary by up to a quarter unit and the tolerance rule counts points up to a unit off as on it.
    constexpr double kBand = 2.0;
    // Distances are integers rounded from the exact arcs, whose radii are integers while their centres are
    // not; the densified ring lies up to a quarter unit inside an arc.
    constexpr double kDistanceSlack = 1.5;
    for (int c = 0; c < OracleCases(40); ++c) {
        const std::vector<KpatVertex> records = RandomPolygon(rng);
        const KpatPolygon polygon = PolygonOf(records);
        const std::vector<geos_oracle::RealPoint> ring = geos_oracle::OutlineRing(records.data(), static_cast<int>(records.size()));
        GEOSGeometry* g = geos.Polygon(ring);
        ASSERT_NE(g, nullptr);
        BgPolygon bgPolygon;
        for (const auto& p : ring)
            bg::append(bgPolygon.outer(), BgPoint(p.x, p.y));
        bg::correct(bgPolygon);
        const double slack = 0.5 * geos_oracle::Perimeter(ring);
        EXPECT_NEAR(polygon.Area(), geos.Area(g), slack) << c;
        EXPECT_NEAR(polygon.Area(), bg::area(bgPolygon), slack) << c;
        for (int k = 0; k < 50; ++k) {
            const KgeoPoint p{coordinate(rng), coordinate(rng)};
            const double toBoundary = geos.BoundaryDistance(g, p.x, p.y);
            if (toBoundary < kBand)
                continue;
            GEOSGeometry* point = geos.Point(p.x, p.y);
            const bool inside = geos.Covers(g, point);
            EXPECT_EQ(polygon.ContainsPoint(p), inside ? 1 : 0) << c << " " << p;
            EXPECT_EQ(polygon.ContainsPoint(p), bg::covered_by(BgPoint(p.x, p.y), bgPolygon) ? 1 : 0) << c << " " << p;
            if (!inside) {
                EXPECT_NEAR(polygon.DistanceToPoint(p), toBoundary, kDistanceSlack) << c << " " << p;
            }
            geos.Destroy(point);
        }
        geos.Destroy(g);
    }
}

}  // namespace

namespace {

TEST_F(PatternTest, InsetOutlinesAgreeWithGeosNegativeBuffers)
{
    const geos_oracle::Geos geos;
    std::mt19937 rng(99);
    for (int c = 0; c < OracleCases(40); ++c) {
        const std::vector<KpatVertex> records = RandomPolygon(rng, c % 2 == 0 ? 0.0 : 0.4);
        const KpatPolygon polygon = PolygonOf(records);
        std::vector<KpatVertex> inset;
        ASSERT_EQ(polygon.InsetOutline(inset), 1);
        const std::vector<geos_oracle::RealPoint> ring = geos_oracle::OutlineRing(records.data(), static_cast<int>(records.size()));
        const std::vector<geos_oracle::RealPoint> insetRing = geos_oracle::OutlineRing(inset.data(), static_cast<int>(inset.size()));
        GEOSGeometry* outline = geos.Polygon(ring);
        GEOSGeometry* shrunk = geos.BufferOf(outline, -2.0);
        GEOSGeometry* ours = geos.Polygon(insetRing);
        ASSERT_NE(ours, nullptr);
        // Every inset point is rounded to the grid and arcs are densified: half a unit per unit of perimeter.
        const double slack = 0.5 * geos_oracle::Perimeter(ring);
        EXPECT_NEAR(geos.Area(ours), geos.Area(shrunk), slack) << c << (c % 2 == 0 ? " straight" : " arcs");
        EXPECT_LE(geos.DifferenceArea(ours, shrunk), slack) << c;
        geos.Destroy(outline);
        geos.Destroy(shrunk);
        geos.Destroy(ours);
    }
}

}  // namespace
