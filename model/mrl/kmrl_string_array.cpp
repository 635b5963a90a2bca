// Arrays of string members: see kmrl_string_array.h.
#include "model/mrl/kmrl_string_array.h"

#include "objectdb/pk_archive.h"

#include <cstring>
#include <new>

bool KmrlStringArray::Resize(std::int32_t n)
{
    if (n < 0 || !GrowTo(n, false))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        new (&m_items[i]) KlayString();
    for (std::int32_t i = n; i < m_count; ++i)
        m_items[i].~KlayString();
    m_count = n;
    return true;
}

bool KmrlStringArray::OpenGap(std::int32_t index)
{
    if (index < 0 || index > m_count || !GrowTo(std::int64_t(m_count) + 1, false))
        return false;
    // A string member is moved by copying its bytes: its text block and heap stay what they were.
    if (index < m_count)
        std::memmove(static_cast<void*>(m_items + index + 1), static_cast<const void*>(m_items + index),
                     std::size_t(m_count - index) * sizeof(KlayString));
    new (&m_items[index]) KlayString();
    ++m_count;
    return true;
}

bool KmrlStringArray::InsertCopy(std::int32_t index, const KlayString& string)
{
    if (!OpenGap(index))
        return false;
    m_items[index].InitCopy(string, Heap());
    return true;
}

void KmrlStringArray::Assign(const KmrlStringArray& other)
{
    if (&other == this)
        return;
    Resize(0);
    if (!GrowTo(other.m_count, false))
        return;
    for (std::int32_t i = 0; i < other.m_count; ++i)
        InsertCopy(m_count, other.m_items[i]);
}

void KmrlWriteStringArray(PkArchive& archive, const KmrlStringArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KparaWriteString(archive, array[i]);
}

void KmrlReadStringArray(PkArchive& archive, KmrlStringArray& array)
{
    const std::uint32_t count = archive.ReadCount(2);
    if (!array.GrowTo(std::int64_t(array.Count()) + count, false))
        archive.Corrupt();
    // Each item is counted before it is read, so that a refused image frees what was read so far.
    for (std::uint32_t i = 0; i < count; ++i) {
        array.OpenGap(array.Count());
        KparaReadString(archive, array[array.Count() - 1]);
    }
}
