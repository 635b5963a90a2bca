// The UI layer's ordered lists: the capacity rule, where the gap lies after each move, agreement with
// std::vector over random edits, and index errors reported without ending the process.
#include "ui/kui_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(KuiListCapacity, FollowsTheBlockSizesThenWholePages)
{
    struct Case {
        int n, size, capacity;
    };
    // In each row, capacity times element size plus 8 is a round block: 2 * 4 + 8 = 16, 10 * 4 + 8
    // = 48, 510 * 4 + 8 = 2048. The capacity lies above the count, so 510 already moves on to
    // 1022, except for 1022 elements of 4 bytes, which fill 4096 exactly.
    const Case cases[] = {
        {1, 4, 2},     {2, 4, 4},       {4, 4, 6},       {6, 4, 10},     {509, 4, 510},
        {510, 4, 1022}, {1019, 2, 1020}, {1020, 2, 2044}, {1022, 4, 1022}, {1023, 4, 2046}, {0, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KuiListCapacity(c.n, c.size), c.capacity) << c.n << " elements of " << c.size << " bytes";
}

TEST(KuiList, AppendingGrowsByTheTable)
{
    KuiIntList list(0);
    EXPECT_EQ(list.Capacity(), 0);
    std::vector<int> capacities;
    for (int v : {1, 2, 3}) {
        list.Append(v);
        capacities.push_back(list.Capacity());
    }
    // The first append allocates room for 2. The third finds both places taken, and the capacity
    // becomes 4, the value in the table above for 2 elements of 4 bytes.
    EXPECT_EQ(capacities, (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(list.At(0), 1);
    EXPECT_EQ(list.At(1), 2);
    EXPECT_EQ(list.At(2), 3);
}

TEST(KuiList, TheGapFollowsTheLastEdit)
{
    KuiIntList list(0);
    for (int v : {1, 2, 3})
        list.Append(v);
    EXPECT_EQ(list.Insert(0, 0), 0);
    // The gap lies just behind the inserted element, so inserting at 0 leaves it at 1.
    EXPECT_EQ(list.Gap(), 1);
    // The list is 0, 1, 2, 3 at this point. Removing index 2 drops the 2 and leaves the gap in its
    // place.
    list.RemoveAt(2);
    EXPECT_EQ(list.Gap(), 2);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0), 0);
    EXPECT_EQ(list.At(1), 1);
    EXPECT_EQ(list.At(2), 3);
}

TEST(KuiList, IndicesOutsideTheListAreRefusedOrReported)
{
    KuiIntList list(0);
    for (int v : {1, 2, 3})
        list.Append(v);
    EXPECT_EQ(list.Insert(5, 9), -1);
    EXPECT_EQ(list.Count(), 3);
    list.RemoveAt(3);
    // Index 2 is valid, but two elements from there would pass the end. The whole call is refused;
    // it is not cut down to the one element that exists.
    list.RemoveRange(2, 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.InsertRange(4, 1), nullptr);
    EXPECT_EQ(list.Count(), 3);

    testing::internal::CaptureStderr();
    // A bad index still yields a value, 0 or a null pointer, so the report on stderr is what tells
    // it from a stored 0.
    EXPECT_EQ(list.At(3), 0);
    EXPECT_EQ(list.AtAddress(-1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "internal error: list index 3 out of range\ninternal error: list index -1 out of range\n");
}

TEST(KuiList, RangesOpenRemoveAndGatherElements)
{
    KuiShortList list(4);
    for (std::int16_t v : {10, 20, 30, 40})
        list.Append(v);
    // The two places are opened between 10 and 20, and the caller fills them, giving 10, 11, 12,
    // 20, 30, 40. The pointer is used only before the next edit, which may move elements.
    std::int16_t* opened = list.InsertRange(1, 2);
    ASSERT_NE(opened, nullptr);
    opened[0] = 11;
    opened[1] = 12;
    list.RemoveRange(3, 1);   // drops 20; the gap lies after 12
    const std::int16_t* run = list.ContiguousRange(1, 4);   // gathers across the gap
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::vector<std::int16_t>(run, run + 4), (std::vector<std::int16_t>{11, 12, 30, 40}));
    list.Insert(0, 5);        // the gap moves to the front
    // The list is now 5, 10, 11, 12, 30, 40. The run is fetched again because the insert may have
    // moved what the old pointer showed.
    run = list.ContiguousRange(1, 4);   // wholly behind the gap
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::vector<std::int16_t>(run, run + 4), (std::vector<std::int16_t>{10, 11, 12, 30}));
    EXPECT_EQ(list.At(5), 40);
}

// Random inserts and removals at random places, checked element by element against std::vector.
TEST(KuiList, AgreesWithVectorOverRandomEdits)
{
    // The fixed seed makes each run repeat the same edits, so a failure can be reproduced.
    std::mt19937 random(33);
    KuiIntList list(0);
    std::vector<int> expected;
    for (int step = 0; step < 4000; ++step) {
        const int size = static_cast<int>(expected.size());
        // Of ten values, six insert, three remove one element and one removes a range. An empty
        // list takes the insert branch whatever the value, which also keeps the later modulo by
        // size from dividing by zero.
        const int choice = static_cast<int>(random() % 10);
        if (choice < 6 || size == 0) {
            // Taking the remainder by size + 1 lets the index equal the size, so appending at the
            // end is covered too.
            const int index = static_cast<int>(random() % static_cast<unsigned>(size + 1));
            list.Insert(index, step);
            expected.insert(expected.begin() + index, step);
        } else if (choice < 9) {
            const int index = static_cast<int>(random() % static_cast<unsigned>(size));
            list.RemoveAt(index);
            expected.erase(expected.begin() + index);
        } else {
            const int index = static_cast<int>(random() % static_cast<unsigned>(size));
            // The length runs from 0 to size - index, so the range may be empty or reach the end
            // but not pass it.
            const int n = static_cast<int>(random() % static_cast<unsigned>(size - index + 1));
            list.RemoveRange(index, n);
            expected.erase(expected.begin() + index, expected.begin() + index + n);
        }
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
        ASSERT_LE(list.Count(), list.Capacity());
    }
    for (int i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list.At(i), expected[static_cast<std::size_t>(i)]) << i;
    const KuiIntList copy(list);
    // The copy is sized by the number of elements and does not take over the capacity the source
    // has grown to.
    EXPECT_EQ(copy.Capacity(), KuiListCapacity(list.Count(), 4));
    for (KuiListIterator<KuiIntList> it(copy); it.Valid(); it.Next())
        ASSERT_EQ(it.Current(), expected[static_cast<std::size_t>(it.index)]);
}
