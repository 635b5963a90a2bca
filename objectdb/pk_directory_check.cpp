// The open's check of the stored images (PkDirectory::CheckImages, pk_directory.h).
//
// Every image that the directory names must be a block of its own: a block in use of the block area,
// whose header is sound, that is neither one of the store's own tables (the free-list table, the
// directory record, the rod table record, page and block records, the root table and its name records)
// nor the image of another entry. A walk of a design loads only the objects it can reach, so a damaged
// image of any other object would otherwise stay unseen, and an image moved onto a table would load the
// table's bytes as an object.
//
// How: one pass over the block area from its first block, hopping from head tag to head tag where the
// page cache holds the whole file, else in large pieces read straight from the file (about the cost of
// reading the file once), marks where blocks in use start. Tables, then images, then take their block
// start; a start that is no block in use, or that was taken already, is damage. The map holds one bit per
// 32-byte slot of the area, whose end the header check has bounded by the file's size.
#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"
#include "objectdb/pk_mem_heap.h"
#include "objectdb/pk_swap.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint32_t kPieceBytes = 64 * 1024;   // a multiple of 8: a head tag never spans two pieces
constexpr std::uint32_t kScanAhead = 4096;          // how far ahead of the walk the scan asks for lines
constexpr std::uint32_t kScanBatch = 1024;          // the scan asks for lines this many bytes at a time

// Working memory of the check, from the database's own heap: the pages the loads that follow take anyway.
// Taken from the process allocator instead, blocks freed at every open would change how that allocator
// hands memory to the loads (and cost them fresh pages).
class PkCheckMemory {
public:
    PkCheckMemory(PkDatabase* database, std::size_t bytes)
        : m_heap(database->Heap()), m_block(m_heap->Alloc(bytes))
    {
        if (m_block == nullptr)
            PkRaise(kPkFaultRodTable, PkFaultSite{}, "no memory to check the images");
    }
    ~PkCheckMemory() { m_heap->Free(m_block); }
    PkCheckMemory(const PkCheckMemory&) = delete;
    PkCheckMemory& operator=(const PkCheckMemory&) = delete;

    template <class T>
    T* As() const { return static_cast<T*>(m_block); }

private:
    PkMemHeap* m_heap;
    void* m_block;
};

// One bit per 32-byte slot of the block area.
class PkSlotBits {
public:
    PkSlotBits(PkDatabase* database, std::uint32_t areaEnd)
        : m_memory(database, WordCount(areaEnd) * sizeof(std::uint64_t)), m_words(m_memory.As<std::uint64_t>())
    {
        std::fill(m_words, m_words + WordCount(areaEnd), std::uint64_t{0});
    }

    void Set(std::uint32_t start) { m_words[SlotOf(start) / 64] |= Bit(start); }
    bool Has(std::uint32_t start) const { return (m_words[SlotOf(start) / 64] & Bit(start)) != 0; }
    // Clears the bit; false when it was clear already.
    bool Take(std::uint32_t start)
    {
        std::uint64_t& word = m_words[SlotOf(start) / 64];
        const bool had = (word & Bit(start)) != 0;
        word &= ~Bit(start);
        return had;
    }

private:
    static std::size_t WordCount(std::uint32_t areaEnd) { return (SlotOf(areaEnd) + 63) / 64 + 1; }
    static std::size_t SlotOf(std::uint32_t start)
    {
        return (start - PkFileStore::kFirstBlock) / PkFileStore::kBlockAlign;
    }
    static std::uint64_t Bit(std::uint32_t start) { return std::uint64_t(1) << (SlotOf(start) % 64); }

    PkCheckMemory m_memory;
    std::uint64_t* m_words;
};

// Walks the block area by its head tags. Answers the start of the first block whose head tag cannot be
// right (a size below 32, not a multiple of 32, or running past the area), or kNone when every one is.
// Sets the start of every block in use in `starts`. A file that the page cache holds whole (a read-only
// open) is walked where it lies, in one piece; any other is read from the file in pieces.
std::uint32_t ScanBlocks(PkDatabase* database, PkSlotBits& starts)
{
    PkFileStore& store = *database->Store();
    const std::uint32_t end = store.AreaEnd();
    const std::uint8_t* piece = store.Cache().ImageAt(0, end);
    std::uint32_t pieceStart = 0;
    std::uint32_t pieceEnd = piece != nullptr ? end : 0;
    std::optional<PkCheckMemory> memory;   // the pieces read from the file
    std::uint32_t asked = PkFileStore::kFirstBlock;   // the walk has asked for the lines before this one
    std::uint32_t askAgain = PkFileStore::kFirstBlock;   // the walk asks for more lines from this start on
    if (piece == nullptr)
        memory.emplace(database, std::min(kPieceBytes, end));   // no more than the file holds
    for (std::uint32_t start = PkFileStore::kFirstBlock; start < end;) {
        if (start >= pieceEnd) {
            pieceStart = start / kPieceBytes * kPieceBytes;
            pieceEnd = std::min(pieceStart + kPieceBytes, end);
            std::uint8_t* buffer = memory->As<std::uint8_t>();
            if (!store.File().Read(pieceStart, buffer, pieceEnd - pieceStart))
                store.Corrupt(kPkFaultFileSize, pieceStart);
            piece = buffer;
            askAgain = start;
        }
        // Each head tag names the next: every line of the piece is asked for a little ahead of the walk, so
        // that the hops do not wait for memory one after another. The lines are asked for in batches, not
        // at every hop: most hops pass no new line.
        if (start >= askAgain) {
            for (asked = std::max(asked, start); asked < pieceEnd && asked - start < kScanAhead; asked += 64)
                __builtin_prefetch(piece + (asked - pieceStart));
            askAgain = start + kScanBatch;
        }
        const std::uint32_t tag = PkReadBe32(piece + (start - pieceStart));
        const std::uint32_t size = tag & ~PkFileStore::kInUse;
        if (size < PkFileStore::kBlockAlign || size % PkFileStore::kBlockAlign != 0 || size > end - start)
            return start;
        if (tag & PkFileStore::kInUse)
            starts.Set(start);
        start += size;
    }
    return PkFileStore::kNone;
}

// Takes the block of a table record (a payload position its reader has checked already).
void TakeTable(PkFileStore& store, PkSlotBits& starts, std::uint32_t record)
{
    if (PkHasRecord(record) && !starts.Take(record - 4))
        store.Corrupt(kPkFaultRodPosition, record);
}

// Takes the block of the image of object `id`.
void TakeImage(PkFileStore& store, PkSlotBits& starts, std::uint32_t payload, std::int32_t id)
{
    if (!store.IsPayloadPosition(payload))
        store.Corrupt(kPkFaultRodPosition, PkFaultSite{payload, id});
    if (starts.Take(payload - 4))
        return;
    // A free block, or no block start, a table or another image's block.
    const bool free = !(store.ReadWord(payload - 4) & PkFileStore::kInUse);
    store.Corrupt(free ? kPkFaultFreeBlock : kPkFaultRodPosition, PkFaultSite{payload, id});
}

}  // namespace

void PkDirectory::CheckImages(PkDatabase* database)
{
    PkFileStore& store = *database->Store();
    PkSlotBits starts(database, store.AreaEnd());   // a block in use starts here and nothing has taken it yet
    const std::uint32_t broken = ScanBlocks(database, starts);
    if (broken != PkFileStore::kNone)
        ReportBrokenBlock(database, broken);
    // The header names the free-list table, or in the old format the first free block of its one list.
    // (The check reads nothing through the page cache: its order of reads decides how the loads that
    // follow are cached.)
    const std::uint32_t freeTable = store.Header(PkFileStore::kWordFreeTable);
    if (freeTable != PkFileStore::kNone && starts.Has(freeTable))
        TakeTable(store, starts, freeTable + 4);
    TakeTable(store, starts, m_position);
    TakeTable(store, starts, m_rods->Record());
    TakeTable(store, starts, m_roots.Record());
    for (const PkRootEntry& root : m_roots.Entries())
        TakeTable(store, starts, root.record);
    for (const auto& page : m_rods->Pages()) {
        TakeTable(store, starts, page->record);
        for (const PkRodBlock& block : page->blocks)
            TakeTable(store, starts, block.record);
    }
    m_rods->ForEachImage(database, [&](std::uint32_t image, std::int32_t id) { TakeImage(store, starts, image, id); });
    m_rods->NoteImagesUnique();
}

// A block whose head tag cannot be right: the fault names the object whose image it is, when one is.
void PkDirectory::ReportBrokenBlock(PkDatabase* database, std::uint32_t start)
{
    PkFileStore& store = *database->Store();
    m_rods->ForEachImage(database, [&](std::uint32_t image, std::int32_t id) {
        if (image == start + 4)
            store.Corrupt(kPkFaultFreeBlock, PkFaultSite{image, id});
    });
    store.Corrupt(kPkFaultFreeBlock, start);
}
