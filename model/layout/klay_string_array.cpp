// Arrays of string members: see klay_string_array.h.
#include "model/layout/klay_string_array.h"

#include "objectdb/pk_archive.h"

#include <new>

// Inserts into and copies arrays of string members, and maps them to their stored form. CopyFrom
// empties the array, reserves the full count once and then appends through InsertAt; if the
// reserve fails the array stays empty.
int KlayStringArray::InsertAt(std::int32_t index, const KlayString& source)
{
    if (index < 0 || index > m_count || !Reserve(std::int64_t(m_count) + 1, false))
        return 0;
    // Items move as raw bytes, so no destructor runs. The slot at index still holds the pointer of
    // its moved neighbour and must be constructed afresh, since assigning to it would free a text
    // still in use.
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

void KparaWriteStringArray(PkArchive& archive, const KlayStringArray& array)
{
    KlayWriteEach(archive, array, [&](const KlayString& string) { KparaWriteString(archive, string); });
}

void KparaReadStringArray(PkArchive& archive, KlayStringArray& array)
{
    // A stored string takes at least the 2 bytes of its length field.
    KlayReadSized(archive, array, 2, [&](KlayString& string) { KparaReadString(archive, string); });
}
