// The process-wide pool of 4 KB pages behind every database heap. Pages are carved out of large segments
// (one runtime allocation each); each page has an information record, so that any address inside a segment
// leads to its page, the run of pages it belongs to, the page heap that owns the run and the size class of
// its blocks. Free runs are kept on one list and never merged; only the top run of the current segment
// (the run at its first page, from whose end new runs are broken out) shrinks and regrows.
//
// When the pool goes, its segments stay mapped in a process-wide reserve (up to kPkReservedBytes) and the
// next pool takes them back before it maps new ones: reopening a design, or opening the next one, reuses
// pages that are already present instead of touching fresh ones (a first touch costs a page fault, which
// on a virtual machine costs more than reading that page's share of the file many times over). A segment
// taken back is one free run again; its pages keep what the earlier pool left in them. Nothing handed out by
// the pool is zeroed for its user (a run from the free-run list never was): every user initialises what it
// reads (heap blocks are constructed or filled by their callers, allocation records are constructed).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::size_t kPkPageSize = 4096;
inline constexpr int kPkPageShift = 12;
// Run lengths are 16-bit fields; segments never exceed this many pages, so no run needs more.
inline constexpr std::uint32_t kPkMaxRunPages = 255 * 256;
// The most that the reserve of segments keeps mapped between pools.
inline constexpr std::size_t kPkReservedBytes = std::size_t(1) << 30;

struct PkAllocRecord;

// Information record of one page. On the first page of a run it also carries the run's address and length.
struct PkPageInfo {
    std::byte* address = nullptr;
    std::uint32_t flags = 0;   // bit 0 in use; bits 1-15 size class (0: run of whole pages); bits 16-31 run length
    PkAllocRecord* owner = nullptr;   // allocation record of the run holding this page; null when free
    PkPageInfo* next = nullptr;       // next free run on the pool's free-run list

    bool IsInUse() const { return (flags & 1u) != 0; }
    std::uint32_t SizeClass() const { return (flags >> 1) & 0x7FFFu; }
    std::uint32_t RunLength() const { return flags >> 16; }
    void SetInUse(bool inUse) { flags = inUse ? (flags | 1u) : (flags & ~1u); }
    void SetSizeClass(std::uint32_t sizeClass) { flags = (flags & ~0xFFFEu) | ((sizeClass & 0x7FFFu) << 1); }
    void SetRunLength(std::uint32_t pages) { flags = (flags & 0xFFFFu) | (pages << 16); }
};

// One segment: its data pages and their information records.
class PkMemPageSegm {
public:
    // Allocates room for at least `pages` pages: a multiple of 256 pages (the original kept one 4 KB page
    // of 16-byte records per 256 data pages). The first record becomes one free run covering them all.
    bool CreatePages(std::uint32_t pages);
    // Makes the segment one free run covering every page again, for the next pool (the pages not cleared).
    void Renew();
    // Breaks `pages` pages out of the segment's top run.
    PkPageInfo* AllocPages(std::uint32_t pages);
    static PkPageInfo* BreakOutPages(PkPageInfo* top, std::uint32_t pages);
    void Destroy();

    PkPageInfo* TopRun() { return m_infos; }
    PkPageInfo* InfoOf(const void* address);   // null when the address is not in this segment's pages
    std::uint32_t PageCount() const { return m_pageCount; }
    const std::byte* FirstPage() const { return m_firstPage; }

private:
    std::uint32_t m_pageCount = 0;
    PkPageInfo* m_infos = nullptr;
    std::byte* m_firstPage = nullptr;
};

// The segments, in creation order and by address: a large database takes hundreds of segments, and every
// look-up of an address (the heap that owns it, the size class of a block) finds its segment by a binary
// search instead of a walk over all of them. Addresses looked up one after another mostly lie in one or two
// segments (the blocks of the objects loaded in a row; an object and its members freed by turns): the last
// two segments the search found are tried first.
class PkMemPageSegmSet {
public:
    void Insert(PkMemPageSegm* segment);
    PkPageInfo* Find(const void* address);
    // Gives every segment to the process's reserve (or back to the system beyond its limit).
    void Clear();
    std::size_t Count() const { return m_segments.size(); }

private:
    std::vector<PkMemPageSegm*> m_segments;   // creation order
    std::vector<PkMemPageSegm*> m_byAddress;  // ascending first page
    // The last two segments the search by address found, the newest first; null until then and after Clear.
    // Two, because frees alternate between an object and its members, which often lie in segments of their
    // own. A hit in either slot leaves both as they are, so that looking up by turns writes nothing. Each
    // slot holds a segment of the set or null, and a segment answers only for its own pages, so a slot
    // another thread has just overwritten costs a search, never a wrong answer. Atomic: threads that only
    // look addresses up may do so at once.
    std::atomic<PkMemPageSegm*> m_lastFound[2]{nullptr, nullptr};
};

class PkMemPagePool {
public:
    // The pool exists while a page heap holds a reference; Acquire creates it on first use.
    static PkMemPagePool* Acquire();
    static PkMemPagePool* Current() { return s_pool; }
    std::int32_t AddRef() { return m_refCount++; }
    // Drops a reference; at zero every segment is freed and the pool deletes itself.
    std::int32_t Release();

    // A run of `pages` pages, first fit over the free runs, then the current segment, then a new segment.
    PkPageInfo* AllocPages(std::uint32_t pages);
    void FreePages(PkPageInfo* run);
    PkPageInfo* FindPageInfo(const void* address) { return m_segments.Find(address); }
    // A segment for at least `pages` pages, and for as many as the pool's segments hold together (up to
    // 64 MB): one of the reserve of that size, else a new one.
    bool CreateSegment(std::uint32_t pages);

    std::size_t SegmentCount() const { return m_segments.Count(); }
    // Bytes of the segments kept mapped between pools.
    static std::size_t ReservedBytes();
    PkMemPageSegm* CurrentSegment() const { return m_current; }

private:
    PkMemPagePool() = default;
    ~PkMemPagePool() { m_segments.Clear(); }

    static PkMemPagePool* s_pool;
    PkMemPageSegmSet m_segments;
    PkPageInfo* m_freeRuns = nullptr;
    PkMemPageSegm* m_current = nullptr;
    std::uint32_t m_segmentPages = 0;   // pages of every segment made or taken back so far
    std::int32_t m_refCount = 0;
};
