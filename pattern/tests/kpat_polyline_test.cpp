// Board polylines: capacity and appending, partial arc triples cut at the ends of a record slice, record
// queries, empty slots for a reader, widths (SetWidth, WidthAt) and fillet removal (Compact).
#include <vector>

#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polyline.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Checks how a polyline keeps its records in a block of slots, where the used ones come first and
// free ones may follow. An arc takes three records in a row, centre, start and end, while fillets
// and rounded corners store sizes in fields that hold coordinates or track widths elsewhere. The
// tests therefore follow indices closely: appending, slicing, assigning, setting widths and
// compacting must keep triples whole, leave radii alone and leave no stale record in a free slot.
std::vector<KpatVertex> Used(const KpatPolyline& p)
{
    const KpatVertexSpan used = p.UsedRecords();
    return {used.begin(), used.end()};
}

TEST_F(PatternTest, PolylineAppendsIntoItsFreeSlots)
{
    KpatPolyline polyline(4);
    EXPECT_EQ(polyline.AppendPoint({0, 0}), 0);
    EXPECT_EQ(polyline.AppendPoint({10, 0}), 1);
    EXPECT_EQ(polyline.VertexCount(), 2);
    const KpatVertex* block = polyline.Records();
    EXPECT_EQ(polyline.AppendPoint({20, 0}), 2);
    // The same address shows that the append used a free slot without a new block. Code holding a
    // pointer from Records() cannot count on this once the slots have to grow.
    EXPECT_EQ(polyline.Records(), block);
    EXPECT_EQ(polyline.Capacity(), 4);
    // A triple needs three free slots: the slots grow by three and the free one moves behind it.
    EXPECT_EQ(polyline.AppendArc(KgeoArc({20, 0}, {30, 10}, {40, 0})), 3);
    EXPECT_EQ(polyline.Capacity(), 7);
    EXPECT_EQ(polyline.VertexCount(), 6);
    EXPECT_EQ(polyline.AppendPoint({50, 0}), 6);
    EXPECT_EQ(polyline.VertexCount(), polyline.Capacity());
    // Index 9 lies beyond the seven records, so the insertion is refused. Here 0 means failure,
    // whereas from AppendPoint above it was the index of the first record.
    EXPECT_EQ(polyline.InsertPoint({1, 1}, 9), 0);
}

TEST_F(PatternTest, PolylineSlicesLoseTheirPartialArcs)
{
    std::vector<KpatVertex> records{Point(0, 0, 5)};
    AppendArc(records, KgeoArc({100, 0}, {150, 50}, {200, 0}), 10, 30);
    records.push_back(Point(300, 0, 40));
    AppendArc(records, KgeoArc({300, 0}, {350, 50}, {400, 0}), 50, 60);

    struct Case {
        const char* name;
        int from, count;
        std::vector<KpatVertex> expected;
    };
    // Indices into records: 0 point, 1 to 3 first arc, 4 point, 5 to 7 second arc. A cut triple
    // loses its centre, and what remains turns into plain points. With start and end both left at
    // the front only the end stays, as in the first row (2, 3, 4 become the points at 200 and
    // 300); a start with no end behind it stays as a point with its own width, as in the last two
    // rows.
    const Case cases[] = {
        {"from a start record", 2, 3, {Point(200, 0, 30), Point(300, 0, 40)}},
        {"from an end record", 3, 2, {Point(200, 0, 30), Point(300, 0, 40)}},
        {"to a centre record", 3, 3, {Point(200, 0, 30), Point(300, 0, 40)}},
        {"to a start record", 4, 3, {Point(300, 0, 40), Point(300, 0, 50)}},
        {"one start record", 2, 1, {Point(100, 0, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatPolyline polyline(records.data() + c.from, c.count);
        EXPECT_EQ(Used(polyline), c.expected);
    }
    const KpatPolyline whole(records.data(), static_cast<int>(records.size()));
    EXPECT_EQ(Used(whole), records);
}

TEST_F(PatternTest, PolylineRecordQueries)
{
    KpatPolyline polyline(8);
    polyline.AppendVertex(Point(0, 0, 20));
    polyline.AppendVertex(FilletRecord(1, 40, 30, 10));
    polyline.AppendVertex(Corner(100, 0, 25));
    polyline.AppendVertex(Corner(100, 100, 25, true));
    polyline.AppendArc(KgeoArc({100, 100}, {150, 150}, {200, 100}));
    // Seven of the eight slots are filled, so the last index meets an empty slot, which has no
    // kind and yields 0x7fffffff for both coordinates.
    const int kinds[] = {KpatPolyline::KindPoint, KpatPolyline::KindFillet, KpatPolyline::KindRounded,
                         KpatPolyline::KindOmitted, KpatPolyline::KindArcCentre, KpatPolyline::KindArcStart,
                         KpatPolyline::KindArcEnd, KpatPolyline::KindNone};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(polyline.VertexKind(i), kinds[i]) << i;
    EXPECT_EQ(polyline.VertexPoint(1), (KgeoPoint{0, 0}));      // a side-1 fillet stands for the vertex before
    EXPECT_EQ(polyline.VertexPoint(4), (KgeoPoint{150, 100}));  // a centre record: the centre, not the vector
    EXPECT_EQ(polyline.VertexPoint(7), (KgeoPoint{0x7fffffff, 0x7fffffff}));
    EXPECT_EQ(polyline.FirstPoint(), (KgeoPoint{0, 0}));
    // The fillet's second size, 30, is measured from (0, 0) towards the next vertex at (100, 0),
    // so the line proper starts at x = 30.
    EXPECT_EQ(polyline.LineStartPoint(), (KgeoPoint{30, 0}));   // behind the leading fillet
    EXPECT_EQ(polyline.LastRecordPoint(), (KgeoPoint{200, 100}));
    EXPECT_EQ(KpatPolyline().LineStartPoint(), (KgeoPoint{0, 0}));
}

TEST_F(PatternTest, PolylineEqualityNeedsTheSameSlots)
{
    const KgeoPoint points[] = {{0, 0}, {5, 5}};
    KpatPolyline a(points, 2), b(4);
    b.AppendPoint({0, 0});
    b.AppendPoint({5, 5});
    // The points match, but a has two slots and b four; only after Shrink drops the free ones are
    // the two equal.
    EXPECT_EQ(a.IsEqual(b), 0);
    EXPECT_EQ(a.IsEqual(KpatPolyline(a)), 1);
    b.Shrink();
    EXPECT_EQ(a.IsEqual(b), 1);
}

TEST_F(PatternTest, PolylineAssignKeepsTheLargerSlotsWithNothingLeftOfItsOwnRecords)
{
    KpatPolyline big(6);
    for (std::int32_t x : {1, 2, 3})
        big.AppendPoint({x, x});
    KpatPolyline small(2);
    small.AppendPoint({9, 9});
    small.SetDashPattern(4, 5, 6);
    big.Assign(small);
    EXPECT_EQ(big.Capacity(), 6);
    EXPECT_EQ(Used(big), Used(small));
    // Without clearing, the old points (2, 2) and (3, 3) would still sit in slots 1 and 2 behind
    // the single copied record.
    for (int i = 1; i < big.Capacity(); ++i)
        EXPECT_TRUE(big.Records()[i].IsEmpty()) << i;
    EXPECT_EQ(big.dash2, 5);
    // Into a smaller polyline: the other's slots, free ones included.
    KpatPolyline copy;
    copy.Assign(small);
    EXPECT_EQ(copy.IsEqual(small), 1);
    EXPECT_EQ(KpatPolyline(big).IsEqual(big), 1);
}

TEST_F(PatternTest, SetWidthOfOneVertexSkipsCornerRadii)
{
    KpatPolyline polyline;
    polyline.AppendVertex(Point(0, 0, 1));
    polyline.AppendVertex(Corner(100, 0, 30));
    polyline.AppendArc(KgeoArc({100, 50}, {150, 100}, {200, 50}));
    // A corner's width field holds its radius, so a track width meant for record 1 must go to the
    // nearest record before it that carries one.
    EXPECT_EQ(polyline.SetWidth(7, 1), 1);   // the rounded corner's radius stays; the point before takes it
    EXPECT_EQ(polyline.Records()[0].width, 7);
    EXPECT_EQ(polyline.Records()[1].width, 30);
    const std::int32_t radius = polyline.Records()[2].width;
    EXPECT_EQ(polyline.SetWidth(9, 2), 1);   // a centre record passes it to its start record
    EXPECT_EQ(polyline.Records()[2].width, radius);
    EXPECT_EQ(polyline.Records()[3].width, 9);
    // The records end at index 4, so 5 is refused.
    EXPECT_EQ(polyline.SetWidth(9, 5), 0);
    KpatPolyline corner;
    corner.AppendVertex(Corner(0, 0, 5));
    EXPECT_EQ(corner.SetWidth(3, 0), 0);     // nothing before the corner
}

TEST_F(PatternTest, SetWidthOfTheWholePolylineDropsMiddleFillets)
{
    KpatPolyline polyline;
    for (const KpatVertex& v : {Point(0, 0, 1), FilletRecord(0, 20, 30, 5), Point(100, 0, 1),
                                FilletRecord(0, 20, 30, 5), Point(200, 0, 1)})
        polyline.AppendVertex(v);
    // A side-0 fillet belongs to the vertex after it. The first one sits at the middle vertex
    // (100, 0) and is dropped; the second belongs to the last vertex, stays and takes the width 8
    // while its sizes 20 and 30 are kept. The removed record leaves a free slot, so the capacity
    // is still 5.
    ASSERT_EQ(polyline.SetWidth(8, -1), 1);
    EXPECT_EQ(polyline.Capacity(), 5);
    EXPECT_EQ(Used(polyline), (std::vector<KpatVertex>{Point(0, 0, 8), Point(100, 0, 8), FilletRecord(0, 20, 30, 8),
                                                       Point(200, 0, 8)}));

    KpatPolyline unset;
    for (const KpatVertex& v : {Point(0, 0), FilletRecord(0, 20, 30, -1), Point(100, 0)})
        unset.AppendVertex(v);
    // A width of -1 marks the fillet's width as unset, and setting the whole polyline must not
    // turn it into a real one.
    unset.SetWidth(8, -1);
    EXPECT_EQ(unset.Records()[1].width, -1);
}

TEST_F(PatternTest, CompactRemovesFilletsAndKeepsTheirWidthsOnRequest)
{
    const std::vector<KpatVertex> records{Point(0, 0, 3), FilletRecord(0, 20, 30, 12), Point(100, 0, 4)};
    KpatPolyline dropped(records.data(), 3), kept(records.data(), 3);
    EXPECT_EQ(dropped.Compact(0), 0);
    EXPECT_EQ(Used(dropped), (std::vector<KpatVertex>{Point(0, 0, 3), Point(100, 0, 4)}));
    EXPECT_EQ(dropped.Capacity(), 2);
    // The point before the fillet takes over its width, 12 in place of 3, so the piece that
    // follows is drawn as wide as the fillet was.
    kept.Compact(1);
    EXPECT_EQ(Used(kept), (std::vector<KpatVertex>{Point(0, 0, 12), Point(100, 0, 4)}));

    // After a tapered arc the fillet's width goes to a new point at the arc's end.
    std::vector<KpatVertex> afterArc{Point(0, 0, 3)};
    AppendArc(afterArc, KgeoArc({0, 0}, {50, 50}, {100, 0}), 10, 20);
    afterArc.push_back(FilletRecord(0, 20, 30, 15));
    afterArc.push_back(Point(200, 0, 4));
    KpatPolyline tapered(afterArc.data(), static_cast<int>(afterArc.size()));
    // Writing 15 into the arc's end record would turn its taper from 10 to 20 into 10 to 15. The
    // extra point carries the width instead, and with the fillet gone the count is six as before.
    tapered.Compact(1);
    ASSERT_EQ(tapered.VertexCount(), 6);
    EXPECT_EQ(tapered.Records()[4], Point(100, 0, 15));
}

TEST_F(PatternTest, WidthInEffectAtARecord)
{
    KpatPolyline polyline;
    polyline.AppendVertex(Point(0, 0, 11));
    polyline.AppendVertex(Corner(100, 0, 40));
    polyline.AppendPatArc(KpatArc(KgeoArc({100, 50}, {150, 100}, {200, 50}), 22, 33));
    polyline.AppendVertex(Point(300, 50, 5));
    EXPECT_EQ(polyline.WidthAt(1), 11);    // through the rounded corner
    EXPECT_EQ(polyline.WidthAt(2), 22);    // a centre record: its start width
    EXPECT_EQ(polyline.WidthAt(4), 33);
    EXPECT_EQ(polyline.WidthAt(-1), 33);   // the largest; the corner's radius does not count
    // Index 6 is one past the last record. Since 0 could also be a stored width, the status code
    // is what tells the failure apart.
    EXPECT_EQ(polyline.WidthAt(6), 0);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
}

}  // namespace
