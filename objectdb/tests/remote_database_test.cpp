// Databases held by the data server: a builder's database opens through the stand-in server and every
// object loads; a write and save reaches the served file byte for byte as a local save; open and close send
// their sequences; every scripted fault fails the open with its code and leaves nothing behind.
#include "objectdb/pk_database.h"
#include "objectdb/pk_remote_database_inst.h"
#include "objectdb/pk_side_files.h"
#include "objectdb/pk_transaction.h"
#include "objectdb/tests/remote_fixture.h"

#include <netinet/in.h>
#include <unistd.h>

#include <thread>

namespace {

// Drives the database client against a scripted server and judges it from three sides: return
// values with the last error, the command texts the server received, and the files on disk. A test
// has Build write a database file, attaches a client to that same file through RemotePath, and
// reads objects back by the ids Build returned; RecordOf answers null when the object is not a
// TstRecord. The server's transcript accumulates, so it is cleared before a stretch whose commands
// are to be compared. Faults are scripted before the call that should meet them. Transactions go
// through free functions, not through one database, so a single begin or commit reaches the
// databases attached for writing together.
TstRecord* RecordOf(PkDatabase& database, std::int32_t id) { return dynamic_cast<TstRecord*>(database.ObjectOfId(id)); }

// The changes both saves make: new values, items and a weight on every third record.
void Change(PkDatabase& database, const std::vector<std::int32_t>& ids)
{
    // Indexes 0, 3, 6 and so on are changed and the two records after each stay as built, so a
    // comparison covers touched and untouched records alike.
    for (std::size_t i = 0; i < ids.size(); i += 3) {
        TstRecord* record = RecordOf(database, ids[i]);
        ASSERT_NE(record, nullptr);
        // Negating and subtracting one can never give the old value back, not even for 0: a record
        // built with 3 becomes -4, and one built with 0 becomes -1.
        record->SetValue(-record->Value() - 1);
        record->SetWeight(0.5 * double(i));
        // The last item carries the index, so records get different contents: index 3 ends with
        // items 7, 8, 9, 3 and weight 1.5. A failed ASSERT leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(record->SetItems({7, 8, 9, std::uint32_t(i)}));
    }
}

}  // namespace

// Checks loading first and the command sequence afterwards, so the opening list is compared only
// once the objects are known to be right.
TEST_F(RemoteTest, BuilderDatabaseOpensThroughTheServerAndEveryObjectLoads)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 400);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0)) << PkGetLastError();
    auto* instance = dynamic_cast<PkExtDatabaseInst*>(database->Instance());
    ASSERT_NE(instance, nullptr);
    // Direct file access was not asked for with SetFlag, so the data must come through the server.
    EXPECT_FALSE(instance->IsDirect());
    EXPECT_TRUE(instance->IsHeartbeatRunning());
    EXPECT_EQ(std::string(instance->RealPath().Text()), File("board.pcb"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        TstRecord* record = RecordOf(*instance, ids[i]);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->Value(), int(i));
        EXPECT_EQ(std::string(record->Name()), "r" + std::to_string(i));
        EXPECT_EQ(record->Items(), (std::vector<std::uint32_t>{std::uint32_t(i), std::uint32_t(2 * i)}));
        // The records form a chain by id: each links to the one built before it, and the first has
        // -1 because nothing precedes it. Record 5 links to ids[4].
        EXPECT_EQ(record->LinkId(), i == 0 ? -1 : ids[i - 1]);
    }
    // The root leads to the end of the chain, the last record built, and must give the same object
    // pointer as a lookup by id.
    EXPECT_EQ(database->FindRoot("KR1"), instance->ObjectOfId(ids.back()));

    const std::string path = File("board.pcb");
    const std::string lock = PkLockFileName(path.c_str());
    char user[32] = {};
    ASSERT_EQ(PkGetUserName(user, sizeof user), 0);
    // The list is compared as a whole, so an extra, missing or reordered command fails the test.
    // The order carries meaning: the path is resolved and registered before the file is examined,
    // and the lock file is created before db-unlock lets others at the database.
    const std::vector<std::string> opening = {
        "connected", "utl-version-no", "authentication type 12288", "authentication acquire", "usermap", user,
        "timeout -1", std::string("utl-progname ") + PkGetDatabaseTable().processName.Text(),
        "db-resolve " + RemotePath("board.pcb"), "db-hostfile " + path, "db-regist " + path + " 1",
        "authentication impersonate", "utl-disklimit " + path, "utl-access " + path + " 0", "db-getflags " + path,
        "utl-access " + lock + " 0", "utl-access " + PkSaveFileName(path.c_str()) + " 0",
        "db-open " + path + " 4129 438", "db-getsize", "utl-lockfile create " + lock, "db-unlock " + path + " 0",
        "db-setflags 48"};
    EXPECT_EQ(Commands(), opening);
    // The server works on this machine's files, so the lock file it was told to create can be
    // looked for directly.
    EXPECT_EQ(::access(lock.c_str(), F_OK), 0);

    // Drops the opening commands, so that the comparison below sees the close alone.
    m_server.ClearTranscript();
    EXPECT_TRUE(database->Close(false));
    // The close mirrors the open: the database is locked first, its file closed and the lock file
    // destroyed, and only then is it unlocked and unregistered, with exit as the last word on the
    // connection.
    const std::vector<std::string> closing = {"db-lock " + path, "db-close", "utl-lockfile destroy " + lock,
                                              "db-setflags 0", "db-unlock " + path + " 0", "db-unregistall 1", "exit"};
    EXPECT_EQ(Commands(), closing);
    EXPECT_NE(::access(lock.c_str(), F_OK), 0);
    ExpectNothingLeft();
}

TEST_F(RemoteTest, WriteAndSaveReachTheServedFileAsALocalSaveWould)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 300);
    // Taken before anything is changed. These bytes seed the local copy, and they serve at the end
    // as proof that the saves did something.
    const std::vector<std::uint8_t> built = Bytes(File("board.pcb"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the local database opens the file.
    std::ofstream(File("local.pcb"), std::ios::binary).write(reinterpret_cast<const char*>(built.data()), std::streamsize(built.size()));
    {
        PkDatabase local(m_classes);
        ASSERT_TRUE(local.Open(File("local.pcb").c_str(), PkDatabase::kReadWrite, 0600, false));
        // The ids returned for board.pcb hold here too, because local.pcb is a byte for byte copy
        // of it.
        Change(local, ids);
        ASSERT_TRUE(local.Close());
    }

    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0)) << PkGetLastError();
    PkDatabaseInst* instance = database->Instance();
    // The remote changes are made inside a write transaction, whose commit sends them to the
    // server; the local database above is changed without one.
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    Change(*instance, ids);
    ASSERT_TRUE(PkTxnCommit());
    EXPECT_TRUE(instance->Save(true));
    EXPECT_TRUE(database->Close(true));
    ExpectNothingLeft();

    EXPECT_EQ(Bytes(File("board.pcb")), Bytes(File("local.pcb")));
    // Guards the equality above: two saves that both wrote nothing would also leave equal files.
    EXPECT_NE(Bytes(File("board.pcb")), built);
    const std::string path = File("board.pcb");
    const std::vector<std::string> texts = Commands();
    // Only the presence of these commands is checked, not their order or number, since page
    // traffic between them may vary.
    for (const std::string& expected : std::vector<std::string>{"db-open " + path + " 35 438", "db-rlog enable " + PkSaveFileName(path.c_str()),
                                        "txn-begin write " + path, "txn-prepare pre", "txn-prepare post " + path,
                                        "txn-commit write", "utl-disklimit " + path, "db-rlog disable"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

// Runs one open per row, each with a single fault at a chosen command, and checks after each
// failure that the client is back to having no instance, no lock file and no leftovers.
TEST_F(RemoteTest, ScriptedFaultsFailTheOpenWithTheirCodeAndLeaveNothingBehind)
{
    using F = TstDataServer::Fault;
    struct Case {
        const char* command;
        F fault;
        const char* reply;
        std::int32_t error;
        bool unregisters;   // the connection outlived the fault: the client itself unregisters
    };
    // The rows follow the order of the opening sequence, so a fault further down finds more
    // already set up that must be undone. Replies are mapped per command: utl-disklimit answering
    // 1 means the disk limit, answering 3 means not found. A version reply that holds no number
    // counts as too old. The db-resolve and db-hostfile rows expect an unregister although they
    // fail before db-regist is sent.
    const Case cases[] = {
        {"connected", F::kEarlyClose, "", kPkErrConnectionRefused, false},
        {"utl-version-no", F::kReply, "12.001", kPkErrServerTooOld, false},
        {"utl-version-no", F::kReply, "-err", kPkErrServerTooOld, false},
        {"utl-version-no", F::kReply, "+ok", kPkErrServerTooOld, false},
        {"utl-version-no", F::kStall, "", kPkErrConnectionRefused, false},
        {"utl-version-no", F::kOversizedFrame, "", kPkErrConnectionRefused, false},
        {"utl-version-no", F::kReplyWithoutCr, "", kPkErrConnectionRefused, false},
        {"authentication type", F::kReply, "vms", kPkErrAuthentication, false},
        {"authentication acquire", F::kReply, "-denied", kPkErrAuthentication, false},
        {"usermap", F::kEarlyClose, "", kPkErrConnectionRefused, false},
        {"db-resolve", F::kReply, "-3", kPkErrNotFound, true},
        {"db-hostfile", F::kReply, "-6", kPkErrPermission, true},
        {"db-regist", F::kEarlyClose, "", kPkErrConnectionRefused, false},
        {"utl-disklimit", F::kReply, "1", kPkErrDiskLimit, true},
        {"utl-disklimit", F::kReply, "3", kPkErrNotFound, true},
        {"utl-access", F::kReply, "-1", kPkErrNotFound, true},
        {"db-getflags", F::kReply, "255", kPkErrBusy, true},
        {"db-open", F::kReply, "-6", kPkErrPermission, true},
        {"db-getsize", F::kStall, "", kPkErrConnectionRefused, false},
        {"db-read", F::kEarlyClose, "", kPkErrConnectionRefused, false},
        {"db-setflags", F::kEarlyClose, "", kPkErrConnectionRefused, false},
    };
    Build("board.pcb", 20);
    // The kStall rows never get their reply, so this limit is what ends the client's wait. Keeping
    // it short keeps the table quick to run.
    PkSetServerReplyTimeLimit(300ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.reply);
        // The command is given by a shortened text: "utl-access" stands for the full command with
        // its path and mode.
        m_server.ScriptFault(c.command, c.fault, c.reply);
        // A number to recognise: it must come back from PkGetLastInfo when authentication acquire
        // is refused, and must not show up in the other rows.
        m_server.SetAuthInfo(7);
        m_server.ClearTranscript();
        auto database = Remote();
        // Clears the code left by the previous row, since neighbouring rows often expect the same
        // error and a stale one would pass unnoticed.
        PkSetLastError(0);
        EXPECT_FALSE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
        EXPECT_EQ(PkGetLastError(), c.error);
        EXPECT_EQ(PkGetLastInfo(), std::string(c.command) == "authentication acquire" ? 7 : 0);
        EXPECT_EQ(database->Instance(), nullptr);
        ExpectNothingLeft();
        const std::vector<std::string> texts = m_server.Texts();
        // Counts exact matches, so unregistering twice fails just as not unregistering does.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "db-unregistall 1"), c.unregisters ? 1 : 0);
        // In the db-setflags row the lock file had already been created when the connection broke,
        // so there this checks a real removal and not merely that nothing was made.
        EXPECT_NE(::access(PkLockFileName(File("board.pcb").c_str()).c_str(), F_OK), 0);
    }
}

TEST_F(RemoteTest, NewerServerIsAcceptedAndABusyPathIsRefused)
{
    Build("board.pcb", 5);
    // The counterpart of the "12.001" row in the fault table: that version is refused as too old,
    // while 12.1 passes.
    m_server.SetVersionReply("12.1");
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
    // Closed so that the same database object can attach again below, and so that its own lock
    // file is gone before a foreign one is put there.
    database->Close(false);

    // An empty file is enough, because its existence marks the database as open, not its content.
    // The temporary stream creates and closes it in this statement.
    std::ofstream(PkLockFileName(File("board.pcb").c_str()));   // another client has the database open
    EXPECT_FALSE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
    EXPECT_EQ(PkGetLastError(), kPkErrBusy);
    ExpectNothingLeft();
}

TEST_F(RemoteTest, PathThatWouldChangeACommandIsRefusedBeforeAnythingIsSent)
{
    Build("board.pcb", 1);
    // The first tail would turn one command into two, the second being db-unregistall. The others
    // show that a lone line feed and the control characters 0x01 and 0x7f are refused as well.
    for (const char* tail : {"x\r\ndb-unregistall 1", "x\ny", "x\x01y", "x\x7fy"}) {
        auto database = Remote();
        EXPECT_FALSE(database->Attach((RemotePath("board.pcb") + tail).c_str(), false, 0));
        EXPECT_EQ(PkGetLastError(), kPkErrInvalid);
    }
    // Zero connections shows that the path is checked before the client connects, not merely
    // before the command that would carry it.
    EXPECT_EQ(m_server.ConnectionCount(), 0);
}

// A "-" reply to a transaction command fails the step (the original ended the process). A refused begin
// leaves nothing begun: no state, no depth, and a change made afterwards is not committed by anyone.
TEST_F(RemoteTest, FailedTransactionCommandIsAnErrorNotAnAbort)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 10);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0));
    struct Case {
        const char* command;
        bool begun;       // what PkTxnBegin answers
        bool committed;   // what PkTxnCommit answers
    };
    // The cases walk through the stages of a transaction. A refused begin leaves the commit
    // nothing to do, so it answers false too; a refusal at either prepare step lets the begin
    // succeed and fails the commit.
    for (const Case& c : {Case{"txn-begin write", false, false}, Case{"txn-prepare pre", true, false},
                          Case{"txn-prepare post", true, false}}) {
        SCOPED_TRACE(c.command);
        m_server.ScriptFault(c.command, TstDataServer::Fault::kReply, "-5");
        EXPECT_EQ(PkTxnBegin(kPkTxnWrite), c.begun);
        EXPECT_EQ(PkTxnDepth(), c.begun ? 1 : 0);
        EXPECT_EQ(PkTxnGetState(), c.begun ? kPkTxnWrite : kPkTxnNone);
        // In the first case this change is made with no transaction begun, which must neither
        // crash nor bring one into being.
        RecordOf(*database->Instance(), ids[0])->SetValue(99);
        EXPECT_EQ(PkTxnCommit(), c.committed);
        // A failed commit still ends the transaction. Without that, the next case would begin at
        // depth 1 and its depth check would see 2.
        EXPECT_EQ(PkTxnGetState(), kPkTxnNone);
        EXPECT_EQ(PkTxnDepth(), 0);
    }
    EXPECT_TRUE(database->Close(true));
    ExpectNothingLeft();
}

// Two participants, the second refusing to begin: the first, which had begun, is rolled back and its part
// ended, and nothing is begun.
TEST_F(RemoteTest, BeginRefusedByOneParticipantIsTakenBackFromTheOthers)
{
    Build("a.pcb", 2);
    Build("b.pcb", 2);
    auto first = Remote();
    auto second = Remote();
    ASSERT_TRUE(first->Attach(RemotePath("a.pcb").c_str(), true, 0));
    ASSERT_TRUE(second->Attach(RemotePath("b.pcb").c_str(), true, 0));
    m_server.ClearTranscript();
    // The path is part of the scripted text, so a.pcb's begin goes through and only b.pcb's is
    // refused.
    m_server.ScriptFault("txn-begin write " + File("b.pcb"), TstDataServer::Fault::kReply, "-5");
    EXPECT_FALSE(PkTxnBegin(kPkTxnWrite));
    EXPECT_EQ(PkTxnGetState(), kPkTxnNone);
    EXPECT_EQ(PkTxnDepth(), 0);
    // Begins go out in the order of attaching. Only a.pcb is rolled back, since b.pcb never began,
    // and a single txn-commit then ends the server's side of the attempt.
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{"txn-begin write " + File("a.pcb"),
                                                           "txn-begin write " + File("b.pcb"),
                                                           "txn-rollback " + File("a.pcb"), "txn-commit write"}));
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));   // nothing was left begun: the next begin goes through
    // Changes the first prepare command of the coming commit from pre to pre_force, for both
    // participants.
    PkTxnForcePrepare();
    ASSERT_TRUE(PkTxnCommit());
    const std::vector<std::string> texts = m_server.Texts();
    // Two participants give two forced prepares. The comparison is of whole texts, so "pre_force"
    // is not counted as "pre" in the next check.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "txn-prepare pre_force"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "txn-prepare pre"), 0);
    EXPECT_TRUE(first->Close(false));
    EXPECT_TRUE(second->Close(false));
    ExpectNothingLeft();
}

TEST_F(RemoteTest, HeartbeatGoesOutAfterTheIdleTimeAndTheDatabaseStaysSound)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 600);
    // The idle time is what must pass without traffic before a heartbeat is due. The poll is far
    // shorter, so a due heartbeat goes out soon after the 300 ms and not a whole further period
    // later.
    PkSetHeartbeatIdle(300ms);
    PkSetHeartbeatPoll(10ms);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0));
    // The 30 seconds are an upper bound for a slow machine, not a delay: the wait ends once the
    // text has arrived.
    ASSERT_TRUE(m_server.WaitForText("db-heartbeat", 30s));
    // The heartbeat came after the idle time without traffic: the server saw nothing for that long.
    const std::vector<TstDataServer::Entry> transcript = m_server.Transcript();
    const auto beat = std::find_if(transcript.begin(), transcript.end(),
                                   [](const TstDataServer::Entry& e) { return e.text == "db-heartbeat"; });
    // Makes std::prev below valid: there has to be an entry before the heartbeat to measure the
    // gap from.
    ASSERT_NE(beat, transcript.begin());
    // Measured from the times in the server's transcript, so only the lower bound is tested; a
    // slow machine can lengthen the gap without failing the test.
    EXPECT_GE(beat->at - std::prev(beat)->at, 300ms);

    PkDatabaseInst* instance = database->Instance();
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    for (std::size_t i = 0; i < ids.size(); ++i)
        RecordOf(*instance, ids[i])->SetValue(int(i) * 3);
    ASSERT_TRUE(PkTxnCommit());
    ASSERT_TRUE(m_server.WaitForText("db-heartbeat", 30s, 2));   // another between the commit and the reread
    // Without the refresh the loop below could be satisfied by objects still in memory, and would
    // say nothing about what the server holds.
    instance->Refresh(false);                                    // every page read again
    for (std::size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(RecordOf(*instance, ids[i])->Value(), int(i) * 3);
    EXPECT_TRUE(database->Close(true));
    ExpectNothingLeft();
}

TEST_F(RemoteTest, CallbackNoticeRefreshesTheInstance)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 5);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
    // The server is to send these two notices when the next read transaction begins, as though
    // another client had changed the database.
    m_server.ScriptNotices("txn-begin read", {"+rm", "+cb"});
    m_server.ClearTranscript();
    ASSERT_TRUE(PkTxnBegin(kPkTxnRead));
    // The refresh must not lose or alter the contents: the fifth record still has its built value,
    // 4.
    EXPECT_EQ(RecordOf(*database->Instance(), ids[4])->Value(), 4);
    EXPECT_TRUE(PkTxnCommit());
    const std::vector<std::string> texts = Commands();
    // Needed before the range below is formed, as begin() + 4 is only valid with at least four
    // entries.
    ASSERT_GE(texts.size(), 4u);
    // The transcript holds the notices beside the commands. The db-getsize straight after "+cb" is
    // the sign of the refresh: the client asks for the file's size again before it reads on.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"txn-begin read", "+rm", "+cb", "db-getsize"}));
    EXPECT_TRUE(database->Close(false));
}

TEST_F(RemoteTest, FurtherAttachesShareTheInstanceOfTheSamePath)
{
    Build("board.pcb", 5);
    auto first = Remote();
    auto second = Remote();
    ASSERT_TRUE(first->Attach(RemotePath("board.pcb").c_str(), false, 0));
    ASSERT_TRUE(second->Attach(RemotePath("board.pcb").c_str(), false, 0));
    // Two database objects with one path get the same instance, and its reference count is the
    // number of attaches.
    EXPECT_EQ(first->Instance(), second->Instance());
    EXPECT_EQ(first->Instance()->RefCount(), 2);

    // A writer joins readers: the server's file is opened again for writing.
    auto writer = Remote();
    const std::string path = File("board.pcb");
    m_server.ClearTranscript();
    ASSERT_TRUE(writer->Attach(RemotePath("board.pcb").c_str(), true, 0));
    EXPECT_EQ(writer->Instance(), first->Instance());
    EXPECT_TRUE(writer->Instance()->File()->IsWritable());
    const std::vector<std::string> texts = Commands(1);
    // Only the tail is compared, since the attach sends other commands first. The file is closed
    // and opened again between db-lock and db-unlock, so the database stays locked while no file
    // is open. The open mode differs from a reader's: 35 here against 4129 in the opening test.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
              (std::vector<std::string>{"db-lock " + path, "db-close", "db-open " + path + " 35 438",
                                        "db-unlock " + path + " 0"}));
    // The writer leaves while two readers are still attached; the instance has to last until the
    // final close, after which nothing may remain.
    EXPECT_TRUE(writer->Close(true));
    EXPECT_TRUE(second->Close(false));
    EXPECT_TRUE(first->Close(false));
    ExpectNothingLeft();
}

TEST_F(RemoteTest, SaveAsMovesTheDatabaseAndSaveToLeavesACopy)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 50);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0));
    PkDatabaseInst* instance = database->Instance();
    // The replace flag does not help here: a database cannot be saved onto its own path, and the
    // error says why.
    EXPECT_FALSE(instance->SaveAs(RemotePath("board.pcb").c_str(), true));
    EXPECT_EQ(PkGetLastError(), kPkErrSameDatabase);

    ASSERT_TRUE(instance->SaveTo(RemotePath("copy.pcb").c_str(), false)) << PkGetLastError();
    // SaveTo copies the file but leaves the instance on board.pcb, which is why the two files can
    // be compared while the database is open.
    EXPECT_EQ(Bytes(File("copy.pcb")), Bytes(File("board.pcb")));
    EXPECT_FALSE(instance->SaveTo(RemotePath("copy.pcb").c_str(), false));   // exists, not replaced
    const std::vector<std::string> texts = m_server.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "print 0 db-saveto " + File("copy.pcb")), texts.end());

    // Unlike SaveTo, SaveAs takes the instance along: its path and its lock file change to the
    // target, and later commits go there.
    ASSERT_TRUE(instance->SaveAs(RemotePath("moved.pcb").c_str(), true)) << PkGetLastError();
    EXPECT_EQ(std::string(instance->RealPath().Text()), File("moved.pcb"));
    EXPECT_NE(::access(PkLockFileName(File("board.pcb").c_str()).c_str(), F_OK), 0);   // the lock moved along
    EXPECT_EQ(::access(PkLockFileName(File("moved.pcb").c_str()).c_str(), F_OK), 0);
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    // Made after the move, so it must reach moved.pcb and leave both board.pcb and copy.pcb as
    // they were. The byte comparisons after the close check both halves.
    RecordOf(*instance, ids[0])->SetValue(1234);
    ASSERT_TRUE(PkTxnCommit());
    EXPECT_TRUE(database->Close(true));
    EXPECT_EQ(Bytes(File("copy.pcb")), Bytes(File("board.pcb")));
    EXPECT_NE(Bytes(File("moved.pcb")), Bytes(File("board.pcb")));
    PkDatabase moved(m_classes);
    ASSERT_TRUE(moved.Open(File("moved.pcb").c_str(), PkDatabase::kReadOnly, 0600, false));
    EXPECT_EQ(RecordOf(moved, ids[0])->Value(), 1234);
    // A record that was not touched, showing that the move carried over the rest of the database
    // and not just the changed page.
    EXPECT_EQ(RecordOf(moved, ids[49])->Value(), 49);
    moved.Close();
    ExpectNothingLeft();
}

// A SaveAs failing part way answers false with the error set and leaves the database whole where
// it was: still open on its own path, its changes committing there, and nothing of the target registered.
TEST_F(RemoteTest, SaveAsFailingPartWayLeavesTheDatabaseWhereItWas)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 20);
    auto database = Remote();
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0));
    PkDatabaseInst* instance = database->Instance();
    struct Case {
        std::string command;   // refused with the reply
        const char* reply;
        int occurrence;
    };
    // The copy's first block, the open of the finished copy as the database's file, the lock file there.
    for (const Case& c : {Case{"db-write", "-6", 1}, Case{"db-open " + File("moved.pcb"), "-6", 2},
                          Case{"utl-lockfile create", "-4", 1}}) {
        SCOPED_TRACE(c.command);
        m_server.ScriptFault(c.command, TstDataServer::Fault::kReply, c.reply, c.occurrence);
        PkSetLastError(0);
        EXPECT_FALSE(instance->SaveAs(RemotePath("moved.pcb").c_str(), true));
        EXPECT_NE(PkGetLastError(), 0);
        EXPECT_EQ(std::string(instance->RealPath().Text()), File("board.pcb"));
        // One registration means that the one made for the target, if the attempt got that far,
        // has been taken back.
        EXPECT_EQ(m_server.RegistrationCount(), 1);   // this database's own
        ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
        // Shows that the instance still works after the failed attempt. The same value is
        // committed each time, so the reopened file must hold 333 whichever case ran last.
        RecordOf(*instance, ids[3])->SetValue(333);
        ASSERT_TRUE(PkTxnCommit());
        EXPECT_EQ(RecordOf(*instance, ids[19])->Value(), 19);
    }
    EXPECT_TRUE(database->Close(true));
    ExpectNothingLeft();
    // Opened locally and after the close, so the result is read from the file itself and not from
    // the remote instance's memory.
    PkDatabase reopened(m_classes);
    ASSERT_TRUE(reopened.Open(File("board.pcb").c_str(), PkDatabase::kReadOnly, 0600, false));
    EXPECT_EQ(RecordOf(reopened, ids[3])->Value(), 333);
    reopened.Close();
}

// A working copy: the file's backup is taken on the server; a close that keeps the changes removes it, one
// that does not puts it back in the file's place; a save takes the backup again.
TEST_F(RemoteTest, WorkingCopyIsKeptOrPutBack)
{
    const std::vector<std::int32_t> ids = Build("board.pcb", 10);
    const std::string path = File("board.pcb");
    const std::string backup = PkBackupFileName(path.c_str());
    const std::vector<std::uint8_t> original = Bytes(path);
    // Save and keep are separate ways for a change to survive. In the "saved" case the close does
    // not keep changes, yet the file stays changed, because the save already made them part of it.
    struct Case {
        const char* what;
        bool save;    // Save before the close
        bool keep;    // the close keeps the changes (a writing user's close)
        bool changed; // the file keeps the change
    } cases[] = {
        {"not kept", false, false, false},
        {"saved", true, false, true},
        {"kept", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case depends on the one before having left the original bytes: the "not kept" close
        // puts them back, the other two build the file anew.
        ASSERT_EQ(Bytes(path), original);
        auto database = Remote();
        ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), true, 0));
        auto* instance = dynamic_cast<PkExtDatabaseInst*>(database->Instance());
        ASSERT_TRUE(instance->KeepBackup());
        // The backup must exist, with the original bytes, before the first change; it is what an
        // abandoned working copy goes back to.
        EXPECT_EQ(Bytes(backup), original);
        ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
        RecordOf(*instance, ids[4])->SetValue(44);
        ASSERT_TRUE(PkTxnCommit());
        EXPECT_TRUE(instance->IsWorkingCopyChanged());
        m_server.ClearTranscript();
        if (c.save) {
            ASSERT_TRUE(instance->Save(false));
            // A save makes the current state the one to return to, so nothing counts as changed
            // until the next commit.
            EXPECT_FALSE(instance->IsWorkingCopyChanged());
        }
        EXPECT_TRUE(database->Close(c.keep));
        ExpectNothingLeft();
        // Gone in every case: either it was deleted, or the rename moved it into the file's place.
        EXPECT_NE(::access(backup.c_str(), F_OK), 0);
        const std::vector<std::string> texts = m_server.Texts();
        // For "not kept" the backup is renamed over the file, which undoes the committed change.
        // For "saved" and "kept" it is deleted and the file stays.
        const std::string ending = c.changed ? "utl-unlink " + backup + " force" : "utl-rename " + backup + " " + path;
        EXPECT_NE(std::find(texts.begin(), texts.end(), ending), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "print 0 db-save") != texts.end(), c.save);
        EXPECT_EQ(Bytes(path) != original, c.changed);
        if (c.changed) {
            PkDatabase reopened(m_classes);
            ASSERT_TRUE(reopened.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
            EXPECT_EQ(RecordOf(reopened, ids[4])->Value(), 44);
            reopened.Close();
            Build("board.pcb", 10);   // the next case starts from the original again
        }
    }
}

// The instance knows whether its server runs on another host when it may read the file directly.
TEST_F(RemoteTest, ServerHostIsKnownWhenDirectAccessIsAllowed)
{
    Build("board.pcb", 3);
    for (const bool direct : {false, true}) {
        auto database = Remote();
        database->SetFlag(PkExtDatabase::kDirectAccess, direct);
        ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
        auto* instance = dynamic_cast<PkExtDatabaseInst*>(database->Instance());
        // The expected value depends on the machine. Without the flag it is false; with it, an
        // instance that did not become direct must have taken its server for another host, so the
        // check holds whether or not the host name resolves to the server's address.
        EXPECT_EQ(instance->ServerOnAnotherHost(), direct && !instance->IsDirect());
        EXPECT_TRUE(database->Close(false));
    }
    ExpectNothingLeft();
}

TEST_F(RemoteTest, ServerOnThisHostIsReadThroughADirectFile)
{
    char host[256];
    ASSERT_EQ(PkGetHostName(host, sizeof host), 0);
    if (GetHostEntry(host) != htonl(INADDR_LOOPBACK))
        GTEST_SKIP() << "this host's name does not resolve to the stand-in server's address";
    const std::vector<std::int32_t> ids = Build("board.pcb", 30);
    auto database = Remote();
    // Must be set before Attach, which decides how the file is read.
    database->SetFlag(PkExtDatabase::kDirectAccess, true);
    ASSERT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
    auto* instance = dynamic_cast<PkExtDatabaseInst*>(database->Instance());
    ASSERT_TRUE(instance && instance->IsDirect());
    EXPECT_EQ(RecordOf(*instance, ids[29])->Value(), 29);
    EXPECT_TRUE(database->Close(false));
    const std::vector<std::string> texts = m_server.Texts(1);
    const std::string path = File("board.pcb");
    // With a direct file the client still tells the server of the open and the close, as print
    // messages beside the file access it does itself.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "print 0 db-open " + path), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "print 0 db-close"), texts.end());
    // No text may begin with db-read: the record read above has to have come from the file without
    // passing through the server.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("db-read", 0) == 0; }), 0);
    ExpectNothingLeft();
}
