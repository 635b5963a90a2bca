// PkPageCache: the 8 KB pages of one database file that the file store reads and writes through, at most
// 1024 of them (8 MB), recycled in least-recently-used order. Dirty pages are written back whole, so after a
// flush the file length is a multiple of 8192. The cache knows the file's length (set at open and grown by
// its own writes) and reads only bytes that exist: a failed read or write is a real failure and is answered
// -1, never a page of zeros.
//
// A scan that reads a read-only file page after page takes back the page two behind it instead of making
// a new one: a full load walks the file once and so needs only a few pages, while look-ups elsewhere still
// fill the cache up to its limit. Such a scan also reads ahead: one read of the file fills a window of the
// next kReadAheadPages pages, from which the following misses are served without asking the file again.
// A cache whose limit holds the whole file keeps every page instead, so that a file read out of order (a
// design whose objects refer back and forth) is read from the disk once: the file store raises the limit so
// for files opened read-only (HoldWholeFile) and then takes the file in with one read into one buffer
// (LoadImage): reads are answered from that image without pages, and the archive of an object reads its
// fields where they lie (ImageAt). Writes into a read-only file's image stay there, as in its pages; one
// that reaches past the file's end turns the image into pages first. A file larger than the cache's own limit is held whole only
// while one byte budget shared by every cache of the process (kWholeFileBudget) has room for all of it: a
// reader that keeps many files open at once (a panel with its boards and rule files) holds whole files only
// while the budget lasts, and the others keep their small cache. A cache gives its share back when it is
// released (the file store releases it at open, create and close) or destroyed.
//
// Layout: the pages are kept in a ring in order of use (least recently used first) and in a hash table of
// 4091 buckets keyed by page number (chains through the pages). A page's word holds its number shifted left
// by one, bit 0 set while the page is dirty. Records are small and read field by field, so most look-ups ask
// for the page used last: that one is answered before the hash is consulted. Check() is the invariant
// checker that tests run after each change.
#pragma once

#include "objectdb/pk_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class PkPageCache {
public:
    static constexpr std::size_t kPageBytes = 8192;
    static constexpr std::size_t kDefaultMaxPages = 1024;
    static constexpr std::size_t kBucketCount = 4091;
    static constexpr std::size_t kReadAheadPages = 32;
    static constexpr std::size_t kWholeFileBudget = std::size_t(256) << 20;

    explicit PkPageCache(std::size_t maxPages = kDefaultMaxPages);
    ~PkPageCache();
    PkPageCache(const PkPageCache&) = delete;
    PkPageCache& operator=(const PkPageCache&) = delete;

    // Copy n bytes between the file (through the pages) and a buffer; the position after the last byte, or
    // -1 when a page could not be read, or a dirty page could not be written back to make room.
    std::int64_t Read(PkFile& file, std::int64_t position, void* buffer, std::size_t n)
    {
        if (m_image && n != 0) {
            if (position >= 0 && std::uint64_t(position) + n <= m_imageBytes) {
                std::memcpy(buffer, m_image.get() + position, n);
                return position + std::int64_t(n);
            }
            return ReadImageEdge(position, buffer, n);
        }
        // The common case, a record inside the page used last, without leaving this function.
        if (m_newest && n != 0 && position >= 0 && std::uint64_t(position) / kPageBytes == m_newest->Number()) {
            const auto offset = static_cast<std::size_t>(position % kPageBytes);
            if (n <= kPageBytes - offset) {
                std::memcpy(buffer, m_newest->data + offset, n);
                return position + std::int64_t(n);
            }
        }
        return ReadSpan(file, position, buffer, n);
    }
    std::int64_t Write(PkFile& file, std::int64_t position, const void* buffer, std::size_t n);
    // Writes every dirty page back when the file is open for writing; false when a write failed (the page
    // stays dirty).
    bool FlushAll(PkFile& file);
    // Forgets every page and the image without writing.
    void Clear();
    // Reads the whole of a read-only file whose pages the cache may all hold into one buffer with one call
    // of PkFile::ReadFromStart (which a local file shares out among threads) and drops the pages read so
    // far; false, leaving the pages in use, when it cannot. Fresh memory costs a page fault and a cleared
    // page every 4 KB, so the buffer of the last image dropped in the process is kept as a spare and taken
    // again by the next image it fits without wasting more than half of it (a spare larger than that is
    // freed before the image takes fresh memory, so that the two are never held at once); an image of a
    // few MB lies in huge pages where the system has them.
    bool LoadImage(PkFile& file);
    bool HasImage() const { return m_image != nullptr; }
    // The image's first byte and its size in bytes (null and 0 without an image), for a reader that checks
    // its range against the image and something else at once.
    const std::uint8_t* ImageData() const { return m_image.get(); }
    std::size_t ImageBytes() const { return m_imageBytes; }
    // The image's bytes [position, position + n) where they lie, or null (no image, or not all in it).
    const std::uint8_t* ImageAt(std::int64_t position, std::size_t n) const
    {
        return m_image && position >= 0 && std::uint64_t(position) + n <= m_imageBytes ? m_image.get() + position
                                                                                      : nullptr;
    }

    void SetFileSize(std::int64_t size) { m_fileSize = size; }
    // Raises the limit to the pages of the file when they are at most `mostPages` and the process's budget
    // has room for them (a file that the cache's own limit holds needs none); never lowers the limit. True
    // when the cache now holds the whole file.
    bool HoldWholeFile(std::size_t mostPages);
    bool HoldsWholeFile() const;
    // Forgets every page without writing it, gives the cache's share of the budget back and returns to the
    // limit the cache was made with.
    void ReleaseWholeFile();
    // The bytes all caches of the process may hold whole files in, and the bytes they hold now. Setting a
    // budget (tests use a small one) leaves the shares already taken alone; it answers the previous budget.
    static std::size_t SetWholeFileBudget(std::size_t bytes);
    static std::size_t WholeFileBytesHeld();
    std::int64_t FileSize() const { return m_fileSize; }
    // Pages held: with an image, the file's pages.
    std::size_t PageCount() const { return m_image ? (m_imageBytes + kPageBytes - 1) / kPageBytes : m_count; }
    // Cached page numbers, least recently used first.
    std::vector<std::uint32_t> PagesByUse() const;
    // The invariant checker: the ring and the hash hold the same pages, each once, linked both ways, no more
    // than the limit. Empty when sound, else what is wrong.
    std::string Check() const;

private:
    struct Page {
        Page* older;       // ring of use: towards the least recently used
        Page* newer;
        Page* hashNext;    // chain of its bucket
        std::uint8_t* data;
        std::uint32_t word;   // number << 1 | dirty

        std::uint32_t Number() const { return word >> 1; }
        bool IsDirty() const { return (word & 1u) != 0; }
    };

    std::int64_t ReadSpan(PkFile& file, std::int64_t position, void* buffer, std::size_t n);
    // A read from the image that reaches past the file's end: zeros there, as a page past the end reads.
    std::int64_t ReadImageEdge(std::int64_t position, void* buffer, std::size_t n) const;
    // Turns the image into clean pages of the file (the limit holds them all) and drops it.
    void SpillImage();
    Page* GetPage(PkFile& file, std::uint32_t number);
    // The page to read page `number` into: one taken back behind a scan, a new one below the limit, or the
    // least recently used one (written back first when dirty); null when that write-back failed.
    Page* FreePage(PkFile& file, std::uint32_t number);
    Page* Find(std::uint32_t number) const;
    void HashInsert(Page* page);
    void HashRemove(Page* page);
    void RingRemove(Page* page);
    void RingAppend(Page* page);   // as the most recently used
    template <class Copy>
    std::int64_t Transfer(PkFile& file, std::int64_t position, std::size_t n, Copy copy);
    bool Load(PkFile& file, Page& page, bool scanning);
    // Fills the read-ahead window from page `number` on; false when the read failed.
    bool ReadAhead(PkFile& file, std::uint32_t number);
    bool WriteBack(PkFile& file, Page& page);
    void Destroy(Page* page);

    std::size_t m_maxPages;
    const std::size_t m_ownMaxPages;   // the limit the cache was made with
    std::size_t m_budgetShare = 0;     // bytes of the process's whole-file budget taken by this cache
    std::int64_t m_fileSize = 0;
    std::unique_ptr<Page*[]> m_buckets;
    Page* m_oldest = nullptr;   // the ring's ends; m_newest is the page used last
    Page* m_newest = nullptr;
    std::int64_t m_lastMiss = -2;   // the page number that was read from the file last
    std::size_t m_count = 0;
    // The read-ahead window: the file's bytes of pages [m_aheadFirst, m_aheadFirst + m_aheadPages).
    std::unique_ptr<std::uint8_t[]> m_ahead;
    std::int64_t m_aheadFirst = 0;
    std::size_t m_aheadPages = 0;
    // Gives an image's buffer back as the process's spare (see LoadImage).
    struct FreeImage {
        std::size_t capacity;
        void operator()(std::uint8_t* image) const;
    };
    // The whole file, when LoadImage took it in: m_imageBytes (the file's size) bytes; 0 bytes without it.
    std::unique_ptr<std::uint8_t[], FreeImage> m_image{nullptr, FreeImage{0}};
    std::size_t m_imageBytes = 0;
};
