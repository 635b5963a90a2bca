// The platform palette, colour names (rgb.rsc, system colours, "#rrggbb", the built-in table) and fonts.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "graphics/kgr_color_names.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_objects.h"
#include "toolkit/ktk_color.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_fonts.h"
#include "toolkit/qt/ktk_map_palette.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Checks how colour names become palette entries and brushes, and how font texts become fonts and
// measurements. A name given to KtkColor goes through the palette's name table, which is filled
// from rgb.rsc when that can be read and from built-in values otherwise, and the resolved colour
// ends up in the session palette. A test that changes the environment calls KResetConfigVarCache
// before the next lookup, so that the new value is seen. Reported lines collect in messages, which
// is searched for the expected wording.
class KtkMapColorsTest : public KtkMapTest {
protected:
    // The stream is a temporary, so the file is flushed and closed before KLOCALROOT points to its
    // directory. Without the cache reset, a value read earlier could still be in use.
    void WriteRgbFile(const std::string& text)
    {
        std::filesystem::create_directories(env.Directory() + "/ksys/info");
        std::ofstream(env.Directory() + "/ksys/info/rgb.rsc") << text;
        env.Set("KLOCALROOT", env.Directory().c_str());
        KResetConfigVarCache();
    }
    KtkMapPalette& palette() { return *session->GetPalette(); }
};

TEST_F(KtkMapColorsTest, NearColoursReuseAnEntryAndAFullPaletteRefusesClearly)
{
    KtkMapPalette fresh;     // black and white only (the session's palette holds its default colours too)
    EXPECT_EQ(fresh.GetUsedCount(), 2);
    // A request within 4 of an entry in every component gets that entry: (2, 3, 4) is answered
    // with black at 0, while (5, 0, 0) is 5 away and takes the next index, 2. FindRGB keeps the
    // same limit: 9 - 5 = 4 matches, 10 - 5 = 5 does not.
    EXPECT_EQ(fresh.AllocRGB(2, 3, 4), 0);
    EXPECT_EQ(fresh.AllocRGB(5, 0, 0), 2);
    EXPECT_EQ(fresh.FindRGB(9, 0, 0), 2);
    EXPECT_EQ(fresh.FindRGB(10, 0, 0), -1);
    EXPECT_EQ(fresh.IndexToColor(2), 0x02000005u);
    int answer = 0;
    // Different values of i give colours at least 5 apart in some component, so none is answered
    // with an earlier one; i = 51 gives (5, 5, 100). The loop ends at the first -1, and the
    // doubled count is only an upper bound.
    for (int i = 0; i < 2 * KtkMapPalette::kEntryCount && answer >= 0; ++i)     // colours 5 apart fill it
        answer = fresh.AllocRGB(i % 50 * 5, i / 50 % 50 * 5, i / 2500 * 5 + 100);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(fresh.GetUsedCount(), KtkMapPalette::kEntryCount);
    EXPECT_NE(messages.find("Ktk Error : Number of palette entry is over."), std::string::npos);
    EXPECT_EQ(fresh.IndexToColor(-1), 0x02000000u);     // the refusal is never used as an index
    EXPECT_EQ(fresh.SetEntryRGB(KtkMapPalette::kEntryCount, 1, 2, 3), -1);
}

TEST_F(KtkMapColorsTest, NamesResolveByHexSystemColourAndTable)
{
    struct Case {
        const char* name;
        int r, g, b;
        const char* message;     // a part of the reported line, or null
    };
    const KtkNamedColor window = KtkMapSystemColor(5);
    // A component that can't be read becomes 64: "#FF80" keeps 255 and 128 but has no digits left
    // for blue, and an unknown name gets 64 three times. Both still give a usable colour along
    // with the reported line.
    const Case cases[] = {
        {"#FF8000", 255, 128, 0, nullptr},
        {"#FF80", 255, 128, 64, "RGB color \"#FF80\" invalid format"},
        {"colorwindow", window.red, window.green, window.blue, nullptr},
        {"DarkOrange", 248, 128, 23, nullptr},                     // the built-in table: no rgb.rsc
        {"no such colour", 64, 64, 64, "Color name \"no such colour\" not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        KtkColor colour(c.name);
        int r, g, b;
        colour.GetRGB(r, g, b);
        // GetRGB answers in 16 bits: times 257 maps 0..255 onto 0..65535, so 128 becomes 32896.
        EXPECT_EQ(r, c.r * 257);
        EXPECT_EQ(g, c.g * 257);
        EXPECT_EQ(b, c.b * 257);
        // With a null message the search is for a control character that no reported line should
        // hold, so both sides are false; find itself must not be given null.
        EXPECT_EQ(messages.find(c.message ? c.message : "\x01") != std::string::npos, c.message != nullptr) << messages;
        EXPECT_GE(palette().FindRGB(c.r, c.g, c.b), 0);     // every resolved colour is in the palette
    }
    EXPECT_FALSE(palette().GetColorNames().IsFromFile());
}

TEST_F(KtkMapColorsTest, BrushesAreKeptPerColourNotPerName)
{
    KtkColor face("ColorButtonFace");
    KtkColor bright("ColorButtonFace");
    // Both objects were made from one name and only the shading sets them apart, so a brush looked
    // up by that name would be wrong for one of them.
    bright.Shade(0.2f);
    const GdiBrush* faceBrush = session->GetColorBrush(&face);
    const GdiBrush* brightBrush = session->GetColorBrush(&bright);
    ASSERT_NE(faceBrush, nullptr);
    EXPECT_NE(faceBrush, brightBrush);
    EXPECT_EQ(brightBrush->Colour(), bright.GetPacked() & 0xFFFFFFu);
    KtkColor again("ColorButtonFace");
    EXPECT_EQ(session->GetColorBrush(&again), faceBrush);
    EXPECT_EQ(session->GetColorBrush(nullptr), nullptr);
}

TEST_F(KtkMapColorsTest, TheColourFileReadsTheX11ListAsItStands)
{
    std::ifstream x11("/etc/X11/rgb.txt");
    ASSERT_TRUE(x11) << "the X11 colour list is missing";
    const std::string text((std::istreambuf_iterator<char>(x11)), std::istreambuf_iterator<char>());
    WriteRgbFile(text + "255 0 0\tRed Alert\n");
    // The oracle: sscanf of each line, lower-cased names, the first of a name kept.
    std::map<std::string, std::array<int, 3>> expected;
    std::istringstream lines(text + "255 0 0\tRed Alert\n");
    std::string line;
    while (std::getline(lines, line)) {
        int r, g, b, used = 0;
        // %n stores how many characters were read but is not counted in the result, so 3 means all
        // the numbers were found. The blank before it also skips a tab: "255 0 0\tRed Alert" gives
        // used = 8, where the name begins.
        if (line.empty() || line[0] == '!' || std::sscanf(line.c_str(), "%d %d %d %n", &r, &g, &b, &used) < 3)
            continue;
        std::string name = line.substr(static_cast<std::size_t>(used));
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        expected.emplace(name, std::array<int, 3>{r, g, b});
    }
    // Guards against an empty or misread list, with which the loop below would pass without
    // checking anything.
    ASSERT_GT(expected.size(), 700u);
    KtkMapColorNames& names = palette().GetColorNames();
    for (const auto& [name, rgb] : expected) {
        const KtkNamedColor* found = names.Find(name.c_str());
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ((std::array<int, 3>{found->red, found->green, found->blue}), rgb) << name;
    }
    EXPECT_TRUE(names.IsFromFile());
    EXPECT_NE(names.Find("RED ALERT"), nullptr);
}

TEST_F(KtkMapColorsTest, AnUnreadableColourFileFallsBackWithAWarning)
{
    env.Set("KLOCALROOT", (env.Directory() + "/nowhere").c_str());
    KResetConfigVarCache();
    EXPECT_NE(palette().GetColorNames().Find("wheat"), nullptr);
    EXPECT_FALSE(palette().GetColorNames().IsFromFile());
    EXPECT_NE(messages.find("Warning: KtkMapSession: Open failed for"), std::string::npos);
    EXPECT_NE(messages.find("         Use default RGB color values."), std::string::npos);
}

// The viewer names its resource directory once the session runs: the names of that directory's file must
// then resolve (the graphics device finds them through the platform palette), while the colours handed
// out before keep what they were.
TEST_F(KtkMapColorsTest, TheNameTableFollowsAResourceDirectoryNamedLater)
{
    const KtkColor early("red");     // the built-in table: no directory is named yet
    WriteRgbFile("1 2 3 boardcolour\n0 0 255 red\n");
    int r, g, b;
    ASSERT_EQ(KgrLookupColorName("boardcolour", &r, &g, &b), 1);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{257, 2 * 257, 3 * 257}));
    // The early colour was resolved to 246, 34, 23 before the file existed and must not turn into
    // the file's blue; only a KtkColor made afterwards gets 0, 0, 255.
    early.GetRGB(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{246 * 257, 34 * 257, 23 * 257}));
    KtkColor("red").GetRGB(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 255 * 257}));
    EXPECT_TRUE(palette().GetColorNames().IsFromFile());
}

TEST_F(KtkMapColorsTest, FontTextsAndMetrics)
{
    struct Case {
        const char* spec;
        const char* family;
        int size, weight;
        bool italic;
    };
    // A style word that isn't known gives weight 0 but does not make the text invalid, as
    // "Mono/9/heavy" shows; italic alone keeps weight 400.
    const Case cases[] = {
        {"Arial/14/BoldItalic", "Arial", 14, 700, true},
        {"Lucida Console/12/Normal", "Lucida Console", 12, 400, false},
        {"Mono/9/italic", "Mono", 9, 400, true},
        {"Mono/9/heavy", "Mono", 9, 0, false},
    };
    for (const Case& c : cases) {
        KtkMapFontText text;
        ASSERT_TRUE(KtkMapParseFontText(c.spec, text)) << c.spec;
        EXPECT_EQ(text.family, c.family);
        EXPECT_EQ(text.size, c.size);
        EXPECT_EQ(text.weight, c.weight);
        EXPECT_EQ(text.italic, c.italic);
    }
    KtkMapFontText text;
    EXPECT_FALSE(KtkMapParseFontText("no slash", text));
    // A family name far longer than any face name of the window system is kept whole.
    const std::string longName(300, 'f');
    ASSERT_TRUE(KtkMapParseFontText((longName + "/10/Bold").c_str(), text));
    EXPECT_EQ(text.family, longName);

    KtkMapFonts& fonts = *session->GetFonts();
    const GdiFont* font = fonts.GetFont("DejaVu Sans Mono/16/Normal");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.GetFont("DejaVu Sans Mono/16/Normal"), font);     // one font per text
    KgeoPoint size;
    fonts.GetCharSize("DejaVu Sans Mono/16/Normal", size);
    EXPECT_EQ(size, (KgeoPoint{font->TextWidth("x", 1), font->Height()}));
    // The box is as wide as the widest line and one font height tall per line: "cdef" sets the
    // width, and two lines double the height.
    fonts.GetTextSize("DejaVu Sans Mono/16/Normal", "ab\ncdef", size);
    EXPECT_EQ(size, (KgeoPoint{font->TextWidth("cdef", 4), 2 * font->Height()}));
    EXPECT_EQ(fonts.GetAscent("DejaVu Sans Mono/16/Normal"), font->Ascent());
    // Measuring needs no window: without text, length + 1 average characters by one line.
    EXPECT_EQ(KtkMapMeasureTextBox(nullptr, "DejaVu Sans Mono/16/Normal", 9),
              (KgeoPoint{10 * font->TextWidth("x", 1), font->Height()}));
    // Mnemonic marks are not measured when asked for.
    EXPECT_EQ(KtkMapMeasureTextBox("&File", "DejaVu Sans Mono/16/Normal", -1, true).x, font->TextWidth("File", 4));
    EXPECT_EQ(KtkMapMeasureTextBox("&File", "DejaVu Sans Mono/16/Normal", -1, false).x, font->TextWidth("&File", 5));
}

TEST_F(KtkMapColorsTest, TheDefaultFontFollowsTheLanguage)
{
    KtkMapFonts& fonts = *session->GetFonts();
    EXPECT_STREQ(fonts.GetDefaultFontSpec(), "Lucida Console/12/Normal");
    // The same fonts object must now change its answer, so the default can't be fixed when the
    // session starts. Both resets come before the second query so that the new language is picked
    // up.
    env.Set("KLANG", "japanese");
    KResetConfigVarCache();
    KMbResetCodeSet();
    EXPECT_STREQ(fonts.GetDefaultFontSpec(), "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e/12/Normal");
}

}  // namespace
