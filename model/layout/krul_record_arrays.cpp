// Record arrays and their stored forms: see krul_record_arrays.h.
#include "model/layout/krul_record_arrays.h"

#include "objectdb/pk_archive.h"

// Converts small records and arrays of them to and from their archive form, and copies pair
// arrays. The single-record functions fix the field order, and the array functions hand them to
// shared helpers. A change to a stored record must therefore be made in its reader, its writer and
// the record size given to KlayReadSized. Pair arrays are read by a loop of their own.
KrulPairArray& KrulPairArray::CopyFrom(const KrulPairArray& other)
{
    // Without this check a self-copy would lose its items: other.m_count is the same field that is
    // set to 0 below.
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
    // 4 is the stored size of one record, two 16-bit fields, so a count of 3 stands for 12 bytes.
    KlayReadSized(archive, array, 4, [&](KrulShortPair& record) { KrulReadShortPair(archive, record); });
}

void KrulWriteShortPairArray(PkArchive& archive, const KrulShortPairArray& array)
{
    KlayWriteEach(archive, array, [&](const KrulShortPair& record) { KrulWriteShortPair(archive, record); });
}

void KrulReadRec8Array(PkArchive& archive, KrulRec8Array& array)
{
    KlayReadSized(archive, array, 8, [&](KrulRec8& record) { KrulReadRec8(archive, record); });
}

void KrulWriteRec8Array(PkArchive& archive, const KrulRec8Array& array)
{
    KlayWriteEach(archive, array, [&](const KrulRec8& record) { KrulWriteRec8(archive, record); });
}

void KrulReadStringPairArray(PkArchive& archive, KrulStringPairArray& array)
{
    // A string pair has no fixed size. 4 bytes is the least it takes: two absent strings, each
    // stored as a 16-bit 0.
    KlayReadSized(archive, array, 4, [&](KrulStringPair& pair) {
        KparaReadString(archive, pair.first);
        KparaReadString(archive, pair.second);
    });
}

void KrulWriteStringPairArray(PkArchive& archive, const KrulStringPairArray& array)
{
    KlayWriteEach(archive, array, [&](const KrulStringPair& pair) {
        KparaWriteString(archive, pair.first);
        KparaWriteString(archive, pair.second);
    });
}

void KparaReadPairArray(PkArchive& archive, KrulPairArray& array)
{
    const std::uint32_t count = archive.ReadCount(8);
    if (!array.ReserveZeroed(count))
        archive.Corrupt();
    // The count is set before the loop so that the indexes written there lie inside the array.
    array.SetCount(static_cast<std::int32_t>(count));
    for (std::uint32_t i = 0; i < count; ++i)
        array[static_cast<std::int32_t>(i)] = archive.ReadBe<std::uint64_t>();
}

void KparaWritePairArray(PkArchive& archive, const KrulPairArray& array)
{
    // Each item is swapped as a whole. On a little-endian machine the integers 1 then 2 form
    // 0x0000000200000001, which is stored as 2 then 1.
    KlayWriteEach(archive, array, [&](std::uint64_t item) { archive.WriteBe<std::uint64_t>(item); });
}
