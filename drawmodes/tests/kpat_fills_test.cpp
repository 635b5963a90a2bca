// The tool outline of a polygon, the hatch fills and the inset ring.
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_scan_index.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kg3_curve.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_cross_point.h"
#include "pattern/kpat_surface.h"

namespace {

using ToolOutline = DrawModesTest;
using Hatch = DrawModesTest;
using InsetRing = DrawModesTest;

// Joins the vertex records in the shared buffer's work area with single spaces.
// DrawPolygonWithArcs and InsetRing leave their result there, apart from the record stream that
// KpatDumpPrimitives prints.
std::string Scratch()
{
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    std::string out;
    for (int i = 0; i < b.VerticesUsed(); ++i)
        out += (i ? " " : "") + KpatDumpVertex(const_cast<KpatPrimitiveBuffer&>(b).Vertices()[i]);
    return out;
}

// The tool radius is half the pen, so a pen of 100 gives r50. Rounding depends on the direction of
// travel: the same square reversed keeps plain points, as does one without a pen.
TEST_F(ToolOutline, ConvexCornersOfAClockwiseSquareGetTheToolRadius)
{
    KpatDsmBase mode;
    mode.AddSegment({0, 0}, {1, 1}, 0);
    KpatPolygon square = Square(0, 0, 1000, 100);
    EXPECT_EQ(mode.DrawPolygonWithArcs(square, 0), 4);
    EXPECT_EQ(Scratch(), "r(0,0,r50) r(0,1000,r50) r(1000,1000,r50) r(1000,0,r50)");
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(1,1)\n") << "the stream is not touched";

    KpatPolygon ccw = Square(0, 0, 1000, 100);
    ccw.Reverse();
    mode.DrawPolygonWithArcs(ccw, 0);
    EXPECT_EQ(Scratch(), "p(1000,0) p(1000,1000) p(0,1000) p(0,0)") << "not convex by the rule: copied";

    KpatPolygon noPen = Square(0, 0, 1000, 0);
    mode.DrawPolygonWithArcs(noPen, 0);
    EXPECT_EQ(Scratch(), "p(0,0) p(0,1000) p(1000,1000) p(1000,0)");
}

TEST_F(ToolOutline, AWholeCircleIsWrittenAsItIs)
{
    KpatDsmBase mode;
    KpatPolygon circle(KgeoCircle({0, 0}, 500));
    circle.penWidth = 100;
    mode.DrawPolygonWithArcs(circle, 0);
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().VerticesUsed(), 3);
    EXPECT_EQ(Scratch().substr(0, 2), "a(");
}

TEST_F(ToolOutline, ARoundedCornerTooCloseToItsNeighbourBecomesItsArc)
{
    KpatDsmBase mode;
    // The corner at (0, 1000) of radius 300 with its neighbour (0, 680) closer than 300 + 50.
    std::vector<KpatVertex> records{Point(0, 680), Corner(0, 1000, 300), Point(1000, 1000), Point(1000, 0), Point(0, 0)};
    KpatPolygon polygon(records.data(), 5);
    polygon.penWidth = 100;
    // The neighbour is 1000 - 680 = 320 away, short of the 350 needed. The check below asks only
    // that some arc appears, not where it lies.
    mode.DrawPolygonWithArcs(polygon, 0);
    EXPECT_NE(Scratch().find("a("), std::string::npos) << Scratch();
}

TEST_F(ToolOutline, ArcsMeetingAtAConvexCornerGetAJointArc)
{
    KpatDsmBase mode;
    // A clockwise lens: two arcs bulging outwards meet at two sharp convex corners.
    std::vector<KpatVertex> records;
    AppendArc(records, KgeoArc(KgeoPoint{0, 0}, KgeoPoint{500, 300}, KgeoPoint{1000, 0}));
    AppendArc(records, KgeoArc(KgeoPoint{1000, 0}, KgeoPoint{500, -300}, KgeoPoint{0, 0}));
    KpatPolygon lens(records.data(), 6);
    lens.penWidth = 100;
    ASSERT_EQ(lens.IsClockwise(), 1);
    mode.DrawPolygonWithArcs(lens, 0);
    const std::string out = Scratch();
    int arcs = 0, joints = 0;
    for (std::size_t at = out.find("a("); at != std::string::npos; at = out.find("a(", at + 1)) {
        ++arcs;
        // The closing comma is part of the match, so r500 would not count as r50. The lens arcs
        // have a radius of about 567, (500 * 500 + 300 * 300) / (2 * 300), and add to arcs alone.
        joints += out.compare(out.find(",r", at), 5, ",r50,") == 0 ? 1 : 0;
    }
    EXPECT_EQ(arcs, 4) << out;
    EXPECT_EQ(joints, 2) << out;
}

// ---- Hatch fills ----

std::vector<std::string> Lines()
{
    std::vector<std::string> out;
    std::string dump = KpatDumpPrimitives();
    for (std::size_t at = 0; at < dump.size();) {
        const std::size_t end = dump.find('\n', at);
        out.push_back(dump.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

KpatSurface PaintedSquare(std::int32_t pitch, double angle = 0)
{
    KpatSurface s(Square(0, 0, 1000));
    s.paintWidth = pitch;
    s.SetPaintAngle(angle);
    return s;
}

TEST_F(Hatch, ASquareIsCutByScanLinesOnePitchApartInAlternatingDirections)
{
    // Both fills must give the same strokes. HatchFill takes the pitch from paintWidth while
    // HatchFillWithArcs gets it as an argument, so the two values have to agree.
    for (int withArcs = 0; withArcs <= 1; ++withArcs) {
        KpatDsmBase mode;
        const KpatSurface s = PaintedSquare(100);
        if (withArcs)
            mode.HatchFillWithArcs(s, 0, 100, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
        else
            mode.HatchFill(s, 1);
        const std::vector<std::string> lines = Lines();
        // Rows at 0 and 1000 would run along the edges and are not drawn, which leaves 100 to 900.
        // Odd entries run back to the left.
        ASSERT_EQ(lines.size(), 9u) << withArcs;
        EXPECT_EQ(lines[0], "polyline v0 n2: p(0,100) p(1000,100)");
        EXPECT_EQ(lines[1], "polyline v0 n2: p(1000,200) p(0,200)");
        EXPECT_EQ(lines[8], "polyline v0 n2: p(0,900) p(1000,900)");
    }
}

// A quarter turn takes (x, y) to (-y, x). Turned back, the square spans y from -1000 to 0, so its
// first row, at -900, becomes the column x = 900 and the last, at -100, becomes x = 100.
TEST_F(Hatch, APaintingAngleTurnsTheStrokesExactly)
{
    KpatDsmBase mode;
    mode.HatchFill(PaintedSquare(100, std::numbers::pi / 2), 1);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "polyline v0 n2: p(900,0) p(900,1000)");
    EXPECT_EQ(lines[8], "polyline v0 n2: p(100,0) p(100,1000)");
}

TEST_F(Hatch, WindowsSplitTheScanLinesAndNoPitchDrawsNothing)
{
    for (int withArcs = 0; withArcs <= 1; ++withArcs) {
        KpatDsmBase mode;
        KpatSurface s = PaintedSquare(100);
        // Spans y from 250 to 650, so no row falls on an edge of the hole, and is reversed to run
        // against the clockwise outline.
        KpatPolygon hole = Square(300, 250, 400);
        hole.Reverse();
        s.AddNewWindow(hole);
        if (withArcs)
            mode.HatchFillWithArcs(s, 0, 100, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
        else
            mode.HatchFill(s, 1);
        const std::vector<std::string> lines = Lines();
        // Rows 100, 200 and 700 to 900 whole; rows 300 to 600 in two pieces around the hole.
        ASSERT_EQ(lines.size(), 5u + 2u * 4u) << withArcs;
        EXPECT_EQ(lines[2], "polyline v0 n2: p(0,300) p(300,300)");
        EXPECT_EQ(lines[3], "polyline v0 n2: p(700,300) p(1000,300)");
        EXPECT_EQ(lines[4], "polyline v0 n2: p(1000,400) p(700,400)");

        // The stream still holds the 13 strokes, so the mode is entered afresh before a cursor of
        // 0 can show that a pitch of 0 draws nothing.
        mode.Enter();
        KpatSurface flat = PaintedSquare(0);
        mode.HatchFill(flat, 1);
        mode.HatchFillWithArcs(flat, 0, 0, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0);
    }
}

TEST_F(Hatch, ScanLinesThroughVerticesCountEachPassOnce)
{
    // A diamond whose left and right corners lie on the row y = 500, and a notch whose tip at (500, 300)
    // turns back on the row y = 300.
    const KpatPolygon diamond = PointPolygon({{0, 500}, {500, 1000}, {1000, 500}, {500, 0}});
    const KpatPolygon notch = PointPolygon({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {500, 300}});
    for (const KpatPolygon* p : {&diamond, &notch}) {
        for (int withArcs = 0; withArcs <= 1; ++withArcs) {
            KpatDsmBase mode;
            KpatSurface s(*p);
            s.paintWidth = 100;
            if (withArcs)
                mode.HatchFillWithArcs(s, 0, 100, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
            else
                mode.HatchFill(s, 1);
            for (const StreamRecord& r : ReadStream()) {
                ASSERT_EQ(r.vertices.size(), 2u);
                EXPECT_EQ(r.vertices[0].y, r.vertices[1].y);
                EXPECT_NE(r.vertices[0].x, r.vertices[1].x);
            }
            // The diamond has one stroke on each of 9 rows; the notch splits rows 100 and 200, so
            // only a lower bound suits both.
            EXPECT_GE(ReadStream().size(), 9u) << withArcs;
        }
    }
}

TEST_F(Hatch, ACircleIsFilledWithinItsRadiusAndTheToleranceIsRestored)
{
    KpatDsmBase mode;
    KpatSurface disc(KgeoCircle({0, 0}, 1000));
    // The tolerance is held outside the mode. A value other than 1 before the call shows whether
    // the fill puts back what it found.
    KgeoSetTolerance(3);
    mode.HatchFillWithArcs(disc, 0, 100, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
    EXPECT_EQ(KgeoGetTolerance(), 3);
    KgeoSetTolerance(1);
    const std::vector<StreamRecord> rows = ReadStream();
    // Rows run from -900 to 900; at -1000 and 1000 a row would only touch the circle.
    ASSERT_EQ(rows.size(), 19u);
    for (const StreamRecord& r : rows) {
        const double y = r.vertices[0].y;
        const double half = std::sqrt(1000.0 * 1000.0 - y * y);
        EXPECT_NEAR(std::abs(r.vertices[1].x - r.vertices[0].x), 2 * half, 2.0) << y;
    }
}

TEST_F(Hatch, TheIndexReportsExactlyTheItemsARowMeets)
{
    std::vector<KpatScanItem> items;
    // Low ends are spread over 0 to 499, with heights from 0 to 240 in steps of 40. Item 7 spans
    // 259 to 259, so ranges of a single row are covered too.
    for (int i = 0; i < 200; ++i)
        items.push_back({(i * 37) % 500, (i * 37) % 500 + (i % 7) * 40, i});
    const KpatScanIndex index(items);
    // Runs from below every item to 796, above the highest possible end, 499 + 240 = 739, so empty
    // answers are tested as well.
    for (int y = -10; y < 800; y += 13) {
        std::vector<int> found;
        index.Query(y, found);
        std::sort(found.begin(), found.end());
        std::vector<int> expected;
        for (const KpatScanItem& item : items) {
            if (item.lowY <= y && y <= item.highY)
                expected.push_back(item.tag);
        }
        EXPECT_EQ(found, expected) << y;
    }
}

TEST_F(Hatch, RowCrossingsRoundAsTheRegionEngineRoundsThem)
{
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 31 bits less 2^30 give coordinates from -2^30 to 2^30 - 1, so the difference of
        // two still fits 32 bits.
        return static_cast<std::int32_t>(state >> 33) - (1 << 30);
    };
    for (int k = 0; k < 2000; ++k) {
        KgeoPoint a{next(), next()}, b{next(), next()};
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        // Picks a height 1/99 to 97/99 of the way up, in 64 bits because the product can pass 32.
        // With a.y = 0, b.y = 990 and k = 0 it gives 10. Division truncates, so on a short edge y
        // may equal a.y, and the case is skipped.
        const std::int32_t y = static_cast<std::int32_t>(a.y + (std::int64_t{b.y} - a.y) * (k % 97 + 1) / 99);
        if (y <= a.y || y >= b.y)
            continue;
        // The row reaches one unit past the edge on both sides, so the crossing lies inside it and
        // a vertical edge still gets a row with some length.
        const Kg3Segment edge(a, b), row(KgeoPoint{std::min(a.x, b.x) - 1, y}, KgeoPoint{std::max(a.x, b.x) + 1, y});
        KgeoPoint p1, p2;
        ASSERT_EQ(Kg3CrossPoints(edge, row, &p1, &p2), 1);
        EXPECT_EQ(KpatScanCrossing(a, b, y), p1) << a.x << "," << a.y << " " << b.x << "," << b.y << " y " << y;
    }
}

// ---- Inset ring ----

TEST_F(InsetRing, ASquareRingLiesHalfThePenInside)
{
    KpatDsmBase mode;
    mode.InsetRing(Square(0, 0, 1000, 100));
    EXPECT_EQ(Scratch(), "p(50,50) p(50,950) p(950,950) p(950,50)");
    KpatPolygon empty;
    mode.InsetRing(empty);
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().VerticesUsed(), 0);
}

TEST_F(InsetRing, ARingThatCrossesItselfKeepsItsLargestPiece)
{
    KpatDsmBase mode;
    // A wide square with a thin spike: the spike's moved sides cross each other.
    const KpatPolygon spiky = PointPolygon({{0, 0}, {0, 1000}, {450, 1000}, {500, 3000}, {550, 1000}, {1000, 1000}, {1000, 0}}, 200);
    // Half the pen is 100, but the spike is only 100 wide at its base, so its sides move past each
    // other and form a separate loop. The piece to keep is the square from 100 to 900.
    mode.InsetRing(spiky);
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    ASSERT_GE(b.VerticesUsed(), 4);
    KpatPolygon ring(const_cast<KpatPrimitiveBuffer&>(b).Vertices(), b.VerticesUsed());
    std::vector<KpatCrossPoint> crossings;
    ring.OutlineCrossPoints(ring, -1, -1, &crossings, 1);
    EXPECT_TRUE(crossings.empty()) << Scratch();
    // The margin of 16000 equals a strip 20 wide along one side of the 800 square.
    EXPECT_NEAR(ring.Area(), 800.0 * 800.0, 800.0 * 20) << Scratch();
}

}  // namespace
