// Replacing a file whole: what stands at the target is replaced only when it is a file (or a link), the
// replaced file keeps the old one's permissions, and a file its owner may not write or may not read is
// replaced all the same, as writing the old file and setting its mode last always did.
#include "foundation/kio_file_replacement.h"
#include "foundation/kio_replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class KioFileReplacementTest : public ::testing::Test {
protected:
    KioFileReplacementTest()
    {
        char pattern[] = "/tmp/kreplaceXXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            m_dir = pattern;
    }
    ~KioFileReplacementTest() override { fs::remove_all(m_dir); }

    std::string File(const std::string& name) const { return m_dir + "/" + name; }
    // A file of `text` with exactly `mode`.
    std::string Made(const std::string& name, const std::string& text, mode_t mode) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
        ::chmod(File(name).c_str(), mode);
        return File(name);
    }
    static mode_t Mode(const std::string& path)
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // The file's bytes, its mode set to its owner's reading first.
    static std::string Text(const std::string& path)
    {
        ::chmod(path.c_str(), 0600);
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {})); }

    std::string m_dir;
};

}  // namespace

TEST_F(KioFileReplacementTest, APipeAtTheTargetIsRefusedAndLeft)
{
    const std::string pipe = File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    KioFileReplacement file(pipe, 0666);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Failure(), pipe + " is not a regular file");
    EXPECT_EQ(KioReplaceFile(pipe, "text"), 0);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(Entries(), 1U);
    std::string bytes = "old";
    EXPECT_EQ(KioReadWholeFile(pipe, &bytes), 0) << "refused without waiting for a writer";
    EXPECT_EQ(bytes, "");
}

TEST_F(KioFileReplacementTest, AFolderThatCannotHoldTheNewFileIsNamedWithTheReason)
{
    const KioFileReplacement file(File("missing/target"), 0666);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Failure(), "cannot make a new file in " + File("missing") + ": No such file or directory");
}

TEST_F(KioFileReplacementTest, TheNewFileTakesTheOldPermissionsOrThoseMadeLessTheUmask)
{
    // A group other than the user's own where the test may give one (as root); the user's own otherwise.
    const std::string shared = Made("shared", "old", 0640);
    const gid_t group = ::chown(shared.c_str(), static_cast<uid_t>(-1), 65534) == 0 ? 65534 : ::getegid();
    ASSERT_EQ(KioReplaceFile(shared, "new"), 1);
    EXPECT_EQ(Mode(shared), 0640U);
    struct stat info {};
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(Text(shared), "new");

    const mode_t mask = ::umask(027);
    const int written = KioReplaceFile(File("fresh"), "new");
    ::umask(mask);
    ASSERT_EQ(written, 1);
    EXPECT_EQ(Mode(File("fresh")), 0640U);
    EXPECT_EQ(Entries(), 2U);
}

// Only a user other than root is held back by a file's permissions.
TEST_F(KioFileReplacementTest, AFileItsOwnerMayNotWriteOrMayNotReadIsReplacedAndAClosedFolderSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root is not held back by a file's permissions";
    for (const mode_t mode : {mode_t{0444}, mode_t{0200}}) {
        SCOPED_TRACE(mode);
        const std::string target = Made("target", "old", mode);
        ASSERT_EQ(KioReplaceFile(target, "new"), 1);
        EXPECT_EQ(Mode(target), mode);
        EXPECT_EQ(Text(target), "new");
        EXPECT_EQ(Entries(), 1U);
        fs::remove(target);
    }
    // A file the user may write, in a folder the user may not: the replacement says why it is refused.
    const std::string kept = Made("kept", "old", 0644);
    ::chmod(m_dir.c_str(), 0555);
    const KioFileReplacement file(kept, 0666);
    ::chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Failure(), "cannot make a new file in " + m_dir + ": Permission denied");
}
