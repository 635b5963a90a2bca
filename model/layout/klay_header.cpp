// The database header: see klay_header.h.
#include "model/layout/klay_header.h"

#include "model/layout/klay_store_string.h"
#include "objectdb/pk_archive.h"

// Holds the identifying values of a layout database and moves them between memory and the archive.
// A new header takes kind, version, precision and name from its caller and leaves the other fields
// 0, while a stored one is filled wholly from the archive.
KlayHeader::KlayHeader(std::int32_t kind, std::int32_t version, std::uint8_t precision, const char* name)
    : m_kind(kind), m_version(version), m_precision(precision)
{
    m_name.AssignText(name);
}

// Reads in the order Write stores: after the name come 4 + 4 + 4 + 1 + 1 + 2 = 16 bytes, so a
// changed width shifts what follows.
KlayHeader::KlayHeader(PkArchive& archive) : PkObject(archive)
{
    KlayReadStoreString(archive, m_name);
    m_kind = archive.ReadBe<std::int32_t>();
    m_valueA = archive.ReadBe<std::int32_t>();
    m_version = archive.ReadBe<std::int32_t>();
    m_precision = archive.ReadBe<std::uint8_t>();
    m_flagB = archive.ReadBe<std::uint8_t>();
    m_valueC = archive.ReadBe<std::int16_t>();
}

void KlayHeader::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteStoreString(archive, m_name);
    archive.WriteBe<std::int32_t>(m_kind);
    archive.WriteBe<std::int32_t>(m_valueA);
    archive.WriteBe<std::int32_t>(m_version);
    archive.WriteBe<std::uint8_t>(m_precision);
    archive.WriteBe<std::uint8_t>(m_flagB);
    archive.WriteBe<std::int16_t>(m_valueC);
}

void KlayHeader::SetVersion(std::int32_t version)
{
    SetModified();
    m_version = version;
}
