// The per-thread segment blocks: a block given back is the next one taken, blocks hold a segment each
// without overlapping, and the blocks of a thread that ended (its own and those it was given by other
// threads) serve the next thread that runs out.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "geometry/kg3_curve.h"
#include "geometry/kg3_segment_blocks.h"

namespace {

TEST(Kg3SegmentBlocks, BlocksHoldSegmentsApartAndComeBackFirst)
{
    std::vector<void*> blocks;
    std::set<std::uintptr_t> seen;
    for (int i = 0; i < 3000; ++i) {   // more than one chunk
        void* b = Kg3TakeSegmentBlock();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(Kg3Segment), 0u);
        ASSERT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(b)).second);
        ::new (b) Kg3Segment(i, -i, i + 1, -i - 1);
        blocks.push_back(b);
    }
    for (int i = 0; i < 3000; ++i) {
        const auto* s = static_cast<const Kg3Segment*>(blocks[i]);
        ASSERT_EQ(s->start.x, i);
        ASSERT_EQ(s->end.y, -i - 1);
    }
    for (void* b : blocks) {
        static_cast<Kg3Segment*>(b)->~Kg3Segment();
        Kg3GiveSegmentBlock(b);
    }
    void* again = Kg3TakeSegmentBlock();
    EXPECT_EQ(again, blocks.back());
    Kg3GiveSegmentBlock(again);
}

// A block taken here and given back by a thread that then ends, and the blocks that thread took itself,
// go to the next thread whose list is empty.
TEST(Kg3SegmentBlocks, AnEndedThreadLeavesItsBlocksToOthers)
{
    void* mine = Kg3TakeSegmentBlock();
    std::set<void*> left;
    std::thread([&] {
        void* own = Kg3TakeSegmentBlock();
        left.insert(own);
        Kg3GiveSegmentBlock(own);
        Kg3GiveSegmentBlock(mine);
        left.insert(mine);
    }).join();
    void* next = nullptr;
    std::thread([&] { next = Kg3TakeSegmentBlock(); Kg3GiveSegmentBlock(next); }).join();
    EXPECT_EQ(left.count(next), 1u);
}

// Blocks taken and given back while a thread's last objects are destroyed, after its blocks were handed
// over, come from the shared blocks and go back to them: the thread keeps none, so every block it handed
// over serves the next thread.
void* lateBlock = nullptr;
struct LateUser {
    ~LateUser()
    {
        lateBlock = Kg3TakeSegmentBlock();
        Kg3GiveSegmentBlock(lateBlock);
    }
};

TEST(Kg3SegmentBlocks, BlocksTakenAfterTheHandOverStayShared)
{
    std::set<void*> handedOver;
    std::thread([&] {
        thread_local LateUser user;   // made before the thread's first block, so destroyed after the hand-over
        (void)&user;
        void* first = Kg3TakeSegmentBlock();
        void* second = Kg3TakeSegmentBlock();
        handedOver = {first, second};
        Kg3GiveSegmentBlock(first);
        Kg3GiveSegmentBlock(second);
    }).join();
    ASSERT_NE(lateBlock, nullptr);
    std::thread([&] {
        std::vector<void*> taken;
        std::size_t met = 0;
        while (met < handedOver.size() && taken.size() < (1u << 16)) {
            taken.push_back(Kg3TakeSegmentBlock());
            met += handedOver.count(taken.back());
        }
        for (void* b : taken)
            Kg3GiveSegmentBlock(b);
        EXPECT_EQ(met, handedOver.size());
    }).join();
}

// Segments made and deleted through new and delete on several threads at once, deleted by another thread
// than the one that made them.
TEST(Kg3SegmentBlocks, SegmentsCrossThreads)
{
    constexpr int kThreads = 4, kEach = 5000;
    std::vector<std::vector<Kg3Curve*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(new Kg3Segment(t, i, t + 1, i + 1));
        });
    }
    for (std::thread& t : threads)
        t.join();
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (Kg3Curve* c : made[(t + 1) % kThreads]) {
                ASSERT_EQ(c->start.x, (t + 1) % kThreads);
                delete c;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
}

}  // namespace
