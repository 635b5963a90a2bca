// Board polygons: slot growth, insertion and removal, construction from figures, reversal, vertex
// positions, equality and borrowed record blocks.
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Checks how a polygon keeps its records in slots, of which only the first ones may be in use, and
// how edits move, add or drop them. Each test builds its own polygons, edits them and reads back
// the slot count, the vertex count and the positions. An arc takes three records, centre first,
// and the tests treat it as one unit when it is removed or reversed. The last tests cover a block
// of memory lent by the caller and the bounding box of a damaged arc.
TEST_F(PatternTest, PolygonFillsFreeSlotsBeforeItGrows)
{
    KpatPolygon polygon(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(polygon.AppendPoint({i, i * i}), i);
    EXPECT_EQ(polygon.Capacity(), 10);
    EXPECT_EQ(polygon.VertexCount(), 10);
    // The eleventh point finds no free slot, so the capacity grows by exactly one, from 10 to 11.
    EXPECT_EQ(polygon.AppendPoint({99, 99}), 10);
    EXPECT_EQ(polygon.Capacity(), 11);

    KpatPolygon roomy(5);
    roomy.AppendPoint({1, 1});
    // Set only so that the insertion can be seen to clear it: a new record may bring back a
    // duplicate.
    roomy.flags = KpatPolygon::RepairedDuplicates;
    ASSERT_EQ(roomy.InsertPoint({0, 0}, 0), 1);   // slot 0 is taken: the slots grow by one
    EXPECT_EQ(roomy.Capacity(), 6);
    EXPECT_EQ(roomy.VertexCount(), 2);
    EXPECT_EQ(roomy.VertexPoint(0), (KgeoPoint{0, 0}));
    EXPECT_EQ(roomy.flags, 0);
    EXPECT_EQ(roomy.InsertPoint({0, 0}, 7), 0);   // past the slots
    EXPECT_EQ(KpatPolygon().VertexCount(), 0);
}

TEST_F(PatternTest, PolygonRemovesWholeArcTriples)
{
    KpatPolygon polygon;
    polygon.AppendPoint({0, 0});
    polygon.AppendVertex(KgeoArc({100, 0}, {150, 50}, {200, 0}));
    polygon.AppendPoint({300, 0});
    ASSERT_EQ(polygon.VertexCount(), 5);
    // Any record of a triple stands for the whole: index 3 takes out records 1 to 3. The slots go
    // with them, so 5 become 2 and the point at index 4 moves to index 1.
    EXPECT_EQ(polygon.RemoveVertex(3), 1);   // the end record of the triple
    EXPECT_EQ(polygon.VertexCount(), 2);
    EXPECT_EQ(polygon.Capacity(), 2);
    EXPECT_EQ(polygon.VertexPoint(1), (KgeoPoint{300, 0}));
    // With two vertices left, index 2 is one past the last and is refused.
    EXPECT_EQ(polygon.RemoveVertex(2), 0);
}

TEST_F(PatternTest, PolygonsFromBoxCircleAndPoints)
{
    const KpatPolygon box(KgeoBox(0, 0, 10, 20));
    // The box outline starts at its upper right corner and runs clockwise.
    const std::vector<KgeoPoint> corners{{10, 20}, {10, 0}, {0, 0}, {0, 20}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box.VertexPoint(i), corners[static_cast<std::size_t>(i)]);

    const KpatPolygon circle(KgeoCircle({5, 5}, 100));
    EXPECT_EQ(circle.Capacity(), 3);
    EXPECT_EQ(circle.VertexCount(), 3);
    // Record 0 of the triple is the centre, so its vertex point is (5, 5) and not a point on the
    // circle.
    EXPECT_EQ(circle.VertexPoint(0), (KgeoPoint{5, 5}));
    KgeoArc arc;
    ASSERT_EQ(circle.Records()[0].GetArc(arc, circle.UsedRecords()), 1);
    // The whole circle starts at angle 0, at x = 5 + 100.
    EXPECT_EQ(arc.start, (KgeoPoint{105, 5}));
    EXPECT_EQ(arc.IsFullCircle(), 1);
    KgeoBoxRep bounds;
    EXPECT_EQ(*circle.BoundingBox(&bounds), Box(-95, -95, 105, 105));
}

TEST_F(PatternTest, PolygonEqualityIgnoresArcDirectionAndPointWidths)
{
    KpatPolygon a, b;
    a.AppendVertex(KgeoArc({0, 0}, {50, 50}, {100, 0}));
    b.AppendVertex(KgeoArc({0, 0}, {50, 50}, {100, 0}));
    b.Records()[0].header ^= 1;   // the other direction
    a.AppendRecord(Point(5, 5, 10));
    b.AppendRecord(Point(5, 5, 20));
    EXPECT_EQ(a.IsEqual(b), 1);
    b.AppendPoint({6, 6});
    // The extra point gives b five slots against four in a.
    EXPECT_EQ(a.IsEqual(b), 0);   // capacities differ
}

TEST_F(PatternTest, PolygonReversesPointsAndArcs)
{
    KpatPolygon polygon(8);
    polygon.AppendPoint({0, 0});
    polygon.AppendVertex(KgeoArc({100, 0}, {150, 50}, {200, 0}));
    polygon.AppendPoint({200, -100});
    polygon.flags = KpatPolygon::OrientationKnown | KpatPolygon::RepairedCollinear;
    ASSERT_EQ(polygon.Reverse(), 1);
    EXPECT_EQ(polygon.Capacity(), 5);
    // Reversal turns the winding round, so the known orientation is dropped, while points that
    // were not collinear stay so and that mark is kept. The three free slots are dropped as well.
    EXPECT_EQ(polygon.flags, KpatPolygon::RepairedCollinear);
    EXPECT_EQ(polygon.VertexPoint(0), (KgeoPoint{200, -100}));
    KgeoArc arc;
    // The triple still begins with its centre at index 1 after the reversal; only its start and
    // end have changed places.
    ASSERT_EQ(polygon.Records()[1].GetArc(arc, polygon.UsedRecords()), 1);
    EXPECT_EQ(arc.start, (KgeoPoint{200, 0}));
    EXPECT_EQ(arc.end, (KgeoPoint{100, 0}));
    EXPECT_EQ(polygon.VertexPoint(4), (KgeoPoint{0, 0}));
}

TEST_F(PatternTest, PolygonQueriesOfPointsAndArcs)
{
    KpatPolygon single;
    single.AppendPoint({3, 4});
    // Two records at one position still count as a single point.
    single.AppendPoint({3, 4});
    EXPECT_EQ(single.IsSinglePoint(), 1);
    single.AppendPoint({3, 5});
    EXPECT_EQ(single.IsSinglePoint(), 0);
    KgeoPoint p;
    EXPECT_EQ(single.GetVertexPoint(p, 3), 0);

    KpatPolygon withArc;
    withArc.AppendVertex(KgeoArc({100, 0}, {0, 100}, {-100, 0}));
    withArc.AppendPoint({0, -50});
    EXPECT_EQ(withArc.IsSinglePoint(), 0);
    // The first point is where the arc starts, not the position in record 0, which is the centre
    // (0, 0).
    EXPECT_EQ(withArc.FirstPoint(p), 1);
    EXPECT_EQ(p, (KgeoPoint{100, 0}));
    EXPECT_EQ(withArc.LastPoint(p), 1);
    EXPECT_EQ(p, (KgeoPoint{0, -50}));
}

TEST_F(PatternTest, PolygonAssignKeepsTheLargerSlotsAndInsertsFigures)
{
    KpatPolygon big(6), small;
    big.AppendPoint({1, 1});
    small.AppendPoint({2, 2});
    small.penWidth = 7;
    big.Assign(small);
    // The six slots stay although the source needs one; the records and the pen width come from
    // the source.
    EXPECT_EQ(big.Capacity(), 6);
    EXPECT_EQ(big.VertexCount(), 1);
    EXPECT_EQ(big.penWidth, 7);

    const KgeoPoint points[] = {{10, 0}, {20, 0}};
    const KpatPolyline line(points, 2);
    KpatPolygon polygon(4);
    polygon.AppendPoint({0, 0});
    polygon.AppendPoint({30, 0});
    // The line's two points go in before index 1 and fit the two free slots, so the capacity stays
    // 4 and (30, 0) moves from index 1 to 3.
    ASSERT_EQ(polygon.InsertFigure(line, 1), 1);
    EXPECT_EQ(polygon.Capacity(), 4);
    EXPECT_EQ(polygon.VertexPoint(1), (KgeoPoint{10, 0}));
    EXPECT_EQ(polygon.VertexPoint(3), (KgeoPoint{30, 0}));
    EXPECT_EQ(polygon.Shrink(), 4);
}

TEST_F(PatternTest, BorrowedBlockIsHandedBackAndNeverFreed)
{
    const KpatVertex records[] = {Point(1, 1), Point(2, 2)};
    // The vector owns this memory and frees it itself, so a polygon that also freed it would free
    // it twice.
    std::vector<KpatVertex> block(2);
    KpatVertex* buffer = block.data();
    {
        KpatPolygon polygon(records, 2, &buffer);
        EXPECT_EQ(polygon.Records(), block.data());
        EXPECT_EQ(polygon.VertexCount(), 2);
        // Detaching leaves the polygon with no slots, so nothing of the block remains with it when
        // the scope ends.
        EXPECT_EQ(polygon.DetachRecords(), block.data());
        EXPECT_EQ(polygon.Capacity(), 0);
    }
    KpatPolygon grown(records, 2, &buffer);
    grown.AppendPoint({3, 3});   // moves into a block of its own; the borrowed one stays the caller's
    EXPECT_NE(grown.Records(), block.data());
    EXPECT_EQ(block[1], Point(2, 2));
}

TEST_F(PatternTest, OutlineBoxHoldsAnArcOfNegativeRadius)
{
    // A damaged triple whose radius is negative: its centre lies opposite the stored vector, and the box of
    // the outline must still hold the whole arc.
    KpatVertex records[4];
    records[0].SetPoint({0, 0});
    records[1] = {0x00010000, 0, 1 << 30, -1000};
    records[2] = {0x00030000, 0, 0, 0};
    records[3] = {0x00050000, 0, -2000, 0};
    KgeoArc arc;
    ASSERT_EQ(records[1].GetArc(arc, records), 1);
    KgeoBoxRep arcBox, outline;
    arc.BoundingBox(&arcBox);
    KpatVertexBoundingBox(outline, records, 4);
    // The outline also holds the point (0, 0), so its box may be larger than the arc's and is
    // checked for containment, not equality.
    EXPECT_LE(outline.x1, arcBox.x1);
    EXPECT_LE(outline.y1, arcBox.y1);
    EXPECT_GE(outline.x2, arcBox.x2);
    EXPECT_GE(outline.y2, arcBox.y2);
    // Proves that the arc reaches below y = 0, where the first point lies, so a box drawn round
    // that point alone would fail the check on y1.
    EXPECT_LT(arcBox.y1, 0);
}

}  // namespace
