// The wide and draw modes: figures to records (kinds, counts, values), outline areas against the analytic
// areas, the run splitting of tracks, square ends, dash patterns and fillets.
#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_photo.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"

namespace {

using WideMode = DrawModesTest;

// The area enclosed by a record's outline (arcs exact).
double OutlineArea(const StreamRecord& r)
{
    return KpatPolygon(r.vertices.data(), static_cast<int>(r.vertices.size())).Area();
}

TEST_F(WideMode, RectanglesGetCornersOfHalfTheirCornerSize)
{
    struct Case {
        std::int32_t corner;
        std::size_t records;
        std::int32_t radius;
    };
    for (const Case c : {Case{0, 5, 0}, Case{1, 13, 1}, Case{2, 13, 1}, Case{3, 13, 2}}) {
        KpatDsmWide mode;
        KpatRectangle rectangle(KgeoRectangle({500, 300}, 1000, 600, 0.0));
        rectangle.penWidth = c.corner;
        mode.DrawRectangle(rectangle);
        const std::vector<StreamRecord> r = ReadStream();
        ASSERT_EQ(r.size(), 1u) << c.corner;
        EXPECT_EQ(r[0].kind, KpatPrimPolyline);
        ASSERT_EQ(r[0].vertices.size(), c.records) << KpatDumpPrimitives();
        if (c.radius > 0) {
            EXPECT_EQ(r[0].vertices[0].width, c.radius);
        }
        EXPECT_NEAR(OutlineArea(r[0]), 1000.0 * 600.0 - (4 - std::numbers::pi) * c.radius * c.radius, 2.0);
    }
}

TEST_F(WideMode, SurfacesWriteTheirOutlineThenTheirWindowsAsHoles)
{
    KpatSurface surface(Square(0, 0, 1000));
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{600, 600}}) {
        KpatPolygon hole = Square(x, y, 200);
        hole.Reverse();
        surface.AddNewWindow(hole);
    }
    {
        KpatDsmWide wide;
        wide.DrawSurface(surface);
        EXPECT_EQ(Kinds(), "0/0 0/1 0/1");
    }
    KpatDsmDraw draw;
    draw.DrawSurface(surface);
    EXPECT_EQ(Kinds(), "1/0 1/1 1/1");
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 3u);
    ASSERT_EQ(r[0].vertices.size(), 5u) << "closed back to its first point";
    EXPECT_EQ(r[0].vertices[4], r[0].vertices[0]);
    ASSERT_EQ(r[1].vertices.size(), 5u) << "a window closed back to its first point";
    EXPECT_EQ(r[1].vertices[4], r[1].vertices[0]);
    surface.paintWidth = 100;
    draw.DrawSurface(surface);
    EXPECT_GT(ReadStream().size(), 3u) << "a painting width hatches";
}

TEST_F(WideMode, APolygonWithAPenHasItsConvexCornersRounded)
{
    KpatDsmDraw mode;
    mode.DrawPolygon(Square(0, 0, 1000, 200));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(OutlineArea(r[0]), 1e6 - (4 - std::numbers::pi) * 100 * 100, 2.0);
    KpatPolygon flagged = Square(0, 0, 1000, 200);
    flagged.flags |= KpatPolygon::NoPenOutline;
    mode.DrawPolygon(flagged);
    EXPECT_EQ(ReadStream()[0].vertices.size(), 5u);
    EXPECT_EQ(ReadStream().size(), 1u + 4u) << "a copied polygon with a pen is hatched at the pen's pitch";
}

TEST_F(WideMode, HolesAndLandPiecesAreWrittenAsHoles)
{
    KpatDsmWide mode;
    mode.DrawSquareHole(KpatSquareHole({0, 0}, KgeoEVector(0x40000000, 0), 400, 200, 0));
    EXPECT_EQ(Kinds(), "0/1");
    EXPECT_EQ(ReadStream()[0].vertices.size(), 5u);
    KpatThrmRndLand land;
    land.centre = {0, 0};
    land.radius = 1000;
    land.inner = 600;
    land.spokeWidth = 100;
    land.spokeCount = 4;
    mode.DrawThermalLand(land);
    EXPECT_EQ(Kinds(), "0/1 0/1 0/1 0/1");
}

TEST_F(WideMode, SingleRecordsAreDotsOrSquares)
{
    struct Case {
        std::uint16_t flags;
        std::int32_t width;
        const char* dump;
    };
    const Case cases[] = {
        {0x00, 20, "polyline v0 n3: a(0,0,r10,full) s(110,0) e(110,0)\n"},
        {0x00, 21, "polyline v0 n3: a(0,0,r11,full) s(111,0) e(111,0)\n"},
        {0x00, 0, ""},
        {0x10, 20, "polyline v0 n5: p(90,-10) p(110,-10) p(110,10) p(90,10) p(90,-10)\n"},
    };
    for (const Case& c : cases) {
        KpatDsmWide mode;
        mode.DrawSolidSquareRun(nullptr, 0);
        const KpatVertex dot = Point(100, 0, c.width);
        if (c.flags == 0)
            mode.DrawSolidRoundRun(&dot, 1);
        else
            mode.DrawSolidSquareRun(&dot, 1);
        std::string dump = KpatDumpPrimitives();
        if (c.flags == 0 && !dump.empty())
            dump.replace(dump.find("a(") + 2, dump.find(",r") - dump.find("a(") - 2, "0,0");
        EXPECT_EQ(dump, c.dump) << c.width;
    }
}

TEST_F(WideMode, AStraightTrackIsOneOutlineOfItsCapsAndSides)
{
    KpatDsmWide mode;
    const KpatPolyline track = Track({Point(0, 0, 20), Point(1000, 0, 20)});
    mode.DrawPolyline(track);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].vertices.size(), 7u);
    EXPECT_NEAR(OutlineArea(r[0]), 1000.0 * 20 + std::numbers::pi * 100, 1.0);

    mode.DrawPolyline(Track({Point(0, 0, 0), Point(1000, 0, 0)}));
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(1000,0)\n") << "a thin run stays a line";
    EXPECT_EQ(mode.DrawPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20)}, 0x20)), 1);
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0) << "end style 2 draws nothing";
}

TEST_F(WideMode, AJoinedTrackCoversTheUnionOfItsSegments)
{
    KpatDsmDraw mode;
    // An L of two segments of width 100: the two bands less their overlap, two half-disc caps and the
    // quarter disc of the join arc at the outer corner.
    mode.DrawPolyline(Track({Point(0, 0, 100), Point(1000, 0, 100), Point(1000, 1000, 100)}));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u) << KpatDumpPrimitives();
    EXPECT_EQ(r[0].kind, KpatPrimPolygon);
    const double area = 2 * 1000.0 * 100 - 50.0 * 50 + 5 * std::numbers::pi * 50 * 50 / 4;
    EXPECT_NEAR(OutlineArea(r[0]), area, 2.0) << KpatDumpPrimitives();
}

TEST_F(WideMode, RunsSplitAtStraightVerticesAndWidthChanges)
{
    KpatDsmWide mode;
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(500, 0, 20), Point(1000, 0, 20)}));
    EXPECT_EQ(ReadStream().size(), 2u) << "the straight middle vertex ends one run and starts the next";
    KpatPolyline dashed = Track({Point(0, 0, 0), Point(500, 0, 0), Point(1000, 0, 0)}, 1);
    dashed.SetDashPattern(100, 100, 0);
    mode.DrawPolyline(dashed);
    EXPECT_EQ(ReadStream().size(), 5u) << "patterned: one run, dashes across the vertex";
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(500, 0, 40), Point(500, 500, 40)}));
    EXPECT_EQ(ReadStream().size(), 2u);
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(0, 0, 10), Point(500, 0, 10)}));
    EXPECT_EQ(Kinds(), "0/0 0/0") << "a wider lone point is flushed as a dot before the narrower run";
    mode.DrawPolyline(Track({Point(0, 0, 10), Point(0, 0, 20), Point(500, 0, 20)}));
    EXPECT_EQ(Kinds(), "0/0");
}

// A vertex within three tolerances of the line through its neighbours is straight and splits the run;
// one past it bends. Cases on both sides of the limit, along the axes, diagonally and on short legs.
TEST_F(WideMode, AVertexSplitsTheRunUpToThreeTolerancesOffTheLine)
{
    const struct {
        KgeoPoint a, p, b;
        std::size_t outlines;
    } cases[] = {
        {{0, 0}, {1000, 3}, {2000, 0}, 2},        // 3 off: on the limit
        {{0, 0}, {1000, 4}, {2000, 0}, 1},
        {{0, 0}, {1000, 7}, {2000, 0}, 1},        // past twice the limit
        {{0, 0}, {1, 3}, {2, 0}, 2},              // short legs: the cross is 6, the length 2
        {{0, 0}, {1000, 1004}, {2000, 2000}, 2},  // 2.83 off the diagonal
        {{0, 0}, {1000, 1005}, {2000, 2000}, 1},  // 3.54 off
    };
    KpatDsmWide mode;
    for (const auto& c : cases) {
        mode.DrawPolyline(Track({Point(c.a.x, c.a.y, 20), Point(c.p.x, c.p.y, 20), Point(c.b.x, c.b.y, 20)}));
        EXPECT_EQ(ReadStream().size(), c.outlines) << c.p.x << "," << c.p.y;
    }
}

// The stream's words as they stand.
std::vector<std::int32_t> StreamWords()
{
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    return std::vector<std::int32_t>(b.Words(), b.Words() + b.Cursor());
}

// Round-ended tracks of every width class (thin, below the tolerance, wide), with straight vertices that
// end a run, fold-backs, tiny zigzags, coordinates near the limits and arcs turning either way; then tracks
// the general walk must take (a repeated point, a width change, one point, a dash pattern).
std::vector<KpatPolyline> RoundTracks()
{
    const std::int32_t big = 2147480000;
    std::vector<KpatPolyline> tracks;
    for (const std::int32_t w : {0, 1, 2, 3, 7, 20, 999, 100000, 40000000}) {
        tracks.push_back(Track({Point(0, 0, w), Point(1000, 0, w)}));
        tracks.push_back(Track({Point(0, 0, w), Point(1000, 0, w), Point(1000, 700, w), Point(-300, 50, w)}));
        tracks.push_back(Track({Point(0, 0, w), Point(500, 0, w), Point(1000, 1, w), Point(1000, 900, w), Point(1000, 1800, w)}));
        tracks.push_back(Track({Point(0, 0, w), Point(1000, 0, w), Point(10, 3, w)}));
        tracks.push_back(Track({Point(0, 0, w), Point(3, 1, w), Point(5, -2, w), Point(9, 0, w)}));
        tracks.push_back(Track({Point(-big, -big, w), Point(big, -big + 7, w), Point(big - 5, big, w)}));
        tracks.push_back(Track({Point(big, big, w), Point(big - 1000000, big - 3, w)}));
        for (const std::int32_t bulge : {100000, -3000}) {
            KpatPolyline arced;
            arced.AppendPoint({0, 0});
            arced.AppendArc(KgeoArc({0, 0}, {400000, bulge}, {800000, 300000}));
            arced.AppendPoint({800000, 900000});
            arced.AppendPoint({-50000, 950000});
            arced.SetWidth(w, -1);
            tracks.push_back(arced);
        }
    }
    tracks.push_back(Track({Point(0, 0, 20), Point(0, 0, 20), Point(500, 0, 20)}));
    tracks.push_back(Track({Point(0, 0, 20), Point(500, 0, 40), Point(500, 500, 40)}));
    tracks.push_back(Track({Point(7, 7, 20)}));
    KpatPolyline dashed = Track({Point(0, 0, 20), Point(500, 0, 20), Point(500, 900, 20)}, 1);
    dashed.SetDashPattern(100, 100, 0);
    tracks.push_back(dashed);
    return tracks;
}

// Plain solid round-ended tracks have their runs drawn in place: the same records as the general walk,
// word for word; the tracks the walk takes come out the same as well.
TEST_F(WideMode, PlainRoundTracksGiveTheRecordsOfTheGeneralWalk)
{
    const std::vector<KpatPolyline> tracks = RoundTracks();
    KpatDsmDraw mode;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "track " << k);
        mode.Enter();
        mode.DrawRoundPolyline(tracks[k]);
        const std::string direct = KpatDumpPrimitives();
        const std::vector<std::int32_t> directWords = StreamWords();
        mode.Enter();
        mode.WalkRoundPolyline(tracks[k]);
        EXPECT_EQ(directWords, StreamWords()) << direct << "against\n" << KpatDumpPrimitives();
    }
}

// A point record that also carries arc flags (damaged records) reads as the end or start record of a triple
// that begins before it. Where that triple would reach the run's last record from fewer than three records
// before it, the wide walk ends: the outline is that of the pieces before it alone.
TEST_F(WideMode, ARunEndsAtAPointReadAsAnArcRecordNearItsEnd)
{
    const auto damaged = [](KpatVertex v, std::uint16_t arcFlag) {
        v.SetFlagHalf(static_cast<std::uint16_t>(v.FlagHalf() | KpatVertexArc | arcFlag));
        return v;
    };
    const struct {
        const char* name;
        std::vector<KpatVertex> records;
    } cases[] = {
        {"an end record last", {Point(0, 0, 20), Point(1000, 0, 20), damaged(Point(1000, 1000, 20), KpatVertexArcEnd)}},
        {"a start record before the last",
         {Point(0, 0, 20), Point(1000, 0, 20), damaged(Point(1000, 1000, 20), KpatVertexArcStart), Point(0, 1000, 20)}},
    };
    KpatDsmDraw mode;
    for (const auto& c : cases) {
        mode.Enter();
        mode.DrawRoundPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20)}));
        const std::vector<std::int32_t> expected = StreamWords();
        mode.Enter();
        mode.DrawRoundPolyline(Track(c.records));
        EXPECT_EQ(StreamWords(), expected) << c.name;
    }
}

// A track long enough that its outline outgrows the chains' start room: written while the chains grow
// (joins and caps through scratch) and again once they have grown (straight behind their records), the
// outline is the same, word for word, in both modes.
TEST_F(WideMode, ALongTrackGivesTheSameOutlineWhileTheChainsGrow)
{
    std::vector<KpatVertex> points;
    for (std::int32_t i = 0; i < 1500; ++i)
        points.push_back(Point(i * 1000, (i % 3) * 700 - (i % 2) * 400, 300));
    const KpatPolyline track = Track(points);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "draw mode" : "wide mode");
        const std::unique_ptr<KpatDsmWide> mode = inPlace ? std::make_unique<KpatDsmDraw>() : std::make_unique<KpatDsmWide>();
        ASSERT_EQ(KpatPrimitiveBuffer::Shared().VertexCapacity(), KpatPrimitiveBuffer::kStartVertices);
        mode->DrawPolyline(track);
        const std::vector<std::int32_t> growing = StreamWords();
        ASSERT_GT(KpatPrimitiveBuffer::Shared().VertexCapacity(), KpatPrimitiveBuffer::kStartVertices);
        ASSERT_GT(growing.size(), 4u * KpatPrimitiveBuffer::kStartVertices);
        mode->DrawPolyline(track);
        EXPECT_EQ(StreamWords(), growing);
    }
}

// The draw mode writes each track outline into the stream as it joins its two sides: the same polygon
// records as gathering the outline first (the wide mode's polylines) and adding it as a polygon.
TEST_F(WideMode, OutlinesWrittenInPlaceEqualGatheredOutlines)
{
    const std::vector<KpatPolyline> tracks = RoundTracks();
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "track " << k);
        std::vector<StreamRecord> gathered;
        {
            KpatDsmWide wide;
            wide.DrawPolyline(tracks[k]);
            gathered = ReadStream();
        }
        KpatDsmDraw draw;
        draw.DrawPolyline(tracks[k]);
        const std::vector<StreamRecord> inPlace = ReadStream();
        const std::vector<std::int32_t> inPlaceWords = StreamWords();
        ASSERT_EQ(inPlace.size(), gathered.size());
        draw.Enter();
        for (std::size_t r = 0; r < gathered.size(); ++r) {
            const auto& v = gathered[r].vertices;
            if (inPlace[r].kind == KpatPrimPolygon)
                draw.AddVertexPolygon(v.data(), static_cast<int>(v.size()), gathered[r].value);
            else
                draw.AddVertexPolyline(v.data(), static_cast<int>(v.size()), gathered[r].value);
        }
        EXPECT_EQ(inPlaceWords, StreamWords());
    }
}

TEST_F(WideMode, SquareEndsMitreAxisParallelCornersAndRoundDiagonals)
{
    KpatDsmWide mode;
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20), Point(1000, 1000, 20)}, 0x10));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u) << KpatDumpPrimitives();
    EXPECT_NEAR(OutlineArea(r[0]), 1020.0 * 20 + 1000.0 * 20, 1.0) << KpatDumpPrimitives();
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20), Point(2000, 1000, 20)}, 0x10));
    EXPECT_EQ(ReadStream().size(), 2u);
}

// A track that runs straight, bends through a tangent arc and runs straight on is one outline: the three
// bands and the two end caps, in either direction of travel.
TEST_F(WideMode, LinesJoinTangentArcsInOneOutline)
{
    const double area = 2 * 1000.0 * 20 + std::numbers::pi / 2 * 500 * 20 + std::numbers::pi * 10 * 10;
    for (const bool backwards : {false, true}) {
        std::vector<KpatVertex> records{Point(0, 0, 20)};
        AppendArc(records, ArcAbout({1000, 500}, 500, -std::numbers::pi / 2, 0.0, 0), 20, 20);
        records.push_back(Point(1500, 1500, 20));
        KpatPolyline track = Track(records);
        if (backwards)
            track.Reverse();
        KpatDsmDraw mode;
        mode.DrawPolyline(track);
        const std::vector<StreamRecord> r = ReadStream();
        ASSERT_EQ(r.size(), 1u) << backwards << "\n" << KpatDumpPrimitives();
        EXPECT_NEAR(OutlineArea(r[0]), area, 2.0) << backwards << "\n" << KpatDumpPrimitives();
    }
}

// An arc whose stored vector puts the centre beyond an axis-parallel chord (records that disagree with
// themselves) is drawn as the arc through that centre, its end moved onto the circle: the same words as a
// track holding that arc. The test is made only for a chord along one axis.
TEST_F(WideMode, AnArcWithItsCentreBeyondAnAxisParallelChordIsRebuiltThroughIt)
{
    struct Case {
        const char* label;
        KgeoPoint end, centre;
    };
    const Case cases[] = {{"vertical, centre below", {0, 1000}, {500, -300}},
                          {"vertical, centre above", {0, 1000}, {-400, 1300}},
                          {"horizontal, centre left", {1000, 0}, {-200, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const KgeoPoint start{0, 0};
        const KgeoArc rebuilt(KgeoArc::Clockwise, start, c.centre, c.end);
        std::vector<KpatVertex> stored;
        AppendArc(stored, rebuilt, 40, 40);
        stored[2].x = c.end.x;   // the end as the chord has it, off the circle through the centre
        stored[2].y = c.end.y;
        stored.push_back(Point(c.end.x + 700, c.end.y + 900, 40));
        std::vector<KpatVertex> expected;
        AppendArc(expected, KgeoArc(KgeoArc::Clockwise, start, rebuilt.Centre(), c.end), 40, 40);
        expected.push_back(stored.back());
        ASSERT_NE(expected[2], stored[2]) << "the case moves the end";
        KpatDsmWide mode;
        mode.DrawPolyline(Track(stored));
        const std::vector<std::int32_t> drawn = StreamWords();
        mode.DrawPolyline(Track(expected));
        EXPECT_EQ(drawn, StreamWords()) << KpatDumpPrimitives();
    }
}

TEST_F(WideMode, ArcsOfARunAreOutlinedOneByOne)
{
    KpatDsmWide mode;
    std::vector<KpatVertex> records{Point(-100, 0, 20)};
    records.pop_back();
    AppendArc(records, KgeoArc(KgeoPoint{0, 0}, KgeoPoint{500, 500}, KgeoPoint{1000, 0}), 20, 20);
    AppendArc(records, KgeoArc(KgeoPoint{1000, 0}, KgeoPoint{1500, -500}, KgeoPoint{2000, 0}), 20, 20);
    mode.DrawPolyline(Track(records));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 2u) << KpatDumpPrimitives();
    const double arcLength = std::numbers::pi * 500;
    EXPECT_NEAR(OutlineArea(r[0]), arcLength * 20 + std::numbers::pi * 100, 10.0);
}

TEST_F(WideMode, ASideShrunkToAPointOnAnArcOfMoreThanAHalfTurnStaysAnArc)
{
    // An arc of nearly a whole turn whose inner side, 20 from the centre, has both ends on one point: only
    // an arc of less than a half turn lets such a side collapse to its two end points.
    std::vector<KpatVertex> records;
    AppendArc(records, KgeoArc({0, 0}, 1000, 0.001, 2 * std::numbers::pi - 0.001, 0), 1960, 1960);
    KpatDsmWide mode;
    mode.DrawPolyline(Track(records));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].vertices.size(), 13u) << KpatDumpPrimitives();
    const KpatVertex& inner = r[0].vertices[3];
    EXPECT_TRUE(inner.IsArcCentre());
    EXPECT_EQ(inner.width, 20);
    EXPECT_EQ(r[0].vertices[4].x, 20);
    EXPECT_EQ(r[0].vertices[5].x, 20);
}

TEST_F(WideMode, DashesCarryAcrossVertices)
{
    KpatDsmWide mode;
    KpatPolyline dashed = Track({Point(0, 0, 0), Point(40, 0, 0)}, 1);
    dashed.SetDashPattern(10, 5, 0);
    mode.DrawPolyline(dashed);
    EXPECT_EQ(KpatDumpPrimitives(),
              "polyline v0 n2: p(0,0) p(10,0)\npolyline v0 n2: p(15,0) p(25,0)\npolyline v0 n2: p(30,0) p(40,0)\n");
    KpatPolyline bent = Track({Point(0, 0, 0), Point(12, 0, 0), Point(12, 100, 0)}, 1);
    bent.SetDashPattern(10, 5, 0);
    mode.DrawPolyline(bent);
    // The first dash ends 2 short of the corner; the gap takes those 2 and 3 more of the second line.
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(10,0)\n"
                                    "polyline v0 n2: p(12,3) p(12,13)\n"
                                    "polyline v0 n2: p(12,18) p(12,28)\n"
                                    "polyline v0 n2: p(12,33) p(12,43)\n"
                                    "polyline v0 n2: p(12,48) p(12,58)\n"
                                    "polyline v0 n2: p(12,63) p(12,73)\n"
                                    "polyline v0 n2: p(12,78) p(12,88)\n"
                                    "polyline v0 n2: p(12,93) p(12,100)\n");
    KpatPolyline broken = Track({Point(0, 0, 0), Point(1000000000, 0, 0)}, 1);
    broken.SetDashPattern(1, 0, 0);
    mode.DrawPolyline(broken);
    EXPECT_EQ(ReadStream().size(), 1u) << "more pieces than any device shows: one dash";
}

// A thin dashed quarter circle of radius 1000 (length 1571) with dashes of 100 and gaps of 50: ten whole
// dashes and a last one cut by the arc's end, in the photo-aperture and in the wide mode alike.
TEST_F(WideMode, DashesFollowAnArcAndStopAtItsEnd)
{
    const double expected = 10 * 100 + (1000 * std::numbers::pi / 2 - 1500);
    for (int k = 0; k < 4; ++k) {
        const bool wide = k % 2 != 0, clockwise = k >= 2;
        std::vector<KpatVertex> records;
        AppendArc(records, clockwise ? ArcAbout({0, 0}, 1000, std::numbers::pi / 2, 0.0, KgeoArc::Clockwise)
                                     : ArcAbout({0, 0}, 1000, 0.0, std::numbers::pi / 2, 0));
        KpatPolyline dashed = Track(records, 1);
        dashed.SetDashPattern(100, 50, 0);
        std::unique_ptr<KpatDsmBase> mode;
        if (wide)
            mode = std::make_unique<KpatDsmWide>();
        else
            mode = std::make_unique<KpatDsmPhotoAperture>();
        mode->DrawPolyline(dashed);
        const std::vector<StreamRecord> r = ReadStream();
        ASSERT_EQ(r.size(), 11u) << KpatDumpPrimitives();
        double drawn = 0;
        for (const StreamRecord& dash : r) {
            KgeoArc arc;
            ASSERT_TRUE(dash.vertices[0].IsArcCentre());
            ASSERT_EQ(dash.vertices[0].GetArc(arc, KpatVertexSpan(dash.vertices)), 1);
            drawn += arc.Length();
        }
        EXPECT_NEAR(drawn, expected, 11.0) << (wide ? "wide" : "photo aperture") << clockwise;
        const KpatVertex& end = r.back().vertices[2];
        EXPECT_EQ((KgeoPoint{end.x, end.y}), (clockwise ? KgeoPoint{1000, 0} : KgeoPoint{0, 1000}))
            << "the last dash runs to the arc's end";
    }
}

// Two fillets facing each other along a track: the draw mode writes them as one polygon when they stay
// apart, or meet exactly while both have arc flanks, and as two when they overlap or meet with a straight
// one; the wide mode strokes the pair as two outlines of the facing flanks.
TEST_F(WideMode, FilletPairsMergeUnlessTheyOverlap)
{
    const auto fillet = [](std::int32_t x, std::int32_t towards, std::int32_t option) {
        KpatFillet f;
        f.start = {x, 0};
        f.direction = {towards, 0};
        f.tipRadius = 200;
        f.length = 500;
        f.width = 100;
        f.option = option;
        return f;
    };
    const struct {
        std::int32_t secondStart;
        std::int32_t secondOption;
        std::size_t records;
    } cases[] = {{1000, KpatFillet::OptionArcFlanks, 1}, {1000, 0, 2}, {1200, 0, 1}, {800, KpatFillet::OptionArcFlanks, 2}};
    for (const auto& c : cases) {
        KpatDsmDraw mode;
        mode.DrawFilletPair(fillet(0, 2000, KpatFillet::OptionArcFlanks), fillet(c.secondStart, -1000, c.secondOption));
        EXPECT_EQ(ReadStream().size(), c.records) << c.secondStart << " " << c.secondOption << "\n" << KpatDumpPrimitives();
        EXPECT_EQ(Kinds().find("0/"), std::string::npos) << "filled";
    }
    KpatDsmWide wide;
    wide.DrawFilletPair(fillet(0, 2000, KpatFillet::OptionArcFlanks), fillet(1000, -1000, 0));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].vertices.size(), 5u) << "an arc flank and a straight one";
    EXPECT_EQ(r[1].vertices.size(), 5u);
}

TEST_F(WideMode, FilletsAtTheTrackEndAreTeardropsOrTrackEnds)
{
    for (const std::int32_t width : {196, 195}) {
        KpatDsmWide mode;
        KpatFillet fillet;
        fillet.start = {0, 0};
        fillet.direction = {1000, 0};
        fillet.tipRadius = 100;
        fillet.length = 500;
        fillet.width = width;
        mode.DrawRoundFillet(fillet);
        const std::vector<StreamRecord> r = ReadStream();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].vertices.size(), width == 196 ? 5u : 7u) << width;
    }
}

}  // namespace

// Storage taken again after it was given back starts empty; storage taken while another user holds the
// thread's spare is its own, so the two never write into each other.
TEST(KpatSpareVertices, TakenAgainIsEmptyAndNestedUsersDoNotShare)
{
    KpatVertex a, b;
    a.SetPoint({1, 2});
    b.SetPoint({3, 4});
    {
        KpatSpareVertices outer;
        outer.Records().assign(100, a);
        {
            KpatSpareVertices inner;
            EXPECT_TRUE(inner.Records().empty());
            inner.Records().assign(3, b);
            EXPECT_NE(inner.Records().data(), outer.Records().data());
        }
        EXPECT_EQ(outer.Records(), std::vector<KpatVertex>(100, a));
    }
    KpatSpareVertices again;
    EXPECT_TRUE(again.Records().empty());
    again.Records().push_back(b);
    EXPECT_EQ(again.Records().front(), b);
}

// The right side of an outline written backwards: each arc triple comes out as the arc reversed
// (KgeoArc::Reverse) writes it, record for record, whatever its direction, marks, size and place; points
// and fillet records (flag half cleared) in reverse order between them.
// An arc of the given fields, as a triple holds them (no repair).
KgeoArc ArcOfFields(KgeoPoint start, std::int32_t vx, std::int32_t vy, KgeoPoint end, std::int32_t radius, std::uint16_t flags)
{
    KgeoArc arc;
    arc.start = start;
    arc.end = end;
    arc.toCentre = KgeoEVector::FromComponents(vx, vy);
    arc.radius = radius;
    arc.flags = flags;
    return arc;
}

TEST(KpatDsmWideReversed, ArcTriplesComeOutAsTheArcReversedWritesThem)
{
    const struct {
        const char* name;
        KgeoArc arc;
    } cases[] = {
        {"counter-clockwise", KgeoArc(KgeoPoint{1000, 0}, KgeoPoint{0, 1000}, KgeoPoint{-1000, 0})},
        {"clockwise", KgeoArc(KgeoPoint{-1000, 0}, KgeoPoint{0, 1000}, KgeoPoint{1000, 0})},
        {"far off and odd", KgeoArc(KgeoPoint{2000000001, -7}, KgeoPoint{2000000034, 26}, KgeoPoint{2000000067, -7})},
        {"huge radius", KgeoArc(KgeoPoint{-2000000000, 3}, KgeoPoint{0, 900000001}, KgeoPoint{2000000000, 5})},
        {"whole circle", KgeoArc(KgeoPoint{0, 0}, 500, 0.0, 2 * std::numbers::pi, 0)},
        {"radius 0", ArcOfFields({5, 5}, 0, 0, {9, 5}, 0, 0)},
        {"start on end", ArcOfFields({5, 5}, 1 << 30, 0, {5, 5}, 7, KgeoArc::Clockwise)},
        {"no direction", ArcOfFields({5, 5}, 0, 0, {9, 5}, 2, 0)},
    };
    for (const auto& c : cases) {
        for (const std::uint16_t mark : {std::uint16_t{0}, std::uint16_t{KgeoArc::TangentMark}}) {
            KgeoArc arc = c.arc;
            arc.flags = static_cast<std::uint16_t>(arc.flags | mark);
            std::vector<KpatVertex> right(6);
            right[0].SetPoint({1, 2});
            right[1].SetArc(arc);
            right[4].SetFilletLength(30);
            right[5].SetPoint({3, 4});
            KgeoArc reversed = arc;
            reversed.Reverse();
            std::vector<KpatVertex> expected(6);
            expected[0] = right[5];
            expected[1] = right[4];
            expected[1].SetFlagHalf(0);
            expected[2].SetArc(reversed);
            expected[5] = right[0];
            std::vector<KpatVertex> out(6);
            ASSERT_EQ(KpatDsmWide::WriteReversed(right.data(), 6, out.data()), 6) << c.name;
            EXPECT_EQ(out, expected) << c.name << (mark != 0 ? ", marked" : "");
        }
    }
}
