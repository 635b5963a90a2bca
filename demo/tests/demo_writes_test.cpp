// How the demo designs and the generated large board reach their files: each is written whole beside its
// target and then put in its place, so a build that fails leaves the old file byte for byte and no file of
// its own behind, a link at the target is replaced rather than written through, and a replaced file keeps
// its permissions.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "objectdb/pk_class.h"
#include "testing/file_size_limit.h"
#include "testing/layout/layout_builder.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Text(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = TstReadFile(path);
    return {bytes.begin(), bytes.end()};
}

class DemoWrites : public ::testing::Test {
protected:
    DemoWrites() : m_classes(PkClassTable::Create()) { TstRegisterLayoutClasses(m_classes); }
    ~DemoWrites() override { m_classes->Release(); }

    // The names in the test's folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    PkClassTable* m_classes;
    TstTempDir m_dir;
};

}  // namespace

TEST_F(DemoWrites, ALinkAtTheTargetIsReplacedAndWhatItPointsToIsLeft)
{
    const std::string other = m_dir.File("other.pcb");
    Write(other, "someone else's file");
    const std::string target = m_dir.File("large.pcb");
    fs::create_symlink(other, target);
    ASSERT_TRUE(DemoWriteLargeBoard(target, m_classes, 50, 2));
    EXPECT_EQ(Text(other), "someone else's file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    ASSERT_TRUE(DemoWriteLargeBoard(m_dir.File("fresh.pcb"), m_classes, 50, 2));
    EXPECT_EQ(TstReadFile(target), TstReadFile(m_dir.File("fresh.pcb")));
}

// A folder, a pipe or a device at the target's name is refused and left as it was, never renamed away
// for a file.
TEST_F(DemoWrites, ATargetThatIsNoFileIsRefusedAndLeft)
{
    const std::string folder = m_dir.File("folder.pcb");
    fs::create_directory(folder);
    const std::string pipe = m_dir.File("pipe.pcb");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::string> targets = {folder, pipe};
    // A copy of the null device, where the test may make one (as root).
    const std::string device = m_dir.File("null.pcb");
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back(device);
    const std::vector<std::string> before = Names();
    for (const std::string& target : targets) {
        const fs::file_type type = fs::symlink_status(target).type();
        EXPECT_FALSE(DemoWriteLargeBoard(target, m_classes, 50, 2)) << target;
        EXPECT_FALSE(DemoWriteBoard(target, m_classes)) << target;
        EXPECT_EQ(fs::symlink_status(target).type(), type) << target;
    }
    EXPECT_EQ(Names(), before);
}

// The last of the three designs cannot be written (a folder holds its name): the two before it keep their
// old files.
TEST_F(DemoWrites, TheDesignsAreReplacedAllThreeOrNone)
{
    Write(m_dir.File(kDemoBoardFile), "old board");
    Write(m_dir.File(kDemoPanelFile), "old panel");
    fs::create_directory(m_dir.File(kDemoLibraryFile));
    EXPECT_FALSE(DemoWriteDesigns(m_dir.Path(), m_classes));
    EXPECT_EQ(Text(m_dir.File(kDemoBoardFile)), "old board");
    EXPECT_EQ(Text(m_dir.File(kDemoPanelFile)), "old panel");
    EXPECT_EQ(Names(), (std::vector<std::string>{kDemoBoardFile, kDemoLibraryFile, kDemoPanelFile}));
}

// The last of the three builds (the board's, the largest file) fails once the two before it have been
// built, under a file-size limit between their sizes: the two built files do not replace their old ones.
TEST_F(DemoWrites, ALaterBuildThatFailsLeavesTheEarlierDesignsOld)
{
    const std::string sizes = m_dir.File("sizes");
    fs::create_directory(sizes);
    ASSERT_TRUE(DemoWriteDesigns(sizes, m_classes));
    const std::uintmax_t board = fs::file_size(sizes + "/" + kDemoBoardFile);
    const std::uintmax_t others =
        std::max(fs::file_size(sizes + "/" + kDemoPanelFile), fs::file_size(sizes + "/" + kDemoLibraryFile));
    ASSERT_LT(others, board);
    fs::remove_all(sizes);
    const std::vector<std::string> designs = {kDemoBoardFile, kDemoPanelFile, kDemoLibraryFile};
    for (const std::string& name : designs)
        Write(m_dir.File(name), "old " + name);
    {
        const TstFileSizeLimit limit(others + (board - others) / 2);
        EXPECT_FALSE(DemoWriteDesigns(m_dir.Path(), m_classes));
    }
    for (const std::string& name : designs)
        EXPECT_TRUE(Text(m_dir.File(name)) == "old " + name) << name << " was replaced";
    EXPECT_EQ(Names(), (std::vector<std::string>{kDemoBoardFile, kDemoLibraryFile, kDemoPanelFile}));
}

// The builds fail part way through their files (a file-size limit stands for a full disk).
TEST_F(DemoWrites, AFailedBuildLeavesTheOldFilesAsTheyWere)
{
    const std::vector<std::string> designs = {kDemoBoardFile, kDemoPanelFile, kDemoLibraryFile};
    for (const std::string& name : designs)
        Write(m_dir.File(name), "old " + name);
    const std::string large = m_dir.File("large.pcb");
    Write(large, "old large board");
    const std::vector<std::string> before = Names();
    {
        const TstFileSizeLimit limit(16384);
        EXPECT_FALSE(DemoWriteLargeBoard(large, m_classes, 2000, 8));
        EXPECT_FALSE(DemoWriteDesigns(m_dir.Path(), m_classes));
        EXPECT_FALSE(DemoWriteBoard(m_dir.File(kDemoBoardFile), m_classes));
    }
    for (const std::string& name : designs)
        EXPECT_TRUE(Text(m_dir.File(name)) == "old " + name) << name << " was written into";
    EXPECT_TRUE(Text(large) == "old large board") << "the large board was written into";
    EXPECT_EQ(Names(), before) << "a failed build left a file of its own";
}

TEST_F(DemoWrites, AReplacedFileKeepsItsPermissions)
{
    const std::string board = m_dir.File(kDemoBoardFile);
    Write(board, "old");
    fs::permissions(board, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(DemoWriteBoard(board, m_classes));
    ASSERT_TRUE(DemoWriteBoard(m_dir.File("new.pcb"), m_classes));
    EXPECT_EQ(TstReadFile(board), TstReadFile(m_dir.File("new.pcb")));
    EXPECT_EQ(fs::status(board).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(m_dir.File("new.pcb")).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none)
        << "a new design is its owner's alone";
}
