// Hash sets and dictionaries: the rehash point, equality through the elements, iteration, cloning.
#include "foundation/k_dictionary.h"
#include "foundation/k_set.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Elements equal when their values are equal.
class IntSet : public KSet {
public:
    // Equality and hash have to agree: values that are equal must hash alike, or an equal element
    // would be sought in the wrong bucket.
    int IsSame(const void* a, const void* b) const override { return *static_cast<const int*>(a) == *static_cast<const int*>(b); }
    std::uint32_t HashPointer(const void* e) const override { return static_cast<std::uint32_t>(*static_cast<const int*>(e)); }
    // The elements are addresses of locals and vector entries, so disposal only records the value;
    // freeing them would be invalid.
    void DeleteElement(void* e) override { deleted.push_back(*static_cast<int*>(e)); }
    std::vector<int> deleted;
};

// A multiset keeps duplicates, so an iterator that visits an element twice gives a larger result
// instead of hiding the repeat.
std::multiset<void*> Elements(const KSet& set)
{
    std::multiset<void*> seen;
    KSetIterator it(set);
    for (void* e = it.First(); e != nullptr; e = it.Next())
        seen.insert(e);
    return seen;
}

} // namespace

TEST(KSet, RehashesOnThe423rdElement)
{
    // The set stores addresses into this vector, so it gets its full size first and must not grow
    // afterwards.
    std::vector<int> values(845);
    for (int i = 0; i < 845; ++i)
        values[i] = i;
    IntSet set;
    int added = 0;
    auto addUpTo = [&](int count) {
        // The counter lives outside the lambda, so each step adds only the difference: 422
        // elements, then 1, then 421, then 1.
        for (; added < count; ++added) {
            set.Add(&values[added]);
            // A failed ASSERT leaves only the lambda, not the test, so the steps after it still
            // run.
            ASSERT_EQ(set.Check(), "") << added;
        }
    };
    // The table grows when an element would exceed two per bucket: 211 buckets hold 422 elements,
    // the 423rd doubles them to 422, and those hold 844 until the 845th.
    struct Step {
        int count;
        std::uint32_t buckets;
    } steps[] = {{422, 211}, {423, 422}, {844, 422}, {845, 844}};
    for (const Step& step : steps) {
        addUpTo(step.count);
        EXPECT_EQ(set.BucketCount(), step.buckets) << step.count << " elements";
        EXPECT_EQ(set.Count(), static_cast<std::uint32_t>(step.count));
    }
    for (int i = 0; i < 845; ++i)
        EXPECT_EQ(set.Find(&values[i]), &values[i]);
    EXPECT_EQ(Elements(set).size(), 845u);
}

TEST(KSet, AddOfAnEqualElementReturnsThePresentOne)
{
    IntSet set;
    int a = 7, b = 7, c = 8;
    EXPECT_EQ(set.Add(&a), &a);
    // The returned address tells the caller that b was not stored, because an equal element was
    // there.
    EXPECT_EQ(set.Add(&b), &a);
    EXPECT_EQ(set.Check(), "");
    EXPECT_EQ(set.Add(&c), &c);
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.Find(&b), &a);
    // Remove gives back the stored pointer and not the probe, so the caller gets hold of the
    // element that left the set.
    EXPECT_EQ(set.Remove(&b), &a);
    EXPECT_EQ(set.Check(), "");
    EXPECT_EQ(set.Find(&a), nullptr);
    EXPECT_EQ(set.Remove(&a), nullptr);
    EXPECT_EQ(set.Add(nullptr), nullptr);
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.Check(), "");
    c = 9;   // an element whose hash changed under the set: the checker sees it
    // c went in under hash 8 and now gives 9, so a search for it would use another hash than the
    // one it was filed under. What the hash reads must stay fixed while an element is in a set.
    EXPECT_EQ(set.Check(), "an element in bucket 8 hashes elsewhere");
}

TEST(KSet, DeleteAllDisposesAndRemoveAllKeepsBuckets)
{
    IntSet set;
    std::vector<int> values(500);
    for (int i = 0; i < 500; ++i) {
        // The value has to be written before Add, which hashes it.
        values[i] = i;
        set.Add(&values[i]);
    }
    EXPECT_EQ(set.Check(), "");
    set.DeleteAll();
    EXPECT_EQ(set.Check(), "");
    EXPECT_EQ(set.deleted.size(), 500u);
    EXPECT_EQ(set.Count(), 0u);
    // The 423rd element had doubled the 211 buckets, and emptying the set does not shrink them
    // again.
    EXPECT_EQ(set.BucketCount(), 422u);
    KSetIterator it(set);
    EXPECT_EQ(it.First(), nullptr);
}

TEST(KSet, IdentitySetCopyAndClone)
{
    KSet set;
    int a = 1, b = 1;
    set.Add(&a);
    set.Add(&b);   // different pointers: different elements
    EXPECT_EQ(set.Count(), 2u);
    KSet copy;
    // This foreign element must be gone after CopyFrom, which replaces the contents and does not
    // merge them.
    copy.Add(&set);
    copy.CopyFrom(set);
    EXPECT_EQ(copy.Check(), "");
    EXPECT_EQ(Elements(copy), Elements(set));
    std::unique_ptr<KSet> clone(set.Clone());
    EXPECT_EQ(clone->Check(), "");
    EXPECT_EQ(Elements(*clone), Elements(set));
}

TEST(KStrDictionary, InsertLookupAndDelete)
{
    KStrDictionary dictionary;
    EXPECT_EQ(dictionary.Insert("net", 5), 5);
    EXPECT_EQ(dictionary.Insert("layer", 9), 9);
    // Zero means refused here and absent in Lookup, so a stored value of 0 could not be told from
    // a missing key.
    EXPECT_EQ(dictionary.Insert("net", 6), 0);   // present: the old value stays
    EXPECT_EQ(dictionary.Check(), "");
    EXPECT_EQ(dictionary.Lookup("net"), 5);
    EXPECT_EQ(dictionary.Lookup("nets"), 0);
    EXPECT_EQ(dictionary.Count(), 2u);
    int visited = 0;
    KDictionaryIterator it(dictionary);
    for (KAssoc* a = it.First(); a != nullptr; a = it.Next())
        visited += static_cast<int>(a->Value());
    // 5 + 9 = 14; the refused 6 leaves no trace.
    EXPECT_EQ(visited, 14);
    dictionary.DeleteAll();   // the sanitizer build sees the associations freed
    EXPECT_EQ(dictionary.Count(), 0u);
    EXPECT_EQ(dictionary.Check(), "");
}

TEST(KStrDictionary, CloneIsAPlainIdentitySet)
{
    KStrDictionary dictionary;
    dictionary.Insert("a", 1);
    std::unique_ptr<KSet> clone(dictionary.Clone());
    KStrAssoc probe("a", 1);
    // The probe has the same key and value as the stored association but another address, and the
    // clone compares addresses.
    EXPECT_EQ(clone->Find(&probe), nullptr);
    KSetIterator it(dictionary);
    void* stored = it.First();
    EXPECT_EQ(clone->Find(stored), stored);
    // Dictionary and clone share the same association, so only one of them may dispose of it. The
    // clone outlives this call, and its elements must not be used any more.
    dictionary.DeleteAll();
}

TEST(KDictionary, FindsByKeyPointer)
{
    KDictionary dictionary;
    // Both keys hold 0, but distinct objects have distinct addresses, so the lookup below succeeds
    // only if it goes by address.
    static const int keyA = 0, keyB = 0;
    auto* a = new KAssoc(&keyA, 3);
    dictionary.Add(a);
    EXPECT_EQ(dictionary.Check(), "");
    EXPECT_EQ(dictionary.FindKey(&keyA), a);
    EXPECT_EQ(dictionary.FindKey(&keyB), nullptr);
    std::unique_ptr<KAssoc> copy(a->Clone());
    EXPECT_EQ(copy->Value(), 3);
    // An association without a key is not cloned; the result is null.
    EXPECT_EQ(KAssoc(nullptr, 1).Clone(), nullptr);
    dictionary.DeleteAll();
}
