// The graphics context and its small tables: handles reuse emptied slots and grow four at a time, key
// lists, grid sets by key, objects that do not realize are refused, and the window device's box
// accumulator and pointer stack; the pens and brushes asked by several bands at once.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "graphics/kgr_box_accumulator.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_grid.h"
#include "graphics/kgr_handles.h"

namespace {

TEST(KgrHandles, EmptiedSlotsAreReusedAndStorageGrowsByFour)
{
    int objects[8];
    KgrHandleTable table;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Add(&objects[i]), i);
    EXPECT_EQ(table.Capacity(), 8);
    EXPECT_EQ(table.Remove(&objects[1]), 1);
    EXPECT_EQ(table.Remove(&objects[1]), 0);
    EXPECT_EQ(table.At(1), nullptr);
    EXPECT_EQ(table.Add(&objects[5]), 1);
    EXPECT_EQ(table.Count(), 5);
    // The last one removed, then two added: the emptied slot first, then a new one at the end.
    EXPECT_EQ(table.Remove(&objects[4]), 1);
    EXPECT_EQ(table.Add(&objects[6]), 4);
    EXPECT_EQ(table.Add(&objects[7]), 5);
    EXPECT_EQ(table.Add(nullptr), 0xFFFF);
    EXPECT_EQ(table.Remove(nullptr), 0);

    KgrKeyList keys;
    EXPECT_EQ(keys.Add(0), 0xFFFF);   // 0 marks a free slot
    EXPECT_EQ(keys.Add(7), 0);
    EXPECT_EQ(keys.Add(9), 1);
    EXPECT_EQ(keys.Remove(7), 1);
    EXPECT_EQ(keys.Contains(7), 0);
    EXPECT_EQ(keys.Add(11), 0);
    EXPECT_EQ(keys.Count(), 2);
}

TEST(KgrContextTables, GridSetsByKeyAndObjectsThatDoNotRealize)
{
    KgrContext context;
    ASSERT_NE(context.AddGridSet(1), nullptr);
    ASSERT_NE(context.AddGridSet(3), nullptr);
    EXPECT_EQ(context.AddGridSet(3), nullptr);   // the key is taken
    EXPECT_EQ(context.NewGridSet(), 2);
    ASSERT_NE(context.FindGridSet(2), nullptr);
    EXPECT_EQ(context.RemoveGridSet(2), 1);
    EXPECT_EQ(context.RemoveGridSet(2), 0);
    EXPECT_EQ(context.FindGridSet(2), nullptr);
    EXPECT_EQ(context.NewGridSet(), 2);   // the emptied key is handed out again

    // A vector font whose files are missing does not realize: refused, and nothing is kept.
    testing::internal::CaptureStderr();
    EXPECT_EQ(context.AddFont(std::make_unique<KgrVectorFont>("/nonexistent/a.vec", "/nonexistent/b.vec")), 0xFFFF);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(context.FontAt(0), nullptr);
    EXPECT_EQ(context.AddFont(nullptr), 0xFFFF);
}

// The bands of a frame select colours on several threads: each thread making entries of its own (the set
// grows and rehashes meanwhile) and reading everyone's finds the same entry for a colour every time, and an
// entry found is never remade over a thread that holds it.
TEST(KgrPenBrushes, ThreadsAskingAtOnceShareOneEntryForEachColour)
{
    KgrPenBrushSet set;
    constexpr int kThreads = 8;
    constexpr int kColours = 4000;
    std::vector<std::vector<KgrPenBrush*>> seen(kThreads, std::vector<KgrPenBrush*>(kColours));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&set, &seen, t] {
            for (int i = 0; i < kColours; ++i) {
                const int colour = (i * 7 + t * 500) % kColours;
                seen[t][colour] = set.FindOrAdd(static_cast<std::uint16_t>(colour), GdiColor(colour));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int colour = 0; colour < kColours; ++colour) {
        KgrPenBrush* entry = set.Find(static_cast<std::uint16_t>(colour));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->brush.Colour(), GdiColor(colour));
        for (int t = 0; t < kThreads; ++t)
            ASSERT_EQ(seen[t][colour], entry) << "colour " << colour << ", thread " << t;
    }
    // An entry found keeps the colour it was made with; Add remakes it.
    EXPECT_EQ(set.FindOrAdd(1, 0x123456)->brush.Colour(), GdiColor(1));
    EXPECT_EQ(set.Add(1, 0x123456)->brush.Colour(), GdiColor(0x123456));
}

TEST(KgrWindowHelpers, AccumulatedBoxesAndTheTopOfAPointerStack)
{
    KgrBoxAccumulator boxes;
    boxes.Add(nullptr);
    EXPECT_FALSE(boxes.Started());
    const KgeoBox a(KgeoBoxRep{10, 10, 20, 20}), b(KgeoBoxRep{-5, 15, 12, 40});
    boxes.Add(&a);
    EXPECT_EQ(boxes.Box().x1, 10);
    boxes.Add(&b);
    EXPECT_EQ(boxes.Box().x1, -5);
    EXPECT_EQ(boxes.Box().y1, 10);
    EXPECT_EQ(boxes.Box().x2, 20);
    EXPECT_EQ(boxes.Box().y2, 40);

    int x = 0, y = 0;
    KgrPtrStack<int> stack;
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Push(&x);
    stack.Push(&y);
    EXPECT_EQ(stack.Top(), &y);
    stack.Pop();
    stack.Pop();
    stack.Pop();
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(stack.Top(), &x);   // an emptied stack answers its first slot
}

}  // namespace
