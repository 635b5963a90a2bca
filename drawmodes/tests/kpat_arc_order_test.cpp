// The order of two points along an arc, polygon outlines as numbered curves and the range records of curve
// lists.
#include "drawmodes/kpat_arc_order.h"

#include <cstdlib>
#include <numbers>

#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_polygon.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

KgeoPoint OnCircle(double degrees)
{
    return {KgeoRound(1000 * std::cos(degrees * kDegree)), KgeoRound(1000 * std::sin(degrees * kDegree))};
}

TEST_F(PatternTest, PointsComeInTheOrderTheArcPassesThem)
{
    struct Case {
        const char* name;
        double from, to;
        std::uint16_t flags;
        double p, q;
        bool swapped;
    };
    const Case cases[] = {
        {"in order", 0, 90, 0, 30, 60, false},
        {"reversed", 0, 90, 0, 60, 30, true},
        {"the start first", 0, 90, 0, 45, 0, true},
        {"across the angle seam", 170, 200, 0, 175, -170, false},
        {"across the seam, reversed", 170, 200, 0, -170, 175, true},
        {"clockwise", 90, 0, KgeoArc::Clockwise, 60, 30, false},
        {"clockwise, reversed", 90, 0, KgeoArc::Clockwise, 30, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KgeoArc arc({0, 0}, 1000, c.from * kDegree, c.to * kDegree, c.flags);
        KgeoPoint p = OnCircle(c.p), q = OnCircle(c.q);
        KpatArcStrokePoints(arc, p, q);
        EXPECT_EQ(p, c.swapped ? OnCircle(c.q) : OnCircle(c.p));
    }
}

TEST_F(PatternTest, RangeRecordsOfCurvesSortByTheirSecondWord)
{
    Kg3CurveList list;   // owns its curves
    auto* vertical = new Kg3Segment({5, 40}, {5, 10});
    auto* slanted = new Kg3Segment({30, 0}, {-20, 25});
    list.Append(vertical);
    list.Append(slanted);
    KpatSegmentRange records[2];
    ASSERT_EQ(KpatBoxOfSegments(records, list, 1), 2);
    EXPECT_EQ(records[0].primaryLow, 5);
    EXPECT_EQ(records[0].primaryHigh, 5);   // a vertical segment has no x extent
    EXPECT_EQ(records[0].secondaryLow, 10);
    EXPECT_EQ(records[0].secondaryHigh, 40);
    EXPECT_EQ(records[0].curve, vertical);
    KpatBoxOfSegments(records, list, 0);
    EXPECT_EQ(records[1].primaryLow, 0);
    EXPECT_EQ(records[1].primaryHigh, 25);
    EXPECT_EQ(records[1].secondaryLow, -20);
    std::qsort(records, 2, sizeof(KpatSegmentRange), KpatCompareSecondInt);
    EXPECT_EQ(records[0].curve, slanted);
    EXPECT_EQ(KpatCompareSecondInt(&records[0], &records[0]), 0);
}

// Every curve of the list carries the number; answers how many there are.
int TaggedCurves(const Kg3CurveList& list, int number)
{
    int n = 0;
    for (Kg3CurveIterator it = list.Begin(); !it.AtEnd(); it.Next(), ++n)
        EXPECT_EQ(it.Curve()->tag, number);
    return n;
}

TEST_F(PatternTest, PolygonOutlinesBecomeNumberedCurves)
{
    // A single line comes back along itself, so that it closes.
    const KgeoPoint ends[] = {{0, 0}, {500, 200}};
    Kg3CurveList line;
    ASSERT_EQ(KpatTangentElements(KpatPolygon(ends, 2), line, 0, 7), 2);
    EXPECT_EQ(TaggedCurves(line, 7), 2);
    EXPECT_EQ(line.Tail()->start, (KgeoPoint{500, 200}));
    EXPECT_EQ(line.Tail()->end, (KgeoPoint{0, 0}));
    EXPECT_EQ(line.IsChained(), 1);
    line.Clear();

    // A square with one rounded corner: four lines and the corner's quarter arc.
    const KgeoPoint square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    KpatPolygon rounded(square, 4);
    rounded.Records()[2].SetTangentArc(1);
    rounded.Records()[2].width = 100;
    Kg3CurveList loop;
    ASSERT_EQ(KpatTangentElements(rounded, loop, 0, 3), 5);
    EXPECT_EQ(TaggedCurves(loop, 3), 5);
    EXPECT_EQ(loop.IsChained(), 1);

    // A rounded apex whose arc passes the top is cut there: two lines, two arc pieces, the closing edge.
    const KgeoPoint apex[] = {{-1000, 0}, {0, 1000}, {1000, 0}};
    KpatPolygon roof(apex, 3);
    roof.Records()[1].SetTangentArc(1);
    roof.Records()[1].width = 300;
    Kg3CurveList top;
    EXPECT_EQ(KpatTangentElements(roof, top, 0, 2), 5);
    EXPECT_EQ(top.IsChained(), 1);
    top.Clear();

    // A whole circle is cut into its four monotone quarters, appended behind what the list holds.
    ASSERT_EQ(KpatTangentElements(KpatPolygon(KgeoCircle({0, 0}, 100)), loop, 0, 1), 4);
    EXPECT_EQ(loop.Count(), 9);
    loop.Clear();
}

}  // namespace
