// The shelf of recycled blocks: a block given back comes out again, whole and writable, before any fresh
// one; takers and givers on several threads never share a block; the fresh-block supply hands out a kept
// block first and shelves the ready ones it is left with.
#include "foundation/k_fresh_blocks.h"
#include "foundation/k_recycled_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBytes = KRecycledBlocks::kBlockBytes;

void* NewBlock()
{
    return std::aligned_alloc(kBytes, kBytes);
}

// Empties the shelf of what earlier tests in this process left, so that each test sees only its own blocks.
void Drain()
{
    while (void* block = KRecycledBlocks::Take())
        std::free(block);
}

// Writes the block whole with `fill` and reads it back: a kept block whose pages the system took must still
// be whole memory of the caller's.
void FillAndCheck(void* block, unsigned char fill)
{
    ASSERT_NE(block, nullptr);
    std::memset(block, fill, kBytes);
    const auto* bytes = static_cast<const unsigned char*>(block);
    EXPECT_EQ(std::count(bytes, bytes + kBytes, fill), std::ptrdiff_t(kBytes));
}

TEST(RecycledBlocks, AGivenBlockComesBackWholeLastInFirstOut)
{
    Drain();
    EXPECT_EQ(KRecycledBlocks::Take(), nullptr);
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), 0u);
    void* first = NewBlock();
    void* second = NewBlock();
    FillAndCheck(first, 1);
    KRecycledBlocks::Give(first);
    KRecycledBlocks::Give(second);
    KRecycledBlocks::Give(nullptr);   // nothing to keep
    void* unaligned = std::malloc(kBytes);   // of the size, as a large request may be, but not aligned to it
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(unaligned) % kBytes, 0u);
    KRecycledBlocks::Give(unaligned);   // freed, not kept: a taker would find no block record by its address
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), 2 * kBytes);
    EXPECT_EQ(KRecycledBlocks::Take(), second);
    EXPECT_EQ(KRecycledBlocks::Take(), first);
    EXPECT_EQ(KRecycledBlocks::Take(), nullptr);
    FillAndCheck(first, 2);   // after the system was told it may take the pages
    std::free(first);
    std::free(second);
}

TEST(RecycledBlocks, GiversAndTakersOnSeveralThreadsNeverShareABlock)
{
    Drain();
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::set<void*>> held(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&mine = held[std::size_t(t)], t] {
            std::vector<void*> own;
            for (int round = 0; round < kRounds; ++round) {
                void* block = KRecycledBlocks::Take();
                own.push_back(block != nullptr ? block : NewBlock());
                std::memset(own.back(), t + 1, 64);   // another holder of it would overwrite this
                if (round % 3 == 2) {
                    KRecycledBlocks::Give(own.front());
                    own.erase(own.begin());
                }
            }
            for (void* block : own) {
                const auto* bytes = static_cast<const unsigned char*>(block);
                EXPECT_EQ(std::count(bytes, bytes + 64, t + 1), 64);
            }
            mine.insert(own.begin(), own.end());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<void*> all;
    for (const auto& mine : held) {
        for (void* block : mine)
            EXPECT_TRUE(all.insert(block).second) << "a block held by two threads";
    }
    for (void* block : all)
        std::free(block);
    Drain();
}

TEST(RecycledBlocks, TheSupplyHandsOutKeptBlocksFirstAndShelvesWhatIsLeftReady)
{
    Drain();
    void* kept = NewBlock();
    KRecycledBlocks::Give(kept);
    KFreshBlockSupply supply;
    EXPECT_EQ(supply.Take(), kept);
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), 0u);
    while (supply.ReadyCount() != KFreshBlockSupply::kAhead)   // the first Take started the worker
        std::this_thread::yield();
    supply.Release();
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), KFreshBlockSupply::kAhead * kBytes) << "ready blocks are kept, not freed";
    std::free(kept);
    Drain();
}

}  // namespace
