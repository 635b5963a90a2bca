// The collected heap's pages, free list and allocation (ksch_heap.h). Page descriptors are cut from
// 4096-byte pages of their own; the first descriptor of such a page describes that page and is never
// swept.
#include "scheme/ksch_heap.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_runtime.h"

#include <cstdio>
#include <cstdlib>
#include <new>

// The threshold never falls: a product at or below the old value leaves it as it is. With a
// threshold of 2048 and a factor of 1.5, 1000 cells in use give 1500 and keep 2048; 3000 give
// 4500, raised to the floor of 5048; 10000 give 15000, which is above the floor of 12048 and
// stands.
std::uint32_t KschNextThreshold(std::uint32_t threshold, float factor, std::uint32_t inUse)
{
    // The product is truncated before it is compared: 1.5 x 3 = 4.5 is 4, which does not pass 4.
    const double t = double(factor) * double(inUse);
    // The range is cut before the cast because converting a double outside the range of the target
    // type is undefined.
    const std::uint32_t grown = t >= 4294967295.0 ? 0xFFFFFFFFu : t <= 0.0 ? 0u : std::uint32_t(t);
    if (grown <= threshold)
        return threshold;
    // The sum is taken in 64 bits so that it cannot wrap near the top of the range; the next line
    // caps it.
    const std::uint64_t floor = std::uint64_t(inUse) + 2048;
    return grown < floor ? std::uint32_t(floor > 0xFFFFFFFFu ? 0xFFFFFFFFu : floor) : grown;
}

KschHeap::KschHeap(std::uint32_t& status, std::uint32_t threshold, float growthFactor, std::size_t pageBudget)
    : KHeap(status), m_threshold(threshold), m_growthFactor(growthFactor), m_pageBudget(pageBudget)
{
    status |= 1u;
}

KschHeap::~KschHeap()
{
    // Cell pages first: the descriptors live in the descriptor pages freed afterwards.
    void* descriptorPages = nullptr;   // chained through their first word
    while (m_active.next != nullptr) {
        KHSPage* page = KschPageOfLink(m_active.next);
        page->Unlink();
        // The block must outlive this loop, since descriptors still on the list may lie in it. It
        // is queued through the word after its first descriptor, which MakeDescriptorPage leaves
        // unused.
        if (page->flags & kKschPageOfDescriptors) {
            *static_cast<void**>(static_cast<void*>(page->data + sizeof(KHSPage))) = descriptorPages;
            descriptorPages = page->data;
        } else {
            std::free(page->data);
        }
        page->~KHSPage();
    }
    while (descriptorPages != nullptr) {
        void* next = *static_cast<void**>(static_cast<void*>(static_cast<char*>(descriptorPages) + sizeof(KHSPage)));
        std::free(descriptorPages);
        descriptorPages = next;
    }
}

// Only the cell goes back. Its second word becomes the free-list link, so a payload pointer held
// there is lost unless the caller has dealt with it first.
int KschHeap::Free(void* cell)
{
    auto* c = static_cast<KschCell*>(cell);
    c->first = kKschFree;
    c->second = reinterpret_cast<KschWord>(m_freeList);
    m_freeList = c;
    ++m_freeCount;
    return 1;
}

// Only the last link is written: the cells must already be chained through their second words and
// marked free, and count must match the chain, because AllocateCell trusts the count and not the
// pointer.
void KschHeap::AddFreeChain(KschCell* first, KschCell* last, std::uint32_t count)
{
    if (count == 0)
        return;
    last->second = reinterpret_cast<KschWord>(m_freeList);
    m_freeList = first;
    m_freeCount += count;
}

void KschHeap::AdjustThreshold()
{
    m_threshold = KschNextThreshold(m_threshold, m_growthFactor, m_totalCells - m_freeCount);
}

// On success the first word still reads as free, and without a payload the second still holds the
// old free-list link, so the caller must write both before the heap is next examined.
KschCell* KschHeap::Allocate(std::size_t bytes)
{
    if (m_stress && g_ksch.collectorEnabled && !g_ksch.collectorBusy)
        KschCollect();
    if (m_freeCount == 0) {
        // Below the threshold the heap grows instead of collecting. With a threshold of 2048, four
        // full pages (2048 cells) do not pass it, so a fifth is added; the collection comes when
        // those 2560 cells are used up.
        if (g_ksch.collectorEnabled && !g_ksch.collectorBusy && m_totalCells > m_threshold) {
            KschCollect();
            if (g_ksch.verbosity & 2u)
                std::fflush(stderr);
            AdjustThreshold();
        }
        // A new page is sought only if the collection was skipped or freed nothing.
        if (m_freeCount == 0)
            Replenish();
        if (m_freeCount == 0) {
            KschNoteOutOfMemory();
            return nullptr;
        }
    }
    KschCell* cell = m_freeList;
    m_freeList = reinterpret_cast<KschCell*>(cell->second);
    --m_freeCount;
    if (bytes > 0) {
        void* payload = g_ksch.payloadAlloc->Alloc(bytes);
        if (payload == nullptr) {
            Free(cell);
            KschNoteOutOfMemory();
            return nullptr;
        }
        cell->second = reinterpret_cast<KschWord>(payload);
    }
    return cell;
}

// Reserve cells enter the total only here, so until they are moved they count neither as free nor
// as in use.
int KschHeap::RefillFreeCells(int n)
{
    int moved = 0;
    while (moved < n && m_reserve != nullptr) {
        KschCell* cell = m_reserve;
        m_reserve = reinterpret_cast<KschCell*>(cell->second);
        cell->first = kKschFree;
        cell->second = reinterpret_cast<KschWord>(m_freeList);
        m_freeList = cell;
        ++moved;
    }
    m_freeCount += moved;
    m_totalCells += moved;
    return moved;
}

bool KschHeap::MakeDescriptorPage()
{
    if (KschInjectedFailure())
        return false;
    char* block = static_cast<char*>(KAllocPages(1));
    if (block == nullptr)
        return false;
    // Room for one link word after the first descriptor (used while the heap is destroyed).
    const std::size_t first = sizeof(KHSPage) + sizeof(void*);
    const std::size_t slot = (sizeof(KHSPage) + alignof(KHSPage) - 1) / alignof(KHSPage) * alignof(KHSPage);
    // Rounds up to the first whole slot past the link word. If a descriptor took 64 bytes and a
    // pointer 8, first would be 72 and firstSlot 128, leaving 62 spare descriptors in 4096 bytes.
    const std::size_t firstSlot = (first + slot - 1) / slot * slot;
    auto* self = new (block) KHSPage;
    for (std::size_t at = firstSlot; at + sizeof(KHSPage) <= kHeapPageSize; at += slot) {
        auto* d = new (block + at) KHSPage;
        d->heap = this;
        d->LinkAfter(&m_spare);
    }
    self->heap = this;
    self->data = block;
    self->pageCount = 1;
    self->flags = kKschPageOfDescriptors;
    // The page's own descriptor goes on the active list, not the spare one, so that the destructor
    // finds the block and frees it.
    self->LinkAfter(&m_active);
    return true;
}

void KschHeap::Replenish()
{
    // A partial refill is kept, and a page is still added on top of it.
    if (RefillFreeCells(kKschPageCells) >= kKschPageCells)
        return;
    if (m_spare.next == nullptr && !MakeDescriptorPage())
        return;
    KHSPage* page = KschPageOfLink(m_spare.next);
    if (page == nullptr)
        return;
    auto* data = static_cast<char*>(KschAllocHeapPage(m_pageBudget, m_pagesInUse));
    if (data == nullptr)
        return;   // the descriptor stays spare; the free list stays empty
    page->Unlink();
    page->data = data;
    page->pageCount = std::uint16_t(kKschPageBytes / kHeapPageSize);
    page->flags = 0;
    // Chain the cells in descending address order in front of the free list.
    KschCell* cells = page->Cells();
    // Cell 0 links to the old free list and each later cell to the one below it, so cell 511
    // becomes the head and is handed out first.
    for (int i = 0; i < kKschPageCells; ++i) {
        cells[i].first = kKschFree;
        cells[i].second = reinterpret_cast<KschWord>(i == 0 ? m_freeList : &cells[i - 1]);
    }
    m_freeList = &cells[kKschPageCells - 1];
    m_freeCount += kKschPageCells;
    m_totalCells += kKschPageCells;
    ++m_pagesInUse;
    page->LinkAfter(&m_active);
}

void KschHeap::Collect()
{
    KschCollect();
}
