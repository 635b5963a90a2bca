// Search along directory lists, the "$NAME" reference in a path, and temporary files.
#include "foundation/k_path_search.h"

#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string orNull(const char* text)
{
    return text ? text : "(null)";
}

} // namespace

TEST(KPathSearch, FindsTheFirstDirectoryHoldingTheFile)
{
    KTestEnvironment environment;
    const std::string root = environment.Directory();
    mkdir((root + "/a").c_str(), 0700);
    mkdir((root + "/b").c_str(), 0700);
    std::ofstream(root + "/b/kui.rsc") << "x";
    std::ofstream(root + "/a/locked.rsc") << "x";
    chmod((root + "/a/locked.rsc").c_str(), 0);
    const std::string list = ";" + root + "/missing;" + root + "/a;" + root + "/b;";

    KString result;
    KFindFileInPath(result, list.c_str(), "kui.rsc");
    EXPECT_EQ(orNull(result.Text()), root + "/b/kui.rsc");
    KSearchPathList("kui.rsc", result, list.c_str(), 4, true);
    EXPECT_EQ(orNull(result.Text()), root + "/b");
    KFindFileInPath(result, list.c_str(), "nothing.rsc");
    EXPECT_STREQ(result.Text(), "");
    KFindFileInPath(result, ";;;", "kui.rsc");   // a list of empty entries only
    EXPECT_STREQ(result.Text(), "");
    if (geteuid() != 0) {   // root passes every access test
        KFindFileInPathMode(result, list.c_str(), "locked.rsc", 4);
        EXPECT_STREQ(result.Text(), "");   // found, but not readable
    }
    EXPECT_EQ(KFileAccessible(nullptr, 0), 0);
    EXPECT_EQ(KFileAccessible(root.c_str(), 0), 1);
}

TEST(KPathSearch, ExpandsTheFirstPathVariable)
{
    KTestEnvironment environment;
    environment.Set("KSYSROOT", "/opt/sys");
    environment.Set("NOT_SET_HERE", nullptr);
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$KSYSROOT/lib/kui.rsc", "/opt/sys/lib/kui.rsc"},
        {"$NOT_SET_HERE/x", "/x"},
        {"pre/$KSYSROOT\\x", "pre//opt/sys\\x"},
        {"$KSYSROOT/$KSYSROOT", "/opt/sys/$KSYSROOT"},   // only the first reference
        {"\x83$KSYSROOT/x", "\x83$KSYSROOT/x"},          // that "$" is the second byte of a character
        {"$", "$"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orNull(KExpandPathVariable(c.text)), c.expected) << c.text;
    EXPECT_EQ(KExpandPathVariable(nullptr), nullptr);
    environment.Set("KLOCALROOT", std::string(1020, 'l').c_str());
    EXPECT_EQ(KExpandPathVariable("$KLOCALROOT/abcd"), nullptr);   // would not fit 1024 bytes
}

TEST(KPathSearch, TempFilesAreCreatedNeverReused)
{
    KTestEnvironment environment;
    environment.Set("TMPDIR", nullptr);
    environment.Set("TMP", nullptr);
    const std::string dir = environment.Directory();
    const std::string first = orNull(KMakeTempFileName(dir.c_str(), "ab"));
    EXPECT_EQ(first, dir + "/ab2");
    EXPECT_EQ(access(first.c_str(), F_OK), 0);   // the file exists: nobody else can take the name
    EXPECT_EQ(orNull(KMakeTempFileName(dir.c_str(), "ab")), dir + "/ab3");   // the count goes on
    EXPECT_EQ(orNull(KMakeTempFileName(dir.c_str(), "abc")), dir + "/abc2");   // a longer prefix restarts
    std::ofstream(dir + "/abc3") << "taken";
    symlink("/etc/passwd", (dir + "/abc4").c_str());
    EXPECT_EQ(orNull(KMakeTempFileName(dir.c_str(), "ab")), dir + "/ab4");   // shorter: no restart
    // Restarted at 2: our own abc2, the planted file abc3 and the planted link abc4 are all passed over.
    EXPECT_EQ(orNull(KMakeTempFileName(dir.c_str(), "abc")), dir + "/abc5");
    EXPECT_EQ(orNull(KMakeTempFileName(dir.c_str(), "abc")), dir + "/abc6");   // same prefix: the count goes on
    environment.Set("TMPDIR", dir.c_str());
    EXPECT_EQ(orNull(KMakeTempFileName("/nonexistent", "t")), dir + "/t7");   // $TMPDIR wins
    environment.Set("TMPDIR", (dir + "/missing").c_str());
    EXPECT_EQ(KMakeTempFileName(nullptr, "t"), nullptr);
    EXPECT_EQ(KMakeTempFileName(dir.c_str(), std::string(1100, 'p').c_str()), nullptr);
}
