// Segments, the segment set and the page pool: see pk_page_pool.h.
#include "objectdb/pk_page_pool.h"

#include "objectdb/pk_asan.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <new>

PkMemPagePool* PkMemPagePool::s_pool = nullptr;

namespace {

constexpr std::uint32_t kPagesPerInfoPage = 256;
constexpr std::uint32_t kMinSegmentPages = 128;
// A pool's segments grow with it: each new one holds as many pages as those before it together, up to
// 64 MB, so that a large design is loaded into a few large segments.
constexpr std::uint32_t kMostGrownSegmentPages = 64 * 256;
// Huge pages of the system (2 MB): a segment of at least one is mapped at a multiple of their size and
// advised to be backed by them, so that loading a large design touches fresh memory once per 2 MB
// instead of once per 4 KB page.
constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

std::uintptr_t AddressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Segments of pools that went, still mapped, and their bytes (see pk_page_pool.h). Never destroyed: what
// it holds at exit goes with the process.
std::vector<PkMemPageSegm*>& Reserve()
{
    static auto* reserve = new std::vector<PkMemPageSegm*>;
    return *reserve;
}
std::size_t g_reservedBytes = 0;

// Fresh pages from the system; null when none are left. From 2 MB up, aligned to huge pages and advised to
// use them (only advice: without huge pages the memory works the same).
void* MapPages(std::size_t bytes)
{
    const bool huge = bytes >= kHugePageBytes;
    const std::size_t mapped = huge ? bytes + kHugePageBytes : bytes;
    void* data = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    if (!huge)
        return data;
    // The unaligned head and the tail beyond the aligned pages go back to the system.
    auto* first = static_cast<std::byte*>(data);
    const std::uintptr_t misalign = AddressOf(first) % kHugePageBytes;
    const std::size_t head = misalign == 0 ? 0 : kHugePageBytes - misalign;
    if (head > 0)
        ::munmap(first, head);
    if (kHugePageBytes - head > 0)
        ::munmap(first + head + bytes, kHugePageBytes - head);
    ::madvise(first + head, bytes, MADV_HUGEPAGE);
    return first + head;
}

std::size_t BytesOf(const PkMemPageSegm& segment) { return std::size_t(segment.PageCount()) * kPkPageSize; }

// Pages of a segment made for a request of `pages` pages: a multiple of 256 (the original kept one 4 KB page
// of 16-byte records per 256 data pages).
std::uint32_t SegmentPagesFor(std::uint32_t pages)
{
    const std::uint32_t infoPages = (pages + kPagesPerInfoPage - 1) / kPagesPerInfoPage;
    return infoPages * kPagesPerInfoPage;
}

}  // namespace

bool PkMemPageSegm::CreatePages(std::uint32_t pages)
{
    const std::uint32_t dataPages = SegmentPagesFor(pages);
    if (dataPages == 0 || dataPages > kPkMaxRunPages)
        return false;
    // Straight from the system, and kept by the reserve (or given back) when the pool goes.
    const std::size_t bytes = std::size_t(dataPages) * kPkPageSize;
    void* data = MapPages(bytes);
    if (data == nullptr)
        return false;
    auto* infos = new (std::nothrow) PkPageInfo[dataPages]();
    if (!infos) {
        ::munmap(data, bytes);
        return false;
    }
    m_pageCount = dataPages;
    m_firstPage = static_cast<std::byte*>(data);
    m_infos = infos;
    m_infos[0].address = m_firstPage;
    m_infos[0].SetRunLength(dataPages);
    PkPoison(m_firstPage, std::size_t(dataPages) * kPkPageSize);
    return true;
}

void PkMemPageSegm::Renew()
{
    std::fill_n(m_infos, m_pageCount, PkPageInfo{});
    m_infos[0].address = m_firstPage;
    m_infos[0].SetRunLength(m_pageCount);
}

PkPageInfo* PkMemPageSegm::AllocPages(std::uint32_t pages)
{
    return BreakOutPages(TopRun(), pages);
}

PkPageInfo* PkMemPageSegm::BreakOutPages(PkPageInfo* top, std::uint32_t pages)
{
    if (pages == 0 || top->IsInUse())
        return nullptr;
    const std::uint32_t length = top->RunLength();
    if (pages > length)
        return nullptr;
    if (pages == length) {
        top->SetInUse(true);
        top->owner = nullptr;
        top->next = nullptr;
        return top;
    }
    top->SetRunLength(length - pages);
    PkPageInfo* run = top + (length - pages);
    run->address = top->address + std::size_t(length - pages) * kPkPageSize;
    run->flags = 0;
    run->SetInUse(true);
    run->SetRunLength(pages);
    run->owner = nullptr;
    run->next = nullptr;
    return run;
}

PkPageInfo* PkMemPageSegm::InfoOf(const void* address)
{
    const std::uintptr_t a = AddressOf(address);
    const std::uintptr_t first = AddressOf(m_firstPage);
    if (a < first || a - first >= std::uintptr_t(m_pageCount) * kPkPageSize)
        return nullptr;
    return &m_infos[(a - first) >> kPkPageShift];
}

void PkMemPageSegm::Destroy()
{
    PkUnpoison(m_firstPage, std::size_t(m_pageCount) * kPkPageSize);
    if (m_firstPage)
        ::munmap(m_firstPage, std::size_t(m_pageCount) * kPkPageSize);
    delete[] m_infos;
    m_firstPage = nullptr;
    m_infos = nullptr;
    m_pageCount = 0;
}

void PkMemPageSegmSet::Insert(PkMemPageSegm* segment)
{
    m_segments.push_back(segment);
    const auto at = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), segment,
                                     [](const PkMemPageSegm* a, const PkMemPageSegm* b) {
                                         return std::less<const std::byte*>()(a->FirstPage(), b->FirstPage());
                                     });
    m_byAddress.insert(at, segment);
}

PkPageInfo* PkMemPageSegmSet::Find(const void* address)
{
    for (const std::atomic<PkMemPageSegm*>& found : m_lastFound) {
        if (PkMemPageSegm* last = found.load(std::memory_order_relaxed)) {
            if (PkPageInfo* info = last->InfoOf(address))
                return info;
        }
    }
    // The last segment that starts at or below the address is the only one that can hold it.
    const auto* at = static_cast<const std::byte*>(address);
    const auto after = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), at,
                                        [](const std::byte* a, const PkMemPageSegm* segment) {
                                            return std::less<const std::byte*>()(a, segment->FirstPage());
                                        });
    if (after == m_byAddress.begin())
        return nullptr;
    PkMemPageSegm* segment = *std::prev(after);
    PkPageInfo* info = segment->InfoOf(address);
    if (info != nullptr) {
        m_lastFound[1].store(m_lastFound[0].load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_lastFound[0].store(segment, std::memory_order_relaxed);
    }
    return info;
}

void PkMemPageSegmSet::Clear()
{
    for (PkMemPageSegm* segment : m_segments) {
        if (g_reservedBytes + BytesOf(*segment) <= kPkReservedBytes) {
            PkPoison(segment->FirstPage(), BytesOf(*segment));
            Reserve().push_back(segment);
            g_reservedBytes += BytesOf(*segment);
            continue;
        }
        segment->Destroy();
        delete segment;
    }
    for (std::atomic<PkMemPageSegm*>& found : m_lastFound)
        found.store(nullptr, std::memory_order_relaxed);
    m_segments.clear();
    m_byAddress.clear();
}

PkMemPagePool* PkMemPagePool::Acquire()
{
    if (!s_pool)
        s_pool = new PkMemPagePool;
    s_pool->AddRef();
    return s_pool;
}

std::int32_t PkMemPagePool::Release()
{
    const std::int32_t count = --m_refCount;
    if (count == 0) {
        if (s_pool == this)
            s_pool = nullptr;
        delete this;
    }
    return count;
}

PkPageInfo* PkMemPagePool::AllocPages(std::uint32_t pages)
{
    if (pages == 0 || pages > kPkMaxRunPages)
        return nullptr;
    // First fit over the free runs: a longer run gives up its last pages and stays listed.
    for (PkPageInfo** link = &m_freeRuns; *link; link = &(*link)->next) {
        PkPageInfo* run = *link;
        if (run->RunLength() > pages)
            return PkMemPageSegm::BreakOutPages(run, pages);
        if (run->RunLength() == pages) {
            *link = run->next;
            run->next = nullptr;
            run->SetInUse(true);
            return run;
        }
    }
    if (m_current) {
        if (PkPageInfo* run = m_current->AllocPages(pages))
            return run;
        PkPageInfo* top = m_current->TopRun();
        if (!top->IsInUse() && top->RunLength() > 0) {
            top->next = m_freeRuns;
            m_freeRuns = top;
        }
    }
    if (!CreateSegment(pages))
        return nullptr;
    return m_current->AllocPages(pages);
}

void PkMemPagePool::FreePages(PkPageInfo* run)
{
    const std::uint32_t length = run->RunLength();
    for (std::uint32_t i = 0; i < length; ++i) {
        run[i].SetInUse(false);
        run[i].owner = nullptr;
    }
    PkPoison(run->address, std::size_t(length) * kPkPageSize);
    if (!m_current || run != m_current->TopRun()) {
        run->next = m_freeRuns;
        m_freeRuns = run;
    }
}

std::size_t PkMemPagePool::ReservedBytes() { return g_reservedBytes; }

bool PkMemPagePool::CreateSegment(std::uint32_t pages)
{
    const std::uint32_t grown = std::min(m_segmentPages, kMostGrownSegmentPages);
    const std::uint32_t wanted = SegmentPagesFor(std::max({pages, kMinSegmentPages, grown}));
    PkMemPageSegm* segment = nullptr;
    std::vector<PkMemPageSegm*>& reserve = Reserve();
    // The segment kept last of the size a new one would have.
    for (auto it = reserve.rbegin(); it != reserve.rend(); ++it) {
        if ((*it)->PageCount() == wanted) {
            segment = *it;
            reserve.erase(std::next(it).base());
            g_reservedBytes -= BytesOf(*segment);
            segment->Renew();
            break;
        }
    }
    if (!segment) {
        segment = new (std::nothrow) PkMemPageSegm;
        if (!segment)
            return false;
        if (!segment->CreatePages(wanted)) {
            delete segment;
            return false;
        }
    }
    m_segments.Insert(segment);
    m_segmentPages += segment->PageCount();
    m_current = segment;
    return true;
}
