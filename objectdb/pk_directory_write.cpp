// Writing the directory at a commit: every loaded object that was deleted is freed and every loaded,
// modified one stored; then the block, page, rod table, root and directory records that changed are
// rewritten. The first record written starts the file store's write protocol (PkWriteSession).
#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"

#include <vector>

namespace {

constexpr std::uint32_t kBlockRecordBytes = 4 + 4 * PkRodTable::kEntriesPerBlock;
constexpr std::uint32_t kPageRecordBytes = 4 * PkRodPage::kBlockCount;

std::uint32_t RodTableBytes(PkRodTable& rods)
{
    return 16 + 4 * static_cast<std::uint32_t>(rods.Pages().size()) + 8 * static_cast<std::uint32_t>(rods.Pins().size());
}

}  // namespace

void PkWriteSession::BeforeRecord()
{
    if (m_begun)
        return;
    m_begun = true;
    m_store.BeginWrite();
    m_flushed = m_store.FlushCache() && m_flushed;
}

PkDirectoryWrite PkDirectory::Write(PkDatabase* database)
{
    PkFileStore& store = *database->Store();
    PkWriteSession session(store);
    const bool isNew = !PkHasRecord(m_position);
    if (isNew)
        m_position = store.AllocBytes(8);
    const std::uint32_t tableRecord = store.Realloc(m_rods->Record(), RodTableBytes(*m_rods));
    if (tableRecord != m_rods->Record()) {
        m_rods->SetRecord(tableRecord);
        m_rods->SetDirty(true);
    }
    // Storing an object may make new entries, and with them pages: walk by index.
    for (std::size_t page = 0; page < m_rods->Pages().size(); ++page)
        WriteBlocks(database, session, static_cast<int>(page));
    WriteRodTable(database, session);
    m_roots.Write(database, session);
    if (isNew || session.Wrote()) {
        session.BeforeRecord();
        const std::uint32_t records[2] = {m_rods->Record(), m_roots.Record()};
        store.WriteWords(m_position, records, 2);
    }
    return PkDirectoryWrite{m_position, session.Wrote(), session.FlushedCleanly()};
}

void PkDirectory::WriteBlocks(PkDatabase* database, PkWriteSession& session, int page)
{
    PkFileStore& store = *database->Store();
    for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
        PkRodBlock& rod = m_rods->Pages()[page]->blocks[block];
        if (!rod.entries)
            continue;
        if (!PkHasRecord(rod.record)) {
            rod.record = store.AllocBytes(kBlockRecordBytes);
            rod.changed = true;   // a new record holds whatever the block held before: write it
            m_rods->Pages()[page]->dirty = true;
        }
        bool touched = rod.changed;
        for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i) {
            PkRodEntry& entry = rod.entries[i];
            if (!entry.HoldsObject())
                continue;
            if (entry.IsDeleted()) {
                if (entry.HasImage())
                    m_rods->RequireUniqueImages(database);   // before the write protocol starts
                session.BeforeRecord();
                m_rods->FreeEntry(database, &entry);
                touched = true;
            } else if (entry.flags & kPkEntryModified) {
                if (entry.HasImage())
                    m_rods->RequireUniqueImages(database);   // the image is rewritten or moved
                session.BeforeRecord();
                database->StoreObject(&entry);
                touched = true;
            }
        }
        if (!touched)
            continue;
        session.BeforeRecord();
        std::uint32_t words[1 + PkRodTable::kEntriesPerBlock];
        words[0] = static_cast<std::uint32_t>(rod.owner);
        for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i)
            words[1 + i] = PkRotateToDisk(rod.entries[i].position);
        store.WriteWords(rod.record, words, 1 + PkRodTable::kEntriesPerBlock);
        rod.changed = false;
        database->ListUpdate(page, block);
    }
    PkRodPage& rodPage = *m_rods->Pages()[page];
    if (!PkHasRecord(rodPage.record)) {
        rodPage.record = store.AllocBytes(kPageRecordBytes);
        rodPage.dirty = true;
        m_rods->SetDirty(true);
    }
    if (!rodPage.dirty)
        return;
    session.BeforeRecord();
    std::uint32_t positions[PkRodPage::kBlockCount];
    for (int block = 0; block < PkRodPage::kBlockCount; ++block)
        positions[block] = rodPage.blocks[block].record;
    store.WriteWords(rodPage.record, positions, PkRodPage::kBlockCount);
    rodPage.dirty = false;
}

void PkDirectory::WriteRodTable(PkDatabase* database, PkWriteSession& session)
{
    if (!m_rods->IsDirty())
        return;
    PkFileStore& store = *database->Store();
    // Pages made while objects were stored need a longer record than the one sized at the start.
    const std::uint32_t record = store.Realloc(m_rods->Record(), RodTableBytes(*m_rods));
    m_rods->SetRecord(record);   // the directory record is rewritten too: this write counts as written
    session.BeforeRecord();
    std::vector<std::uint32_t> words;
    words.push_back(static_cast<std::uint32_t>(m_rods->NextId()));
    words.push_back(static_cast<std::uint32_t>(m_rods->FreeHead()));
    words.push_back(static_cast<std::uint32_t>(m_rods->Pages().size()));
    for (const auto& page : m_rods->Pages())
        words.push_back(page->record);
    words.push_back(static_cast<std::uint32_t>(m_rods->Pins().size()));
    for (const auto& [id, count] : m_rods->Pins()) {
        words.push_back(static_cast<std::uint32_t>(id));
        words.push_back(static_cast<std::uint32_t>(count));
    }
    store.WriteWords(record, words.data(), words.size());
    m_rods->SetDirty(false);
}
