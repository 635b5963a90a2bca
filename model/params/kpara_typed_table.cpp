// Typed entry tables: see kpara_typed_table.h.
#include "model/params/kpara_typed_table.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_object.h"

#include <new>

// Keeps a growable array of entry pointers, where null stands for an absent entry, and moves it to
// and from an archive. Lookups go through At, which accepts any index; creation goes through
// Obtain, which grows the array and allocates the entry from the array's own heap; removal goes
// through SetCount. The index alone decides which array of an entry is read, written or copied.
KparaTypedEntry* KparaTypedTable::At(std::int32_t index) const
{
    return index >= 0 && index < m_entries.Count() ? m_entries[index] : nullptr;
}

KparaTypedEntry* KparaTypedTable::Obtain(std::int32_t index, bool* created)
{
    if (created)
        *created = false;
    // Index 5 on a table of 2 grows it to 6, and only slot 5 then gets an entry; 2 to 4 stay null.
    if (index < 0 || (index >= m_entries.Count() && !m_entries.Resize(index + 1)))
        return nullptr;
    if (!m_entries[index]) {
        void* block = m_entries.Heap()->Alloc(sizeof(KparaTypedEntry));
        if (!block)
            return nullptr;
        m_entries[index] = ::new (block) KparaTypedEntry();
        if (created)
            *created = true;
    }
    return m_entries[index];
}

KparaTypedEntry* KparaTypedTable::ObtainFor(PkObject& owner, std::int32_t index)
{
    if (KparaTypedEntry* entry = At(index))
        return entry;
    // Refused before the owner is marked, so a negative index leaves it unmodified.
    if (index < 0)
        return nullptr;
    owner.SetModified();
    return Obtain(index);
}

void KparaTypedTable::FreeEntry(KparaTypedEntry* entry)
{
    if (!entry)
        return;
    // The entry was built by placement new in a heap block, so its destructor is called by hand
    // and the block goes back to the same heap.
    entry->~KparaTypedEntry();
    m_entries.Heap()->Free(entry);
}

bool KparaTypedTable::SetCount(std::int32_t n)
{
    if (n < 0)
        return false;
    // Entries must be freed while their pointers are still in the array. Going from 5 to 3 frees
    // entries 3 and 4 and nulls their slots before the shrink.
    for (std::int32_t i = n; i < m_entries.Count(); ++i) {
        FreeEntry(m_entries[i]);
        m_entries[i] = nullptr;
    }
    return m_entries.Resize(n);
}

bool KparaTypedTable::CopyEntry(std::int32_t index, const KparaTypedEntry& from)
{
    KparaTypedEntry* to = Obtain(index);
    if (!to)
        return false;
    switch (KindOf(index)) {
    case KparaEntryKind::Words: to->words.CopyFrom(from.words); break;
    case KparaEntryKind::Texts: to->texts.CopyFrom(from.texts); break;
    case KparaEntryKind::Pairs: to->pairs.CopyFrom(from.pairs); break;
    }
    return true;
}

void KparaTypedTable::Free()
{
    SetCount(0);
    m_entries.ReleaseStorage();
}

void KparaTypedTable::Read(PkArchive& archive, std::int32_t maxCount)
{
    const std::uint32_t count = archive.ReadCount(4);
    if ((maxCount >= 0 && count > static_cast<std::uint32_t>(maxCount)) || !SetCount(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (archive.ReadBe<std::uint32_t>() == 0)
            continue;
        KparaTypedEntry* entry = Obtain(i);
        if (!entry)
            archive.Corrupt();
        switch (KindOf(i)) {
        case KparaEntryKind::Words: KparaReadWordArray(archive, entry->words); break;
        case KparaEntryKind::Texts: KparaReadStringArray(archive, entry->texts); break;
        case KparaEntryKind::Pairs: KparaReadPairArray(archive, entry->pairs); break;
        }
    }
}

void KparaTypedTable::Write(PkArchive& archive, std::int32_t count) const
{
    if (count < 0)
        count = Count();
    archive.WriteBe<std::int32_t>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // At gives null past the end, so a count of 5 on a table of 2 writes slots 2 to 4 as
        // absent.
        const KparaTypedEntry* entry = At(i);
        archive.WriteBe<std::int32_t>(entry ? 1 : 0);
        if (!entry)
            continue;
        switch (KindOf(i)) {
        case KparaEntryKind::Words: KparaWriteWordArray(archive, entry->words); break;
        case KparaEntryKind::Texts: KparaWriteStringArray(archive, entry->texts); break;
        case KparaEntryKind::Pairs: KparaWritePairArray(archive, entry->pairs); break;
        }
    }
}
