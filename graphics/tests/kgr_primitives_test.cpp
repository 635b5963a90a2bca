// The window device's primitives and records as pixels on a 16 x 16 window without planes: circle records
// at their smallest, line styles, hatches, polygon sets with holes, clipping of records far outside the
// view, and bad input that must be cut or refused rather than crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_polygon.h"
#include "graphics/kgr_records.h"
#include "graphics/tests/kgr_test_window.h"

namespace {

class KgrPrimitivesTest : public testing::Test {
protected:
    void SetUp() override { t_.window.SetColor(1); }
    KgrTestWindow t_{16, 16, 0};
    KgrXWindow& w_ = t_.window;
};

TEST_F(KgrPrimitivesTest, CircleRecordsAtTheirSmallest)
{
    w_.DrawCircleRecord(KgrCircle({2, 13}, 0));    // a pixel (world y 13 is device row 3)
    w_.DrawCircleRecord(KgrCircle({6, 13}, 1));    // hollow: the five-point outline, 3 x 3
    w_.SetFillPattern(1);
    w_.DrawCircleRecord(KgrCircle({11, 13}, 1));   // solid: a 2 x 2 box
    w_.FillCircle(KgeoCircle({3, 8}, 1));          // device radius 1 at pixel (3, 8): a 2 x 2 square
    EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(0, 17 * 10), Rows({
                                                            "................",
                                                            "................",
                                                            ".....###..##....",
                                                            "..#..#.#..##....",
                                                            ".....###........",
                                                            "................",
                                                            "................",
                                                            "..##............",
                                                            "..##............",
                                                            "................",
                                                        }));
}

TEST_F(KgrPrimitivesTest, DashesCarryOverTheVertices)
{
    w_.SetLineStyle(1);   // 10 on, 3 off
    const KgeoPoint path[3] = {{0, 1}, {7, 1}, {15, 1}};
    w_.DrawPolyline(path, 3);
    EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(17, 17), "##########...##.\n");
}

TEST_F(KgrPrimitivesTest, DottedStyleTwoPaintsThroughItsBrush)
{
    KgrDashTable table;
    const std::uint32_t dots[3] = {0, 3, 1};
    table.SetStylePattern(2, dots);
    w_.SetDashTable(table);
    w_.SetLineStyle(2);
    w_.SetColor(kRed);
    w_.DrawLine({0, 1}, {13, 1});                     // horizontal: every fourth pixel from x = 0
    w_.DrawLine({2, 4}, {2, 12});                     // vertical: every fourth pixel from its start
    const KgeoPoint slanted[3] = {{5, 4}, {9, 8}, {13, 8}};
    w_.DrawPolyline(slanted, 3);                      // a slanted first segment is drawn too
    // Slanted segments take the dotted pen (on, off), axis-parallel ones the brush from their own row.
    EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(0, 17 * 10), Rows({
                                                            "................",
                                                            "R...R...R...R...",
                                                            "................",
                                                            "................",
                                                            "..R..R..........",
                                                            "................",
                                                            ".......R........",
                                                            "................",
                                                            "..R.........R...",
                                                            "................",
                                                        }));
}

TEST_F(KgrPrimitivesTest, HatchesAndTheirSolidFallback)
{
    const KgeoPoint square[4] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    w_.SetFillPattern(2);
    w_.SetDashPitchMode(0);
    w_.SetDashPitch(3);
    w_.SetPatternOutline(0);
    w_.DrawPolygon(square, 4);
    // Scan lines every 3 rows from the polygon's first row: row 1 only touches the top edge (no crossing),
    // rows 4 and 7 are hatched, each line without its last pixel.
    std::string art = ArtOfCanvas(t_.canvas);
    EXPECT_EQ(art.substr(17, 17 * 7), Rows({
                                          "................",
                                          "................",
                                          "................",
                                          ".########.......",
                                          "................",
                                          "................",
                                          ".########.......",
                                      }));
    w_.SetDashPitch(1);   // a pitch of a pixel or less fills solid
    const KgeoPoint other[4] = {{10, 10}, {14, 10}, {14, 14}, {10, 14}};
    w_.DrawPolygon(other, 4);
    art = ArtOfCanvas(t_.canvas);
    EXPECT_EQ(art.substr(17 * 12, 17), "..........#####.\n");
}

TEST_F(KgrPrimitivesTest, SolidRingWithAHoleLeavesTheHoleEmpty)
{
    w_.SetFillPattern(1);
    KgrPolygonSet set;
    const KgeoPoint outer[4] = {{1, 1}, {14, 1}, {14, 14}, {1, 14}};
    const KgeoPoint hole[4] = {{5, 5}, {5, 10}, {10, 10}, {10, 5}};
    set.AddRing(outer, 4);
    set.AddRing(hole, 4);
    w_.FillPolygons(set);
    const std::string art = ArtOfCanvas(t_.canvas);
    for (int y = 6; y <= 9; ++y)
        EXPECT_EQ(art.substr(static_cast<std::size_t>(17 * y), 17), ".#####....#####.\n") << y;
    EXPECT_EQ(art.substr(17 * 3, 17), ".##############.\n");
}

TEST_F(KgrPrimitivesTest, RecordsFarOutsideAreCutBeforeMapping)
{
    // A line whose two ends lie far outside, crossing the view: drawn between the crossings.
    w_.DrawLineRecord(KgrLine({-1000000, 8}, {1000000, 8}));
    EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(17 * 8, 17), "################\n");
    // A solid box far larger than the view is cut and fills the window.
    w_.SetFillPattern(1);
    w_.DrawBoxRecord(KgrBox(-500000000, -500000000, 1000000000, 1000000000));
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(static_cast<std::size_t>(17 * y), 17), "################\n");
}

// A solid box record fills the pixels its ring covers by the fill rule: its left and top rows of pixels,
// not its right and bottom ones; across the window's edge only what is inside.
TEST_F(KgrPrimitivesTest, SolidBoxRecordsCoverTheirRingsInside)
{
    w_.SetFillPattern(1);
    w_.DrawWorldBox(KgeoBox(2, 3, 7, 9));      // pixels x 2..6, y 7..12
    w_.DrawWorldBox(KgeoBox(-3, 12, 4, 30));   // pixels x 0..3, y up to 3
    EXPECT_EQ(ArtOfCanvas(t_.canvas).substr(0, 17 * 14), Rows({
        "####............",
        "####............",
        "####............",
        "####............",
        "................",
        "................",
        "................",
        "..#####.........",
        "..#####.........",
        "..#####.........",
        "..#####.........",
        "..#####.........",
        "..#####.........",
        "................",
    }));
}

// Bad input: huge point counts and coordinates at the 32-bit limits are drawn or cut, never overrun.
TEST_F(KgrPrimitivesTest, HugeListsAndLimitCoordinates)
{
    std::vector<KgeoPoint> star;
    for (int i = 0; i < 65535; ++i) {
        const double a = i * 2.39996;   // golden-angle steps: a polygon that crosses itself everywhere
        const double r = i % 2 ? INT32_MAX : 5.0;
        star.push_back({static_cast<std::int32_t>(std::clamp(8 + r * std::cos(a), -2147483648.0, 2147483647.0)),
                        static_cast<std::int32_t>(std::clamp(8 + r * std::sin(a), -2147483648.0, 2147483647.0))});
    }
    w_.SetFillPattern(1);
    w_.DrawPolygonRecord(star.data(), static_cast<int>(star.size()));
    w_.DrawFigurePolygon(KgeoPolygon(star.data(), static_cast<int>(star.size())));
    w_.SetLineWidth(5);
    w_.SetWideLineMode(1);
    w_.SetAuxLineMode(1);
    w_.DrawPolylineRecord(star.data(), -static_cast<int>(star.size()));
    w_.DrawPolylineRecord(star.data(), static_cast<int>(star.size()));
    w_.SetFillPattern(2);   // hatches do real work per crossing: a shorter list keeps the test quick
    w_.DrawPolygonRecord(star.data(), 4096);
    w_.DrawCircleRecord(KgrCircle({INT32_MAX, INT32_MIN}, INT32_MAX));
    w_.DrawArcRecord(KgrArc({0, 0}, INT32_MAX, {INT32_MAX, 0}, {0, INT32_MAX}));
    w_.DrawDonutRecord(KgrDonut({8, 8}, INT32_MAX, INT32_MAX - 1));
    w_.DrawLineRecord(KgrLine({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}));
    w_.DrawBoxRecord(KgrBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(t_.At(8, 8), kGdiWhite);
    w_.SetLineWidth(INT32_MAX);   // the widest pen: its clip box is grown without overflow
    w_.DrawLineRecord(KgrLine({INT32_MIN, 8}, {INT32_MAX, 8}));
}

}  // namespace

namespace {

// A wide polyline's outline is not bounded by a fixed list: 20,000 vertices with round joins
// give an outline of far more than 16,384 points, all of it filled.
TEST_F(KgrPrimitivesTest, LongRoundJoinedPolylineKeepsItsWholeOutline)
{
    std::vector<KgeoPoint> zigzag;
    for (int i = 0; i < 20000; ++i)
        zigzag.push_back({i % 2 ? 12 : 3, 2 + (i * 12) / 20000});
    w_.SetFillPattern(1);
    w_.SetLineWidthMode(0);
    w_.SetLineWidth(3);
    w_.SetWideLineMode(1);
    w_.SetAuxLineMode(1);
    w_.DrawPolyline(zigzag.data(), static_cast<int>(zigzag.size()));
    EXPECT_EQ(t_.At(7, 8), kGdiWhite);   // between the turns: the last vertices' part is drawn too
    EXPECT_EQ(t_.At(7, 13), kGdiWhite);
    EXPECT_EQ(t_.At(7, 15), kGdiBlack);
}

// The inner corner of a join next to a segment one pixel long (squared length 1) lies sqrt(2) from the
// vertex: bevel and round joins truncate that distance to 1 and keep the corner, miter joins compare it
// whole and take the two offset points instead.
TEST(KgrWidePolylineJoins, InnerCornerDistanceIsTruncatedExceptInMiterJoins)
{
    const KgeoPoint path[3] = {{11, 7}, {11, 8}, {4, 9}};
    const struct {
        int join;
        std::string rows;   // device rows 7 to 10
    } cases[] = {
        {0, Rows({".......######...", "....#########...", "....########....", "....####........"})},
        {1, Rows({".......######...", "....#########...", "....#########...", "....####........"})},
        {2, Rows({"........#####...", "....#########...", "....#########...", "....#####......."})},
    };
    for (const auto& c : cases) {
        KgrTestWindow t(16, 12, 0);
        t.window.SetColor(1);
        t.window.SetFillPattern(1);
        t.window.SetLineWidth(2);
        t.window.SetWideLineMode(0);
        t.window.SetAuxLineMode(c.join);
        t.window.DrawPolyline(path, 3);
        EXPECT_EQ(ArtOfCanvas(t.canvas).substr(17 * 7, 17 * 4), c.rows) << "join style " << c.join;
    }
}

// Draws the shapes as wide polylines moved `dx` pixels right, filled solid in `colour` with round
// auxiliary lines.
void DrawPolylinesMoved(KgrXWindow& w, const std::vector<std::vector<KgeoPoint>>& shapes, int dx, int width,
                        int style, int colour)
{
    w.SetColor(colour);
    w.SetFillPattern(1);
    w.SetLineWidthMode(0);
    w.SetLineWidth(width);
    w.SetWideLineMode(style);
    w.SetAuxLineMode(1);
    for (const auto& shape : shapes) {
        std::vector<KgeoPoint> moved;
        for (const KgeoPoint& p : shape)
            moved.push_back({p.x + dx, p.y});
        w.DrawPolyline(moved.data(), static_cast<int>(moved.size()));
    }
}

// Round ends and joins of one shape, whole round-ended lines of one width and vector, and wide arcs of one
// shape are outlined once and then copied (their fill painted from the kept shape of the first): a copy
// lands on the same pixels as an outline of its own in a fresh window, in another colour, and where it
// crosses the window's edge (the kept shape cannot be painted there and the outline is filled).
TEST(KgrRoundEnds, RepeatedShapesDrawAsIfWalkedAfresh)
{
    const std::vector<std::vector<KgeoPoint>> shapes = {
        {{2, 4}, {20, 4}}, {{2, 10}, {14, 22}}, {{4, 26}, {21, 29}, {9, 13}}, {{22, 2}, {22, 28}}, {{5, 18}, {5, 18}}};
    struct Arc {
        KgeoPoint centre;
        int radius;
        double from, to;
    };
    const std::vector<Arc> arcs = {{{12, 14}, 9, 0.3, 2.3}, {{10, 16}, 3, 1.0, 5.5}, {{8, 12}, 12, 3.5, 4.1}};
    auto draw = [&](KgrXWindow& w, int dx, int width, int style, int colour) {
        DrawPolylinesMoved(w, shapes, dx, width, style, colour);
        for (const Arc& arc : arcs)
            w.DrawWorldArc(KgeoArc({arc.centre.x + dx, arc.centre.y}, arc.radius, arc.from, arc.to, 0));
    };
    for (const int width : {3, 7, 10}) {
        for (const int style : {0, 1, 2}) {
            for (const int dx : {32, 50}) {
                KgrTestWindow twice(64, 32, 0), once(64, 32, 0);
                draw(twice.window, 0, width, style, 1);
                draw(twice.window, dx, width, style, kRed);
                draw(once.window, dx, width, style, kRed);
                for (int y = 0; y < 32; ++y)
                    for (int x = 30; x < 64; ++x)
                        ASSERT_EQ(twice.At(x, y), once.At(x, y))
                            << "width " << width << " style " << style << " at " << dx << ": " << x << "," << y;
            }
        }
    }
}

// The round ends and joins of lines one to five pixels wide are kept by their end offsets alone, one walk
// to a slot: a walk kept for one radius or step count must not be taken for another with the same end
// offsets. Polylines and arcs drawn in one width and circle precision, then in another further along,
// land there on the pixels a fresh window gives the second alone.
TEST(KgrRoundEnds, SmallEndsOfAnotherWidthOrPrecisionWalkAfresh)
{
    const std::vector<std::vector<KgeoPoint>> shapes = {
        {{2, 4}, {20, 4}, {26, 9}}, {{2, 10}, {14, 22}, {3, 27}}, {{4, 26}, {21, 29}, {9, 13}, {10, 12}}, {{22, 2}, {23, 28}}};
    struct Pen {
        int width, precision;
    };
    auto draw = [&](KgrXWindow& w, int dx, const Pen& pen, int colour) {
        w.SetCirclePrecision(pen.precision);
        DrawPolylinesMoved(w, shapes, dx, pen.width, 1, colour);
        w.DrawWorldArc(KgeoArc({12 + dx, 14}, 9, 0.3, 2.3, 0));
    };
    const struct {
        Pen first, second;
    } cases[] = {{{3, 5}, {5, 5}}, {{5, 5}, {3, 5}}, {{4, 5}, {3, 5}}, {{5, 0}, {5, 5}}, {{5, 5}, {5, 0}}, {{3, 0}, {5, 0}}};
    for (const auto& c : cases) {
        KgrTestWindow twice(64, 32, 0), once(64, 32, 0);
        draw(twice.window, 0, c.first, 1);
        draw(twice.window, 34, c.second, kRed);
        draw(once.window, 34, c.second, kRed);
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x)
                ASSERT_EQ(twice.At(x, y), once.At(x, y)) << "width " << c.first.width << " precision " << c.first.precision
                                                         << " then width " << c.second.width << " precision "
                                                         << c.second.precision << ": " << x << "," << y;
    }
}

// Wide arcs whose directions differ by a little (so that most walk to the same points, some not) share the
// fill of an equal outline met before about another centre, and only of an equal one: each arc drawn after
// all the others of its width and style (not itself) lands on the pixels it has in a fresh window.
TEST(KgrRoundEnds, NearArcsShareOnlyEqualOutlines)
{
    const double starts[] = {0.3, 0.30004, 0.3001, 0.302, 0.31, 0.35, 1.2};
    auto draw = [](KgrXWindow& w, const KgeoPoint& centre, double start, int width, int style, int colour) {
        w.SetColor(colour);
        w.SetFillPattern(1);
        w.SetLineWidthMode(0);
        w.SetLineWidth(width);
        w.SetWideLineMode(style);
        w.DrawWorldArc(KgeoArc(centre, 11, start, start + 2.0, 0));
    };
    for (const int width : {3, 6}) {
        for (const int style : {0, 1, 2}) {
            for (const double start : starts) {
                KgrTestWindow after(64, 32, 0), once(64, 32, 0);
                for (const double other : starts)   // all but the arc itself: an equal outline is not its own
                    if (other != start)
                        draw(after.window, {14, 16}, other, width, style, 1);
                draw(after.window, {46, 15}, start, width, style, kRed);
                draw(once.window, {46, 15}, start, width, style, kRed);
                for (int y = 0; y < 32; ++y)
                    for (int x = 30; x < 64; ++x)
                        ASSERT_EQ(after.At(x, y), once.At(x, y))
                            << "width " << width << " style " << style << " start " << start << ": " << x << "," << y;
            }
        }
    }
}

// Arc records whose directions differ in the sixth decimal place or less: a wide arc kept for one is
// taken for the other only where no value of their walks lies between them and a rounding tie. Each pair
// puts the start's x offset of the outer (radius 12) or inner (radius 8) walk just past a tie, the second
// arc on the tie's other side or on the same side; the second, drawn after the first, lands on the
// pixels it has in a fresh window.
TEST(KgrRoundEnds, ArcsNearARoundingTieShareOnlyEqualWalks)
{
    const struct {
        double tie;       // where the start's x offset (radius times the direction) would round either way
        double radius;    // of the walk that meets it
        double past;      // the first arc's offset beyond the tie, in pixels
        double moved;     // the second's direction less the first's
    } cases[] = {
        {7.5, 12, 2e-5, -4e-6},   {7.5, 12, 2e-5, 1e-12},  {7.5, 12, 2e-5, 1e-6},  {7.5, 12, 3e-3, -3e-4},
        {4.5, 8, 1e-5, -3e-6},    {4.5, 8, 1e-5, 1e-12},   {-7.5, 12, -2e-5, 4e-6}, {-4.5, 8, -1e-5, 3e-6},
        {9.5, 12, 5e-5, -6e-6},   {2.5, 8, 4e-5, -6e-6},
    };
    auto draw = [](KgrXWindow& w, const KgeoPoint& centre, double startX, int colour) {
        KgrArc arc;
        arc.cx = centre.x;
        arc.cy = centre.y;
        arc.radius = 10;
        const double a = std::acos(startX);
        arc.startX = startX;
        arc.startY = std::sin(a);
        arc.endX = std::cos(a + 2.0);
        arc.endY = std::sin(a + 2.0);
        w.SetColor(colour);
        w.SetFillPattern(1);
        w.SetLineWidthMode(0);
        w.SetLineWidth(4);   // half width 2: walks of radius 12 and 8
        w.DrawArcRecord(arc);
    };
    for (const auto& c : cases) {
        for (const int style : {0, 1, 2}) {
            const double first = (c.tie + c.past) / c.radius;
            KgrTestWindow after(64, 32, 0), once(64, 32, 0);
            after.window.SetWideLineMode(style);
            once.window.SetWideLineMode(style);
            draw(after.window, {14, 16}, first, 1);
            draw(after.window, {46, 15}, first + c.moved, kRed);
            draw(once.window, {46, 15}, first + c.moved, kRed);
            for (int y = 0; y < 32; ++y)
                for (int x = 30; x < 64; ++x)
                    ASSERT_EQ(after.At(x, y), once.At(x, y)) << "tie " << c.tie << " radius " << c.radius << " moved "
                                                             << c.moved << " style " << style << ": " << x << "," << y;
        }
    }
}

}  // namespace

namespace {

TEST_F(KgrPrimitivesTest, StyleFourIsAThreePixelPenWithTheFirstDash)
{
    w_.SetLineStyle(4);   // the dash table's first pattern: 10 on, 3 off
    w_.SetLineWidth(9);   // the width does not matter to style 4
    w_.DrawLine({0, 12}, {15, 12});
    const std::string art = ArtOfCanvas(t_.canvas);   // device row 12, one pixel either side
    EXPECT_EQ(art.substr(17 * 11, 17 * 3), Rows({
                                              "##########...##.",
                                              "##########...##.",
                                              "##########...##.",
                                          }));
}

TEST_F(KgrPrimitivesTest, HatchedRingLeavesItsHoleEmpty)
{
    w_.SetFillPattern(3);   // cross-hatch: lines at 0 and 90 degrees
    w_.SetDashPitchMode(0);
    w_.SetDashPitch(2);
    w_.SetPatternOutline(0);
    KgrPolygonSet set;
    const KgeoPoint outer[4] = {{0, 0}, {15, 0}, {15, 15}, {0, 15}};
    const KgeoPoint hole[4] = {{5, 5}, {5, 10}, {10, 10}, {10, 5}};
    set.AddRing(outer, 4);
    set.AddRing(hole, 4);
    w_.FillPolygons(set);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            EXPECT_EQ(t_.At(x, y), kGdiBlack) << x << "," << y;
    EXPECT_EQ(t_.At(2, 2), kGdiWhite);
    EXPECT_EQ(t_.At(12, 12), kGdiWhite);
}

// The window keeps the scratch of polygon-set fills from set to set, and drops a solid polygon's repeated
// points as it converts them for the raster engine: a set of three rings, then one of two, then a polygon
// with repeated points, drawn in turn on one window in three colours, each cover the pixels a fresh window
// gives them (the polygon without its repeats), and nothing of one is drawn again with the next. The
// repeats themselves change no pixel here (a zero-length edge covers nothing): this shows the kept scratch
// shrinking and being replaced, not the drop.
TEST(KgrPolygonFills, EachDrawsAsOnAFreshWindow)
{
    using Rings = std::vector<std::vector<KgeoPoint>>;
    const Rings threeRings = {{{1, 1}, {22, 1}, {22, 22}, {1, 22}},
                              {{4, 4}, {4, 9}, {9, 9}, {9, 4}},
                              {{12, 12}, {18, 12}, {18, 19}, {12, 19}}};
    const Rings twoRings = {{{25, 2}, {46, 2}, {46, 21}, {25, 21}}, {{30, 6}, {40, 6}, {40, 16}, {30, 16}}};
    const std::vector<KgeoPoint> repeated = {{3, 26}, {3, 26}, {20, 27}, {20, 27}, {20, 27}, {12, 38}, {40, 30}, {3, 26}};
    const std::vector<KgeoPoint> plain = {{3, 26}, {20, 27}, {12, 38}, {40, 30}, {3, 26}};
    auto fill = [](KgrXWindow& w, int colour, const Rings& rings) {
        w.SetColor(colour);
        w.SetFillPattern(1);
        KgrPolygonSet set;
        for (const auto& ring : rings)
            set.AddRing(ring.data(), static_cast<int>(ring.size()));
        w.FillPolygons(set);
    };
    auto polygon = [](KgrXWindow& w, const std::vector<KgeoPoint>& points) {
        w.SetColor(kBlue);
        w.SetFillPattern(1);
        w.DrawPolygon(points.data(), static_cast<int>(points.size()));
    };
    KgrTestWindow all(48, 40, 0), first(48, 40, 0), second(48, 40, 0), third(48, 40, 0);
    fill(all.window, 1, threeRings);
    fill(all.window, kRed, twoRings);
    polygon(all.window, repeated);
    fill(first.window, 1, threeRings);
    fill(second.window, kRed, twoRings);
    polygon(third.window, plain);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 48; ++x) {
            const KgrTestWindow& fresh = y >= 24 ? third : x < 24 ? first : second;
            ASSERT_EQ(all.At(x, y), fresh.At(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(all.At(6, 6), kGdiBlack);   // the holes
    EXPECT_EQ(all.At(35, 10), kGdiBlack);
    for (const KgeoPoint& inside : {KgeoPoint{2, 2}, KgeoPoint{28, 4}, KgeoPoint{25, 31}})
        EXPECT_NE(all.At(inside.x, inside.y), kGdiBlack) << inside.x << "," << inside.y;
}

// The scratch of polygon-set fills keeps its room from set to set while the sets are of ordinary size, and
// gives it back after a set above its bound: a small set after a huge one leaves no more than the bound.
TEST(KgrPolygonFills, SetScratchGivesBackTheRoomOfAHugeSet)
{
    auto fill = [](KgrXWindow& w, const std::vector<std::vector<KgeoPoint>>& rings) {
        w.SetColor(1);
        w.SetFillPattern(1);
        KgrPolygonSet set;
        for (const auto& ring : rings)
            set.AddRing(ring.data(), static_cast<int>(ring.size()));
        w.FillPolygons(set);
    };
    const std::vector<std::vector<KgeoPoint>> small = {{{1, 1}, {22, 1}, {22, 22}, {1, 22}},
                                                       {{4, 4}, {4, 9}, {9, 9}, {9, 4}}};
    std::vector<KgeoPoint> outline;   // a box's outline of many points (most the same pixel)
    constexpr int kPerSide = 50000;
    const std::pair<KgeoPoint, KgeoPoint> sides[] = {{{0, 0}, {1, 0}},
                                                     {{kPerSide, 0}, {0, 1}},
                                                     {{kPerSide, kPerSide}, {-1, 0}},
                                                     {{0, kPerSide}, {0, -1}}};   // (first point, step)
    for (const auto& [from, step] : sides) {
        for (int i = 0; i < kPerSide; ++i)
            outline.push_back({(from.x + step.x * i) * 30 / kPerSide, (from.y + step.y * i) * 30 / kPerSide});
    }
    KgrTestWindow t(48, 40, 0);
    fill(t.window, small);
    const std::size_t ordinary = t.window.SetScratchBytes();
    EXPECT_GT(ordinary, 0u);
    fill(t.window, small);
    EXPECT_EQ(t.window.SetScratchBytes(), ordinary);   // kept, not made again
    fill(t.window, {outline, small[1]});
    EXPECT_NE(t.At(20, 20), kGdiBlack);   // the huge set drawn, its hole left
    EXPECT_EQ(t.At(6, 6), kGdiBlack);
    fill(t.window, small);
    EXPECT_LE(t.window.SetScratchBytes(), KgrXWindow::kSetScratchBound);
    EXPECT_GT(t.window.SetScratchBytes(), 0u);
}

}  // namespace
