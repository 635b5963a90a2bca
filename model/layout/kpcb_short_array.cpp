// Arrays of 16-bit items: see kpcb_short_array.h.
#include "model/layout/kpcb_short_array.h"

#include "objectdb/pk_archive.h"

// Moves 16-bit items to and from an archive behind their count. Read sizes the array before the
// bulk read, so that m_items has room for every item.
void KpcbShortArray::Read(PkArchive& archive)
{
    const std::uint32_t count = archive.ReadCount(2);
    if (!SetSize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    if (count > 0)
        archive.ReadSwapped(m_items, 2, count);
}

void KpcbShortArray::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int32_t>(m_count);
    for (std::int32_t i = 0; i < m_count; ++i)
        archive.WriteBe<std::int16_t>(m_items[i]);
}
