// Point-pair tables: see klay_point_pair_table.h.
#include "model/layout/klay_point_pair_table.h"

#include "model/layout/klay_heap_object.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_object.h"

#include <new>

namespace {

// Five 32-bit fields per entry; the owner pointer is not stored.
constexpr std::size_t kStoredEntryBytes = 20;

}  // namespace

// The heap is looked up through the owner on each call. The owner must therefore stay the same
// while entries exist, or they would be returned to a different heap from the one they came from.
PkMemHeap* KlayPointPairTable::EntryHeap() const
{
    PkDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    return database ? database->Heap() : PkMemHeap::GetProcHeap();
}

KlayPointPairEntry* KlayPointPairTable::NewEntry()
{
    // With 65535 entries present the next is refused. This is the only failure for which the
    // function itself posts a message; the other two just answer null.
    if (m_entries.Count() >= kMaxEntries) {
        KErrorStack::Push(KlayMsgTableOverflow, KSeverityStatus);
        return nullptr;
    }
    void* block = EntryHeap()->Alloc(sizeof(KlayPointPairEntry));
    if (!block)
        return nullptr;
    auto* entry = new (block) KlayPointPairEntry();
    entry->owner = m_owner;
    // The slot is added as 0 and filled afterwards. If the array cannot grow, the new block is
    // freed here, since nothing else refers to it.
    if (!m_entries.InsertAt(m_entries.Count(), KlayWordArray::FromValue(0))) {
        EntryHeap()->Free(entry);
        return nullptr;
    }
    m_entries[m_entries.Count() - 1] = reinterpret_cast<KlayWord>(entry);
    return entry;
}

const KlayPointPairEntry& KlayPointPairTable::Entry(std::int32_t i) const
{
    // The index is not checked here; callers keep it within 0 to Count() - 1.
    return *reinterpret_cast<const KlayPointPairEntry*>(m_entries[i]);
}

KlayPointPairEntry& KlayPointPairTable::Entry(std::int32_t i)
{
    return *reinterpret_cast<KlayPointPairEntry*>(m_entries[i]);
}

KlayPointPairTable* KlayPointPairTable::ReadNew(PkArchive& archive, PkObject* owner)
{
    auto* table = KlayHeapNew<KlayPointPairTable>(PkMemHeap::Of(owner));
    if (!table)
        archive.Corrupt();
    // The owner must be set before reading, because it decides the heap of the entries.
    table->Init(owner);
    // A refused image leaves Read by an exception. The partly read table is deleted before the
    // exception goes on to the caller.
    try {
        table->Read(archive);
    } catch (...) {
        Delete(table);
        throw;
    }
    return table;
}

void KlayPointPairTable::Delete(KlayPointPairTable*& table)
{
    // Entries go before the table, whose array and owner are needed to find and free them.
    if (table)
        table->Free();
    KlayHeapDelete(table);
    table = nullptr;
}

void KlayPointPairTable::Init(PkObject* owner)
{
    // Entries already in the table are not touched, so this is meant for an empty one.
    m_value16 = 0;
    m_value32 = 0;
    m_owner = owner;
}

void KlayPointPairTable::InitOne(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, PkObject* owner)
{
    Init(owner);
    // If no entry can be made, the table stays empty and the caller learns it only from Count().
    if (KlayPointPairEntry* entry = NewEntry())
        *entry = KlayPointPairEntry{1, x1, y1, x2, y2, owner};
}

int KlayPointPairTable::Add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The owner is marked modified before the entry is made, so also when the table turns out to
    // be full.
    if (m_owner)
        m_owner->SetModified();
    KlayPointPairEntry* entry = NewEntry();
    if (!entry)
        return 0;
    *entry = KlayPointPairEntry{1, x1, y1, x2, y2, m_owner};
    return 1;
}

void KlayPointPairTable::Free()
{
    PkMemHeap* heap = EntryHeap();
    for (std::int32_t i = m_entries.Count() - 1; i >= 0; --i)
        heap->Free(reinterpret_cast<void*>(m_entries[i]));
    m_entries.Free();
}

void KlayPointPairTable::Read(PkArchive& archive)
{
    m_value16 = archive.ReadBe<std::int16_t>();
    m_value32 = archive.ReadBe<std::int32_t>();
    // Three entries need 60 more bytes in the image, or the count is refused.
    const std::uint32_t count = archive.ReadCount(kStoredEntryBytes);
    // Checked ahead of the loop, so an excessive count refuses the image without first filling the
    // table and posting the overflow message.
    if (count > static_cast<std::uint32_t>(kMaxEntries))
        archive.Corrupt();
    for (std::uint32_t i = 0; i < count; ++i) {
        KlayPointPairEntry* entry = NewEntry();
        if (!entry) {
            Free();
            archive.Corrupt();
        }
        // The stored kind replaces the default of 1. The owner was already set by NewEntry.
        entry->kind = archive.ReadBe<std::int32_t>();
        entry->x1 = archive.ReadBe<std::int32_t>();
        entry->y1 = archive.ReadBe<std::int32_t>();
        entry->x2 = archive.ReadBe<std::int32_t>();
        entry->y2 = archive.ReadBe<std::int32_t>();
    }
}

void KlayPointPairTable::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int16_t>(m_value16);
    archive.WriteBe<std::int32_t>(m_value32);
    // The count never exceeds 65535, so these four bytes read back the same as unsigned. A table
    // with two entries takes 10 + 40 = 50 bytes.
    archive.WriteBe<std::int32_t>(m_entries.Count());
    for (std::int32_t i = 0; i < m_entries.Count(); ++i) {
        const KlayPointPairEntry& entry = Entry(i);
        archive.WriteBe<std::int32_t>(entry.kind);
        archive.WriteBe<std::int32_t>(entry.x1);
        archive.WriteBe<std::int32_t>(entry.y1);
        archive.WriteBe<std::int32_t>(entry.x2);
        archive.WriteBe<std::int32_t>(entry.y2);
    }
}
