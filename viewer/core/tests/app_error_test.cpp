// The application error log and the CAM helpers.
#include "foundation/k_error_stack.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Checks the error log through its text, its counters, its file on disk and the shared error
// stack, then the unit and nearness helpers. Codes go in through Error and Warning and are looked
// for afterwards in the log's text. A test environment is set up first, as the log's file has to
// land under its directory and the unit comes from its board.rsc.
int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character after a hit, not past it, so overlapping hits count: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(KcamAppError, FirstLinesNewestFirstThenInArrivalOrder)
{
    HbvTestEnvironment env;
    KcamAppError log;
    log.Clear();
    for (int i = 0; i < KcamAppError::kCopyLineLimit + 2; ++i)
        log.Error(50000 + i);
    const std::string text = log.ErrorLogText();
    EXPECT_EQ(countOf(text, "\r"), KcamAppError::kCopyLineLimit + 2);
    EXPECT_EQ(log.CopyMode(), 0);
    // Lines 0..199 stand newest first; 200 and 201 follow in arrival order.
    EXPECT_EQ(text.find("error 50199: "), 0u);
    const std::size_t oldest = text.find("error 50000: ");
    EXPECT_LT(oldest, text.find("error 50200: "));
    EXPECT_LT(text.find("error 50200: "), text.find("error 50201: "));
    EXPECT_EQ(log.ErrorsLogged(), KcamAppError::kCopyLineLimit + 2);
}

TEST(KcamAppError, LogFilesArePrivateAndRemoved)
{
    HbvTestEnvironment env;
    std::string path;
    {
        // The block ends the log's life before the last check; path is declared outside so that it
        // survives.
        KcamAppError log;
        log.Error(123);
        path = log.ErrorLogPath();
        struct stat info {};
        // lstat does not follow a symbolic link, so a link in place of the file would fail the
        // S_ISREG check.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(path.find(env.Dir().File("tmp/kapp")), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(KcamAppError, PushesTheMessageAndSkipsStatusCodes)
{
    HbvTestEnvironment env;
    KcamAppError log;
    log.Clear();
    log.Warning(0);
    EXPECT_EQ(log.WarningsLogged(), 0);
    KErrorStack::Push(21110, KSeverityStatus);   // end of a walk: never logged
    log.Error(55036, "board.pcb");
    // Error also pushes its code, which now lies above the 21110 pushed before it.
    EXPECT_EQ(KErrorStack::CodeAt(0), 55036);
    EXPECT_EQ(log.ErrorsLogged(), 1);
    EXPECT_EQ(countOf(log.ErrorLogText(), "21110"), 0);
    log.Warning(55398, 5, 1.0, 2.0);
    EXPECT_EQ(log.WarningsLogged(), 1);
    EXPECT_EQ(log.Flush(), 1);
    EXPECT_EQ(log.WarningsLogged(), 0);
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST(KcamHelpers, BoardUnitConversionAndNearness)
{
    HbvTestEnvironment env;
    env.WriteUserFile(2, "board.rsc", "unit : mil\n");
    double out[2] = {};
    EXPECT_EQ(KcamToBoardUnit(out, {100000, -200000}), 2);
    // 100000 units are 1 mm, and 1 mil is 2540 units: 100000 / 2540 = 39.37.
    EXPECT_DOUBLE_EQ(out[0], 39.37007874015748);
    EXPECT_DOUBLE_EQ(out[1], -78.74015748031496);
    // The tolerance of 3 holds for each axis: (3, -3) is about 4.2 away in a straight line and
    // still near.
    EXPECT_EQ(KcamPointsNear({0, 0}, {3, -3}), 1);
    EXPECT_EQ(KcamPointsNear({0, 0}, {4, 0}), 0);
    EXPECT_EQ(KcamValuesNear(10, 13), 1);
    EXPECT_EQ(KcamValuesNear(10, 14), 0);
}
