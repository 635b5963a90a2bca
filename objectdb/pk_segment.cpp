// PkSegment: see pk_segment.h.
#include "objectdb/pk_segment.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

// Loads, stores and destroys an object that owns blocks of identifiers. Loading reads the count,
// the block bases and the free head in the order Write puts them out; a base must be a multiple of
// 256 below the limit, so 0x300 passes and 0x310 does not. Destruction hands each block back to
// the rod table before freeing the array that names them.
PkSegment::PkSegment(PkArchive& archive) : PkObject(archive)
{
    const std::uint32_t count = archive.ReadCount(4);
    if (count > 0) {
        m_blocks = static_cast<std::uint32_t*>(AllocInDatabase(std::size_t(count) * 4));
        if (!m_blocks)
            archive.Corrupt();
        archive.ReadSwapped(m_blocks, 4, count);
        m_blockCount = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (m_blocks[i] % PkRodTable::kEntriesPerBlock != 0 || m_blocks[i] >= PkRodTable::kIdLimit) {
                // When a constructor throws, its own class's destructor does not run, so the array
                // is freed here first.
                ReleaseMembers();
                archive.Corrupt();
            }
        }
    }
    m_freeHead = archive.ReadBe<std::int32_t>();
}

PkSegment::~PkSegment()
{
    if (PkDatabase* database = GetDatabase()) {
        if (PkRodEntry* entry = GetRodEntry())
            entry->flags |= kPkEntryModified;
        for (std::uint32_t i = 0; i < m_blockCount; ++i)
            database->Rods().ReleaseBlock(database, BlockAt(i));
    }
    ReleaseMembers();
}

void PkSegment::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::uint32_t>(m_blockCount);
    for (std::uint32_t i = 0; i < m_blockCount; ++i)
        archive.WriteBe<std::uint32_t>(m_blocks[i]);
    archive.WriteBe<std::int32_t>(m_freeHead);
}

void PkSegment::ReleaseMembers()
{
    FreeInDatabase(m_blocks);
    m_blocks = nullptr;
    m_blockCount = 0;
}

void PkSegment::SetFreeHead(std::int32_t id)
{
    // The head is a stored field, so changing it marks the object's entry modified.
    if (PkRodEntry* entry = GetRodEntry())
        entry->flags |= kPkEntryModified;
    m_freeHead = id;
}
