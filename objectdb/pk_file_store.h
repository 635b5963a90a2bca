// PkFileStore turns one database file into a heap of variable-size blocks with boundary tags and 36
// segregated free lists; every byte goes through the page cache. Byte table (all words big-endian u32):
//
//   header, offset 0, 24 bytes          block (fills the file from offset 24 to the end of the block area)
//    0  magic 0x008FC390 (old: ..8F)     +0        head tag: size | 0x80000000 while in use
//    4  reserved, 0                      +4        payload (size - 8 bytes); the block's "payload position"
//    8  end of the block area            +size-4   end tag, equal to the head tag
//   12  free-list table block, -1 none   size: a multiple of 32, at least 32. A free block keeps at +4 the
//   16  directory record payload, -1     block start of the next free block of its list, at +8 the previous
//   20  -1 (a left end tag for block 24)  (-1 at either end).
//
//   free-list table block (in use, 160 bytes): tag 0x800000A0, 1, write-in-progress word (bit 0), 36 list
//   heads (block starts, -1 empty), tag. List i holds sizes in [bound(i), bound(i+1)); list 35 all >= 10240.
//
// Every position read from the file is checked before use; a block or link that cannot be right raises
// PkException through Corrupt, which also marks the store damaged: a damaged store writes nothing more.
#pragma once

#include "objectdb/pk_exception.h"
#include "objectdb/pk_file.h"
#include "objectdb/pk_page_cache.h"
#include "objectdb/pk_swap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

class PkFileStore {
public:
    static constexpr std::uint32_t kMagic = 0x008FC390;
    static constexpr std::uint32_t kOldMagic = 0x008FC38F;
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kHeaderBytes = 24;
    static constexpr std::uint32_t kFirstBlock = 24;
    static constexpr std::uint32_t kInUse = 0x80000000;
    static constexpr std::uint32_t kBlockAlign = 32;
    static constexpr int kListCount = 36;
    static constexpr std::uint32_t kTableBytes = 160;
    static constexpr std::uint32_t kTableTag = kInUse | kTableBytes;
    // Positions in directory entries keep 31 bits, so the block area must end below 2 GB.
    static constexpr std::uint32_t kMaxAreaEnd = 0x7FFFFFE0;
    // A file opened read-only is cached whole up to this many pages (256 MB), while the process's shared
    // budget (PkPageCache::kWholeFileBudget) has room, so that each page is read from the disk once however
    // the objects refer to each other; the share is given back at close.
    static constexpr std::size_t kReadOnlyCachePages = 32768;

    // Header words, by their offset / 4.
    enum HeaderWord { kWordMagic, kWordReserved, kWordAreaEnd, kWordFreeTable, kWordDirectory, kWordLeftTag };

    explicit PkFileStore(PkFile& file, std::size_t cachePages = PkPageCache::kDefaultMaxPages)
        : m_file(file), m_cache(cachePages) {}
    PkFileStore(const PkFileStore&) = delete;
    PkFileStore& operator=(const PkFileStore&) = delete;

    // Creates (or, unless exclusive, replaces and truncates) the file: header and empty free-list table.
    // False with the store's last error set when the file cannot be made.
    bool Create(const char* path, std::uint32_t mode, bool exclusive);
    // Opens and checks the header (and, for writing, the free lists). False with last error 8 when the file is
    // no database or is damaged (PkLastFault then says what was found), else the file's own error.
    bool Open(const char* path, bool writable);
    // Flushes (unless damaged) and closes; false when anything failed or the store was damaged.
    bool Close();
    // Drops every cached page without writing and rereads the header.
    bool Reload();

    std::uint32_t Alloc(std::uint32_t size);
    std::uint32_t AllocBytes(std::uint32_t n) { return Alloc(BlockSizeFor(n)); }
    std::uint32_t Realloc(std::uint32_t payload, std::uint32_t n);
    void Free(std::uint32_t payload);
    void InitFreeList();
    void SetDirectoryPos(std::uint32_t payload);
    void BeginWrite();
    void EndWrite();
    // Writes the dirty pages and syncs the file; false when either failed.
    bool FlushCache();

    // The payload bytes of the in-use block at a payload position, after checking the block.
    std::uint32_t PayloadBytes(std::uint32_t payload, PkSourceLocation where = PkSourceLocation::Current());
    // The same check (the payload's bytes in *bytes), answering where the payload's bytes lie: in the page
    // cache's image of the file, else read into `buffer` when it holds at most `capacity` bytes (with the
    // block's end tag, which is checked from there: one read of the page cache instead of three); null
    // when the payload was not read.
    const std::uint8_t* ReadPayload(std::uint32_t payload, std::uint8_t* buffer, std::size_t capacity,
                                    std::uint32_t* bytes);
    // The payload of a sound block, where it lies in the page cache's image of the file (its bytes in
    // *bytes): the block's head tag in use, a size the area holds and an end tag equal to the head tag.
    // Null, nothing checked further and nothing raised, for a position that is no payload, a file not held
    // whole, or a block that is not sound: ReadPayload answers or reports those. Inline: every load of an
    // object of a file held whole reads its image through here.
    const std::uint8_t* SoundPayloadInImage(std::uint32_t payload, std::uint32_t* bytes) const
    {
        const std::uint32_t start = payload - 4;   // a payload under 4 wraps to a start past the bound below
        if (!IsOnBlockGrid(start))
            return nullptr;
        // The block must lie in the area and in the image: one bound for both (0 without an image).
        const std::uint64_t bound = std::min<std::uint64_t>(AreaEnd(), m_cache.ImageBytes());
        if (std::uint64_t(start) + kBlockAlign > bound)
            return nullptr;
        const std::uint8_t* head = m_cache.ImageData() + start;
        const std::uint32_t tag = PkReadBe32(head);
        const std::uint32_t size = tag & ~kInUse;
        if (!(tag & kInUse) || size < kBlockAlign || size % kBlockAlign != 0 || std::uint64_t(start) + size > bound)
            return nullptr;
        if (PkReadBe32(head + size - 4) != tag)
            return nullptr;
        *bytes = size - 8;
        return head + 4;
    }
    // Record access inside the block area, numbers converted from and to big-endian.
    void ReadBytes(std::int64_t position, void* buffer, std::size_t n);
    void WriteBytes(std::int64_t position, const void* buffer, std::size_t n);
    std::uint32_t ReadWord(std::int64_t position);
    void WriteWord(std::int64_t position, std::uint32_t value);
    void ReadWords(std::int64_t position, std::uint32_t* words, std::size_t count);
    void WriteWords(std::int64_t position, const std::uint32_t* words, std::size_t count);

    std::uint32_t Header(HeaderWord word) const { return m_header[word]; }
    std::uint32_t DirectoryPos() const { return m_header[kWordDirectory]; }
    std::uint32_t AreaEnd() const { return m_header[kWordAreaEnd]; }
    bool IsOldFormat() const { return m_header[kWordMagic] == kOldMagic; }
    bool IsBlockStart(std::uint32_t start) const
    {
        return IsOnBlockGrid(start) && std::uint64_t(start) + kBlockAlign <= AreaEnd();
    }
    // A payload before the first block's names a start off the grid; one under 4 wraps to a start past the area.
    bool IsPayloadPosition(std::uint32_t payload) const { return IsBlockStart(payload - 4); }

    bool IsDamaged() const { return m_damageCode >= 0; }
    // Stops all further writes (a write that failed half way must not reach the file).
    void MarkDamaged(std::int32_t code)
    {
        if (m_damageCode < 0)
            m_damageCode = code;
    }
    // Marks the store damaged and raises the fault.
    [[noreturn]] void Corrupt(std::int32_t code, PkFaultSite site,
                              PkSourceLocation where = PkSourceLocation::Current());
    [[noreturn]] void Corrupt(std::int32_t code, std::int64_t position,
                              PkSourceLocation where = PkSourceLocation::Current())
    {
        Corrupt(code, PkFaultSite{position, -1}, where);
    }

    // The invariant checker: every block of the area and every free list; empty when sound, else what is wrong.
    std::string Check();

    PkFile& File() { return m_file; }
    PkPageCache& Cache() { return m_cache; }

    static std::uint32_t BlockSizeFor(std::uint32_t payloadBytes) { return (payloadBytes + 39) / 32 * 32; }
    static int ListOf(std::uint32_t size);
    static std::uint32_t ListBound(int list);

private:
    // Blocks start at the first block and every kBlockAlign bytes after it. No start before the first block
    // is so aligned: start - kFirstBlock wraps to 2^32 less a distance below kBlockAlign, and 2^32 is a
    // multiple of kBlockAlign (a power of two), so the remainder is not 0. A start past the area is the
    // caller's to refuse.
    static bool IsOnBlockGrid(std::uint32_t start)
    {
        static_assert(kFirstBlock < kBlockAlign && (kBlockAlign & (kBlockAlign - 1)) == 0);
        return (start - kFirstBlock) % kBlockAlign == 0;
    }
    bool ReadHeader();
    void CheckHeader(std::int64_t fileSize);
    void WriteHeader();
    void RequireIntact();
    void CheckFreeLists();

    // Free-list machinery (pk_file_store_alloc.cpp).
    std::uint32_t BlockTag(std::uint32_t start);
    void WriteTags(std::uint32_t start, std::uint32_t tag);
    std::uint32_t ListHead(int list);
    void SetListHead(int list, std::uint32_t start);
    void Unlink(std::uint32_t start);
    void Insert(std::uint32_t start);
    std::uint32_t Append(std::uint32_t size);
    void MakeTable();
    void ConvertOldList(std::uint32_t first);
    std::uint32_t TableStart();

    PkFile& m_file;
    PkPageCache m_cache;
    std::uint32_t m_header[6] = {};
    std::int32_t m_damageCode = -1;   // the fault that damaged the store, -1 while sound
};
