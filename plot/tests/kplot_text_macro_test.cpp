// Text macros: tokens, modifiers and escapes against a fixed date, the date of now against strftime, the
// print forms, the design files of a plot, and a path holding a keyword that is not read twice.
#include "plot/kplot_text_macro.h"

#include "foundation/tests/k_test_environment.h"
#include "geometry/kgeo_vector_text.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// 4 August 2009, a Tuesday, 14:05:09.
std::tm Fixed()
{
    std::tm t{};
    t.tm_year = 109;
    t.tm_mon = 7;
    t.tm_mday = 4;
    t.tm_wday = 2;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

struct Plot {
    std::string device = "HP-GL";
    std::string data = "/plots/out.hgl";
    std::string output = "stdout";
    int autoScale = 0;
    double scale = 0.5;
    KplotDataFiles files;
};

std::string Expanded(const std::string& text, const Plot& plot = Plot(), int mode = 0)
{
    KgeoVectorText figure;
    figure.SetString(text.c_str());
    KplotTextMacro macro(&figure, mode, plot.device.c_str(), KPathName(plot.data.c_str()), KPathName(plot.output.c_str()),
                         plot.autoScale, plot.scale, &plot.files);
    macro.SetTime(Fixed());
    EXPECT_EQ(macro.Expand(), 1);
    return figure.String() != nullptr ? figure.String() : "";
}

KplotDataFile File(int kind, const char* full, const char* relative, int first = 0, int second = 0)
{
    KplotDataFile f;
    f.kind = kind;
    f.fullPath = full;
    f.relativePath = relative;
    f.first = static_cast<std::uint16_t>(first);
    f.second = static_cast<std::uint16_t>(second);
    return f;
}

} // namespace

TEST(KplotTextMacro, DatesTimesAndEscapes)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$DATE$", "09/08/04"},
        {"$date$", "09/08/04"},
        {"$DATE[yyyy]$", "yyyy"},                       // keywords are case-sensitive
        {"$DATE[YYYY-MM-DD (WWW)]$", "2009-08-04 (Tue)"},
        {"$TIME$", "14:05:09"},
        {"$TIME[HH.MM]$", "14.05"},
        {"$DATE[\\YYYY YYYY]$", "YYYY 2009"},
        {"$DATE[\\MMM MMM]$", "MMM Aug"},
        {"\\$DATE$", "$DATE$"},
        {"$DATE$ now", "$DATE$ now"},                   // not one token
        {"$DATE\n$", "$DATE\n$"},
        {"$LOGIN[X]$", "$LOGIN[X]$"},
        {"$SCALE[X]$", "$SCALE[X]$"},
        {"$SCALE$", "0.5000"},
        {"$PRINT_DATE$", "$PRINT_DATE$"},               // a print form in mode 0
        {"$DATEX$", "$DATEX$"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expanded(c.text), c.expected) << c.text;
    Plot automatic;
    automatic.autoScale = 1;
    EXPECT_EQ(Expanded("$SCALE$", automatic), "Auto");
    EXPECT_EQ(Expanded("$PRINT_DATE$", Plot(), 1), "09/08/04");
    EXPECT_EQ(Expanded("$PCB_FILE$", Plot(), 1), "$PCB_FILE$");
}

TEST(KplotTextMacro, TheDateOfNowMatchesStrftime)
{
    KgeoVectorText figure;
    figure.SetString("$DATE[YYYY-MM-DD (WWW)]$");
    KplotTextMacro macro(&figure, 0, "HP-GL", KPathName(""), KPathName(""), 0, 1.0, nullptr);
    const std::time_t now = std::time(nullptr);
    macro.Expand();
    std::tm local;
    localtime_r(&now, &local);
    char expected[64];
    std::strftime(expected, sizeof expected, "%Y-%m-%d (%a)", &local);
    EXPECT_STREQ(figure.String(), expected);
}

TEST(KplotTextMacro, PlotAndDesignFiles)
{
    Plot plot;
    plot.files = {File(1, "/boards/main.pcb", "main.pcb"), File(5, "/panel/c2/b3.pcb", "c2/b3.pcb", 2, 3),
                  File(4, "/panel/c2.pnl", "c2.pnl", 2)};
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$DATA_FILE$", "/plots/out.hgl"},
        {"$DATA_FILE[BASE]$", "out.hgl"},
        {"$DATA_FILE[NOSUFFIX]$", "out"},
        {"$DATA_FILE[DIR]$", "/plots"},
        {"$PCB_FILE[BASE]$", "main.pcb"},
        {"$PNL_FILE$", "$PNL_FILE$"},                       // no panel record
        {"$PNL_FILE[BASE]$", "$PNL_FILE[BASE]$"},
        {"$pnl_file[base]$", "$PNL_FILE[base]$"},
        {"$PNL_CHILDPANEL2:BOARD3$", "/panel/c2/b3.pcb"},
        {"$PNL_CHILDPANEL2:BOARD3[REL]$", "c2/b3.pcb"},
        {"$PNL_CHILDPANEL2[FULL]$", "/panel/c2.pnl"},
        {"$PNL_CHILDPANEL02$", "$PNL_CHILDPANEL02$"},      // the name part is one character short
        {"$PNL_CHILD0$", "$PNL_CHILD0$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expanded(c.text, plot), c.expected) << c.text;

    Plot preview = plot;
    preview.device = "X-Window";
    EXPECT_EQ(Expanded("$DATA_FILE$", preview), "$DATA_FILE$");
    Plot lips2 = plot;
    lips2.device = "LIPS2";   // not a device name of the list: the output path, empty for "stdout"
    EXPECT_EQ(Expanded("$DATA_FILE$", lips2), "$DATA_FILE$");
}

TEST(KplotTextMacro, ExpandedValuesAreNotReadAgain)
{
    // A folder named DIR: each keyword is replaced once, so the path comes out as it is.
    Plot plot;
    plot.data = "/DIR/FULL/out.BASE";
    EXPECT_EQ(Expanded("$DATA_FILE[FULL]$", plot), "/DIR/FULL/out.BASE");
    EXPECT_EQ(Expanded("$DATA_FILE[DIR:BASE]$", plot), "/DIR/FULL:out.BASE");
}

TEST(KplotTextMacro, LoginAndNoFigure)
{
    KTestEnvironment env;
    EXPECT_NE(Expanded("$LOGIN$"), "$LOGIN$");   // the password database names the user
    KplotTextMacro none(nullptr, 0, "", KPathName(""), KPathName(""), 0, 1.0, nullptr);
    EXPECT_EQ(none.Expand(), 0);
}
