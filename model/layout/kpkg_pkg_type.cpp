// Package types: see kpkg_pkg_type.h.
#include "model/layout/kpkg_pkg_type.h"

#include "model/layout/kpkg_container.h"
#include "objectdb/pk_archive.h"

// Reads and writes a package type as the base part, four single bytes and two 16-bit codes, in the
// same order both ways. GetDictionary goes through the package root on each call, so no dictionary
// pointer is kept here.
KpkgPkgType::KpkgPkgType(PkArchive& archive) : KlayIDObject(archive)
{
    for (std::uint8_t& value : values)
        value = archive.ReadBe<std::uint8_t>();
    m_firstCode = archive.ReadBe<std::int16_t>();
    m_secondCode = archive.ReadBe<std::int16_t>();
}

void KpkgPkgType::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    for (const std::uint8_t value : values)
        archive.WriteBe<std::uint8_t>(value);
    archive.WriteBe<std::int16_t>(m_firstCode);
    archive.WriteBe<std::int16_t>(m_secondCode);
}

KlayDictionary* KpkgPkgType::GetDictionary()
{
    return KpkgDictionaryOf(this, KpkgPkgTypeDict);
}
