// Directory scanning by kind, over a directory the test makes.
#include "foundation/k_dir_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one fresh directory under /tmp and removes it with its contents in the destructor, also
// when an ASSERT leaves the test early. Use it by name and don't copy it: the first copy destroyed
// would remove the directory under the others.
class TempDirectory {
public:
    TempDirectory()
    {
        // mkdtemp overwrites the X's in place, so the template must be a writable array, not a
        // pointer to a literal.
        char name[] = "/tmp/hbv_dir_XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempDirectory() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }
    void File(const char* name) const { std::fclose(std::fopen((path_ + "/" + name).c_str(), "w")); }
    void Directory(const char* name) const { mkdir((path_ + "/" + name).c_str(), 0700); }

private:
    std::string path_;
};

// Runs the scanner to its end for one kind. The set makes the comparison independent of the order
// in which the system lists entries.
std::set<std::string> Names(KDirScanner& scanner, int kind)
{
    std::set<std::string> names;
    for (const KDirEntry* e = scanner.Next(kind); e != nullptr; e = scanner.Next(kind))
        names.insert(e->name.Text());
    return names;
}

} // namespace

TEST(KDirScanner, DirectoriesOfADirectoryWithFilesOnlyAreDotAndDotDot)
{
    TempDirectory dir;
    dir.File("a.pcb");
    dir.File("b");
    KDirScanner scanner(dir.Path().c_str());
    ASSERT_EQ(scanner.Start(), 1);
    EXPECT_EQ(Names(scanner, KDirDirectories), (std::set<std::string>{".", ".."}));
    // The loop in Names has already met the end once; asking again must still give null.
    EXPECT_EQ(scanner.Next(KDirDirectories), nullptr);
}

TEST(KDirScanner, EntriesByKind)
{
    TempDirectory dir;
    dir.File("board.pcb");
    dir.File("noext");   // found although it has no dot
    dir.File(".hidden");
    dir.Directory("sub");
    // The target doesn't exist, so the link is neither file nor directory. It is expected under
    // KDirHidden and KDirAny only.
    symlink("missing", (dir.Path() + "/dangling").c_str());
    struct Case {
        int kind;
        std::set<std::string> names;
    } cases[] = {
        {KDirAny, {".", "..", "board.pcb", "noext", ".hidden", "sub", "dangling"}},
        {KDirDirectories, {".", "..", "sub"}},
        {KDirFiles, {"board.pcb", "noext"}},
        {KDirHidden, {".hidden", "dangling"}},
    };
    // Names uses a scanner up, so each kind gets a new one.
    for (const Case& c : cases) {
        KDirScanner scanner(dir.Path().c_str());
        ASSERT_EQ(scanner.Start(), 1);
        EXPECT_EQ(Names(scanner, c.kind), c.names) << "kind " << c.kind;
    }
}

TEST(KDirScanner, RelativeDirectoryIsMadeAbsoluteAndMissingOneFails)
{
    KDirScanner here(".");
    EXPECT_EQ(here.AbsoluteDirectory().Text()[0], '/');
    KDirScanner missing("/nonexistent/hbv/dir");
    EXPECT_EQ(missing.Start(), 0);
    EXPECT_EQ(missing.Next(), nullptr);
    KDirScanner closed(".");
    EXPECT_EQ(closed.Next(), nullptr);   // no search open yet
    ASSERT_EQ(closed.Start(), 1);
    // At least "." and ".." are there and only one entry is taken, so the null after Close can't
    // come from reaching the end.
    EXPECT_NE(closed.Next(), nullptr);
    closed.Close();
    EXPECT_EQ(closed.Next(), nullptr);
}
