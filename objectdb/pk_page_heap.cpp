// Runs of pages for one database heap: see pk_page_heap.h.
#include "objectdb/pk_page_heap.h"

#include "objectdb/pk_asan.h"

#include <new>

// Hands out runs of pages from the shared pool and tracks each in a record, so that any address in
// a run leads to its page information, then the record, then the heap. The records are carved from
// pool pages of their own. The pool reference taken here is dropped in the destructor, after
// everything has been returned.
PkMemPageHeap::PkMemPageHeap() : m_pool(PkMemPagePool::Acquire()) {}

PkMemPageHeap::~PkMemPageHeap()
{
    FreeAllPages();
    m_pool->Release();
}

PkAllocRecord* PkMemPageHeap::TakeRecord()
{
    // Both pointers are null at first and after FreeAllPages, so the next call takes a page; with
    // 4 KB pages and 32-byte records it serves 128 calls.
    if (m_nextRecord == m_recordPageEnd) {
        PkPageInfo* page = m_pool->AllocPages(1);
        if (!page)
            return nullptr;
        PkUnpoison(page->address, kPkPageSize);
        page->next = m_recordPages;
        m_recordPages = page;
        m_nextRecord = reinterpret_cast<PkAllocRecord*>(page->address);
        m_recordPageEnd = m_nextRecord + kPkPageSize / sizeof(PkAllocRecord);
    }
    return new (m_nextRecord++) PkAllocRecord;
}

void* PkMemPageHeap::AllocPages(std::uint32_t pages, std::uint32_t fragment)
{
    PkAllocRecord* record = TakeRecord();
    if (!record)
        return nullptr;
    record->heap = this;
    record->next = m_allocations;
    if (m_allocations)
        m_allocations->previous = record;
    m_allocations = record;

    PkPageInfo* run = m_pool->AllocPages(pages);
    if (!run)
        return nullptr;   // the record stays listed without a run
    record->run = run;
    for (std::uint32_t i = 0; i < pages; ++i) {
        run[i].SetSizeClass(fragment);
        run[i].owner = record;
    }
    // Pages with a nonzero size class stay poisoned here.
    if (fragment == 0)
        PkUnpoison(run->address, std::size_t(pages) * kPkPageSize);
    return run->address;
}

void PkMemPageHeap::FreePages(const void* address)
{
    PkPageInfo* info = FindPageInfo(address);
    if (!info || !info->owner || info->owner->heap != this)
        return;
    PkAllocRecord* record = info->owner;
    if (record->previous)
        record->previous->next = record->next;
    else
        m_allocations = record->next;
    if (record->next)
        record->next->previous = record->previous;
    // Read before the record is reset; the pool needs the run's first page, whereas the address
    // may lie in a later one.
    PkPageInfo* run = record->run;
    *record = PkAllocRecord{};
    m_pool->FreePages(run);
}

void PkMemPageHeap::FreeAllPages()
{
    // Runs go first, because the list being walked lives in the record pages freed below.
    for (PkAllocRecord* record = m_allocations; record; record = record->next) {
        if (record->run)
            m_pool->FreePages(record->run);
    }
    for (PkPageInfo* page = m_recordPages; page;) {
        // Saved first, since the pool reuses this link for its free list.
        PkPageInfo* next = page->next;
        page->next = nullptr;
        m_pool->FreePages(page);
        page = next;
    }
    m_recordPages = nullptr;
    m_allocations = nullptr;
    m_nextRecord = nullptr;
    m_recordPageEnd = nullptr;
}

PkPageInfo* PkMemPageHeap::FindPageInfo(const void* address) const
{
    return m_pool->FindPageInfo(address);
}

PkMemPageHeap* PkMemPageHeap::Of(const void* address)
{
    PkMemPagePool* pool = PkMemPagePool::Current();
    if (!pool)
        return nullptr;
    PkPageInfo* info = pool->FindPageInfo(address);
    if (!info || !info->owner)
        return nullptr;
    return info->owner->heap;
}
