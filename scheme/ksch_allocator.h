// The runtime's allocators: the payload, machine and compiler heaps are KHeaps over the general allocator,
// each with a byte budget, so that a program that asks for too much memory meets an allocation failure
// (which the runtime reports as an error) rather than the end of the machine's memory. Heap pages of the
// collector go through KschAllocHeapPage, with a page budget.
//
// For tests, an allocation-failure injector counts every allocation of the runtime (pages and blocks of
// all three heaps) and fails the n-th one after it is armed, as Lua's memerr tests do.
#pragma once

#include "foundation/k_heap.h"

#include <cstddef>
#include <cstdint>

class KschBudgetHeap : public KHeap {
public:
    // budget: bytes that may be in use at once (0: no limit).
    KschBudgetHeap(std::uint32_t& status, std::size_t budget);
    ~KschBudgetHeap() override = default;

    void* Alloc(std::size_t n) override;
    int Free(void* block) override;
    void* Realloc(void* block, std::size_t n) override;

    std::size_t InUse() const { return m_inUse; }
    std::size_t Budget() const { return m_budget; }

private:
    bool Admits(std::size_t oldSize, std::size_t newSize) const;

    std::size_t m_budget;
    std::size_t m_inUse = 0;   // bytes of live blocks, headers excluded
};

// Arms the injector: the n-th runtime allocation from now fails (n >= 1); 0 disarms it.
void KschFailAllocationAfter(std::uint64_t n);
// 1 when the injector made an allocation fail since it was last armed.
int KschAllocationFailureInjected();
// Counts an allocation and answers 1 when the injector makes it fail.
int KschInjectedFailure();

// One heap page (kKschPageBytes) from the page allocator, or null when the page budget is used up, the
// injector fails it or memory runs out.
void* KschAllocHeapPage(std::size_t pageBudget, std::size_t pagesInUse);
