// The font-number table and the user fonts of userfont.rsc: look-up by number and name, the search of
// font files under the project and local roots, registration and the report of missing fonts, and a row
// opened once by threads that first ask for it together.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

#include "foundation/k_config.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_user_font_table.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"

namespace {

// Points MT6_PROJECT_ROOT and KLOCALROOT at directories of a temporary tree for one test.
class KgeoFontRootsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.Path() + "/project";
        local = dir.Path() + "/local";
        setenv("MT6_PROJECT_ROOT", project.c_str(), 1);
        setenv("KLOCALROOT", local.c_str(), 1);
        KResetConfigVarCache();
    }
    void TearDown() override
    {
        unsetenv("MT6_PROJECT_ROOT");
        unsetenv("KLOCALROOT");
        KResetConfigVarCache();
    }
    std::string WriteFont(const std::string& underRoot, const font_maker::VectorFont& font)
    {
        return dir.Write(underRoot, font_maker::MakeVectorFont(font));
    }

    FontTestDir dir;
    std::string project, local;
};

TEST(KgeoFontTableTest, NamesAndNumbersOfBuiltInFonts)
{
    KgeoFontTable& table = KgeoFontTable::Instance();
    EXPECT_EQ(table.NumberOf("kafont"), 1);
    EXPECT_EQ(table.NumberOf("kafont.vec"), 1);
    EXPECT_EQ(table.NumberOf("kafont.v"), -1);
    EXPECT_EQ(table.NumberOf("_kafont"), 2);
    EXPECT_EQ(table.NumberOf("kchinese"), 300);
    EXPECT_EQ(table.NumberOf(nullptr), -1);
    EXPECT_EQ(std::string(table.NameOf(300)->Text()), "kchinese");
    EXPECT_EQ(std::string(table.NameOf(4)->Text()), "_kafont0");
    EXPECT_EQ(table.NameOf(55), nullptr);
}

TEST(KgeoFontTableTest, RegistrationRules)
{
    KgeoFontTable& table = KgeoFontTable::Instance();
    EXPECT_EQ(table.Register("/font/user/x.vec", 2000), 0);
    EXPECT_EQ(table.Register("/font/user/x.vec", 5), 0);       // built in
    EXPECT_EQ(table.Register("/font/user/x.vec", -1), 0);      // 65535 as 16 bits
    EXPECT_EQ(table.Register("/font/user/x.vec", 1999), 1);
    EXPECT_EQ(table.Register("/font/user/y.vec", 1999), 0);    // taken
    EXPECT_EQ(KgeoIsKnownFontNumber(0), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(100), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(0x8000), 0);
    EXPECT_EQ(KgeoIsKnownFontNumber(1500), 0);
    EXPECT_EQ(KgeoIsKnownFontNumber(1999), 1);
    EXPECT_EQ(table.Font(1500), nullptr);
}

TEST_F(KgeoFontRootsTest, FindFontFileFallsBackToTheLocalRoot)
{
    KString path;
    EXPECT_EQ(KgeoFindFontFile("/font/eng/kafont.vec", &path), 0);
    EXPECT_EQ(std::string(path.Text()), local + "/ksys/font/eng/kafont.vec");   // the last path built
    WriteFont("local/ksys/font/eng/kafont.vec", font_maker::DemoStrokeFont());
    EXPECT_EQ(KgeoFindFontFile("/font/eng/kafont.vec", &path), 1);
    EXPECT_EQ(std::string(path.Text()), local + "/ksys/font/eng/kafont.vec");
    WriteFont("project/local/ksys/font/eng/kafont.vec", font_maker::DemoStrokeFont());
    EXPECT_EQ(KgeoFindFontFile("/font/eng/kafont.vec", &path), 1);
    EXPECT_EQ(std::string(path.Text()), project + "/local/ksys/font/eng/kafont.vec");
    unsetenv("MT6_PROJECT_ROOT");
    unsetenv("KLOCALROOT");
    KResetConfigVarCache();
    EXPECT_EQ(KgeoFindFontFile("/font/eng/kafont.vec", &path), 0);
    EXPECT_EQ(path.Length(), 0);
}

TEST_F(KgeoFontRootsTest, FontsOpenByCategory)
{
    KgeoFontTable& table = KgeoFontTable::Instance();
    WriteFont("local/ksys/font/eng/sysfont.vec", font_maker::DemoStrokeFont());
    KgeoFont* single = table.Font(5);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Kind(), 1u);
    EXPECT_EQ(single->EncodingMode(), 1);
    EXPECT_GT(single->Glyph('A'), 0);
    EXPECT_EQ(table.Font(5), single);   // opened once

    font_maker::VectorFont kanji;
    kanji.kind = 2;
    kanji.directoryEntries = 2000;
    kanji.glyphs = {{font_maker::JisGlyphIndex(0x3021), font_maker::ParseStrokes("0,0 9,9"), 0}};
    WriteFont("local/ksys/font/user/kanji.vec", kanji);
    ASSERT_EQ(table.Register("/font/user/kanji.vec", 1100), 1);
    KgeoFont* user = table.Font(1100);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->EncodingMode(), 2);                // a Japanese font: Shift-JIS codes
    EXPECT_EQ(user->Data()->Path().Length() > 0, true);
    EXPECT_EQ(user->Glyph(0x889f), 2);                 // read from the file (file mode)

    EXPECT_EQ(table.Register("/font/user/none.vec", 1450), 1);
    EXPECT_EQ(table.Font(1450), nullptr);              // 450: no font in this category
    ASSERT_NE(table.Font(200), nullptr);               // a missing file still gets a handle
    EXPECT_EQ(table.Font(200)->Kind(), 0u);
    EXPECT_EQ(table.Font(200)->Glyph(0xb0a1), 0);
}

// The bands of a redraw measure texts in a font of the table on several threads, the first of them before
// the font is open: one handle is opened and every thread measures with it, the font's advances read.
TEST_F(KgeoFontRootsTest, ThreadsMeasuringInAFontNotYetOpenedOpenItOnce)
{
    font_maker::VectorFont font;
    font.packed = true;
    font.glyphs = {{'A', font_maker::ParseStrokes("0,0 8,16 16,0"), 8}};
    WriteFont("local/ksys/font/user/together.vec", font);
    KgeoFontTable& table = KgeoFontTable::Instance();
    // A number no row has yet, so that the font is not open: rows stay for the life of the process, and a
    // repeated run (--gtest_repeat) finds the rows of the runs before it.
    std::uint16_t number = 1042;
    while (table.NameOf(number) != nullptr)
        ++number;
    ASSERT_LT(number, 1100);   // still a single-byte font
    ASSERT_EQ(table.Register("/font/user/together.vec", number), 1);

    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<KgeoFont*> handles(kThreads);
    std::vector<std::int32_t> widths(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const KgeoVectorText text({0, 0}, "AA", 10, 20, 2, 0, 0, 0, 0, 0, 0, 0, number, 0);
            start.arrive_and_wait();
            widths[i] = text.Width();
            handles[i] = table.Font(number);
        });
    }
    for (std::thread& t : threads)
        t.join();
    ASSERT_NE(handles[0], nullptr);
    EXPECT_EQ(handles[0]->Data()->referenceCount, 1);   // one handle holds the font's data
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(handles[i], handles[0]) << i;
        EXPECT_EQ(widths[i], 2 * (8 * 10 / 16 + 2) - 2) << i;   // 'A' advances 8 of 16
    }
}

TEST_F(KgeoFontRootsTest, UserFontsAreRegisteredAndMissingOnesReported)
{
    dir.Write("local/ksys/info/userfont.rsc",
              font_maker::MakeUserFontRsc({{"1001", "alpha"}, {"-", "beta"}, {"1002", "missing"},
                                           {"1003", "../evil"}, {"1004", "sub\\evil"}, {"0", "zero"},
                                           {"1005", "gamma"}}));
    WriteFont("local/ksys/font/user/alpha.vec", font_maker::DemoStrokeFont());
    WriteFont("local/ksys/font/user/gamma.vec", font_maker::DemoStrokeFont());
    WriteFont("local/ksys/font/user/beta.vec", font_maker::DemoStrokeFont());
    WriteFont("local/ksys/font/evil.vec", font_maker::DemoStrokeFont());   // where "../evil" would lead

    KgeoUserFontTable users;
    ASSERT_EQ(users.Load(), 1);
    int number = -7;
    KString text;
    EXPECT_EQ(users.RowPath(0, &number, &text), 1);
    EXPECT_EQ(number, 1001);
    EXPECT_EQ(std::string(text.Text()), "/font/user/alpha.vec");
    EXPECT_EQ(users.RowPath(1, &number, &text), 0);    // "-": no number
    EXPECT_EQ(users.RowPath(3, &number, &text), 0);    // a path, not a name
    EXPECT_EQ(users.RowName(3, &number, &text), 1);
    EXPECT_EQ(std::string(text.Text()), "../evil");
    EXPECT_EQ(users.RowPath(99, &number, &text), 0);
    users.Close();

    int missingCount = -1;
    KShortArray numbers;
    KStringArray names;
    EXPECT_EQ(KgeoUserFontTable().RegisterAll(&missingCount, &numbers, &names), 0);
    ASSERT_EQ(missingCount, 3);
    EXPECT_EQ(numbers.ElementAt(0), 1002);
    EXPECT_EQ(std::string(names.ElementAt(0).Text()), "missing");
    EXPECT_EQ(numbers.ElementAt(1), 1003);
    EXPECT_EQ(numbers.ElementAt(2), 1004);
    EXPECT_EQ(KgeoIsKnownFontNumber(1001), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(1005), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(1003), 0);
    EXPECT_EQ(KgeoFontTable::Instance().NumberOf("gamma"), 1005);
}

TEST_F(KgeoFontRootsTest, RegistrationOnDemand)
{
    dir.Write("project/local/ksys/info/userfont.rsc",
              font_maker::MakeUserFontRsc({{"1201", "delta"}, {"1202", "epsilon"}, {"1203", "zeta"}}));
    WriteFont("project/local/ksys/font/user/delta.vec", font_maker::DemoStrokeFont());
    WriteFont("local/ksys/font/user/epsilon.vec", font_maker::DemoStrokeFont());   // found through KLOCALROOT
    KgeoUserFontTable users;
    EXPECT_EQ(users.Register(KgeoUserFontTable::kByName, "delta", 0), 0);   // not loaded yet
    ASSERT_EQ(users.Load(), 1);
    EXPECT_EQ(users.RegisterByName("delta"), 1);
    EXPECT_EQ(users.RegisterByName("zeta"), 0);       // no file
    EXPECT_EQ(users.RegisterByName("nobody"), 0);
    EXPECT_EQ(users.RegisterByNumber(1202), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(1201), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(1202), 1);
    EXPECT_EQ(KgeoIsKnownFontNumber(1203), 0);
}

TEST_F(KgeoFontRootsTest, NoUserFontFile)
{
    KgeoUserFontTable users;
    EXPECT_EQ(users.Load(), 0);
    EXPECT_EQ(users.RegisterByNumber(1001), 0);
    int missingCount = -1;
    KShortArray numbers;
    KStringArray names;
    EXPECT_EQ(users.RegisterAll(&missingCount, &numbers, &names), 1);
    EXPECT_EQ(missingCount, 0);
    dir.Write("local/ksys/info/userfont.rsc", "OtherTable 2 { 1 a }\n");
    EXPECT_EQ(users.Load(), 0);
    dir.Write("local/ksys/info/userfont.rsc", "UserFontDefinition : notatable\n");
    EXPECT_EQ(users.Load(), 0);
}

TEST(KgeoUserFontTableTest, StringValueKinds)
{
    KString text;
    const KioRscString dash("-"), word("name"), integer("12"), real("1.5");
    const KioRscList list;
    EXPECT_EQ(KgeoUserFontTable::StringValue(&dash, &text), 1);
    EXPECT_EQ(KgeoUserFontTable::StringValue(&word, &text), 2);
    EXPECT_EQ(std::string(text.Text()), "name");
    EXPECT_EQ(KgeoUserFontTable::StringValue(&integer, &text), 2);
    EXPECT_EQ(KgeoUserFontTable::StringValue(&real, &text), 2);
    EXPECT_EQ(KgeoUserFontTable::StringValue(&list, &text), 0);
    EXPECT_EQ(KgeoUserFontTable::StringValue(nullptr, &text), 0);
}

}  // namespace
