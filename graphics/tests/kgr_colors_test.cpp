// Colours: rgb.rsc lines (checked against the X11 colour list), colour sets from color.rsc with their
// index space, the user palette file custom.pal (good, damaged and hostile files), the nearest base
// colour, and the colour table's link to the context.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/k_config.h"
#include "graphics/kgr_color_names.h"
#include "graphics/kgr_color_resource.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_platform_palette.h"
#include "graphics/kgr_user_palette.h"

namespace {

// A temporary KLOCALROOT with its ksys/info folder; HOME and MT6_PROJECT_ROOT point into it too.
class ColourRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hbv-colours-XXXXXX";
        root_ = mkdtemp(pattern);
        std::system(("mkdir -p " + root_ + "/ksys/info").c_str());
        for (const char* name : {"KLOCALROOT", "HOME", "MT6_PROJECT_ROOT"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old != nullptr ? old : "");
            setenv(name, root_.c_str(), 1);
        }
        KResetConfigVarCache();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
        KResetConfigVarCache();
        std::system(("rm -rf " + root_).c_str());
    }
    std::string Info(const std::string& file) const { return root_ + "/ksys/info/" + file; }
    void Write(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    std::string root_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

std::string Le32(std::uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Record(const std::string& name, int r, int g, int b)
{
    std::string s = Le32(static_cast<std::uint32_t>(name.size())) + name;
    for (int c : {r, g, b})
        s += std::string{char(c), char(c >> 8)};
    return s;
}

const std::string kHeader = "KORAL PalletFile";

TEST(KgrColourNames, TheX11ColourListReadsAsRgbRsc)
{
    const char* list = "/etc/X11/rgb.txt";
    ASSERT_EQ(access(list, R_OK), 0) << "x11-common provides the list (scripts/packages.txt)";
    struct Case {
        const char* name;
        int r, g, b;
    } cases[] = {{"DeepPink", 255, 20, 147}, {"SeaGreen1", 84, 255, 159}, {"IndianRed1", 255, 106, 106},
                 {"deeppink", 255, 20, 147}, {"ghost white", 248, 248, 255}};
    for (const Case& c : cases) {
        int r, g, b;
        ASSERT_EQ(KgrLookupRgbFile(list, c.name, &r, &g, &b), 1) << c.name;
        EXPECT_EQ(r, c.r * 257);
        EXPECT_EQ(g, c.g * 257);
        EXPECT_EQ(b, c.b * 257);
    }
    int r, g, b;
    EXPECT_EQ(KgrLookupRgbFile(list, "NoSuchColour", &r, &g, &b), 0);
}

TEST(KgrColourNames, LinesWithoutAColourArePassedOver)
{
    struct Case {
        std::string line;
        bool colour;
        const char* name;
    } cases[] = {
        {"255, 140,\t0 , \"DarkOrange\" , rest", true, "DarkOrange"},
        {"1 2 3\t\tname with blanks", true, "name with blanks"},
        {"! a comment", false, ""},
        {"", false, ""},
        {"1 2", false, ""},
        {"1 2 3", false, ""},
        {"1 2 300 toolarge", false, ""},
        {"1 2 3x name", false, ""},
        {"1 2 3 " + std::string(300, 'n'), false, ""},
    };
    for (const Case& c : cases) {
        int r, g, b;
        std::string name;
        EXPECT_EQ(KgrParseRgbLine(c.line, &r, &g, &b, &name), c.colour) << c.line;
        if (c.colour) {
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST_F(ColourRoot, UnknownNamesFallBackToRgbRsc)
{
    Write(Info("rgb.rsc"), "! list\n255 140 0\t\"Orangey\"\n");
    int r, g, b;
    ASSERT_EQ(KgrLookupColorName("oRANGEY", &r, &g, &b), 1);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 35980);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(KgrLookupColorName("missing", &r, &g, &b), 0);
}

// The list is kept parsed between lookups: a list rewritten in place (same size, same moment) is read anew,
// and the first line of a name still wins.
TEST_F(ColourRoot, ARewrittenRgbRscIsReadAgain)
{
    int r, g, b;
    for (const char* text : {"1 2 3 Spot\n9 9 9 spot\n", "4 5 6 Spot\n9 9 9 spot\n"}) {
        Write(Info("rgb.rsc"), text);
        ASSERT_EQ(KgrLookupColorName("SPOT", &r, &g, &b), 1);
        EXPECT_EQ(r, (text[0] - '0') * 257);
    }
    std::remove(Info("rgb.rsc").c_str());
    EXPECT_EQ(KgrLookupColorName("spot", &r, &g, &b), 0);
}

// Within a batch the list is read once: a list rewritten while the batch lives still answers as it was read,
// and the first lookup after the batch, in another batch or none, reads it again. Lists of two paths looked up
// in turn in one batch each answer for their own bytes.
TEST_F(ColourRoot, ABatchReadsEachListOnce)
{
    int r, g, b;
    const std::string path = Info("rgb.rsc");
    Write(path, "1 0 0 Spot\n");
    {
        const KgrColorNameBatch batch;
        ASSERT_EQ(KgrLookupColorName("spot", &r, &g, &b), 1);
        EXPECT_EQ(r, 1 * 257);
        Write(path, "2 0 0 Spot\n3 0 0 other\n");
        ASSERT_EQ(KgrLookupColorName("SPOT", &r, &g, &b), 1);
        EXPECT_EQ(r, 1 * 257) << "the list read at the batch's first lookup";
        EXPECT_EQ(KgrLookupColorName("other", &r, &g, &b), 0);

        const std::string second = Info("second.rsc");
        Write(second, "4 0 0 spot\n");
        for (int turn = 0; turn < 2; ++turn) {
            ASSERT_EQ(KgrLookupRgbFile(second.c_str(), "spot", &r, &g, &b), 1);
            EXPECT_EQ(r, 4 * 257) << "turn " << turn;
            ASSERT_EQ(KgrLookupRgbFile(path.c_str(), "spot", &r, &g, &b), 1);
            EXPECT_EQ(r, 2 * 257) << "turn " << turn << ": read again after the other list";
        }
    }
    Write(path, "5 0 0 Spot\n");
    {
        const KgrColorNameBatch later;
        ASSERT_EQ(KgrLookupColorName("spot", &r, &g, &b), 1);
        EXPECT_EQ(r, 5 * 257) << "read again by a later batch";
    }
    Write(path, "6 0 0 Spot\n");
    ASSERT_EQ(KgrLookupColorName("spot", &r, &g, &b), 1);
    EXPECT_EQ(r, 6 * 257) << "read again outside a batch";
}

// A batch answers only from the list its own thread read: once another thread has parsed the list again, the
// batch's next lookup reads the file itself, and another thread's batch is no batch here.
TEST_F(ColourRoot, ABatchAnswersOnlyFromItsOwnThreadsRead)
{
    int r, g, b;
    const std::string path = Info("rgb.rsc");
    const auto redOnAnotherThread = [&path](bool inBatch) {
        int red = -1;
        std::thread([&] {
            std::optional<KgrColorNameBatch> batch;
            if (inBatch)
                batch.emplace();
            int green, blue;
            KgrLookupRgbFile(path.c_str(), "spot", &red, &green, &blue);
        }).join();
        return red;
    };
    Write(path, "1 0 0 spot\n");
    const KgrColorNameBatch batch;
    ASSERT_EQ(KgrLookupRgbFile(path.c_str(), "spot", &r, &g, &b), 1);
    EXPECT_EQ(r, 1 * 257);
    Write(path, "2 0 0 spot\n");
    EXPECT_EQ(redOnAnotherThread(true), 2 * 257) << "a batch on another thread reads the file";
    Write(path, "3 0 0 spot\n");
    ASSERT_EQ(KgrLookupRgbFile(path.c_str(), "spot", &r, &g, &b), 1);
    EXPECT_EQ(r, 3 * 257) << "the list another thread parsed is not this batch's read";
    Write(path, "4 0 0 spot\n");
    EXPECT_EQ(redOnAnotherThread(false), 4 * 257);
    Write(path, "5 0 0 spot\n");
    ASSERT_EQ(KgrLookupRgbFile(path.c_str(), "spot", &r, &g, &b), 1);
    EXPECT_EQ(r, 5 * 257) << "nor is a list another thread parsed outside a batch";
}

// What a list file answers for its bytes, through the parsed list kept between lookups.
TEST_F(ColourRoot, RgbRscLinesAnswerAsWritten)
{
    const std::string path = Info("rgb.rsc");
    const std::string name249(249, 'n');   // "1 2 3 " + 249 bytes: the longest line read
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
        int red;   // 8-bit; -1: not found
    } cases[] = {
        {"last line without a newline", "1 1 1 a\n4 5 6 last", "LAST", 4},
        {"CR LF lines", "7 8 9 crlf\r\n1 1 1 b\r\n", "crlf", 7},
        {"the first line of a name wins, in any case", "2 0 0 Twin\n3 0 0 TWIN\n", "tWIN", 2},
        {"a NUL byte ends a name", std::string("5 0 0 nul\0tail\n", 15), "nul", 5},
        {"a line of 255 bytes", "1 2 3 " + name249 + "\n", name249, 1},
        {"a line of 256 bytes", "1 2 3 " + name249 + "n\n", name249 + "n", -1},
        {"an empty file", "", "a", -1},
        {"the start of a listed name finds nothing", "1 0 0 white\n", "whit", -1},
        {"a listed name with more after it finds nothing", "1 0 0 white\n", "WHITEs", -1},
        {"bytes past ASCII do not fold", "6 0 0 \xe4rger\n", "\xc4RGER", -1},
        {"bytes past ASCII match themselves", "6 0 0 \xe4rger\n", "\xe4RGER", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.bytes);
        int r, g, b;
        EXPECT_EQ(KgrLookupRgbFile(path.c_str(), c.name.c_str(), &r, &g, &b), c.red >= 0 ? 1 : 0);
        EXPECT_EQ(r, c.red >= 0 ? c.red * 257 : 0);
    }
    int r, g, b;
    EXPECT_EQ(KgrLookupRgbFile(path.c_str(), nullptr, &r, &g, &b), 0);
    EXPECT_EQ(KgrLookupRgbFile(nullptr, "a", &r, &g, &b), 0);
}

// A path that names no regular file finds nothing, and a FIFO without a writer is not waited for. A lookup
// still blocked in its open is let go by a writer opening and closing the FIFO, so that it fails, not hangs.
TEST_F(ColourRoot, RgbRscPathsOtherThanAFileFindNothing)
{
    const std::string fifo = Info("fifo.rsc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {root_, std::string("/dev/null"), Info("missing.rsc"), fifo}) {
        SCOPED_TRACE(path);
        auto found = std::async(std::launch::async, [&path] {
            int r, g, b;
            return KgrLookupRgbFile(path.c_str(), "a", &r, &g, &b);
        });
        const bool returned = found.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        if (!returned)
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
        EXPECT_TRUE(returned);
        EXPECT_EQ(found.get(), 0);
    }
}

// Names fold the letters A to Z alone, whatever the locale in force at the lookup: the locale made here
// folds only the Latin-1 A umlaut, not even ASCII letters, and changes no answer.
TEST_F(ColourRoot, RgbRscNamesFoldAsciiLettersInAnyLocale)
{
    // localedef warns of all it lacks (and says so in its exit status) but writes the locale all the same.
    Write(root_ + "/charmap", "<code_set_name> FOLDTEST\n<escape_char> /\nCHARMAP\n<U00C4> /xc4\n<U00E4> /xe4\nEND CHARMAP\n");
    Write(root_ + "/fold.src", "LC_CTYPE\nupper <U00C4>\nlower <U00E4>\ntolower (<U00C4>,<U00E4>)\nEND LC_CTYPE\n");
    std::system(("cd " + root_ + " && localedef -c -i ./fold.src -f ./charmap ./foldtest >/dev/null 2>&1").c_str());
    if (access((root_ + "/foldtest/LC_CTYPE").c_str(), R_OK) != 0)
        GTEST_SKIP() << "localedef could not make the test locale";
    const std::string path = Info("rgb.rsc");
    Write(path, "6 0 0 \xe4rger\n7 0 0 white\n");
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    const char* oldLocPath = std::getenv("LOCPATH");
    const std::string savedLocPath = oldLocPath != nullptr ? oldLocPath : "";
    setenv("LOCPATH", root_.c_str(), 1);
    const bool installed = std::setlocale(LC_CTYPE, "foldtest") != nullptr;
    int r, g, b;
    const int umlaut = KgrLookupRgbFile(path.c_str(), "\xc4rger", &r, &g, &b);
    const int ascii = KgrLookupRgbFile(path.c_str(), "WHITE", &r, &g, &b);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (oldLocPath != nullptr)
        setenv("LOCPATH", savedLocPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
    ASSERT_TRUE(installed);
    EXPECT_EQ(umlaut, 0);
    EXPECT_EQ(ascii, 1);
    EXPECT_EQ(KgrLookupRgbFile(path.c_str(), "\xc4rger", &r, &g, &b), 0);
    EXPECT_EQ(KgrLookupRgbFile(path.c_str(), "WHITE", &r, &g, &b), 1);
}

// A palette that knows one name; it can be full, so that nothing new enters it.
class OneNamePalette : public KgrNeutralPalette {
public:
    bool ResolveColorName(const char* name, int& red, int& green, int& blue) override
    {
        if (std::string(name) != "teal")
            return false;
        red = 0;
        green = blue = 128 * 257;
        if (!full)
            held = true;
        return true;
    }
    int FindRGB(int red, int green, int blue) override { return held && red == 0 && green == 128 && blue == 128 ? 7 : -1; }
    bool full = false;
    bool held = false;
};

TEST_F(ColourRoot, NamesThePlatformPaletteHoldsComeFromItBeforeTheFile)
{
    Write(Info("rgb.rsc"), "0 1 2 teal\n");
    for (bool full : {false, true}) {
        OneNamePalette palette;
        palette.full = full;
        KgrSetPlatformPalette(&palette);
        int r, g, b;
        EXPECT_EQ(KgrLookupColorName("teal", &r, &g, &b), 1);
        EXPECT_EQ(g, full ? 257 : 128 * 257);     // a full palette leaves the name to rgb.rsc
        KgrSetPlatformPalette(nullptr);
    }
    int r, g, b;
    EXPECT_FALSE(KgrResolveColorName("teal", r, g, b));     // no palette installed: grey
    EXPECT_EQ(r, kKgrUnresolvedComponent);
}

TEST_F(ColourRoot, ColourSetsHaveMainUserAndExtraIndices)
{
    std::string table = "board 3 {\n";
    for (int i = 0; i < 10; ++i)
        table += std::to_string(i) + " c" + std::to_string(i) + " Shown" + std::to_string(i) + "\n";
    table += "-1 cyan Cyan\n-2 c11 Extra\n-9 ignored Ignored\n}\ntwo 2 { 0 black }\nwide 3 { 70000 red Red }\n";
    Write(Info("color.rsc"), table);
    Write(Info("rgb.rsc"), "0 255 255 cyan\n");

    KgrColorResource set(nullptr, "board");
    EXPECT_EQ(set.MainCount(), 10);
    EXPECT_EQ(set.ExtraCount(), 2);
    EXPECT_STREQ(set.GetColorName(3), "Shown3");
    EXPECT_STREQ(set.GetColorName(10), "User Color 1");
    KgrContext context;
    ASSERT_EQ(set.InstallColors(&context), 1);
    EXPECT_EQ(context.ColorResource(), &set);
    const KgrXWinColor* installed = context.GetColorTable(1);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(context.GetColorTable(0), nullptr);
    EXPECT_EQ(installed->Total(), 140);
    EXPECT_EQ(installed->FirstPlaneIndex(), 138);
    EXPECT_EQ(installed->GetColor(138), 0xFFFF00u);   // cyan (R | G << 8 | B << 16)
    EXPECT_EQ(installed->GetMode(), 3);
    int limit = 0;
    EXPECT_EQ(set.MapColorIndex(12, &limit), 12);
    EXPECT_EQ(limit, 138);
    int r, g, b;
    EXPECT_EQ(set.GetRGB(10 + 128, &r, &g, &b), 0);
    EXPECT_EQ(set.GetRGB(9, &r, &g, &b), 1);   // base colour 9: 255, 20, 147
    EXPECT_EQ(g, 20 * 257);

    // Two columns, or an index past what a table holds: the default set of 24 + 2.
    for (const char* name : {"two", "wide"}) {
        testing::internal::CaptureStderr();
        KgrColorResource fallback(nullptr, name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fallback.MainCount(), 24) << name;
        EXPECT_EQ(fallback.ExtraCount(), 2);
        EXPECT_EQ(fallback.Main(8).colourName, "Pink");
        EXPECT_EQ(said, std::string(name) == "two" ? "illegal field count\n" : "file format error\n");
        EXPECT_EQ(fallback.GetRGB(23, &r, &g, &b), 1);
    }
    KgrColorResource large(Info("color.rsc").c_str(), "board");
    EXPECT_EQ(large.GetRGB(9, &r, &g, &b), 1);

    // Without color.rsc the resource is empty and installs nothing.
    KgrColorResource none("/nonexistent/color.rsc", "board");
    EXPECT_EQ(none.InstallColors(&context), 0);
    EXPECT_EQ(none.GetColorName(0), nullptr);
}

TEST_F(ColourRoot, MainIndicesBeyondTheBaseColoursHaveNoRgb)
{
    std::string table = "big 3 {\n";
    for (int i = 0; i < 30; ++i)
        table += std::to_string(i) + " red Red\n";
    Write(Info("color.rsc"), table + "}\n");
    KgrColorResource set(nullptr, "big");
    int r, g, b;
    EXPECT_EQ(set.GetRGB(23, &r, &g, &b), 1);
    EXPECT_EQ(set.GetRGB(24, &r, &g, &b), 0);
    EXPECT_EQ(set.GetRGB(30, &r, &g, &b), 1);   // the first user colour
}

TEST_F(ColourRoot, PaletteFilesAreReadOrRefusedWhole)
{
    const std::string path = Info("custom.pal");
    struct Case {
        const char* what;
        std::string bytes;
        int loads;
        int named;   // user colours named from the file
    } cases[] = {
        {"three records", kHeader + Record("Rot", 65535, 0, 0) + Record("Gr\xfcn", 0, 65535, 0) + Record("", 1, 2, 3), 1, 3},
        {"last header byte differs", "KORAL PalletFilf" + Record("Rot", 65535, 0, 0), 0, 0},
        {"short header", "KORAL", 0, 0},
        {"truncated record", kHeader + Record("Rot", 65535, 0, 0) + Record("Blau", 0, 0, 65535).substr(0, 9), 1, 1},
        {"name longer than 511 bytes", kHeader + Record("Rot", 1, 1, 1) + Le32(512) + std::string(512, 'x'), 0, 0},
        {"length of 4 GB", kHeader + Le32(0xFFFFFFFFu), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.bytes);
        KgrUserPalette palette;
        EXPECT_EQ(palette.Load(path.c_str()), c.loads);
        for (int i = 0; i < c.named; ++i)
            EXPECT_NE(palette.UserName(i).rfind("User Color", 0), 0u);
        EXPECT_EQ(palette.UserName(c.named), "User Color " + std::to_string(c.named + 1));
    }
    KgrUserPalette palette;
    Write(path, kHeader + Record("Rot", 65535, 0, 0));
    ASSERT_EQ(palette.Load(path.c_str()), 1);
    EXPECT_EQ(palette.UserName(0), "Rot");
    EXPECT_EQ(palette.UserColor(0)[0], 65535);
    EXPECT_EQ(palette.UserColor(1)[0], 65535);   // white until named

    std::string many = kHeader;
    for (int i = 0; i < 130; ++i)
        many += Record("c" + std::to_string(i), i, i, i);
    Write(path, many);
    ASSERT_EQ(palette.Load(path.c_str()), 1);
    EXPECT_EQ(palette.UserName(127), "c127");
    EXPECT_EQ(palette.UserColor(127)[0], 127);

    // The search path: $HOME's file is damaged, $KLOCALROOT's is good.
    std::system(("mkdir -p " + root_ + "/mt6400/sys/info").c_str());
    Write(root_ + "/mt6400/sys/info/custom.pal", "KORAL PalletFilX");
    Write(path, kHeader + Record("Found", 0, 0, 0));
    EXPECT_EQ(palette.LoadFromSearchPath(), 1);
    EXPECT_EQ(palette.UserName(0), "Found");
}

TEST_F(ColourRoot, NearestBaseColourIsNeverTheBackground)
{
    const std::string path = Info("custom.pal");
    Write(path, kHeader + Record("yellow", 65535, 65535, 0) + Record("black", 0, 0, 0) +
                    Record("dark", 6000, 0, 0));
    KgrUserPalette palette;
    ASSERT_EQ(palette.Load(path.c_str()), 1);
    EXPECT_EQ(palette.NearestBaseColor(0, 1), 5);
    EXPECT_EQ(palette.NearestBaseColor(1, 1), 17);
    EXPECT_EQ(palette.NearestBaseColor(2, 1), 17);   // 6000 counts as 0
    Write(Info("color.rs"), "");
    KgrUserPalette white;
    white.SetDefaultUserColors();
    EXPECT_EQ(white.BaseColor(0)[0], 65535);
    EXPECT_EQ(white.NearestBaseColor(40, 0), 1);
}

TEST(KgrColourTables, PlaneCountsDecideTheResourceLink)
{
    KgrContext context;
    KgrColorResource* fake = reinterpret_cast<KgrColorResource*>(&context);   // only compared, never used
    KgrXWinColor two("t", 6, 2), one("t", 6, 1);
    context.SetColorResource(fake);
    EXPECT_EQ(context.SetColorTable(&two), 1);
    EXPECT_EQ(context.ColorResource(), fake);
    EXPECT_EQ(context.SetColorTable(&one), 1);
    EXPECT_EQ(context.ColorResource(), nullptr);
    EXPECT_EQ(context.SetColorTable(nullptr), 0);
    EXPECT_EQ(context.ColorTable(), &one);

    KgrXWinColor table(4, 1);
    EXPECT_EQ(table.SetMode(2), 0);   // not realized yet
    table.Realize();
    EXPECT_EQ(table.SetMode(2), 1);
    EXPECT_EQ(table.AddColor(1, 2, 3), 0);   // nothing allocates colours on this platform
    int r, g, b;
    EXPECT_EQ(table.GetRGB(1, &r, &g, &b), 1);
    EXPECT_EQ(r, 65535);
}

}  // namespace
