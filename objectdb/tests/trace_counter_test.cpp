// The store's trace (levels, the logger, the configured file) and the counter tree of stored objects.
#include "objectdb/pk_counter_tree.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_trace.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds and reopens a small database, then checks what the logger, the trace file configured by
// the environment, and the counter tree recorded of it. Collect is the logger callback, and its
// void pointer is the vector that receives each line; Holds then searches that vector. Logger and
// tree are installed through free functions and stay set after a test body ends, so the fixture's
// destructor clears both.
void Collect(const char* line, void* lines) { static_cast<std::vector<std::string>*>(lines)->push_back(line); }

bool Holds(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class TraceTest : public ::testing::Test {
protected:
    TraceTest() : m_classes(PkClassTable::Create()) { TstRegisterSampleClasses(m_classes); }
    ~TraceTest() override
    {
        // The collecting vector is a local of the test body and is gone by now. Dropping the
        // logger first keeps anything traced by the release below from reaching it.
        PkSetTraceLogger(nullptr, 0);
        PkInstallCounterTree(nullptr);
        m_classes->Release();
    }

    // Writes a database of three records and two leaves.
    void Build()
    {
        DesignDbBuilder builder(m_dir.File("db"), m_classes);
        // Three records and two leaves are the counts 3, 2 and 5 that the counter tree test
        // expects, so change them together.
        for (int i = 0; i < 3; ++i)
            builder.Create<TstRecord>(i, "r");
        builder.Create<TstLeaf>(1);
        builder.Create<TstLeaf>(2);
        // A fatal failure here returns from Build alone; the calling test goes on.
        ASSERT_TRUE(builder.Close());
    }
    // Opens the database and a missing file.
    void OpenBoth()
    {
        PkDatabase database(m_classes);
        EXPECT_TRUE(database.Open(m_dir.File("db").c_str(), PkDatabase::kReadOnly, 0, false));
        EXPECT_NE(database.ObjectOfId(0), nullptr);   // allocates in the database's heap
        database.Close();
        PkDatabase missing(m_classes);
        // This one failed open is the source of both FAILED lines, the database's and the local
        // file's, which appear at different levels.
        EXPECT_FALSE(missing.Open(m_dir.File("missing").c_str(), PkDatabase::kReadOnly, 0, false));
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
};

}  // namespace

TEST_F(TraceTest, CallsUpToTheLoggersLevelAreLogged)
{
    Build();
    struct Case {
        int level;
        // What each level must show. The rows nest: failures show from 10, entries and exits from
        // 20, the missing file at 50 but not at 20, heap calls at 99 but not at 50.
        bool entries, failures, missing, heap;
    } cases[] = {
        {10, false, true, false, false},
        {20, true, true, false, false},
        {50, true, true, true, false},
        {99, true, true, true, true},
        {250, false, false, false, false},   // outside 0 to 99: 0, below every call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<std::string> lines;
        PkSetTraceLogger(Collect, c.level, &lines);
        OpenBoth();
        EXPECT_EQ(Holds(lines, "(ENTERING) PkDatabase::Open " + m_dir.File("db")), c.entries);
        EXPECT_EQ(Holds(lines, "(EXITING) PkDatabase::Close"), c.entries);
        EXPECT_EQ(Holds(lines, "FAILED: PkDatabase::Open " + m_dir.File("missing") + ": last error 3"), c.failures);
        EXPECT_EQ(Holds(lines, "FAILED: PkLocalFile::Open " + m_dir.File("missing") + ": no such file"), c.missing);
        EXPECT_EQ(Holds(lines, "PkFastHeap::Alloc"), c.heap);
        // At level 250 nothing is collected, and front() needs a line.
        if (!lines.empty()) {
            EXPECT_EQ(lines.front().rfind("pk_", 0), 0u) << lines.front();   // "file:line: text"
        }
    }
}

TEST_F(TraceTest, ConfiguredTraceAppendsToItsFile)
{
    Build();
    const std::string file = m_dir.File("trace.log");
    ::setenv("KPOS_TRACE", "20", 1);
    ::setenv("KPOS_TRACE_FILE", file.c_str(), 1);
    // The settings come from the environment, so the variables must be set before this call.
    PkReadTraceSettings();
    OpenBoth();
    ::unsetenv("KPOS_TRACE");
    ::unsetenv("KPOS_TRACE_FILE");
    PkReadTraceSettings();   // no logger again, and the file is closed
    const std::vector<std::uint8_t> bytes = TstReadFile(file);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("(ENTERING) PkDatabase::Open"), std::string::npos);
    EXPECT_NE(text.find("FAILED: PkDatabase::Open"), std::string::npos);
    EXPECT_EQ(text.find("PkFastHeap"), std::string::npos);
    EXPECT_FALSE(PkTraceWanted(kPkTraceFailure));
}

TEST_F(TraceTest, CounterTreeCountsStoredObjectsPerClassWhileInstalled)
{
    Build();   // not counted: no tree
    PkCounterTree tree;
    // Installing returns the tree that was installed before: none here, and this tree when it is
    // taken out below.
    EXPECT_EQ(PkInstallCounterTree(&tree), nullptr);
    Build();
    EXPECT_EQ(tree.CountOf(TstRecord::kClassId), 3);
    EXPECT_EQ(tree.CountOf(TstLeaf::kClassId), 2);
    EXPECT_EQ(tree.CountOf(1), 0);
    EXPECT_EQ(tree.Total(), 5);
    EXPECT_EQ(PkInstallCounterTree(nullptr), &tree);
    Build();
    EXPECT_EQ(tree.Total(), 5);
}
