// Local database files: exact transfers, open flags, the database probe, rename, copy and unlink.
#include "objectdb/pk_error.h"
#include "objectdb/pk_local_file.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Opening the stream truncates what the path held, so a test can reuse one path. The temporary
// stream closes at the end of the statement, so the bytes are in the file before the next line
// opens it.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    // Binary mode and the stream-buffer iterators keep every byte, zeros and white space included.
    // A file that cannot be opened comes back as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(LocalFile, ShortReadAtTheEndIsAFailure)
{
    TstTempDir dir;
    WriteFile(dir.File("f"), std::vector<std::uint8_t>(10000, 7));
    PkLocalFile file;
    ASSERT_TRUE(file.Open(dir.File("f").c_str(), kPkOpenReadOnlyShared, 0));
    std::vector<std::uint8_t> buffer(8192);
    // Of the 10000 bytes, 1808 lie after position 8192. Asking for 8192 there fails rather than
    // giving a partial count, while asking for exactly 1808 succeeds.
    EXPECT_FALSE(file.Read(8192, buffer.data(), buffer.size()));
    EXPECT_TRUE(file.Read(8192, buffer.data(), 1808));
    EXPECT_EQ(file.GetSize(), 10000);
    EXPECT_FALSE(file.Write(0, buffer.data(), 1));   // read-only
}

// A span large enough to be read in pieces on several threads comes back byte for byte, each piece in its
// place, with the position after it; a span the file does not hold to its end, in the last piece or in a
// short one read at once, is a failure.
TEST(LocalFile, ReadFromStartIsExactWhetherReadInPiecesOrAtOnce)
{
    TstTempDir dir;
    std::vector<std::uint8_t> bytes(PkLocalFile::kPieceReadMin + 4099);
    // 251 does not divide 65536, and the second term adds one per 64 KiB, so a misplaced piece
    // shows. Byte 0 is 0, but byte 65536 is 25 + 1 = 26.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251 + i / 65536);   // no two pieces alike
    WriteFile(dir.File("f"), bytes);
    PkLocalFile file;
    // The extra byte shows a write past the requested length, and gives the read of one byte too
    // many below room to land.
    std::vector<std::uint8_t> buffer(bytes.size() + 1);
    EXPECT_FALSE(file.ReadFromStart(buffer.data(), 8)) << "not open";
    ASSERT_TRUE(file.Open(dir.File("f").c_str(), kPkOpenReadOnlyShared, 0));
    for (const std::size_t n : {bytes.size(), std::size_t(5000)}) {
        // Without clearing, the first pass's bytes would satisfy the comparison for 5000, and
        // buffer[5000] would still hold 231 instead of 0.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        ASSERT_TRUE(file.ReadFromStart(buffer.data(), n)) << n;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(n), buffer.begin())) << n;
        EXPECT_EQ(buffer[n], 0) << n;
        EXPECT_EQ(file.GetPos(), std::int64_t(n));
    }
    EXPECT_FALSE(file.ReadFromStart(buffer.data(), bytes.size() + 1));
    WriteFile(dir.File("short"), {1, 2, 3});
    // The object still has the long file open here: Open moves it to the new path without a Close
    // in between.
    ASSERT_TRUE(file.Open(dir.File("short").c_str(), kPkOpenReadOnlyShared, 0));
    EXPECT_FALSE(file.ReadFromStart(buffer.data(), 4));
}

TEST(LocalFile, OpenFlagsCreateExclusivelyAndRefuseMissingFiles)
{
    TstTempDir dir;
    const std::string path = dir.File("db");
    PkLocalFile file;
    EXPECT_FALSE(file.Open(path.c_str(), kPkOpenExisting, 0));
    EXPECT_EQ(file.LastError(), kPkErrNotFound);
    // An exclusive create succeeds here only if the failed open above left no file behind.
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenCreateNew, 0666));
    EXPECT_TRUE(file.IsWritable());
    EXPECT_EQ(file.OpenFlags(), kPkOpenCreateNew);
    ASSERT_TRUE(file.Write(0, "abcd", 4));
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);   // owner only, whatever the mask argument says
    EXPECT_FALSE(file.Open(path.c_str(), kPkOpenCreateNew, 0666));
    EXPECT_EQ(file.LastError(), kPkErrExists);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenExisting, 0));
    // The file holds the four bytes written before the close, so this shrinks it from 4 to 2.
    EXPECT_TRUE(file.SetSize(2));
    EXPECT_EQ(file.GetSize(), 2);
}

TEST(LocalFile, IsDBRecognisesBothMagicWords)
{
    TstTempDir dir;
    // The first case is too short for a four-byte word. The second shows that bytes after the word
    // do not matter, and the last is the third reversed, so byte order does.
    const struct {
        std::vector<std::uint8_t> bytes;
        bool isDb;
    } cases[] = {{{0x00, 0x8F}, false},
                 {{0x00, 0x8F, 0xC3, 0x8F, 0, 0}, true},
                 {{0x00, 0x8F, 0xC3, 0x90}, true},
                 {{0x90, 0xC3, 0x8F, 0x00}, false}};
    for (const auto& c : cases) {
        WriteFile(dir.File("probe"), c.bytes);
        PkLocalFile file;
        EXPECT_EQ(file.IsDB(dir.File("probe").c_str()), c.isDb) << c.bytes.size();
        if (!c.isDb) {
            EXPECT_EQ(file.LastError(), kPkErrNotDatabase);
        }
        // The probe takes a path and leaves the object closed, whichever answer it gave.
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(LocalFile, RenameKeepsAnOpenFileOpenUnderTheNewName)
{
    TstTempDir dir;
    WriteFile(dir.File("a"), {1, 2, 3});
    PkLocalFile file;
    ASSERT_TRUE(file.Open(dir.File("a").c_str(), kPkOpenExisting, 0));
    ASSERT_TRUE(file.Rename(dir.File("a").c_str(), dir.File("b").c_str()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.OpenFlags(), kPkOpenExisting);
    // Writing at 3 extends the three-byte file to 4, which the size of the new name below
    // confirms: the open file followed the rename.
    EXPECT_TRUE(file.Write(3, "x", 1));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("b")), 4u);
    EXPECT_FALSE(file.Unlink(dir.File("missing").c_str()));
    EXPECT_EQ(file.LastError(), kPkErrNotFound);
}

TEST(LocalFile, CopyGoesThroughATemporaryAndRespectsOverwrite)
{
    TstTempDir dir;
    WriteFile(dir.File("src"), {1, 2, 3, 4});
    ::chmod(dir.File("src").c_str(), 0640);
    WriteFile(dir.File("dst"), {9});
    // With overwrite off, an existing destination is refused and keeps its single byte 9.
    EXPECT_FALSE(PkFile::Copy_File(dir.File("src").c_str(), dir.File("dst").c_str(), false));
    EXPECT_EQ(ReadFile(dir.File("dst")), std::string(1, '\x09'));
    ASSERT_TRUE(PkFile::Copy_File(dir.File("src").c_str(), dir.File("dst").c_str(), true));
    EXPECT_EQ(ReadFile(dir.File("dst")), ReadFile(dir.File("src")));
    ASSERT_TRUE(PkFile::Copy_File(dir.File("src").c_str(), dir.File("new").c_str(), false));
    struct stat status;
    ASSERT_EQ(::stat(dir.File("new").c_str(), &status), 0);
    // The copy takes the source's mode, set explicitly above so that the process umask cannot
    // alter it.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // The three entries expected are src, dst and new, so the count must come before the copy
    // below adds another.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 3u);   // no temporary left behind

    PkLocalFile file;
    ASSERT_TRUE(file.Open(dir.File("src").c_str(), kPkOpenExisting, 0));
    // Copying through an object that has the source open leaves it open.
    EXPECT_TRUE(file.Copy(dir.File("src").c_str(), dir.File("copy").c_str(), false));
    EXPECT_TRUE(file.IsOpen());
    // Permission to overwrite does not help when the source is missing.
    EXPECT_FALSE(file.BkupCopy(dir.File("missing").c_str(), dir.File("x").c_str(), true));
}
