// Polylines taken apart into element figures, rebuilt from element lists, and reversed.
#include <vector>

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Checks the two-way path between a polyline's records and a list of line, arc and tangent-arc
// figures, and the reversal of the records. A record holds the width of the piece that starts at
// it, so rebuilding has to merge shared end points and reversing has to hand widths to other
// points. The tests compare used records only, which leaves free slots out of the result.
std::vector<KpatVertex> Used(const KpatPolyline& p)
{
    const KpatVertexSpan used = p.UsedRecords();
    return {used.begin(), used.end()};
}

// An element list that deletes its figures.
struct Elements : KObjArray<KgeoFigure> {
    // Also runs when a failed ASSERT leaves the test early, so figures made with new or collected
    // from a polyline are freed on that path too.
    ~Elements() { DeleteAll(); }
};

TEST_F(PatternTest, TwoLinesRebuildToThreePoints)
{
    Elements list;
    list.Add(new KpatLine({0, 0}, {100, 0}, 10, 0));
    list.Add(new KpatLine({100, 0}, {100, 100}, 20, 0));
    const KpatPolyline polyline(list);
    // The shared point (100, 0) is written once, with the width of the line leaving it; the last
    // point starts nothing and repeats the last line's 20.
    EXPECT_EQ(Used(polyline), (std::vector<KpatVertex>{Point(0, 0, 10), Point(100, 0, 20), Point(100, 100, 20)}));
}

TEST_F(PatternTest, LineAfterAnArcOfItsWidthAddsNoRecord)
{
    Elements list;
    list.Add(new KpatArc(KgeoArc({0, 0}, {50, 50}, {100, 0}), 10, 10));
    list.Add(new KpatLine({100, 0}, {200, 0}, 10, 0));
    const KpatPolyline polyline(list);
    ASSERT_EQ(polyline.VertexCount(), 4);   // the triple and the line's end
    EXPECT_EQ(polyline.Records()[3], Point(200, 0, 10));
}

TEST_F(PatternTest, LeadingTangentArcGivesItsStartTheNextWidth)
{
    Elements list;
    // The arc begins 10 before the corner, at (90, 0). No line leads up to it, so that point takes
    // 30 from the line that follows, and the arc's own width of 4 reaches no record.
    list.Add(new KpatTanArc({100, 0}, 10, {0, 0}, {100, 100}, 4));
    list.Add(new KpatLine({100, 10}, {100, 100}, 30, 0));
    const KpatPolyline polyline(list);
    const std::vector<KpatVertex> records = Used(polyline);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], Point(90, 0, 30));
    EXPECT_EQ(records[1], Corner(100, 0, 10));
    EXPECT_EQ(records[2], Point(100, 100, 30));
}

TEST_F(PatternTest, UnexpectedElementIsRefused)
{
    Elements list;
    list.Add(new KpatLine({0, 0}, {100, 0}, 10, 0));
    list.Add(new KgeoCircle({0, 0}, 5));
    KpatPolyline polyline;
    EXPECT_EQ(polyline.RebuildFromElements(list), 0);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
}

TEST_F(PatternTest, CollectingAndRebuildingKeepsThePolyline)
{
    KpatPolyline polyline;
    for (const KpatVertex& v : {Point(0, 0, 10), Corner(200, 0, 20), Point(200, 200, 10)})
        polyline.AppendVertex(v);
    polyline.AppendPatArc(KpatArc(KgeoArc({200, 200}, {300, 300}, {400, 200}), 10, 10));
    polyline.AppendVertex(Point(500, 200, 10));
    Elements list;
    ASSERT_EQ(polyline.CollectElements(list), 1);
    std::vector<int> types;
    for (int i = 0; i < list.Count(); ++i)
        types.push_back(list[i]->TypeCode());
    // The arc is led in by a zero-length line from the vertex it starts at.
    EXPECT_EQ(types, (std::vector<int>{KgeoTypePatLine, KgeoTypePatTanArc, KgeoTypePatLine, KgeoTypePatLine,
                                       KgeoTypePatArc, KgeoTypePatLine}));
    // The zero-length line must add no record of its own: three vertices, the arc's triple and the
    // last point give seven records again.
    const KpatPolyline rebuilt(list);
    EXPECT_EQ(Used(rebuilt), Used(polyline));
}

TEST_F(PatternTest, ReversedPolylinesRunTheOtherWay)
{
    KpatPolyline two;
    two.AppendVertex(Point(0, 0, 100));
    two.AppendVertex(Point(500, 0, 0));
    ASSERT_EQ(two.Reverse(), 1);
    // The width 100 belongs to the only piece and moves to its new start; the 0 of the old last
    // point drew nothing and is lost.
    EXPECT_EQ(Used(two), (std::vector<KpatVertex>{Point(500, 0, 100), Point(0, 0, 100)}));

    KpatPolyline withFillet;
    for (const KpatVertex& v : {Point(0, 0, 10), FilletRecord(1, 30, 40, 10), Point(300, 0, 10)})
        withFillet.AppendVertex(v);
    withFillet.AppendPatArc(KpatArc(KgeoArc({300, 0}, {400, 100}, {500, 0}), 10, 30));
    ASSERT_EQ(withFillet.Reverse(), 1);
    const std::vector<KpatVertex> reversed = Used(withFillet);
    // The arc's triple, the fillet and the last point make five; whether (300, 0) also keeps a
    // point of its own beside the arc's end is left open.
    ASSERT_GE(reversed.size(), 5u);
    KpatArc arc;
    ASSERT_EQ(reversed[0].GetPatArc(arc, reversed), 1);
    EXPECT_EQ(arc.start, (KgeoPoint{500, 0}));
    EXPECT_EQ(arc.startWidth, 30);
    EXPECT_EQ(reversed.back().x, 0);
    // The fillet now belongs to the vertex after it (side 0).
    bool sideZeroFillet = false;
    for (const KpatVertex& v : reversed)
        sideZeroFillet |= v.IsFilletRecord() && v.ValueHalf() == 0;
    EXPECT_TRUE(sideZeroFillet);
}

TEST_F(PatternTest, PointsNotCollinearNeedMoreThanAUnitOfHeight)
{
    EXPECT_EQ(KpatPointsNotCollinear({0, 0}, {50, 1}, {100, 0}), 0);
    EXPECT_EQ(KpatPointsNotCollinear({0, 0}, {50, 2}, {100, 0}), 1);
    // Three coincident points span no base line and still count as collinear.
    EXPECT_EQ(KpatPointsNotCollinear({0, 0}, {0, 0}, {0, 0}), 0);
}

}  // namespace
