// The page cache of a database file: see pk_page_cache.h.
#include "objectdb/pk_page_cache.h"

#include <algorithm>
#include <cstring>

PkPageCache::Page* PkPageCache::GetPage(PkFile& file, std::uint32_t number)
{
    // Records are small and read field by field: most look-ups ask for the page used last.
    if (!m_pages.empty() && m_pages.back().number == number)
        return &m_pages.back();
    if (auto found = m_index.find(number); found != m_index.end()) {
        m_pages.splice(m_pages.end(), m_pages, found->second);
        return &m_pages.back();
    }
    if (m_pages.size() < m_maxPages) {
        Page page{number, false, std::make_unique<std::uint8_t[]>(kPageBytes)};
        if (!Load(file, page))
            return nullptr;
        m_pages.push_back(std::move(page));
    } else {
        Page& oldest = m_pages.front();
        // A dirty page of a read-only file is dropped: nothing of it can reach the file.
        if (oldest.dirty && file.IsWritable() && !WriteBack(file, oldest))
            return nullptr;
        m_index.erase(oldest.number);
        oldest.number = number;
        oldest.dirty = false;
        if (!Load(file, oldest)) {
            m_pages.pop_front();
            return nullptr;
        }
        m_pages.splice(m_pages.end(), m_pages, m_pages.begin());
    }
    m_index[number] = std::prev(m_pages.end());
    return &m_pages.back();
}

bool PkPageCache::Load(PkFile& file, Page& page)
{
    const std::int64_t start = std::int64_t(page.number) * kPageBytes;
    std::size_t present = 0;
    if (start < m_fileSize)
        present = static_cast<std::size_t>(std::min<std::int64_t>(kPageBytes, m_fileSize - start));
    std::memset(page.data.get() + present, 0, kPageBytes - present);
    return present == 0 || file.Read(start, page.data.get(), present);
}

bool PkPageCache::WriteBack(PkFile& file, Page& page)
{
    const std::int64_t start = std::int64_t(page.number) * kPageBytes;
    if (!file.Write(start, page.data.get(), kPageBytes))
        return false;
    page.dirty = false;
    m_fileSize = std::max<std::int64_t>(m_fileSize, start + std::int64_t(kPageBytes));
    return true;
}

// Walks the pages of [position, position + n): copy(page, offset in the page, offset in the buffer, bytes).
template <class Copy>
std::int64_t PkPageCache::Transfer(PkFile& file, std::int64_t position, std::size_t n, Copy copy)
{
    for (std::size_t done = 0; done < n;) {
        Page* page = GetPage(file, static_cast<std::uint32_t>(position / kPageBytes));
        if (!page)
            return -1;
        const auto offset = static_cast<std::size_t>(position % kPageBytes);
        const std::size_t piece = std::min(n - done, kPageBytes - offset);
        copy(*page, offset, done, piece);
        position += std::int64_t(piece);
        done += piece;
    }
    return position;
}

std::int64_t PkPageCache::Read(PkFile& file, std::int64_t position, void* buffer, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    return Transfer(file, position, n, [out](Page& page, std::size_t offset, std::size_t at, std::size_t piece) {
        std::memcpy(out + at, page.data.get() + offset, piece);
    });
}

std::int64_t PkPageCache::Write(PkFile& file, std::int64_t position, const void* buffer, std::size_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    return Transfer(file, position, n, [in](Page& page, std::size_t offset, std::size_t at, std::size_t piece) {
        std::memcpy(page.data.get() + offset, in + at, piece);
        page.dirty = true;
    });
}

bool PkPageCache::FlushAll(PkFile& file)
{
    if (!file.IsWritable())
        return true;
    bool written = true;
    for (Page& page : m_pages) {
        if (page.dirty && !WriteBack(file, page))
            written = false;
    }
    return written;
}

void PkPageCache::Clear()
{
    m_pages.clear();
    m_index.clear();
}

std::vector<std::uint32_t> PkPageCache::PagesByUse() const
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(m_pages.size());
    for (const Page& page : m_pages)
        numbers.push_back(page.number);
    return numbers;
}
