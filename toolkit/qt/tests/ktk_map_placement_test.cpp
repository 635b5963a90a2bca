// The panel placement store and its file, the docking of a panel into a site, and the private heap.
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_heap.h"
#include "toolkit/qt/ktk_map_separate_info.h"
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "testing/file_size_limit.h"

#include <fstream>
#include <sstream>

namespace {

class KtkMapPlacementTest : public KtkMapTest {
protected:
    std::string path() const { return env.Directory() + "/.ktksepinfo"; }
    void writeFile(const std::string& text) { std::ofstream(path()) << text; }
    std::string readFile() const
    {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(KtkMapPlacementTest, SavesOneLinePerEntryAndKeepsForeignLinesFirst)
{
    writeFile("C DOCKING 0 0 0 0 Q 1\nA DOCKING 5 5 5 5 old 9\n");
    KtkSeparateInfo store;
    store.Add("A", 1, {10, 20}, {300, 200}, kKtkNoDockTarget, 0);
    store.Add("B", 0, {0, 0}, {0, 0}, "P", 2);
    store.Save();
    EXPECT_EQ(readFile(), "C DOCKING 0 0 0 0 Q 1\nA FLOAT 10 20 300 200 *** 0\nB DOCKING 0 0 0 0 P 2\n");
}

TEST_F(KtkMapPlacementTest, RoundTripKeepsDuplicatesAndFindsTheFirst)
{
    writeFile("A FLOAT -4 7 30 40 *** 0\nA DOCKING 0 0 0 0 P 3\n");
    KtkSeparateInfo store;
    store.Load();
    ASSERT_NE(store.Find("A"), nullptr);
    EXPECT_EQ(store.Find("A")->floating, 1);
    EXPECT_EQ(store.Find("A")->position.x, -4);
    store.SetDockTarget("A", "S", 4);
    store.SetDockTarget("A", nullptr, 8);     // a null target changes nothing
    store.Save();
    EXPECT_EQ(readFile(), "A FLOAT -4 7 30 40 S 4\nA DOCKING 0 0 0 0 P 3\n");
}

// An entry first made by SetFloating has no target: its line carries "***" so that it reads back whole.
TEST_F(KtkMapPlacementTest, EntryWithoutTargetReadsBack)
{
    {
        KtkSeparateInfo store;
        store.SetFloating("T", 1, {1, 2}, {3, 4});
        store.Save();
    }
    EXPECT_EQ(readFile(), "T FLOAT 1 2 3 4 *** 0\n");
    KtkSeparateInfo again;
    again.Load();
    ASSERT_NE(again.Find("T"), nullptr);
    EXPECT_STREQ(again.Find("T")->target.Text(), "***");
    EXPECT_EQ(again.Find("T")->size.y, 4);
}

// Names and targets with blanks or backslashes survive session after session as one line each; plain
// names are written as before.
TEST_F(KtkMapPlacementTest, NamesWithBlanksRoundTripOverSessions)
{
    writeFile("plain DOCKING 0 0 0 0 P 1\n");
    const char* name = "Tool Bar";
    const char* target = "Main\\Dock\tSite";
    for (int session = 1; session <= 3; ++session) {
        KtkSeparateInfo store;
        store.Load();
        if (session > 1) {
            ASSERT_NE(store.Find(name), nullptr) << session;
            EXPECT_STREQ(store.Find(name)->target.Text(), target);
            EXPECT_EQ(store.Find(name)->position.x, session - 1);
            ASSERT_NE(store.Find("plain"), nullptr);
            EXPECT_EQ(store.Find("plain")->side, 1);
        }
        store.SetFloating(name, 1, {session, 2}, {3, 4});
        store.SetDockTarget(name, target, 5);
        store.Save();
    }
    EXPECT_EQ(readFile(), "plain DOCKING 0 0 0 0 P 1\nTool\\040Bar FLOAT 3 2 3 4 Main\\134Dock\\011Site 5\n");
    // A backslash not followed by three octal digits is taken as it stands.
    writeFile("a\\b DOCKING 0 0 0 0 x\\12 1\n");
    KtkSeparateInfo old;
    old.Load();
    ASSERT_NE(old.Find("a\\b"), nullptr);
    EXPECT_STREQ(old.Find("a\\b")->target.Text(), "x\\12");
}

// The file is replaced, not rewritten in place: a save that fails half-way (the disk full) leaves the old
// file whole.
TEST_F(KtkMapPlacementTest, AFailedSaveLeavesTheOldFile)
{
    writeFile("A DOCKING 0 0 0 0 P 1\nB DOCKING 0 0 0 0 P 2\n");
    KtkSeparateInfo store;
    store.Load();
    store.SetDockTarget("A", "Q", 2);
    {
        const TstFileSizeLimit diskFull(10);
        store.Save();
    }
    EXPECT_EQ(readFile(), "A DOCKING 0 0 0 0 P 1\nB DOCKING 0 0 0 0 P 2\n");
    store.Save();
    EXPECT_EQ(readFile(), "A DOCKING 0 0 0 0 Q 2\nB DOCKING 0 0 0 0 P 2\n");
}

TEST_F(KtkMapPlacementTest, MalformedLinesAreSkipped)
{
    writeFile("A FLOAT 1 2\nB DOCKING 0 0 0 0 P 2 extra\nC DOCKING x 0 0 0 P 2\nD DOCKING 0 0 0 0 P 99999999999\n"
              "E DOCKING 0 0 0 0 P 1");
    KtkSeparateInfo store;
    store.Load();
    ASSERT_NE(store.First(), nullptr);
    EXPECT_STREQ(store.First()->name.Text(), "E");
    EXPECT_EQ(store.First()->GetNext(), nullptr);
}

TEST_F(KtkMapPlacementTest, NoHomeMeansNoFileAccess)
{
    env.Set("HOME", nullptr);
    KResetConfigVarCache();
    KtkSeparateInfo store;
    store.Add("A", 0, {0, 0}, {0, 0}, "P", 1);
    store.Save();
    store.Load();
    EXPECT_EQ(store.First()->GetNext(), nullptr);
    env.Set("HOME", env.Directory().c_str());
    KResetConfigVarCache();
    EXPECT_FALSE(std::ifstream(path()).good());
}

// A file that exists but cannot be read is given up after a few tries, not retried for ever; saving then
// writes without merging.
TEST_F(KtkMapPlacementTest, UnreadableFileIsGivenUp)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeFile("Z DOCKING 0 0 0 0 P 1\n");
    chmod(path().c_str(), 0200);
    KtkSeparateInfo store;
    store.Load();
    EXPECT_EQ(store.First(), nullptr);
    store.Add("A", 0, {0, 0}, {0, 0}, "P", 1);
    store.Save();
    chmod(path().c_str(), 0600);
    EXPECT_EQ(readFile(), "A DOCKING 0 0 0 0 P 1\n");
}

TEST_F(KtkMapPlacementTest, AttachBindsAndTakesTheFloatingFlag)
{
    KtkSeparateInfo store;
    store.Add("tool", 1, {0, 0}, {9, 9}, kKtkNoDockTarget, 0);
    auto* panel = new KtkPanel("", "tool");
    auto* other = new KtkPanel("", "other");
    store.AttachPanel("tool", panel);
    store.AttachPanel("other", other);
    EXPECT_EQ(panel->IsFloating(), 1);
    EXPECT_EQ(store.FindPanel("tool"), panel);
    ASSERT_NE(store.Find("other"), nullptr);
    EXPECT_STREQ(store.Find("other")->target.Text(), "***");
    store.Remove("tool");
    EXPECT_EQ(store.FindPanel("tool"), nullptr);
    delete panel;
    delete other;
}

TEST_F(KtkMapPlacementTest, DockElementCarriesTheSpan)
{
    auto* from = new KtkAlignPanel(1, 0, "from");
    auto* to = new KtkAlignPanel(1, 0, "to");
    auto* a = new KtkPanel("", "a");
    auto* b = new KtkPanel("", "b");
    auto* moved = new KtkPanel("", "m");
    to->Add(a);
    to->Add(b);
    from->AddWithSpan(moved, KtkSpanHeight);
    KtkMapDockElement(moved, to, 1);
    EXPECT_EQ(to->IndexOfChild(moved), 1);
    EXPECT_EQ(to->GetChildSpan(moved), KtkSpanHeight);
    EXPECT_EQ(from->FindSizeRecord(moved), nullptr);
    KtkMapDockElement(nullptr, to, 0);
    delete from;
    delete to;
}

// The session makes its store when it is made: the file is read at the start and written at the end.
TEST_F(KtkMapPlacementTest, SessionStoreLoadsAndSavesAtCleanup)
{
    session.reset();
    writeFile("keep DOCKING 0 0 0 0 X 0\n");
    session = std::make_unique<KtkMapSession>();
    KtkSeparateInfo* store = KtkGetSeparateInfo();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(session->MakePlacementStore(), store);
    EXPECT_NE(store->Find("keep"), nullptr);
    store->SetFloating("new", 1, {5, 6}, {7, 8});
    session->Cleanup();
    EXPECT_EQ(KtkGetSeparateInfo(), nullptr);
    EXPECT_EQ(readFile(), "keep DOCKING 0 0 0 0 X 0\nnew FLOAT 5 6 7 8 *** 0\n");
}

TEST(KtkMapHeapTest, BlocksLiveUntilReleasedOrTheHeapEnds)
{
    KtkMapHeap heap;
    void* a = heap.Alloc(16);
    void* b = heap.Alloc(0);
    EXPECT_NE(heap.Free(a, 0), 0);     // left to the heap
    EXPECT_EQ(heap.BlockCount(), 2);
    EXPECT_NE(heap.Free(b, 1), 0);
    EXPECT_EQ(heap.Free(b, 1), 0);     // not a block of the heap any more
    void* c = heap.Realloc(nullptr, 8);
    static_cast<char*>(c)[0] = 'x';
    c = heap.Realloc(c, 4096);
    EXPECT_EQ(static_cast<char*>(c)[0], 'x');
    EXPECT_EQ(heap.BlockCount(), 2);
}

}  // namespace
