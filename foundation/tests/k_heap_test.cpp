// Private heaps and the heap registry: creation only under a registry, destruction of what is still
// registered, and the block calls. The sanitizer build checks that destroyed heaps leave no block behind.
#include "foundation/k_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(KHeapFast, NeedsARegistry)
{
    ASSERT_EQ(KHeapRegistry::Current(), nullptr);
    std::uint32_t status = 0xffffffffu;
    EXPECT_EQ(KHeapFast::Create(status), nullptr);
    EXPECT_EQ(status & 1u, 0u);
    EXPECT_EQ(status & ~1u, 0xfffffffeu);   // only bit 0 is the constructor's
}

TEST(KHeapRegistry, DestroysTheHeapsStillRegistered)
{
    std::uint32_t status = 0;
    auto* registry = new KHeapRegistry(status);
    ASSERT_EQ(status & 1u, 1u);
    EXPECT_EQ(KHeapRegistry::Current(), registry);
    std::uint32_t secondStatus = 0;
    KHeapRegistry second(secondStatus);   // one per process
    EXPECT_EQ(secondStatus & 1u, 0u);

    KHeapFast* kept = KHeapFast::Create(status);
    KHeapFast* deleted = KHeapFast::Create(status);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(registry->Heaps().next, deleted);   // the newest at the front
    for (int i = 0; i < 10; ++i) {
        kept->Alloc(100);
        deleted->Alloc(50);
    }
    delete deleted;   // unlinks itself: the registry must not touch it again
    EXPECT_EQ(registry->Heaps().next, kept);
    delete registry;   // frees `kept` with its blocks
    EXPECT_EQ(KHeapRegistry::Current(), nullptr);
}

TEST(KHeapFast, BlockCalls)
{
    std::uint32_t status = 0;
    KHeapRegistry registry(status);
    KHeapFast* heap = KHeapFast::Create(status);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->Alloc(0), nullptr);
    auto* block = static_cast<char*>(heap->Alloc(10));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(heap->Size(block), 10u);
    std::memcpy(block, "abcdefghi", 10);
    block = static_cast<char*>(heap->Realloc(block, 4000));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abcdefghi");
    EXPECT_EQ(heap->Size(block), 4000u);
    EXPECT_EQ(heap->Free(block), 1);
    EXPECT_EQ(heap->Free(nullptr), 1);
    delete heap;
}

TEST(KSysHeap, ReallocOfNullAllocatesAndOfZeroFrees)
{
    KSysHeapHolder holder;
    ASSERT_EQ(KSysHeapCreate(holder), 1);
    void* block = KSysHeapRealloc(holder, nullptr, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KSysHeapSize(holder, block), 10u);
    EXPECT_EQ(KSysHeapRealloc(holder, block, 0), nullptr);
    KSysHeapHolder other;
    ASSERT_EQ(KSysHeapCreate(other), 1);
    void* foreign = KSysHeapAlloc(other, 8);
    KSysHeapFree(holder, foreign);   // refused with a warning: the block stays in its own heap
    EXPECT_EQ(KSysHeapSize(holder, foreign), 0u);
    EXPECT_EQ(KSysHeapSize(other, foreign), 8u);
    KSysHeapAlloc(holder, 16);       // left for the destruction to return
    KSysHeapDestroy(holder);
    KSysHeapDestroy(other);
    EXPECT_EQ(holder.heap, nullptr);
    EXPECT_EQ(KSysHeapAlloc(holder, 4), nullptr);
}

TEST(KAllocPages, CountsPagesModulo2To24)
{
    EXPECT_EQ(KAllocPages(0), nullptr);
    EXPECT_EQ(KAllocPages(1u << 24), nullptr);
    void* pages = KAllocPages((1u << 24) + 2);
    ASSERT_NE(pages, nullptr);
    std::memset(pages, 0, 2 * kHeapPageSize);   // the sanitizer checks the size
    std::free(pages);
}
