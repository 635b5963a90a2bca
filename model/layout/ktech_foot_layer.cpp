// Footprint layers of the technology: see ktech_foot_layer.h.
#include "model/layout/ktech_foot_layer.h"

#include "objectdb/pk_archive.h"

// Builds a footprint layer from a name and number or from an archive, and writes its fields in the
// order they are read. The name is a string member of its own, which ReleaseMembers clears after
// the base has released its members.
KtechFootLayer::KtechFootLayer(const char* name, std::int16_t number) : m_number(number)
{
    m_name.AssignText(name);
}

KtechFootLayer::KtechFootLayer(PkArchive& archive) : KtechLayer(archive)
{
    KparaReadString(archive, m_name);
    m_number = archive.ReadBe<std::int16_t>();
    byte1 = archive.ReadBe<std::uint8_t>();
    byte2 = archive.ReadBe<std::uint8_t>();
    word = archive.ReadBe<std::int32_t>();
}

void KtechFootLayer::Write(PkArchive& archive)
{
    KtechLayer::Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int16_t>(m_number);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
    archive.WriteBe<std::int32_t>(word);
}

void KtechFootLayer::ReleaseMembers()
{
    KtechLayer::ReleaseMembers();
    m_name.Clear();
}
