// Record arrays and their stored forms: see krul_record_arrays.h.
#include "model/layout/krul_record_arrays.h"

#include "objectdb/pk_archive.h"

namespace {

// Reads a stored count of records of at least `minBytes` bytes each and sizes the array to it.
template <class Array>
std::int32_t ReadSized(PkArchive& archive, Array& array, std::size_t minBytes)
{
    const std::uint32_t count = archive.ReadCount(minBytes);
    if (!array.Resize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    return static_cast<std::int32_t>(count);
}

}  // namespace

bool KrulStringPairArray::Resize(std::int32_t n)
{
    if (n < 0 || !Reserve(n, false))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        new (&m_items[i]) KrulStringPair();
    for (std::int32_t i = n; i < m_count; ++i)
        m_items[i].~KrulStringPair();
    m_count = n;
    return true;
}

void KrulStringPairArray::Free()
{
    Resize(0);
    ReleaseStorage();
}

KrulPairArray& KrulPairArray::CopyFrom(const KrulPairArray& other)
{
    if (&other == this)
        return *this;
    m_count = 0;
    if (!ReserveZeroed(other.m_count))
        return *this;
    if (other.m_count > 0)
        std::memcpy(m_items, other.m_items, std::size_t(other.m_count) * sizeof(std::uint64_t));
    m_count = other.m_count;
    return *this;
}

void KrulReadShortPair(PkArchive& archive, KrulShortPair& record)
{
    record.first = archive.ReadBe<std::int16_t>();
    record.second = archive.ReadBe<std::int16_t>();
}

void KrulWriteShortPair(PkArchive& archive, const KrulShortPair& record)
{
    archive.WriteBe<std::int16_t>(record.first);
    archive.WriteBe<std::int16_t>(record.second);
}

void KrulReadRec8(PkArchive& archive, KrulRec8& record)
{
    record.value = archive.ReadBe<std::int32_t>();
    record.first = archive.ReadBe<std::int16_t>();
    record.second = archive.ReadBe<std::int16_t>();
}

void KrulWriteRec8(PkArchive& archive, const KrulRec8& record)
{
    archive.WriteBe<std::int32_t>(record.value);
    archive.WriteBe<std::int16_t>(record.first);
    archive.WriteBe<std::int16_t>(record.second);
}

void KrulReadShortPairArray(PkArchive& archive, KrulShortPairArray& array)
{
    const std::int32_t count = ReadSized(archive, array, 4);
    for (std::int32_t i = 0; i < count; ++i)
        KrulReadShortPair(archive, array[i]);
}

void KrulWriteShortPairArray(PkArchive& archive, const KrulShortPairArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KrulWriteShortPair(archive, array[i]);
}

void KrulReadRec8Array(PkArchive& archive, KrulRec8Array& array)
{
    const std::int32_t count = ReadSized(archive, array, 8);
    for (std::int32_t i = 0; i < count; ++i)
        KrulReadRec8(archive, array[i]);
}

void KrulWriteRec8Array(PkArchive& archive, const KrulRec8Array& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KrulWriteRec8(archive, array[i]);
}

void KrulReadStringPairArray(PkArchive& archive, KrulStringPairArray& array)
{
    const std::int32_t count = ReadSized(archive, array, 4);
    for (std::int32_t i = 0; i < count; ++i) {
        KparaReadString(archive, array[i].first);
        KparaReadString(archive, array[i].second);
    }
}

void KrulWriteStringPairArray(PkArchive& archive, const KrulStringPairArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i) {
        KparaWriteString(archive, array[i].first);
        KparaWriteString(archive, array[i].second);
    }
}

void KparaReadPairArray(PkArchive& archive, KrulPairArray& array)
{
    const std::uint32_t count = archive.ReadCount(8);
    if (!array.ReserveZeroed(count))
        archive.Corrupt();
    array.SetCount(static_cast<std::int32_t>(count));
    for (std::uint32_t i = 0; i < count; ++i)
        array[static_cast<std::int32_t>(i)] = archive.ReadBe<std::uint64_t>();
}

void KparaWritePairArray(PkArchive& archive, const KrulPairArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        archive.WriteBe<std::uint64_t>(array[i]);
}
