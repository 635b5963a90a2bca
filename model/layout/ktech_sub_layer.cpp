// Fixed-purpose layers of the technology: see ktech_sub_layer.h.
#include "model/layout/ktech_sub_layer.h"

#include "objectdb/pk_archive.h"

// Loads and stores a fixed-purpose layer: base part, number, two bytes, reference. Both directions
// must keep this one order, because the stream carries no tags to tell fields apart.
KtechSubLayer::KtechSubLayer(PkArchive& archive) : KtechBoardLayer(archive)
{
    m_number = archive.ReadBe<std::int16_t>();
    byte1 = archive.ReadBe<std::uint8_t>();
    byte2 = archive.ReadBe<std::uint8_t>();
    KrulReadRef(archive, link);
}

void KtechSubLayer::Write(PkArchive& archive)
{
    KtechBoardLayer::Write(archive);
    archive.WriteBe<std::int16_t>(m_number);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
    KlayWriteRef(archive, link);
}
