// Reading the directory: at open (first read) and after a change on the data server (full or selective
// reread). Record layouts are in pk_directory.h; every position and count is checked before it is used.
#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_transaction.h"

#include <vector>

namespace {

constexpr std::uint32_t kDirectoryBytes = 8;
constexpr std::uint32_t kTableHeadBytes = 12;
constexpr std::uint32_t kPageRecordBytes = 4 * PkRodPage::kBlockCount;

// A record position from the file: none, or the payload of an in-use block of at least `bytes` bytes.
bool CheckRecord(PkFileStore& store, std::uint32_t record, std::uint32_t bytes, std::int32_t code)
{
    if (!PkHasRecord(record))
        return false;
    if (store.PayloadBytes(record) < bytes)
        store.Corrupt(code, record);
    return true;
}

}  // namespace

void PkDirectory::CreateEmpty()
{
    m_rods = std::make_unique<PkRodTable>();
    m_roots.Clear();
    m_roots.SetDirty();
}

void PkDirectory::Read(PkDatabase* database, ReadMode mode, bool localOnly)
{
    if ((mode == kFirstRead) == HasRods())
        PkRaise(kPkFaultRodTable, PkFaultSite{m_position, -1}, "the directory is read into tables in the wrong state");
    PkFileStore& store = *database->Store();
    if (!CheckRecord(store, m_position, kDirectoryBytes, kPkFaultRodPosition))
        store.Corrupt(kPkFaultRodPosition, 4 * PkFileStore::kWordDirectory);
    std::uint32_t records[2];
    store.ReadWords(m_position, records, 2);
    if (mode == kFirstRead)
        m_rods = std::make_unique<PkRodTable>();
    m_rods->ForgetImageCheck();   // the file may name images anew
    ReadRodTable(database, records[0], mode, localOnly);
    m_rods->SetDirty(false);
    m_roots.Read(database, records[1]);
    if (mode == kFirstRead)
        CheckImages(database);
}

void PkDirectory::ReadRodTable(PkDatabase* database, std::uint32_t record, ReadMode mode, bool localOnly)
{
    PkFileStore& store = *database->Store();
    if (!CheckRecord(store, record, kTableHeadBytes, kPkFaultRodTable))
        store.Corrupt(kPkFaultRodTable, m_position);
    const std::uint32_t bytes = store.PayloadBytes(record);
    std::uint32_t head[3];
    store.ReadWords(record, head, 3);
    const auto nextId = static_cast<std::int32_t>(head[0]);
    const auto freeHead = static_cast<std::int32_t>(head[1]);
    const std::uint32_t pageCount = head[2];
    if (head[0] >= std::uint32_t(PkRodTable::kIdLimit) || pageCount > std::uint32_t(PkRodTable::kMaxPages) ||
        (freeHead != -1 && (freeHead < 0 || freeHead >= PkRodTable::kIdLimit)) ||
        bytes < kTableHeadBytes + 4 * pageCount + 4)
        store.Corrupt(kPkFaultRodTable, record);
    std::vector<std::uint32_t> pages(pageCount);
    store.ReadWords(record + kTableHeadBytes, pages.data(), pageCount);
    m_rods->SetCounters(nextId, freeHead);
    m_rods->SetRecord(record);
    const auto& table = m_rods->Pages();
    // Each page and block has a record of its own; shared records would let a small file make the tables
    // of every block it can name (up to 2^25 entries) from one block record.
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t page = 0; page < pageCount; ++page) {
        const bool known = page < table.size();
        m_rods->EnsurePage(static_cast<int>(page));
        ReadPage(database, static_cast<int>(page), pages[page], seen);
        if (mode != kFirstRead && known)
            RereadBlocks(database, static_cast<int>(page), mode, localOnly);
    }
    const std::uint32_t pinsAt = record + kTableHeadBytes + 4 * pageCount;
    const std::uint32_t pinCount = store.ReadWord(pinsAt);
    if (pinCount > (bytes - kTableHeadBytes - 4 * pageCount - 4) / 8)
        store.Corrupt(kPkFaultRodTable, pinsAt);
    ReadPins(database, record, pinsAt + 4, pinCount);
}

// Takes a page record's block positions; a reread turns "none" into 0x7FFFFFFF as the original did.
void PkDirectory::ReadPage(PkDatabase* database, int page, std::uint32_t record,
                           std::unordered_set<std::uint32_t>& seen)
{
    PkFileStore& store = *database->Store();
    PkRodPage& rodPage = *m_rods->Pages()[page];
    rodPage.record = record;
    rodPage.dirty = false;
    std::uint32_t positions[PkRodPage::kBlockCount];
    if (CheckRecord(store, record, kPageRecordBytes, kPkFaultRodTable)) {
        if (!seen.insert(record).second)
            store.Corrupt(kPkFaultRodPosition, PkFaultSite{record, page << 17});
        store.ReadWords(record, positions, PkRodPage::kBlockCount);
    } else {
        for (std::uint32_t& position : positions)
            position = kPkNoRecordReread;
    }
    for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
        // Only the form is checked here; the block itself is checked when its record is read.
        if (PkHasRecord(positions[block]) &&
            (!store.IsPayloadPosition(positions[block]) || !seen.insert(positions[block]).second))
            store.Corrupt(kPkFaultRodPosition, PkFaultSite{record + 4 * block, (page << 17) | (block << 8)});
        rodPage.blocks[block].record = positions[block];
    }
}

void PkDirectory::ReadPins(PkDatabase* database, std::uint32_t record, std::uint32_t at, std::uint32_t count)
{
    PkFileStore& store = *database->Store();
    std::vector<std::uint32_t> pairs(2 * std::size_t(count));
    store.ReadWords(at, pairs.data(), pairs.size());
    auto& pins = m_rods->Pins();
    for (const auto& [id, pinCount] : pins) {
        if (PkRodEntry* entry = m_rods->GetEntry(database, id))
            entry->flags &= ~kPkEntryPinned;
    }
    pins.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto id = static_cast<std::int32_t>(pairs[2 * i]);
        const auto pinCount = static_cast<std::int32_t>(pairs[2 * i + 1]);
        PkRodEntry* entry = m_rods->GetEntry(database, id);
        if (!entry || pinCount <= 0)
            store.Corrupt(kPkFaultRodTable, PkFaultSite{record, id});
        entry->flags |= kPkEntryPinned;
        if (entry->IsFree())
            entry->flags |= kPkEntryDeleted;
        pins[id] = pinCount;
    }
}

void PkDirectory::RereadBlocks(PkDatabase* database, int page, ReadMode mode, bool localOnly)
{
    std::uint8_t changed[PkRodPage::kBlockCount];
    const bool selective = mode == kSelectiveReread && database->GetUpdateList(page, changed);
    PkRodPage& rodPage = *m_rods->Pages()[page];
    for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
        PkRodBlock& rod = rodPage.blocks[block];
        if (!rod.entries)
            continue;
        bool local = !PkHasRecord(rod.record);
        for (int i = 0; i < PkRodTable::kEntriesPerBlock && !local; ++i)
            local = (rod.entries[i].flags & (kPkEntryModified | kPkEntryDeleted)) != 0;
        if (!selective || changed[block] || local)
            RereadBlock(database, page, block, mode, localOnly);
    }
}

void PkDirectory::RereadBlock(PkDatabase* database, int page, int block, ReadMode mode, bool localOnly)
{
    PkRodBlock& rod = m_rods->Pages()[page]->blocks[block];
    PkRodEntry* old = rod.entries;   // entries keep their addresses: references point at them
    if (!PkHasRecord(rod.record)) {
        // A block without a record on the file holds only objects that were never stored: they go.
        for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i) {
            DropObject(database, old[i]);
            old[i].position = kPkPositionNeverUsed;
            old[i].flags = 0;
        }
        return;
    }
    std::uint32_t positions[PkRodTable::kEntriesPerBlock];
    m_rods->ReadBlockRecord(database, page, block, positions);
    for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i) {
        PkRodEntry& entry = old[i];
        if (entry.position == kPkPositionReserved && entry.HoldsObject())
            continue;   // a new object that is not stored yet stays as it is
        entry.position = positions[i];
        if (!entry.HoldsObject())
            continue;
        if (!entry.HasImage())
            DropObject(database, entry);   // its identifier was freed on the file
        else if (mode == kFullReread)
            database->ReleaseEntry(&entry);
        else if ((entry.flags & (kPkEntryModified | kPkEntryDeleted)) || !localOnly)
            database->ReloadEntry(&entry);
    }
}

// Forgets the object of an entry (freeing it unless it was deleted, which freed it already).
void PkDirectory::DropObject(PkDatabase* database, PkRodEntry& entry)
{
    if (PkObject* object = entry.Object()) {
        object->ReleaseMembers();
        entry.DropObject();
        database->Heap()->Free(object);
    }
    entry.flags &= ~(kPkEntryModified | kPkEntryDeleted | kPkEntryHeldObject);
}

void PkDirectory::ReadAt(PkDatabase* database, std::uint32_t position, bool localOnly)
{
    m_position = position;
    m_roots.Clear();
    m_afterRead.clear();
    Read(database, PkTxnIsHeld() ? kSelectiveReread : kFullReread, localOnly);
    const std::vector<PkObject*> queued = std::move(m_afterRead);
    m_afterRead.clear();
    for (PkObject* object : queued)
        object->AfterRead();
}
