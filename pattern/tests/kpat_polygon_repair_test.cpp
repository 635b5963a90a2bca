// Board polygon repair: the duplicate and collinear passes, the masked Repair, rounded corners restored
// from tangent-marked arcs, and the tangent-arc repair passes (corner clamping, the check and the vertex
// repair).
#include <numbers>
#include <vector>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polygon_repair.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

KpatPolygon PolygonOf(const std::vector<KpatVertex>& records)
{
    return KpatPolygon(records.data(), static_cast<int>(records.size()));
}

std::vector<KgeoPoint> PointsOf(const KpatPolygon& p)
{
    std::vector<KgeoPoint> out;
    for (const KpatVertex& r : p.UsedRecords())
        out.push_back({r.x, r.y});
    return out;
}

TEST_F(PatternTest, RepairOfASquareWithARepeatedAndAMiddlePoint)
{
    KpatPolygon p = PolygonOf({Point(0, 0), Point(0, 0), Point(500, 0), Point(1000, 0), Point(1000, 1000),
                               Point(0, 1000), Point(0, 0)});
    EXPECT_EQ(p.Repair(0x13), 1);
    EXPECT_EQ(PointsOf(p), (std::vector<KgeoPoint>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
    EXPECT_EQ(p.flags & 0x03, 0x03);
    // The flags remember the repair: a second call changes nothing, until the records change.
    p.Records()[1].x = 999;
    EXPECT_EQ(p.Repair(0x13), 1);
    EXPECT_EQ(p.Records()[1].x, 999);
    EXPECT_EQ(PolygonOf({Point(0, 0), Point(9, 9)}).Repair(0x02), 0);
}

TEST_F(PatternTest, CollinearStepsByHeightAndSpikesNextToRoundedCorners)
{
    struct Case {
        const char* name;
        KgeoPoint p0, p1, p2;
        int plain, keepSpikes;
    };
    const Case cases[] = {
        {"one unit off a long side", {0, 0}, {50, 1}, {100, 0}, 1, 1},
        {"two units off a 10-unit side", {0, 0}, {5, 2}, {10, 0}, 0, 0},
        {"spike turning back", {0, 0}, {100, 0}, {50, 0}, 1, 0},
        {"vertical spike", {0, 0}, {0, 100}, {0, 40}, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KpatCollinearStep(c.p0, c.p1, c.p2), c.plain) << c.name;
        EXPECT_EQ(KpatCollinearStepKeepSpikes(c.p0, c.p1, c.p2), c.keepSpikes) << c.name;
    }
    // A spike next to a rounded corner survives the collinear pass.
    KpatPolygon p = PolygonOf({Corner(0, 0, 10), Point(1000, 0), Point(500, 0), Point(500, 800)});
    p.Repair(0x02);
    EXPECT_EQ(p.VertexCount(), 4);
}

TEST_F(PatternTest, DuplicatePassOnArcs)
{
    // An arc of zero chord (within the tolerance) and a small sweep becomes a point; a whole circle stays.
    std::vector<KpatVertex> tiny = {Point(0, 0), Point(1000, 0)};
    AppendArc(tiny, KgeoArc({1000, 1000}, 1000, -kPi / 2, -kPi / 2 + 0.0009, 0));
    tiny.push_back(Point(0, 1000));
    KpatPolygon p = PolygonOf(tiny);
    EXPECT_EQ(p.Repair(0x01), 1);
    EXPECT_EQ(p.VertexCount(), 3);
    std::vector<KpatVertex> circle = {Point(0, 0), Point(1000, 0)};
    AppendArc(circle, KgeoArc({500, 500}, 100, 0.0, 2 * kPi, KgeoArc::WholeCircle));
    KpatPolygon q = PolygonOf(circle);
    q.Repair(0x01);
    EXPECT_EQ(q.VertexCount(), 5);
}

TEST_F(PatternTest, CollinearArcsJoinOrCancel)
{
    // Two quarter arcs about one centre in one direction join into a half arc.
    std::vector<KpatVertex> two = {Point(-1000, -2000)};
    AppendArc(two, KgeoArc({0, 0}, 1000, kPi, kPi / 2, KgeoArc::Clockwise));
    AppendArc(two, KgeoArc({0, 0}, 1000, kPi / 2, 0.0, KgeoArc::Clockwise));
    KpatPolygon p = PolygonOf(two);
    EXPECT_EQ(p.Repair(0x02), 1);
    ASSERT_EQ(p.VertexCount(), 4);
    KgeoArc joined;
    ASSERT_EQ(p.ArcAt(joined, 1), 1);
    EXPECT_EQ(joined.start, (KgeoPoint{-1000, 0}));
    EXPECT_EQ(joined.end, (KgeoPoint{1000, 0}));
}

TEST_F(PatternTest, RoundedCornersComeBackFromTheirTangentArcs)
{
    const KpatPolygon original = PolygonOf({Point(0, 0), Point(1000, 0), Corner(1000, 1000, 200), Point(0, 1000)});
    KObjArray<KgeoFigure> elements;
    ASSERT_EQ(original.CollectElements(elements), 1);
    // The outline with the corner's tangent arc written out as an arc triple.
    std::vector<KpatVertex> expanded = {Point(0, 0), Point(1000, 0)};
    KgeoArc arc;
    ASSERT_EQ(original.TangentArcAt(2, arc), 1);
    AppendArc(expanded, arc);
    expanded.push_back(Point(0, 1000));
    KpatPolygon p = PolygonOf(expanded);
    EXPECT_EQ(p.RestoreRoundedCorners(), 1);
    EXPECT_EQ(p.VertexCount(), 4);
    EXPECT_EQ(p.Records()[2], Corner(1000, 1000, 200));
    // The element list gives the same corner back.
    KpatPolygon rebuilt(elements);
    EXPECT_EQ(rebuilt.VertexCount(), 4);
    EXPECT_EQ(rebuilt.Records()[2], Corner(1000, 1000, 200));
    elements.DeleteAll();
}

TEST_F(PatternTest, CornerClampingCases)
{
    struct Case {
        const char* name;
        std::vector<KpatVertex> records;
        std::vector<std::int32_t> radii;   // of the records in order (0 for plain points)
    };
    const Case cases[] = {
        // A right-angle corner of radius 100 with an incoming edge of 60.
        {"incoming edge too short", {Point(0, 0), Point(1000, 0), Corner(1000, 60, 100), Point(-500, 60)}, {0, 0, 60, 0}},
        // Two corners of radius 100 sharing an edge of 150: each gets half.
        {"shared edge", {Point(0, 0), Corner(1000, 0, 100), Corner(1000, 150, 100), Point(0, 150)}, {0, 75, 75, 0}},
        // A corner whose incoming edge is 1 long would get radius 1: it keeps 100.
        {"radius 1 is not stored", {Point(0, 0), Point(1000, 0), Point(1000, 999), Corner(1000, 1000, 100), Point(0, 1000)},
         {0, 0, 0, 100, 0}},
        // Next to an edge of length 0 the tangent-arc repair removes the radius.
        {"zero-length edge", {Point(0, 0), Point(1000, 0), Corner(1000, 0, 100), Point(0, 1000)}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KpatPolygon p = PolygonOf(c.records);
        p.RepairTangentArcs();
        for (std::size_t i = 0; i < c.radii.size(); ++i)
            EXPECT_EQ(p.Records()[i].width, c.radii[i]) << i;
    }
}

TEST_F(PatternTest, CheckAndVertexRepairOfArcsAndCorners)
{
    // An arc triple of radius 0 is reported and becomes a segment; the corner reported after it still
    // gets its repair although the records moved.
    std::vector<KpatVertex> records = {Point(0, 0), Point(1000, 0)};
    KpatVertex broken[3];
    broken[0].SetArc(KgeoArc(KgeoPoint{1000, 0}, KgeoPoint{1000, 500}, KgeoPoint{1000, 1000}, std::int32_t{0}, std::uint16_t{0}));
    broken[0].width = 0;
    records.insert(records.end(), broken, broken + 3);
    records.push_back(Corner(1000, 1030, 200));
    records.push_back(Point(0, 1030));
    KpatPolygon p = PolygonOf(records);
    std::vector<std::int32_t> wrong;
    EXPECT_EQ(p.CheckTangentArcs(wrong), 0);
    EXPECT_EQ(wrong.front(), 2);
    EXPECT_EQ(p.RepairVertices(wrong), 1);
    EXPECT_FALSE(p.Records()[2].IsArcRecord());
    EXPECT_EQ(p.VertexCount(), 6);
    EXPECT_LT(p.Records()[4].width, 200);
}

TEST_F(PatternTest, PolylineCornersAreClampedInsideOnly)
{
    KpatPolyline line;
    line.AppendVertex(Corner(0, 0, 500));
    line.AppendVertex(Point(1000, 0, 40));
    line.AppendVertex(Corner(1000, 60, 100));
    line.AppendVertex(Point(-500, 60, 40));
    line.AppendVertex(Corner(-500, 500, 900));
    line.RepairTangentArcs();
    EXPECT_EQ(line.Records()[0].width, 500);   // first and last records are never clamped
    EXPECT_EQ(line.Records()[2].width, 60);
    EXPECT_EQ(line.Records()[4].width, 900);
    // A corner next to a zero-length edge loses its rounding and takes the width in effect.
    KpatPolyline zero;
    zero.AppendVertex(Point(0, 0, 40));
    zero.AppendVertex(Point(1000, 0, 40));
    zero.AppendVertex(Corner(1000, 0, 100));
    zero.AppendVertex(Point(1000, 500, 40));
    zero.RepairTangentArcs();
    EXPECT_FALSE(zero.Records()[2].IsRoundedCorner());
    EXPECT_EQ(zero.Records()[2].width, 40);
}

}  // namespace

namespace {

TEST_F(PatternTest, SmallArcsFlattenAndRoundingsClear)
{
    std::vector<KpatVertex> records = {Point(0, 0), Corner(1000, 0, 50)};
    AppendArc(records, KgeoArc({1000, 500}, 500, -kPi / 2, kPi / 2, 0));             // counter-clockwise, radius 500
    AppendArc(records, KgeoArc({0, 1500}, 500, 0.0, kPi, KgeoArc::Clockwise));       // clockwise, radius 500
    KpatPolygon p(records.data(), static_cast<int>(records.size()));
    EXPECT_EQ(p.NormalizeVertices(2), 0);   // an arc record
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    EXPECT_EQ(p.NormalizeVertices(1), 1);
    EXPECT_FALSE(p.Records()[1].IsRoundedCorner());
    // Only the counter-clockwise arc lies below its limit.
    EXPECT_EQ(p.FlattenSmallArcs(100, 600), 7);
    EXPECT_FALSE(p.Records()[2].IsArcRecord());
    EXPECT_EQ(p.VertexPoint(3), (KgeoPoint{1000, 1000}));
    EXPECT_TRUE(p.Records()[4].IsArcCentre());
}

}  // namespace
