// Mesh planes: the grid sized to the outline, hole runs and figures, the area, the surface with one window
// per hole, the transforms (quarter turns, turns about the rotation centre, mirrors) and damaged grids.
#include <cstring>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

using PointSet = std::set<std::pair<std::int32_t, std::int32_t>>;

// A plane over the box whose grid starts at the clip box's lower-left corner, with the given rows of
// bitmap bytes (every row `bytes` long).
KpatMeshPlane Plane(const KgeoBox& outline, std::int32_t pitch, std::uint8_t arrangement,
                    const std::vector<std::vector<std::uint8_t>>& rows, std::uint8_t shape = KpatMeshRound,
                    std::int32_t diameter = 10)
{
    KpatMeshGrid grid;
    grid.pitch = pitch;
    grid.diameter = diameter;
    grid.holeShape = shape;
    grid.arrangement = arrangement;
    std::vector<std::uint8_t> bytes;
    for (const auto& row : rows)
        bytes.insert(bytes.end(), row.begin(), row.end());
    grid.bitmap = bytes.data();
    grid.bitmapSize = grid.bitmapBlockSize = static_cast<std::uint32_t>(bytes.size());
    grid.bytesPerRow = rows.empty() ? 0 : static_cast<std::uint16_t>(rows.front().size());
    KpatMeshPlane plane(KpatSurface(outline), grid);
    plane.grid.origin = {plane.clipBox.x1, plane.clipBox.y1};
    return plane;
}

// The world centres of every hole, from the runs of NextHoleCentre.
PointSet HoleCentres(const KpatMeshPlane& plane)
{
    PointSet out;
    int index = 0;
    for (;;) {
        KgeoPoint c{0, 0};
        int run = 0;
        const int next = plane.NextHoleCentre(&c, &run, index);
        for (int k = 0; k < run; ++k) {
            KgeoPoint frame = plane.grid.ToFrame(c);
            frame.x += k * plane.grid.pitch;
            const KgeoPoint w = plane.grid.ToWorld(frame);
            out.insert({w.x, w.y});
        }
        if (next == 0 || run == 0)
            return out;
        index = next;
    }
}

PointSet Turned(const PointSet& points, double angle, const KgeoPoint& about)
{
    PointSet out;
    for (const auto& [x, y] : points) {
        KgeoPoint p{x, y};
        p.RotateAbout(angle, about);
        out.insert({p.x, p.y});
    }
    return out;
}

TEST_F(PatternTest, ClipBoxAndBitmapSizes)
{
    // A 4-POINTS clip box 1000 wide from the origin at its left edge and pitch 100: 10 columns after the
    // first, 2 bytes per row; 5-POINTS: (10 + 9) >> 3 bytes and height / 50 + 2 rows.
    for (const std::uint8_t arrangement : {KpatMeshFourPoints, KpatMeshFivePoints}) {
        KpatMeshPlane plane = Plane(KgeoBox(-5, -5, 1005, 505), 100, arrangement, {});   // hole size 10
        EXPECT_EQ(plane.clipBox.Rep(), (KgeoBoxRep{0, 0, 1000, 500}));
        ASSERT_EQ(plane.AllocateBitmap(), 1);
        EXPECT_EQ(plane.grid.bytesPerRow, 2);
        EXPECT_EQ(plane.grid.RowCount(), arrangement == KpatMeshFourPoints ? 6u : 12u);
    }
    // 500000 bytes are accepted, 500001 refused with 772 and the old bitmap kept.
    KpatMeshPlane big = Plane(KgeoBox(0, 0, 10, 10), 1, KpatMeshFourPoints, {});
    big.clipBox = KgeoBox(0, 0, 7992, 499);
    big.grid.origin = {0, 0};
    ASSERT_EQ(big.AllocateBitmap(), 1);
    EXPECT_EQ(big.grid.bitmapSize, 500000u);
    big.clipBox = KgeoBox(0, 0, 16, 166666);
    EXPECT_EQ(big.AllocateBitmap(), 0);
    EXPECT_EQ(Code(), KgeoStatusNoMemory);
    EXPECT_EQ(big.grid.bitmapSize, 500000u);
}

TEST_F(PatternTest, HoleRunsStopAtTheEndOfTheirRow)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> rows;
        int index;
        int answer, run;
        KgeoPoint centre;   // relative to the grid origin, pitch 100
    };
    const Case cases[] = {
        {"0xF0 from 0", {{0xF0, 0x00}}, 0, 4, 4, {0, 0}},
        {"0xFF 0xC0", {{0xFF, 0xC0}}, 0, 10, 10, {0, 0}},
        {"run up to the row's end", {{0x00, 0xFF}, {0xFF, 0x00}}, 0, 16, 8, {800, 0}},
        {"next row", {{0x00, 0xFF}, {0xFF, 0x00}}, 16, 24, 8, {0, 100}},
        {"from the middle of a byte", {{0x3C, 0x00}}, 3, 6, 3, {300, 0}},
        {"past the end", {{0xFF, 0x00}}, 16, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatMeshPlane plane = Plane(KgeoBox(0, 0, 10000, 10000), 100, KpatMeshFourPoints, c.rows);
        KgeoPoint centre{0, 0};
        int run = -1;
        EXPECT_EQ(plane.NextHoleCentre(&centre, &run, c.index), c.answer);
        EXPECT_EQ(run, c.run);
        if (c.run > 0) {
            EXPECT_EQ(centre - plane.grid.origin, c.centre);
        }
    }
}

TEST_F(PatternTest, HoleFiguresByShapeAndBox)
{
    // Row 0 of a 5-POINTS grid lies half a pitch below the origin, its first hole half a pitch left.
    KpatMeshPlane staggered = Plane(KgeoBox(0, 0, 10000, 10000), 100, KpatMeshFivePoints, {{0x80}});
    KObjArray<KgeoFigure> holes;
    ASSERT_EQ(staggered.MakeHoles(holes), 1);
    ASSERT_EQ(holes.Count(), 1);
    KgeoPoint centre;
    holes.Items()[0]->ReferencePoint(&centre);
    EXPECT_EQ(centre - staggered.grid.origin, (KgeoPoint{-50, -50}));
    holes.DeleteAll();
    // A DIA hole of diameter 1000 is a square of side 707 turned by the mesh angle plus 45 degrees.
    KpatMeshPlane dia = Plane(KgeoBox(0, 0, 100000, 100000), 2000, KpatMeshFourPoints, {{0x80}}, KpatMeshDia, 1000);
    dia.grid.meshAngle = 0.1;
    ASSERT_EQ(dia.MakeHoles(holes), 1);
    const auto* rect = static_cast<const KgeoRectangle*>(holes.Items()[0]);
    EXPECT_EQ(rect->width, 707);
    EXPECT_NEAR(rect->angle, 0.1 + kPi / 4, 1e-12);
    holes.DeleteAll();
    // The box test admits centres within twice the hole size (2 x 50) of the box.
    KpatMeshPlane round = Plane(KgeoBox(0, 0, 100000, 100000), 1000, KpatMeshFourPoints, {{0x80}}, KpatMeshRound, 100);
    const KgeoPoint o = round.grid.origin;
    const KgeoBox near(o.x + 90, o.y - 500, o.x + 1000, o.y + 500), far(o.x + 110, o.y - 500, o.x + 1000, o.y + 500);
    round.MakeHolesInBox(holes, &near);
    EXPECT_EQ(holes.Count(), 1);
    round.MakeHolesInBox(holes, &far);
    EXPECT_EQ(holes.Count(), 1);
    holes.DeleteAll();
}

TEST_F(PatternTest, AreaAndSurfaceOfAPlane)
{
    KpatMeshPlane empty = Plane(KgeoBox(0, 0, 10000, 10000), 1000, KpatMeshFourPoints, {{0x00, 0x00}});
    EXPECT_DOUBLE_EQ(empty.Area(), empty.KpatSurface::Area());
    KpatMeshPlane three = Plane(KgeoBox(0, 0, 10000, 10000), 1000, KpatMeshFourPoints, {{0xE0, 0x00}}, KpatMeshRound, 200);
    EXPECT_NEAR(three.Area(), 1e8 - 3 * kPi * 100 * 100, 1e-6 * 1e8);
    KpatSurface surface;
    ASSERT_EQ(three.ToSurface(surface), 1);
    ASSERT_EQ(surface.WindowCount(), 3);
    KgeoArc arc;
    ASSERT_EQ(surface.FirstWindow()->ArcAt(arc, 0), 1);
    EXPECT_EQ(arc.radius, 100);
    EXPECT_TRUE(arc.IsFullCircle());
    EXPECT_NEAR(surface.Area(), three.Area(), 1.0);
}

TEST_F(PatternTest, QuarterTurnTransposesTheBitmap)
{
    // 3 rows of 2 columns: row 0 = 10, row 1 = 01, row 2 (the top row) = 11.
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 110, 210), 100, KpatMeshFourPoints, {{0x80}, {0x40}, {0xC0}});
    const PointSet before = HoleCentres(plane);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(plane.Rotate(kPi / 2, {0, 0}), 1);
    EXPECT_EQ(plane.grid.RowCount(), 2u);
    // The first column holds the old top row; the holes are the old ones turned.
    EXPECT_TRUE(plane.grid.IsHole(0, 0));
    EXPECT_TRUE(plane.grid.IsHole(1, 0));
    EXPECT_EQ(HoleCentres(plane), Turned(before, kPi / 2, {0, 0}));
}

TEST_F(PatternTest, TurnsAboutTheRotationCentreKeepTheHoles)
{
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 5000, 5000), 500, KpatMeshFourPoints, {{0xA5, 0x00}, {0x3C, 0x80}});
    plane.grid.rotationCentre = {1000, 1000};
    const PointSet before = HoleCentres(plane);
    ASSERT_EQ(plane.Rotate(0.4, {300, -200}), 1);
    const PointSet after = HoleCentres(plane);
    const PointSet expected = Turned(before, 0.4, {300, -200});
    ASSERT_EQ(after.size(), expected.size());
    auto e = expected.begin();
    for (const auto& [x, y] : after) {
        EXPECT_NEAR(x, e->first, 2);
        EXPECT_NEAR(y, e->second, 2);
        ++e;
    }
    // The arrange angle is brought back by one turn: 350 + 20 degrees gives 10 degrees.
    plane.grid.arrangeAngle = 350 * kPi / 180;
    plane.Rotate(20 * kPi / 180, {0, 0});
    EXPECT_NEAR(plane.grid.arrangeAngle, 10 * kPi / 180, 1e-9);
    plane.grid.arrangeAngle = -350 * kPi / 180;
    plane.Rotate(-20 * kPi / 180, {0, 0});
    EXPECT_NEAR(plane.grid.arrangeAngle, -10 * kPi / 180, 1e-9);
}

TEST_F(PatternTest, AnOddTurnWithoutRotationCentreKeepsTheHoles)
{
    // A rotation that is no quarter turn keeps the plane's hole bitmap.
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 5000, 5000), 500, KpatMeshFourPoints, {{0xA5, 0x00}});
    const PointSet before = HoleCentres(plane);
    EXPECT_EQ(plane.Rotate(0.3, {0, 0}), 1);
    ASSERT_NE(plane.grid.bitmap, nullptr);
    EXPECT_EQ(HoleCentres(plane).size(), before.size());
}

TEST_F(PatternTest, TransformAppliesItsRatioToTheGrid)
{
    // The grid scales with the outline, so the holes stay where the outline is.
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 5000, 5000), 500, KpatMeshFourPoints, {{0xC0, 0x00}});
    const PointSet before = HoleCentres(plane);
    KgeoAffine t;
    t.Scale(KgeoRatio(2, 1));
    plane.Transform(t);
    EXPECT_EQ(plane.grid.pitch, 1000);
    PointSet expected;
    for (const auto& [x, y] : before)
        expected.insert({2 * x, 2 * y});
    EXPECT_EQ(HoleCentres(plane), expected);
}

TEST_F(PatternTest, MirrorsOfTheGrid)
{
    // 5-POINTS with an even number of rows and a hole in row 0: MirrorY grows the bitmap by a row.
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 5000, 5000), 500, KpatMeshFivePoints, {{0x80}, {0x00}, {0x40}, {0x00}});
    const PointSet before = HoleCentres(plane);
    ASSERT_EQ(plane.MirrorY({0, 0}), 1);
    EXPECT_EQ(plane.grid.RowCount(), 5u);
    PointSet mirrored;
    for (const auto& [x, y] : before)
        mirrored.insert({x, -y});
    EXPECT_EQ(HoleCentres(plane), mirrored);
    // MirrorX keeps the holes where they mirror to (4-POINTS).
    KpatMeshPlane square = Plane(KgeoBox(0, 0, 5000, 5000), 500, KpatMeshFourPoints, {{0xA0, 0x00}, {0x10, 0x00}});
    const PointSet b = HoleCentres(square);
    ASSERT_EQ(square.MirrorX({0, 0}), 1);
    PointSet m;
    for (const auto& [x, y] : b)
        m.insert({-x, y});
    EXPECT_EQ(HoleCentres(square), m);
}

TEST_F(PatternTest, PatternRecordsAndTheirList)
{
    KpatMeshPattern source;
    EXPECT_EQ(source.grid.origin.x, KpatMeshUnset);
    EXPECT_EQ(source.HoleShape(), 0);
    source.grid.origin = {100, 0};
    source.grid.rotationCentre = {0, 0};
    source.grid.arrangeAngle = kPi / 2;
    EXPECT_EQ(source.Origin(), (KgeoPoint{0, 100}));
    KpatMeshPlane plane;
    EXPECT_EQ(plane.PatternCount(), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(plane.AddPattern(source), nullptr);
    KpatMeshPattern* copy = plane.patterns->AppendCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, &plane);
    EXPECT_EQ(plane.PatternCount(), 4);
    const KpatMeshPlane planeCopy(plane);
    EXPECT_EQ(planeCopy.PatternCount(), 4);
    EXPECT_EQ(planeCopy.patterns->owner, &planeCopy);
}

TEST_F(PatternTest, DamagedGridsGiveNoHoles)
{
    struct Case {
        const char* name;
        std::int32_t pitch;
        std::uint16_t bytesPerRow;
    };
    for (const Case& c : {Case{"pitch 0", 0, 1}, Case{"negative pitch", -100, 1}, Case{"bytes per row 0", 100, 0}}) {
        SCOPED_TRACE(c.name);
        KpatMeshPlane plane = Plane(KgeoBox(0, 0, 1000, 1000), 100, KpatMeshFourPoints, {{0xFF}, {0xFF}});
        plane.grid.pitch = c.pitch;
        plane.grid.bytesPerRow = c.bytesPerRow;
        KgeoPoint centre;
        int run = 0;
        EXPECT_EQ(plane.NextHoleCentre(&centre, &run, 0), 0);
        KObjArray<KgeoFigure> holes;
        plane.MakeHoles(holes);
        EXPECT_EQ(holes.Count(), 0);
        EXPECT_DOUBLE_EQ(plane.Area(), plane.KpatSurface::Area());
        EXPECT_EQ(plane.AllocateBitmap(), c.pitch > 0 ? 1 : 0);
        KpatMeshHoleItr it(plane.grid);
        EXPECT_EQ(it.IsHole(), c.pitch > 0 && c.bytesPerRow > 0 ? it.IsHole() : 0);
    }
    // A grid that claims its own transform record without room for it behind the bitmap.
    KpatMeshPlane own = Plane(KgeoBox(0, 0, 1000, 1000), 100, KpatMeshFourPoints | KpatMeshOwnTransform, {{0xFF}});
    KObjArray<KgeoFigure> holes;
    EXPECT_EQ(own.MakeHoles(holes), 0);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    EXPECT_EQ(holes.Count(), 0);
}

TEST_F(PatternTest, OwnTransformRecordPlacesTheHoles)
{
    KpatMeshPlane plane = Plane(KgeoBox(0, 0, 1000, 1000), 100, KpatMeshFourPoints | KpatMeshOwnTransform, {});
    KpatMeshGridTransform record;
    record.transform.Move({5000, 0});
    record.holeAngle = 0.0;
    std::vector<std::uint8_t> block(1 + sizeof(KgeoAffine) + sizeof(double));
    block[0] = 0x80;
    std::memcpy(block.data() + 1, &record.transform, sizeof(KgeoAffine));
    std::memcpy(block.data() + 1 + sizeof(KgeoAffine), &record.holeAngle, sizeof(double));
    KpatMeshGrid grid = plane.grid;
    grid.bitmap = block.data();
    grid.bitmapSize = 1;
    grid.bitmapBlockSize = static_cast<std::uint32_t>(block.size());
    grid.bytesPerRow = 1;
    const KpatMeshPlane withRecord(plane, grid);
    KObjArray<KgeoFigure> holes;
    ASSERT_EQ(withRecord.MakeHoles(holes), 1);
    ASSERT_EQ(holes.Count(), 1);
    KgeoPoint centre;
    holes.Items()[0]->ReferencePoint(&centre);
    EXPECT_EQ(centre, (KgeoPoint{withRecord.grid.origin.x + 5000, withRecord.grid.origin.y}));
    holes.DeleteAll();
}

}  // namespace
