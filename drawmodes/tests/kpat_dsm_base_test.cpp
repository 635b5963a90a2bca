// The mode base: the stream's records and growth, the entry protocol and batches, the short-arc rule,
// scan segments, the buffer's life cycle and the collection of the stream into figures.
#include "drawmodes/kpat_dsm_base.h"

#include <memory>
#include <numbers>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "pattern/kpat_pointer_stack.h"
#include "pattern/kpat_square_hole.h"

namespace {

using Base = DrawModesTest;

// Seven calls give six records, because a polyline of zero points writes nothing. From the same
// three points AddPolyline3 writes an open polyline and AddTriangle a closed polygon. The box
// given as (9,8), (1,2) comes out with its lower corner first.
TEST_F(Base, EmittersWriteOneRecordEach)
{
    KpatDsmBase mode;
    const KgeoPoint p[3] = {{0, 0}, {10, 0}, {10, 10}};
    mode.AddPolyline(p, 0, 0);
    mode.AddPolyline(p, 3, 0);
    mode.AddSegment(p[0], p[1], 0);
    mode.AddPolyline3(p[0], p[1], p[2], 1);
    mode.AddTriangle(p[0], p[1], p[2], 0);
    mode.AddCircle(KgeoCircle({5, 6}, 7), 0);
    mode.AddBox(KgeoBox(9, 8, 1, 2), 1);
    EXPECT_EQ(KpatDumpPrimitives(),
              "polyline v0 n3: p(0,0) p(10,0) p(10,10)\n"
              "polyline v0 n2: p(0,0) p(10,0)\n"
              "polyline v1 n3: p(0,0) p(10,0) p(10,10)\n"
              "polygon v0 n3: p(0,0) p(10,0) p(10,10)\n"
              "circle v0: (5,6) r7\n"
              "box v1: (1,2)-(9,8)\n");
}

// Three records of 4 header words plus 700 vertices of 4 words take 3 * 2804 = 8412 words. A new
// stream has room for 1024, so it has to grow while it already holds records.
TEST_F(Base, StreamGrowsInBlocksAndKeepsEveryRecord)
{
    KpatDsmBase mode;
    std::vector<KgeoPoint> points(700);
    for (int i = 0; i < 700; ++i)
        points[static_cast<std::size_t>(i)] = {i, -i};
    for (int k = 0; k < 3; ++k)
        mode.AddPolyline(points.data(), 700, 0);
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    EXPECT_EQ(b.Cursor(), 3 * (4 + 4 * 700));
    EXPECT_EQ(b.StreamCapacity() % KpatPrimitiveBuffer::kStreamBlock, 0);
    const std::vector<StreamRecord> records = ReadStream();
    ASSERT_EQ(records.size(), 3u);
    // Vertex i is (i, -i), so a copy that was shifted or cut short while the stream grew would
    // show in the last vertex of the last record.
    EXPECT_EQ(records[2].vertices[699].x, 699);
    EXPECT_EQ(records[2].vertices[699].y, -699);
}

TEST_F(Base, PolygonDropsALastPointThatRepeatsALeadingArcsStart)
{
    KpatDsmBase mode;
    std::vector<KpatVertex> records;
    // AppendArc adds three records: centre, start and end. The list is then centre, (0,0),
    // (100,0), (100,-50), (0,0). Its last point repeats the arc's start, so five records go in and
    // four are stored.
    AppendArc(records, KgeoArc({0, 0}, {50, 0}, {100, 0}, KgeoArc::Clockwise));
    records.push_back(Point(100, -50));
    records.push_back(Point(0, 0));
    mode.AddVertexPolygon(records.data(), 5, 0);
    mode.AddVertexPolygon(records.data(), 4, 0);   // four records: never shortened
    records[4] = Point(0, -50);
    mode.AddVertexPolygon(records.data(), 5, 0);   // the last point is not the arc's start
    records[4] = Point(1, -1);
    mode.AddVertexPolygon(records.data(), 5, 0);   // within the tolerance of the arc's start
    // Records that begin with an arc's start or end record have no arc in front: nothing is dropped, even
    // where the last point repeats the second record.
    std::vector<KpatVertex> cut(records.begin() + 1, records.end());
    // The list is now (0,0), (100,0), (100,-50), (1,-1), (100,0). The last point matches the
    // second record, but that record is an arc's end here and not the start that follows a centre.
    cut.push_back(Point(100, 0));
    mode.AddVertexPolygon(cut.data(), 5, 0);
    cut.erase(cut.begin());
    cut.push_back(Point(100, -50));
    mode.AddVertexPolygon(cut.data(), 5, 0);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 6u);
    const std::size_t kept[] = {4, 4, 5, 4, 5, 5};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(r[i].vertices.size(), kept[i]) << i;
}

TEST_F(Base, ShortArcsBecomeStraightUnderAMinimumLength)
{
    KpatDsmBase mode;
    std::vector<KpatVertex> records{Point(-100, 0, 7)};
    AppendArc(records, KgeoArc({0, 0}, {80, 300}, {160, 0}, 0), 20, 30);   // chord 160, longer than 1000? no
    records.push_back(Point(500, 0));
    mode.AddVertexPolyline(records.data(), 5, 0);
    EXPECT_EQ(ReadStream()[0].vertices.size(), 5u) << "without a minimum the records are copied unchanged";

    // The Add calls append, so Enter has to empty the stream before the next dump. The minimum
    // length set below outlasts a later Enter, and the circle case relies on that.
    mode.Enter();
    mode.SetMinimumArcLength(1000);
    mode.AddVertexPolyline(records.data(), 5, 0);
    // The arc's three records shrink to its two end points, which keep their own widths 20 and 30.
    // Five records therefore become four.
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n4: p(-100,0,w7) p(0,0,w20) p(160,0,w30) p(500,0)\n");

    mode.Enter();
    std::vector<KpatVertex> circle;
    AppendArc(circle, KgeoArc(KgeoPoint{0, 0}, 100, 0.0, 2 * std::numbers::pi, KgeoArc::WholeCircle), 5, 9);
    // A whole circle starts and ends at (100,0), so its two end points merge into one. That point
    // carries the end width 9, not the start width 5.
    mode.AddVertexPolyline(circle.data(), 3, 0);   // circumference 628 < 1000: one point
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n1: p(100,0,w9)\n");
}

TEST_F(Base, EntriesEmptyTheStreamUnlessABatchIsOpen)
{
    KpatDsmBase mode;
    const KgeoOblong oblong({0, 0}, {100, 0}, 20);
    const KpatSquareHole hole({0, 0}, KgeoEVector(0x40000000, 0), 100, 60, 0);
    mode.DrawOblong(oblong);
    mode.DrawSquareHole(hole);
    // Kinds() lists kind/value pairs, where kind 0 is a polyline, 1 a polygon and 2 a circle. Two
    // draws leave one pair because the second entry emptied the stream first.
    EXPECT_EQ(Kinds(), "1/1");
    mode.OpenBatch();
    mode.DrawOblong(oblong);
    mode.DrawSquareHole(hole);
    mode.DrawOblong(oblong);
    mode.CloseBatch();
    // The hole drawn before OpenBatch is gone, and the three figures drawn inside the batch are
    // kept together.
    EXPECT_EQ(Kinds(), "1/1 1/1 1/1");
    EXPECT_EQ(mode.BatchFlag(), 0);
}

TEST_F(Base, ScanSegmentsPairSortedCrossingsInAlternatingDirections)
{
    KpatDsmBase mode;
    std::vector<KgeoPoint>& points = KpatPrimitiveBuffer::Shared().Points();
    // Sorted, the crossings are 10, 30, 50, 70, 90. They pair from the low end as 10-30 and 50-70,
    // and the odd one at 90 is dropped.
    const KgeoPoint line[5] = {{50, 7}, {10, 7}, {90, 7}, {30, 7}, {70, 7}};
    std::copy(line, line + 5, points.begin());
    int direction = 0;
    mode.AddScanSegments(5, 0.0, direction);
    EXPECT_EQ(direction, 1);
    // AddScanSegments takes its crossings from the shared point array, so the array is filled
    // again in unsorted order and the second call does not depend on what the first left there.
    std::copy(line, line + 5, points.begin());
    // A quarter turn takes (x,7) to (-7,x). With direction 1 the same two pairs are written last
    // to first and end to start, so 90 is still the crossing left over.
    mode.AddScanSegments(5, std::numbers::pi / 2, direction);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(KpatDumpPrimitives(),
              "polyline v0 n2: p(10,7) p(30,7)\n"
              "polyline v0 n2: p(50,7) p(70,7)\n"
              "polyline v0 n2: p(-7,70) p(-7,50)\n"
              "polyline v0 n2: p(-7,30) p(-7,10)\n");
    mode.Enter();
    // Fewer than two crossings write no record, yet the direction still flips: 0 to 1 and back to
    // 0.
    mode.AddScanSegments(1, 0.0, direction);
    mode.AddScanSegments(0, 0.0, direction);
    EXPECT_EQ(direction, 0) << "two flips";
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0);
}

TEST_F(Base, TheLastModeFreesTheBufferAndTheNextStartsAfresh)
{
    {
        KpatDsmBase first;
        first.AddSegment({0, 0}, {1, 1}, 0);
        {
            KpatDsmBase second;
            EXPECT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), 2);
        }
        // A segment takes 4 header words and 2 * 4 vertex words, 12 in all.
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 12) << "a mode dying while another lives keeps the stream";
        std::vector<KgeoPoint> many(2000, KgeoPoint{1, 1});
        // This record needs 4 + 8000 words and the call below asks for 5000 vertices. Both push
        // the buffer past its starting sizes, so the 1024s checked later prove that the storage
        // was really given up.
        first.AddPolyline(many.data(), 2000, 0);
        KpatPrimitiveBuffer::Shared().ReserveVertices(5000);
    }
    KpatDsmBase fresh;
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    EXPECT_EQ(b.Cursor(), 0);
    EXPECT_EQ(b.StreamCapacity(), 1024);
    EXPECT_EQ(b.VertexCapacity(), 1024);
    EXPECT_EQ(static_cast<int>(KpatPrimitiveBuffer::Shared().Points().size()), 64);
}

TEST_F(Base, CollectedPolygonsAreOrientedByTheirValue)
{
    KpatDsmBase mode;
    KObjArray<KgeoFigure> none;
    mode.CollectPrimitives(none);
    EXPECT_EQ(none.Count(), 0);

    KpatPolygon ccw = Square(0, 0, 100);
    // Square() gives a clockwise ring, so reversing it feeds value 0 the wrong orientation. The
    // second square goes in clockwise under value 1. Both have to be turned round on collection:
    // value 0 comes out clockwise, value 1 counter-clockwise.
    ccw.Reverse();
    ASSERT_EQ(ccw.IsClockwise(), 0);
    mode.AddPolygon(ccw, 0);
    mode.AddPolygon(Square(10, 10, 20), 1);
    mode.AddCircle(KgeoCircle({1, 2}, 3), 0);
    mode.AddBox(KgeoBox(0, 0, 5, 5), 0);
    mode.AddSegment({0, 0}, {4, 4}, 0);
    KObjArray<KgeoFigure> list;
    mode.CollectPrimitives(list);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(static_cast<KpatPolygon*>(list.At(0))->IsClockwise(), 1);
    EXPECT_EQ(static_cast<KpatPolygon*>(list.At(1))->IsClockwise(), 0);
    EXPECT_EQ(list.At(2)->TypeCode(), KgeoTypeCircle);
    EXPECT_EQ(list.At(3)->TypeCode(), KgeoTypeBox);
    EXPECT_EQ(list.At(4)->TypeCode(), KgeoTypePatPolyline);
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 2 * (4 + 16) + 8 + 8 + 12) << "the stream stays";
    list.DeleteAll();
}

TEST_F(Base, AStreamThatEndsInsideARecordIsReadNoFurther)
{
    // The third word claims five vertices, which would need 4 + 5 * 4 = 24 words, but the stream
    // has eight.
    const std::int32_t words[] = {0, 0, 5, 0, 0x08000000, 1, 2, 0};
    EXPECT_EQ(KpatDumpStream(words, 8), "bad record at 0\n");
    // Kind 7 is no known record kind, so its length cannot be told and reading has to stop there.
    const std::int32_t wild[] = {7, 0, 0, 0};
    EXPECT_EQ(KpatDumpStream(wild, 4), "bad record at 0\n");
}

TEST_F(Base, APointerStackRefusesAPushBeyondItsRoomAndKeepsWhatItHolds)
{
    // One figure more than the stack holds: indices 0 to 3 fit and index 4 is the push that must
    // be refused.
    KgeoBox figures[5];
    KpatPointerStack stack;
    for (int i = 0; i < KpatPointerStack::kCapacity; ++i)
        EXPECT_EQ(stack.Push(&figures[i]), 1);
    EXPECT_EQ(stack.Push(&figures[4]), 0);
    EXPECT_EQ(stack.Count(), KpatPointerStack::kCapacity);
    EXPECT_EQ(stack.Pop(), &figures[3]) << "the full stack's top is the last push that fitted";
}

}  // namespace
