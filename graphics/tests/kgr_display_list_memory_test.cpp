// A display list whose pool runs out of memory. A list made when there was no memory for its root's bucket
// array makes the array whole once there is. A graft that finds no memory for a node the list lacks leaves
// that node out with every record below it and says so with the out-of-memory error (772, severe), so that
// a build can tell an incomplete list from a whole one (issue 34: such records went missing without a
// word). The rest of the list, the records grafted beside the node left out and later insertions under its
// key are as without the failure. An insertion that finds no memory leaves its record out and posts the
// same error once, and a list whose root found no memory is an empty list that takes nothing in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_recording_device.h"

namespace {

// The root's bucket array is larger than an ordinary block: the list's constructor takes a block of its own
// for it, whatever the block the root is made in. So is a full array of a first-level node: no block that
// holds anything else has room for it.
constexpr int kRootBuckets = 300000;
constexpr int kNodeBuckets = 300000;
constexpr int kBuckets[2] = {kRootBuckets, kNodeBuckets};

struct HookReset {
    ~HookReset() { KgrDisplayPool::FailFreshBlocksAfter(-1); }
};

struct Record {
    int key1, key2;
};

// A two-level list, made when memory ran out for its root's bucket array (the first graft makes it) or
// made whole.
std::unique_ptr<KgrDisplayList> MakeList(bool rootBucketsMissing)
{
    if (rootBucketsMissing)
        KgrDisplayPool::FailFreshBlocksAfter(1);   // the root's node, in the first block, and no more
    auto list = std::make_unique<KgrDisplayList>(nullptr, 2, kBuckets);
    KgrDisplayPool::FailFreshBlocksAfter(-1);
    return list;
}

void Add(KgrDisplayList& list, const Record& r)
{
    ASSERT_NE(list.AddLineTwoKeys(KgeoLine({r.key1, r.key2}, {r.key1 + 10, r.key2}), r.key1, r.key2), 0);
}

// The records under the keys, or -1 when the list has no such leaf.
int RecordsUnder(const KgrDisplayList& list, int key1, int key2)
{
    const KgrDisplayNode* leaf = list.FindNode2(key1, key2);
    if (leaf == nullptr)
        return -1;
    int count = 0;
    for (const KgrDisplayEntry* e = leaf->firstEntry; e != nullptr; e = e->next)
        ++count;
    return count;
}

// The first-level keys take the root's buckets one by one, past any array shorter than the whole.
TEST(KgrDisplayListMemory, ARootMadeWithoutBucketsGetsThemWhole)
{
    const HookReset reset;
    std::unique_ptr<KgrDisplayList> list = MakeList(true);
    ASSERT_EQ(list->Root()->buckets, nullptr);
    for (int key = 1; key <= 40; ++key)
        Add(*list, {key, 0});
    for (int key = 1; key <= 40; ++key)
        EXPECT_EQ(RecordsUnder(*list, key, 0), 1) << "key " << key;
}

struct GraftCase {
    const char* what;
    bool rootBucketsMissing;
    std::vector<Record> listHolds;   // inserted into the list before the graft
    std::vector<Record> partHolds;   // inserted into the part, then grafted key by key in this order
    std::vector<int> firstKeys;      // the part's first-level keys in the order of their first records
    Record leftOut;                  // a leaf the graft cannot add when the list's pool gets no fresh block
    Record kept;                     // a leaf that holds the list's and the part's records either way
    int keptRecords;
};

const GraftCase kCases[] = {
    {"a key into an empty list from a part holding it alone", true, {}, {{5, 1}, {5, 2}}, {5}, {5, 1}, {}, 0},
    {"keys into an empty list from a part holding two", true, {}, {{5, 1}, {6, 1}}, {5, 6}, {6, 1}, {}, 0},
    {"a second key beyond its parent's bucket array beside one the list holds",
     false,
     {{5, 0}},
     {{5, 0}, {5, kNodeBuckets - 1}},
     {5},
     {5, kNodeBuckets - 1},
     {5, 0},
     2},
};

}  // namespace

TEST(KgrDisplayListMemory, ANodeLeftOutForWantOfMemoryPostsTheError)
{
    const HookReset reset;
    for (const GraftCase& c : kCases) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(refused ? "the list's pool gets no fresh block" : "memory enough");
            std::unique_ptr<KgrDisplayList> list = MakeList(c.rootBucketsMissing);
            for (const Record& r : c.listHolds)
                Add(*list, r);
            std::vector<std::unique_ptr<KgrDisplayList>> parts;
            parts.push_back(list->NewPart(0));
            for (const Record& r : c.partHolds)
                Add(*parts[0], r);

            KErrorStack::Clear();
            if (refused)
                KgrDisplayPool::FailFreshBlocksAfter(0, &list->Pool());   // the part's own pool is not refused
            for (const int key : c.firstKeys)
                list->GraftPart(*parts[0], key);
            list->OrderGraftedKeys(c.firstKeys);
            list->FinishGrafts(parts);
            KgrDisplayPool::FailFreshBlocksAfter(-1);

            if (refused) {
                ASSERT_GE(KErrorStack::Top(), 0);
                for (int n = 0; n <= KErrorStack::Top(); ++n) {
                    EXPECT_EQ(KErrorStack::CodeAt(n), KgeoStatusNoMemory);
                    EXPECT_EQ(KErrorStack::SeverityAt(n), KSeveritySevere);
                }
                EXPECT_EQ(RecordsUnder(*list, c.leftOut.key1, c.leftOut.key2), -1);
            } else {
                EXPECT_EQ(KErrorStack::Top(), -1);
                EXPECT_EQ(RecordsUnder(*list, c.leftOut.key1, c.leftOut.key2), 1);
            }
            if (c.keptRecords > 0) {
                EXPECT_EQ(RecordsUnder(*list, c.kept.key1, c.kept.key2), c.keptRecords);
            }
            // The list is sound where the node was left out: an insertion there finds its place.
            Add(*list, c.leftOut);
            EXPECT_EQ(RecordsUnder(*list, c.leftOut.key1, c.leftOut.key2), refused ? 1 : 2);
            KErrorStack::Clear();
        }
    }
}

namespace {

// The two ways records are stored: a plain builder writes its record's words itself, a prepared record is
// copied in (InsertRecord).
using Insertion = std::function<std::intptr_t(KgrDisplayList&, int key1, int key2, int key3)>;
struct InsertionCase {
    const char* what;
    Insertion insert;
};
const InsertionCase kInsertions[] = {
    {"a plain builder's record",
     [](KgrDisplayList& list, int key1, int key2, int key3) {
         return list.AddLine(KgeoLine({0, 0}, {10, 10}), key1, key2, key3);
     }},
    {"a prepared record",
     [](KgrDisplayList& list, int key1, int key2, int key3) {
         KgrLine record(KgeoLine({0, 0}, {10, 10}));
         return list.AddPreparedRecord(record, key1, key2, key3);
     }},
};

int RecordsUnder(const KgrDisplayList& list, int key1, int key2, int key3)
{
    const KgrDisplayNode* leaf = list.FindNode3(key1, key2, key3);
    int count = 0;
    for (const KgrDisplayEntry* e = leaf == nullptr ? nullptr : leaf->firstEntry; e != nullptr; e = e->next)
        ++count;
    return count;
}

void ExpectOneOutOfMemoryError()
{
    ASSERT_EQ(KErrorStack::Top(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere);
}

// A three-level list made when the system had no memory at all: it has no root.
std::unique_ptr<KgrDisplayList> MakeRootlessList()
{
    KgrDisplayPool::FailFreshBlocksAfter(0);
    auto list = std::make_unique<KgrDisplayList>(nullptr, 3);
    KgrDisplayPool::FailFreshBlocksAfter(-1);
    return list;
}

}  // namespace

// Records go in until the list's first block is full and it gets no other: the record that finds no room
// (for its chunk, or for the nodes and bucket arrays of a leaf of its own) is left out with the error
// posted once, the records before it are kept, and the list takes records again once there is memory.
TEST(KgrDisplayListMemory, AnInsertionThatFindsNoMemoryIsLeftOutWithTheError)
{
    const HookReset reset;
    for (const InsertionCase& c : kInsertions) {
        for (const bool leafEach : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(leafEach ? "each record under a leaf of its own" : "every record under one leaf");
            auto key2 = [leafEach](int record) { return leafEach ? record : 0; };
            KgrDisplayList list(nullptr, 3);
            KgrDisplayPool::FailFreshBlocksAfter(0, &list.Pool());
            KErrorStack::Clear();
            int stored = 0;
            while (stored < 1000000 && c.insert(list, 1, key2(stored), 1) != 0)
                ++stored;
            ASSERT_LT(stored, 1000000) << "the first block never filled";
            ExpectOneOutOfMemoryError();
            if (leafEach) {
                EXPECT_EQ(RecordsUnder(list, 1, key2(stored - 1), 1), 1);
                EXPECT_EQ(RecordsUnder(list, 1, key2(stored), 1), 0);
            } else {
                EXPECT_EQ(RecordsUnder(list, 1, 0, 1), stored);
            }

            KgrDisplayPool::FailFreshBlocksAfter(-1);
            KErrorStack::Clear();
            EXPECT_NE(c.insert(list, 1, key2(stored), 1), 0);
            EXPECT_EQ(RecordsUnder(list, 1, key2(stored), 1), leafEach ? 1 : stored + 1);
            EXPECT_EQ(KErrorStack::Top(), -1);
        }
    }
}

// A list whose root found no memory holds nothing and takes nothing, each insertion posting the error once;
// finding, removing and drawing find nothing there.
TEST(KgrDisplayListMemory, AListWithoutARootIsEmptyForGood)
{
    const HookReset reset;
    const std::unique_ptr<KgrDisplayList> list = MakeRootlessList();
    ASSERT_EQ(list->Root(), nullptr);
    for (const InsertionCase& c : kInsertions) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 2; ++i) {   // the second insertion under the same keys as well
            KErrorStack::Clear();
            EXPECT_EQ(c.insert(*list, 1, 2, 3), 0);
            ExpectOneOutOfMemoryError();
        }
    }
    KErrorStack::Clear();
    EXPECT_EQ(list->FindNode1(1), nullptr);
    EXPECT_EQ(list->FindNode3(1, 2, 3), nullptr);
    EXPECT_EQ(list->RemoveKey(1), 0);
    EXPECT_EQ(list->RemoveKey3(1, 2, 3), 0);
    // Drawn as an empty list is.
    auto drawn = [](KgrDisplayList& drawnList) {
        KgrRecordingDevice device;
        device.SetWindowBox(KgeoBox(0, 0, 100, 100));
        device.SetWorldBox(KgeoBox(0, 0, 100, 100));
        drawnList.DrawAll(&device);
        drawnList.DrawKey(&device, 1, KgeoBox(0, 0, 100, 100));
        return device.Calls();
    };
    KgrDisplayList empty(nullptr, 3);
    EXPECT_EQ(drawn(*list), drawn(empty));
    EXPECT_EQ(KErrorStack::Top(), -1);
}

// A part without a root holds nothing to graft; a list without one takes in no part's records, and says
// so. Either way the grafts finish and the lists are destroyed as after any build.
TEST(KgrDisplayListMemory, GraftsFromAndIntoAListWithoutARoot)
{
    const HookReset reset;
    {
        SCOPED_TRACE("a rootless part into a whole list");
        KgrDisplayList list(nullptr, 3);
        ASSERT_NE(list.AddLine(KgeoLine({0, 0}, {10, 10}), 1, 1, 1), 0);
        std::vector<std::unique_ptr<KgrDisplayList>> parts;
        KgrDisplayPool::FailFreshBlocksAfter(0);
        parts.push_back(list.NewPart(0));
        KgrDisplayPool::FailFreshBlocksAfter(-1);
        ASSERT_EQ(parts[0]->Root(), nullptr);
        KErrorStack::Clear();
        list.GraftPart(*parts[0], 1);
        list.OrderGraftedKeys({1});
        list.FinishGrafts(parts);
        EXPECT_EQ(KErrorStack::Top(), -1);
        EXPECT_EQ(RecordsUnder(list, 1, 1, 1), 1);
    }
    {
        SCOPED_TRACE("a part into a rootless list");
        const std::unique_ptr<KgrDisplayList> list = MakeRootlessList();
        std::vector<std::unique_ptr<KgrDisplayList>> parts;
        parts.push_back(list->NewPart(0));
        ASSERT_NE(parts[0]->AddLine(KgeoLine({0, 0}, {10, 10}), 1, 1, 1), 0);
        KErrorStack::Clear();
        list->GraftPart(*parts[0], 1);
        ExpectOneOutOfMemoryError();
        list->OrderGraftedKeys({1});
        list->FinishGrafts(parts);
        EXPECT_EQ(list->FindNode1(1), nullptr);
        KErrorStack::Clear();
    }
}
