// The rod table: the directory entry of every object identifier of a database. An identifier (25 bits,
// below 0x1FFFFFF) splits into page (>> 17), block ((>> 8) & 511) and entry (& 255); a block's 256 entries
// are made, and its record read, only when one of its identifiers is first used. Entries never move once
// made: references keep pointers to them. Free identifiers form lists through the entries' position words
// (the table's list, or a segment's for blocks a PkSegment owns); pins are counted in a table of their own.
#pragma once

#include "objectdb/pk_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class PkDatabase;

enum : std::uint32_t {
    kPkEntryModified = 1u << 0,
    kPkEntryDeleted = 1u << 1,
    kPkEntryPinned = 1u << 2,
    kPkEntryKept = 1u << 3,
    kPkEntryVersionShift = 4,
    kPkEntryVersionMask = 0x1FFFu << kPkEntryVersionShift,
    // In memory only: the entry holds its loaded object; else it holds its handle.
    kPkEntryLoaded = 1u << 17,
    // In memory only: a deleted object that was loaded or new; the next directory write frees its image and
    // identifier.
    kPkEntryHeldObject = 1u << 18,
};

// Position words.
inline constexpr std::uint32_t kPkPositionNeverUsed = 0xFFFFFFFF;   // free, no next
inline constexpr std::uint32_t kPkPositionReserved = 0xFFFFFFFE;    // new object, not stored yet

// A directory entry, 16 bytes: a database of 10^6 objects keeps 10^6 of them. A loaded object carries the
// entry's handle itself, so the entry keeps either the object or the handle, never both.
struct PkRodEntry {
    // Bit 0 set: free, and >> 1 is the next free identifier (0x7FFFFFFF none); clear: >> 1 is the payload
    // position of the stored image. See kPkPositionNeverUsed and kPkPositionReserved.
    std::uint32_t position = kPkPositionNeverUsed;
    std::uint32_t flags = 0;

    // The loaded object, or null when it is not loaded or was deleted.
    PkObject* Object() const { return (flags & kPkEntryLoaded) ? m_object : nullptr; }
    PkObject* LiveObject() const { return Object(); }
    // The entry now holds a loaded (or new) object, whose handle must be the entry's.
    void SetObject(PkObject* object)
    {
        m_object = object;
        flags |= kPkEntryLoaded;
    }
    // Forgets the object (already freed or about to be): the entry keeps its handle.
    void DropObject()
    {
        if (flags & kPkEntryLoaded)
            m_handle = Handle();
        flags &= ~kPkEntryLoaded;
    }
    // The object was deleted (its memory is being freed; `handle` is the entry's): its image and identifier
    // wait for the next write.
    void MarkObjectDeleted(std::uint32_t handle)
    {
        SetHandle(handle);
        flags |= kPkEntryDeleted | kPkEntryHeldObject;
    }
    // A loaded object, or a deleted one whose image and identifier the next write frees.
    bool HoldsObject() const { return (flags & (kPkEntryLoaded | kPkEntryHeldObject)) != 0; }
    std::uint32_t Handle() const;   // identifier << 7 | database index
    void SetHandle(std::uint32_t handle)
    {
        flags &= ~kPkEntryLoaded;
        m_handle = handle;
    }

    bool IsFree() const { return (position & 1u) != 0; }
    bool HasImage() const { return !IsFree() && position != kPkPositionReserved; }
    std::uint32_t ImagePosition() const { return position >> 1; }
    bool IsDeleted() const { return (flags & kPkEntryDeleted) != 0; }
    std::int32_t Id() const { return static_cast<std::int32_t>(Handle() >> 7); }
    std::int32_t DatabaseIndex() const { return static_cast<std::int32_t>(Handle() & 0x7F); }
    std::int32_t Version() const { return static_cast<std::int32_t>((flags & kPkEntryVersionMask) >> kPkEntryVersionShift); }
    void SetVersion(std::int32_t version)
    {
        flags = (flags & ~kPkEntryVersionMask) | ((std::uint32_t(version) << kPkEntryVersionShift) & kPkEntryVersionMask);
    }

private:
    union {
        PkObject* m_object;            // while kPkEntryLoaded
        std::uint64_t m_handle = 0;    // otherwise
    };
};
static_assert(sizeof(PkRodEntry) == 16);

inline std::uint32_t PkRodEntry::Handle() const
{
    return (flags & kPkEntryLoaded) ? m_object->Handle() : static_cast<std::uint32_t>(m_handle);
}

inline constexpr std::uint32_t kPkNoRecord = 0xFFFFFFFF;
inline constexpr std::uint32_t kPkNoRecordReread = 0x7FFFFFFF;
inline bool PkHasRecord(std::uint32_t position) { return position != kPkNoRecord && position != kPkNoRecordReread; }

struct PkRodBlock {
    std::int32_t owner = -1;            // identifier of the PkSegment that owns the block, -1 none
    std::uint32_t record = kPkNoRecord;  // payload position of the block record
    // The 256 entries, made on first use in the database's heap (one page), which frees them at close.
    PkRodEntry* entries = nullptr;
    bool changed = false;                // the record must be rewritten although no entry was stored
};

struct PkRodPage {
    static constexpr int kBlockCount = 512;
    std::uint32_t record = kPkNoRecord;
    bool dirty = true;                   // the page record must be rewritten
    std::array<PkRodBlock, kBlockCount> blocks;
};

class PkMadeEntries;

class PkRodTable {
public:
    PkRodTable();

    static constexpr std::int32_t kIdLimit = 0x1FFFFFF;
    static constexpr int kMaxPages = 256;
    static constexpr int kEntriesPerBlock = 256;

    static int PageOf(std::int32_t id) { return id >> 17; }
    static int BlockOf(std::int32_t id) { return (id >> 8) & 511; }
    static int EntryOf(std::int32_t id) { return id & 255; }

    // The entry of an identifier; its block's entries are made (and its record read) on first use. Null
    // for an identifier outside 0 to 0x1FFFFFE, or in a block that has neither a record in the file nor
    // entries in memory: no object was ever stored there, and a damaged reference must not make the store
    // build tables for it. Reading the block record may raise PkException on a damaged file.
    PkRodEntry* GetEntry(PkDatabase* database, std::int32_t id)
    {
        // Inline for an entry of a block already made: every reference read and every object's own entry
        // comes here, millions of times in a large design.
        if (PkRodEntry* entry = MadeEntry(id))
            return entry;
        return GetEntryOfNewBlock(database, id);
    }
    // The entry of an identifier whose block is made, else null (also out of range); makes and reads
    // nothing. Two loads: the flat table's start, then the block's pointer in it.
    PkRodEntry* MadeEntry(std::int32_t id) const;
    // MadeEntry for a loop of look-ups: the flat table's start taken once.
    PkMadeEntries MadeEntries() const;
    // GetEntry, making the page and the block when they do not exist yet (new identifiers).
    PkRodEntry* MakeEntry(PkDatabase* database, std::int32_t id);
    // Reserves the entry of a new object: position reserved, modified, no object. Reused identifiers come
    // last-freed first.
    PkRodEntry* NewEntry(PkDatabase* database);
    // Releases the image and the identifier of a deleted entry (a pinned one keeps its identifier).
    void FreeEntry(PkDatabase* database, PkRodEntry* entry);
    void PinObject(PkDatabase* database, PkRodEntry* entry);
    void UnpinObject(PkDatabase* database, PkRodEntry* entry);
    // Returns a segment's block to the table: no owner, all 256 identifiers on the table's free list.
    void ReleaseBlock(PkDatabase* database, std::int32_t blockBase);
    // Makes the next write rewrite the record of the block of an identifier.
    void MarkBlockChanged(std::int32_t id);
    // Two entries that name one image are damage: freeing or moving the image of one would destroy the
    // object of the other. Checked over the whole table (block records not read yet included) before the
    // first image is freed or stored after an open or a reread; raises PkException (the store damaged).
    void RequireUniqueImages(PkDatabase* database);
    void ForgetImageCheck() { m_imagesChecked = false; }
    // The open's image check (PkDirectory) found every image in a block of its own.
    void NoteImagesUnique() { m_imagesChecked = true; }
    // The 256 position words of a block, from its entries when they are made, else through ReadBlockRecord;
    // false when the block has neither.
    bool BlockPositions(PkDatabase* database, int page, int block, std::uint32_t* positions);
    // Calls visit(image position, identifier) for every entry with a stored image, made or not, in
    // identifier order.
    template <class Visit>
    void ForEachImage(PkDatabase* database, Visit visit)
    {
        std::uint32_t positions[kEntriesPerBlock];
        for (std::size_t page = 0; page < m_pages.size(); ++page) {
            for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
                if (!BlockPositions(database, int(page), block, positions))
                    continue;
                const auto base = static_cast<std::int32_t>((page << 17) | (std::size_t(block) << 8));
                for (int i = 0; i < kEntriesPerBlock; ++i) {
                    const std::uint32_t position = positions[i];   // as PkRodEntry::HasImage tells it
                    if ((position & 1u) == 0 && position != kPkPositionReserved)
                        visit(position >> 1, base + i);
                }
            }
        }
    }

    // State, for the directory's reader and writer. The list itself is read-only: pages are added by
    // EnsurePage alone, and a block's entries set by LoadBlock alone, which keeps the flat table in step.
    const std::vector<std::unique_ptr<PkRodPage>>& Pages() const { return m_pages; }
    PkRodBlock& Block(std::int32_t id) { return m_pages[PageOf(id)]->blocks[BlockOf(id)]; }
    // Reads the record of a block that has one: checks it (PkException on a damaged file), sets the block's
    // owner and fills the 256 position words; the block keeps the entries it has.
    void ReadBlockRecord(PkDatabase* database, int page, int block, std::uint32_t* positions);
    // GetEntry where the block's entries are not made yet (or the identifier is out of range).
    PkRodEntry* GetEntryOfNewBlock(PkDatabase* database, std::int32_t id);
    // 256 fresh entries (never used) of the block at `base` in the database's heap; PkException when the
    // heap has no room.
    static PkRodEntry* NewEntries(PkDatabase* database, std::int32_t base);
    // Makes pages up to and including `page`.
    void EnsurePage(int page);
    std::int32_t NextId() const { return m_nextId; }
    std::int32_t FreeHead() const { return m_freeHead; }
    void SetCounters(std::int32_t nextId, std::int32_t freeHead) { m_nextId = nextId; m_freeHead = freeHead; }
    std::map<std::int32_t, std::int32_t>& Pins() { return m_pins; }
    std::uint32_t Record() const { return m_record; }
    void SetRecord(std::uint32_t record) { m_record = record; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    std::int32_t PinCount(std::int32_t id) const;

private:
    // Makes the entries of a block (reading its record when it has one): the one place that sets a block's
    // entries, so the flat table stays in step with the blocks' own pointers.
    void LoadBlock(PkDatabase* database, int page, int block);
    void LinkFree(PkDatabase* database, PkRodEntry* entry, std::int32_t owner);

    std::uint32_t m_record = kPkNoRecord;
    bool m_dirty = true;
    std::vector<std::unique_ptr<PkRodPage>> m_pages;
    // The entries of every made block, indexed by identifier >> 8 (null: not made): the same pointers as the
    // blocks' own, kept so that a look-up needs no walk through page and block. Sized for every identifier
    // below kIdLimit from the start, so it never moves and a look-up needs no length. Its 1 MiB is mapped
    // straight from the system (zero pages until written), so only the pages of the identifiers in use are
    // ever touched: the C heap may serve so large a block from its arena, clearing all of it.
    static constexpr std::size_t kBlockEntriesBytes = std::size_t(kMaxPages) * PkRodPage::kBlockCount * sizeof(PkRodEntry*);
    struct FreeMemory {
        void operator()(PkRodEntry** blocks) const;
    };
    std::unique_ptr<PkRodEntry*[], FreeMemory> m_blockEntries;
    std::int32_t m_nextId = 0;
    std::int32_t m_freeHead = -1;
    std::map<std::int32_t, std::int32_t> m_pins;   // identifier -> pin count, in identifier order
    bool m_imagesChecked = false;   // RequireUniqueImages found every image named once
};

// Every identifier below kIdLimit has its slot in the flat table of made blocks.
static_assert((PkRodTable::kIdLimit >> 8) < PkRodTable::kMaxPages * PkRodPage::kBlockCount);

// The made blocks' entries of a rod table: holds the table's flat list of blocks, which never moves (blocks
// made meanwhile show through it).
class PkMadeEntries {
public:
    explicit PkMadeEntries(PkRodEntry* const* blocks) : m_blocks(blocks) {}
    // The entry of an identifier in 0 to 0x1FFFFFE whose block is made, else null.
    PkRodEntry* Find(std::int32_t id) const
    {
        const auto word = static_cast<std::uint32_t>(id);   // a negative identifier is out of range too
        if (word >= static_cast<std::uint32_t>(PkRodTable::kIdLimit))
            return nullptr;
        PkRodEntry* entries = m_blocks[word >> 8];
        return entries != nullptr ? &entries[word & 255] : nullptr;
    }

private:
    PkRodEntry* const* m_blocks;
};

inline PkMadeEntries PkRodTable::MadeEntries() const
{
    return PkMadeEntries(m_blockEntries.get());
}

inline PkRodEntry* PkRodTable::MadeEntry(std::int32_t id) const
{
    return MadeEntries().Find(id);
}

// On-disk form of a position word: rotated right by one bit (bit 31 is the free flag).
inline std::uint32_t PkRotateToDisk(std::uint32_t word) { return (word >> 1) | (word << 31); }
inline std::uint32_t PkRotateFromDisk(std::uint32_t word) { return (word << 1) | (word >> 31); }
