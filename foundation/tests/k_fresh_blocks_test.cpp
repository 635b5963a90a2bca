// The supply of present huge blocks: blocks are aligned, whole and distinct whether ready or fresh; the
// worker keeps kAhead ready and no more; Release gives the ready ones back and a later Take starts again;
// blocks outlive the supply; takers on several threads never share a block.
#include "foundation/k_fresh_blocks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBytes = KFreshBlockSupply::kBlockBytes;

// Waits (without a deadline of its own: ctest's timeout ends a hang) until the worker has `count` ready.
void AwaitReady(KFreshBlockSupply& supply, std::size_t count)
{
    while (supply.ReadyCount() != count)
        std::this_thread::yield();
}

// Writes the block whole with `fill` and reads it back: a block shorter than promised, or shared with
// another, fails here or under the sanitizers.
void FillAndCheck(void* block, unsigned char fill)
{
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % kBytes, 0u);
    std::memset(block, fill, kBytes);
    const auto* bytes = static_cast<const unsigned char*>(block);
    EXPECT_EQ(bytes[0], fill);
    EXPECT_EQ(bytes[kBytes - 1], fill);
    EXPECT_EQ(std::count(bytes, bytes + kBytes, fill), std::ptrdiff_t(kBytes));
}

// The pages of a block not yet in memory (0 where the worker made it present).
std::size_t PagesAbsent(void* block)
{
    constexpr std::size_t kPage = 4096;
    std::vector<unsigned char> resident(kBytes / kPage);
    if (mincore(block, kBytes, resident.data()) != 0)
        return resident.size();
    return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char page) { return (page & 1) == 0; }));
}

TEST(FreshBlockSupply, KeepsAheadAndGivesBackOnRelease)
{
    std::vector<void*> taken;
    {
        KFreshBlockSupply supply;
        EXPECT_EQ(supply.ReadyCount(), 0u) << "no worker before the first Take";
        taken.push_back(supply.Take());   // fresh: nothing was ready yet
        AwaitReady(supply, KFreshBlockSupply::kAhead);
        for (std::size_t i = 0; i < 3 * KFreshBlockSupply::kAhead; ++i) {
            taken.push_back(supply.Take());
            EXPECT_EQ(PagesAbsent(taken.back()), 0u) << "a ready block is handed out present";
            AwaitReady(supply, KFreshBlockSupply::kAhead);
        }
        supply.Release();
        EXPECT_EQ(supply.ReadyCount(), 0u);
        // Released is idle again, not closed: the next design's first Take starts a worker anew.
        taken.push_back(supply.Take());
        AwaitReady(supply, KFreshBlockSupply::kAhead);
    }   // the supply goes with a block ready: freed with it (the leak checker would tell)
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size()) << "every block its own";
    for (std::size_t i = 0; i < taken.size(); ++i)
        FillAndCheck(taken[i], static_cast<unsigned char>(i + 1));   // blocks outlive the supply
    for (void* block : taken)
        std::free(block);
}

TEST(FreshBlockSupply, TakersOnSeveralThreadsGetDistinctBlocks)
{
    constexpr int kThreads = 4;
    constexpr int kTakes = 6;
    KFreshBlockSupply supply;
    std::vector<std::vector<void*>> taken(kThreads);
    std::vector<std::thread> takers;
    for (int t = 0; t < kThreads; ++t) {
        takers.emplace_back([&supply, &mine = taken[std::size_t(t)]] {
            for (int i = 0; i < kTakes; ++i)
                mine.push_back(supply.Take());
        });
    }
    // A Release while they take: blocks stay whole, the worker restarts on the next Take.
    supply.Release();
    for (std::thread& taker : takers)
        taker.join();
    std::set<void*> distinct;
    unsigned char fill = 0;
    for (const auto& mine : taken) {
        for (void* block : mine) {
            distinct.insert(block);
            FillAndCheck(block, ++fill);
        }
    }
    EXPECT_EQ(distinct.size(), std::size_t(kThreads * kTakes));
    for (void* block : distinct)
        std::free(block);
}

// Two Releases at once (the supply's owner dropping it while another thread releases) end the worker once
// and both return: a hang here is ended by ctest's timeout.
TEST(FreshBlockSupply, ReleasesAtOnceBothReturn)
{
    for (int round = 0; round < 20; ++round) {
        KFreshBlockSupply supply;
        std::free(supply.Take());   // starts the worker, which is making its first block now
        std::thread other([&supply] { supply.Release(); });
        supply.Release();
        other.join();
        EXPECT_EQ(supply.ReadyCount(), 0u);
    }
}

// The worker falls back to writing a byte a page when the system declines: declining must be told, and
// making pages present must leave their zeros.
TEST(FreshBlockSupply, MakePresentKeepsZerosAndRefusesAnUnmappedRange)
{
    constexpr std::size_t kRange = 64 << 10;
    void* range = mmap(nullptr, kRange, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(range, MAP_FAILED);
    (void)KMakePresent(range, kRange);   // declined on a kernel without it: the zeros hold either way
    const auto* bytes = static_cast<const unsigned char*>(range);
    EXPECT_EQ(std::count(bytes, bytes + kRange, 0), std::ptrdiff_t(kRange));
    EXPECT_FALSE(KMakePresent(nullptr, kRange)) << "an unmapped range is refused, not faulted";
    munmap(range, kRange);
}

}  // namespace
