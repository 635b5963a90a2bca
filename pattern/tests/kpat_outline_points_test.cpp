// Points of outlines: crossing points of circles, arcs and segments, points sorted by distance and along
// arcs, arcs cut at points, the edge chains of a self-crossing outline, and the polygon's element lists and
// polyline form.
#include <algorithm>
#include <numbers>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_edge.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/tests/pattern_test_support.h"
#include "relations/crossing/kpat_outline_cross.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<KgeoPoint> Sorted(const KgeoPoint* p, int n)
{
    std::vector<KgeoPoint> v(p, p + n);
    std::sort(v.begin(), v.end(), [](const KgeoPoint& a, const KgeoPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return v;
}

TEST_F(PatternTest, CrossingPointsOfCirclesArcsAndSegments)
{
    KgeoPoint out[2];
    // Radius 5, centres 8 apart: two points 3 from the centre line.
    const KgeoArc a({0, 0}, 5, 0.0, 2 * kPi, KgeoArc::WholeCircle), b({8, 0}, 5, 0.0, 2 * kPi, KgeoArc::WholeCircle);
    ASSERT_EQ(KpatCircleCrossPoints(a, b, out, KgeoRealPoint(0, 0), KgeoRealPoint(8, 0)), 2);
    EXPECT_EQ(Sorted(out, 2), (std::vector<KgeoPoint>{{4, -3}, {4, 3}}));
    // Touching circles, radii 4 and 6 ten apart: one point.
    const KgeoArc c4({0, 0}, 4, 0.0, 2 * kPi, KgeoArc::WholeCircle), c6({10, 0}, 6, 0.0, 2 * kPi, KgeoArc::WholeCircle);
    ASSERT_EQ(KpatCircleCrossPoints(c4, c6, out, KgeoRealPoint(0, 0), KgeoRealPoint(10, 0)), 1);
    EXPECT_EQ(out[0], (KgeoPoint{4, 0}));
    // Concentric arcs never cross; arcs whose spans miss the circle points do not, unless they share an end.
    EXPECT_EQ(KpatCompareArcArcClearance(KgeoArc({0, 0}, 100, 0.0, 1.0, 0), KgeoArc({0, 0}, 100, 0.5, 2.0, 0), out), 0);
    EXPECT_EQ(KpatCompareArcArcClearance(KgeoArc({0, 0}, 100, 0.0, 0.3, 0), KgeoArc({150, 0}, 100, 2.0, 2.5, 0), out), 0);
    // Segments: a shared start is no crossing, a shared end is one; a collinear overlap gives its ends.
    EXPECT_EQ(KpatCompareLineLineClearance(KgeoLine({0, 0}, {10, 0}), KgeoLine({0, 0}, {0, 10}), out), 0);
    ASSERT_EQ(KpatCompareLineLineClearance(KgeoLine({0, 0}, {10, 0}), KgeoLine({10, 10}, {10, 0}), out), 1);
    EXPECT_EQ(out[0], (KgeoPoint{10, 0}));
    ASSERT_EQ(KpatCompareLineLineClearance(KgeoLine({0, 0}, {10, 0}), KgeoLine({5, 0}, {20, 0}), out), 2);
    EXPECT_EQ(Sorted(out, 2), (std::vector<KgeoPoint>{{5, 0}, {10, 0}}));
}

TEST_F(PatternTest, PointsInOrderAndArcsCutAtThem)
{
    KgeoPoint byDistance[3] = {{5, 0}, {1, 0}, {3, 0}};
    KpatSortPointsByDistance(byDistance, 3, {0, 0});
    EXPECT_EQ(std::vector<KgeoPoint>(byDistance, byDistance + 3), (std::vector<KgeoPoint>{{1, 0}, {3, 0}, {5, 0}}));
    KgeoPoint tie[2] = {{0, 2}, {2, 0}};
    KpatSortPointsByDistance(tie, 2, {0, 0});
    EXPECT_EQ(tie[0], (KgeoPoint{0, 2}));
    // 60 and 30 degrees on a counter-clockwise quarter from 0, and on a clockwise quarter from 90.
    const KgeoPoint p60{500, 866}, p30{866, 500};
    KgeoPoint along[2] = {p60, p30};
    KpatSortPointsAlongArc(along, 2, KgeoArc({0, 0}, 1000, 0.0, kPi / 2, 0));
    EXPECT_EQ(along[0], p30);
    KpatSortPointsAlongArc(along, 2, KgeoArc({0, 0}, 1000, kPi / 2, 0.0, KgeoArc::Clockwise));
    EXPECT_EQ(along[0], p60);
    // A point a few degrees before the start of a counter-clockwise arc sorts last.
    KgeoPoint before[2] = {{999, -35}, p30};
    KpatSortPointsAlongArc(before, 2, KgeoArc({0, 0}, 1000, 0.0, kPi / 2, 0));
    EXPECT_EQ(before[1], (KgeoPoint{999, -35}));
    // One interior cut: two arcs meeting there with the radius and direction of the arc.
    std::vector<KgeoArc> pieces;
    const KgeoArc quarter({0, 0}, 1000, 0.0, kPi / 2, 0);
    KpatSplitArcAtPoints(&p30, 1, pieces, quarter);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].end, p30);
    EXPECT_EQ(pieces[1].start, p30);
    EXPECT_EQ(pieces[1].radius, 1000);
    EXPECT_EQ(pieces[1].Direction(), 0);
    pieces.clear();
    KpatSplitArcAtPoints(&quarter.start, 1, pieces, quarter);
    EXPECT_EQ(pieces[0].start, pieces[0].end);
}

TEST_F(PatternTest, FigureEightFallsApartIntoTwoLoops)
{
    // The outline crosses itself once at (500, 500).
    const KgeoPoint eight[4] = {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}};
    const KpatPolygon polygon(eight, 4);
    std::vector<KpatCrossPoint> crossings;
    ASSERT_EQ(polygon.OutlineCrossPoints(polygon, -1, -1, &crossings, 1), 1);
    EXPECT_EQ(crossings[0].Point(), (KgeoPoint{500, 500}));
    EXPECT_EQ(crossings[0].first, 0);
    EXPECT_EQ(crossings[0].second, 2);
    KpatEdge edges[2];
    KpatSplitPolygonAtChains(polygon, edges, crossings.data(), 1);
    EXPECT_EQ(edges[0].edgeFlags, KpatEdge::WrapsStart);
    KObjArray<KgeoFigure> loops;
    EXPECT_EQ(KpatCollectChainPolygons(edges, 2, loops), 2);
    ASSERT_EQ(loops.Count(), 2);
    double area = 0.0;
    for (int i = 0; i < 2; ++i) {
        auto* loop = static_cast<KpatPolygon*>(loops.Items()[i]);
        loop->Repair(0x03);
        EXPECT_EQ(loop->VertexCount(), 3);
        area += loop->Area();
    }
    EXPECT_NEAR(area, 2 * 250000.0, 1.0);
    loops.DeleteAll();
}

TEST_F(PatternTest, ElementListsAndThePolylineForm)
{
    KObjArray<KgeoFigure> list;
    list.Add(new KgeoLine({0, 0}, {10, 0}));
    list.Add(new KgeoText());
    KpatPolygon p;
    EXPECT_EQ(p.SetFromElements(list), 0);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    list.DeleteAll();
    // A square as a polyline: five points, the last the first.
    const KgeoPoint square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    KpatPolyline line;
    ASSERT_EQ(KpatPolygon(square, 4).ToPolyline(line), 1);
    ASSERT_EQ(line.VertexCount(), 5);
    EXPECT_EQ(line.VertexPoint(4), (KgeoPoint{0, 0}));
    // A rounded first corner: the polyline starts and ends at its tangent start, the corner stays.
    std::vector<KpatVertex> rounded = {Corner(0, 0, 20), Point(100, 0), Point(100, 100), Point(0, 100)};
    KpatPolygon r(rounded.data(), 4);
    KgeoArc tangent;
    ASSERT_EQ(r.ArcAt(tangent, 0), 1);
    ASSERT_EQ(r.ToPolyline(line), 1);
    EXPECT_EQ(line.VertexPoint(0), tangent.start);
    EXPECT_EQ(line.VertexPoint(line.VertexCount() - 1), tangent.start);
    EXPECT_TRUE(line.Records()[1].IsRoundedCorner());
    // Without a pen sharp corners stay sharp when resolved for filling.
    KpatPolygon resolved;
    ASSERT_EQ(KpatPolygon(square, 4).ResolveTangentArcs(resolved), 1);
    for (const KpatVertex& v : resolved.UsedRecords())
        EXPECT_FALSE(v.IsRoundedCorner());
}

}  // namespace

namespace {

TEST_F(PatternTest, AnElementCrossedMoreThan64TimesIsCutAtEveryCrossing)
{
    // An element is cut at every crossing, however many: a long bottom edge crossed by a zigzag 99 times.
    std::vector<KgeoPoint> comb = {{0, 0}, {10000, 0}};
    for (int i = 1; i < 100; ++i)
        comb.push_back({10000 - i * 100, i % 2 == 1 ? 100 : -100});
    comb.push_back({0, 200});
    const KpatPolygon polygon(comb.data(), static_cast<int>(comb.size()));
    std::vector<KpatCrossPoint> crossings;
    const int n = polygon.OutlineCrossPoints(polygon, -1, -1, &crossings, 1);
    ASSERT_GT(n, 64);
    std::vector<KpatEdge> edges(static_cast<std::size_t>(2 * n));
    KpatSplitPolygonAtChains(polygon, edges.data(), crossings.data(), n);
    int cutEdges = 0;
    for (const KpatEdge& e : edges)
        cutEdges += e.endKey == 0 ? 1 : 0;
    EXPECT_EQ(cutEdges, n);   // the bottom edge ends a piece at every one of its crossings
    KObjArray<KgeoFigure> loops;
    KpatCollectChainPolygons(edges.data(), 2 * n, loops);
    EXPECT_GT(loops.Count(), 1);
    loops.DeleteAll();
}

}  // namespace
