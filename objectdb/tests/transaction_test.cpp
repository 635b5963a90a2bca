// Transactions: nesting, check modes, the errors that a change or a root load outside a transaction
// gives while checking is on, and the order and steps of data-server participants, played here by
// an instance that records the steps it is asked for.
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_transaction.h"
#include "testing/design_db_builder.h"
#include "testing/memory_file.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A data-server instance as far as transactions see it: not local, a real path, steps recorded.
class RecordingInstance : public PkDatabaseInst {
public:
    RecordingInstance(PkClassTable* classes, const char* realPath, std::vector<std::string>& log)
        : PkDatabaseInst(classes), m_log(log)
    {
        SetFlag(kLocal, false);
        m_realPath.AssignText(realPath);
        PkDatabase::Open("db", kCreate, 0600, false);
    }
    ~RecordingInstance() override { PkDatabaseInst::Close(); }

    bool TxnStep(PkTxnStep step) override
    {
        static const char* names[] = {"begin-write", "begin-read", "prepare-pre", "prepare-post", "commit-read",
                                      "commit-write", "abort-read", "rollback", "prepare-pre-force"};
        m_log.push_back(std::string(RealPath().Text()) + " " + names[static_cast<int>(step)]);
        return m_refused != names[static_cast<int>(step)];
    }
    // The step this participant refuses, as the data server refuses a command with a "-" reply.
    void Refuse(const char* step) { m_refused = step; }
    void Refresh(bool) override { m_log.push_back(std::string(RealPath().Text()) + " refresh"); }

protected:
    std::unique_ptr<PkFile> CreateFile() override
    {
        return std::make_unique<TstMemoryFile>(std::make_shared<TstMemoryFile::Bytes>());
    }

private:
    std::vector<std::string>& m_log;
    std::string m_refused;
};

class TransactionTest : public ::testing::Test {
protected:
    TransactionTest() : m_classes(PkClassTable::Create()) { TstRegisterSampleClasses(m_classes); }
    ~TransactionTest() override
    {
        PkTxnSetChecking(false);
        m_classes->Release();
    }

    PkClassTable* m_classes;
};

}  // namespace

TEST_F(TransactionTest, OnlyTheOutermostEndDecides)
{
    EXPECT_TRUE(PkTxnBegin(kPkTxnWrite));
    EXPECT_FALSE(PkTxnBegin(kPkTxnRead));   // nested: only counted
    EXPECT_EQ(PkTxnDepth(), 2);
    EXPECT_EQ(PkTxnCheckMode(), kPkCheckWrite);
    EXPECT_FALSE(PkTxnCommit());
    EXPECT_EQ(PkTxnGetState(), kPkTxnWrite);
    EXPECT_TRUE(PkTxnCommit());
    EXPECT_EQ(PkTxnGetState(), kPkTxnNone);
    EXPECT_EQ(PkTxnCheckMode(), kPkCheckNone);
    EXPECT_FALSE(PkTxnCommit());   // an end without a begin
    EXPECT_EQ(PkTxnDepth(), 0);
    EXPECT_TRUE(PkTxnBegin(kPkTxnWriteChecked));
    EXPECT_EQ(PkTxnGetState(), kPkTxnWrite);
    EXPECT_TRUE(PkTxnAbort());
}

TEST_F(TransactionTest, ReadTransactionRecordsNoChange)
{
    TstTempDir dir;
    DesignDbBuilder builder(dir.File("db"), m_classes);
    TstRecord* record = builder.Create<TstRecord>(1, "r");
    ASSERT_TRUE(builder.Flush());
    ASSERT_TRUE(PkTxnBegin(kPkTxnRead));
    record->SetValue(2);
    EXPECT_FALSE(record->GetRodEntry()->flags & kPkEntryModified);
    EXPECT_TRUE(PkTxnCommit());
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    record->SetValue(3);
    EXPECT_TRUE(record->GetRodEntry()->flags & kPkEntryModified);
    EXPECT_TRUE(PkTxnCommit());   // local databases take no part: still modified, written at flush
    EXPECT_TRUE(record->GetRodEntry()->flags & kPkEntryModified);
}

TEST_F(TransactionTest, ChangesAndRootLoadsOutsideATransactionAreRefusedWhileChecking)
{
    TstTempDir dir;
    {
        DesignDbBuilder builder(dir.File("db"), m_classes);
        builder.AddRoot("KR0", builder.Create<TstRecord>(1, "r"));
        ASSERT_TRUE(builder.Close());
    }
    PkDatabase database(m_classes);
    ASSERT_TRUE(database.Open(dir.File("db").c_str(), PkDatabase::kReadOnly, 0, false));
    PkTxnSetChecking(true);
    try {
        database.FindRoot("KR0");
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_EQ(fault.Code(), kPkFaultOutsideTransaction);
        EXPECT_STREQ(fault.Detail().Text(), "Called outside the transaction : load-constructor (0)");
    }
    ASSERT_TRUE(PkTxnBegin(kPkTxnRead));
    auto* record = dynamic_cast<TstRecord*>(database.FindRoot("KR0"));
    ASSERT_NE(record, nullptr);
    PkTxnCommit();
    try {
        record->SetValue(5);
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_STREQ(fault.Detail().Text(), "Called outside the transaction : SetModified (30001)");
    }
    EXPECT_EQ(record->Value(), 1);   // the setter did not change the field either
    PkTxnSetChecking(false);
    record->SetValue(6);   // without checking a change outside a transaction is recorded
    EXPECT_TRUE(record->GetRodEntry()->flags & kPkEntryModified);
}

TEST_F(TransactionTest, ParticipantsGoInPathOrderThroughEveryStep)
{
    std::vector<std::string> log;
    RecordingInstance b(m_classes, "b/x", log);
    RecordingInstance a(m_classes, "a/y", log);
    ASSERT_TRUE(a.IsOpen() && b.IsOpen());
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    ASSERT_TRUE(PkTxnCommit());
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-write", "b/x begin-write", "a/y prepare-pre", "b/x prepare-pre",
                                             "a/y prepare-post", "b/x prepare-post", "a/y commit-write",
                                             "b/x commit-write"}));
    log.clear();
    ASSERT_TRUE(PkTxnBegin(kPkTxnRead));
    ASSERT_TRUE(PkTxnAbort());
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-read", "b/x begin-read", "a/y refresh", "a/y abort-read",
                                             "b/x refresh", "b/x abort-read"}));
}

// A refused begin is taken back from the participants that had begun, and nothing is begun; a
// refused prepare writes nothing, and it or a failed commit step ends every part as an abort does.
TEST_F(TransactionTest, RefusedBeginOrPrepareLeavesNothingBegunOrWritten)
{
    std::vector<std::string> log;
    RecordingInstance b(m_classes, "b/x", log);
    RecordingInstance a(m_classes, "a/y", log);
    b.Refuse("begin-write");
    EXPECT_FALSE(PkTxnBegin(kPkTxnWrite));
    EXPECT_EQ(PkTxnGetState(), kPkTxnNone);
    EXPECT_EQ(PkTxnCheckMode(), kPkCheckNone);
    EXPECT_EQ(PkTxnDepth(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-write", "b/x begin-write", "a/y rollback", "a/y commit-write"}));
    EXPECT_FALSE(PkTxnCommit());   // nothing to end
    EXPECT_EQ(PkTxnDepth(), 0);

    log.clear();
    b.Refuse("prepare-pre");
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    EXPECT_FALSE(PkTxnCommit());
    EXPECT_EQ(PkTxnGetState(), kPkTxnNone);
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-write", "b/x begin-write", "a/y prepare-pre", "b/x prepare-pre",
                                             "a/y refresh", "a/y rollback", "b/x refresh", "b/x rollback",
                                             "a/y commit-write", "b/x commit-write"}));

    log.clear();
    b.Refuse("prepare-post");   // a commit step fails: the parts already committed are rolled back too
    ASSERT_TRUE(PkTxnBegin(kPkTxnWrite));
    EXPECT_FALSE(PkTxnCommit());
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-write", "b/x begin-write", "a/y prepare-pre", "b/x prepare-pre",
                                             "a/y prepare-post", "b/x prepare-post", "a/y refresh", "a/y rollback",
                                             "b/x refresh", "b/x rollback", "a/y commit-write", "b/x commit-write"}));

    log.clear();
    b.Refuse("");
    ASSERT_TRUE(PkTxnBegin(kPkTxnRead));
    EXPECT_FALSE(PkTxnBegin(kPkTxnWrite));   // nested: only counted
    EXPECT_EQ(PkTxnDepth(), 2);
    PkTxnCommit();
    EXPECT_TRUE(PkTxnCommit());
    EXPECT_EQ(log, (std::vector<std::string>{"a/y begin-read", "b/x begin-read", "a/y commit-read", "b/x commit-read"}));
}
