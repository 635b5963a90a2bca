// Resource places of the user environment, the plotter working file and field splitting.
#include "viewer/core/resource/k_split_fields.h"
#include "viewer/core/resource/kio_plotter_resource.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Building a std::string from a null pointer is undefined, so null becomes "". A comparison with
// "" therefore holds for a null text and an empty one alike.
std::string text(const KString& s) { return s.Text() != nullptr ? s.Text() : ""; }

// A file that cannot be opened also reads as "", so a test for an empty file has to check
// separately that it exists.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(KioUserEnvPath, JoinsWithTheSeparatorOfTheRoot)
{
    HbvTestEnvironment env;
    env.Set("HOME", "C:\\Users\\u");
    EXPECT_EQ(text(KioUserEnvPath(kKioUserEnvPlaces[0], "plotter.rsc")), "C:\\Users\\u\\mt6400\\ue\\plotter.rsc");
    env.Set("HOME", "/home/u");
    EXPECT_EQ(text(KioUserEnvPath(kKioUserEnvPlaces[0], "plotter.rsc")), "/home/u/mt6400/ue/plotter.rsc");
    // A root that is set but empty gives no path at all, rather than one that starts at the
    // separator.
    env.Set("KUEROOT", "");
    EXPECT_EQ(text(KioUserEnvPath(kKioUserEnvPlaces[2], "plotter.rsc")), "");
}

TEST(KioPlotterResource, HomeWinsAndTheWorkingFileHoldsEveryByte)
{
    HbvTestEnvironment env;
    // The length is given because of the zero byte: 4 letters and 3 more bytes make 7, while the
    // literal alone would end after 5.
    const std::string bytes("plot\xff\x00\xfe", 7);
    const std::string home = env.WriteUserFile(0, "plotter.rsc", bytes);
    env.WriteUserFile(2, "plotter.rsc", "other");
    ASSERT_EQ(KioPreparePlotterWorkFile(), 1);
    EXPECT_EQ(KioPlotterResourceState(), 3);
    EXPECT_EQ(text(KioPlotterResourcePath()), home);
    const std::string work = text(KioPlotterWorkPath());
    EXPECT_EQ(readAll(work), bytes);
    struct stat info {};
    ASSERT_EQ(stat(work.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second context reuses the working file and copies again.
    std::ofstream(work) << "spoiled";
    // "spoiled" is seven bytes long like the original, so only the contents, not the size, can
    // show that the copy was made again.
    ASSERT_EQ(KioPreparePlotterWorkFile(), 1);
    EXPECT_EQ(text(KioPlotterWorkPath()), work);
    EXPECT_EQ(readAll(work), bytes);
    KioRemovePlotterWorkFile();
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_EQ(text(KioPlotterWorkPath()), "");
}

TEST(KioPlotterResource, WithoutPlotterRscTheWorkingFileIsEmpty)
{
    HbvTestEnvironment env;
    EXPECT_EQ(KioPreparePlotterWorkFile(), 1);
    EXPECT_EQ(KioPlotterResourceState(), 0);
    EXPECT_TRUE(std::filesystem::exists(text(KioPlotterWorkPath())));
    EXPECT_EQ(readAll(text(KioPlotterWorkPath())), "");
}

// Forgetting the search must not strand the working file: nothing could remove it once its path is gone.
TEST(KioPlotterResource, ForgettingTheSearchRemovesTheWorkingFile)
{
    HbvTestEnvironment env;
    ASSERT_EQ(KioPreparePlotterWorkFile(), 1);
    // The path is copied before the search is forgotten, since KioPlotterWorkPath answers ""
    // afterwards and the check for the deleted file needs the name.
    const std::string work = text(KioPlotterWorkPath());
    ASSERT_TRUE(std::filesystem::exists(work));
    KioForgetPlotterResource();
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_EQ(text(KioPlotterWorkPath()), "");
}

// The working file is never written through a link planted under its name.
TEST(KioPlotterResource, WorkingFileIsNotFollowedThroughALink)
{
    HbvTestEnvironment env;
    env.WriteUserFile(1, "plotter.rsc", "plotter");
    // Creating and filling are called separately here, so that the file can be swapped for a link
    // of the same name in between.
    ASSERT_EQ(KioCreatePlotterWorkFile(), 1);
    const std::string work = text(KioPlotterWorkPath());
    const std::string victim = env.Dir().File("victim");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(unlink(work.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), work.c_str()), 0);
    EXPECT_EQ(KioRefreshPlotterWorkFile(nullptr), 0);
    // The return value alone would not show that the target was left alone: opening it through the
    // link for writing could have emptied it before the failure.
    EXPECT_EQ(readAll(victim), "keep");
    EXPECT_EQ(KioCopyFile(nullptr, victim.c_str()), 0);
}

TEST(KSplitFields, Cases)
{
    // A backslash before the separator is dropped and the separator kept, so a\,b,c gives "a,b"
    // and "c". A separator at the end adds an empty last field, yet an empty text gives no field
    // at all, and a null separator leaves the text whole.
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> fields;
    } cases[] = {
        {"a\\,b,c", ",", {"a,b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {"x", ",", {"x"}},
        {"", ",", {}},
        {"a,b", nullptr, {"a,b"}},
        {"p\fq", "\f", {"p", "q"}},
        {"\x95\\,z", ",", {"\x95\\", "z"}},   // a two-byte character ending in 0x5C escapes nothing
    };
    for (const auto& c : cases) {
        KStringArray fields;
        const int n = KSplitFields(fields, KString(c.text), c.separator);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // fields up to n.
        ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.text;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(text(fields[i]), c.fields[static_cast<std::size_t>(i)]) << c.text << " field " << i;
    }
}
