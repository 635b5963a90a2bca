// A layout database held by a data server (the stand-in server of testing/dataserver): opened for writing,
// it closes with its status record stamped; its cluster path names the server or the host file.
#include "layout_test_support.h"

#include "foundation/k_config.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_txn.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_transaction.h"
#include "objectdb/pk_server_settings.h"
#include "testing/database_walker.h"
#include "testing/dataserver/tst_data_server.h"
#include "testing/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kWriting = KlayOpenForViewing & ~KlayOpenReadOnly;

class RemoteLayoutTest : public ::testing::Test {
protected:
    RemoteLayoutTest() : m_classes(PkClassTable::Create()), m_server(m_dir.Path())
    {
        TstRegisterLayoutClasses(m_classes);
        ::setenv("OV_PORTNO", std::to_string(m_server.Port()).c_str(), 1);
        PkSetServerReplyTimeLimit(5s);
        KErrorStack::Clear();
    }
    // Every database the server wrote must open and load whole again.
    void TearDown() override { EXPECT_EQ(TstUnsoundDatabasesIn(m_classes, m_dir.Path()), std::vector<std::string>{}); }
    ~RemoteLayoutTest() override
    {
        PkSetServerReplyTimeLimit(600s);
        ::unsetenv("OV_PORTNO");
        ::unsetenv("K_CLUSTER");
        KResetConfigVarCache();
        m_classes->Release();
    }

    std::string Board()
    {
        const std::string path = m_dir.File("board.pcb");
        EXPECT_TRUE(TstWriteLayoutDatabase(path, m_classes, LayoutDbPlan()));
        return path;
    }
    // A layout database that reaches its files through the data server's commands.
    std::unique_ptr<KlayDatabase> Remote()
    {
        auto database = std::make_unique<KlayDatabase>(m_classes, false);
        database->SetFlag(PkExtDatabase::kDirectAccess, false);
        return database;
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
    TstDataServer m_server;
};

}  // namespace

TEST_F(RemoteLayoutTest, WritingCloseStampsTheStatusOfEveryKind)
{
    for (const std::int32_t kind : {KlayKindBoard, KlayKindPanel, KlayKindFootprintLibrary}) {
        LayoutDbPlan plan;
        plan.kind = kind;
        const std::string path = m_dir.File("kind" + std::to_string(kind));
        ASSERT_TRUE(TstWriteLayoutDatabase(path, m_classes, plan));
        const std::string remotePath = "localhost:" + path;
        {
            auto database = Remote();
            const bool library = kind == KlayKindFootprintLibrary;
            ASSERT_EQ(library ? database->LibraryOpen(remotePath.c_str(), kind, kWriting)
                              : database->Open(remotePath.c_str(), kind, kWriting),
                      1)
                << kind << " " << KErrorStack::CodeAt(0);
            EXPECT_EQ(database->AccessMode(), 2);
            EXPECT_EQ(library ? database->LibraryClose(true, 4242) : database->Close(true, 4242), 1) << kind;
        }
        ASSERT_TRUE(m_server.WaitUntilIdle(30s));
        PkDatabase reopened(m_classes);
        ASSERT_TRUE(reopened.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
        auto* status = dynamic_cast<KlayDBStatus*>(KlayFindRootObject(&reopened, KlayRootStatus));
        auto* users = dynamic_cast<KlayStringTbl*>(KlayFindRootObject(&reopened, KlayRootUserNames));
        ASSERT_TRUE(status && users) << kind;
        EXPECT_EQ(status->Stamp().Modified(), 4242) << kind;
        EXPECT_STREQ(users->GetText(status->Stamp().Modifier()), KGetUserName());
        EXPECT_NE(status->Stamp().Created(), 4242);   // the creation stays as the builder made it
    }
}

// A status record that cannot be loaded fails the writing close as a damaged database; the transaction the
// close began is aborted and the database stays open for a close without saving.
TEST_F(RemoteLayoutTest, DamagedStatusFailsTheWritingCloseAndEndsItsTransaction)
{
    const std::string path = m_dir.File("damaged.pcb");
    {
        LayoutDbBuilder b(path, m_classes);
        b.AddUserNames({"u"});
        b.AddHeader(KlayKindBoard);
        b.Base().AddRoot("KR1", b.Base().PlaceImage(KlayClassDictionary, KlayFormatVersion, BeBytes().U32(0).U32(0)));
        ASSERT_TRUE(b.Close());
    }
    auto database = Remote();
    ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, kWriting), 1);
    EXPECT_EQ(database->Close(true, 0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotDatabase);
    EXPECT_EQ(KlayTxnState(), KlayTxnNone);
    EXPECT_TRUE(database->IsOpened());
    EXPECT_EQ(database->CloseWithoutSave(), 1);
    EXPECT_EQ(KlayTxnState(), KlayTxnNone);
    std::remove(path.c_str());   // damaged on purpose: not for the walk at the end
}

// A writing close whose transaction the data server refuses (at the begin, or at the commit)
// answers 0 with the message on the error stack and leaves the database open and its transaction ended; a
// close without saving then closes it. A refused begin writes nothing.
TEST_F(RemoteLayoutTest, RefusedTransactionFailsTheWritingCloseAndLeavesItOpen)
{
    for (const char* command : {"txn-begin write", "txn-prepare pre", "txn-prepare post"}) {
        SCOPED_TRACE(command);
        const std::string path = Board();
        const std::vector<std::uint8_t> before = TstReadFile(path);
        auto database = Remote();
        ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, kWriting), 1);
        m_server.ScriptFault(command, TstDataServer::Fault::kReply, "-5");
        PkSetLastError(kPkErrDiskFull);   // an older error: not what the refusal reports
        KErrorStack::Clear();
        EXPECT_EQ(database->Close(true, 4242), 0);
        EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgInvalidCondition);
        EXPECT_TRUE(database->IsOpened());
        EXPECT_EQ(KlayTxnState(), KlayTxnNone);
        EXPECT_EQ(PkTxnDepth(), 0);
        EXPECT_EQ(database->CloseWithoutSave(), 1);
        EXPECT_FALSE(database->IsOpened());
        ASSERT_TRUE(m_server.WaitUntilIdle(30s));
        if (std::string(command) != "txn-prepare post") {
            EXPECT_EQ(TstReadFile(path), before);   // nothing was written
        }
    }
}

// A change recorded outside a transaction reaches the file when the database closes; when that last write
// fails, the close of a database opened for writing says so (the database is closed all the same).
TEST_F(RemoteLayoutTest, FailedFinalWriteFailsTheClose)
{
    const std::string path = Board();
    auto database = Remote();
    ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, kWriting), 1);
    database->GetHeader()->SetVersion(KlayFormatVersion);   // marks the header modified
    m_server.ScriptFault("db-write", TstDataServer::Fault::kReply, "-13");
    PkSetLastError(0);
    KErrorStack::Clear();
    EXPECT_EQ(database->Close(false, 0), 0);
    EXPECT_NE(KErrorStack::CodeAt(0), 0);
    EXPECT_FALSE(database->IsOpened());
    ASSERT_TRUE(m_server.WaitUntilIdle(30s));
}

TEST_F(RemoteLayoutTest, ClusterPathNamesTheServerOrTheHostFile)
{
    const std::string path = Board();
    auto database = Remote();
    ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    ASSERT_NE(database->GetClusterPath(), nullptr);
    EXPECT_STREQ(database->GetClusterPath(), "localhost");
    ::setenv("K_CLUSTER", "ON", 1);
    KResetConfigVarCache();
    EXPECT_STREQ(database->GetClusterPath(), path.c_str());
    EXPECT_EQ(database->Close(false, 0), 1);

    KlayDatabase local(m_classes);
    ASSERT_EQ(local.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    EXPECT_EQ(local.GetClusterPath(), nullptr);
    local.Close(false, 0);
}
