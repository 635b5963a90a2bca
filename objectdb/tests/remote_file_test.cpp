// Remote and direct database files and the data-server commands on a bare connection to the stand-in
// server: what each operation sends, how replies and notices are taken, and that the stream stays in step.
#include "objectdb/pk_remote_file.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/tests/remote_fixture.h"
#include "testing/memory_file.h"

#include <cstring>
#include <numeric>
#include <thread>

namespace {

class RemoteFileTest : public RemoteTest {
protected:
    RemoteFileTest()
    {
        EXPECT_TRUE(m_connection.Connect("127.0.0.1", m_server.Port(), nullptr));
        m_server.ClearTranscript();
    }

    // A file of `n` bytes counting up in the served directory.
    std::string MakeFile(const std::string& name, std::size_t n)
    {
        std::vector<char> bytes(n);
        std::iota(bytes.begin(), bytes.end(), 0);
        std::ofstream(File(name), std::ios::binary).write(bytes.data(), std::streamsize(n));
        return File(name);
    }

    PkExtSockClient m_connection;
};

int g_toCalls = 0;
int g_rmCalls = 0;
int g_dlCalls = 0;

}  // namespace

TEST_F(RemoteFileTest, OperationsSendTheirCommandsAndKeepTheStreamInStep)
{
    const std::string path = MakeFile("data.bin", 20000);
    PkExtRemoteFile file(m_connection);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenExisting, 0666));
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenReadOnly, 0666));   // an open file is closed first
    EXPECT_EQ(file.OpenFlags(), kPkOpenReadOnly);
    EXPECT_EQ(file.GetSize(), 20000);
    std::uint8_t piece[100];
    ASSERT_TRUE(file.Read(8192, piece, sizeof piece));   // a short read still takes the whole block
    EXPECT_EQ(piece[0], std::uint8_t(8192 % 256));
    EXPECT_EQ(file.GetPos(), 16384);
    std::vector<std::uint8_t> two(9000);
    ASSERT_TRUE(file.Read(0, two.data(), two.size()));   // more than a block goes as two
    EXPECT_EQ(two[8999], std::uint8_t(8999 % 256));
    m_server.ScriptFault("db-getsize", TstDataServer::Fault::kReply, "+");
    EXPECT_EQ(file.GetSize(), 0);   // "+" without a number reads as 0
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{
                                    "db-open " + path + " 35 438", "db-close", "db-open " + path + " 33 438",
                                    "db-getsize", "db-read 8192", "db-getpos", "db-read 0", "db-read 8192",
                                    "db-getsize", "db-close"}));

    m_server.ScriptFault("db-open", TstDataServer::Fault::kReply, "-6");
    EXPECT_FALSE(file.Open(path.c_str(), kPkOpenExisting, 0666));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LastError(), kPkErrPermission);
    EXPECT_EQ(PkGetLastError(), kPkErrPermission);
}

TEST_F(RemoteFileTest, RefusedWriteStillSendsItsBlockAndASecondReply)
{
    const std::string path = MakeFile("data.bin", 8192);
    PkExtRemoteFile file(m_connection);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenExisting, 0666));
    const std::vector<std::uint8_t> block(8192, 0xAB);
    m_server.ScriptFault("db-write", TstDataServer::Fault::kReply, "-13");
    EXPECT_FALSE(file.Write(0, block.data(), block.size()));
    EXPECT_EQ(file.GetSize(), 8192);   // the stream is still in step
    ASSERT_TRUE(file.Write(8192, block.data(), 10));   // a short write goes out as a whole block
    EXPECT_EQ(file.GetSize(), 16384);
    EXPECT_TRUE(file.Close());
    const std::vector<std::uint8_t> bytes = Bytes(path);
    EXPECT_EQ(bytes[0], 0);   // the refused block was not written
    EXPECT_EQ(bytes[8192 + 9], 0xAB);
    EXPECT_EQ(bytes[8192 + 10], 0);
}

TEST_F(RemoteFileTest, CopyContentsRoundsTheTargetUpToWholeBlocks)
{
    const std::string path = MakeFile("data.bin", 10000);
    PkExtRemoteFile file(m_connection);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenReadOnly, 0666));
    auto bytes = std::make_shared<TstMemoryFile::Bytes>();
    TstMemoryFile target(bytes);
    ASSERT_TRUE(target.Open("target", kPkOpenExisting, 0666));
    ASSERT_TRUE(file.CopyContents(target));
    ASSERT_EQ(bytes->size(), 16384u);
    EXPECT_EQ((*bytes)[9999], std::uint8_t(9999 % 256));
    EXPECT_EQ((*bytes)[10000], 0);
    const std::vector<std::string> texts = m_server.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "db-read"), 2);
}

TEST_F(RemoteFileTest, DirectFileAnnouncesItsOpensAndReadsLocally)
{
    const std::string path = MakeFile("data.bin", 8192);
    PkExtDirectFile file(m_connection);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenReadOnly, 0666));
    EXPECT_EQ(file.GetSize(), 8192);
    std::uint8_t byte = 0;
    ASSERT_TRUE(file.Read(300, &byte, 1));
    EXPECT_EQ(byte, std::uint8_t(300 % 256));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());   // the local twin is no longer open
    EXPECT_FALSE(file.Open(File("missing.bin").c_str(), kPkOpenReadOnly, 0666));
    EXPECT_EQ(file.LastError(), kPkErrNotFound);
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{"print 0 db-open " + path, "print 0 db-close",
                                                          "print 0 db-close", "print 0 db-open " + File("missing.bin")}));

    // Announce mode: the open goes under the direct name, then under the path, both marked "[C]".
    m_server.ClearTranscript();
    file.SetMode(kPkFileModeAnnounce);
    file.SetDirectName("//here/data.bin");
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenExisting, 0666));
    EXPECT_TRUE(file.Fsync());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{"print 0 db-open //here/data.bin [C]",
                                                          "print 5 db-open " + path + " [C]", "print 0 db-close"}));
}

// In announce mode, with a package other than NTLM, "utl-access" must agree with the same test on this host:
// it is asked again (OV_ACCESS_FREQ times, OV_ACCESS_DELAY apart) and this host's answer stands at the end.
TEST_F(RemoteFileTest, AccessTestOfAnnounceModeIsCheckedHere)
{
    const std::string path = MakeFile("data.bin", 10);
    struct Case {
        const char* package;   // OV_AUTH_TYPE
        const char* attempts;  // OV_ACCESS_FREQ
        int fileMode;
        const char* serverSays;   // scripted for every "utl-access"; null: the server's own answer
        std::int32_t answer;
        int requests;
    } cases[] = {
        {"Kerberos", "3", kPkFileModeAnnounce, "-1", 0, 3},        // the server disagrees: asked three times
        {"Kerberos", "3", kPkFileModeAnnounce, nullptr, 0, 1},     // it agrees at once
        {"Kerberos", "0", kPkFileModeAnnounce, "-1", 0, 0},        // no attempt allowed: 0, nothing asked
        {nullptr, "3", kPkFileModeAnnounce, "-1", -1, 1},          // NTLM: the server's answer alone
        {"Kerberos", "3", kPkFileModeNormal, "-1", -1, 1},         // normal mode: likewise
    };
    ::setenv("OV_ACCESS_DELAY", "1", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package ? c.package : "NTLM") + " " + c.attempts + " " + std::to_string(c.fileMode));
        if (c.package)
            ::setenv("OV_AUTH_TYPE", c.package, 1);
        else
            ::unsetenv("OV_AUTH_TYPE");
        ::setenv("OV_ACCESS_FREQ", c.attempts, 1);
        PkReadAccessRetry();
        m_server.ClearTranscript();
        if (c.serverSays)
            m_server.ScriptFault("utl-access", TstDataServer::Fault::kReply, c.serverSays, 0);
        EXPECT_EQ(PkCmdUtlAccess(m_connection, path, 0, c.fileMode), c.answer);
        EXPECT_EQ(int(m_server.Texts().size()), c.requests);
        m_server.ClearScripts();
    }
    for (const char* name : {"OV_ACCESS_DELAY", "OV_ACCESS_FREQ", "OV_AUTH_TYPE"})
        ::unsetenv(name);
    PkReadAccessRetry();
}

// The working-copy commands, each with its reply: "+" succeeds, a "-" reply sets the last error.
TEST_F(RemoteFileTest, WorkingCopyCommands)
{
    const std::string path = MakeFile("data.bin", 100);
    const std::string copy = File("copy.bin");
    const std::string moved = File("moved.bin");
    EXPECT_TRUE(PkCmdUtlCopy(m_connection, path, copy, false));
    EXPECT_EQ(TstReadFile(copy), TstReadFile(path));
    EXPECT_FALSE(PkCmdUtlCopy(m_connection, path, copy, false));   // exists, not replaced
    EXPECT_EQ(PkGetLastError(), kPkErrExists);
    EXPECT_TRUE(PkCmdUtlCopy(m_connection, path, copy, true));
    EXPECT_TRUE(PkCmdUtlRename(m_connection, copy, moved));
    EXPECT_TRUE(PkCmdUtlUnlink(m_connection, moved, true));
    EXPECT_FALSE(PkCmdUtlUnlink(m_connection, moved, false));
    EXPECT_EQ(PkGetLastError(), kPkErrNotFound);
    EXPECT_FALSE(PkCmdUtlRename(m_connection, copy, moved + "\r\nutl-unlink " + path));   // never sent
    EXPECT_EQ(PkGetLastError(), kPkErrInvalid);
    EXPECT_EQ(m_server.Texts(),
              (std::vector<std::string>{"utl-copy " + path + " " + copy + " 0", "utl-copy " + path + " " + copy + " 0",
                                        "utl-copy " + path + " " + copy + " 1", "utl-rename " + copy + " " + moved,
                                        "utl-unlink " + moved + " force", "utl-unlink " + moved}));
}

TEST_F(RemoteFileTest, CommandRepliesAreTakenAsEachCommandSays)
{
    const std::string lock = File(".x.lk");
    EXPECT_TRUE(PkCmdUtlLockfileCreate(m_connection, lock));
    m_server.ScriptFault("utl-lockfile create", TstDataServer::Fault::kReply, "+ok more");
    EXPECT_FALSE(PkCmdUtlLockfileCreate(m_connection, lock));   // only the exact "+ok" succeeds
    EXPECT_TRUE(PkCmdUtlLockfileDestroy(m_connection, lock));
    EXPECT_EQ(PkCmdUtlAccess(m_connection, lock, 0), -1);
    EXPECT_EQ(PkCmdDbGetflags(m_connection, nullptr), 0u);
    EXPECT_EQ(m_server.Texts().back(), "db-getflags \"\"");

    std::vector<std::uint8_t> list(512, 0);
    list[3] = 1;
    m_server.SetUpdateList(list);
    std::uint8_t changed[512];
    ASSERT_TRUE(PkCmdDbGetUlist(m_connection, 2, changed));
    EXPECT_EQ(changed[3], 1);
    m_server.ScriptFault("db-get-ulist", TstDataServer::Fault::kReply, "-12");
    EXPECT_FALSE(PkCmdDbGetUlist(m_connection, 2, changed));
    EXPECT_EQ(PkGetLastError(), 12);

    m_server.ScriptFault("db-resolve", TstDataServer::Fault::kReply, "-3");
    EXPECT_FALSE(PkCmdDbResolve(m_connection, "x"));
    EXPECT_EQ(PkGetLastError(), kPkErrNotFound);
}

TEST_F(RemoteFileTest, StalledServerEndsACommandWithinTheTimeLimit)
{
    PkSetServerReplyTimeLimit(200ms);
    m_server.ScriptFault("utl-lockfile destroy", TstDataServer::Fault::kStall);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PkCmdUtlLockfileDestroy(m_connection, File(".x.lk")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(PkGetLastError(), kPkErrConnectionRefused);
    EXPECT_TRUE(m_connection.IsBroken());
    EXPECT_FALSE(PkCmdAny(m_connection, "db-getpos"));   // a lost connection sends nothing more
    EXPECT_EQ(m_server.Texts().size(), 1u);
}

TEST_F(RemoteFileTest, RecordNoticesFillTheReplyRecordAndCallTheirHooks)
{
    PkServerNoticeHooks& hooks = PkGetServerNoticeHooks();
    hooks = {[](void*) { ++g_toCalls; }, [](void*) { ++g_rmCalls; }, [](void*) { ++g_dlCalls; }, nullptr};
    m_server.ScriptNotices("txn-begin read", {"+to", "+dl", "+rm"});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PkCmdTxnBeginRead(m_connection, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Received \"+dl\"\n");
    hooks = {};
    EXPECT_EQ(g_toCalls, 1);
    EXPECT_EQ(g_dlCalls, 1);
    EXPECT_EQ(g_rmCalls, 1);
    std::uint32_t words[2];
    std::memcpy(words, PkGetReplyRecord(), sizeof words);
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[1], 65u);
    EXPECT_STREQ(reinterpret_cast<const char*>(PkGetReplyRecord() + 8), "notice-record");
    // The acknowledgement carries the block's text from its fifth byte: the second number, now "A".
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{"txn-begin read", "+to", "A", "+dl", "A", "+rm"}));

    m_server.ScriptNotices("txn-begin read", {"+rm"});
    m_server.ScriptFault("txn-begin read", TstDataServer::Fault::kReply, "-5");
    EXPECT_FALSE(PkCmdTxnBeginRead(m_connection, nullptr));
}

TEST_F(RemoteFileTest, HeartbeatGoesOutOnlyUnderTheConnectionsLock)
{
    const std::string path = MakeFile("data.bin", 8192 * 4);
    PkExtRemoteFile file(m_connection);
    ASSERT_TRUE(file.Open(path.c_str(), kPkOpenExisting, 0666));
    PkSetHeartbeatIdle(0ms);   // due at every poll
    PkSetHeartbeatPoll(1ms);
    PkExtHeartbeat heartbeat;
    {
        auto hold = m_connection.Hold();   // a caller in the middle of an exchange
        heartbeat.Start(m_connection);
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (heartbeat.BusyPolls() < 5 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_GE(heartbeat.BusyPolls(), 5);   // due five times, and held back each time
        const std::vector<std::string> texts = m_server.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "db-heartbeat"), 0);
    }
    EXPECT_TRUE(m_server.WaitForText("db-heartbeat", 30s));

    // Heartbeats between the exchanges of a busy caller leave every block intact.
    std::vector<std::uint8_t> out(8192);
    std::vector<std::uint8_t> in(8192);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int exchanges = 0;
    for (; exchanges < 20 || !m_server.WaitForText("db-heartbeat", 0ms, 10); ++exchanges) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "ten heartbeats did not come";
        std::fill(out.begin(), out.end(), std::uint8_t(exchanges));
        const std::int64_t at = 8192 * (exchanges % 4);
        ASSERT_TRUE(file.Write(at, out.data(), out.size())) << exchanges;
        ASSERT_TRUE(file.Read(at, in.data(), in.size())) << exchanges;
        ASSERT_EQ(in, out) << exchanges;
    }
    heartbeat.Stop();
    EXPECT_EQ(PkExtHeartbeat::RunningCount(), 0);
    EXPECT_TRUE(file.Close());
}
