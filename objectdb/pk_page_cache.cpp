// The page cache of a database file: see pk_page_cache.h.
#include "objectdb/pk_page_cache.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <unordered_set>
#include <utility>

namespace {

// Caches a database file either as separate pages or, for a read-only file that fits, as one image
// of the whole file. Each page is linked twice: in a hash chain by number for finding it, and in a
// ring by use for choosing the one to evict. Reads and writes walk their span through GetPage,
// which on a miss takes a buffer from FreePage and fills it with Load. Changed pages reach the
// file on eviction or in FlushAll, and Clear drops them unwritten. The locks here guard just the
// budget and the spare buffer shared by the process, not a cache's own pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The whole-file budget of the process: stores are opened and closed from any thread.
struct WholeFileBudget {
    std::mutex lock;
    std::size_t bytes = PkPageCache::kWholeFileBudget;
    // The sum of the m_budgetShare of the caches. It can exceed `bytes` after the budget was
    // lowered.
    std::size_t held = 0;
};

WholeFileBudget& Budget()
{
    static WholeFileBudget budget;
    return budget;
}

// The buffer of the image dropped last in the process, kept for the next one. Never destroyed: caches
// held by other static objects may drop their images at exit, after this one would be gone.
struct SpareImage {
    std::mutex lock;
    std::uint8_t* data = nullptr;
    std::size_t capacity = 0;
};

SpareImage& Spare()
{
    static auto* spare = new SpareImage;
    return *spare;
}

}  // namespace

// At least one page is allowed, so a full cache has an oldest page to evict. m_ownMaxPages keeps
// the limit that ReleaseWholeFile goes back to.
PkPageCache::PkPageCache(std::size_t maxPages)
    : m_maxPages(std::max<std::size_t>(maxPages, 1)),
      m_ownMaxPages(m_maxPages),
      m_buckets(std::make_unique<Page*[]>(kBucketCount))
{
}

bool PkPageCache::HoldWholeFile(std::size_t mostPages)
{
    // Rounded up: a file one byte longer than three pages needs four.
    const auto filePages = static_cast<std::size_t>((std::max<std::int64_t>(m_fileSize, 0) + kPageBytes - 1) / kPageBytes);
    if (filePages <= m_maxPages)
        return true;
    if (filePages > mostPages)
        return false;
    // Charges only what is not yet held. A file that grew from 10 to 12 pages since the last
    // successful call costs two pages more. The subtraction cannot wrap, because an earlier share
    // covers at most m_maxPages pages.
    const std::size_t more = filePages * kPageBytes - m_budgetShare;
    WholeFileBudget& budget = Budget();
    const std::lock_guard<std::mutex> held(budget.lock);
    // The first test catches a budget lowered below what is held, where the subtraction would
    // wrap. Subtracting instead of adding also keeps a large `more` from overflowing.
    if (budget.held > budget.bytes || more > budget.bytes - budget.held)
        return false;
    budget.held += more;
    m_budgetShare += more;
    m_maxPages = filePages;
    return true;
}

// Tells whether the limit covers the file, not whether its pages have been read.
bool PkPageCache::HoldsWholeFile() const
{
    return std::int64_t(m_maxPages) * std::int64_t(kPageBytes) >= m_fileSize;
}

void PkPageCache::ReleaseWholeFile()
{
    // The pages go first, since there may be more of them than the restored limit allows. Changed
    // pages are lost here, so a caller that wants them must call FlushAll before.
    Clear();
    m_maxPages = m_ownMaxPages;
    if (m_budgetShare == 0)
        return;
    WholeFileBudget& budget = Budget();
    const std::lock_guard<std::mutex> held(budget.lock);
    budget.held -= m_budgetShare;
    m_budgetShare = 0;
}

// Returns the former budget. Shares already granted stay with their caches; only later requests
// are measured against the new value.
std::size_t PkPageCache::SetWholeFileBudget(std::size_t bytes)
{
    WholeFileBudget& budget = Budget();
    const std::lock_guard<std::mutex> held(budget.lock);
    return std::exchange(budget.bytes, bytes);
}

std::size_t PkPageCache::WholeFileBytesHeld()
{
    WholeFileBudget& budget = Budget();
    const std::lock_guard<std::mutex> held(budget.lock);
    return budget.held;
}

PkPageCache::~PkPageCache()
{
    ReleaseWholeFile();
}

PkPageCache::Page* PkPageCache::Find(std::uint32_t number) const
{
    for (Page* page = m_buckets[number % kBucketCount]; page; page = page->hashNext) {
        if (page->Number() == number)
            return page;
    }
    return nullptr;
}

void PkPageCache::HashInsert(Page* page)
{
    Page*& head = m_buckets[page->Number() % kBucketCount];
    page->hashNext = head;
    head = page;
}

// Follows the address of each link, so the head of the chain needs no case of its own. The bucket
// comes from the page's number, so this must run before the page is given a new one.
void PkPageCache::HashRemove(Page* page)
{
    for (Page** link = &m_buckets[page->Number() % kBucketCount]; *link; link = &(*link)->hashNext) {
        if (*link == page) {
            *link = page->hashNext;
            return;
        }
    }
}

// A missing neighbour means the page is at that end of the ring, and then m_oldest or m_newest is
// moved instead.
void PkPageCache::RingRemove(Page* page)
{
    (page->older ? page->older->newer : m_oldest) = page->newer;
    (page->newer ? page->newer->older : m_newest) = page->older;
    page->older = page->newer = nullptr;
}

void PkPageCache::RingAppend(Page* page)
{
    page->older = m_newest;
    page->newer = nullptr;
    (m_newest ? m_newest->newer : m_oldest) = page;
    m_newest = page;
}

// The page returned belongs to the cache and may be evicted by the next call, so it must not be
// kept across calls.
PkPageCache::Page* PkPageCache::GetPage(PkFile& file, std::uint32_t number)
{
    // Consecutive small accesses often hit the same page, which is already newest and needs
    // neither the hash nor a move.
    if (m_newest && m_newest->Number() == number)
        return m_newest;
    if (Page* found = Find(number)) {
        RingRemove(found);
        RingAppend(found);
        return found;
    }
    // Worked out before FreePage, which overwrites m_lastMiss. A miss on page 8 right after one on
    // page 7 counts as a scan.
    const bool scanning = !file.IsWritable() && m_lastMiss == std::int64_t(number) - 1;
    Page* page = FreePage(file, number);
    if (!page)
        return nullptr;
    // The low bit marks a changed page and the rest is the number: page 5 is 10 when clean and 11
    // when changed.
    page->word = number << 1;
    if (!Load(file, *page, scanning)) {
        // FreePage returned the page counted but in neither the hash nor the ring, so freeing it
        // and lowering the count is all the undoing needed.
        Destroy(page);
        --m_count;
        return nullptr;
    }
    HashInsert(page);
    RingAppend(page);
    return page;
}

PkPageCache::Page* PkPageCache::FreePage(PkFile& file, std::uint32_t number)
{
    const bool wholeFile = std::int64_t(m_maxPages) * std::int64_t(kPageBytes) >= m_fileSize;
    // A scan through a read-only file larger than the cache reuses the page two behind, even while
    // there is room: a miss on 10 after 9 takes the buffer of 8. A long scan thus does not push
    // out the other pages. The test for 2 keeps `number - 2` from wrapping.
    const bool scanning = !file.IsWritable() && !wholeFile && number >= 2 && m_lastMiss == std::int64_t(number) - 1;
    m_lastMiss = number;
    Page* page = scanning ? Find(number - 2) : nullptr;
    if (!page && m_count < m_maxPages) {
        ++m_count;
        return new Page{nullptr, nullptr, nullptr, new std::uint8_t[kPageBytes], 0};
    }
    if (!page) {
        page = m_oldest;
        // A dirty page of a read-only file is dropped: nothing of it can reach the file.
        if (page->IsDirty() && file.IsWritable() && !WriteBack(file, *page))
            return nullptr;
    }
    // The page still carries its old number here, which HashRemove needs. When a write-back failed
    // above, the page was left linked and still marked changed.
    HashRemove(page);
    RingRemove(page);
    return page;
}

void PkPageCache::Destroy(Page* page)
{
    delete[] page->data;
    delete page;
}

bool PkPageCache::Load(PkFile& file, Page& page, bool scanning)
{
    const std::int64_t number = page.Number();
    const std::int64_t start = number * std::int64_t(kPageBytes);
    std::size_t present = 0;
    if (start < m_fileSize)
        present = static_cast<std::size_t>(std::min<std::int64_t>(kPageBytes, m_fileSize - start));
    // The buffer may hold another page's bytes, so whatever lies past the end of the file is
    // cleared. A page wholly past the end is all zeros and needs no read.
    std::memset(page.data + present, 0, kPageBytes - present);
    if (present == 0)
        return true;
    // The window serves read-only files alone, because a write-back to the file would leave its
    // copy out of date.
    const bool inWindow = !file.IsWritable() && number >= m_aheadFirst && number < m_aheadFirst + std::int64_t(m_aheadPages);
    // When reading ahead fails, the single page is still tried on its own.
    if (!inWindow && !(scanning && ReadAhead(file, page.Number())))
        return file.Read(start, page.data, present);
    // With a window starting at page 40, page 43 is copied from three pages in. After a fresh
    // ReadAhead the offset is 0.
    std::memcpy(page.data, m_ahead.get() + std::size_t(number - m_aheadFirst) * kPageBytes, present);
    return true;
}

bool PkPageCache::ReadAhead(PkFile& file, std::uint32_t number)
{
    // The window is emptied first, because a read that fails may already have overwritten part of
    // the buffer.
    m_aheadPages = 0;
    const std::int64_t start = std::int64_t(number) * std::int64_t(kPageBytes);
    const std::int64_t bytes = std::min<std::int64_t>(std::int64_t(kReadAheadPages * kPageBytes), m_fileSize - start);
    if (bytes <= 0)
        return false;
    if (!m_ahead)
        m_ahead = std::make_unique<std::uint8_t[]>(kReadAheadPages * kPageBytes);
    if (!file.Read(start, m_ahead.get(), static_cast<std::size_t>(bytes)))
        return false;
    m_aheadFirst = number;
    // A partial last page counts as a page; Load copies only the bytes the file has of it.
    m_aheadPages = static_cast<std::size_t>((bytes + std::int64_t(kPageBytes) - 1) / std::int64_t(kPageBytes));
    return true;
}

bool PkPageCache::WriteBack(PkFile& file, Page& page)
{
    const std::int64_t start = std::int64_t(page.Number()) * std::int64_t(kPageBytes);
    // Whole pages are written, so the file can grow to a page boundary. The mark is cleared only
    // after success, so a failed page can be tried again.
    if (!file.Write(start, page.data, kPageBytes))
        return false;
    page.word &= ~1u;
    m_fileSize = std::max<std::int64_t>(m_fileSize, start + std::int64_t(kPageBytes));
    return true;
}

// Walks the pages of [position, position + n): copy(page, offset in the page, offset in the buffer, bytes).
template <class Copy>
std::int64_t PkPageCache::Transfer(PkFile& file, std::int64_t position, std::size_t n, Copy copy)
{
    if (position < 0)
        return -1;
    for (std::size_t done = 0; done < n;) {
        Page* page = GetPage(file, static_cast<std::uint32_t>(position / std::int64_t(kPageBytes)));
        if (!page)
            return -1;
        const auto offset = static_cast<std::size_t>(position % std::int64_t(kPageBytes));
        // A span that starts 10 bytes before a page boundary has a first piece of at most 10
        // bytes, and the next piece starts at offset 0. If a later page fails, the earlier pieces
        // have already been copied.
        const std::size_t piece = std::min(n - done, kPageBytes - offset);
        copy(*page, offset, done, piece);
        position += std::int64_t(piece);
        done += piece;
    }
    return position;
}

std::int64_t PkPageCache::ReadSpan(PkFile& file, std::int64_t position, void* buffer, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    return Transfer(file, position, n, [out](Page& page, std::size_t offset, std::size_t at, std::size_t piece) {
        std::memcpy(out + at, page.data + offset, piece);
    });
}

std::int64_t PkPageCache::ReadImageEdge(std::int64_t position, void* buffer, std::size_t n) const
{
    if (position < 0)
        return -1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Bytes past the image read as zeros, as Load gives them. With an image of 100 bytes, 30 bytes
    // from position 90 are 10 copied and 20 zeros, and the answer is 120.
    const std::size_t present =
        std::uint64_t(position) < m_imageBytes ? std::min(n, m_imageBytes - std::size_t(position)) : 0;
    if (present != 0)
        std::memcpy(out, m_image.get() + position, present);
    std::memset(out + present, 0, n - present);
    return position + std::int64_t(n);
}

void PkPageCache::FreeImage::operator()(std::uint8_t* image) const
{
    // Kept whatever its size (at most the whole-file budget): the next open of a large design then reads
    // into pages already present instead of faulting in and clearing fresh ones, which on a virtual machine
    // costs more than the read itself.
    SpareImage& spare = Spare();
    std::uint8_t* dropped = image;
    {
        const std::lock_guard<std::mutex> held(spare.lock);
        // The newest buffer becomes the spare and the former spare is freed after the lock is
        // released, so other threads do not wait for the free.
        std::swap(dropped, spare.data);
        spare.capacity = capacity;
    }
    std::free(dropped);
}

bool PkPageCache::LoadImage(PkFile& file)
{
    // An image does not record which bytes changed, so a writable file has to use pages.
    if (file.IsWritable() || m_fileSize <= 0 || !HoldsWholeFile())
        return false;
    const auto bytes = static_cast<std::size_t>(m_fileSize);
    std::unique_ptr<std::uint8_t[], FreeImage> image(nullptr, FreeImage{bytes});
    SpareImage& spare = Spare();
    std::uint8_t* tooLarge = nullptr;   // a spare more than twice this image: freed before fresh memory is taken
    {
        const std::lock_guard<std::mutex> held(spare.lock);
        // For an image of 100 MB, a spare of 150 MB is reused and one of 300 MB is freed. One of
        // 60 MB is left where it is. The reused buffer keeps its real capacity, which later
        // decisions rely on.
        if (spare.data != nullptr && spare.capacity >= bytes && spare.capacity / 2 <= bytes) {
            image = std::unique_ptr<std::uint8_t[], FreeImage>(std::exchange(spare.data, nullptr), FreeImage{spare.capacity});
            spare.capacity = 0;
        } else if (spare.data != nullptr && spare.capacity > bytes) {
            tooLarge = std::exchange(spare.data, nullptr);
            spare.capacity = 0;
        }
    }
    std::free(tooLarge);
    if (!image && bytes >= kHugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment: 5 MB becomes 6 MB.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        image = std::unique_ptr<std::uint8_t[], FreeImage>(static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded)),
                                                            FreeImage{rounded});
        if (image)
            madvise(image.get(), rounded, MADV_HUGEPAGE);   // only advice: without huge pages it works the same
    } else if (!image) {
        image.reset(static_cast<std::uint8_t*>(std::malloc(bytes)));
    }
    // The cached pages are still untouched here, so after a failure the cache goes on with them. A
    // buffer already obtained becomes the spare.
    if (!image || !file.ReadFromStart(image.get(), bytes))
        return false;
    // Clear also drops m_image, so it has to come before the new image is moved in.
    Clear();
    m_image = std::move(image);
    m_imageBytes = bytes;
    return true;
}

// Turns the image into ordinary pages, in file order, so page 0 becomes the oldest. Their number
// fits the limit because LoadImage required that. The emptied buffer becomes the spare on return.
void PkPageCache::SpillImage()
{
    std::unique_ptr<std::uint8_t[], FreeImage> image = std::move(m_image);
    const std::size_t bytes = std::exchange(m_imageBytes, 0);
    for (std::size_t start = 0; start < bytes; start += kPageBytes) {
        const std::size_t present = std::min(kPageBytes, bytes - start);
        auto* page = new Page{nullptr, nullptr, nullptr, new std::uint8_t[kPageBytes],
                              static_cast<std::uint32_t>(start / kPageBytes) << 1};
        std::memcpy(page->data, image.get() + start, present);
        std::memset(page->data + present, 0, kPageBytes - present);
        HashInsert(page);
        RingAppend(page);
        ++m_count;
    }
}

std::int64_t PkPageCache::Write(PkFile& file, std::int64_t position, const void* buffer, std::size_t n)
{
    if (m_image) {
        // A read-only file: like a dirty page of it, the bytes stay in memory and never reach the file.
        if (position >= 0 && std::uint64_t(position) + n <= m_imageBytes) {
            std::memcpy(m_image.get() + position, buffer, n);
            return position + std::int64_t(n);
        }
        // The image cannot grow, so a write reaching past its end changes over to pages, which
        // can.
        SpillImage();
    }
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    return Transfer(file, position, n, [in](Page& page, std::size_t offset, std::size_t at, std::size_t piece) {
        std::memcpy(page.data + offset, in + at, piece);
        // GetPage has loaded the page first, so a write to part of it keeps the other bytes.
        page.word |= 1u;
    });
}

bool PkPageCache::FlushAll(PkFile& file)
{
    if (!file.IsWritable())
        return true;
    bool written = true;
    for (Page* page = m_oldest; page; page = page->newer) {
        // A failed page does not stop the rest. It stays marked, so another call tries it again.
        if (page->IsDirty() && !WriteBack(file, *page))
            written = false;
    }
    return written;
}

void PkPageCache::Clear()
{
    for (Page* page = m_oldest; page;) {
        // Read before the page is freed.
        Page* newer = page->newer;
        Destroy(page);
        page = newer;
    }
    m_oldest = m_newest = nullptr;
    m_count = 0;
    // Not -1, which would make a first miss on page 0 look like the continuation of a scan.
    m_lastMiss = -2;
    m_aheadPages = 0;
    m_image.reset();
    m_imageBytes = 0;
    std::fill_n(m_buckets.get(), kBucketCount, nullptr);
}

std::vector<std::uint32_t> PkPageCache::PagesByUse() const
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(m_count);
    for (const Page* page = m_oldest; page; page = page->newer)
        numbers.push_back(page->Number());
    return numbers;
}

// Returns an empty string when the ring, the hash and the count agree, else the first disagreement
// found.
std::string PkPageCache::Check() const
{
    if (m_count > m_maxPages)
        return "more pages than the limit";
    std::unordered_set<const Page*> inRing;
    std::unordered_set<std::uint32_t> numbers;
    const Page* older = nullptr;
    for (const Page* page = m_oldest; page; older = page, page = page->newer) {
        // Stops the walk when a damaged link forms a loop; the count in the hash walk below does
        // the same.
        if (inRing.size() == m_count)
            return "the ring holds more pages than are counted";
        if (page->older != older)
            return "broken ring link at page " + std::to_string(page->Number());
        if (!page->data)
            return "page " + std::to_string(page->Number()) + " has no buffer";
        if (!numbers.insert(page->Number()).second)
            return "page " + std::to_string(page->Number()) + " is cached twice";
        inRing.insert(page);
    }
    if (older != m_newest || inRing.size() != m_count)
        return "the ring does not end at the newest page, or misses counted pages";
    std::size_t hashed = 0;
    for (std::size_t bucket = 0; bucket < kBucketCount; ++bucket) {
        for (const Page* page = m_buckets[bucket]; page; page = page->hashNext) {
            if (++hashed > m_count)
                return "the hash holds more pages than are counted";
            if (page->Number() % kBucketCount != bucket)
                return "page " + std::to_string(page->Number()) + " is in the wrong bucket";
            if (!inRing.count(page))
                return "page " + std::to_string(page->Number()) + " is hashed but not in the ring";
        }
    }
    // The hashed pages were all found in the ring, so a lower count means that some page of the
    // ring cannot be found by number.
    return hashed == m_count ? std::string() : "pages of the ring missing from the hash";
}
