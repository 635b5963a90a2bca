// Blits, pattern brushes and text of the raster engine: the brush origin, the mono-to-colour rule, every
// ternary code the drawing code uses, a code evaluated from its truth table, baseline text, the Shift-JIS
// decoding and the PNG bytes.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_text_codec.h"
#include "platform/gdi/tests/gdi_test_art.h"

namespace {

// Draws small scenes through a GdiDC and reads the pixels back, one by one or as ASCII art with a
// character per pixel: '.' black, '#' white, R red, B blue. An art row of a 16-pixel surface is 17
// characters with its newline, so row y starts at y * 17. The decoding and PNG tests call their
// functions directly, without a DC. Tests share no surface or DC state, so their order does not
// matter.
constexpr GdiColor kRed = GdiRgb(255, 0, 0);
constexpr GdiColor kBlue = GdiRgb(0, 0, 255);

TEST(GdiBrushTest, PatternRowsAndColumnsFollowTheBrushOrigin)
{
    auto s = Surface16();
    GdiDC dc(s.get());
    const std::uint8_t column[8] = {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};   // 0 bits: text colour
    // 0x77 is 0111 0111 from the left, so columns 0 and 4 take the text colour; with origin x 0
    // they fall on x = 4, 8 and 12 of the strip.
    const std::uint8_t row[8] = {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    GdiBrush vertical = GdiBrush::Pattern8x8(column);
    GdiBrush horizontal = GdiBrush::Pattern8x8(row);
    dc.SetTextColor(kGdiWhite);
    dc.SetBkColor(kRed);
    dc.SelectBrush(&vertical);
    // The pattern row is (y - 1) modulo 8: y = 0, above the origin, wraps to row 7 and is red,
    // while the white rows 0 and 4 land on y = 1, 5 and 9.
    dc.SetBrushOrigin(3, 1);   // the pattern's first row lands on y = 1
    dc.PatBlt(3, 0, 1, 12, kGdiPatCopy);
    dc.SelectBrush(&horizontal);
    dc.SetBrushOrigin(0, 14);
    dc.PatBlt(1, 14, 13, 1, kGdiPatCopy);
    EXPECT_EQ(ArtOf(*s), Art({
                             "...R............",
                             "...#............",
                             "...R............",
                             "...R............",
                             "...R............",
                             "...#............",
                             "...R............",
                             "...R............",
                             "...R............",
                             "...#............",
                             "...R............",
                             "...R............",
                             "................",
                             "................",
                             ".RRR#RRR#RRR#R..",
                             "................",
                         }));
}

TEST(GdiBlitTest, MonoSourceTakesTextColourForZeroAndBackgroundForOne)
{
    auto mono = GdiSurface::Create(4, 1, 1);
    mono->SetPixel(1, 0, kGdiWhite);
    mono->SetPixel(3, 0, kGdiWhite);
    auto s = Surface16();
    GdiDC dc(s.get());
    dc.SetTextColor(kRed);
    dc.SetBkColor(kBlue);
    dc.BitBlt(2, 2, 4, 1, *mono, 0, 0, kGdiSrcCopy);
    EXPECT_EQ(ArtOf(*s).substr(2 * 17, 17), "..RBRB..........\n");
    // Colour to mono: pixels equal to the background colour become 1.
    auto back = GdiSurface::Create(4, 1, 1);
    GdiDC monoDc(back.get());
    monoDc.SetBkColor(kBlue);
    monoDc.BitBlt(0, 0, 4, 1, *s, 2, 2, kGdiSrcCopy);
    EXPECT_EQ(ArtOf(*back), ".#.#\n");
}

TEST(GdiBlitTest, TernaryCodes)
{
    // Destination red | green; source red | blue; pattern (brush) green.
    const GdiColor d = GdiRgb(255, 255, 0), src = GdiRgb(255, 0, 255), pat = GdiRgb(0, 255, 0);
    // With channels wholly on or off, each one tests a different table entry: red has P, S, D = 0,
    // 1, 1, green 1, 0, 1 and blue 0, 1, 0. In 0xBB these are bits 3, 5 and 2, which read 1, 1 and
    // 0, giving red | green.
    struct Case {
        std::uint32_t rop;
        GdiColor expected;
    } const cases[] = {
        {kGdiSrcCopy, src},
        {kGdiSrcAnd, src & d},
        {kGdiSrcPaint, src | d},
        {kGdiSrcInvert, (src ^ d) & 0xFFFFFF},
        {kGdiPatCopy, pat},
        {0x00BB0226, (~src | d) & 0xFFFFFF},   // MERGEPAINT, from the truth table alone
    };
    auto source = GdiSurface::Create(1, 1, 32);
    source->SetPixel(0, 0, src);
    GdiBrush brush = GdiBrush::Solid(pat);
    for (const Case& c : cases) {
        auto s = GdiSurface::Create(1, 1, 32);
        s->SetPixel(0, 0, d);
        GdiDC dc(s.get());
        dc.SelectBrush(&brush);
        dc.BitBlt(0, 0, 1, 1, *source, 0, 0, c.rop);
        EXPECT_EQ(s->Pixel(0, 0), c.expected) << std::hex << c.rop;
    }
}

TEST(GdiBlitTest, OverlappingCopyWithinOneSurfaceReadsTheOldPixels)
{
    auto s = Surface16();
    for (int x = 0; x < 4; ++x)
        s->SetPixel(x, 0, x % 2 ? kRed : kBlue);
    GdiDC dc(s.get());
    // Source and destination share x = 1 to 3: an in-place copy from left to right would reread
    // the blue just written and give BBBBB.
    dc.BitBlt(1, 0, 4, 1, *s, 0, 0, kGdiSrcCopy);
    EXPECT_EQ(ArtOf(*s).substr(0, 17), "BBRBR...........\n");
}

TEST(GdiTextTest, ShiftJisAndWesternBytesDecode)
{
    const char sjis[] = "A\x82\xa0\x83\x41\xb1";   // A, hiragana a, katakana a, half-width katakana a
    // The 0x41 after 0x83 is the second half of a pair, though alone it would be the letter A; six
    // bytes give four code points.
    EXPECT_EQ(GdiDecodeText(sjis, 6, GdiCharset::ShiftJis), U"A\u3042\u30a2\uff71");
    EXPECT_EQ(GdiDecodeText("\x82", 1, GdiCharset::ShiftJis), U"\ufffd");   // a cut-off pair
    // 0x80 is the euro sign in Windows code page 1252 but a control code in ISO 8859-1, so this
    // byte tells the two apart.
    EXPECT_EQ(GdiDecodeText("\xe9\x80", 2, GdiCharset::SingleByte), U"\u00e9\u20ac");
}

TEST(GdiTextTest, TextSitsOnItsBaseline)
{
    auto font = GdiFont::Create({"DejaVu Sans", 12, false, false, GdiCharset::SingleByte});
    ASSERT_NE(font, nullptr) << "fonts-dejavu-core is needed";
    auto s = GdiSurface::Create(64, 32, 32);
    GdiDC dc(s.get());
    dc.SelectFont(font.get());
    dc.SetTextColor(kGdiWhite);
    dc.SetBkMode(GdiBkMode::Transparent);
    const GdiSize size = dc.TextExtent("Hx", 2);
    EXPECT_EQ(size.cy, font->Height());
    EXPECT_GT(size.cx, 8);
    dc.TextOut(4, 20, "Hx", 2);
    // The start values lie outside what a drawn pixel can give: if no white is found, bottom stays
    // -1 and left stays 64, and the checks on them fail.
    int top = 32, bottom = -1, left = 64;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (s->Pixel(x, y) == kGdiWhite) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
        }
    }
    EXPECT_EQ(bottom, 19);                    // "Hx" has no descender: its last row is just above the baseline
    EXPECT_LE(20 - top, font->Ascent());
    EXPECT_GE(left, 4);
    EXPECT_LT(left, 7);
}

TEST(GdiPngTest, SamePixelsGiveTheSameBytes)
{
    auto a = Surface16();
    a->SetPixel(3, 4, kRed);
    auto b = Surface16();
    b->SetPixel(3, 4, kRed);
    const auto bytes = GdiEncodePng(*a);
    // Stops the test before the iterators below could run past the end; the PNG signature is eight
    // bytes, with the letters at 1 to 3.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes, GdiEncodePng(*b));
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    b->SetPixel(3, 5, kRed);
    EXPECT_NE(bytes, GdiEncodePng(*b));
    EXPECT_GT(GdiEncodePng(*Surface16(1)).size(), 8u);
}

}  // namespace
