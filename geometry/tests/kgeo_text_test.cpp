// Text figures: the extent of a text box (with and without glyph advances), alignment, the outline
// polygon with frames, pen and reference base, transforms of the cell sizes and mirror state, strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "foundation/k_config.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"

namespace {

// width 10, height 20, spacing 2, pen 0, line gap 5, no font.
KgeoVectorText Text(const char* s, std::uint8_t alignment = 0, std::uint8_t reverse = 0)
{
    return KgeoVectorText({100, 200}, s, 10, 20, 2, 0, alignment, reverse, 5, 0, 0, 0, 0, 0);
}

// Takes the text's corners through OutlinePolygon and reduces them to a box the tests can compare
// whole. EXPECT is used because ASSERT needs a function returning void, so after a failure the box
// of whatever the polygon holds is still returned.
KgeoBoxRep Outline(const KgeoVectorText& t)
{
    KgeoPolygon polygon;
    EXPECT_EQ(t.OutlinePolygon(&polygon), 1);
    KgeoBoxRep box;
    polygon.BoundingBox(&box);
    return box;
}

TEST(KgeoTextTest, ExtentOfTwoLines)
{
    // A line of n one-byte characters is n * (10 + 2) - 2 wide, as no spacing follows the last
    // one: "ab" gives 22. Two lines are 2 * (20 + 5) - 5 = 45 high, with no gap after the last
    // line.
    const KgeoVectorText t = Text("ab\nc");
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(t.Extent(&w, &h), 1);
    EXPECT_EQ(w, 22);
    EXPECT_EQ(h, 45);
    int lines = 0, longest = 0;
    EXPECT_EQ(t.LineStats(&lines, &longest), 1);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(longest, 2);
    EXPECT_EQ(t.LineCount(), 2);
    EXPECT_EQ(t.Height(), 45);
    EXPECT_EQ(t.Width(), 22);
    EXPECT_EQ(t.MaxLineChars(), 2);

    const KgeoVectorText none = Text(nullptr);
    // Extent returns 0 here but still writes both sizes: the formulas with zero characters and
    // zero lines leave 0 - 2 and 0 - 5. Width() answers 0 for the same text, so the two are not
    // interchangeable without a string.
    EXPECT_EQ(none.Extent(&w, &h), 0);
    EXPECT_EQ(w, -2);
    EXPECT_EQ(h, -5);
    EXPECT_EQ(none.LineCount(), 0);
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.String(), nullptr);
    EXPECT_EQ(Text("").String(), nullptr);   // an empty text stores no string
}

TEST(KgeoTextTest, TwoByteCharactersAreTwiceAsWide)
{
    std::int32_t w = 0, h = 0;
    // The literal is split because a hex escape takes in every hex digit that follows, and 'A' is
    // one.
    Text("\x82\xa0" "A").Extent(&w, &h);
    EXPECT_EQ(w, (2 + 20) + (2 + 10) - 2);
    // The lead byte and its '\n' trail count as one wide character on the same line as 'A': 22 +
    // 12 - 2 = 32. The height comes from a separate count of '\n' bytes, hence two lines.
    Text("\x82\nA").Extent(&w, &h);   // the trail byte is skipped even when it is '\n'
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 45);                  // but it still starts a line, as LineCount counts it
    Text("A\x82").Extent(&w, &h);     // a lead byte at the end reads nothing past the string
    EXPECT_EQ(w, 12 + 22 - 2);
}

TEST(KgeoTextTest, Alignment)
{
    struct Row {
        std::uint8_t alignment, reverse;
        std::int32_t w, h;
        KgeoPoint expected;
    };
    // The low two bits of the alignment place the box horizontally (0 left, 1 centre, 2 right),
    // the next two vertically (0 bottom, 4 centre, 8 top), and the value 3 of either pair acts
    // like 0. Reversing flips the sign of the horizontal shift only. In the last row -45 / 2 is
    // -22, so y becomes 222; rounding down would give 223.
    const Row rows[] = {
        {0, 0, 22, 45, {100, 200}},    {1, 0, 21, 45, {90, 200}},     // centre: -(21 / 2) = -10
        {2, 0, 22, 45, {78, 200}},     {2, 1, 22, 45, {122, 200}},    // reversed right: to the right
        {1, 1, 21, 45, {110, 200}},    {3, 0, 22, 45, {100, 200}},    // 3 acts as left
        {4, 0, 22, 45, {100, 178}},    {8, 0, 22, 45, {100, 155}},    // vertical centre: -(45 / 2)
        {12, 0, 22, 45, {100, 200}},   {4, 0, 22, -45, {100, 222}},   // truncation toward zero
    };
    for (const Row& r : rows) {
        // The string plays no part in the result, since the box size is passed to AlignedOrigin by
        // the row.
        const KgeoVectorText t = Text("x", r.alignment, r.reverse);
        EXPECT_EQ(t.AlignedOrigin(r.w, r.h), r.expected) << int(r.alignment) << " " << int(r.reverse);
    }
}

TEST(KgeoTextTest, FirstLineStart)
{
    KgeoVectorText t = Text("ab\nc");
    // The first line's lower edge lies one character height below the top of the box: 200 + 45 -
    // 20 = 225.
    EXPECT_EQ(t.AlignmentOffset(), (KgeoPoint{100, 225}));   // bottom: the first line is the top one
    t.alignment = 8;
    EXPECT_EQ(t.AlignmentOffset(), (KgeoPoint{100, 180}));
    t.alignment = 4;
    // The half height is taken directly, 200 + 22 - 20 = 202. Starting from the centred box's
    // lower edge, 178, and adding 45 - 20 would give 203, because 45 is odd.
    EXPECT_EQ(t.AlignmentOffset(), (KgeoPoint{100, 202}));   // 45 / 2 - 20
    t.alignment = 0;
    t.mirrorFlags = 2;
    // The mirror negates the offset from the origin, +25 to -25, and the quarter turn below
    // carries (0, 25) to (-25, 0), which gives x = 75.
    EXPECT_EQ(t.AlignmentOffset(), (KgeoPoint{100, 175}));
    t.mirrorFlags = 0;
    t.angle = std::numbers::pi / 2;
    EXPECT_EQ(t.AlignmentOffset(), (KgeoPoint{75, 200}));
}

TEST(KgeoTextTest, OutlineGrowsByPenAndFrame)
{
    KgeoVectorText t = Text("ab\nc");
    EXPECT_EQ(Outline(t), (KgeoBoxRep{100, 200, 122, 245}));
    t.penWidth = 3;   // 2 on the lower-left sides, 1 on the others
    EXPECT_EQ(Outline(t), (KgeoBoxRep{98, 198, 123, 246}));
    t.frameFlags = 1;
    t.margin1 = 4;
    t.margin2 = 6;
    // With a frame the margin replaces the pen's growth and is equal on all four sides: 100 - 4
    // and 122 + 4, although penWidth is still 3.
    EXPECT_EQ(Outline(t), (KgeoBoxRep{96, 196, 126, 249}));    // margin 1
    t.frameFlags = 3;
    // Both margins add up here: 4 + 6 = 10 units on each side.
    EXPECT_EQ(Outline(t), (KgeoBoxRep{90, 190, 132, 255}));    // bit 1 wins: margin 1 + margin 2
    t.margin1 = 0;
    t.margin2 = 0;
    EXPECT_EQ(Outline(t), (KgeoBoxRep{100, 200, 122, 245}));   // a zero margin, and the pen is not used
    KgeoPolygon untouched;
    // Without a string the call returns 0 and leaves the caller's polygon empty, so callers must
    // test the result before using the corners.
    EXPECT_EQ(Text(nullptr).OutlinePolygon(&untouched), 0);
    EXPECT_EQ(untouched.PointCount(), 0);
}

TEST(KgeoTextTest, OutlineIsMirroredAndTurnedAboutTheOrigin)
{
    KgeoVectorText t = Text("ab\nc");
    t.mirrorFlags = 1;
    EXPECT_EQ(Outline(t), (KgeoBoxRep{78, 200, 100, 245}));
    t.mirrorFlags = 2;
    EXPECT_EQ(Outline(t), (KgeoBoxRep{100, 155, 122, 200}));
    t.mirrorFlags = 0;
    t.angle = std::numbers::pi / 2;
    // A quarter turn takes an offset (x, y) to (-y, x): the 45 of height now runs left from x =
    // 100 to 55, and the 22 of width runs up from y = 200 to 222.
    EXPECT_EQ(Outline(t), (KgeoBoxRep{55, 200, 100, 222}));
    KgeoBoxRep box;
    t.BoundingBox(&box);
    EXPECT_EQ(box, (KgeoBoxRep{55, 200, 100, 222}));
    KgeoPoint centre;
    t.ReferencePoint(&centre);
    // The middle of 55 and 100 is 77.5, answered as 77.
    EXPECT_EQ(centre, (KgeoPoint{77, 211}));
    EXPECT_EQ(t.ContainsPoint({80, 210}), 1);
    EXPECT_EQ(t.ContainsPoint({110, 210}), 0);
    EXPECT_EQ(t.DistanceToPoint({110, 210}), 10);
    KgeoPoint box0;
    t.BoxOrigin(&box0);
    // A left, bottom aligned box starts at the origin itself, so neither mirror nor angle can move
    // this corner.
    EXPECT_EQ(box0, (KgeoPoint{100, 200}));

    const KgeoVectorText none = Text(nullptr);
    none.BoundingBox(&box);
    // The box shrinks to the origin instead of using the negative sizes Extent writes, yet the
    // text does not contain even that point and has no distance to any.
    EXPECT_EQ(box, (KgeoBoxRep{100, 200, 100, 200}));
    EXPECT_EQ(none.ContainsPoint({100, 200}), 0);
    EXPECT_EQ(none.DistanceToPoint({0, 0}), KgeoNoDistance);
}

// The box is measured on the outline's corners without making the polygon: it is the polygon's box for
// every mirror, right, odd-45 and other angles, pens, frames and alignments.
TEST(KgeoTextTest, BoxIsTheOutlinePolygonsBox)
{
    const double angles[] = {0.0, std::numbers::pi / 2, std::numbers::pi / 4, 3 * std::numbers::pi / 4, 0.3, -2.0,
                             std::numbers::pi};
    for (std::uint8_t mirror = 0; mirror < 4; ++mirror) {
        for (double angle : angles) {
            for (int style = 0; style < 3; ++style) {
                // The styles use alignments 0, 3 and 6, the last being right and vertically
                // centred. Style 1 adds a pen without a frame, style 2 a frame of 4 + 9 = 13
                // units; the margins set below have no effect in the other two.
                KgeoVectorText t = Text("ab\nc", static_cast<std::uint8_t>(style * 3));
                t.mirrorFlags = mirror;
                t.angle = angle;
                t.penWidth = style == 1 ? 7 : 0;
                t.frameFlags = style == 2 ? 3 : 0;
                t.margin1 = 4;
                t.margin2 = 9;
                KgeoBoxRep box;
                // The mirror is cast to int because a std::uint8_t would be printed as a
                // character.
                EXPECT_EQ(*t.BoundingBox(&box), Outline(t)) << int(mirror) << " " << angle << " " << style;
            }
        }
    }
}

TEST(KgeoTextTest, BoxOrigins)
{
    KgeoVectorText t = Text("ab\nc", 2);
    KgeoPoint p;
    // Right alignment moves the corner left by the width, 100 - 22 = 78; mirrored in x about the
    // origin, the same shift goes right to 122.
    EXPECT_EQ(*t.BoxOrigin(&p), (KgeoPoint{78, 200}));
    t.mirrorFlags = 1;
    EXPECT_EQ(*t.BoxOrigin(&p), (KgeoPoint{122, 200}));

    // The plain text has no string: its width is -spacing and its box one line high.
    KgeoText plain({0, 0}, 10, 20, 2, 0, 0, 0, 5, 0, 0, 0);
    EXPECT_EQ(plain.Width(), -2);
    EXPECT_EQ(*plain.BoxOrigin(&p), (KgeoPoint{0, 0}));
    KgeoBoxRep box;
    plain.BoundingBox(&box);
    // The width of -2 puts the box left of the origin. Its single line counts the gap, 20 + 5 =
    // 25, unlike a text with a string, where the last gap is taken off.
    EXPECT_EQ(box, (KgeoBoxRep{-2, 0, 0, 25}));
    plain.angle = std::numbers::pi;
    plain.BoundingBox(&box);
    EXPECT_EQ(box, (KgeoBoxRep{0, -25, 2, 0}));
    EXPECT_EQ(plain.Clone(), nullptr);
    EXPECT_EQ(plain.TypeCode(), 7);
    EXPECT_EQ(plain.IsDegenerate(), 1);
}

TEST(KgeoTextTest, ScaleAndTransform)
{
    KgeoVectorText t({10, 10}, "A", 10, 20, 2, 3, 0, 0, 5, 1, 4, 6, 1, 100);
    KgeoVectorText scaled = t;
    // Scale leaves the pen and margin 2 alone, while Transform with the same factor, below,
    // doubles the pen too. Margin 2 stays at 6 in both.
    scaled.Scale(2, {0, 0});
    EXPECT_EQ(scaled.characterWidth, 20);
    EXPECT_EQ(scaled.characterHeight, 40);
    EXPECT_EQ(scaled.spacing, 4);
    EXPECT_EQ(scaled.lineGap, 10);
    EXPECT_EQ(scaled.margin1, 8);
    EXPECT_EQ(scaled.penWidth, 3);
    EXPECT_EQ(scaled.margin2, 6);
    EXPECT_EQ(scaled.origin, (KgeoPoint{20, 20}));

    KgeoAffine doubling;
    doubling.Scale(KgeoRatio(2, 1));
    KgeoVectorText transformed = t;
    transformed.Transform(doubling);
    EXPECT_EQ(transformed.penWidth, 6);
    EXPECT_EQ(transformed.margin1, 8);
    EXPECT_EQ(transformed.margin2, 6);

    KgeoAffine mirror;
    mirror.MirrorX(0);
    KgeoVectorText turned = t;
    turned.angle = 0.5;
    turned.Transform(mirror);
    // Mirroring in x toggles bit 0 of mirrorFlags and replaces the angle by 2 pi minus itself, so
    // the stored angle stays positive.
    EXPECT_DOUBLE_EQ(turned.angle, 2 * std::numbers::pi - 0.5);
    EXPECT_EQ(turned.mirrorFlags, 1);
    EXPECT_EQ(turned.origin, (KgeoPoint{-10, 10}));
}

TEST(KgeoTextTest, MirrorsAndRotation)
{
    KgeoVectorText t = Text("A");
    t.angle = 1.0;
    t.MirrorX({0, 0});
    EXPECT_EQ(t.mirrorFlags, 1);
    EXPECT_DOUBLE_EQ(t.angle, 2 * std::numbers::pi - 1.0);
    EXPECT_EQ(t.origin, (KgeoPoint{-100, 200}));
    // Each mirror toggles its own bit and negates the angle, so a second one in the other axis
    // restores 1.0. MirrorPoint toggles both bits at once and therefore leaves the angle as it is.
    t.MirrorY({0, 0});
    EXPECT_EQ(t.mirrorFlags, 3);
    EXPECT_DOUBLE_EQ(t.angle, 1.0);
    t.MirrorPoint({0, 0});
    EXPECT_EQ(t.mirrorFlags, 0);
    EXPECT_DOUBLE_EQ(t.angle, 1.0);
    EXPECT_EQ(t.origin, (KgeoPoint{100, 200}));
    t.angle = 0;
    t.Rotate(-std::numbers::pi / 2, {0, 0});
    // The angle -pi/2 is stored as its positive equivalent, 3 pi / 2. The origin follows the turn
    // (x, y) to (y, -x), from (100, 200) to (200, -100).
    EXPECT_DOUBLE_EQ(t.angle, 1.5 * std::numbers::pi);
    EXPECT_EQ(t.origin, (KgeoPoint{200, -100}));
}

TEST(KgeoTextTest, CopiesOwnTheirStrings)
{
    KgeoVectorText t = Text("ab");
    t.reserved[0] = 7;
    t.fontNumber = 3;
    t.wideFontNumber = 100;
    const KgeoVectorText copy(t);
    EXPECT_NE(copy.String(), t.String());
    EXPECT_STREQ(copy.String(), "ab");
    // Reserved data is not carried over: the copy starts with 0 although the source holds 7. The
    // string is duplicated, so each text can release its own.
    EXPECT_EQ(copy.reserved[0], 0);
    EXPECT_EQ(copy.wideFontNumber, 100);
    KgeoVectorText assigned = Text("longer text");
    assigned = t;
    EXPECT_STREQ(assigned.String(), "ab");
    EXPECT_EQ(assigned.FontNumber(), 3);
    std::unique_ptr<KgeoFigure> clone(t.Clone());
    EXPECT_STREQ(static_cast<KgeoVectorText*>(clone.get())->String(), "ab");
    // The string is copied even though the source is seen only as the base type, which has none of
    // its own.
    const KgeoVectorText fromBase(static_cast<const KgeoText&>(t));
    EXPECT_STREQ(fromBase.String(), "ab");
    assigned.SetString(nullptr);
    EXPECT_EQ(assigned.String(), nullptr);
    EXPECT_EQ(assigned.StringLength(), 0);
}

TEST(KgeoTextTest, ConvertStringOnlyForJapaneseFonts)
{
    KgeoVectorText t = Text("\x82\xa0" "A");
    t.wideFontNumber = 200;   // Korean: untouched
    // The length in bytes is returned whether or not anything was converted, so a result of 3 does
    // not tell the caller that the string changed.
    EXPECT_EQ(t.ToEuc(), 3);
    EXPECT_STREQ(t.String(), "\x82\xa0" "A");
    t.wideFontNumber = 1100;
    EXPECT_EQ(t.ToEuc(), 3);
    EXPECT_STREQ(t.String(), "\xa4\xa2" "A");
    t.wideFontNumber = 0;
    EXPECT_EQ(t.ToSjis(), 3);
    EXPECT_STREQ(t.String(), "\x82\xa0" "A");
    // The one byte grows to two, so the conversion cannot be done in a buffer of the old length.
    KgeoVectorText half = Text("\xb1");   // half-width katakana gains its EUC prefix
    EXPECT_EQ(half.ToEuc(), 2);
    EXPECT_EQ(Text(nullptr).ToEuc(), 0);
}

TEST(KgeoTextTest, StringCompare)
{
    EXPECT_EQ(KgeoStrCompare("abc", "abd"), -1);
    EXPECT_EQ(KgeoStrCompare("abc", "abc"), 0);
    EXPECT_EQ(KgeoStrCompare("\x90", "a"), 1);   // unsigned bytes
    EXPECT_EQ(KgeoStrCompare("ab", "abc"), -1);
    EXPECT_EQ(KgeoStrCompare(nullptr, nullptr), 0);
    // Against a null string the answer is the other string's first byte with its sign, not -1 or
    // 1, so callers may rely on the sign only.
    EXPECT_EQ(KgeoStrCompare(nullptr, "a"), -'a');
    EXPECT_EQ(KgeoStrCompare("a", nullptr), 'a');
}

// Texts whose font is a file under $KLOCALROOT.
class KgeoTextFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("KLOCALROOT", dir.Path().c_str(), 1);
        // Values are cached once read, so a change of the environment shows only after the cache
        // is emptied. TearDown likewise clears the variables first and the caches after, so that
        // no setting leaks into the next test.
        KResetConfigVarCache();
    }
    void TearDown() override
    {
        unsetenv("KLOCALROOT");
        unsetenv("KSYS_TEXT_REF_BASE");
        KResetConfigVarCache();
        KgeoResetTextRefBaseCache();
    }
    FontTestDir dir;
};

TEST_F(KgeoTextFontTest, ExtentFollowsPackedAdvances)
{
    font_maker::VectorFont font;
    font.packed = true;
    font.designWidth = 16;
    font.glyphs = {{'A', font_maker::ParseStrokes("0,0 8,16 16,0"), 8}, {'B', {}, 0}};
    // Fonts stay open for the life of the process: each test uses a number of its own.
    dir.Write("ksys/font/user/advances.vec", font_maker::MakeVectorFont(font));
    // The registered path starts below the ksys directory the file was written to. ASSERT stops
    // the test here, since an unregistered font would fall back to plain cells and only show up as
    // a wrong width.
    ASSERT_EQ(KgeoFontTable::Instance().Register("/font/user/advances.vec", 1078), 1);
    KgeoVectorText t({0, 0}, "AB", 10, 20, 2, 0, 0, 0, 5, 0, 0, 0, 1078, 0);
    std::int32_t w = 0, h = 0;
    t.Extent(&w, &h);
    // 'A' takes 8 * 10 / 16 = 5 units and 'B' its full cell of 10: 7 + 12 - 2 = 17, against 22 for
    // plain cells.
    EXPECT_EQ(w, (2 + 8 * 10 / 16) + (2 + 10) - 2);   // 'A' advances 8 of 16; 'B' has no advance
    t.fontNumber = 1500;                               // not in the table: plain cells
    t.Extent(&w, &h);
    EXPECT_EQ(w, 22);
}

TEST_F(KgeoTextFontTest, ReferenceBaseExtendsTheOutlineBelowTheText)
{
    font_maker::VectorFont font = font_maker::DemoStrokeFont();
    font.baseline = true;
    font.baselineOffset = 4;
    dir.Write("ksys/font/user/refbase.vec", font_maker::MakeVectorFont(font));
    ASSERT_EQ(KgeoFontTable::Instance().Register("/font/user/refbase.vec", 1077), 1);
    KgeoVectorText t({0, 0}, "A", 10, 20, 2, 0, 0, 0, 5, 0, 0, 0, 1077, 0);
    EXPECT_EQ(Outline(t), (KgeoBoxRep{0, 0, 10, 20}));
    // The switch has a cache of its own besides the config variables' one; both must be emptied
    // before the outline can follow the new setting.
    KgeoResetTextRefBaseCache();
    setenv("KSYS_TEXT_REF_BASE", "On", 1);
    KResetConfigVarCache();
    EXPECT_EQ(Outline(t), (KgeoBoxRep{0, -5, 10, 20}));   // 4 * 20 / 16
    t.fontNumber = 1078 + 1;                                // not in the table
    // The switch is still on, but without a font there is no baseline offset to add, so the
    // outline is the plain cell again.
    EXPECT_EQ(Outline(t), (KgeoBoxRep{0, 0, 10, 20}));
}

}  // namespace
