// Square holes, thermal lands, board rectangles and dimension texts.
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/kgeo_box.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Directions are integer vectors whose unit length is 2^30, which still fits in an int32, so
// (kUnit, 0) points along +x and (0, kUnit) along +y.
constexpr std::int32_t kUnit = 1 << 30;

TEST_F(PatternTest, SquareHoleOutlines)
{
    struct Case {
        const char* name;
        std::int32_t radius;
        int records;
        int clockwise;
        double area;
    };
    // The record counts fit one extra record per arc: 8 end points plus 4 corner arcs give 12, and
    // 4 end points plus 2 half circles give 6. Rounding with radius 20 swaps four 20 by 20 squares
    // for one full disc, a loss of about 343. At radius 50, half the height, the short sides
    // vanish and a 100 by 100 square with two half discs remains.
    const Case cases[] = {
        {"sharp", 0, 4, 1, 200.0 * 100},
        {"rounded corners", 20, 12, 0, 200.0 * 100 - 400 * (4 - kPi)},
        {"oblong", 50, 6, 0, 100.0 * 100 + kPi * 50 * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatSquareHole hole({0, 0}, KgeoEVector::FromComponents(kUnit, 0), 200, 100, c.radius);
        const auto outline = hole.ToPolygon();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->VertexCount(), c.records);
        EXPECT_EQ(outline->IsClockwise(), c.clockwise);
        EXPECT_NEAR(outline->Area(), c.area, 2e-3 * c.area);
        // The hole figure itself reports zero area; only the polygon made from it carries one.
        EXPECT_EQ(hole.Area(), 0.0);
    }
    const KpatSquareHole sharp({0, 0}, KgeoEVector::FromComponents(kUnit, 0), 200, 100, 0);
    const auto outline = sharp.ToPolygon();
    // The corners run from lower right to lower left, upper left and upper right, which is the
    // clockwise sense the first case expects.
    EXPECT_EQ(outline->VertexPoint(0), (KgeoPoint{100, -50}));
    EXPECT_EQ(outline->VertexPoint(1), (KgeoPoint{-100, -50}));
    EXPECT_EQ(outline->VertexPoint(2), (KgeoPoint{-100, 50}));
    EXPECT_EQ(outline->VertexPoint(3), (KgeoPoint{100, 50}));
    // A direction of pi/2 turns the outline by a quarter turn.
    const KpatSquareHole turned({0, 0}, KgeoEVector::FromComponents(0, kUnit), 200, 100, 0);
    EXPECT_EQ(BoxOf(turned), Box(-50, -100, 50, 100));
    // The width of 200 now lies along y, so y = 90 is within the half width of 100; unturned, the
    // half height of 50 would exclude it. The next check measures 150 - 100 = 50.
    EXPECT_EQ(turned.ContainsPoint({0, 90}), 1);
    EXPECT_EQ(turned.DistanceToPoint({0, 150}), 50);
}

TEST_F(PatternTest, SquareHoleTransformsAndEquality)
{
    KpatSquareHole hole({10, 20}, KgeoEVector::FromComponents(kUnit, 0), 200, 100, 5);
    KpatSquareHole x = hole, y = hole;
    // MirrorX negates x and MirrorY negates y. A direction along +x has no y part, so only the x
    // mirror reverses it.
    x.MirrorX({0, 0});
    y.MirrorY({0, 0});
    EXPECT_EQ(x.direction, KgeoEVector::FromComponents(-kUnit, 0));
    EXPECT_EQ(y.direction, hole.direction);
    EXPECT_EQ(x.centre, (KgeoPoint{-10, 20}));
    KpatSquareHole other = hole;
    EXPECT_EQ(hole.IsEqual(other), 1);
    other.height = 101;
    EXPECT_EQ(hole.IsEqual(other), 0);
    // A quarter turn about the origin maps (x, y) to (-y, x), so the centre (10, 20) goes to (-20,
    // 10) and the direction turns with it.
    hole.Rotate(kPi / 2, {0, 0});
    EXPECT_EQ(hole.direction, KgeoEVector::FromComponents(0, kUnit));
    EXPECT_EQ(hole.centre, (KgeoPoint{-20, 10}));
}

// Works for round and square lands because both expose the same fields. The angle argument is a
// code, not degrees or radians: 0 puts a spoke on +x and 1 turns the spokes by 45 degrees.
template <typename Land>
Land MakeLand(std::int32_t outer, std::int32_t inner, std::int32_t width, std::int16_t count, std::int16_t angle)
{
    Land land;
    land.centre = {0, 0};
    land.radius = outer;
    land.inner = inner;
    land.spokeWidth = width;
    land.spokeCount = count;
    land.spokeAngle = angle;
    return land;
}

TEST_F(PatternTest, RoundThermalLandPieces)
{
    // Meeting radius a = 100 / sin(pi / 4) = 141.4.
    const auto sectors = MakeLand<KpatThrmRndLand>(1000, 600, 200, 4, 0);
    KpatThermalLand::Pieces pieces;
    EXPECT_EQ(sectors.CopperPieces(pieces), 4);
    ASSERT_NE(pieces[0], nullptr);
    // A ring sector has four end points and two arcs, with one more record for each arc, hence 6.
    EXPECT_EQ(pieces[0]->VertexCount(), 6);
    // The first piece lies between the spokes on +x and +y. Each spoke covers 100 units either
    // side of its axis, so the copper starts at 100; the bound of 99 leaves one unit for rounding.
    const KgeoBoxRep first = BoxOf(*pieces[0]);
    EXPECT_GE(first.x1, 99);
    EXPECT_GE(first.y1, 99);
    EXPECT_EQ(sectors.ContainsPoint({700, 700}), 1);
    EXPECT_EQ(sectors.ContainsPoint({800, 50}), 0);   // on a spoke
    EXPECT_EQ(sectors.ContainsPoint({300, 300}), 0);  // in the hole
    // With an inner radius of 100 the spoke edges meet in the copper: slices with their tip at a.
    const auto slices = MakeLand<KpatThrmRndLand>(1000, 100, 200, 4, 0);
    slices.CopperPieces(pieces);
    ASSERT_NE(pieces[0], nullptr);
    // The edges x = 100 and y = 100 cross 141.4 from the centre, beyond the inner radius of 100,
    // so the slice ends in a point and has no inner arc.
    EXPECT_EQ(pieces[0]->VertexPoint(0), (KgeoPoint{100, 100}));
    // Spokes so wide that a > R: no copper at all.
    const auto none = MakeLand<KpatThrmRndLand>(1000, 100, 1600, 4, 0);
    // The return value counts the gaps between spokes, not the polygons made: here a = 800 /
    // sin(pi / 4) = 1131 exceeds 1000, yet the result is still 4. Callers must test each entry for
    // null.
    EXPECT_EQ(none.CopperPieces(pieces), 4);
    EXPECT_EQ(pieces[0], nullptr);
    EXPECT_EQ(none.ContainsPoint({700, 700}), 0);
    EXPECT_EQ(none.DistanceToPoint({700, 700}), KgeoNoDistance);
}

TEST_F(PatternTest, ThermalLandSpokesAndMembers)
{
    auto land = MakeLand<KpatThrmRndLand>(1000, 600, 200, 4, 1);   // spokes turned by 45 degrees
    KpatThermalLand::Spokes spokes;
    ASSERT_EQ(land.SpokePolygons(spokes), 4);
    KgeoPoint axisEnd = *spokes[0].PointAt(1);
    EXPECT_NEAR(std::atan2(axisEnd.y, axisEnd.x), kPi / 4, 0.2);
    // Rotating by 0.3 radians leaves the spoke code as it was, so a small free turn does not show
    // in the spokes.
    land.Rotate(0.3, {0, 0});
    EXPECT_EQ(land.spokeAngle, 1);
    const auto square = MakeLand<KpatThrmSqrLand>(1000, 600, 200, 4, 0);
    EXPECT_EQ(BoxOf(square), BoxOf(land));
    ASSERT_EQ(square.SpokePolygons(spokes), 4);
    // 1414 is 1000 * sqrt(2), the distance from the centre to the square's corner. The spoke has
    // that length even along +x, where the side is only 1000 away.
    EXPECT_EQ(spokes[0].PointAt(1)->x, 1414);
    EXPECT_DOUBLE_EQ(square.Area(), kPi * (1000.0 * 1000 - 600.0 * 600));
    auto wider = square;
    wider.spokeWidth = 300;
    // IsEqual and Differs are not opposites: lands that differ only in spoke width, 200 against
    // 300, count as equal, and only Differs notices the change.
    EXPECT_EQ(square.IsEqual(wider), 1);
    EXPECT_EQ(square.Differs(wider), 1);
    EXPECT_EQ(square.Differs(square), 0);
}

TEST_F(PatternTest, SquareThermalLandPieces)
{
    // Diagonal spokes: the copper lies along the axes.
    const auto diagonal = MakeLand<KpatThrmSqrLand>(1000, 600, 200, 4, 1);
    EXPECT_EQ(diagonal.ContainsPoint({800, 0}), 1);
    EXPECT_EQ(diagonal.ContainsPoint({800, 800}), 0);
    EXPECT_EQ(diagonal.ContainsPoint({950, 300}), 1);   // outside the round land, inside the square
    EXPECT_EQ(diagonal.ContainsPoint({100, 0}), 0);     // in the hole
    // One spoke along +x: the square annulus less the spoke.
    const auto single = MakeLand<KpatThrmSqrLand>(1000, 600, 200, 1, 0);
    KpatThermalLand::Pieces pieces;
    EXPECT_EQ(single.CopperPieces(pieces), 1);
    ASSERT_NE(pieces[0], nullptr);
    // The slot opens the annulus into one C-shaped outline: four outer corners, four inner corners
    // and four points where the spoke's edges cut the two squares.
    EXPECT_EQ(pieces[0]->VertexCount(), 12);
    EXPECT_EQ(single.ContainsPoint({800, 0}), 0);
    EXPECT_EQ(single.ContainsPoint({-800, 0}), 1);
}

TEST_F(PatternTest, SpokeCountsAreBoundAndALandWithoutSpokesIsItsRing)
{
    // Counts are clamped to the range 0 to 8, so a negative count ends as a land without spokes.
    EXPECT_EQ(KpatThermalLand::BoundSpokeCount(9), 8);
    EXPECT_EQ(KpatThermalLand::BoundSpokeCount(-3), 0);
    EXPECT_EQ(KpatThermalLand::BoundSpokeCount(5), 5);
    const auto round = MakeLand<KpatThrmRndLand>(1000, 600, 200, 0, 0);
    EXPECT_EQ(round.ContainsPoint({800, 0}), 1);
    EXPECT_EQ(round.ContainsPoint({300, 0}), 0);
    EXPECT_EQ(round.DistanceToPoint({1200, 0}), 200);
    const auto square = MakeLand<KpatThrmSqrLand>(1000, 600, 200, 0, 0);
    // This point is 1343 from the centre, outside a circle of radius 1000, so it shows that the
    // ring follows the square outline.
    EXPECT_EQ(square.ContainsPoint({950, 950}), 1);
    EXPECT_EQ(square.ContainsPoint({300, 300}), 0);
}

TEST_F(PatternTest, BoardRectangleGeometry)
{
    KpatRectangle r(KgeoRectangle({0, 0}, 1000, 600, 0.0));
    // The pen width rounds the corners with a radius of half its value, 100, without growing the
    // box. The corners lose 40000 - pi * 100 * 100, about 8584, which leaves an area of about
    // 591416.
    r.penWidth = 200;
    EXPECT_DOUBLE_EQ(r.Area(), 600000.0 - 40000.0 * (1 - kPi / 4));
    EXPECT_EQ(BoxOf(r), Box(-500, -300, 500, 300));
    // The corner disc is centred on (400, 200) with radius 100. This point is about 134 from that
    // centre and so outside, while (450, 250) below is about 71 from it and inside.
    EXPECT_EQ(r.ContainsPoint({495, 295}), 0);   // in the box's corner, outside the corner disc
    EXPECT_EQ(r.ContainsPoint({400, 300}), 1);   // on the inner rectangle's edge
    EXPECT_EQ(r.ContainsPoint({450, 250}), 1);
    const KgeoPoint line[2] = {{0, 0}, {400, 200}};
    EXPECT_EQ(r.ContainsPolyline(line, 2), 1);
    EXPECT_EQ(r.DistanceToPoint({800, 0}), 300);
    // A turn of half a degree is a turn (compared with the angle tolerance, not in whole degrees).
    KpatRectangle turned = r;
    turned.angle = 0.5 * kPi / 180;
    EXPECT_TRUE(turned.IsRotated());
    EXPECT_EQ(turned.IsEqual(r), 0);
    // The tolerance lies between this angle and the half degree above, 0.0087 radians. Below it
    // the rectangle counts as unturned and equal to the original.
    turned.angle = 1e-6;
    EXPECT_FALSE(turned.IsRotated());
    EXPECT_EQ(turned.IsEqual(r), 1);
    // A rectangle without width measures as its centre.
    KpatRectangle flat(KgeoRectangle({10, 10}, 0, 600, 0.0));
    // The offset (3, 4) gives 5. Measured to a vertical segment of height 600 at x = 10, the
    // distance would be 3.
    EXPECT_EQ(flat.DistanceToPoint({13, 14}), 5);
}

TEST_F(PatternTest, BoardRectangleFromASurface)
{
    KpatRectangle r;
    // Diagonals of different lengths: no rectangle.
    const KgeoPoint skew[4] = {{0, 0}, {1000, 0}, {1000, 600}, {0, 610}};
    // The diagonals measure about 1166 and 1171, so the 10 unit shift of one corner is enough to
    // be refused.
    EXPECT_EQ(r.SetFromPolygon(KpatSurface(skew, 4)), 0);
    // A width axis pointing straight up gives angle 0 with width and height swapped.
    const KgeoPoint upright[4] = {{0, 0}, {0, 1000}, {-600, 1000}, {-600, 0}};
    KpatSurface s(upright, 4);
    s.penWidth = 20;
    ASSERT_EQ(r.SetFromPolygon(s), 1);
    EXPECT_EQ(r.angle, 0.0);
    // The first side, from (0, 0) to (0, 1000), would be the width at a quarter turn; with the
    // angle brought to 0 its length becomes the height.
    EXPECT_EQ(r.width, 600);
    EXPECT_EQ(r.height, 1000);
    EXPECT_EQ(r.centre, (KgeoPoint{-300, 500}));
    EXPECT_EQ(r.penWidth, 20);
    // The painting angle stays relative through mirrors.
    r.SetPaintAngle(0.3);
    r.MirrorX({0, 0});
    // The x mirror turns an angle t into pi - t, and the y mirror after it negates that, giving
    // 0.3 - pi.
    EXPECT_NEAR(r.PaintAngle(), kPi - 0.3, 1e-6);
    r.MirrorY({0, 0});
    EXPECT_NEAR(r.PaintAngle(), 0.3 - kPi, 1e-6);
}

// Only the main text gets a string. The header length splits it: that many leading characters form
// the header and the rest the string proper.
KpatDimText DimText(const char* main, std::int32_t headerLength)
{
    KpatDimText t;
    t.main.characterWidth = 1000;
    t.main.characterHeight = 2000;
    t.main.SetString(main);
    t.main.origin = {0, 0};
    t.tailer.origin = {0, 0};
    t.tolerance.origin = {0, 0};
    t.headerLength = headerLength;
    return t;
}

TEST_F(PatternTest, DimensionTextStringsAndOrigins)
{
    KpatDimText t = DimText("ABCDEF", 2);
    EXPECT_STREQ(t.Header().Text(), "AB");
    EXPECT_STREQ(t.String().Text(), "CDEF");
    // A header length beyond the six characters empties both parts instead of being cut back to
    // the text's length.
    t.headerLength = 10;
    EXPECT_STREQ(t.Header().Text(), "");
    EXPECT_STREQ(t.String().Text(), "");
    t.headerLength = 2;
    const KgeoBoxRep block = BoxOf(t);
    struct Case {
        std::int32_t mode;
        std::uint8_t mirror;
        KgeoPoint origin;
    };
    // Mode 0 is the block's lower left corner, 5 its centre and 10 its upper right corner. The
    // added 1 rounds a half upwards, so edges at 0 and 7 give 4.
    const Case cases[] = {
        {0, 0, {block.x1, block.y1}},
        {5, 0, {(block.x1 + block.x2 + 1) / 2, (block.y1 + block.y2 + 1) / 2}},
        {10, 0, {block.x2, block.y2}},
        {0, 1, {block.x2, block.y1}},
    };
    for (const Case& c : cases) {
        KpatDimText m = t;
        // Writing the field directly moves the reported origin point and leaves the text in place;
        // SetOriginMode does the reverse.
        m.originMode = c.mode;
        m.main.mirrorFlags = c.mirror;
        if (c.mirror == 0) {
            EXPECT_EQ(m.Origin(), c.origin) << c.mode;
        } else {
            // The expected corner comes from the mirrored text's own box, and mode 0 then means
            // its lower right corner.
            const KgeoBoxRep mirrored = BoxOf(m);
            EXPECT_EQ(m.Origin(), (KgeoPoint{mirrored.x2, mirrored.y1}));
        }
    }
    int message = 0;
    EXPECT_STREQ(KpatOriginModeLabel(9, &message), "CENTER_UPPER");
    EXPECT_EQ(message, 57850);
    // The message number is optional, so null is accepted here.
    EXPECT_STREQ(KpatOriginModeLabel(3, nullptr), "LEFT_LOWER");
}

TEST_F(PatternTest, SetOriginModeKeepsTheOriginPoint)
{
    KpatDimText t = DimText("123", 0);
    const KgeoBoxRep block = BoxOf(t);
    const KgeoPoint kept = t.Origin();
    ASSERT_EQ(t.SetOriginMode(10), 1);
    EXPECT_EQ(t.Origin(), kept);
    // The upper right corner must land where the lower left one was, so the text moves left by the
    // block's width and down by its height. A block of 3000 by 2000 would put the main origin at
    // (-3000, -2000).
    EXPECT_EQ(t.main.origin, (KgeoPoint{-(block.x2 - block.x1), -(block.y2 - block.y1)}));
}

TEST_F(PatternTest, DimensionTextFrameAndEquality)
{
    // The settings are shared by the whole process and reached by reference, so a copy is kept and
    // put back; otherwise the frame would enlarge the text boxes of later tests.
    const KpatDimSettings saved = KpatProcessDimSettings();
    const KpatDimText t = DimText("42", 0);
    const KgeoBoxRep plain = BoxOf(t);
    KpatProcessDimSettings().textFrame = 1;
    KpatProcessDimSettings().textFrameMargin = 10000;
    KpatProcessDimSettings().lineWidth = 0;
    // The text is unchanged, so the box must read the settings at the time of the call. A margin
    // of 10000 on both sides adds 20000 each way, and the zero line width keeps the frame's pen
    // out of the sum.
    const KgeoBoxRep framed = BoxOf(t);
    KpatProcessDimSettings() = saved;
    EXPECT_EQ(framed.x2 - framed.x1, plain.x2 - plain.x1 + 20000);
    EXPECT_EQ(framed.y2 - framed.y1, plain.y2 - plain.y1 + 20000);
    KpatDimText same = DimText("42", 0);
    EXPECT_EQ(t.IsEqual(same), 1);
    same.tolerance.SetString("+0.1");
    EXPECT_EQ(t.IsEqual(same), 0);
    std::int16_t direction = -1;
    KpatSetTextDirection(&direction, 90);
    EXPECT_EQ(direction, 2);
    // The previous call left 2, so the 0 shows that an angle of 400 overwrites the direction and
    // does not leave the old value standing.
    KpatSetTextDirection(&direction, 400);
    EXPECT_EQ(direction, 0);
    KpatSetTextDirection(&direction, -45);
    EXPECT_EQ(direction, 0);
}

}  // namespace
