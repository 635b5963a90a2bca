// Sizes a fixed array would cap: every one grows or is bounded, and nothing is lost; tapered track
// outlines against the tapered arc's own outline.
#include <climits>
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_factory.h"
#include "drawmodes/kpat_dsm_tone.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"

namespace {

using BadInput = DrawModesTest;
using TaperedTrack = DrawModesTest;

TEST_F(BadInput, ALandWithMoreSpokesThanItsPieceTableDrawsTheTable)
{
    KpatThrmRndLand land;
    land.radius = 1000;
    land.inner = 600;
    land.spokeWidth = 50;
    land.spokeCount = 12;   // more than a land may have: read data binds it, code may not
    for (KpatDsmBase* mode : {static_cast<KpatDsmBase*>(new KpatDsmDraw), static_cast<KpatDsmBase*>(new KpatDsmTone)}) {
        mode->DrawThermalLand(land);
        EXPECT_LE(ReadStream().size(), static_cast<std::size_t>(KpatThermalMaxSpokes));
        delete mode;
    }
}

// Record counts no stream can hold, inside a batch: a negative room asked for, and counts whose record
// size is past any int. Each cuts the figure (the circle before it goes too) with one out-of-memory error,
// rather than being refused silently or sized by an overflowing sum; the next figure is written whole.
TEST_F(BadInput, CountsNoRecordCanHaveCutTheFigure)
{
    const KpatVertex records[2] = {Point(0, 0), Point(100, 0)};
    const KgeoPoint points[2] = {{0, 0}, {100, 0}};
    struct Case {
        const char* name;
        void (*add)(KpatDsmBase&, const KpatVertex*, const KgeoPoint*);
    };
    const Case cases[] = {
        {"negative room", [](KpatDsmBase& m, const KpatVertex*, const KgeoPoint*) { EXPECT_EQ(m.PolygonRoom(-1), nullptr); }},
        {"room past int", [](KpatDsmBase& m, const KpatVertex*, const KgeoPoint*) { EXPECT_EQ(m.PolygonRoom(INT_MAX), nullptr); }},
        {"vertices, 2^29", [](KpatDsmBase& m, const KpatVertex* r, const KgeoPoint*) { m.AddVertexPolyline(r, 1 << 29, 0); }},
        {"vertices, 2^30", [](KpatDsmBase& m, const KpatVertex* r, const KgeoPoint*) { m.AddVertexPolyline(r, 1 << 30, 0); }},
        {"points, int max", [](KpatDsmBase& m, const KpatVertex*, const KgeoPoint* p) { m.AddPolyline(p, INT_MAX, 0); }},
    };
    for (const Case& c : cases) {
        KErrorStack::Clear();
        KpatDsmBase mode;
        {
            const KpatDsmBatch batch(mode);
            mode.AddCircle(KgeoCircle(KgeoPoint{0, 0}, 500), KpatPrimSolid);
            c.add(mode, records, points);
        }
        EXPECT_TRUE(KpatPrimitiveBuffer::Shared().FigureCut()) << c.name;
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0) << c.name;
        EXPECT_EQ(KErrorStack::Top(), 0) << c.name;
        EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory) << c.name;
        EXPECT_EQ(mode.DrawOblong(KgeoOblong(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 100)), 1) << c.name;
        EXPECT_EQ(Kinds(), "1/1") << c.name;
    }
}

TEST_F(BadInput, ScanLinesWithThousandsOfCrossingsKeepEveryOne)
{
    // A comb of 700 teeth: 1400 crossings on every row through the teeth.
    std::vector<KgeoPoint> points{{0, 0}};
    for (int k = 0; k < 700; ++k) {
        points.push_back({k * 20, 1000});
        points.push_back({k * 20 + 10, 1000});
        points.push_back({k * 20 + 10, 100});
        points.push_back({k * 20 + 20, 100});
    }
    points.push_back({14000, 0});
    KpatPolygon comb(points.data(), static_cast<int>(points.size()));
    if (comb.IsClockwise() == 0)
        comb.Reverse();
    KpatSurface surface(comb);
    surface.paintWidth = 300;
    for (int withArcs = 0; withArcs <= 1; ++withArcs) {
        KpatDsmBase mode;
        if (withArcs)
            mode.HatchFillWithArcs(surface, 0, 300, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
        else
            mode.HatchFill(surface, 1);
        EXPECT_EQ(ReadStream().size(), 700u * 3 + 0u) << withArcs;   // rows 300, 600, 900 through the teeth
    }
}

TEST_F(BadInput, APourWithThousandsOfWindowsIsHatchedAroundEveryOne)
{
    KpatSurface pour(KgeoBox(0, 0, 2500 * 100, 1000));
    for (int k = 0; k < 2500; ++k)
        pour.AddNewWindow(KgeoBox(k * 100 + 25, 200, k * 100 + 75, 800));
    KpatDsmDraw mode;
    mode.HatchFillWithArcs(pour, 0, 500, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
    EXPECT_EQ(ReadStream().size(), 2501u) << "the row at 500 in 2501 pieces between the windows";
}

TEST_F(TaperedTrack, ATaperedArcRunHasTheArcsOwnOutlineArea)
{
    const KpatArc arc(KgeoArc(KgeoPoint{0, 0}, KgeoPoint{700, 300}, KgeoPoint{1000, 1000}), 40, 120);
    KpatVertex own[KpatArc::kMaxOutlineRecords];
    const int n = arc.OutlineVertices(own);
    const double expected = KpatPolygon(own, n).Area();
    std::vector<KpatVertex> records;
    AppendArc(records, arc, 40, 120);
    KpatDsmDraw mode;
    mode.DrawSolidRoundRun(records.data(), 3);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u) << KpatDumpPrimitives();
    EXPECT_NEAR(KpatPolygon(r[0].vertices.data(), static_cast<int>(r[0].vertices.size())).Area(), expected, expected * 0.01)
        << KpatDumpPrimitives();
}

TEST_F(TaperedTrack, ALineIntoATaperedArcIsOneOutlineCoveringBoth)
{
    const KpatArc arc(KgeoArc(KgeoPoint{1000, 0}, KgeoPoint{1700, 300}, KgeoPoint{2000, 1000}), 40, 120);
    std::vector<KpatVertex> records{Point(0, 0, 40)};
    AppendArc(records, arc, 40, 120);
    KpatDsmDraw mode;
    mode.DrawSolidRoundRun(records.data(), 4);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u) << KpatDumpPrimitives();
    KpatVertex own[KpatArc::kMaxOutlineRecords];
    const double arcArea = KpatPolygon(own, arc.OutlineVertices(own)).Area();
    // The band of the line and the arc's outline, which share the half disc of the joint.
    const double expected = 1000.0 * 40 + std::numbers::pi * 20 * 20 / 2 + arcArea - std::numbers::pi * 20 * 20 / 2;
    EXPECT_NEAR(KpatPolygon(r[0].vertices.data(), static_cast<int>(r[0].vertices.size())).Area(), expected, expected * 0.01)
        << KpatDumpPrimitives();
}

}  // namespace

// Figures with the extreme widths, radii and coordinates a damaged design can hold, through every mode:
// each draws something or nothing, never past the stream and never with an overflowing sum.
TEST_F(BadInput, ExtremeWidthsAndCoordinatesGoThroughEveryMode)
{
    constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    // A clockwise polygon whose rounded corners claim the largest radius a record can hold.
    std::vector<KpatVertex> corners{Point(-1000000000, 0), Corner(0, 1000000, kMax), Point(1000000000, 0),
                                    Corner(0, -1000000000, kMax)};
    KpatPolygon rounded(corners.data(), static_cast<int>(corners.size()));
    if (rounded.IsClockwise() == 0)
        rounded.Reverse();
    rounded.penWidth = 50;
    KpatPolygon widePen = Square(kMin / 2, kMin / 2, kMax, kMax);
    KpatSurface hugeSurface(Square(-1000000000, -1000000000, 2000000000, kMax));
    hugeSurface.paintWidth = 1;
    const KpatPolyline wideTrack = Track({Point(kMin, kMin, kMax), Point(kMax, kMax, kMax), Point(0, kMax, kMin)});
    KpatRectangle rectangle(KgeoRectangle({0, 0}, kMax, kMax, 0.5));
    rectangle.penWidth = kMax;
    rectangle.paintWidth = 1;
    const KgeoOblong oblong({kMin, kMin}, {kMax, kMax}, kMax);
    const KgeoOval oval({kMax, kMin}, kMax, kMax, 1.0);
    const KpatSquareHole hole({kMax, kMax}, KgeoEVector(0x40000000, 0), kMax, kMax, kMax);
    KpatThrmRndLand land;
    land.centre = {kMin, kMax};
    land.radius = kMax;
    land.inner = kMin;
    land.spokeWidth = kMax;
    land.spokeCount = KpatThermalMaxSpokes;
    struct Figure {
        const char* name;
        KpatDsmEntry entry;
        const KgeoFigure* figure;
    };
    const Figure figures[] = {
        {"rounded", KpatDsmEntry::Polygon, &rounded}, {"wide pen", KpatDsmEntry::Polygon, &widePen},
        {"surface", KpatDsmEntry::Surface, &hugeSurface}, {"track", KpatDsmEntry::Polyline, &wideTrack},
        {"rectangle", KpatDsmEntry::Rectangle, &rectangle}, {"oblong", KpatDsmEntry::Oblong, &oblong},
        {"oval", KpatDsmEntry::Oval, &oval}, {"hole", KpatDsmEntry::SquareHole, &hole},
        {"land", KpatDsmEntry::ThermalLand, &land},
    };
    for (int selector = KpatSelectPhotoAperture; selector <= KpatSelectSimple; ++selector) {
        KpatDsmBase* mode = KpatCreateDrawingMode(selector);
        for (const Figure& f : figures) {
            SCOPED_TRACE(std::string(f.name) + " in mode " + std::to_string(selector));
            KpatDrawModeEntry(mode, f.entry, *f.figure);
            ReadStream();   // fails on a record that runs past the cursor
        }
        KpatDestroyDrawingMode(mode);
    }
}
