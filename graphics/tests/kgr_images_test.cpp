// Bitmaps and cursors: a bitmap from pixel rows, .bmp files good and lying, bitmaps as patterns, and figure
// cursors drawn in exclusive-or mode (drawn twice, the window is as it was), rubber figures and clones.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "graphics/kgr_cursor.h"
#include "graphics/kgr_image.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/tests/kgr_test_window.h"
#include "platform/gdi/gdi_surface.h"

namespace {

// A one-bit .bmp of the given rows (each a string of '#' for white and '.' for black), bottom row first
// in the file as the format has it.
std::string Bmp(const std::vector<std::string>& rows)
{
    // Each pixel row is padded to a multiple of four bytes, as the format requires: a width of 3
    // gives (3 + 31) / 32 * 4 = 4 bytes, a width of 33 gives 8.
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    const int stride = (width + 31) / 32 * 4;
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The pixels start at byte 62: 14 bytes of file header, 40 of info header and two palette
    // entries of 4 bytes. The file size field is left 0, so a decoder that checked it would refuse
    // these files.
    std::string b = "BM" + le32(0) + le32(0) + le32(62);
    b += le32(40) + le32(width) + le32(height) + std::string{1, 0} + std::string{1, 0} + le32(0) + le32(0) +
         le32(0) + le32(0) + le32(2) + le32(0);
    // Palette entry 0 is black and entry 1 white, so a set bit is a '#'. The leftmost pixel is the
    // top bit of its byte.
    b += std::string{0, 0, 0, 0} + std::string{char(255), char(255), char(255), 0};
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < width; ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        b += row;
    }
    return b;
}

// Turns a surface back into the strings that Bmp takes, top row first, so that a decoded file can
// be compared directly with its source rows.
std::vector<std::string> Rows(const GdiSurface& s)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x)
            row += s.Row1(y)[x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(KgrBitmaps, PixelRowsBecomeAMonochromeBitmapOnceRegistered)
{
    // Each byte is one row and a set bit a '#': 0x7E is 01111110, which reads back as ".######.".
    const std::uint8_t cross[8] = {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E};
    auto bitmap = std::make_unique<KgrBitmap>(cross, 8, 8, 4, 4);
    EXPECT_EQ(bitmap->PixelCopy().size(), 9u);
    KgrBitmap huge(nullptr, INT32_MAX, INT32_MAX, 0, 0);   // no such bitmap: no copy, never realized
    EXPECT_TRUE(huge.PixelCopy().empty());
    // The owner is set first so that the refusal below comes from the size: a bitmap without an
    // owner is refused anyway, as the next check shows.
    huge.SetOwner(&huge);
    EXPECT_EQ(huge.Realize(), 0);
    EXPECT_EQ(bitmap->Realize(), 0);   // no owner yet
    // The pointer is taken before the move, because the bitmap's ownership passes to the context;
    // the checks below rely on the context keeping it alive.
    KgrBitmap* raw = bitmap.get();
    KgrContext context;
    // 0xFFFF is the answer for an image that was not added. The failed Realize above is not final:
    // once added, the same bitmap has a surface.
    ASSERT_NE(context.AddImage(std::move(bitmap)), 0xFFFF);
    ASSERT_NE(raw->Surface(), nullptr);
    EXPECT_EQ(Rows(*raw->Surface()), (std::vector<std::string>{".######.", "#.####.#", "##.##.##", "###..###",
                                                                "###..###", "##.##.##", "#.####.#", ".######."}));
    // With neither pixels nor a file name there is nothing to realize, so the context refuses the
    // image.
    auto empty = std::make_unique<KgrBitmap>(nullptr, 0, 0, 0, 0);
    empty->SetFileName(nullptr);
    EXPECT_EQ(context.AddImage(std::move(empty)), 0xFFFF);
}

TEST(KgrBitmaps, FilesAreReadAndTheirHotSpotsSet)
{
    // mkdtemp writes the folder's name over the X's, so the pattern must be a writable array and
    // not a literal.
    char pattern[] = "/tmp/hbv-bmp-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Realize reads it.
    std::ofstream(dir + "/flag1.bmp", std::ios::binary) << Bmp({"#..", ".#.", "..#", "##."});
    KgrBitmap flag(nullptr, 0, 0, 0, 0);
    flag.SetFileName((dir + "/flag1.pm").c_str());   // missing: the same name with .bmp is read
    flag.SetOwner(&flag);
    ASSERT_EQ(flag.Realize(), 1);
    // The file holds no hot spot, and (23, 37) lies outside its 3 x 4 pixels: the point is neither
    // read from the file nor limited to the image.
    EXPECT_EQ(flag.HotSpot().x, 23);
    EXPECT_EQ(flag.HotSpot().y, 37);
    EXPECT_EQ(Rows(*flag.Surface()), (std::vector<std::string>{"#..", ".#.", "..#", "##."}));
    // The file goes first, since rmdir removes only an empty folder.
    std::remove((dir + "/flag1.bmp").c_str());
    rmdir(dir.c_str());
}

TEST(KgrBitmaps, LyingHeadersAreRefused)
{
    const std::string good = Bmp({"#.#.", ".#.#"});
    int bits = 0;
    // The unpatched file must decode, or the refusals below would prove nothing about the field
    // each case changes.
    ASSERT_NE(KgrBitmap::DecodeBmp(reinterpret_cast<const std::uint8_t*>(good.data()), good.size(), &bits), nullptr);
    // Returns a copy of the good file with the given number of bytes at one offset replaced, low
    // byte first as the headers store them.
    auto patched = [&](std::size_t at, std::uint32_t value, int bytes) {
        std::string s = good;
        for (int i = 0; i < bytes; ++i)
            s[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return s;
    };
    // The good file is 70 bytes: 62 before the pixels and two rows of 4. A width of 5000 would
    // need rows of 628 bytes, and a height of 0x7FFFFFFF gives a pixel size that overflows 32
    // bits. A negative height is legal in the format (rows stored top first), so that case must
    // fail on its size and not on its sign.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"signature", patched(0, 'X', 1)},
        {"header size", patched(14, 12, 4)},
        {"24 bits per pixel", patched(28, 24, 2)},
        {"compression", patched(30, 1, 4)},
        {"colour count", patched(46, 256, 4)},
        {"width 0", patched(18, 0, 4)},
        {"width past the data", patched(18, 5000, 4)},
        {"height past the data", patched(22, 0x7FFFFFFF, 4)},
        {"negative height past the data", patched(22, 0x80000001u, 4)},
        {"pixel offset past the end", patched(10, 0xFFFFFFF0u, 4)},
        {"pixel offset inside the headers", patched(10, 20, 4)},
        {"truncated pixels", good.substr(0, good.size() - 2)},
        {"truncated headers", good.substr(0, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KgrBitmap::DecodeBmp(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), &bits),
                  nullptr)
            << c.what;
    }
}

TEST(KgrCursors, ExclusiveOrDrawingTwiceLeavesTheWindowAsItWas)
{
    KgrTestWindow t(60, 60, 0);
    t.window.SetColor(kBlue);
    t.window.SetFillPattern(1);
    t.window.DrawWorldCircle(KgeoCircle({30, 30}, 12));
    // Pixels are kept row by row, so (x, y) is at index y * 60 + x. World y runs upwards: the
    // cursor at world (40, 35) is on device row 60 - 35 = 25, inside the filled circle.
    std::vector<GdiColor> before;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            before.push_back(t.At(x, y));

    KgrFigCursor cursor;
    cursor.SetColor(kRed);
    cursor.AddRubberBox({10, 10});
    cursor.AddRubberLine({5, 50}, {0, 0});
    cursor.AddBox(KgeoBox(0, 0, 6, 6));
    cursor.AddCircle(KgeoCircle({0, 0}, 4));
    cursor.SetCrosshair(1);
    cursor.Redraw(&t.window);   // nothing drawn yet: nothing to erase
    cursor.DrawAt({40, 35}, &t.window);
    EXPECT_NE(t.At(40, 25), before[25 * 60 + 40]);   // the crosshair crosses there
    // Redraw repeats the figures at the last point drawn, and a second exclusive-or restores the
    // pixels. It has to come before the next DrawAt, while that point is still the old one.
    cursor.Redraw(&t.window);                        // erases
    cursor.DrawAt({20, 15}, &t.window);
    cursor.Redraw(&t.window);
    std::vector<GdiColor> after;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            after.push_back(t.At(x, y));
    EXPECT_EQ(after, before);
    // The cursor draws in its own colour and mode, and must hand the window back with the caller's
    // blue and with exclusive-or off.
    EXPECT_EQ(t.window.GetXorMode(), 0);
    EXPECT_EQ(t.window.Color(), kBlue);
}

TEST(KgrCursors, RubberFiguresFollowThePoint)
{
    KgrRecordingDevice d;
    KgrFigCursor cursor;
    cursor.AddRubberBox({0, 0});
    cursor.SetCrosshair(1);
    cursor.DrawAt({10, 20}, &d);
    std::vector<std::string> lines;
    for (const std::string& c : d.Calls())
        if (c.rfind("DrawLineRecord", 0) == 0)
            lines.push_back(c);
    // Only the two sides through the fixed corner are recorded as lines. The other two, x = 10 and
    // y = 20, would lie on the crosshair through the cursor, where a second exclusive-or would
    // remove the pixels again.
    EXPECT_EQ(lines, (std::vector<std::string>{"DrawLineRecord (0,0) (0,20)", "DrawLineRecord (0,0) (10,0)"}));

    KgrFigCursor three;
    static_cast<KgrCursor&>(three).AddRubberCircle3({0, 0}, {10, 0});   // the form without an offset
    d.Clear();
    three.DrawAt({0, 0}, &d);   // on p0: no circle
    three.DrawAt({10, 0}, &d);  // on p1: none either
    for (const std::string& c : d.Calls())
        EXPECT_EQ(c.find("Circle"), std::string::npos) << c;
    // With the cursor on p0 or p1 only two distinct points are left, which fix no circle. (0, 0),
    // (10, 0) and (5, 5) all lie 5 from (5, 0), hence the centre and radius expected.
    three.DrawAt({5, 5}, &d);
    EXPECT_NE(d.Text().find("DrawCircleRecord (5,0) 5"), std::string::npos);

    EXPECT_EQ(cursor.SetOverrides(32), 0);
    EXPECT_EQ(cursor.SetOverrides(3), 1);
}

TEST(KgrCursors, AClonedCursorDrawsTheSameFiguresWithoutTheCallback)
{
    int calls = 0;
    KgrFigCursor cursor;
    cursor.AddLine(KgeoLine({0, 0}, {5, 5}));
    cursor.AddPoint({1, 1});
    cursor.AddDisplayKey(7, {2, 2});
    cursor.AddRubberArc({0, 0}, {10, 10}, {1, 1});
    // The callback only counts and draws nothing, so the two recordings can still be compared in
    // full.
    cursor.SetDrawCallback(&calls, [](void* data, const KgeoPoint&, KgrDevice*) { ++*static_cast<int*>(data); });
    const std::unique_ptr<KgrCursor> clone = cursor.Clone();
    KgrRecordingDevice a, b;
    cursor.DrawAt({20, 30}, &a);
    clone->DrawAt({20, 30}, &b);
    // Two draws but one call: the clone copies the figures and leaves the callback behind.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.Text(), b.Text());
    // A fixed figure keeps its own coordinates in the record even with the cursor at (20, 30); the
    // device's translation moves it there.
    EXPECT_NE(a.Text().find("DrawLineRecord (0,0) (5,5)"), std::string::npos);   // under the translation
}

}  // namespace
