// PkPageCache: the 8 KB pages of one database file that the file store reads and writes through, at most
// 1024 of them (8 MB), recycled in least-recently-used order. Dirty pages are written back whole, so after a
// flush the file length is a multiple of 8192. The cache knows the file's length (set at open and grown by
// its own writes) and reads only bytes that exist: a failed read or write is a real failure and is answered
// -1, never a page of zeros.
#pragma once

#include "objectdb/pk_file.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class PkPageCache {
public:
    static constexpr std::size_t kPageBytes = 8192;
    static constexpr std::size_t kDefaultMaxPages = 1024;

    explicit PkPageCache(std::size_t maxPages = kDefaultMaxPages) : m_maxPages(maxPages) {}

    // Copy n bytes between the file (through the pages) and a buffer; the position after the last byte, or
    // -1 when a page could not be read, or a dirty page could not be written back to make room.
    std::int64_t Read(PkFile& file, std::int64_t position, void* buffer, std::size_t n);
    std::int64_t Write(PkFile& file, std::int64_t position, const void* buffer, std::size_t n);
    // Writes every dirty page back when the file is open for writing; false when a write failed (the page
    // stays dirty).
    bool FlushAll(PkFile& file);
    // Forgets every page without writing it.
    void Clear();

    void SetFileSize(std::int64_t size) { m_fileSize = size; }
    std::int64_t FileSize() const { return m_fileSize; }
    std::size_t PageCount() const { return m_pages.size(); }
    // Cached page numbers, least recently used first.
    std::vector<std::uint32_t> PagesByUse() const;

private:
    struct Page {
        std::uint32_t number;
        bool dirty = false;
        std::unique_ptr<std::uint8_t[]> data;
    };
    using PageList = std::list<Page>;

    Page* GetPage(PkFile& file, std::uint32_t number);
    template <class Copy>
    std::int64_t Transfer(PkFile& file, std::int64_t position, std::size_t n, Copy copy);
    bool Load(PkFile& file, Page& page);
    bool WriteBack(PkFile& file, Page& page);

    std::size_t m_maxPages;
    std::int64_t m_fileSize = 0;
    PageList m_pages;   // least recently used first
    std::unordered_map<std::uint32_t, PageList::iterator> m_index;
};
