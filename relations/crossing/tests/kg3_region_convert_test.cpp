// Region conversion: polygons with lines, arcs and rounded corners into loops (serials, corner markers)
// and back into figures and outlines, through the Boolean engine and out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_tan_arc.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

using R = RegionPtr;


// Deletes its figures when it goes out of scope, so an ASSERT that leaves a test early still frees
// what the conversion added.
struct Figures : KObjArray<KgeoFigure> {
    ~Figures() { DeleteAll(); }
};

// A polygon of points; `rounded` gives the indices of corners rounded with the radius.
KpatPolygon Polygon(const std::vector<KgeoPoint>& points, const std::vector<int>& rounded = {}, int radius = 0)
{
    // A rounded corner is one record holding the sharp corner point and the radius in its width;
    // the ends of the arc are left for the conversion to work out.
    KpatPolygon p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        KpatVertex record;
        if (std::find(rounded.begin(), rounded.end(), static_cast<int>(i)) != rounded.end())
            record.SetPointWidth(points[i], radius);
        else
            record.SetPoint(points[i]);
        p.AppendRecord(record);
    }
    return p;
}

std::vector<int> TypesOf(const KObjArray<KgeoFigure>& figures)
{
    std::vector<int> types;
    for (int i = 0; i < figures.Count(); ++i)
        types.push_back(figures.Items()[i]->TypeCode());
    return types;
}

class Kg3RegionConvert : public ::testing::Test {
protected:
    // The counter is shared by the whole process. Without the reset the exact value checked in
    // SerialsPerElementAndCornerMarkers would depend on which tests ran before.
    void SetUp() override { Kg3RegionCurveCounter() = 0; }
};

TEST_F(Kg3RegionConvert, SingleSegmentGoesThereAndBack)
{
    // Two points still make a closed polygon: one segment from (0, 0) to (10, 0) and the closing
    // one back, hence two curves.
    const KpatPolygon p = Polygon({{0, 0}, {10, 0}});
    Kg3LoopPtr loop(Kg3LoopFromPolygonPlain(p));
    ASSERT_EQ(loop->Count(), 2);
    EXPECT_TRUE(loop->IsChained());
}

TEST_F(Kg3RegionConvert, SerialsPerElementAndCornerMarkers)
{
    // A square with its top-right corner rounded: line, line, corner arc, line, line.
    const KpatPolygon p = Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {2}, 20);
    Kg3LoopPtr loop(Kg3LoopFromPolygonPlain(p));
    ASSERT_TRUE(loop->IsChained());
    std::vector<int> serials;
    std::vector<std::uint32_t> markers;
    for (Kg3CurveIterator it = loop->Begin(); !it.AtEnd(); it.Next()) {
        serials.push_back(it.Curve()->tag);
        // Value 1 marks a curve's start and 2 its end. With radius 20 the arc runs from (80, 100)
        // to (100, 80), so the line into it reads 2, the arc 3 and the line out of it 1.
        markers.push_back(it.Curve()->EndFlags());
    }
    ASSERT_EQ(serials.size(), 5u) << ::testing::PrintToString(serials);
    // Only the rise is checked, not the serials themselves: each element needs a serial of its
    // own, since pieces with equal serials are joined on the way back.
    for (std::size_t i = 1; i < serials.size(); ++i)
        EXPECT_GT(serials[i], serials[i - 1]);
    // The line before the corner ends marked, the corner is marked at both ends, the line after starts
    // marked.
    EXPECT_EQ(markers, (std::vector<std::uint32_t>{0, 2, 3, 1, 0}));
    EXPECT_EQ(Kg3RegionCurveCounter(), 6);
}

TEST_F(Kg3RegionConvert, FirstCornerIsMarkedOnTheWayRound)
{
    // Rounding corner 0 puts the arc where the loop closes, so the line running into it is the
    // polygon's last one and the line out of it the first.
    const KpatPolygon p = Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0}, 20);
    Kg3LoopPtr loop(Kg3LoopFromPolygonPlain(p));
    ASSERT_TRUE(loop->IsChained());
    Figures figures;
    Kg3RegionLoopsToList(*loop, &figures);
    // A corner whose markers are recognised comes back as KgeoTypePatTanArc; a plain KgeoTypeArc
    // here would mean that the rounding was lost.
    int corners = 0;
    for (int type : TypesOf(figures))
        corners += type == KgeoTypePatTanArc ? 1 : 0;
    EXPECT_EQ(corners, 1) << ::testing::PrintToString(TypesOf(figures));
}

TEST_F(Kg3RegionConvert, PiecesOfOneElementJoinOthersStay)
{
    // Two collinear segments of two elements, and an engine cut inside one segment: only the cut joins.
    Kg3CurveList loop;
    loop.Append(Kg3NewSegment(1, 0, {0, 0}, {5, 0}));
    loop.Append(Kg3NewSegment(1, 0, {5, 0}, {10, 0}));
    loop.Append(Kg3NewSegment(2, 0, {10, 0}, {20, 0}));
    loop.Append(Kg3NewSegment(3, 0, {20, 0}, {20, 10}));
    loop.Append(Kg3NewSegment(4, 0, {20, 10}, {0, 0}));
    Figures figures;
    // Five curves give four figures: the two pieces of serial 1 become (0, 0) to (10, 0), while
    // serial 2 stays apart although it runs on along the same line.
    EXPECT_EQ(Kg3RegionLoopsToList(loop, &figures), 4);
    const auto& first = static_cast<const KgeoLine&>(*figures.Items()[0]);
    EXPECT_EQ(first.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(first.end, (KgeoPoint{10, 0}));
    loop.Clear();
}

TEST_F(Kg3RegionConvert, SeamInsideAnElementIsClosedAtTheEnd)
{
    // The list starts at (5, 0), in the middle of element 1, whose other piece is the last curve.
    // The two are neighbours only across the seam.
    Kg3CurveList loop;
    loop.Append(Kg3NewSegment(1, 0, {5, 0}, {10, 0}));
    loop.Append(Kg3NewSegment(2, 0, {10, 0}, {10, 10}));
    loop.Append(Kg3NewSegment(3, 0, {10, 10}, {0, 0}));
    loop.Append(Kg3NewSegment(1, 0, {0, 0}, {5, 0}));
    Figures figures;
    ASSERT_EQ(Kg3RegionLoopsToList(loop, &figures), 3);
    // The joined element comes last, after serials 2 and 3, and runs from the start of the list's
    // last piece to the end of its first.
    const auto& last = static_cast<const KgeoLine&>(*figures.Items()[2]);
    EXPECT_EQ(last.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(last.end, (KgeoPoint{10, 0}));
    loop.Clear();
}

TEST_F(Kg3RegionConvert, TinyArcBecomesALineAndPlainArcsStay)
{
    Kg3CurveList loop;
    loop.Append(Kg3NewArc(1, 0, {1000, 0}, {0, 0}, {1000, 1}, 1000, 1));   // ends one unit apart
    // The closing 1 makes the arc counter-clockwise, a quarter turn about the origin, and the
    // figure must keep that direction and the radius.
    loop.Append(Kg3NewArc(2, 0, {1000, 1}, {0, 0}, {0, 1000}, 1000, 1));
    loop.Append(Kg3NewSegment(3, 0, {0, 1000}, {1000, 0}));
    Figures figures;
    ASSERT_EQ(Kg3RegionLoopsToList(loop, &figures), 3);
    EXPECT_EQ(TypesOf(figures), (std::vector<int>{KgeoTypeLine, KgeoTypeArc, KgeoTypeLine}));
    const auto& arc = static_cast<const KgeoArc&>(*figures.Items()[1]);
    EXPECT_EQ(arc.IsClockwise(), 0);
    EXPECT_EQ(arc.radius, 1000);
    loop.Clear();
}

TEST_F(Kg3RegionConvert, SignFlagOrientsOutlinesAndWindows)
{
    const KpatPolygon outline = Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});   // clockwise
    const KpatPolygon window = Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});     // counter-clockwise
    const KpatPolygon* windows[] = {&window};
    // Whatever the sign, loops in the positive list have orientation 1 and those in the negative
    // list -1. The sign picks the outline's list, the windows go to the other, and a loop running
    // the wrong way is reversed.
    R positive(Kg3RegionFromPolygon(outline, windows, Kg3LoopSign::kPositive));
    EXPECT_EQ(CountsOf(positive.get()), (ListCounts{1, 1, 0}));
    // The first curve still ends at the polygon's second point, which shows that an outline
    // already running the right way is not turned round.
    EXPECT_EQ(positive->positive.Head()->Head()->end, (KgeoPoint{0, 100}));   // kept
    EXPECT_EQ(Kg3LoopOrientation(*positive->negative.Head()), -1);
    R negative(Kg3RegionFromPolygon(outline, windows, Kg3LoopSign::kNegative));
    EXPECT_EQ(CountsOf(negative.get()), (ListCounts{1, 1, 0}));
    EXPECT_EQ(Kg3LoopOrientation(*negative->negative.Head()), -1);   // the outline, reversed
    EXPECT_EQ(Kg3LoopOrientation(*negative->positive.Head()), 1);    // the window, reversed
}

TEST_F(Kg3RegionConvert, RegionFromFiguresTakesPolygons)
{
    KObjArray<KgeoFigure> figures;
    figures.Add(new KpatPolygon(Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}})));
    // A line is no polygon and adds no loop, so three figures give two loops.
    figures.Add(new KgeoLine({0, 0}, {5, 5}));
    // This square is given counter-clockwise, so it passes the orientation check below only if the
    // conversion reverses it.
    figures.Add(new KpatPolygon(Polygon({{20, 0}, {30, 0}, {30, 10}, {20, 10}})));
    R r(Kg3RegionFromFigures(figures, Kg3LoopSign::kPositive));
    EXPECT_EQ(CountsOf(r.get()), (ListCounts{2, 0, 0}));
    for (const Kg3CurveList& n : r->positive)
        EXPECT_EQ(Kg3LoopOrientation(n), 1);
    // The array is a plain KObjArray and not Figures, so the test has to delete what it added.
    figures.DeleteAll();
}

// The counts are what must come back: `arcs` the plain arcs, `corners` the rounded corners.
struct RoundTripCase {
    const char* name;
    std::function<KpatPolygon()> polygon;
    int arcs, corners;
};

KgeoArc Arc(KgeoPoint s, KgeoPoint c, KgeoPoint e, int r, bool clockwise)
{
    const std::uint16_t flags = clockwise ? static_cast<std::uint16_t>(KgeoArc::Clockwise) : 0;
    return KgeoArc(s, c, e, std::int32_t{r}, flags);
}

// Pad outlines with arcs and rounded corners through the engine and back: the same elements, the same area.
TEST_F(Kg3RegionConvert, RoundTripsThroughTheEngine)
{
    const RoundTripCase cases[] = {
        {"rounded corner and a half circle",
         [] {
             KpatPolygon p = Polygon({{0, 0}, {0, 400000}, {600000, 400000}}, {1}, 50000);
             // The arc starts at the last point and bulges to the right down to (600000, 0), from
             // where the polygon closes to (0, 0).
             p.AppendVertex(Arc({600000, 400000}, {600000, 200000}, {600000, 0}, 200000, true));
             return p;
         },
         1, 1},
        {"obround",
         [] {
             KpatPolygon p;
             p.AppendVertex(Arc({0, 0}, {0, 100000}, {0, 200000}, 100000, true));
             p.AppendPoint({0, 200000});
             p.AppendVertex(Arc({500000, 200000}, {500000, 100000}, {500000, 0}, 100000, true));
             p.AppendPoint({500000, 0});
             return p;
         },
         2, 0},
        {"four rounded corners", [] { return Polygon({{0, 0}, {0, 300000}, {300000, 300000}, {300000, 0}}, {0, 1, 2, 3}, 40000); },
         0, 4},
    };
    // An array cannot have length zero, so it holds one null entry that the empty span never
    // reaches.
    const KpatPolygon* none[] = {nullptr};
    const std::span<const KpatPolygon* const> noWindows(none, 0);
    for (const RoundTripCase& c : cases) {
        const KpatPolygon pad = c.polygon();
        R region(Kg3RegionFromPolygon(pad, noWindows, Kg3LoopSign::kPositive));
        ASSERT_EQ(CountsOf(region.get()), (ListCounts{1, 0, 0})) << c.name;
        // The tolerance leaves room for rounding to whole units but not for a lost corner: the
        // square with four rounded corners covers about 8.86e10, so 1e-6 allows some 89000, while
        // one corner made sharp adds about 3.4e8.
        const double before = RegionArea(region.get());
        region->Prepare();
        R resolved(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
        ASSERT_TRUE(resolved) << c.name;
        EXPECT_NEAR(RegionArea(resolved.get()), before, 1e-6 * before) << c.name;
        std::vector<std::unique_ptr<Kg3SurfacePiece>> surfaces;
        // This must be an ASSERT, as the lines below read surfaces[0]. `back` refers into that
        // surface, so `surfaces` has to outlive it.
        ASSERT_EQ(Kg3RegionExtract(resolved.get(), &surfaces, Kg3LoopSign::kPositive), 1) << c.name;
        EXPECT_TRUE(surfaces[0]->windows.empty());
        const KpatPolygon& back = *surfaces[0]->outline;
        R again(Kg3RegionFromPolygon(back, noWindows, Kg3LoopSign::kPositive));
        EXPECT_NEAR(RegionArea(again.get()), before, 1e-6 * before) << c.name;
        Kg3LoopPtr loop(Kg3LoopFromPolygonPlain(back));
        Figures figures;
        Kg3RegionLoopsToList(*loop, &figures);
        const std::vector<int> types = TypesOf(figures);
        // The area cannot tell a rounded corner from a plain arc of the same shape, so the types
        // are counted as well.
        EXPECT_EQ(std::count(types.begin(), types.end(), KgeoTypePatTanArc), c.corners) << c.name << ::testing::PrintToString(types);
        EXPECT_EQ(std::count(types.begin(), types.end(), KgeoTypeArc), c.arcs) << c.name << ::testing::PrintToString(types);
    }
}

TEST_F(Kg3RegionConvert, SurfacesWithWindowsAndThinPieces)
{
    R region = MakeRegion({RectLoop(0, 0, 100, 100, true), RectLoop(200, 0, 300, 100, true)},
                          {RectLoop(10, 10, 20, 20, false)});
    // This third positive loop only runs to (410, 0) and back. It encloses nothing and must give
    // no surface, hence two surfaces from three loops.
    region->positive.Append(PolygonLoop({{400, 0}, {410, 0}}));   // two vertex records only
    std::vector<std::unique_ptr<Kg3SurfacePiece>> surfaces;
    EXPECT_EQ(Kg3RegionExtract(region.get(), &surfaces, Kg3LoopSign::kPositive), 2);
    // The windows are summed over all surfaces, so the check does not depend on the order in which
    // the squares come out.
    int windows = 0;
    for (const auto& s : surfaces)
        windows += static_cast<int>(s->windows.size());
    EXPECT_EQ(windows, 1);
}

}  // namespace

namespace {

TEST_F(Kg3RegionConvert, CornerRadiusAtTheIntLimitWithAnOffset)
{
    // A nearly straight corner rounded with the largest radius a record can hold, enlarged (into the
    // engine) or reduced (out of it) by an offset: the radius saturates instead of wrapping.
    const KpatPolygon p = Polygon({{-2000000000, 0}, {0, 1}, {2000000000, 0}, {0, -2000000000}}, {1}, INT32_MAX);
    for (const Kg3OffsetSide side : {Kg3OffsetSide::kLeft, Kg3OffsetSide::kRight}) {
        // An offset of 10 added to INT32_MAX would be 2147483657, past the 32-bit range. Both
        // signs run on both sides, so the radius is enlarged as well as reduced.
        for (const int offset : {10, -10}) {
            Kg3LoopPtr loop(Kg3LoopFromPolygon(p, offset, side));
            ASSERT_TRUE(loop->IsChained()) << static_cast<int>(side) << offset;
            Figures figures;
            // The way back takes the same offset and side as the way in, so the radius is changed
            // a second time, in the opposite sense.
            EXPECT_GE(Kg3LoopToFigures(*loop, &figures, offset, side, nullptr), 3) << static_cast<int>(side) << offset;
        }
    }
}

}  // namespace
