// Persistent arrays of 32-bit items: see klay_word_array.h.
#include "model/layout/klay_word_array.h"

#include "model/layout/klay_ref.h"
#include "model/layout/klay_ref_ids.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

// Holds number and reference arrays in one kind of pointer-wide item and moves them to and from
// the archive. The growing methods reserve room first and change items or count only after that
// succeeds. The read and write helpers at the end differ only in how an item is turned into its 32
// stored bits. Here, with count 3, index 5 appends 5 - 3 + 1 = 3 zero items.
KlayWord* KlayWordArray::ElementAt(std::int32_t index)
{
    if (index < 0)
        return nullptr;
    if (index >= m_count && !AppendNull(index - m_count + 1))
        return nullptr;
    return &m_items[index];
}

bool KlayWordArray::SetAt(std::uint16_t index, KlayWord value)
{
    if (index >= m_count) {
        if (!Reserve(std::int64_t(index) + 1))
            return false;
        // Needed although new room is zeroed: lowering the count keeps the storage, so slots past
        // it can still hold old values.
        for (std::int32_t i = m_count; i < index; ++i)
            m_items[i] = 0;
        SetCountRaw(index + 1);
    }
    m_items[index] = value;
    return true;
}

int KlayWordArray::InsertAt(std::int32_t index, KlayWord value)
{
    if (index < 0 || index > m_count || !Reserve(std::int64_t(m_count) + 1))
        return 0;
    // Source and target overlap, hence memmove; with index equal to the count it moves 0 bytes.
    std::memmove(m_items + index + 1, m_items + index, std::size_t(m_count - index) * sizeof(KlayWord));
    m_items[index] = value;
    ++m_count;
    return 1;
}

KlayWordArray& KlayWordArray::CopyFrom(const KlayWordArray& other)
{
    if (&other == this)
        return *this;
    // Set to 0 first, so when Reserve fails the array is left empty, and the caller can tell only
    // from the count.
    m_count = 0;
    if (!Reserve(other.m_count))
        return *this;
    if (other.m_count > 0)
        std::memcpy(m_items, other.m_items, std::size_t(other.m_count) * sizeof(KlayWord));
    m_count = other.m_count;
    return *this;
}

PkObject* KlayWordArray::ObjectAt(std::int32_t i) const
{
    return PkDatabase::ObjectOfEntry(EntryAt(i));
}

void KparaWriteWordArray(PkArchive& archive, const KlayWordArray& array)
{
    KlayWriteEach(archive, array, [&](KlayWord item) { archive.WriteBe<std::uint32_t>(static_cast<std::uint32_t>(item)); });
}

void KparaReadWordArray(PkArchive& archive, KlayWordArray& array)
{
    // FromValue zero-extends, so a stored -1 becomes 0xFFFFFFFF and ValueAt gives -1 again.
    KlayReadSized(archive, array, 4, [&](KlayWord& item) { item = KlayWordArray::FromValue(archive.ReadBe<std::int32_t>()); });
}

void KrulWriteRefArray(PkArchive& archive, const KlayWordArray& array)
{
    KlayWriteEach(archive, array, [&](KlayWord item) {
        const auto* entry = reinterpret_cast<const PkRodEntry*>(item);
        archive.WriteBe<std::int32_t>(entry ? entry->Id() : -1);
    });
}

void KrulReadRefArray(PkArchive& archive, KlayWordArray& array)
{
    KlayReadSized(archive, array, 4, [&](KlayWord& item) {
        if (PkRodEntry* entry = KlayReadStoredEntry(archive))
            item = KlayWordArray::FromEntry(entry);
    });
}
