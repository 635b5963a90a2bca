// Fonts: the box fallback of texts too small to read, the vector font's files and its error reports,
// stroke and outline glyphs larger than the font buffers, device texts, and raster font specifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/k_config.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_recording_device.h"
#include "testing/font_maker.h"

namespace {

// A device showing world units as pixels (no mirror).
struct Device : KgrRecordingDevice {
    explicit Device(int scale = 1)
    {
        SetWindowBox(KgeoBox(0, 0, 1000, 1000));
        SetWorldBox(KgeoBox(0, 0, 1000 * scale, 1000 * scale));
    }
    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }
};

// Font files in a temporary KFONT_PATH folder.
class FontFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hbv-fonts-XXXXXX";
        dir_ = mkdtemp(pattern);
        setenv("KFONT_PATH", dir_.c_str(), 1);
        KResetConfigVarCache();
    }
    void TearDown() override
    {
        unsetenv("KFONT_PATH");
        KResetConfigVarCache();
        std::system(("rm -rf " + dir_).c_str());
    }
    void WriteFonts(const font_maker::VectorFont& single)
    {
        font_maker::WriteFile(dir_ + "/kafont.vec", font_maker::MakeVectorFont(single));
        font_maker::VectorFont wide;
        wide.kind = 2;
        font_maker::WriteFile(dir_ + "/kkfont.vec", font_maker::MakeVectorFont(wide));
    }

    std::string dir_;
};

TEST(KgrFontBoxes, OneBoxALineAndLinesAPitchApart)
{
    struct Case {
        const char* text;
        std::vector<std::string> boxes;
    } cases[] = {
        {"ab\nc", {"DrawPolygon (0,124) (22,124) (22,100) (0,100) (0,124)", "DrawPolygon (0,100) (10,100) (10,76) (0,76) (0,100)"}},
        {"a\n\nb", {"DrawPolygon (0,124) (10,124) (10,100) (0,100) (0,124)", "DrawPolygon (0,76) (10,76) (10,52) (0,52) (0,76)"}},
        {"\xb1" "a", {"DrawPolygon (0,124) (22,124) (22,100) (0,100) (0,124)"}},   // half-width kana: one byte
        {"\x88\x9f", {"DrawPolygon (0,124) (20,124) (20,100) (0,100) (0,124)"}},    // one two-byte character
        {"", {}},
    };
    for (const Case& c : cases) {
        Device d;
        KgrVectorFont::DrawTextBoxes(&d, 0, 100, 10, 24, 2, c.text);
        EXPECT_EQ(d.Starting("DrawPolygon"), c.boxes) << c.text;
        EXPECT_EQ(d.FillPattern(), 0);
    }
}

TEST_F(FontFolder, MissingFilesAreReportedAndRefused)
{
    KgrVectorFont font(nullptr, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(font.Realize(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2);   // by name under KFONT_PATH, then by path
    EXPECT_NE(said.find("kafont.vec"), std::string::npos);

    font_maker::WriteFile(dir_ + "/kafont.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont()));
    KgrVectorFont single(nullptr, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(single.Realize(), 0);   // the two-byte file alone is missing
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kkfont.vec"), std::string::npos);
}

TEST_F(FontFolder, TextsAreGlyphsFromThreePixelsAPitchAndBoxesBelow)
{
    WriteFonts(font_maker::DemoStrokeFont());
    KgrVectorFont font(nullptr, nullptr);
    ASSERT_EQ(font.Realize(), 1);
    KgeoVectorText text({0, 0}, "H", 100, 150, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const KgrText record(text);
    Device readable(50);   // pitch 150 units: 3 pixels
    font.DrawTextRecord(&readable, record);
    EXPECT_FALSE(readable.Starting("DrawPolylineRecord").empty());
    EXPECT_TRUE(readable.Starting("DrawPolygon").empty());
    Device small(51);      // 2.9 pixels
    font.DrawTextRecord(&small, record);
    EXPECT_TRUE(small.Starting("DrawPolylineRecord").empty());
    EXPECT_EQ(small.Starting("DrawPolygon").size(), 1u);
    Device overridden;
    overridden.SetAttributeOverrides(0x10);
    font.DrawTextRecord(&overridden, record);
    EXPECT_EQ(overridden.Starting("DrawPolygon").size(), 1u);
}

TEST_F(FontFolder, OutlineGlyphsOfMoreContoursThanHeldDrawTheFirstOnes)
{
    // An outline font of one two-byte glyph with 120 small contours inside a large one.
    font_maker::OutlineGlyph glyph{font_maker::OutlineFileIndex(0x3021), {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}}};
    for (int i = 0; i < 119; ++i) {
        const int x = 20 + (i % 10) * 90, y = 20 + (i / 10) * 80;
        glyph.contours.push_back({{x, y}, {x + 40, y}, {x + 40, y + 40}});
    }
    font_maker::WriteFile(dir_ + "/kafont.vec", "");
    font_maker::WriteFile(dir_ + "/kafont.vec.vf1", font_maker::MakeOutlineFile({glyph}));
    font_maker::WriteFile(dir_ + "/kafont.vec.vf2", font_maker::MakeOutlineFile({}));
    font_maker::WriteFile(dir_ + "/kkfont.vec", font_maker::MakeVectorFont(font_maker::VectorFont{}));
    KgrVectorFont font(nullptr, nullptr);
    ASSERT_EQ(font.Realize(), 1);
    Device d;
    font.DrawTextRecord(&d, KgrText(KgeoVectorText({0, 0}, "\x88\x9f", 500, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)));
    const std::vector<std::string> areas = d.Starting("DrawAreaRecord");
    ASSERT_EQ(areas.size(), 1u);
    // The outline and 99 of the small contours (3 points each); the contours past them are left out
    // rather than run together into the last one held.
    EXPECT_NE(areas[0].find("windows 99 window points 297"), std::string::npos) << areas[0];
}

TEST(KgrRastFonts, TheSpecificationGivesFaceAndSize)
{
    KgrRastFont font("Lucida Console/14/Normal");
    font.Realize();
    EXPECT_EQ(font.FaceName(), "Lucida Console");
    EXPECT_EQ(font.GetLineHeight(), 14);
    EXPECT_EQ(font.GetAverageCharWidth(), 7);
    EXPECT_EQ(font.GetTextWidth("abc"), 21);
    EXPECT_EQ(font.GetInnerHeight(), 12);
    KgrRastFont other("Lucida Console/14/Bold");
    other.Realize();
    EXPECT_EQ(other.FaceName(), "Lucida Console");
    KgrRastFont bare("Sans");
    bare.Realize();
    EXPECT_EQ(bare.GetLineHeight(), 12);   // no size given

    // A size no font can have is refused but keeps its metrics; widths of long texts saturate.
    KgrRastFont huge("Sans/2000000000/Normal");
    EXPECT_EQ(huge.Realize(), 0);
    EXPECT_EQ(huge.GetLineHeight(), 2000000000);
    EXPECT_EQ(huge.GetTextWidth(std::string(1000, 'x').c_str()), INT32_MAX);
}

}  // namespace
