// A layout database held by a data server (the stand-in server of testing/dataserver): opened for writing,
// it closes with its status record stamped; its cluster path names the server or the host file.
#include "layout_test_support.h"

#include "foundation/k_config.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "objectdb/pk_server_settings.h"
#include "testing/dataserver/tst_data_server.h"
#include "testing/temp_dir.h"

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

class RemoteLayoutTest : public ::testing::Test {
protected:
    RemoteLayoutTest() : m_classes(PkClassTable::Create()), m_server(m_dir.Path())
    {
        TstRegisterLayoutClasses(m_classes);
        ::setenv("OV_PORTNO", std::to_string(m_server.Port()).c_str(), 1);
        PkSetServerReplyTimeLimit(5s);
        KErrorStack::Clear();
    }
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

TEST_F(RemoteLayoutTest, WritingCloseStampsTheStatus)
{
    const std::string path = Board();
    {
        auto database = Remote();
        ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, false, true, true), 1)
            << KErrorStack::CodeAt(0);
        EXPECT_EQ(database->AccessMode(), 2);
        EXPECT_EQ(database->Close(true, 4242), 1);
    }
    ASSERT_TRUE(m_server.WaitUntilIdle(5s));
    PkDatabase reopened(m_classes);
    ASSERT_TRUE(reopened.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
    auto* status = dynamic_cast<KlayDBStatus*>(KlayFindRootObject(&reopened, KlayRootStatus));
    auto* users = dynamic_cast<KlayStringTbl*>(KlayFindRootObject(&reopened, KlayRootUserNames));
    ASSERT_TRUE(status && users);
    EXPECT_EQ(status->Stamp().Modified(), 4242);
    EXPECT_STREQ(users->GetText(status->Stamp().Modifier()), KGetUserName());
    EXPECT_NE(status->Stamp().Created(), 4242);   // the creation stays as the builder made it
}

TEST_F(RemoteLayoutTest, ClusterPathNamesTheServerOrTheHostFile)
{
    const std::string path = Board();
    auto database = Remote();
    ASSERT_EQ(database->Open(("localhost:" + path).c_str(), KlayKindBoard, true, true, true), 1);
    ASSERT_NE(database->GetClusterPath(), nullptr);
    EXPECT_STREQ(database->GetClusterPath(), "localhost");
    ::setenv("K_CLUSTER", "ON", 1);
    KResetConfigVarCache();
    EXPECT_STREQ(database->GetClusterPath(), path.c_str());
    EXPECT_EQ(database->Close(false, 0), 1);

    KlayDatabase local(m_classes);
    ASSERT_EQ(local.Open(path.c_str(), KlayKindBoard, true, true, true), 1);
    EXPECT_EQ(local.GetClusterPath(), nullptr);
    local.Close(false, 0);
}
