// Box arrays and stored boxes: see kpara_box_array.h.
#include "model/layout/kpara_box_array.h"

#include "objectdb/pk_archive.h"

#include <new>

bool KparaBoxArray::Resize(std::int32_t n)
{
    if (n < 0 || !Reserve(n, false))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        new (&m_items[i]) KgeoBox();
    for (std::int32_t i = n; i < m_count; ++i)
        m_items[i].~KgeoBox();
    m_count = n;
    return true;
}

void KparaBoxArray::Free()
{
    Resize(0);
    ReleaseStorage();
}

void KparaWriteBox(PkArchive& archive, const KgeoBox& box)
{
    archive.WriteBe<std::int32_t>(box.x1);
    archive.WriteBe<std::int32_t>(box.y1);
    archive.WriteBe<std::int32_t>(box.x2);
    archive.WriteBe<std::int32_t>(box.y2);
}

void KparaReadBox(PkArchive& archive, KgeoBox& box)
{
    const auto a = archive.ReadBe<std::int32_t>();
    const auto b = archive.ReadBe<std::int32_t>();
    const auto c = archive.ReadBe<std::int32_t>();
    const auto d = archive.ReadBe<std::int32_t>();
    box.Set(KgeoBoxRep{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)});
}

void KparaWriteBoxArray(PkArchive& archive, const KparaBoxArray& array)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KparaWriteBox(archive, array[i]);
}

void KparaReadBoxArray(PkArchive& archive, KparaBoxArray& array)
{
    const std::uint32_t count = archive.ReadCount(16);
    if (!array.Resize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < array.Count(); ++i)
        KparaReadBox(archive, array[i]);
}
