// The life cycle of databases: instances shared by path, the local instance's refusals, side files, the
// table of open databases, and what Flush and Close report.
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_ext_database.h"
#include "objectdb/pk_side_files.h"
#include "objectdb/pk_swap.h"
#include "testing/database_walker.h"
#include "testing/design_db_builder.h"
#include "testing/memory_file.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class LifeCycleTest : public ::testing::Test {
protected:
    LifeCycleTest() : m_classes(PkClassTable::Create())
    {
        TstRegisterSampleClasses(m_classes);
        DesignDbBuilder builder(Path(), m_classes);
        builder.AddRoot("KR0", builder.Create<TstRecord>(5, "root"));
        EXPECT_TRUE(builder.Close());
    }
    ~LifeCycleTest() override { m_classes->Release(); }
    // Every file a test wrote must open and walk clean again.
    void TearDown() override { EXPECT_EQ(TstUnsoundDatabasesIn(m_classes, m_dir.Path()), std::vector<std::string>{}); }

    std::string Path() const { return m_dir.File("board.pcb"); }
    void Touch(const std::string& path) { std::ofstream(path) << "x"; }

    TstTempDir m_dir;
    PkClassTable* m_classes;
};

}  // namespace

TEST(SideFiles, NamesBesideTheDatabase)
{
    EXPECT_EQ(PkLockFileName("C:\\d\\board.pcb"), "C:\\d\\.board.pcb.lk");
    EXPECT_EQ(PkSaveFileName("/d/board.pcb"), "/d/.board.pcb.sv");
    EXPECT_EQ(PkBackupFileName("board.pcb"), ".board.pcb.bk");
    const PkSplitPathResult parts = PkSplitPath("a/b\\c.pcb");
    EXPECT_EQ(parts.directory, "a/");
    EXPECT_EQ(parts.baseName, "b\\c.pcb");
    EXPECT_FALSE(PkIsPathFree("/nonexistent-hbv/x.pcb", true));
    EXPECT_TRUE(PkIsPathFree("/nonexistent-hbv/x.pcb", false));
}

TEST_F(LifeCycleTest, TwoReadersShareOneInstance)
{
    auto first = std::make_unique<PkExtDatabase>(m_classes, true);
    auto second = std::make_unique<PkExtDatabase>(m_classes, true);
    ASSERT_TRUE(first->Attach(Path().c_str(), false, 3));
    ASSERT_TRUE(second->Attach(Path().c_str(), false, 3));
    PkDatabaseInst* instance = first->Instance();
    EXPECT_EQ(second->Instance(), instance);
    EXPECT_EQ(instance->RefCount(), 2);
    EXPECT_EQ(PkIsOpenPath(Path().c_str()), first.get());
    EXPECT_STREQ(first->GetPathText(), Path().c_str());
    auto* root = dynamic_cast<TstRecord*>(second->FindRoot("KR0"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(PkDatabase::AppDataOf(root), first.get());
    EXPECT_TRUE(first->Close(false));   // the other user still reads: the instance stays open
    EXPECT_EQ(first->Instance(), nullptr);
    EXPECT_EQ(root->Value(), 5);
    EXPECT_EQ(instance->RefCount(), 1);
    EXPECT_TRUE(second->Close(false));
    EXPECT_EQ(PkFindInstance(Path().c_str()), nullptr);
}

TEST_F(LifeCycleTest, LocalInstanceRefusals)
{
    PkExtDatabase reader(m_classes, true);
    PkSetLastError(0);
    EXPECT_FALSE(reader.Attach(Path().c_str(), true, 3));
    EXPECT_EQ(PkGetLastError(), kPkErrPermission);
    EXPECT_FALSE(reader.Attach(m_dir.File("missing.pcb").c_str(), false, 3));
    EXPECT_EQ(PkGetLastError(), kPkErrNotFound);
    Touch(m_dir.File("text.pcb"));
    EXPECT_FALSE(reader.Attach(m_dir.File("text.pcb").c_str(), false, 3));
    EXPECT_EQ(PkGetLastError(), kPkErrNotDatabase);
    Touch(PkSaveFileName(Path().c_str()));
    EXPECT_FALSE(reader.Attach(Path().c_str(), false, 3));
    EXPECT_EQ(PkGetLastError(), kPkErrBusy);
    std::filesystem::remove(PkSaveFileName(Path().c_str()));

    ASSERT_TRUE(reader.Attach(Path().c_str(), false, 3));
    PkExtDatabase writer(m_classes, true);
    EXPECT_FALSE(writer.Attach(Path().c_str(), true, 3));   // the open instance will not be shared for writing
    EXPECT_EQ(writer.Instance(), nullptr);
    EXPECT_EQ(PkExtDatabase(m_classes, true).Close(false), false);
}

TEST_F(LifeCycleTest, LockFileLivesWhileTheInstanceIsOpen)
{
    const std::string lock = PkLockFileName(Path().c_str());
    {
        PkExtDatabase reader(m_classes, true);
        reader.SetFlag(PkExtDatabase::kLockFile, true);
        ASSERT_TRUE(reader.Attach(Path().c_str(), false, 3));
        EXPECT_TRUE(std::filesystem::exists(lock));
        PkExtDatabase other(m_classes, true);
        EXPECT_TRUE(other.Attach(Path().c_str(), false, 3));   // the same process shares the instance
        EXPECT_TRUE(reader.Close(false));
        EXPECT_TRUE(std::filesystem::exists(lock));
    }
    EXPECT_FALSE(std::filesystem::exists(lock));
}

// While the design is open its lock is deleted and another process makes its own: the close leaves that
// one. The other lock is made before this one goes, so the two cannot share an inode number.
TEST_F(LifeCycleTest, CloseLeavesALockThatIsNoLongerItsOwn)
{
    const std::string lock = PkLockFileName(Path().c_str());
    {
        PkExtDatabase reader(m_classes, true);
        reader.SetFlag(PkExtDatabase::kLockFile, true);
        ASSERT_TRUE(reader.Attach(Path().c_str(), false, 3));
        ASSERT_TRUE(std::filesystem::exists(lock));
        std::ofstream(m_dir.File("other.lk")) << "other";
        std::filesystem::rename(m_dir.File("other.lk"), lock);
        EXPECT_TRUE(reader.Close(false));
    }
    std::string owner;
    std::ifstream(lock) >> owner;
    EXPECT_EQ(owner, "other");
    std::filesystem::remove(lock);
}

// A lock taken by another process between the open's presence check and its exclusive create. The check
// follows links and the create does not, so a lock file that is a dangling link is exactly such a lock:
// absent to the check, present to the create. The open answers busy and leaves the other's lock alone.
TEST_F(LifeCycleTest, LockTakenBetweenCheckAndCreateIsBusy)
{
    const std::string lock = PkLockFileName(Path().c_str());
    std::filesystem::create_symlink(m_dir.File("elsewhere"), lock);
    {
        PkExtDatabase reader(m_classes, true);
        reader.SetFlag(PkExtDatabase::kLockFile, true);
        EXPECT_FALSE(reader.Attach(Path().c_str(), false, 3));
        EXPECT_EQ(PkGetLastError(), kPkErrBusy);
        EXPECT_EQ(reader.Instance(), nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(lock));
    std::filesystem::remove(lock);
}

// Where no lock file can be made at all, the design is still viewed, and its close deletes nothing: here
// the lock's name is longer than a file name may be, which fails as a read-only folder does.
TEST_F(LifeCycleTest, DesignWithoutRoomForALockStillOpens)
{
    const std::string path = m_dir.File(std::string(250, 'b') + ".pcb");
    std::filesystem::copy_file(Path(), path);
    PkExtDatabase reader(m_classes, true);
    reader.SetFlag(PkExtDatabase::kLockFile, true);
    ASSERT_TRUE(reader.Attach(path.c_str(), false, 3));
    EXPECT_TRUE(reader.Close(false));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(LifeCycleTest, DataServerInstanceIsNotAvailableYet)
{
    PkExtDatabase remote(m_classes, false);
    EXPECT_FALSE(remote.Attach("server:/d/board.pcb", false, 3));
    EXPECT_EQ(PkGetLastError(), kPkErrConnectionRefused);
}

TEST_F(LifeCycleTest, FlushAndCloseSayWhetherTheDataReachedTheDisk)
{
    auto bytes = std::make_shared<TstMemoryFile::Bytes>();
    TstMemoryDatabase database(m_classes, bytes);
    ASSERT_TRUE(database.Open("db", PkDatabase::kCreate, 0600, false));
    new (&database) TstLeaf(1);
    database.MemoryFile()->FailFlush(true);
    EXPECT_FALSE(database.Flush());
    database.MemoryFile()->FailFlush(false);
    new (&database) TstLeaf(2);
    EXPECT_TRUE(database.Flush());
    EXPECT_GT(database.MemoryFile()->Flushes(), 2);
    database.MemoryFile()->FailWritesAfter(0);
    new (&database) TstLeaf(3);
    EXPECT_FALSE(database.Close());
    EXPECT_FALSE(database.IsOpen());
}

TEST_F(LifeCycleTest, WriteFailingHalfWayLeavesTheFileAsLastFlushed)
{
    auto bytes = std::make_shared<TstMemoryFile::Bytes>();
    TstMemoryDatabase database(m_classes, bytes);
    ASSERT_TRUE(database.Open("db", PkDatabase::kCreate, 0600, false));
    new (&database) TstLeaf(1);
    ASSERT_TRUE(database.Flush());
    new (&database) TstLeaf(2);
    new (&database) PkObject;   // its class is not in the table: the store refuses to write it
    EXPECT_FALSE(database.Flush());
    ASSERT_NE(PkLastFault(), nullptr);
    EXPECT_EQ(PkLastFault()->Code(), kPkFaultClassId);
    EXPECT_TRUE(database.IsDamaged());
    // Only what the write protocol flushed before the first record (marked as a write in progress) is on
    // the file; nothing of the failed write follows, and the last flushed directory still reads.
    const TstMemoryFile::Bytes atFailure = *bytes;
    EXPECT_FALSE(database.Close());
    EXPECT_EQ(*bytes, atFailure);
    ASSERT_TRUE(database.Open("db", PkDatabase::kReadOnly, 0, false));
    EXPECT_EQ(dynamic_cast<TstLeaf*>(database.ObjectOfId(0))->Value(), 1u);
    EXPECT_EQ(database.ObjectOfId(1), nullptr);
}

TEST_F(LifeCycleTest, CloseWritesTheDirectoryAndEndsTheWrite)
{
    auto bytes = std::make_shared<TstMemoryFile::Bytes>();
    {
        TstMemoryDatabase database(m_classes, bytes);
        ASSERT_TRUE(database.Open("db", PkDatabase::kCreate, 0600, false));
        new (&database) TstLeaf(9);
        ASSERT_TRUE(database.Close());
    }
    // The free-list table sits at 24; its write-in-progress word is clear after a clean close.
    EXPECT_EQ(PkReadBe32(bytes->data() + 24 + 8), 0u);
    TstMemoryDatabase database(m_classes, bytes);
    ASSERT_TRUE(database.Open("db", PkDatabase::kReadOnly, 0, false));
    EXPECT_EQ(dynamic_cast<TstLeaf*>(database.ObjectOfId(0))->Value(), 9u);
    EXPECT_FALSE(database.Flush());   // read-only: nothing can be written
}

TEST_F(LifeCycleTest, AllSlotsTakenRefusesTheOpen)
{
    std::vector<std::unique_ptr<TstMemoryDatabase>> open;
    const int free = [] {
        int n = 0;
        for (PkDatabase* slot : PkGetDatabaseTable().slots)
            n += slot == nullptr;
        return n;
    }();
    for (int i = 0; i < free; ++i) {
        open.push_back(std::make_unique<TstMemoryDatabase>(m_classes, std::make_shared<TstMemoryFile::Bytes>()));
        ASSERT_TRUE(open.back()->Open("db", PkDatabase::kCreate, 0600, false));
    }
    TstMemoryDatabase extra(m_classes, std::make_shared<TstMemoryFile::Bytes>());
    EXPECT_FALSE(extra.Open("db", PkDatabase::kCreate, 0600, false));
    EXPECT_EQ(PkGetLastError(), kPkErrTooManyFiles);
    EXPECT_EQ(extra.Index(), 0);
    EXPECT_THROW(PkReleaseDatabaseId(PkGetDatabaseTable(), 0), PkException);
}
