// Database paths: the four path forms, share paths, long forms, and the server replacement of
// KDEFAULT_SERVER. Host names in the replacement cases are dotted addresses, so nothing is looked up.
#include "objectdb/pk_environment.h"
#include "objectdb/pk_path.h"
#include "objectdb/pk_server_repl.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// KDEFAULT_SERVER is process-wide and PkExtPathMake consults it, so the fixture clears it on both
// sides of a test. Left at "main", it would turn the server of "node1:/d/b.pcb" into "main".
class PathTest : public ::testing::Test {
protected:
    PathTest() { ::unsetenv("KDEFAULT_SERVER"); }
    ~PathTest() override { ::unsetenv("KDEFAULT_SERVER"); }

    static std::string HostName()
    {
        char name[256];
        return PkGetHostName(name, sizeof name) == 0 ? name : "";
    }
};

}  // namespace

TEST_F(PathTest, TypesByTheirColons)
{
    // One letter before the first colon is a drive (type 0), while one digit or several characters
    // name a node (type 1). A node followed by a drive is type 2, and a path without a colon is
    // type 3.
    const struct {
        const char* path;
        int type;
    } cases[] = {{"C:\\dir\\file", 0}, {"node:path", 1}, {"1:x", 1}, {"ab:c", 1}, {"node:C:\\d\\f", 2}, {"/usr/db/f", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPathType(c.path), c.type) << c.path;
    EXPECT_TRUE(MyPathIsUNC("\\\\srv\\share"));
    EXPECT_FALSE(MyPathIsUNC("\\srv"));
}

TEST_F(PathTest, NodeAndSharePathsNameTheirServer)
{
    // Only the node-and-drive form loses its node: "n1:c:\x\y.pcb" becomes "C:\x\y.pcb", with the
    // drive letter in upper case. The other two names keep their server part.
    const struct {
        const char* path;
        const char* server;
        const char* name;
    } cases[] = {{"node1:/usr/db/board.pcb", "node1", "node1:/usr/db/board.pcb"},
                 {"n1:c:\\x\\y.pcb", "n1", "C:\\x\\y.pcb"},
                 {"\\\\srv\\share\\y.pcb", "srv", "\\\\srv\\share\\y.pcb"}};
    for (const auto& c : cases) {
        const PkExtPathMake parsed(c.path);
        EXPECT_STREQ(parsed.servName.Text(), c.server) << c.path;
        EXPECT_STREQ(parsed.pathName.Text(), c.name) << c.path;
    }
}

TEST_F(PathTest, LocalPathIsThisHostAndTheLongForm)
{
    TstTempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("link"));
    // The expected directory is made canonical too, since the temporary directory may itself lie
    // behind a link. The file missing.pcb does not exist, so the long form must not depend on the
    // last component being there.
    const std::string real = std::filesystem::canonical(dir.File("sub")).string();
    const PkExtPathMake parsed((dir.File("link") + "/../sub/./missing.pcb").c_str());
    EXPECT_EQ(parsed.servName.Text(), HostName());
    EXPECT_EQ(std::string(parsed.pathName.Text()), real + "/missing.pcb");
    const PkExtPathMake relative("relative.pcb");
    EXPECT_EQ(std::string(relative.pathName.Text()),
              (std::filesystem::weakly_canonical(std::filesystem::current_path() / "relative.pcb")).string());
}

TEST_F(PathTest, ServerReplacementByDefaultOrByPairs)
{
    const struct {
        const char* setting;
        const char* host;
        const char* result;
        bool replaced;
    } cases[] = {
        {"main", "10.1.1.1", "main", true},
        {"main, 10.0.0.2, 10.0.0.3 : other, 10.0.0.4", "10.0.0.2", "main", true},
        {"main, 10.0.0.2, 10.0.0.3 : other, 10.0.0.4", "10.0.0.3", "main", true},
        {"main, 10.0.0.2, 10.0.0.3 : other, 10.0.0.4", "10.0.0.4", "other", true},
        {"main, 10.0.0.2, 10.0.0.3 : other, 10.0.0.4", "10.0.0.9", "10.0.0.9", false},
        {"main:other,10.0.0.4", "10.0.0.9", "10.0.0.9", false},   // a default is ignored once a pair exists
        {"main:other,10.0.0.4", "10.0.0.4", "other", true},
        {"first:second", "10.0.0.1", "second", true},             // a later default replaces an earlier
        {"::\t\n main", "10.0.0.1", "10.0.0.1", false},           // a line feed ends the text
    };
    for (const auto& c : cases) {
        ::setenv("KDEFAULT_SERVER", c.setting, 1);
        // Do() rewrites its argument in place, so each case needs its own copy.
        std::string host = c.host;
        EXPECT_EQ(PkExtServerRepl::Do(host), c.replaced) << c.setting << " / " << c.host;
        EXPECT_EQ(host, c.result) << c.setting << " / " << c.host;
    }
    ::setenv("KDEFAULT_SERVER", "main", 1);
    EXPECT_STREQ(PkExtPathMake("node1:/d/b.pcb").servName.Text(), "main");
}

TEST_F(PathTest, BlanksAreRemovedUpToALineFeed)
{
    // The text is edited in place and needs a writable array. Blanks and tabs go, and the line
    // feed cuts off " d".
    char text[] = " a b\t,c \n d";
    remove_space(text);
    EXPECT_STREQ(text, "ab,c");
    EXPECT_EQ(GetInAddr("10.0.0.1"), 0x0100000Au);   // network byte order
    EXPECT_EQ(GetInAddr(""), 0xFFFFFFFFu);
}

TEST_F(PathTest, LocatorIsOffForAnyValueButTrue)
{
    // Null counts as enabled, and the comparison is case-sensitive, so "TRUE" disables.
    EXPECT_TRUE(PkLocatorEnabledBy(nullptr));
    EXPECT_TRUE(PkLocatorEnabledBy("true"));
    for (const char* value : {"yes", "1", "", "TRUE"})
        EXPECT_FALSE(PkLocatorEnabledBy(value)) << value;
}
