// Network-aware path names.
#include "foundation/k_process_info.h"
#include "viewer/core/resource/knet_path_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// FullPath puts this machine's name before a path that names no host, so the expected strings are
// built from what the machine reports at run time. The zeroed buffer reads as an empty name if the
// call writes nothing.
std::string localHost()
{
    char buffer[64] = {};
    KGetHostName(buffer, sizeof buffer);
    return buffer;
}

// A std::string cannot be made from a null pointer. Null and empty answers therefore pass alike,
// as for the drive of a path that has none.
std::string orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

TEST(KNetPathName, Classify)
{
    EXPECT_EQ(KNetPathName::Classify("\\\\srv\\x"), 2);
    EXPECT_EQ(KNetPathName::Classify("C:\\x"), 1);
    // A backslash further on outweighs the leading slash: this text is 1, while "a/b" with slashes
    // alone is 0.
    EXPECT_EQ(KNetPathName::Classify("/a\\b"), 1);
    EXPECT_EQ(KNetPathName::Classify("a/b"), 0);
    EXPECT_EQ(KNetPathName::Classify("abc"), 999);
    EXPECT_EQ(KNetPathName::Classify(nullptr), 999);
}

TEST(KNetPathName, Forms)
{
    const std::string host = localHost();
    const std::string cwd = std::filesystem::current_path().string();
    // Kind() and Classify differ for a bare name: "a.pcb" has no separator, which Classify answers
    // with 999, yet its kind here is 0 and its path is joined to the current folder. In
    // "a/../../d/b.pnl" the first step up cancels "a" and the second stays, giving "../d/b.pnl".
    const struct {
        const char* text;
        int kind;
        std::string path;
        std::string drive;
        std::string full;
    } cases[] = {
        {"C:/work/a.pcb", 1, "C:\\work\\a.pcb", "C:", host + ":C:\\work\\a.pcb"},
        {"srv:/export/../data/a.pcb", 0, "/data/a.pcb", "", "srv:/data/a.pcb"},
        {"\\\\srv\\proj\\.\\a.pcb", 2, "\\\\srv\\proj\\a.pcb", "", "\\\\srv\\proj\\a.pcb"},
        {"/home/u/./b.pnl", 0, "/home/u/b.pnl", "", host + ":/home/u/b.pnl"},
        {"a.pcb", 0, cwd + "/a.pcb", "", host + ":" + cwd + "/a.pcb"},
        // Regression (issue 34): a relative path's steps up are kept, not read from the root ("/b.pnl").
        {"../../d/b.pnl", 0, "../../d/b.pnl", "", host + ":../../d/b.pnl"},
        {"a/../../d/b.pnl", 0, "../d/b.pnl", "", host + ":../d/b.pnl"},
        {"./../d/b.pnl", 0, "../d/b.pnl", "", host + ":../d/b.pnl"},
        {"a/../b.pnl", 0, "./b.pnl", "", host + ":./b.pnl"},
        {"/../d/b.pnl", 0, "/d/b.pnl", "", host + ":/d/b.pnl"},
        {"srv:C:\\..\\d\\b.pnl", 1, "C:\\d\\b.pnl", "C:", "srv:C:\\d\\b.pnl"},
    };
    for (const auto& c : cases) {
        KNetPathName name(c.text);
        EXPECT_EQ(name.Kind(), c.kind) << c.text;
        EXPECT_EQ(orEmpty(name.PathText()), c.path) << c.text;
        EXPECT_EQ(orEmpty(name.Drive()), c.drive) << c.text;
        EXPECT_EQ(orEmpty(name.FullPath()), c.full) << c.text;
    }
}

TEST(KNetPathName, UncToHostForm)
{
    // Unescaped, the text is \\srv\/export. The slash after the server's backslash sets it apart
    // from the plain share below, which answers 0.
    KString remote("\\\\srv\\/export");
    EXPECT_EQ(KNetPathName::UncToHostForm(remote), 1);
    EXPECT_STREQ(remote.Text(), "srv:/export");
    KString share("\\\\srv\\share");
    EXPECT_EQ(KNetPathName::UncToHostForm(share), 0);
}
