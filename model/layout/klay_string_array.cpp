// Arrays of string members: see klay_string_array.h.
#include "model/layout/klay_string_array.h"

#include "objectdb/pk_archive.h"

#include <new>

int KlayStringArray::AppendEmpty(std::int32_t n)
{
    if (n < 0 || !Reserve(std::int64_t(m_count) + n + 1, false))
        return 0;
    return Resize(m_count + n) ? 1 : 0;
}

bool KlayStringArray::Resize(std::int32_t n)
{
    if (n < 0 || !Reserve(n, false))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        new (&m_items[i]) KlayString();
    for (std::int32_t i = n; i < m_count; ++i)
        m_items[i].~KlayString();
    m_count = n;
    return true;
}

int KlayStringArray::InsertAt(std::int32_t index, const KlayString& source)
{
    if (index < 0 || index > m_count || !Reserve(std::int64_t(m_count) + 1, false))
        return 0;
    std::memmove(static_cast<void*>(m_items + index + 1), static_cast<const void*>(m_items + index),
                 std::size_t(m_count - index) * sizeof(KlayString));
    ++m_count;
    new (&m_items[index]) KlayString();
    m_items[index].InitCopy(source, Heap());
    return 1;
}

KlayStringArray& KlayStringArray::CopyFrom(const KlayStringArray& other)
{
    if (&other == this)
        return *this;
    Resize(0);
    if (!Reserve(other.m_count, false))
        return *this;
    for (std::int32_t i = 0; i < other.m_count; ++i)
        InsertAt(m_count, other.m_items[i]);
    return *this;
}

void KlayStringArray::Free()
{
    Resize(0);
    ReleaseStorage();
}

void KparaWriteStringArray(PkArchive& archive, const KlayStringArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KparaWriteString(archive, array[i]);
}

void KparaReadStringArray(PkArchive& archive, KlayStringArray& array)
{
    const std::uint32_t count = archive.ReadCount(2);
    if (!array.Resize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KparaReadString(archive, array[i]);
}
