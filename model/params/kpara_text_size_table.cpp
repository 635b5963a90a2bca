// The table of text sizes: see kpara_text_size_table.h.
#include "model/params/kpara_text_size_table.h"

#include "objectdb/pk_archive.h"

namespace {

// Moves the text-size table between memory and the archive: a count, one value, then five integers
// for each entry. Reader and writer must keep the same order.
constexpr std::size_t kEntryBytes = 20;

}  // namespace

KparaTextSizeTable::KparaTextSizeTable(PkArchive& archive) : PkObject(archive)
{
    const auto count = archive.ReadBe<std::int32_t>();
    m_value = archive.ReadBe<std::int32_t>();
    // The sign is tested first, as the cast would turn -1 into a huge size. A count of 3 needs 60
    // bytes left in the archive.
    if (count < 0 || std::size_t(count) * kEntryBytes > archive.Remaining() || !m_entries.Resize(count))
        archive.Corrupt();
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::int32_t& value : m_entries[i].values)
            value = archive.ReadBe<std::int32_t>();
    }
}

void KparaTextSizeTable::Write(PkArchive& archive)
{
    archive.WriteBe<std::int32_t>(m_entries.Count());
    archive.WriteBe<std::int32_t>(m_value);
    for (std::int32_t i = 0; i < m_entries.Count(); ++i) {
        for (const std::int32_t value : m_entries[i].values)
            archive.WriteBe<std::int32_t>(value);
    }
}

void KparaTextSizeTable::SetValue(std::int32_t value)
{
    SetModified();
    m_value = value;
}
