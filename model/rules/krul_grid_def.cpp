// Grid definitions: see krul_grid_def.h.
#include "model/rules/krul_grid_def.h"

#include "objectdb/pk_archive.h"

// Creates, loads and writes named grid definitions, and the rectangular grid that adds four
// integers to one. The rectangular grid runs its base part first both ways, so the bucket
// successor and the name precede its own values.
KrulGridDef::KrulGridDef(const char* name)
{
    m_name.AssignText(name);
}

KrulGridDef::KrulGridDef(PkArchive& archive) : KlayObject(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    KparaReadString(archive, m_name);
}

void KrulGridDef::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    KparaWriteString(archive, m_name);
}

void KrulGridDef::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_name.Clear();
}

KrulRectGrid::KrulRectGrid(PkArchive& archive) : KrulGridDef(archive)
{
    // Four values of 4 bytes, 16 bytes in all; the array length fixes how many are read here and
    // written in Write.
    for (std::int32_t& value : g)
        value = archive.ReadBe<std::int32_t>();
}

void KrulRectGrid::Write(PkArchive& archive)
{
    KrulGridDef::Write(archive);
    for (std::int32_t value : g)
        archive.WriteBe<std::int32_t>(value);
}
