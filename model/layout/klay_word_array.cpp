// Persistent arrays of 32-bit items: see klay_word_array.h.
#include "model/layout/klay_word_array.h"

#include "model/layout/klay_ref.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

bool KlayWordArray::SetSize(std::int32_t n)
{
    if (n < 0)
        return false;
    if (!Reserve(n))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        m_items[i] = 0;
    m_count = n;
    return true;
}

int KlayWordArray::AppendNull(std::int32_t n)
{
    if (n < 0 || !Reserve(std::int64_t(m_count) + n + 1))
        return 0;
    for (std::int32_t i = 0; i < n; ++i)
        m_items[m_count + i] = 0;
    m_count += n;
    return 1;
}

KlayWord* KlayWordArray::ElementAt(std::int32_t index)
{
    if (index < 0)
        return nullptr;
    if (index >= m_count && !AppendNull(index - m_count + 1))
        return nullptr;
    return &m_items[index];
}

int KlayWordArray::InsertAt(std::int32_t index, KlayWord value)
{
    if (index < 0 || index > m_count || !Reserve(std::int64_t(m_count) + 1))
        return 0;
    std::memmove(m_items + index + 1, m_items + index, std::size_t(m_count - index) * sizeof(KlayWord));
    m_items[index] = value;
    ++m_count;
    return 1;
}

void KlayWordArray::Free()
{
    ReleaseStorage();
}

KlayWordArray& KlayWordArray::CopyFrom(const KlayWordArray& other)
{
    if (&other == this)
        return *this;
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
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        archive.WriteBe<std::int32_t>(array.ValueAt(i));
}

void KparaReadWordArray(PkArchive& archive, KlayWordArray& array)
{
    const std::uint32_t count = archive.ReadCount(4);
    if (!array.SetSize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::uint32_t i = 0; i < count; ++i)
        array.SetValueAt(static_cast<std::int32_t>(i), archive.ReadBe<std::int32_t>());
}

void KrulWriteRefArray(PkArchive& archive, const KlayWordArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i) {
        const PkRodEntry* entry = array.EntryAt(i);
        archive.WriteBe<std::int32_t>(entry ? entry->Id() : -1);
    }
}

void KrulReadRefArray(PkArchive& archive, KlayWordArray& array)
{
    const std::uint32_t count = archive.ReadCount(4);
    if (!array.SetSize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (PkRodEntry* entry = KlayReadEntry(archive))
            array.SetEntryAt(static_cast<std::int32_t>(i), entry);
    }
}
