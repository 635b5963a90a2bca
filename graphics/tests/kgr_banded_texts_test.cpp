// Texts drawn in bands: each band draws its texts in its own default font on its own thread, beside the
// others; the picture is the window's own, byte for byte, at every drawing. The texts cross the bands'
// edges and hold wide characters whose glyph is one stroke as long as a glyph can be. The bands'
// default fonts share one outline font's data, whose wide characters are read in another encoding; and a
// caller's drawing draws texts straight onto the bands, framed ones (which take turns) among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/k_config.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"
#include "kgr_test_window.h"
#include "testing/font_maker.h"

namespace {

class BandedTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hbv-band-fonts-XXXXXX";
        dir_ = mkdtemp(pattern);
        setenv("KFONT_PATH", dir_.c_str(), 1);
        KResetConfigVarCache();
        font_maker::WriteFile(dir_ + "/kafont.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont()));
        // A zigzag of 127 points, the most a glyph can hold (its directory entry gives its bytes in one byte).
        font_maker::VectorFont wide;
        wide.kind = 2;
        wide.directoryEntries = font_maker::JisGlyphIndex(0x3021) + 1;
        wide.designWidth = wide.designHeight = 128;   // the zigzag stays in its cell, as a text's box holds it
        font_maker::Stroke zigzag;
        for (int i = 0; i < 127; ++i)
            zigzag.push_back({(i * 127) / 126, (i % 2) * 120});
        wide.glyphs.push_back({font_maker::JisGlyphIndex(0x3021), {zigzag}});
        font_maker::WriteFile(dir_ + "/kkfont.vec", font_maker::MakeVectorFont(wide));
    }
    void TearDown() override
    {
        unsetenv("KFONT_PATH");
        KResetConfigVarCache();
        std::system(("rm -rf " + dir_).c_str());
    }

    // What `draw` draws on the window alone, then in 8 bands 20 times: the same picture every time.
    static void ExpectBandsDrawAsTheWindow(KgrTestWindow& test, const std::function<int(KgrBandedRedraw&)>& draw)
    {
        KgrBandedRedraw alone(test.window, 1);
        ASSERT_EQ(draw(alone), 1);
        const std::string own = ArtOfCanvas(test.canvas);
        ASSERT_NE(own.find('R'), std::string::npos);
        KgrBandedRedraw banded(test.window, 8);
        for (int drawing = 0; drawing < 20; ++drawing) {
            ASSERT_EQ(draw(banded), 8);
            ASSERT_EQ(ArtOfCanvas(test.canvas), own) << "drawing " << drawing;
        }
    }

    std::string dir_;
};

TEST_F(BandedTexts, TextsOfEveryBandEqualTheWindowsOwnPicture)
{
    KgrTestWindow test(200, 320, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 2000, 3200));
    KgrDisplayList list(&test.context, 3);
    list.AddChangePen(kRed, 3, 1, 1);
    for (int row = 0; row < 26; ++row) {
        const char* string = row % 3 == 0 ? "AB\x88\x9f" "C" : row % 3 == 1 ? "HELLO 42" : "\x88\x9f\x88\x9f";
        const KgeoVectorText text({40 + 30 * (row % 4), 60 + 118 * row}, string, 90, 150, 20, 12, 0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(list.AddText(text, 3, 1, 1, nullptr), 0);
    }
    ExpectBandsDrawAsTheWindow(test, [&list](KgrBandedRedraw& redraw) { return redraw.Draw(list); });
}

// The default font an outline font: every band's font handle shares its data, and each wide character is
// read in the Shift-JIS encoding and the font's own one set back, a band's switch unseen by the others.
TEST_F(BandedTexts, WideCharactersOfASharedOutlineFontInEveryBand)
{
    font_maker::OutlineGlyph glyph{font_maker::OutlineFileIndex(0x3021), {{{100, 100}, {900, 100}, {500, 900}}}};
    font_maker::WriteFile(dir_ + "/kafont.vec.vf1", font_maker::MakeOutlineFile({glyph}));
    font_maker::WriteFile(dir_ + "/kafont.vec.vf2", font_maker::MakeOutlineFile({}));
    KgrTestWindow test(200, 320, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 2000, 3200));
    KgrDisplayList list(&test.context, 3);
    list.AddChangePen(kRed, 3, 1, 1);
    for (int row = 0; row < 26; ++row) {
        const KgeoVectorText text({40 + 30 * (row % 4), 60 + 118 * row}, "\x88\x9f\x88\x9f\x88\x9f\x88\x9f", 90, 150,
                                  20, 12, 0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(list.AddText(text, 3, 1, 1, nullptr), 0);
    }
    ExpectBandsDrawAsTheWindow(test, [&list](KgrBandedRedraw& redraw) { return redraw.Draw(list); });
}

// A caller's drawing draws texts on each band: plain ones (in the band's own font, as text records), framed
// ones (drawn through a drawing mode, taking turns with the other bands) and ones in a font of the font
// table, upright and turned. The bands draw first, so that they are the first to measure a text in the
// table's font (which opens it).
TEST_F(BandedTexts, TextsOfACallersDrawingInEveryBand)
{
    KgrTestWindow test(200, 320, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 2000, 3200));
    const KgrBandedRedraw::Drawing drawing = [](KgrDevice& device) {
        device.ClearAll();
        device.SetColor(kRed);
        for (int row = 0; row < 26; ++row) {
            KgeoVectorText text({40 + 30 * (row % 4), 60 + 118 * row}, row % 2 == 0 ? "AB\x88\x9f" "C" : "HELLO 42", 90,
                                150, 20, 12, 0, 0, 0, static_cast<std::uint8_t>(row % 3), 10, 10,
                                static_cast<std::uint16_t>(row % 5 == 0 ? 1 : 0), 0);
            text.angle = row % 4 == 3 ? 0.25 : 0.0;
            device.DrawText(text);
        }
    };
    KgrBandedRedraw first(test.window, 8);
    ASSERT_EQ(first.Draw(drawing), 8);
    ExpectBandsDrawAsTheWindow(test, [&drawing](KgrBandedRedraw& redraw) { return redraw.Draw(drawing); });
}

}  // namespace
