// Directory entries, identifiers, free lists and pins: see pk_rod_table.h. The block record read here:
//
//   block record (1028 payload bytes): u32 owner segment identifier (-1 none); 256 u32 entry words, each the
//   in-memory position word rotated right by one bit (bit 31 the free flag, 0xFFFFFFFF never used)
#include "objectdb/pk_rod_table.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_segment.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace {

// Maps object identifiers to entries, loading a block of 256 entries when it is first needed. New
// identifiers come from a free list threaded through the position words of free entries, or from a
// counter when that list is empty. Freeing an entry returns it to the common list or to the list
// of the segment that owns its block, but a pinned entry waits for its last unpin. Records are
// checked as they are read, and bad ones are reported through the store's Corrupt.
constexpr std::uint32_t kBlockRecordBytes = 4 + 4 * PkRodTable::kEntriesPerBlock;

// Packs a list link into a position word, with the low bit as free flag: next 5 gives 11, and
// shifting right by one gives 5 back. The end mark -1 gives 0xFFFFFFFF, the same word as a never
// used entry.
std::uint32_t FreeWord(std::int32_t next)
{
    return ((static_cast<std::uint32_t>(next) & 0x7FFFFFFFu) << 1) | 1u;
}

}  // namespace

PkRodTable::PkRodTable()
{
    // Anonymous memory starts zeroed, so the pointer of a block not yet loaded reads as null, and
    // untouched parts of the array take up no physical memory.
    void* memory = ::mmap(nullptr, kBlockEntriesBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    m_blockEntries.reset(static_cast<PkRodEntry**>(memory));
}

void PkRodTable::FreeMemory::operator()(PkRodEntry** blocks) const
{
    ::munmap(blocks, kBlockEntriesBytes);
}

void PkRodTable::EnsurePage(int page)
{
    while (static_cast<int>(m_pages.size()) <= page) {
        // Pages are allocated one by one, so references to their blocks stay valid when the vector
        // grows.
        m_pages.push_back(std::make_unique<PkRodPage>());
        m_dirty = true;
    }
}

PkRodEntry* PkRodTable::NewEntries(PkDatabase* database, std::int32_t base)
{
    void* memory = database->Heap()->Alloc(sizeof(PkRodEntry) * kEntriesPerBlock);
    if (!memory)
        PkRaise(kPkFaultRodTable, PkFaultSite{-1, base}, "no memory for the entries of a block");
    auto* entries = static_cast<PkRodEntry*>(memory);
    for (int i = 0; i < kEntriesPerBlock; ++i) {
        ::new (&entries[i]) PkRodEntry;
        // The database index takes the low 7 bits and must stay below 128 to keep clear of the
        // identifier. Identifier 131587 (page 1, block 2, entry 3) in database 5 gives 16843141.
        entries[i].SetHandle((static_cast<std::uint32_t>(base + i) << 7) | static_cast<std::uint32_t>(database->Index()));
    }
    return entries;
}

void PkRodTable::LoadBlock(PkDatabase* database, int page, int block)
{
    PkRodBlock& rod = m_pages[page]->blocks[block];
    const std::int32_t base = (page << 17) | (block << 8);
    std::uint32_t positions[kEntriesPerBlock];
    // Read and checked before the entries are allocated, so a rejected record leaves the block
    // unloaded. A block without a record keeps the positions its entries were constructed with.
    if (PkHasRecord(rod.record))
        ReadBlockRecord(database, page, block, positions);
    PkRodEntry* entries = NewEntries(database, base);
    if (PkHasRecord(rod.record)) {
        for (int i = 0; i < kEntriesPerBlock; ++i)
            entries[i].position = positions[i];
    }
    rod.entries = entries;
    m_blockEntries[std::size_t(page) * PkRodPage::kBlockCount + std::size_t(block)] = entries;
}

void PkRodTable::ReadBlockRecord(PkDatabase* database, int page, int block, std::uint32_t* positions)
{
    PkRodBlock& rod = m_pages[page]->blocks[block];
    const std::int32_t base = (page << 17) | (block << 8);
    PkFileStore* store = database->Store();
    if (store->PayloadBytes(rod.record) < kBlockRecordBytes)
        store->Corrupt(kPkFaultRodTable, PkFaultSite{rod.record, base});
    std::uint32_t words[1 + kEntriesPerBlock];
    store->ReadWords(rod.record, words, 1 + kEntriesPerBlock);
    // The owner is either -1 or an identifier in range; LinkFree later looks the segment up by it.
    const auto owner = static_cast<std::int32_t>(words[0]);
    if (owner != -1 && (owner < 0 || owner >= kIdLimit))
        store->Corrupt(kPkFaultRodTable, PkFaultSite{rod.record, base});
    rod.owner = owner;
    for (int i = 0; i < kEntriesPerBlock; ++i)
        positions[i] = PkRotateFromDisk(words[1 + i]);
}

// Loads a block from its record if need be but creates nothing: an identifier out of range, beyond
// the last page or in a block without entries or record gives null. MakeEntry is the variant that
// adds pages and blocks.
PkRodEntry* PkRodTable::GetEntryOfNewBlock(PkDatabase* database, std::int32_t id)
{
    if (id < 0 || id >= kIdLimit || PageOf(id) >= static_cast<int>(m_pages.size()))
        return nullptr;
    PkRodBlock& block = m_pages[PageOf(id)]->blocks[BlockOf(id)];
    if (!block.entries) {
        if (!PkHasRecord(block.record))
            return nullptr;
        LoadBlock(database, PageOf(id), BlockOf(id));
    }
    return &block.entries[EntryOf(id)];
}

PkRodEntry* PkRodTable::MakeEntry(PkDatabase* database, std::int32_t id)
{
    if (id < 0 || id >= kIdLimit)
        return nullptr;
    EnsurePage(PageOf(id));
    PkRodBlock& block = m_pages[PageOf(id)]->blocks[BlockOf(id)];
    if (!block.entries)
        LoadBlock(database, PageOf(id), BlockOf(id));
    return &block.entries[EntryOf(id)];
}

PkRodEntry* PkRodTable::NewEntry(PkDatabase* database)
{
    m_dirty = true;
    PkRodEntry* entry;
    if (m_freeHead == -1) {
        if (m_nextId >= kIdLimit)
            PkRaise(kPkFaultRodTable, PkFaultSite{-1, m_nextId}, "no object identifiers are left");
        entry = MakeEntry(database, m_nextId++);
    } else {
        entry = GetEntry(database, m_freeHead);
        // A free-list member must be a free entry; a loop or a stray link shows up here as a used one.
        if (!entry || !entry->IsFree())
            database->Store()->Corrupt(kPkFaultRodTable, PkFaultSite{-1, m_freeHead});
        const std::uint32_t next = entry->position >> 1;
        // Tested before the range, because the end mark shifted right is 0x7FFFFFFF and would be
        // taken for a corrupt link.
        if (entry->position == kPkPositionNeverUsed)
            m_freeHead = -1;
        else if (next < static_cast<std::uint32_t>(kIdLimit))
            m_freeHead = static_cast<std::int32_t>(next);
        else
            database->Store()->Corrupt(kPkFaultRodTable, PkFaultSite{-1, m_freeHead});
    }
    entry->position = kPkPositionReserved;
    entry->DropObject();
    entry->flags = (entry->flags & ~(kPkEntryDeleted | kPkEntryHeldObject)) | kPkEntryModified;
    return entry;
}

void PkRodTable::LinkFree(PkDatabase* database, PkRodEntry* entry, std::int32_t owner)
{
    if (owner == -1) {
        entry->position = FreeWord(m_freeHead);
        m_freeHead = entry->Id();
        return;
    }
    auto* segment = dynamic_cast<PkSegment*>(database->ObjectOfId(owner));
    // The cast also gives null for an object that is not a segment, so a wrong owner in the record
    // is caught here.
    if (!segment)
        database->Store()->Corrupt(kPkFaultRodTable, PkFaultSite{-1, owner});
    entry->position = FreeWord(segment->FreeHead());
    segment->SetFreeHead(entry->Id());
}

void PkRodTable::FreeEntry(PkDatabase* database, PkRodEntry* entry)
{
    // If two entries named the same image, freeing one would release storage that the other still
    // uses.
    if (entry->HasImage())
        RequireUniqueImages(database);
    m_dirty = true;
    entry->flags &= ~kPkEntryModified;
    // Must happen while the position word still names the image, since both branches below
    // overwrite it.
    if (entry->HasImage())
        database->Store()->Free(entry->ImagePosition());
    PkRodBlock& block = Block(entry->Id());
    block.changed = true;
    if (entry->flags & kPkEntryPinned) {
        entry->position = kPkPositionNeverUsed;   // stays deleted and pinned until the last unpin
    } else {
        entry->flags &= ~kPkEntryDeleted;
        LinkFree(database, entry, block.owner);
    }
    entry->DropObject();
    entry->flags &= ~((0x3FFFu << 3) | kPkEntryHeldObject);   // kept bit and version
}

std::int32_t PkRodTable::PinCount(std::int32_t id) const
{
    const auto found = m_pins.find(id);
    return found == m_pins.end() ? 0 : found->second;
}

// The flag and the count in m_pins go together: the flag is set exactly while the identifier has a
// count above 0.
void PkRodTable::PinObject(PkDatabase*, PkRodEntry* entry)
{
    m_dirty = true;
    entry->flags |= kPkEntryPinned;
    ++m_pins[entry->Id()];
}

void PkRodTable::UnpinObject(PkDatabase* database, PkRodEntry* entry)
{
    const auto found = m_pins.find(entry->Id());
    if (found == m_pins.end()) {
        std::fprintf(stderr, "PkRodTable::UnpinObject: object %d is not pinned\n", entry->Id());
        return;
    }
    m_dirty = true;
    if (--found->second > 0)
        return;
    m_pins.erase(found);
    // Has to be cleared before FreeEntry, which would otherwise take its pinned branch again and
    // never link the identifier into a free list.
    entry->flags &= ~kPkEntryPinned;
    if (entry->IsDeleted())
        FreeEntry(database, entry);
}

void PkRodTable::ReleaseBlock(PkDatabase* database, std::int32_t blockBase)
{
    // GetEntry also loads the block, which the loop below needs. A base that is not a multiple of
    // 256 is ignored.
    if (blockBase % kEntriesPerBlock != 0 || !GetEntry(database, blockBase))
        return;
    PkRodBlock& block = Block(blockBase);
    block.owner = -1;
    block.changed = true;
    m_dirty = true;
    // Runs downwards so that identifiers are handed out in rising order: for base 512 the head
    // becomes 512, which links to 513, and 767 links to the former head. Images are not freed
    // here.
    for (int i = kEntriesPerBlock - 1; i >= 0; --i) {
        block.entries[i].position = FreeWord(m_freeHead);
        m_freeHead = blockBase + i;
    }
}

bool PkRodTable::BlockPositions(PkDatabase* database, int page, int block, std::uint32_t* positions)
{
    const PkRodBlock& rod = m_pages[page]->blocks[block];
    // Loaded entries take precedence, as they may have changed since the record was written.
    // Otherwise the record is read without allocating entries.
    if (rod.entries) {
        for (int i = 0; i < kEntriesPerBlock; ++i)
            positions[i] = rod.entries[i].position;
        return true;
    }
    if (!PkHasRecord(rod.record))
        return false;
    ReadBlockRecord(database, page, block, positions);
    return true;
}

void PkRodTable::RequireUniqueImages(PkDatabase* database)
{
    if (m_imagesChecked)
        return;
    std::vector<std::pair<std::uint32_t, std::int32_t>> images;   // image position, identifier
    ForEachImage(database, [&](std::uint32_t image, std::int32_t id) { images.emplace_back(image, id); });
    // Sorting puts equal image positions side by side, so comparing neighbours is enough: (40, 7)
    // and (40, 9) are reported as position 40, identifier 9.
    std::sort(images.begin(), images.end());
    for (std::size_t i = 1; i < images.size(); ++i) {
        if (images[i].first == images[i - 1].first)
            database->Store()->Corrupt(kPkFaultRodPosition, PkFaultSite{images[i].first, images[i].second});
    }
    m_imagesChecked = true;
}

void PkRodTable::MarkBlockChanged(std::int32_t id)
{
    if (PageOf(id) < static_cast<int>(m_pages.size()))
        Block(id).changed = true;
}
