// The arc check with its switches and magnification, the replacements of rejected arcs, the report text
// in both languages, and the report files of a directory with their rotation.
#include "plot/kplot_arc_check.h"
#include "plot/kplot_plot_info.h"

#include "foundation/tests/k_test_environment.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_tan_arc.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// An arc of the radius whose length is about `length`.
KgeoArc ArcOf(std::int32_t radius, double length)
{
    return KgeoArc(KgeoPoint{0, 0}, radius, 0.0, length / radius, 0);
}

class ArcCheck : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        KplotSetMagnification(1.0);
        KplotClosePlotInfo();
        Reset();
    }
    void Set(const char* name, const char* value)
    {
        env.Set(name, value);
        Reset();
    }
    static void Reset()
    {
        KResetConfigVarCache();
        KplotResetArcCheckSwitches();
    }
    KTestEnvironment env;
};

std::set<std::string> Names(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory))
        names.insert(e.path().filename().string());
    return names;
}

} // namespace

TEST_F(ArcCheck, RejectedArcs)
{
    struct Case {
        std::int32_t radius;
        double length;
        int mode;
        double magnification;
        int expected;
    } cases[] = {
        {1100000000, 1e9, 1, 2.0, 1},    // over the limit at magnification 2
        {1100000000, 1e9, 1, 1.0, 0},
        {500, 4, 1, 1.0, 1},             // flat: ratio 125 against 100
        {400, 4, 1, 1.0, 0},
        {50, 99, 1, 1.0, 0},             // short only with KPLOT_ILLARCCHK_ARCLEN
    };
    for (const Case& c : cases) {
        KplotSetMagnification(c.magnification);
        const KgeoArc arc = ArcOf(c.radius, c.length);
        EXPECT_EQ(KplotCheckArc(arc, c.mode), c.expected) << c.radius << " " << c.length;
    }
    KplotSetMagnification(1.0);
    const KgeoArc shortArc = ArcOf(50, 99);
    Set("KPLOT_ILLARCCHK_ARCLEN", "1");
    EXPECT_EQ(KplotCheckArc(shortArc, 1), 1);
    EXPECT_EQ(KplotCheckArc(shortArc, 0), 0);
    Set("KPLOT_CORRECT_TANARC", "1");
    EXPECT_EQ(KplotCheckArc(shortArc, 0), 1);
    Set("KPLOT_ILLARCCHK_RATIO", "abc");
    EXPECT_EQ(KplotIllArcCheckRatio(), 100);

    // A board arc of two widths is accepted without a test.
    KplotSetMagnification(2.0);
    EXPECT_EQ(KplotCheckBoardArc(KpatArc(ArcOf(1100000000, 1e9), 10, 20), 1), 0);
    EXPECT_EQ(KplotCheckBoardArc(KpatArc(ArcOf(1100000000, 1e9), 10, 10), 1), 1);
}

TEST_F(ArcCheck, ReplacementsOfRejectedArcs)
{
    KObjArray<KgeoFigure> elements;
    elements.Add(new KgeoLine({0, 0}, {1000, 0}));
    elements.Add(new KgeoArc(ArcOf(500, 4)));
    elements.Add(new KgeoArc(ArcOf(400, 4)));
    KObjArray<KgeoFigure> result;
    int replaced = 0;
    ASSERT_EQ(KplotCorrectElementArcs(elements, result, &replaced), 1);
    EXPECT_EQ(replaced, 1);
    ASSERT_EQ(result.Count(), 3);
    EXPECT_EQ(result.Items()[1]->TypeCode(), KgeoTypeLine);
    EXPECT_EQ(result.Items()[2]->TypeCode(), KgeoTypeArc);
    elements.Add(new KgeoBox(0, 0, 1, 1));
    EXPECT_EQ(KplotCorrectElementArcs(elements, result, &replaced), 0);   // a box is no outline element
    elements.DeleteAll();
    result.DeleteAll();
}

TEST_F(ArcCheck, ReportTextInBothLanguages)
{
    const KgeoArc arc(KgeoPoint{0, 0}, 100000, 0.0, 1.0, 0);
    const std::string english = KplotArcInfoText(true, arc);
    EXPECT_EQ(english.rfind("information : The radius of arc exceeds the threshold (21474.83647mm).\n"
                            "              Arc was converted to line.\n              Arc Information\n"
                            "              arc radius (1.00000)\n",
                            0),
              0u);
    env.SetLanguage("Japanese");
    KplotResetArcCheckSwitches();
    const std::string japanese = KplotArcInfoText(false, arc);
    // The Shift-JIS text of "arc corrected to a line".
    EXPECT_EQ(japanese.rfind("information : \x89~\x8c\xca\x82\xf0\x90\xfc\x95\xaa\x82\xc9\x95\xe2\x90\xb3", 0), 0u);
}

TEST_F(ArcCheck, ReportsOfADirectoryAreRotated)
{
    TstTempDir dir;
    Set("KPLOT_ILLARCCHK", "1");
    Set("KPLOT_INFO_DIR", dir.Path().c_str());
    Set("KPLOT_INFO_MAX", "3");
    for (const char* name : {"plotinfo_090801_100000", "plotinfo_090802_100000", "plotinfo_090802_100000_2",
                             "plotinfo_090802_100000_1", "plotinfo_x"})
        std::ofstream(dir.File(name)) << "old\n";
    std::tm t{};
    t.tm_year = 109;
    t.tm_mon = 7;
    t.tm_mday = 4;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    KplotSetPlotInfoTime(&t);
    ASSERT_EQ(KplotStartPlotInfo(nullptr), 1);
    ASSERT_NE(KplotPlotInfoFile(), nullptr);
    KplotSetMagnification(2.0);
    KplotCheckArc(ArcOf(1100000000, 1e9), 1);   // described in the report
    KplotClosePlotInfo();
    // The oldest is gone; the one with sequence 1 and the stranger are not reports and stay.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"plotinfo_090802_100000", "plotinfo_090802_100000_2",
                                                        "plotinfo_090802_100000_1", "plotinfo_x",
                                                        "plotinfo_090804_140509"}));
    std::ifstream report(dir.File("plotinfo_090804_140509"));
    std::string first;
    std::getline(report, first);
    EXPECT_EQ(first, "information : The radius of arc exceeds the threshold (21474.83647mm).");
    // A second report within the same second gets the suffix 2.
    Set("KPLOT_INFO_MAX", "0");
    KplotStartPlotInfo(nullptr);
    KplotClosePlotInfo();
    EXPECT_EQ(Names(dir.Path()).count("plotinfo_090804_140509_2"), 1u);
    KplotSetPlotInfoTime(nullptr);
}

TEST_F(ArcCheck, AReportNameTakenByALinkIsSkippedNotFollowed)
{
    TstTempDir dir, elsewhere;
    Set("KPLOT_ILLARCCHK", "1");
    Set("KPLOT_INFO_DIR", dir.Path().c_str());
    std::tm t{};
    t.tm_year = 109;
    t.tm_mon = 7;
    t.tm_mday = 4;
    KplotSetPlotInfoTime(&t);
    // A dangling link planted under the next report's name would have the report created at its target.
    const std::string target = elsewhere.File("victim");
    std::filesystem::create_symlink(target, dir.File("plotinfo_090804_000000"));
    ASSERT_EQ(KplotStartPlotInfo(nullptr), 1);
    ASSERT_NE(KplotPlotInfoFile(), nullptr);
    KplotClosePlotInfo();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File("plotinfo_090804_000000_2"))));
    KplotSetPlotInfoTime(nullptr);
}

TEST_F(ArcCheck, ReportToAGivenPath)
{
    TstTempDir dir;
    EXPECT_EQ(KplotStartPlotInfo(dir.File("r.txt").c_str()), 1);   // the report is off: nothing made
    EXPECT_FALSE(std::filesystem::exists(dir.File("r.txt")));
    Set("KPLOT_ILLARCCHK", "on");
    EXPECT_EQ(KplotStartPlotInfo(dir.File("r.txt").c_str()), 1);
    EXPECT_NE(KplotPlotInfoFile(), nullptr);
    KplotClosePlotInfo();
    EXPECT_EQ(KplotStartPlotInfo(dir.File("missing/r.txt").c_str()), 0);
}
