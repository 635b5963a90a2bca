// The photo-aperture, photo-laser and tone modes: figures to records (kinds, counts, values, widths).
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_tone.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"

namespace {

using PhotoAperture = DrawModesTest;
using PhotoLaser = DrawModesTest;
using Tone = DrawModesTest;

// The board is centred on the origin, so a width of 1000 spans x from -500 to 500.
KpatRectangle Board(std::int32_t w, std::int32_t h, std::int32_t pen)
{
    KpatRectangle r(KgeoRectangle({0, 0}, w, h, 0.0));
    r.penWidth = pen;
    return r;
}

// The fillet starts at the origin and points along +x. Its direction vector is 2000 long and its
// length 1000, so the end of a stroke tells which of the two a mode used.
KpatFillet Teardrop(std::int32_t tip, std::int32_t width, std::int32_t option = 0)
{
    KpatFillet f;
    f.start = {0, 0};
    f.direction = {2000, 0};
    f.tipRadius = tip;
    f.length = 1000;
    f.width = width;
    f.option = option;
    return f;
}

TEST_F(PhotoAperture, APolygonIsItsInsetRingAndAHatchOneApertureApart)
{
    KpatDsmPhotoAperture mode;
    mode.DrawPolygon(Square(0, 0, 1000, 100));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u + 8u) << KpatDumpPrimitives();
    const std::string ring = "polyline v0 n5: p(50,50) p(50,950) p(950,950) p(950,50) p(50,50)\npolyline";
    EXPECT_EQ(KpatDumpPrimitives().substr(0, ring.size()), ring);
    EXPECT_EQ(r[1].vertices[0].y, 150);

    mode.DrawPolygon(Square(0, 0, 1000, 0));
    EXPECT_EQ(ReadStream().size(), 1u) << "no pen: the ring alone, no hatch";
}

TEST_F(PhotoAperture, RectanglesOvalsHolesAndLands)
{
    KpatDsmPhotoAperture mode;
    // Half of pen 99 is rounded up to 50, so the sides move in from 500 to 450 and from 300 to
    // 250.
    mode.DrawRectangle(Board(1000, 600, 99));
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n5: p(-450,-250) p(-450,250) p(450,250) p(450,-250) p(-450,-250)\n");
    mode.DrawOval(KgeoOval({0, 0}, 600, 100, 0.0));
    // The entry empties the stream even when the figure draws nothing, so the rectangle's record
    // is gone as well. The square hole and the thermal land below are checked the same way.
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0) << "an oval wider than high is degenerate";
    mode.DrawOval(KgeoOval({0, 0}, 100, 600, 0.0));
    EXPECT_EQ(ReadStream().size(), 1u);
    mode.DrawSquareHole(KpatSquareHole({0, 0}, KgeoEVector(0x40000000, 0), 100, 100, 0));
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0);
    KpatThrmRndLand land;
    land.radius = 1000;
    land.inner = 500;
    land.spokeWidth = 100;
    mode.DrawThermalLand(land);
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0);
}

TEST_F(PhotoAperture, ADashedTraceRunsItsPatternCycle)
{
    KpatDsmPhotoAperture mode;
    KpatPolyline dashed = Track({Point(0, 0), Point(400, 0)}, 2);
    // The cycle is dash 100, gap 50, dash 20, gap 50, which is 220 long. The second cycle begins
    // at 220 and its short dash ends at 390. The next dash would start at 440, past the end at
    // 400.
    dashed.SetDashPattern(100, 50, 20);
    mode.DrawPolyline(dashed);
    EXPECT_EQ(KpatDumpPrimitives(),
              "polyline v0 n2: p(0,0) p(100,0)\npolyline v0 n2: p(150,0) p(170,0)\n"
              "polyline v0 n2: p(220,0) p(320,0)\npolyline v0 n2: p(370,0) p(390,0)\n");
}

TEST_F(PhotoAperture, AFilletNoWiderThanItsTrackIsOneStroke)
{
    KpatDsmPhotoAperture mode;
    // Twice the tip radius is 200, equal to the width, so a single stroke of the fillet's length
    // 1000 is enough. In the second case 2 * 400 exceeds the width 100 and the shape has to be
    // filled.
    mode.DrawFillet(Teardrop(100, 200));
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(1000,0)\n");
    // Emptying the stream keeps the first fillet's stroke out of the count below.
    mode.Enter();
    mode.DrawFillet(Teardrop(400, 100));
    EXPECT_GT(ReadStream().size(), 3u) << "flanks and strokes across";
}

TEST_F(PhotoAperture, ASurfaceIsStrokedAndHatchedInsideByHalfItsPen)
{
    KpatDsmPhotoAperture mode;
    KpatSurface surface(Square(0, 0, 1000));
    surface.penWidth = 100;
    mode.DrawSurface(surface);
    const std::vector<StreamRecord> rings = ReadStream();
    ASSERT_EQ(rings.size(), 1u) << "painting width 0: the stroked ring alone";
    for (const KpatVertex& v : rings[0].vertices) {
        // Half of pen 100 puts the ring at 50 and 950. The bounds allow one unit for rounding.
        EXPECT_GE(v.x, 49);
        EXPECT_LE(v.x, 951);
    }
}

TEST_F(PhotoLaser, PolygonsWithAPenGetRoundedConvexCorners)
{
    KpatDsmPhotoLaser mode;
    mode.DrawPolygon(Square(0, 0, 1000, 0));
    EXPECT_EQ(KpatDumpPrimitives(), "polygon v0 n4: p(0,0) p(0,1000) p(1000,1000) p(1000,0)\n");
    // The corners stay where they were and each record carries half the pen, 100, as its rounding
    // radius. Unlike the aperture mode, nothing is inset.
    mode.DrawPolygon(Square(0, 0, 1000, 200));
    EXPECT_EQ(KpatDumpPrimitives(), "polygon v0 n4: r(0,0,r100) r(0,1000,r100) r(1000,1000,r100) r(1000,0,r100)\n");
}

TEST_F(PhotoLaser, SurfacesWriteOutlineAndWindows)
{
    KpatDsmPhotoLaser mode;
    KpatSurface surface(Square(0, 0, 1000));
    for (const int x : {100, 600}) {
        KpatPolygon hole = Square(x, 100, 200);
        // Windows run against the outline's direction, so the clockwise square is reversed before
        // it is added. In the stream the outline has value 0 and the windows value 1.
        hole.Reverse();
        surface.AddNewWindow(hole);
    }
    mode.DrawSurface(surface);
    EXPECT_EQ(Kinds(), "1/0 1/1 1/1");
    surface.penWidth = 100;
    mode.DrawSurface(surface);
    EXPECT_EQ(Kinds(), "1/0 1/1 1/1");
}

TEST_F(PhotoLaser, RectanglesTouchTheirSidesWithCornersOfHalfThePen)
{
    struct Case {
        std::int32_t pen;
        const char* first;
    };
    for (const Case c : {Case{100, "polygon v0 n12: a("}, Case{0, "polygon v0 n4: p(-500,-300)"}}) {
        KpatDsmPhotoLaser mode;
        mode.DrawRectangle(Board(1000, 600, c.pen));
        EXPECT_EQ(KpatDumpPrimitives().substr(0, std::string(c.first).size()), c.first) << KpatDumpPrimitives();
        const StreamRecord r = ReadStream()[0];
        // The division is done in integers, so pen 100 gives radius 50 and pen 0 gives 0. Each
        // rounded corner loses (1 - pi/4) * r * r. For pen 100 the four lose about 2146, leaving
        // an area of about 597854.
        const double radius = (c.pen + 1) / 2;
        EXPECT_NEAR(KpatPolygon(r.vertices.data(), static_cast<int>(r.vertices.size())).Area(),
                    600000 - (4 - std::numbers::pi) * radius * radius, 2.0);
    }
    KpatDsmPhotoLaser mode;
    // An odd pen rounds up: (101 + 1) / 2 = 51.
    mode.DrawRectangle(Board(1000, 600, 101));
    EXPECT_EQ(ReadStream()[0].vertices[0].width, 51);
}

TEST_F(PhotoLaser, TracesAreCentreLinesInRuns)
{
    KpatDsmPhotoLaser mode;
    // The repeated first point is dropped, so five points give four. The records carry no width,
    // since this mode writes centre lines.
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(0, 0, 20), Point(100, 0, 20), Point(200, 0, 20), Point(300, 0, 20)}));
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n4: p(0,0) p(100,0) p(200,0) p(300,0)\n");
    std::vector<KpatVertex> records{Point(-500, 0, 20)};
    // The run goes on through the arc: one point and the arc's three records make a single
    // polyline of four.
    AppendArc(records, KgeoArc(KgeoPoint{0, 0}, KgeoPoint{500, 500}, KgeoPoint{1000, 0}), 20, 20);
    mode.DrawPolyline(Track(records));
    EXPECT_EQ(KpatDumpPrimitives().substr(0, 28), "polyline v0 n4: p(-500,0) a(") << KpatDumpPrimitives();
    mode.Enter();
    // Twice the tip radius is 200, 4 more than the width 196, and still one stroke is drawn. It
    // runs the full direction vector to 2000, not the fillet's length of 1000.
    mode.DrawFillet(Teardrop(100, 196));
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(2000,0)\n");
}

TEST_F(Tone, LinesAreRectanglesWithRoundEnds)
{
    KpatDsmTone mode;
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20)}));
    // A line of width 20 is a circle at each end and a rectangle between them, the circles having
    // radius 10.
    EXPECT_EQ(Kinds(), "2/0 1/0 2/0");
    EXPECT_EQ(ReadStream()[0].data[2], 10);
    // With option 0x10 the circles are left out and the rectangle is lengthened by half the width
    // at both ends, from -10 to 1010.
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(1000, 0, 20)}, 0x10));
    EXPECT_EQ(KpatDumpPrimitives(), "polygon v0 n4: p(-10,-10) p(-10,10) p(1010,10) p(1010,-10)\n");
    mode.DrawPolyline(Track({Point(0, 0, 20), Point(500, 0, 20), Point(1000, 0, 20)}));
    EXPECT_EQ(Kinds(), "2/0 1/0 2/0 1/0 2/0") << "one circle at the shared vertex";
}

TEST_F(Tone, AreasAreFilledAndTheirPenCornersRounded)
{
    KpatDsmTone mode;
    KpatSurface surface(Square(0, 0, 1000));
    KpatPolygon hole = Square(300, 300, 200);
    hole.Reverse();
    surface.AddNewWindow(hole);
    mode.DrawSurface(surface);
    EXPECT_EQ(Kinds(), "1/0") << "the outline only";
    mode.DrawPolygon(Square(0, 0, 1000, 100));
    // The polygon's fill is followed by one circle for each of its four corners.
    EXPECT_EQ(Kinds(), "1/0 2/0 2/0 2/0 2/0");
    KpatPolygon disc(KgeoCircle({0, 0}, 300));
    mode.DrawPolygon(disc);
    EXPECT_EQ(Kinds().substr(0, 3), "2/0") << "a whole circle is a circle record\n" << KpatDumpPrimitives();
}

TEST_F(Tone, TaperedArcsAndFillets)
{
    KpatDsmTone mode;
    std::vector<KpatVertex> records;
    AppendArc(records, KgeoArc(KgeoPoint{0, 0}, KgeoPoint{500, 500}, KgeoPoint{1000, 0}), 40, 80);
    // This point repeats the arc's end and adds no record of its own. The widths 40 and 80 give
    // end circles of radius 20 and 40 around one tapered polygon.
    records.push_back(Point(1000, 0, 80));
    mode.DrawPolyline(Track(records));
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(Kinds(), "2/0 1/0 2/0") << KpatDumpPrimitives();
    EXPECT_EQ(r[0].data[2], 20);
    EXPECT_EQ(r[2].data[2], 40);

    // A straight fillet whose length equals its reach gives no middle triangle (its construction would
    // divide by zero) and only finite records.
    for (const std::int32_t length : {290, 600}) {
        KpatFillet f = Teardrop(300, 20);
        f.length = length;
        mode.Enter();
        mode.DrawToneFillet(f);
        for (const StreamRecord& rec : ReadStream()) {
            for (const KpatVertex& v : rec.vertices)
                EXPECT_LT(std::abs(v.x), 100000) << length;
        }
    }
}

}  // namespace
