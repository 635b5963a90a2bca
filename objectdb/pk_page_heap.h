// A page heap: the runs of pages that one database heap holds, each described by an allocation record.
// Records live in record pages taken from the pool; a released record's slot is only reused after the
// heap is cleared. Every page of a run points at its record, and the record at its heap, which is how
// PkMemPageHeap::Of traces an address back to the heap that owns it.
#pragma once

#include "objectdb/pk_page_pool.h"

#include <cstdint>

class PkMemPageHeap;

struct PkAllocRecord {
    PkMemPageHeap* heap = nullptr;
    PkPageInfo* run = nullptr;   // information record of the run's first page; null when the pool had none
    PkAllocRecord* next = nullptr;
    PkAllocRecord* previous = nullptr;
};

class PkMemPageHeap {
public:
    PkMemPageHeap();
    ~PkMemPageHeap();
    PkMemPageHeap(const PkMemPageHeap&) = delete;
    PkMemPageHeap& operator=(const PkMemPageHeap&) = delete;

    // A run of `pages` pages whose pages carry the size class `fragment`; the first page's address or null.
    void* AllocPages(std::uint32_t pages, std::uint32_t fragment);
    // Frees the run that holds the address when this heap owns it.
    void FreePages(const void* address);
    // Returns every run and record page to the pool.
    void FreeAllPages();
    PkPageInfo* FindPageInfo(const void* address) const;
    // The page heap whose run holds the address, or null.
    static PkMemPageHeap* Of(const void* address);

private:
    PkAllocRecord* TakeRecord();

    PkMemPagePool* m_pool;
    PkPageInfo* m_recordPages = nullptr;    // chained through their information records' next
    PkAllocRecord* m_allocations = nullptr;
    PkAllocRecord* m_nextRecord = nullptr;
    PkAllocRecord* m_recordPageEnd = nullptr;
};
