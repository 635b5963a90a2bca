// Arrays of references: see kmrl_entry_arrays.h.
#include "model/mrl/kmrl_entry_arrays.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_ref.h"
#include "model/mrl/kmrl_messages.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

#include <cstring>

// Grows, shifts and stores arrays of directory entries, one kind plain and one that pins the
// objects its items name. Insertion goes through OpenGap, which makes room and shifts items but
// leaves the count, so the caller fills the slot and then raises the count. RemoveSlot closes the
// hole and knows nothing of pins, so the pinned array must unpin first. The readers reserve room
// for the stored count once, then append item by item.
bool KmrlIsListIndex(std::int16_t index, std::int32_t count)
{
    if (index >= 1 && index <= count)
        return true;
    KReportError(KmrlMsgBadListIndex);
    return false;
}

PkObject* KmrlEntryList::ObjectAt(std::int32_t index) const
{
    return PkDatabase::ObjectOfEntry(EntryAt(index));
}

bool KmrlEntryList::OpenGap(std::int32_t index, std::int32_t k)
{
    // The sum is taken in 64 bits, so a large k cannot overflow before ReserveExact sees it.
    if (index < 0 || index > m_count || k < 0 || !ReserveExact(std::int64_t(m_count) + k))
        return false;
    // With 5 items, index 2 and k 1, the three items from slot 2 move up to slot 3; slot 2 keeps
    // its old pointer until the caller overwrites it.
    if (index < m_count)
        std::memmove(m_items + index + k, m_items + index, std::size_t(m_count - index) * sizeof(PkRodEntry*));
    return true;
}

void KmrlEntryList::RemoveSlot(std::int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    std::memmove(m_items + index, m_items + index + 1, std::size_t(m_count - index - 1) * sizeof(PkRodEntry*));
    --m_count;
}

bool KmrlPtrArray::Resize(std::int32_t n)
{
    if (n < 0 || !ReserveExact(n))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        m_items[i] = nullptr;
    m_count = n;
    return true;
}

bool KmrlPtrArray::InsertAt(std::int32_t index, PkRodEntry* entry)
{
    if (!OpenGap(index, 1))
        return false;
    SetEntry(index, entry);
    ++m_count;
    return true;
}

bool KmrlRefArray::Resize(std::int32_t n)
{
    if (n < 0 || !ReserveExact(n))
        return false;
    // Must run before the count drops: afterwards nothing would reach these items to unpin them.
    for (std::int32_t i = n; i < m_count; ++i)
        KlayRef(m_items[i]).Unpin();
    for (std::int32_t i = m_count; i < n; ++i)
        m_items[i] = nullptr;
    m_count = n;
    return true;
}

bool KmrlRefArray::InsertPinned(std::int32_t index, PkRodEntry* entry)
{
    if (!OpenGap(index, 1))
        return false;
    SetEntry(index, entry);
    ++m_count;
    KlayRef(entry).Pin();
    return true;
}

void KmrlRefArray::RemoveAt(std::int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    KlayRef(m_items[index]).Unpin();
    RemoveSlot(index);
}

void KmrlRefArray::Free()
{
    // Unpins every item while the storage that holds the pointers still exists.
    Resize(0);
    ReleaseStorage();
}

void KmrlReadPtrArray(PkArchive& archive, KmrlPtrArray& array)
{
    const std::uint32_t count = archive.ReadCount(4);
    // A gap at the end moves nothing and only reserves room; a count above 0x7FFFFFFF would turn
    // negative in the cast and be refused.
    if (!array.OpenGap(array.Count(), static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::uint32_t i = 0; i < count; ++i)
        array.InsertAt(array.Count(), KlayReadEntry(archive));
}

void KmrlReadRefArray(PkArchive& archive, KmrlRefArray& array)
{
    const std::uint32_t count = archive.ReadCount(4);
    if (!array.OpenGap(array.Count(), static_cast<std::int32_t>(count)))
        archive.Corrupt();
    // Each item is pinned once as it goes in (the reading pin and the list's pin come to one).
    for (std::uint32_t i = 0; i < count; ++i)
        array.InsertPinned(array.Count(), KlayReadEntry(archive));
}

void KpartWriteRefList(PkArchive& archive, const KmrlEntryList& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KlayWriteRef(archive, KlayRef(array.EntryAt(i)));
}
