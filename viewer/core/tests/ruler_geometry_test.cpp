// Ruler geometry: the measured and true pairs of a locked measurement, figure by figure, and the
// horizontal distance from a point to random polygons against GEOS.
#include "viewer/core/khbv_ruler_geometry.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_polygon.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

KhbvPointPair Pair(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return {x1, y1, x2, y2};
}

// The horizontal pair of a dot and a figure, or an empty pair marked by x1 = -1 when there is none.
struct Measured {
    KhbvPointPair m;
    KhbvPointPair t;
};
// The return value is dropped, so a missing pair shows only as the -1 values left in place. Tests
// that need the result itself call KhbvRulerPairX directly.
Measured PairX(const KgeoFigure& a, const KgeoFigure& b)
{
    Measured r{Pair(-1, -1, -1, -1), Pair(-1, -1, -1, -1)};
    KhbvRulerPairX(a, b, &r.m, &r.t);
    return r;
}

}  // namespace

TEST(RulerGeometry, DotsLinesAndCrossings)
{
    const KgeoDot origin({0, 0});
    EXPECT_EQ(PairX(origin, KgeoLine({100, -50}, {100, 50})).m, Pair(0, 0, 100, 0));
    // The distance carries no sign: from 0 to -100 it is 100.
    EXPECT_EQ(KhbvRulerPairDx(Pair(0, 0, -100, 0)), 100);

    const KgeoLine flat({-50, 10}, {50, 10});
    KhbvPointPair m;
    EXPECT_EQ(KhbvRulerPairX(origin, flat, &m, nullptr), 0) << "no crossing with a parallel line";
    ASSERT_EQ(KhbvRulerPairY(origin, flat, &m, nullptr), 1);
    EXPECT_EQ(m, Pair(0, 0, 0, 10));
    EXPECT_EQ(KhbvRulerPairY(origin, KgeoLine({10, 10}, {50, 10}), &m, nullptr), 0) << "the dot's x is outside";

    // The measured pair stays on the first dot's y, so it ends at (30, 7), while the true pair
    // ends at the second dot itself, (30, 40).
    const Measured toDot = PairX(KgeoDot({5, 7}), KgeoDot({30, 40}));
    EXPECT_EQ(toDot.m, Pair(5, 7, 30, 7));
    EXPECT_EQ(toDot.t, Pair(5, 7, 30, 40));
    const Measured lineToDot = PairX(KgeoLine({0, 0}, {0, 10}), KgeoDot({50, 20}));
    EXPECT_EQ(lineToDot.m, Pair(0, 10, 50, 10)) << "a line to a dot beyond it is clamped to its end";
    EXPECT_EQ(lineToDot.t, Pair(0, 10, 50, 20));

    KgeoPoint q;
    // Only the y of the given point counts here: at y = 1 the line has x = 1, and the 10 plays no
    // part.
    ASSERT_EQ(KhbvLineAtY(KgeoLine({0, 0}, {3, 3}), {10, 1}, &q, false), 1);
    EXPECT_EQ(q, (KgeoPoint{1, 1}));
    ASSERT_EQ(KhbvLineAtY(KgeoLine({0, 0}, {-3, 2}), {10, 1}, &q, false), 1);
    EXPECT_EQ(q, (KgeoPoint{-1, 1})) << "-1.5 is truncated toward zero";
    ASSERT_EQ(KhbvLineAtX(KgeoLine({0, 0}, {2, -3}), {1, 10}, &q, false), 1);
    EXPECT_EQ(q, (KgeoPoint{1, -1}));
}

TEST(RulerGeometry, ArcsTakeTheirExtremes)
{
    // A full turn of radius 200 about x = 1000 has its extremes at x = 800 and 1200, both at y =
    // 500. The nearer one is taken: from 900 they are 100 and 300 away, from 1000 both are 200
    // away.
    const KgeoArc circle({1000, 500}, 200, 0.0, 2 * kPi, 0);
    const Measured far = PairX(KgeoDot({0, 0}), circle);
    EXPECT_EQ(far.m, Pair(0, 0, 800, 0));
    EXPECT_EQ(far.t, Pair(0, 0, 800, 500));
    EXPECT_EQ(PairX(KgeoDot({900, 0}), circle).t.Second(), (KgeoPoint{800, 500}));
    EXPECT_EQ(PairX(KgeoDot({1000, 0}), circle).t.Second(), (KgeoPoint{1200, 500})) << "a tie takes the right";

    // This arc runs through angle 0 but not through pi, so its right extreme is a real one and its
    // left is not. Both ends lie at x = 1000.
    const KgeoArc rightHalf({1000, 500}, 200, -kPi / 2, kPi / 2, 0);
    KgeoPoint low, high;
    int lowTrue = -1, highTrue = -1;
    EXPECT_EQ(KhbvArcExtremesX(rightHalf, &low, &high, &lowTrue, &highTrue), 1);
    EXPECT_EQ(lowTrue, 0);
    EXPECT_EQ(low, rightHalf.end) << "equal x: the end stands in for the left extreme";
    EXPECT_EQ(PairX(KgeoDot({0, 0}), rightHalf).t.Second(), (KgeoPoint{1200, 500}));

    KhbvPointPair m;
    EXPECT_EQ(KhbvRulerPairX(KgeoDot({0, 0}), KgeoCircle({1000, 500}, 200), &m, nullptr), 0)
        << "a circle itself is not measured";

    // The facing extremes win: 1200 on the first arc and 1900 on the second are 700 apart, less
    // than any other pairing of the two arcs' extremes.
    const Measured twoArcs = PairX(circle, KgeoArc({2000, 900}, 100, 0.0, 2 * kPi, 0));
    EXPECT_EQ(twoArcs.t, Pair(1200, 500, 1900, 900));
    EXPECT_EQ(twoArcs.m, Pair(1200, 500, 1900, 500)) << "the second is a true extreme: the first one's y";
}

TEST(RulerGeometry, OfEqualElementsTheLaterWins)
{
    // From the centre the sides at x = 100 and x = -100 are equally far. The left side is the
    // closing edge from the last point to the first, so it comes later and wins; from x = 30 the
    // right side is nearer, 70 against 130.
    const KgeoPoint square[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    const KpatPolygon polygon(square, 4);
    EXPECT_EQ(PairX(KgeoDot({0, 0}), polygon).m, Pair(0, 0, -100, 0));
    EXPECT_EQ(PairX(KgeoDot({30, 0}), polygon).m, Pair(30, 0, 100, 0));
}

// The nearest crossing along x of the horizontal line through a point with random star-shaped polygons,
// against GEOS (the ruler truncates the crossing, so it may lie up to one unit nearer).
TEST(RulerGeometry, HorizontalDistancesAgreeWithGeos)
{
    GEOSContextHandle_t geos = GEOS_init_r();
    // The fixed seed gives the same polygons and cursors on every run with the same standard
    // library, so a failing round can be repeated.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> radius(2000, 40000);
    std::uniform_int_distribution<int> coordinate(-30000, 30000);
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        const int n = 3 + round % 9;
        std::vector<KgeoPoint> points;
        GEOSCoordSequence* ring = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(n + 1), 2);
        // The loop runs once more than there are corners, because GEOS needs the first point
        // repeated to close the line, while KpatPolygon gets just the n corners.
        for (int i = 0; i <= n; ++i) {
            if (i < n) {
                // The shift stays below half a step, so the angles keep rising. Even with 3
                // corners the widest gap is 1.495 * 120 = 179.4 degrees, under the 180 at which
                // the origin would no longer see the whole outline.
                const double a = 2 * kPi * (i + 0.5 * (random() % 100) / 100.0) / n;
                const int r = radius(random);
                // Halving, rounding and doubling makes both coordinates even. With the odd cursor
                // y below, the lock line can neither hit a corner nor run along a level edge,
                // where GEOS would return a segment instead of a point.
                points.push_back({2 * static_cast<int>(std::lround(r * std::cos(a) / 2)),
                                  2 * static_cast<int>(std::lround(r * std::sin(a) / 2))});
            }
            const KgeoPoint& p = points[static_cast<std::size_t>(i % n)];
            GEOSCoordSeq_setXY_r(geos, ring, static_cast<unsigned>(i), p.x, p.y);
        }
        // The outline is a line, not an area, so the intersection gives crossing points rather
        // than the stretches inside. The geometry takes over the coordinate sequence, which is why
        // no sequence is destroyed separately.
        GEOSGeometry* boundary = GEOSGeom_createLineString_r(geos, ring);
        const KpatPolygon polygon(points.data(), n);
        for (int k = 0; k < 10; ++k) {
            const KgeoPoint cursor{coordinate(random), 2 * (coordinate(random) / 2) + 1};   // odd y: off every vertex
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, 2, 2);
            // A reach of 1e6 to either side passes every corner, as these lie about 40000 from the
            // origin at most and the cursor's x within 30000.
            GEOSCoordSeq_setXY_r(geos, seq, 0, cursor.x - 1e6, cursor.y);
            GEOSCoordSeq_setXY_r(geos, seq, 1, cursor.x + 1e6, cursor.y);
            GEOSGeometry* lockLine = GEOSGeom_createLineString_r(geos, seq);
            GEOSGeometry* crossings = GEOSIntersection_r(geos, lockLine, boundary);
            // -1 stands for no crossing; a real distance is never negative, so 0 remains a valid
            // result.
            double expected = -1;
            const int crossingCount = GEOSisEmpty_r(geos, crossings) == 1 ? 0 : GEOSGetNumGeometries_r(geos, crossings);
            for (int i = 0; i < crossingCount; ++i) {
                double x = 0;
                GEOSGeomGetX_r(geos, GEOSGetGeometryN_r(geos, crossings, i), &x);
                const double d = std::fabs(x - cursor.x);
                if (expected < 0 || d < expected)
                    expected = d;
            }
            KhbvPointPair m;
            const int found = KhbvRulerPairX(KgeoDot(cursor), polygon, &m, nullptr);
            SCOPED_TRACE(testing::Message() << "round " << round << " cursor " << cursor.x << "," << cursor.y);
            EXPECT_EQ(found, expected >= 0 ? 1 : 0);
            if (found && expected >= 0) {
                EXPECT_NEAR(static_cast<double>(KhbvRulerPairDx(m)), expected, 1.0);
                EXPECT_EQ(m.y2, cursor.y);
                ++compared;
            }
            GEOSGeom_destroy_r(geos, crossings);
            GEOSGeom_destroy_r(geos, lockLine);
        }
        GEOSGeom_destroy_r(geos, boundary);
    }
    GEOS_finish_r(geos);
    // Of the 600 cursors many may miss their polygon. This bound keeps the test from passing when
    // hardly any distance was compared.
    EXPECT_GT(compared, 200);
}
