// Hole fields: see klay_hole_fields.h.
#include "model/layout/klay_hole_fields.h"

#include "objectdb/pk_archive.h"

// Moves the same six hole fields to and from an archive in two layouts, one for circular and one
// for oblong holes. Each reader must be paired with the writer of the same shape.
void KlayHoleFields::ReadCircular(PkArchive& archive)
{
    value1 = archive.ReadBe<std::uint16_t>();
    value2 = archive.ReadBe<std::uint16_t>();
    attribute1 = archive.ReadBe<std::uint8_t>();
    attribute2 = archive.ReadBe<std::uint8_t>();
    attribute3 = archive.ReadBe<std::uint8_t>();
    attribute4 = archive.ReadBe<std::uint8_t>();
}

void KlayHoleFields::WriteCircular(PkArchive& archive) const
{
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint16_t>(value2);
    archive.WriteBe<std::uint8_t>(attribute1);
    archive.WriteBe<std::uint8_t>(attribute2);
    archive.WriteBe<std::uint8_t>(attribute3);
    archive.WriteBe<std::uint8_t>(attribute4);
}

// Both forms take 8 bytes, so a mix-up would not show in the length. Here value1 sits at bytes
// 2-3, while the circular form has it at bytes 0-1 and keeps attribute1 and attribute2 at bytes 4
// and 5.
void KlayHoleFields::ReadOblong(PkArchive& archive)
{
    attribute1 = archive.ReadBe<std::uint8_t>();
    attribute2 = archive.ReadBe<std::uint8_t>();
    value1 = archive.ReadBe<std::uint16_t>();
    value2 = archive.ReadBe<std::uint16_t>();
    attribute3 = archive.ReadBe<std::uint8_t>();
    attribute4 = archive.ReadBe<std::uint8_t>();
}

void KlayHoleFields::WriteOblong(PkArchive& archive) const
{
    archive.WriteBe<std::uint8_t>(attribute1);
    archive.WriteBe<std::uint8_t>(attribute2);
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint16_t>(value2);
    archive.WriteBe<std::uint8_t>(attribute3);
    archive.WriteBe<std::uint8_t>(attribute4);
}
