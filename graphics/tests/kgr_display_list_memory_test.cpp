// A display list whose pool runs out of memory. A list made when there was no memory for its root's bucket
// array makes the array whole once there is. A graft that finds no memory for a node the list lacks leaves
// that node out with every record below it and says so with the out-of-memory error (772, severe), so that
// a build can tell an incomplete list from a whole one (issue 772: such records went missing without a
// word). The rest of the list, the records grafted beside the node left out and later insertions under its
// key are as without the failure.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_display_list.h"

namespace {

// The root's bucket array does not fit beside the root in a pool's small first block: the list's
// constructor takes a block of its own for it. A full array of a first-level node nearly fills a block:
// none that holds anything else has room for it.
constexpr int kRootBuckets = 70000;
constexpr int kNodeBuckets = 250000;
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
        KgrDisplayPool::FailFreshBlocksAfter(1);   // the root's node, in the small first block, and no more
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
