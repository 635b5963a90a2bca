// The budgeted heaps and the allocation-failure injector (ksch_allocator.h). Each block carries a
// 16-byte header with its size, so that Free and Realloc keep the count of bytes in use exact.
#include "scheme/ksch_allocator.h"

#include <cstdlib>

namespace {

struct BlockHeader {
    std::size_t size;
    std::size_t pad;   // keeps the block 16-byte aligned
};

std::uint64_t g_failCountdown = 0;   // 0: disarmed
int g_failureInjected = 0;

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

} // namespace

void KschFailAllocationAfter(std::uint64_t n)
{
    g_failCountdown = n;
    g_failureInjected = 0;
}

int KschAllocationFailureInjected()
{
    return g_failureInjected;
}

int KschInjectedFailure()
{
    if (g_failCountdown == 0)
        return 0;
    if (--g_failCountdown != 0)
        return 0;
    g_failureInjected = 1;
    return 1;
}

void* KschAllocHeapPage(std::size_t pageBudget, std::size_t pagesInUse)
{
    if (pageBudget != 0 && pagesInUse >= pageBudget)
        return nullptr;
    if (KschInjectedFailure())
        return nullptr;
    return KAllocPages(2);   // 512 cells of 16 bytes
}

KschBudgetHeap::KschBudgetHeap(std::uint32_t& status, std::size_t budget) : KHeap(status), m_budget(budget)
{
    status |= 1u;   // usable with or without a heap registry
}

bool KschBudgetHeap::Admits(std::size_t oldSize, std::size_t newSize) const
{
    if (newSize <= oldSize || m_budget == 0)
        return true;
    return newSize - oldSize <= m_budget - m_inUse && m_inUse <= m_budget;
}

void* KschBudgetHeap::Alloc(std::size_t n)
{
    if (n == 0 || !Admits(0, n) || KschInjectedFailure())
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + n));
    if (header == nullptr)
        return nullptr;
    header->size = n;
    m_inUse += n;
    return header + 1;
}

int KschBudgetHeap::Free(void* block)
{
    if (block == nullptr)
        return 1;
    BlockHeader* header = HeaderOf(block);
    m_inUse -= header->size;
    std::free(header);
    return 1;
}

void* KschBudgetHeap::Realloc(void* block, std::size_t n)
{
    if (block == nullptr)
        return Alloc(n);
    if (n == 0) {
        Free(block);
        return nullptr;
    }
    BlockHeader* header = HeaderOf(block);
    const std::size_t old = header->size;
    if (!Admits(old, n) || KschInjectedFailure())
        return nullptr;
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + n));
    if (moved == nullptr)
        return nullptr;
    moved->size = n;
    m_inUse = m_inUse - old + n;
    return moved + 1;
}
