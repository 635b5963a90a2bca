// Outside check of the figure measures against Boost.Geometry (Debian libboost-dev, header-only): on a
// table of generated cases, distances, containment and intersection of polygons, polylines, boxes and
// circles agree with Boost's answers within the integer tolerance. Circles are compared with Boost polygons
// densified to 1440 vertices, whose distance from the true circle is below 0.03 units at these radii.
//
// Excluded on purpose, because the rules differ:
//  - containment of points within 2 units of an outline: our figures count points within the integer
//    tolerance of their outline as inside (the circle as outside), Boost decides exactly;
//  - intersection of figures 0 < d <= 2 apart: our tests count figures within the tolerance as touching;
//  - containment of a polyline or polygon that comes within 2 units of the container's outline, for the
//    same reason.
// Distances are figure-to-curve in our interface (DistanceToPolyline measures to the other figure's
// outline), so the distance of two areas is the smaller of the two directions, as Boost's area distance.
#include <gtest/gtest.h>

// Boost's own includes of its older headers, and a false alarm of the optimiser inside its rescaling.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry_test_support.h"

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BLine = bg::model::linestring<BPoint>;
using BBox = bg::model::box<BPoint>;

constexpr int kCases = 800;
constexpr double kBorder = 2.0;          // the band about an outline where the rules differ
constexpr int kCircleVertices = 1440;

using Points = std::vector<KgeoPoint>;

BPoint ToBoost(const KgeoPoint& p)
{
    return BPoint(p.x, p.y);
}

BPolygon RingOf(const Points& pts)
{
    BPolygon poly;
    for (const KgeoPoint& p : pts)
        bg::append(poly.outer(), ToBoost(p));
    bg::correct(poly);
    return poly;
}

BLine LineOf(const Points& pts)
{
    BLine line;
    for (const KgeoPoint& p : pts)
        bg::append(line, ToBoost(p));
    return line;
}

BPolygon CircleOf(const KgeoCircle& c)
{
    BPolygon poly;
    for (int i = 0; i < kCircleVertices; ++i) {
        const double a = 2 * std::numbers::pi * i / kCircleVertices;
        bg::append(poly.outer(), BPoint(c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)));
    }
    bg::correct(poly);
    return poly;
}

// The outline of a polygon as a curve (a ring would count as the area it encloses).
BLine Boundary(const BPolygon& poly)
{
    return BLine(poly.outer().begin(), poly.outer().end());
}

Points Closed(Points pts)
{
    pts.push_back(pts.front());
    return pts;
}

// Generated figures: star-shaped (hence simple) polygons about a centre, random walks, boxes, circles.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    KgeoPoint Point() { return {Uniform(-2000, 2000), Uniform(-2000, 2000)}; }

    // A star-shaped polygon about a centre (returned in *centre when asked).
    Points Polygon(KgeoPoint* centre = nullptr)
    {
        const KgeoPoint c = Point();
        if (centre)
            *centre = c;
        const int n = Uniform(3, 9);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(std::uniform_real_distribution<double>(0.0, 2 * std::numbers::pi)(rng_));
        std::sort(angles.begin(), angles.end());
        Points pts;
        for (double a : angles) {
            const int r = Uniform(50, 900);
            pts.push_back({KgeoRound(c.x + r * std::cos(a)), KgeoRound(c.y + r * std::sin(a))});
        }
        return pts;
    }

    Points Walk()
    {
        Points pts{Point()};
        const int n = Uniform(2, 6);
        for (int i = 1; i < n; ++i)
            pts.push_back(pts.back() + KgeoPoint{Uniform(-600, 600), Uniform(-600, 600)});
        return pts;
    }

    KgeoBox Box()
    {
        const KgeoPoint a = Point();
        return KgeoBox(a, a + KgeoPoint{Uniform(1, 1200), Uniform(1, 1200)});
    }

    KgeoCircle Circle() { return KgeoCircle(Point(), Uniform(1, 900)); }

    // Points towards the vertices of a star-shaped polygon from its centre, up to 1.2 times as far: a mix
    // of figures inside it and figures that leave it.
    Points Towards(const Points& star, const KgeoPoint& centre, int count)
    {
        Points pts;
        for (int k = 0; k < count; ++k) {
            const KgeoPoint& v = star[Uniform(0, static_cast<int>(star.size()) - 1)];
            const double f = Uniform(0, 120) / 100.0;
            pts.push_back({KgeoRound(centre.x + f * (v.x - centre.x)), KgeoRound(centre.y + f * (v.y - centre.y))});
        }
        return pts;
    }

private:
    std::mt19937 rng_;
};

bool Degenerate(const Points& pts)
{
    return bg::area(RingOf(pts)) < 1.0;
}

}  // namespace

using KgeoBoostCheckTest = GeometryTest;

TEST_F(KgeoBoostCheckTest, DistancesAgree)
{
    Generator g(1);
    for (int i = 0; i < kCases; ++i) {
        const Points poly = g.Polygon();
        const Points walk = g.Walk();
        const KgeoPoint p = g.Point();
        const KgeoBox box = g.Box();
        const KgeoCircle circle = g.Circle();
        const KgeoPolygon polygon(poly.data(), static_cast<int>(poly.size()));
        const KgeoPolyline polyline(walk.data(), static_cast<int>(walk.size()));
        const BPolygon bPoly = RingOf(poly);
        const BLine bWalk = LineOf(walk);
        const std::string at = "case " + std::to_string(i);

        EXPECT_NEAR(polygon.DistanceToPoint(p), bg::distance(ToBoost(p), bPoly), 1.0) << at;
        EXPECT_NEAR(polyline.DistanceToPoint(p), bg::distance(ToBoost(p), bWalk), 1.0) << at;
        EXPECT_NEAR(box.DistanceToPoint(p), bg::distance(ToBoost(p), BBox(ToBoost(box.corner[0]), ToBoost(box.corner[1]))), 1.0) << at;
        EXPECT_NEAR(circle.DistanceToPoint(p), bg::distance(ToBoost(p), CircleOf(circle)), 1.0) << at;

        const double boostAreaLine = bg::distance(bWalk, bPoly);
        EXPECT_NEAR(polygon.DistanceToPolyline(walk.data(), static_cast<int>(walk.size())), boostAreaLine, 1.0) << at;
        // The circle measures a segment from the foot of its centre snapped to the grid: half a unit more.
        EXPECT_NEAR(circle.DistanceToPolyline(walk.data(), static_cast<int>(walk.size())),
                    bg::distance(bWalk, CircleOf(circle)), 1.5) << at;
        const Points other = g.Walk();
        EXPECT_NEAR(polyline.DistanceToPolyline(other.data(), static_cast<int>(other.size())),
                    bg::distance(bWalk, LineOf(other)), 1.0) << at;

        const Points poly2 = g.Polygon();
        const KgeoPolygon polygon2(poly2.data(), static_cast<int>(poly2.size()));
        const Points ring1 = Closed(poly);
        const Points ring2 = Closed(poly2);
        const int ours = std::min(polygon.DistanceToPolyline(ring2.data(), static_cast<int>(ring2.size())),
                                  polygon2.DistanceToPolyline(ring1.data(), static_cast<int>(ring1.size())));
        EXPECT_NEAR(ours, bg::distance(bPoly, RingOf(poly2)), 1.0) << at;
    }
}

TEST_F(KgeoBoostCheckTest, ContainmentAgrees)
{
    Generator g(2);
    int compared = 0;
    int contained[2] = {0, 0};   // polylines and polygons judged outside / inside
    for (int i = 0; i < kCases; ++i) {
        KgeoPoint centre{};
        const Points poly = g.Polygon(&centre);
        if (Degenerate(poly))
            continue;
        const KgeoPolygon polygon(poly.data(), static_cast<int>(poly.size()));
        const BPolygon bPoly = RingOf(poly);
        const std::string at = "case " + std::to_string(i);

        const KgeoPoint p = g.Point();
        if (bg::distance(ToBoost(p), Boundary(bPoly)) > kBorder) {
            EXPECT_EQ(polygon.ContainsPoint(p) == 1, bg::covered_by(ToBoost(p), bPoly)) << at;
            ++compared;
        }
        const KgeoCircle circle = g.Circle();
        if (std::fabs(static_cast<double>(circle.CentreDistance(p)) - circle.radius) > kBorder) {
            EXPECT_EQ(circle.ContainsPoint(p) == 1, bg::covered_by(ToBoost(p), CircleOf(circle))) << at;
        }

        const Points walk = g.Towards(poly, centre, g.Uniform(2, 5));
        const BLine bWalk = LineOf(walk);
        if (bg::distance(bWalk, Boundary(bPoly)) > kBorder) {
            const KgeoPolyline polyline(walk.data(), static_cast<int>(walk.size()));
            const bool inside = bg::covered_by(bWalk, bPoly);
            EXPECT_EQ(KgeoPolygonContains(polygon, polyline) == 1, inside) << at;
            ++contained[inside];
        }
        const KgeoBox box = g.Box();
        const BPolygon bBox = RingOf({box.corner[0], {box.x1, box.y2}, box.corner[1], {box.x2, box.y1}});
        if (bg::distance(Boundary(bBox), Boundary(bPoly)) > kBorder) {
            EXPECT_EQ(KgeoPolygonContains(polygon, box) == 1, bg::covered_by(bBox, bPoly)) << at;
            EXPECT_EQ(KgeoBoxContains(box, polygon) == 1, bg::covered_by(bPoly, bBox)) << at;
        }
        const BPolygon bCircle = CircleOf(circle);
        if (bg::distance(Boundary(bCircle), Boundary(bPoly)) > kBorder) {
            EXPECT_EQ(KgeoCircleContains(circle, polygon) == 1, bg::covered_by(bPoly, bCircle)) << at;
            EXPECT_EQ(KgeoPolygonContains(polygon, circle) == 1, bg::covered_by(bCircle, bPoly)) << at;
        }
        Points inner = g.Towards(poly, centre, 1);
        const double f = g.Uniform(20, 130) / 100.0;
        for (const KgeoPoint& v : poly)
            inner.push_back({KgeoRound(centre.x + f * (v.x - centre.x)), KgeoRound(centre.y + f * (v.y - centre.y))});
        inner.erase(inner.begin());
        const BPolygon bInner = RingOf(inner);
        if (!Degenerate(inner) && bg::distance(Boundary(bInner), Boundary(bPoly)) > kBorder) {
            const KgeoPolygon innerPolygon(inner.data(), static_cast<int>(inner.size()));
            const bool inside = bg::covered_by(bInner, bPoly);
            EXPECT_EQ(KgeoPolygonContains(polygon, innerPolygon) == 1, inside) << at;
            ++contained[inside];
        }
    }
    // The table holds both answers in numbers.
    EXPECT_GT(compared, kCases / 2);
    EXPECT_GT(contained[0], kCases / 10);
    EXPECT_GT(contained[1], kCases / 10);
}

TEST_F(KgeoBoostCheckTest, IntersectionAgrees)
{
    Generator g(3);
    int answers[2] = {0, 0};
    auto apart = [](double d) { return d > 0.0 && d <= kBorder; };
    for (int i = 0; i < kCases; ++i) {
        const Points poly = g.Polygon();
        const Points poly2 = g.Polygon();
        const Points walk = g.Walk();
        const Points walk2 = g.Walk();
        const KgeoBox box = g.Box();
        const KgeoCircle circle = g.Circle();
        const KgeoPolygon a(poly.data(), static_cast<int>(poly.size()));
        const KgeoPolygon b(poly2.data(), static_cast<int>(poly2.size()));
        const KgeoPolyline l(walk.data(), static_cast<int>(walk.size()));
        const KgeoPolyline l2(walk2.data(), static_cast<int>(walk2.size()));
        const BPolygon bA = RingOf(poly);
        const BPolygon bB = RingOf(poly2);
        const BLine bL = LineOf(walk);
        const BLine bL2 = LineOf(walk2);
        const BPolygon bBox = RingOf({box.corner[0], {box.x1, box.y2}, box.corner[1], {box.x2, box.y1}});
        const BPolygon bCircle = CircleOf(circle);
        const std::string at = "case " + std::to_string(i);

        struct Pair { const KgeoFigure& x; const KgeoFigure& y; double distance; bool touches; const char* what; };
        const Pair pairs[] = {
            {a, b, bg::distance(bA, bB), bg::intersects(bA, bB), "polygon-polygon"},
            {a, l, bg::distance(bA, bL), bg::intersects(bA, bL), "polygon-polyline"},
            {l, l2, bg::distance(bL, bL2), bg::intersects(bL, bL2), "polyline-polyline"},
            {a, box, bg::distance(bA, bBox), bg::intersects(bA, bBox), "polygon-box"},
            {l, box, bg::distance(bL, bBox), bg::intersects(bL, bBox), "polyline-box"},
            {a, circle, bg::distance(bA, bCircle), bg::intersects(bA, bCircle), "polygon-circle"},
            {l, circle, bg::distance(bL, bCircle), bg::intersects(bL, bCircle), "polyline-circle"},
            {box, circle, bg::distance(bBox, bCircle), bg::intersects(bBox, bCircle), "box-circle"},
        };
        for (const Pair& pr : pairs) {
            if (apart(pr.distance))
                continue;
            EXPECT_EQ(KgeoIntersects(pr.x, pr.y) == 1, pr.touches) << at << " " << pr.what;
            EXPECT_EQ(KgeoIntersects(pr.y, pr.x) == 1, pr.touches) << at << " " << pr.what;
            ++answers[pr.touches];
        }
    }
    EXPECT_GT(answers[0], kCases);
    EXPECT_GT(answers[1], kCases / 2);
}
