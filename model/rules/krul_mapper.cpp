// Mappers, jumpers and bypasses: see krul_mapper.h.
#include "model/rules/krul_mapper.h"

#include "objectdb/pk_archive.h"

// Loads, writes and releases plain mappers, jumpers and bypasses. The seven strings and two 16-bit
// numbers come first in each record. The class between them holds the property list but leaves its
// reading and writing to the jumper and the bypass, which put it right after the mapper part.
KrulMapper::KrulMapper(PkArchive& archive) : KlayObject(archive)
{
    for (KlayString& text : texts)
        KparaReadString(archive, text);
    values[0] = archive.ReadBe<std::int16_t>();
    values[1] = archive.ReadBe<std::int16_t>();
}

void KrulMapper::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    for (const KlayString& text : texts)
        KparaWriteString(archive, text);
    archive.WriteBe<std::int16_t>(values[0]);
    archive.WriteBe<std::int16_t>(values[1]);
}

void KrulMapper::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    for (KlayString& text : texts)
        text.Clear();
}

void KrulPropMapper::ReleaseMembers()
{
    KrulMapper::ReleaseMembers();
    m_props.Release();
}

KrulJumper::KrulJumper(PkArchive& archive) : KrulPropMapper(archive)
{
    m_props.Read(archive);
}

void KrulJumper::Write(PkArchive& archive)
{
    KrulMapper::Write(archive);
    m_props.Write(archive);
}

KrulBypass::KrulBypass(PkArchive& archive) : KrulPropMapper(archive)
{
    try {
        m_props.Read(archive);
        for (KlayString& text : more)
            KparaReadString(archive, text);
    } catch (...) {
        // Drops properties already read when the list or a later string fails to load. The base
        // part is complete by then, so its destructor calls Release again during unwinding;
        // Release must stand a second call.
        m_props.Release();
        throw;
    }
}

void KrulBypass::Write(PkArchive& archive)
{
    KrulMapper::Write(archive);
    m_props.Write(archive);
    for (const KlayString& text : more)
        KparaWriteString(archive, text);
}

void KrulBypass::ReleaseMembers()
{
    KrulPropMapper::ReleaseMembers();
    for (KlayString& text : more)
        text.Clear();
}
