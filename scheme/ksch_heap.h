// The collected heap. Every Scheme object is a two-word cell (ksch_object.h) from this heap; it grows in
// pages of 512 cells, hands out cells from a free list, and reclaims unreachable cells with a
// mark-and-sweep collector that runs when an allocation finds the free list empty and the heap has grown
// past a threshold. Objects whose data do not fit the second word get a block from the payload allocator;
// the sweep frees payloads and releases host resources kind by kind (ksch_collect.cpp).
//
// Collection happens only inside Allocate: a caller that holds a fresh object in a local word while it
// allocates again keeps that object on the root stack, in an activation's value stack or in a symbol.
// Pages are never given back until the runtime shuts down.
#pragma once

#include "foundation/k_double_ll_item.h"
#include "foundation/k_heap.h"
#include "scheme/ksch_object.h"

#include <cstddef>
#include <cstdint>

class KschHeap;

inline constexpr int kKschPageCells = 512;
inline constexpr std::size_t kKschPageBytes = kKschPageCells * sizeof(KschCell);

// The descriptor of one page (or of the page that holds descriptors).
class KHSPage : public KDoubleLLItem, public KHeapPage {
public:
    ~KHSPage() override = default;

    KschHeap* heap = nullptr;
    char* data = nullptr;
    std::uint16_t pageCount = 0;   // 4096-byte units described
    std::uint16_t flags = 0;       // kKschPageOfDescriptors: holds descriptors, never swept

    KschCell* Cells() const { return reinterpret_cast<KschCell*>(data); }
};
inline constexpr std::uint16_t kKschPageOfDescriptors = 0x10;

class KschHeap : public KHeap {
public:
    KschHeap(std::uint32_t& status, std::uint32_t threshold, float growthFactor, std::size_t pageBudget);
    ~KschHeap() override;   // frees every page (objects must have been finalised first)

    // A cell (first word to be written by the caller), with a payload of `bytes` when bytes > 0; null when
    // no cell or payload can be had. May collect.
    KschCell* Allocate(std::size_t bytes);
    // The pair fast path: the free-list head when the free count is positive.
    KschCell* AllocateCell()
    {
        if (m_freeCount > 0 && !m_stress) {
            KschCell* cell = m_freeList;
            m_freeList = reinterpret_cast<KschCell*>(cell->second);
            --m_freeCount;
            return cell;
        }
        return Allocate(0);
    }
    // Takes a cell back onto the free list.
    void* Alloc(std::size_t bytes) override { return Allocate(bytes); }
    int Free(void* cell) override;
    void* Realloc(void*, std::size_t) override { return nullptr; }

    // Refills the free list: from the reserve chain first, else with a new page.
    void Replenish();
    // Moves up to n cells from the reserve chain to the free list; answers the number moved.
    int RefillFreeCells(int n);

    // Puts a chain of count free cells (first ... last) in front of the free list.
    void AddFreeChain(KschCell* first, KschCell* last, std::uint32_t count);
    // Runs a collection now (the collector's entry, ksch_collect.cpp).
    void Collect();

    std::uint32_t FreeCount() const { return m_freeCount; }
    std::uint32_t TotalCells() const { return m_totalCells; }
    std::uint32_t Threshold() const { return m_threshold; }
    float GrowthFactor() const { return m_growthFactor; }
    void SetThreshold(std::uint32_t t) { m_threshold = t; }
    void SetGrowthFactor(float f) { m_growthFactor = f; }
    void SetStress(bool on) { m_stress = on; }
    KschCell* FreeList() const { return m_freeList; }
    KschCell* ReserveChain() const { return m_reserve; }
    void SetReserveChain(KschCell* chain) { m_reserve = chain; }
    // The sentinel of the active pages' list (each item a KHSPage).
    const KDoubleLLItem& ActivePages() const { return m_active; }
    KDoubleLLItem& ActivePages() { return m_active; }
    std::size_t PagesInUse() const { return m_pagesInUse; }

private:
    bool MakeDescriptorPage();
    void AdjustThreshold();

    KDoubleLLItem m_spare;       // descriptors without a page
    KDoubleLLItem m_active;      // descriptors of pages in use
    KschCell* m_freeList = nullptr;
    KschCell* m_reserve = nullptr;
    std::uint32_t m_freeCount = 0;
    std::uint32_t m_totalCells = 0;
    std::uint32_t m_threshold;
    float m_growthFactor;
    std::size_t m_pageBudget;
    bool m_stress = false;   // collect at every allocation (set from the runtime options)
    std::size_t m_pagesInUse = 0;
};

// The descriptor of a KDoubleLLItem link of the page lists.
inline KHSPage* KschPageOfLink(KDoubleLLItem* link) { return static_cast<KHSPage*>(link); }

// The threshold after a collection that left inUse cells: t = factor x inUse truncated to an integer;
// when t exceeds the threshold it becomes the new one, raised to inUse + 2048 when smaller than that.
std::uint32_t KschNextThreshold(std::uint32_t threshold, float factor, std::uint32_t inUse);

// ---- Collector (ksch_collect.cpp) --------------------------------------------------------------------

void KschCollect();
// Collections run since the runtime started.
std::uint64_t KschCollectionCount();
void KschMarkSlot(KschWord w);
void KschMarkObject(KschCell* cell);
// Finalises every object of the heap as if unreachable (runtime shutdown).
void KschFinalizeAll();

// ---- Invariants (ksch_heap_check.cpp) ----------------------------------------------------------------

// Checks the heap: free-list length equals the free count, free cells lie on active pages and are marked
// free, no cell carries a mark bit outside a collection, totals add up, every live header cell has a
// sane payload, and every symbol cell belongs to an entry of the symbol table. Answers an empty text when
// all hold, else the first violation.
const char* KschCheckHeap();
