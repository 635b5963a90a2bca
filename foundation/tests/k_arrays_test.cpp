// Growable arrays: the growth rule, insertion and removal bounds, sorted insertion, string ownership.
#include "foundation/k_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The array hands over the address of an element, and the number sits in the pointer itself, as
// P() put it there, so one dereference is enough. Comparing instead of subtracting keeps a wide
// difference from being cut to int.
int CompareInts(const void* a, const void* b)
{
    const auto x = reinterpret_cast<std::intptr_t>(*static_cast<void* const*>(a));
    const auto y = reinterpret_cast<std::intptr_t>(*static_cast<void* const*>(b));
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The difference gives the order as long as it fits an int, as it does for the keys used here, 5
// to 35.
int CompareIntValues(const void* a, const void* b)
{
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

int CompareStrings(const void* a, const void* b)
{
    return std::strcmp(static_cast<const KString*>(a)->Text(), static_cast<const KString*>(b)->Text());
}

// Small numbers take the place of pointers, so order and position can be tested with no objects to
// own; they must not be dereferenced.
void* P(std::intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

std::intptr_t V(void* p)
{
    return reinterpret_cast<std::intptr_t>(p);
}

} // namespace

// The capacities expected here fit one rule: the index asked for plus the old capacity, the latter
// held between 1 and 256. So 0 + 1 = 1, 5 + 1 = 6, 299 + 6 = 305, and for b 299 + 1 = 300, then
// 300 + 256 = 556.
TEST(KArray, GrowthRule)
{
    KPtrArray a;
    EXPECT_EQ(a.Capacity(), 0);
    a.ElementAt(0);
    EXPECT_EQ(a.Capacity(), 1);
    a.ElementAt(5);
    EXPECT_EQ(a.Capacity(), 6);
    EXPECT_EQ(a.Count(), 6);
    EXPECT_EQ(a[3], nullptr);   // places brought into the count are null
    a.ElementAt(299);
    EXPECT_EQ(a.Capacity(), 299 + 6);
    KPtrArray b;
    b.ElementAt(299);
    EXPECT_EQ(b.Capacity(), 300);
    b.ElementAt(300);
    EXPECT_EQ(b.Capacity(), 556);
    b.ElementAt(-4) = P(9);     // a negative index counts as 0
    EXPECT_EQ(V(b[0]), 9);
    KPtrArray sized(4);
    EXPECT_EQ(sized.Count(), 4);
    EXPECT_EQ(sized.Capacity(), 4);
}

TEST(KArray, InsertAndRemoveBounds)
{
    KPtrArray a;
    EXPECT_EQ(a.RemoveAt(0), 0);
    EXPECT_EQ(a.InsertAt(1, P(1)), 0);
    EXPECT_EQ(a.InsertAt(0, P(2)), 1);
    EXPECT_EQ(a.InsertAt(a.Count(), P(3)), 1);   // at count: appends
    // The 1 comes third but goes to the front, so 2 3 must shift to 1 2 3 before Add() appends the
    // 4.
    EXPECT_EQ(a.InsertAt(0, P(1)), 1);
    EXPECT_EQ(a.Add(P(4)), 1);
    ASSERT_EQ(a.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(V(a[i]), i + 1);
    // The last valid index for removal is Count() - 1, while insertion also takes Count() itself.
    EXPECT_EQ(a.RemoveAt(a.Count()), 0);
    EXPECT_EQ(a.RemoveAt(-1), 0);
    EXPECT_EQ(a.RemoveAt(1), 1);
    EXPECT_EQ(V(a[1]), 3);
    EXPECT_EQ(a.Count(), 3);
}

TEST(KArray, InsertingAnElementOfTheSameArrayWhileItGrows)
{
    KStringArray a;
    a.Add("first");
    // With one element in a block of one, the next insertion has to grow. Without this check the
    // test could pass without reaching the case it is for.
    ASSERT_EQ(a.Capacity(), 1);
    a.InsertAt(0, a[0]);   // the block is replaced under the argument
    EXPECT_STREQ(a[0].Text(), "first");
    EXPECT_STREQ(a[1].Text(), "first");
}

TEST(KArray, CopyRemoveAllAndNewPlaces)
{
    KPointArray points;
    // Index 2 also brings places 0 and 1 into the count, and they must read as zero points.
    points.ElementAt(2) = {5, -6};
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[1].y, 0);
    KPointArray copy(points);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy[2].y, -6);
    KPointArray assigned;
    // Leaves a capacity of 11, more than the 3 points assigned next need.
    assigned.ElementAt(10);
    assigned = points;
    EXPECT_EQ(assigned.Count(), 3);
    EXPECT_EQ(assigned.Capacity(), 11);   // already big enough: not regrown
    // Gives the block back as well, unlike KObjArray's DeleteAll(), which keeps it.
    points.RemoveAll();
    EXPECT_EQ(points.Count(), 0);
    EXPECT_EQ(points.Capacity(), 0);
    KDoubleArray doubles;
    EXPECT_EQ(doubles.ElementAt(7), 0.0);
}

// The answer is the place where the key can go in without breaking the order: 25 gets 3, in front
// of 30, and 35 gets 4, behind the last. With unique set, a key already held gives -1. The 20 held
// twice is tried only with unique set, so no position among equals is pinned down.
TEST(KBinarySearchPos, InsertionPositions)
{
    const int sorted[] = {10, 20, 20, 30};
    struct Case {
        int key;
        int n;
        bool unique;
        int expected;
    } cases[] = {
        {5, 0, false, 0},   {5, 4, false, 0},  {35, 4, false, 4}, {25, 4, false, 3},
        {15, 4, false, 1},  {30, 4, false, 3}, {30, 4, true, -1}, {20, 4, true, -1},
        {10, 1, false, 0},  {10, 1, true, -1}, {12, 1, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KBinarySearchPos(&c.key, sorted, c.n, sizeof(int), CompareIntValues, c.unique), c.expected)
            << c.key << " in " << c.n;
}

TEST(KPtrArray, SortSearchAndSortedInsertion)
{
    KPtrArray a;
    for (std::intptr_t v : {40, 10, 30, 20})
        a.Add(P(v));
    a.Sort(CompareInts);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(V(a[i]), 10 * (i + 1));
    EXPECT_EQ(a.BinarySearch(P(30), CompareInts), 2);
    // A key that is not held gives -1 here, not the position where it would go.
    EXPECT_EQ(a.BinarySearch(P(35), CompareInts), -1);
    EXPECT_EQ(a.InsertSorted(P(25), CompareInts, true), 1);
    EXPECT_EQ(V(a[2]), 25);
    EXPECT_EQ(a.InsertSorted(P(25), CompareInts, true), 0);
    EXPECT_EQ(a.InsertSorted(P(25), CompareInts, false), 1);
    EXPECT_EQ(a.InsertSorted(P(50), CompareInts, true), 1);
    // Four at the start, 25 twice and 50 make seven; the 25 refused under unique must not count.
    EXPECT_EQ(a.Count(), 7);
    EXPECT_EQ(V(a[6]), 50);
}

TEST(KStringArray, OwnsAndSortsItsStrings)
{
    KStringArray a(2);
    EXPECT_STREQ(a[1].Text(), "");
    a[0] = "pear";
    a[1] = "apple";
    // The new place itself is handed out, so the assignment writes into the array.
    a.AddEmpty() = "fig";
    a.Sort(CompareStrings);
    EXPECT_STREQ(a[0].Text(), "apple");
    EXPECT_STREQ(a[1].Text(), "fig");
    EXPECT_STREQ(a[2].Text(), "pear");
    KStringArray copy = a;
    // A write to the copy must not show in the source, so the strings cannot be shared.
    copy[0] = "changed";
    EXPECT_STREQ(a[0].Text(), "apple");
    EXPECT_EQ(a.RemoveAt(2), 1);
    // The removal left a count of 2, so index 2 brings the old place of "pear" back into use.
    EXPECT_STREQ(a.ElementAt(2).Text(), "");   // a vacated place reads as new
    a.SetSize(1);
    EXPECT_EQ(a.Count(), 1);
    a.RemoveAll();
    EXPECT_EQ(a.Capacity(), 0);
}

TEST(KObjArray, DeleteAllDeletesThroughTheVirtualDestructor)
{
    // The counter lies outside the object, so it can still be read once the object is gone.
    struct Counted {
        explicit Counted(int* n) : n(n) {}
        virtual ~Counted() { ++*n; }
        int* n;
    };
    int deaths = 0;
    KObjArray<Counted> a(3);
    EXPECT_EQ(a.At(2), nullptr);
    a.At(0) = new Counted(&deaths);
    a.At(2) = new Counted(&deaths);
    a.DeleteAll();
    // Place 1 was left null, and deleting it must add nothing.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 3);   // the block stays
}
