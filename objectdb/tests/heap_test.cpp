// The store's heaps: size classes, class pages, whole-page runs, reuse of freed blocks and runs, Clear,
// segments, and the address look-up that finds a block's heap.
#include "objectdb/pk_fast_heap.h"
#include "objectdb/pk_mem_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct HeapRelease {
    void operator()(PkFastHeap* heap) const { heap->Release(); }
};
using HeapPtr = std::unique_ptr<PkFastHeap, HeapRelease>;

HeapPtr NewHeap() { return HeapPtr(static_cast<PkFastHeap*>(PkMemHeap::New())); }

PkPageInfo* InfoOf(PkFastHeap& heap, const void* block) { return heap.FindPageInfo(block); }

const std::byte* PageStart(PkFastHeap& heap, const void* block)
{
    const auto* at = static_cast<const std::byte*>(block);
    const PkPageInfo* info = InfoOf(heap, block);
    return info->address ? info->address : at - (reinterpret_cast<std::uintptr_t>(at) % kPkPageSize);
}

// The kernel's flags of the mapping that holds the address (VmFlags of /proc/self/smaps; "hg": advised to
// use huge pages); empty when no mapping holds it.
std::string MappingFlagsOf(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream header(line);
        if (header >> std::hex >> start >> dash >> end && dash == '-')
            inside = start <= at && at < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return {};
}

}  // namespace

TEST(FastHeap, RequestsTakeTheirSizeClassOrWholePages)
{
    struct Case {
        std::size_t bytes;
        std::uint32_t sizeClass;
        std::uint32_t pages;   // run length for class 0
    };
    const Case cases[] = {{1, 1, 0}, {8, 1, 0}, {9, 2, 0}, {33, 4, 0}, {2048, 9, 0}, {2049, 0, 1}, {8193, 0, 3}};
    HeapPtr heap = NewHeap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        void* block = heap->Alloc(c.bytes);
        ASSERT_NE(block, nullptr);
        const PkPageInfo* info = InfoOf(*heap, block);
        EXPECT_EQ(info->SizeClass(), c.sizeClass);
        if (c.sizeClass == 0) {
            EXPECT_EQ(info->RunLength(), c.pages);
        }
        std::memset(block, 0xAB, c.bytes);   // the whole request is usable
    }
    EXPECT_EQ(heap->Alloc(0), nullptr);
}

// Every request up to 2048 bytes takes the smallest class that holds it, so that the classes between the
// doublings waste less than their step: a class table that skips or misorders a size fails here.
TEST(FastHeap, EveryRequestTakesTheSmallestClassThatHoldsIt)
{
    for (std::size_t bytes = 1; bytes <= 2048; ++bytes) {
        const int c = PkFastHeap::CalcFlagFactor(bytes);
        ASSERT_GT(c, 0) << bytes;
        const std::size_t size = PkFastHeap::ClassSize(c);
        ASSERT_GE(size, bytes);
        for (int k = 1; k < PkFastHeap::kClassCount; ++k)
            ASSERT_FALSE(PkFastHeap::ClassSize(k) >= bytes && PkFastHeap::ClassSize(k) < size) << bytes << " " << k;
        const std::size_t step = bytes <= 64 ? size : bytes <= 512 ? 16 : bytes <= 1024 ? 64 : 128;
        ASSERT_LT(size - bytes, step) << bytes;
    }
}

// Blocks of a class between two doublings lie one block size apart in their own class page, 16-byte
// aligned, and the page's last whole block is the last one cut from it.
TEST(FastHeap, InBetweenClassFillsItsPageAtItsOwnSize)
{
    struct Case {
        std::size_t bytes;
        std::size_t blockSize;
    };
    const Case cases[] = {{65, 80}, {152, 160}, {272, 272}, {300, 304}, {513, 576}, {1100, 1152}};
    HeapPtr heap = NewHeap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto* first = static_cast<std::byte*>(heap->Alloc(c.bytes));
        ASSERT_NE(first, nullptr);
        const PkPageInfo* page = InfoOf(*heap, first);
        EXPECT_EQ(PkFastHeap::ClassSize(static_cast<int>(page->SizeClass())), c.blockSize);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
        std::byte* last = first;
        for (std::size_t i = 1; i < kPkPageSize / c.blockSize; ++i) {
            auto* block = static_cast<std::byte*>(heap->Alloc(c.bytes));
            ASSERT_EQ(block, last + c.blockSize) << i;
            last = block;
        }
        std::memset(last, 0xAB, c.blockSize);   // the page's last block is whole
        EXPECT_EQ(InfoOf(*heap, last), page);
        EXPECT_NE(InfoOf(*heap, heap->Alloc(c.bytes)), page);
    }
}

TEST(FastHeap, EightByteBlocksFillOneClassPageThenTakeAnother)
{
    HeapPtr heap = NewHeap();
    void* first = heap->Alloc(8);
    const PkPageInfo* firstPage = InfoOf(*heap, first);
    for (int i = 1; i < 512; ++i)
        ASSERT_EQ(InfoOf(*heap, heap->Alloc(8)), firstPage) << i;
    EXPECT_NE(InfoOf(*heap, heap->Alloc(8)), firstPage);
}

TEST(FastHeap, FreedBlockIsTheNextOfItsClass)
{
    HeapPtr heap = NewHeap();
    void* a = heap->Alloc(64);
    heap->Alloc(64);
    heap->Free(a);
    EXPECT_EQ(heap->Alloc(33), a);
    void* b = heap->Alloc(64);
    heap->Free(b);
    EXPECT_NE(heap->Alloc(32), b);   // 32 bytes is another class
    EXPECT_EQ(heap->Alloc(64), b);
}

TEST(FastHeap, ReallocNeverShrinksAndCopiesTheOldClassSize)
{
    HeapPtr heap = NewHeap();
    auto* block = static_cast<std::uint8_t*>(heap->Alloc(32));
    for (int i = 0; i < 32; ++i)
        block[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(heap->Realloc(block, 20), block);
    auto* grown = static_cast<std::uint8_t*>(heap->Realloc(block, 40));
    ASSERT_NE(grown, block);
    EXPECT_EQ(InfoOf(*heap, grown)->SizeClass(), 4u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(grown[i], i);
    EXPECT_EQ(heap->Alloc(32), block);   // the old block was freed
    void* fresh = heap->Realloc(nullptr, 16);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(InfoOf(*heap, fresh)->SizeClass(), 2u);
}

TEST(FastHeap, ReallocOfARunGrowsOnlyPastItsPages)
{
    HeapPtr heap = NewHeap();
    void* run = heap->Alloc(5000);
    EXPECT_EQ(heap->Realloc(run, 8192), run);
    void* grown = heap->Realloc(run, 8193);
    EXPECT_NE(grown, run);
    EXPECT_EQ(InfoOf(*heap, grown)->RunLength(), 3u);
    EXPECT_EQ(heap->Realloc(grown, 0), nullptr);
}

TEST(FastHeap, ClearStartsEveryClassOnAFreshPage)
{
    HeapPtr heap = NewHeap();
    for (int c = 1; c < PkFastHeap::kClassCount; ++c)
        heap->Alloc(PkFastHeap::ClassSize(c) / 2 + 1);
    EXPECT_TRUE(heap->Clear());
    for (int c = 1; c < PkFastHeap::kClassCount; ++c) {
        void* block = heap->Alloc(PkFastHeap::ClassSize(c));
        EXPECT_EQ(static_cast<const std::byte*>(block), PageStart(*heap, block)) << c;
    }
}

TEST(FastHeap, AddressLookupFindsTheOwningHeap)
{
    HeapPtr heap = NewHeap();
    HeapPtr other = NewHeap();
    void* small = heap->Alloc(100);
    void* large = heap->Alloc(3 * 4096);
    int onStack = 0;
    EXPECT_EQ(PkMemHeap::Of(small), heap.get());
    EXPECT_EQ(PkMemHeap::Of(static_cast<char*>(large) + 2 * 4096 + 7), heap.get());
    EXPECT_EQ(PkMemHeap::Of(&onStack), PkMemHeap::GetProcHeap());
    other->Free(small);   // another heap's block: ignored
    EXPECT_NE(heap->Alloc(100), small);
    heap->Free(&onStack);   // outside the pool: ignored
    heap->Free(small);
    EXPECT_EQ(heap->Alloc(100), small);
}

// Two heaps taking turns over many segments: every block is traced back to its own heap and its own page,
// also when look-ups alternate between two segments (as freeing an object and its members does).
TEST(FastHeap, AddressLookupAcrossManySegments)
{
    HeapPtr heap = NewHeap();
    HeapPtr other = NewHeap();
    // Runs as large as the largest segment a pool grows to: a segment each.
    constexpr std::size_t kRunBytes = std::size_t(64 * 256) * 4096;
    constexpr int kRuns = 24;
    std::vector<void*> blocks;
    for (int i = 0; i < kRuns; ++i)
        blocks.push_back((i % 2 ? other : heap)->Alloc(kRunBytes));
    ASSERT_GE(PkMemPagePool::Current()->SegmentCount(), std::size_t(kRuns));
    for (int i = 0; i < kRuns; ++i) {
        ASSERT_NE(blocks[i], nullptr);
        PkFastHeap& owner = i % 2 ? *other : *heap;
        for (std::size_t at : {std::size_t(0), kRunBytes - 1}) {
            const auto* address = static_cast<const char*>(blocks[i]) + at;
            EXPECT_EQ(PkMemHeap::Of(address), &owner) << i;
            EXPECT_EQ(InfoOf(owner, address)->owner, InfoOf(owner, blocks[i])->owner) << i;
            if (i > 0)
                EXPECT_EQ(PkMemHeap::Of(blocks[i - 1]), i % 2 ? heap.get() : other.get()) << i;
        }
    }
}

TEST(PagePool, LargeRequestMakesASegmentOfMultiplesOf256Pages)
{
    HeapPtr heap = NewHeap();
    PkMemPagePool* pool = PkMemPagePool::Current();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->SegmentCount(), 0u) << "another heap is alive: the pool is not fresh";
    heap->Alloc(8);
    ASSERT_EQ(pool->SegmentCount(), 1u);
    EXPECT_EQ(pool->CurrentSegment()->PageCount(), 256u);
    ASSERT_NE(heap->Alloc(300 * 4096), nullptr);
    EXPECT_EQ(pool->SegmentCount(), 2u);
    EXPECT_EQ(pool->CurrentSegment()->PageCount(), 512u);
}

// A pool's segments grow with it, each as large as those before it together, up to 64 MB; from 2 MB up
// they lie on huge-page boundaries and are advised as huge pages, so that a large design's pages can be
// backed by them (a kernel may align such mappings by itself: the advice is what shows the pool's doing).
TEST(PagePool, SegmentsGrowWithThePoolAndLargeOnesLieOnHugePages)
{
    HeapPtr heap = NewHeap();
    PkMemPagePool* pool = PkMemPagePool::Current();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->SegmentCount(), 0u) << "another heap is alive: the pool is not fresh";
    // A kernel built without huge pages refuses the advice; the pool works the same there.
    const bool kernelHasHugePages = std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good();
    std::vector<std::uint32_t> pages;
    while (pool->SegmentCount() < 9) {
        ASSERT_NE(heap->Alloc(200 * 4096), nullptr);
        if (pool->SegmentCount() > pages.size()) {
            const PkMemPageSegm* segment = pool->CurrentSegment();
            pages.push_back(segment->PageCount());
            if (segment->PageCount() >= 512) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(segment->FirstPage()) % (std::uintptr_t(2) << 20), 0u);
                if (kernelHasHugePages) {
                    EXPECT_NE(MappingFlagsOf(segment->FirstPage()).find(" hg "), std::string::npos) << pages.size();
                }
            }
        }
    }
    EXPECT_EQ(pages, (std::vector<std::uint32_t>{256, 256, 512, 1024, 2048, 4096, 8192, 16384, 16384}));
}

// The next pool takes the segments of the last one back from the reserve: the same pages, as one free run
// sound for the address look-up, and its segments go back to the reserve when it goes.
TEST(PagePool, SegmentsOfAPoolThatWentAreTakenBackAsOneFreeRun)
{
    std::byte* block = nullptr;
    {
        HeapPtr heap = NewHeap();
        ASSERT_EQ(PkMemPagePool::Current()->SegmentCount(), 0u) << "another heap is alive: the pool is not fresh";
        block = static_cast<std::byte*>(heap->Alloc(3 * 4096));
        ASSERT_NE(block, nullptr);
    }
    const std::size_t reserved = PkMemPagePool::ReservedBytes();
    ASSERT_GE(reserved, 256 * kPkPageSize);
    HeapPtr heap = NewHeap();
    auto* again = static_cast<std::byte*>(heap->Alloc(3 * 4096));
    EXPECT_EQ(PkMemPagePool::ReservedBytes(), reserved - 256 * kPkPageSize);
    ASSERT_EQ(again, block) << "the segment was not taken back";
    EXPECT_EQ(PkMemHeap::Of(again + 5000), heap.get());
    EXPECT_EQ(InfoOf(*heap, again)->RunLength(), 3u);
    EXPECT_EQ(PkMemPagePool::Current()->CurrentSegment()->TopRun()->RunLength(), 252u);   // a record page and the run
    heap.reset();
    EXPECT_EQ(PkMemPagePool::ReservedBytes(), reserved);
}

TEST(PagePool, FreedRunIsReusedFromItsEndAndNeverMerged)
{
    HeapPtr heap = NewHeap();
    auto* a = static_cast<std::byte*>(heap->Alloc(4 * 4096));
    auto* b = static_cast<std::byte*>(heap->Alloc(4 * 4096));
    heap->Alloc(4096);   // keeps b from being the last run of the segment top
    heap->Free(a);
    heap->Free(b);
    // b was freed last and lies first on the free-run list: a 2-page request takes its last two pages.
    EXPECT_EQ(static_cast<std::byte*>(heap->Alloc(2 * 4096)), b + 2 * 4096);
    // a and b are neighbours but stay two runs: 8 pages come from elsewhere.
    ASSERT_EQ(b + 4 * 4096, a);
    EXPECT_NE(static_cast<std::byte*>(heap->Alloc(8 * 4096)), b);
}

TEST(PagePool, RunsLongerThanARunLengthCanDescribeAreRefused)
{
    HeapPtr heap = NewHeap();
    EXPECT_EQ(heap->Alloc(std::size_t(kPkMaxRunPages + 1) * kPkPageSize), nullptr);
}

TEST(ProcHeap, IsTheRuntimeAllocatorAndOutlivesItsUsers)
{
    PkMemHeap* heap = PkMemHeap::GetProcHeap();
    EXPECT_EQ(heap, PkProcHeap::Instance());
    EXPECT_FALSE(heap->Clear());
    const std::int32_t before = heap->AddRef();
    EXPECT_EQ(heap->Release(), before);
    void* block = heap->Alloc(10);
    block = heap->Realloc(block, 100);
    heap->Free(block);
}
