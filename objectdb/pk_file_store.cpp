// The file store's header, record access and life cycle: see pk_file_store.h. Allocation and the free lists
// are in pk_file_store_alloc.cpp, the invariant checker in pk_file_store_check.cpp.
#include "objectdb/pk_file_store.h"

#include "objectdb/pk_error.h"
#include "objectdb/pk_swap.h"

#include <cstring>

namespace {

// Opens, checks and closes a database file and gives bounds-checked access to its bytes through
// the page cache. Words are kept big-endian in the file and pass through ReadWords and WriteWords,
// which rest on ReadBytes and WriteBytes. A value that cannot be right goes to Corrupt, which
// marks the store damaged and raises; from then on WriteBytes refuses, and Close skips the flush
// and answers false. Create and Open clear the mark for the next file.
constexpr std::uint32_t kTableFlagsOffset = 8;

}  // namespace

void PkFileStore::Corrupt(std::int32_t code, PkFaultSite site, PkSourceLocation where)
{
    // Marked before the raise, so that writes stay refused even when a caller catches the
    // exception and carries on.
    MarkDamaged(code);
    PkRaise(code, site, nullptr, where);
}

void PkFileStore::RequireIntact()
{
    if (IsDamaged())
        PkRaise(m_damageCode, {}, "the database is damaged: nothing more is written to it");
}

bool PkFileStore::Create(const char* path, std::uint32_t mode, bool exclusive)
{
    m_damageCode = -1;
    if (!m_file.Open(path, exclusive ? kPkOpenCreateNew : kPkOpenCreateReplace, mode)) {
        PkSetLastError(m_file.LastError());
        return false;
    }
    // Flag word 19 keeps an existing file's bytes; an older, longer database would leave its tail behind.
    if (!m_file.SetSize(0)) {
        PkSetLastError(m_file.LastError());
        m_file.Close();
        return false;
    }
    // Pages of a file used earlier through this store must not answer for the new one.
    m_cache.ReleaseWholeFile();
    m_cache.SetFileSize(0);
    m_header[kWordMagic] = kMagic;
    m_header[kWordReserved] = 0;
    // Filled in before WriteHeader, whose writes are checked against the area end like all others
    // made through WriteBytes.
    m_header[kWordAreaEnd] = kFirstBlock;
    m_header[kWordFreeTable] = kNone;
    m_header[kWordDirectory] = kNone;
    m_header[kWordLeftTag] = kNone;
    WriteHeader();
    InitFreeList();
    return true;
}

bool PkFileStore::Open(const char* path, bool writable)
{
    m_damageCode = -1;
    if (!m_file.Open(path, writable ? kPkOpenExisting : kPkOpenReadOnlyShared, 0666)) {
        PkSetLastError(m_file.LastError());
        return false;
    }
    m_cache.ReleaseWholeFile();
    try {
        if (ReadHeader()) {
            // Only a writer has its free lists checked here. A reader instead tries to hold the
            // whole file in memory, and when HoldWholeFile declines, the open still succeeds
            // without the image.
            if (writable)
                CheckFreeLists();
            else if (m_cache.HoldWholeFile(kReadOnlyCachePages))
                m_cache.LoadImage(m_file);
            return true;
        }
    } catch (const PkException&) {
        // The fault is recorded (PkLastFault); the file is refused like a file of no database.
    }
    // Reached both when ReadHeader answers false and when a fault was caught, so both end with the
    // same code. That code is set after the file is closed, so it is the one left in the error
    // word.
    m_cache.ReleaseWholeFile();
    m_file.Close();
    PkSetLastError(kPkErrNotDatabase);
    return false;
}

bool PkFileStore::Reload()
{
    // Drops cached pages first, so the header is read from the file as it is now.
    m_cache.Clear();
    try {
        return ReadHeader();
    } catch (const PkException&) {
        // Corrupt has already marked the store damaged by now, so later writes raise. A file that
        // is too short or lacks the magic word also gives false, but leaves no mark.
        return false;
    }
}

// Reads and checks the header; false (no fault) when the file is too short or has no magic word.
bool PkFileStore::ReadHeader()
{
    const std::int64_t size = m_file.GetSize();
    if (size < 0)
        Corrupt(kPkFaultFileSize, 0);
    // The cache gets the size before the first read through it.
    m_cache.SetFileSize(size);
    if (size < kHeaderBytes)
        return false;
    std::uint8_t bytes[kHeaderBytes];
    if (m_cache.Read(m_file, 0, bytes, sizeof bytes) < 0)
        Corrupt(kPkFaultFileSize, 0);
    for (int i = 0; i < 6; ++i)
        m_header[i] = PkReadBe32(bytes + 4 * i);
    if (m_header[kWordMagic] != kMagic && m_header[kWordMagic] != kOldMagic)
        return false;
    CheckHeader(size);
    return true;
}

void PkFileStore::CheckHeader(std::int64_t fileSize)
{
    const std::uint32_t end = AreaEnd();
    // An empty area, with its end equal to kFirstBlock, passes; otherwise the area must consist of
    // whole alignment units.
    if (end < kFirstBlock || (end - kFirstBlock) % kBlockAlign != 0)
        Corrupt(kPkFaultFreeBlock, 4 * kWordAreaEnd);
    // A file may be longer than its area, but never shorter.
    if (end > kMaxAreaEnd || end > fileSize)
        Corrupt(kPkFaultFileSize, 4 * kWordAreaEnd);
    const std::uint32_t table = m_header[kWordFreeTable];
    // kNone means that there is no table yet, as in the header Create writes, and is accepted; the
    // directory below is treated alike.
    if (table != kNone && !IsBlockStart(table))
        Corrupt(kPkFaultFreeBlock, 4 * kWordFreeTable);
    const std::uint32_t directory = m_header[kWordDirectory];
    if (directory != kNone && !IsPayloadPosition(directory))
        Corrupt(kPkFaultRodPosition, 4 * kWordDirectory);
}

void PkFileStore::WriteHeader()
{
    WriteWords(0, m_header, 6);
}

bool PkFileStore::Close()
{
    // A damaged store is not flushed, so its cached changes are not written by this call. The file
    // is closed in either case.
    const bool flushed = IsDamaged() || FlushCache();
    const bool closed = m_file.Close();
    m_cache.ReleaseWholeFile();
    return flushed && closed && !IsDamaged();
}

bool PkFileStore::FlushCache()
{
    if (!m_file.IsWritable())
        return true;
    const bool written = m_cache.FlushAll(m_file);
    // Flush stands first so that it runs even when some cached pages could not be written; the
    // answer is true only if both worked.
    return m_file.Flush() && written;
}

std::uint32_t PkFileStore::PayloadBytes(std::uint32_t payload, PkSourceLocation where)
{
    // Passing on the caller's place makes the fault name the code that supplied the position, not
    // this check.
    if (!IsPayloadPosition(payload))
        Corrupt(kPkFaultRodPosition, payload, where);
    const std::uint32_t tag = BlockTag(payload - 4);
    if (!(tag & kInUse))
        Corrupt(kPkFaultRodPosition, payload, where);
    // The tag's size covers the whole block with a 4-byte tag at each end: a block of 96 bytes has
    // a payload of 88.
    return (tag & ~kInUse) - 8;
}

const std::uint8_t* PkFileStore::ReadPayload(std::uint32_t payload, std::uint8_t* buffer, std::size_t capacity,
                                             std::uint32_t* bytes)
{
    if (!IsPayloadPosition(payload))
        Corrupt(kPkFaultRodPosition, payload);
    // Every block holds at least kBlockAlign bytes: read that much at once, the whole of a small image.
    const std::uint32_t start = payload - 4;
    std::uint8_t copy[kBlockAlign];
    const std::uint8_t* head = m_cache.ImageAt(start, kBlockAlign);
    if (head == nullptr) {
        ReadBytes(start, copy, sizeof copy);
        head = copy;
    }
    const std::uint32_t tag = PkReadBe32(head);
    const std::uint32_t size = tag & ~kInUse;
    // The sum is taken in 64 bits, since a damaged size near the 32-bit limit could otherwise wrap
    // round and pass.
    if (!(tag & kInUse) || size < kBlockAlign || size % kBlockAlign != 0 || std::uint64_t(start) + size > AreaEnd()) {
        *bytes = PayloadBytes(payload);   // the full check
        return nullptr;
    }
    *bytes = size - 8;
    // With an image the caller gets a pointer straight into it and the buffer is not touched, so
    // the pointer must not outlive the image.
    if (const std::uint8_t* image = m_cache.ImageAt(start, size)) {
        if (PkReadBe32(image + size - 4) != tag)   // the end tag
            Corrupt(kPkFaultFreeBlock, start + size - 4);
        return image + 4;
    }
    // The end tag is read into the buffer too, so 4 bytes more than the payload are needed: a
    // 64-byte block has 56 bytes of payload and takes a capacity of 60. On null, *bytes still
    // tells the caller the payload's length.
    if (size - 4 > capacity)
        return nullptr;   // a payload too long for the buffer
    std::memcpy(buffer, head + 4, kBlockAlign - 4);
    if (size > kBlockAlign)
        ReadBytes(start + kBlockAlign, buffer + kBlockAlign - 4, size - kBlockAlign);
    // The buffer starts 4 bytes into the block, so the tag at size - 4 of the block is at size - 8
    // here; for 64 bytes that is offset 56.
    if (PkReadBe32(buffer + size - 8) != tag)   // the end tag
        Corrupt(kPkFaultFreeBlock, start + size - 4);
    return buffer;
}

void PkFileStore::ReadBytes(std::int64_t position, void* buffer, std::size_t n)
{
    // The limit is the area end from the header, not the file size, so bytes behind the area
    // cannot be reached.
    if (position < 0 || position + std::int64_t(n) > std::int64_t(AreaEnd()))
        Corrupt(kPkFaultRodPosition, position);
    if (m_cache.Read(m_file, position, buffer, n) < 0)
        Corrupt(kPkFaultFileSize, position);
}

void PkFileStore::WriteBytes(std::int64_t position, const void* buffer, std::size_t n)
{
    // Reads make no such check, so a damaged store can still be read.
    RequireIntact();
    if (position < 0 || position + std::int64_t(n) > std::int64_t(AreaEnd()))
        Corrupt(kPkFaultRodPosition, position);
    // A failed write counts as damage as well: no further write is accepted and Close will answer
    // false.
    if (m_cache.Write(m_file, position, buffer, n) < 0)
        Corrupt(kPkFaultFileSize, position);
}

std::uint32_t PkFileStore::ReadWord(std::int64_t position)
{
    std::uint32_t word;
    ReadWords(position, &word, 1);
    return word;
}

void PkFileStore::WriteWord(std::int64_t position, std::uint32_t value) { WriteWords(position, &value, 1); }

void PkFileStore::ReadWords(std::int64_t position, std::uint32_t* words, std::size_t count)
{
    ReadBytes(position, words, count * 4);
    // Swapped in place, so the caller's array is the only buffer needed.
    PkSwapBytes(words, 4, count);
}

void PkFileStore::WriteWords(std::int64_t position, const std::uint32_t* words, std::size_t count)
{
    // Converted in a stack buffer, which leaves the caller's words unchanged for any count: 600
    // words go out as 256, 256 and 88.
    constexpr std::size_t kChunk = 256;
    std::uint8_t bytes[kChunk * 4];
    while (count > 0) {
        const std::size_t n = count < kChunk ? count : kChunk;
        for (std::size_t i = 0; i < n; ++i)
            PkWriteBe32(bytes + 4 * i, words[i]);
        WriteBytes(position, bytes, n * 4);
        position += std::int64_t(n) * 4;
        words += n;
        count -= n;
    }
}

void PkFileStore::SetDirectoryPos(std::uint32_t payload)
{
    // Set before WriteHeader, which writes all six words from m_header.
    m_header[kWordDirectory] = payload;
    WriteHeader();
}

void PkFileStore::BeginWrite()
{
    InitFreeList();
    const std::uint32_t at = TableStart() + kTableFlagsOffset;
    // Read first and written back with only bit 0 changed, so the other flags in the word survive.
    // The bit stays set until EndWrite.
    WriteWord(at, ReadWord(at) | 1u);
}

void PkFileStore::EndWrite()
{
    InitFreeList();
    const std::uint32_t at = TableStart() + kTableFlagsOffset;
    // Clears the bit that BeginWrite set, turning 5 into 4 for example. Neither method calls
    // FlushCache, so making the change durable is left to the caller.
    WriteWord(at, ReadWord(at) & ~1u);
}
