// Display lists built in parts and grafted together hold what one list built in the same order holds:
// the same records under every key path, replayed in the same order, with lookups, removals, later
// insertions and the pool's blocks all working on the joined list as on the one built whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/kgeo_line.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"

namespace {

std::vector<std::string> Replayed(KgrDisplayList& list)
{
    KgrRecordingDevice device;
    device.SetWindowBox(KgeoBox(0, 0, 1000, 1000));
    device.SetWorldBox(KgeoBox(0, 0, 1000, 1000));
    list.DrawAll(&device);
    return device.Calls();
}

struct Insertion {
    int key1, key2, key3;
    KgeoLine line;
};

// Insertions under a given first key: short lines at random places under random second and third keys.
struct RandomInsertions {
    explicit RandomInsertions(unsigned seed) : random(seed) {}
    int Draw(int range, int low) { return static_cast<int>(random() % static_cast<unsigned>(range)) + low; }
    Insertion operator()(int key1)
    {
        const int x = Draw(900, 0), y = Draw(900, 0);
        return Insertion{key1, Draw(9, -4), Draw(3, 1), KgeoLine({x, y}, {x + 10, y + Draw(20, 0)})};
    }
    std::mt19937 random;
};

void Insert(KgrDisplayList& list, const Insertion& i)
{
    list.AddLine(i.line, i.key1, i.key2, i.key3);
}

// A context viewing 1000 x 1000 units (no coordinate shift).
struct ContextOf1000 : KgrContext {
    ContextOf1000() { SetViewBox(KgeoBox(0, 0, 1000, 1000)); }
};

// Two lists of few buckets on every level, so that keys share bucket chains: one receives every insertion,
// the other is joined from parts that receive the same insertions.
class KgrDisplayGraftTest : public ::testing::Test {
protected:
    static constexpr int kBuckets[3] = {3, 2, 2};

    // `count` insertions into both lists before any part is built, under first keys from keyOf(n).
    template <class KeyOf>
    void InsertIntoBoth(int count, KeyOf keyOf)
    {
        for (int n = 0; n < count; ++n) {
            const Insertion i = insertion_(keyOf(n));
            Insert(whole_, i);
            Insert(joined_, i);
        }
    }

    ContextOf1000 context_;
    KgrDisplayList whole_{&context_, 3, kBuckets};
    KgrDisplayList joined_{&context_, 3, kBuckets};
    RandomInsertions insertion_{5};
};

// Keys both new to the list and already in it (whose leaves get the part's records after their own).
TEST_F(KgrDisplayGraftTest, PartsGraftedInFirstInsertionOrderEqualOneList)
{
    // Records already in the list before the parts are built: under keys 1 and 4 (bucket 1 of the root).
    InsertIntoBoth(40, [](int n) { return n % 2 == 0 ? 1 : 4; });
    // Each first-level key has a part of its own, its records in the order one list receives them.
    const std::vector<int> keys = {4, 7, 1, -7, 10, 2, 13};
    // Blocks left spare by a removal are lent to the parts and come back with them.
    joined_.AddLine(KgeoLine({0, 0}, {5, 5}), 99, 1, 1);
    for (int n = 0; n < 70000; ++n)   // more than one block
        joined_.AddLine(KgeoLine({n % 900, 0}, {n % 900, 50}), 99, 2, 1);
    ASSERT_GT(joined_.Pool().BlockCount(), 1);
    joined_.RemoveKey(99);
    const int spares = joined_.Pool().SpareBlockCount();
    ASSERT_GT(spares, 0);
    std::vector<std::unique_ptr<KgrDisplayList>> parts = joined_.NewParts(static_cast<int>(keys.size()));
    EXPECT_EQ(joined_.Pool().SpareBlockCount(), 0);
    // A part lent blocks starts in one of them; only the others take fresh memory for their first block.
    int blocks = 0;
    for (const auto& part : parts)
        blocks += part->Pool().SpareBlockCount() + part->Pool().BlockCount();
    EXPECT_EQ(blocks, std::max(spares, static_cast<int>(keys.size())));
    std::vector<std::pair<int, int>> order;   // (part, key) in the order of each key's first record
    for (int n = 0; n < 600; ++n) {
        const std::size_t k = insertion_.random() % keys.size();
        const Insertion i = insertion_(keys[k]);
        Insert(whole_, i);
        Insert(*parts[k], i);
        const std::pair<int, int> graft(static_cast<int>(k), keys[k]);
        if (std::find(order.begin(), order.end(), graft) == order.end())
            order.push_back(graft);
    }
    for (const auto& [part, key] : order)
        joined_.GraftPart(*parts[static_cast<std::size_t>(part)], key);
    joined_.FinishGrafts(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_GT(joined_.Pool().SpareBlockCount() + joined_.Pool().BlockCount(), spares);
    const std::vector<std::string> expected = Replayed(whole_);
    ASSERT_GT(expected.size(), 600u);
    EXPECT_EQ(Replayed(joined_), expected);

    // Lookups and removals below the grafted nodes, then insertions into grafted leaves and new keys.
    for (int key1 : keys) {
        for (int key2 = -4; key2 <= 4; ++key2) {
            for (int key3 = 1; key3 <= 3; ++key3)
                ASSERT_EQ(joined_.FindNode3(key1, key2, key3) != nullptr, whole_.FindNode3(key1, key2, key3) != nullptr)
                    << key1 << ' ' << key2 << ' ' << key3;
        }
    }
    for (const auto& [key1, key2] : std::vector<std::pair<int, int>>{{7, 0}, {1, -4}, {13, 2}, {4, 4}}) {
        EXPECT_EQ(joined_.RemoveKey2(key1, key2), whole_.RemoveKey2(key1, key2));
    }
    EXPECT_EQ(joined_.RemoveKey(-7), 1);
    whole_.RemoveKey(-7);
    InsertIntoBoth(200, [&](int) { return keys[insertion_.random() % keys.size()]; });
    EXPECT_EQ(Replayed(joined_), Replayed(whole_));

    // Every block the parts brought is the list's: removing every key gives all of them back.
    for (int key1 : keys)
        joined_.RemoveKey(key1);
    EXPECT_EQ(joined_.Pool().BlockCount(), 1);
}

// Parts of keys that share root buckets, grafted in the reverse order of their first records and then put
// in order, as a build on threads grafts each part once it is built. Keys 1 and 4 are in the list before
// (bucket 1 of the root), so the new keys of that bucket go after them; bucket 0 is empty before, so its
// first node changes. The moved nodes are then found, removed and added to as in one list.
TEST_F(KgrDisplayGraftTest, PartsGraftedOutOfOrderThenOrderedEqualOneList)
{
    InsertIntoBoth(40, [](int n) { return n % 2 == 0 ? 1 : 4; });
    const std::vector<std::int32_t> keys = {9, 7, 3, -7, 10, 6, 2};   // in the order of their first records
    std::vector<std::unique_ptr<KgrDisplayList>> parts = joined_.NewParts(static_cast<int>(keys.size()));
    for (int n = 0; n < 600; ++n) {
        const std::size_t k = n < static_cast<int>(keys.size()) ? static_cast<std::size_t>(n) : insertion_.random() % keys.size();
        const Insertion i = insertion_(keys[k]);
        Insert(whole_, i);
        Insert(*parts[k], i);
    }
    for (std::size_t k = keys.size(); k-- > 0;)
        joined_.GraftPart(*parts[k], keys[k]);
    const std::vector<std::string> expected = Replayed(whole_);
    ASSERT_NE(Replayed(joined_), expected);
    joined_.OrderGraftedKeys(keys);
    joined_.FinishGrafts(parts);
    EXPECT_EQ(Replayed(joined_), expected);

    for (int key1 : {1, 4, 9, 7, 3, -7, 10, 6, 2, 5, -1}) {
        ASSERT_EQ(joined_.FindNode1(key1) != nullptr, whole_.FindNode1(key1) != nullptr) << key1;
        for (int key2 = -4; key2 <= 4; ++key2)
            ASSERT_EQ(joined_.FindNode2(key1, key2) != nullptr, whole_.FindNode2(key1, key2) != nullptr) << key1 << ' ' << key2;
    }
    // The first of bucket 0 and one in the middle of bucket 1 go; then more records, under 9 and 7 anew.
    for (int key1 : {9, 7}) {
        EXPECT_EQ(joined_.RemoveKey(key1), 1);
        whole_.RemoveKey(key1);
    }
    InsertIntoBoth(200, [&](int) { return keys[insertion_.random() % keys.size()]; });
    EXPECT_EQ(Replayed(joined_), Replayed(whole_));
    for (int key1 : {1, 4, 9, 7, 3, -7, 10, 6, 2})
        EXPECT_EQ(joined_.RemoveKey(key1), 1) << key1;
    EXPECT_EQ(joined_.Pool().BlockCount(), 1);
}

// In steps: one key per part, a key's records cut into two parts grafted one after the other, onto a list
// that already holds that key.
TEST_F(KgrDisplayGraftTest, PartsGraftedOneByOneEqualOneList)
{
    InsertIntoBoth(30, [](int) { return 5; });
    // Parts in graft order: key 8, key 5 in two halves, key 2 in two halves.
    const std::vector<int> partKeys = {8, 5, 5, 2, 2};
    std::vector<std::unique_ptr<KgrDisplayList>> parts = joined_.NewParts(static_cast<int>(partKeys.size()));
    for (std::size_t p = 0; p < partKeys.size(); ++p) {
        for (int n = 0; n < 150; ++n) {
            const Insertion i = insertion_(partKeys[p]);
            Insert(whole_, i);
            Insert(*parts[p], i);
        }
    }
    for (std::size_t p = 0; p < partKeys.size(); ++p)
        joined_.GraftPart(*parts[p], partKeys[p]);
    joined_.FinishGrafts(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(Replayed(joined_), Replayed(whole_));
    for (int key1 : {8, 5, 2})
        joined_.RemoveKey(key1);
    EXPECT_EQ(joined_.Pool().BlockCount(), 1);
}

// A key the list holds, grafted from parts with many nodes below it: second keys the list holds (whose
// leaves get the part's records after their own) mixed with new ones, which join the ends of the same
// bucket chains, some of them after a node an earlier part brought, and a third part of a few nodes. The
// second level has few buckets (long chains, most nodes found through the index) or many.
TEST(KgrDisplayGraft, ManyChildrenOfAHeldKeyGraftedInPartsEqualOneList)
{
    for (const int secondLevelBuckets : {2, 17}) {
        SCOPED_TRACE(secondLevelBuckets);
        ContextOf1000 context;
        const int buckets[3] = {3, secondLevelBuckets, 2};
        KgrDisplayList whole(&context, 3, buckets);
        KgrDisplayList joined(&context, 3, buckets);
        RandomInsertions insertion(11);
        auto under = [&](int key2) {
            Insertion i = insertion(5);
            i.key2 = key2;
            return i;
        };
        for (int key2 = 0; key2 <= 40; key2 += 2) {
            const Insertion i = under(key2);
            Insert(whole, i);
            Insert(joined, i);
        }
        std::vector<std::unique_ptr<KgrDisplayList>> parts = joined.NewParts(3);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const int records = p < 2 ? 300 : 5;
            for (int n = 0; n < records; ++n) {
                const Insertion i = under(static_cast<int>(insertion.random() % 101) - 30);
                Insert(whole, i);
                Insert(*parts[p], i);
            }
        }
        for (auto& part : parts)
            joined.GraftPart(*part, 5);
        joined.FinishGrafts(parts);
        EXPECT_EQ(Replayed(joined), Replayed(whole));
        for (int key2 = -31; key2 <= 71; ++key2) {
            for (int key3 = 1; key3 <= 3; ++key3)
                ASSERT_EQ(joined.FindNode3(5, key2, key3) != nullptr, whole.FindNode3(5, key2, key3) != nullptr) << key2 << ' ' << key3;
        }
        for (const int key2 : {0, -30, 7, 40, 41}) {
            EXPECT_EQ(joined.RemoveKey2(5, key2), whole.RemoveKey2(5, key2)) << key2;
        }
        for (int n = 0; n < 200; ++n) {
            const Insertion i = under(static_cast<int>(insertion.random() % 121) - 40);
            Insert(whole, i);
            Insert(joined, i);
        }
        EXPECT_EQ(Replayed(joined), Replayed(whole));
    }
}

// Built through parts, emptied and built again, as the viewer rebuilds its lists: each build takes the
// blocks the one before left spare, and the list's memory does not grow from build to build.
TEST_F(KgrDisplayGraftTest, RebuildingThroughPartsReusesTheBlocksItFreed)
{
    const std::vector<int> keys = {3, 6, 9, 12};
    int blocksAfterFirst = 0;
    for (int build = 0; build < 3; ++build) {
        std::vector<std::unique_ptr<KgrDisplayList>> parts = joined_.NewParts(static_cast<int>(keys.size()));
        for (std::size_t p = 0; p < keys.size(); ++p) {
            for (int n = 0; n < 50; ++n)
                Insert(*parts[p], insertion_(keys[p]));
        }
        for (std::size_t p = 0; p < keys.size(); ++p)
            joined_.GraftPart(*parts[p], keys[p]);
        joined_.FinishGrafts(parts);
        for (int key1 : keys)
            joined_.RemoveKey(key1);
        const int blocks = joined_.Pool().BlockCount() + joined_.Pool().SpareBlockCount();
        if (build == 0)
            blocksAfterFirst = blocks;
        EXPECT_EQ(blocks, blocksAfterFirst) << "build " << build;
    }
    EXPECT_GE(blocksAfterFirst, static_cast<int>(keys.size()));
}

// A build abandoned part way: a part never made is passed over, the parts grafted before it stay whole.
TEST_F(KgrDisplayGraftTest, PartsNeverMadeArePassedOver)
{
    std::vector<std::unique_ptr<KgrDisplayList>> parts;
    parts.push_back(joined_.NewPart(0));
    parts.push_back(nullptr);
    for (int n = 0; n < 40; ++n) {
        const Insertion i = insertion_(6);
        Insert(whole_, i);
        Insert(*parts[0], i);
    }
    joined_.GraftPart(*parts[0], 6);
    joined_.FinishGrafts(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(Replayed(joined_), Replayed(whole_));
}

TEST(KgrDisplayGraft, APartKeepsTheListsLevelsBucketsAndShift)
{
    KgrContext context;
    context.SetViewBox(KgeoBox(0, 0, 4000000, 1000));   // a shift of 7
    const int buckets[2] = {5, 9};
    KgrDisplayList list(&context, 2, buckets);
    const std::unique_ptr<KgrDisplayList> part = std::move(list.NewParts(1).front());
    EXPECT_EQ(part->LevelCount(), 2);
    EXPECT_EQ(part->BucketCount(1), 5);
    EXPECT_EQ(part->BucketCount(2), 9);
    EXPECT_EQ(part->CoordinateShift(), list.CoordinateShift());
    EXPECT_GT(list.CoordinateShift(), 0);
}

}  // namespace
