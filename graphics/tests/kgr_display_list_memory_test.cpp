// A display list whose pool runs out of memory. A list made when there was no memory for its root's bucket
// array makes the array whole once there is.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/kgeo_line.h"
#include "graphics/kgr_display_list.h"

namespace {

// The root's bucket array does not fit beside the root in a pool's small first block: the list's
// constructor takes a block of its own for it.
constexpr int kRootBuckets = 70000;
constexpr int kBuckets[2] = {kRootBuckets, 101};

struct HookReset {
    ~HookReset() { KgrDisplayPool::FailFreshBlocksAfter(-1); }
};

struct Record {
    int key1, key2;
};

// A two-level list, made when memory ran out for its root's bucket array (the first insertion makes it)
// or made whole.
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

}  // namespace
