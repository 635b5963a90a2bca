// Junctions: see klay_junction.h.
#include "model/layout/klay_junction.h"

#include "objectdb/pk_archive.h"

// Loads, stores and copies a circle with a name and two 16-bit values. The load constructor and
// Write must keep the same field order.
KlayJunction::KlayJunction(PkArchive& archive) : KlayFigurePrim(archive)
{
    KparaReadString(archive, m_name);
    value1 = archive.ReadBe<std::uint16_t>();
    value2 = archive.ReadBe<std::uint16_t>();
}

void KlayJunction::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint16_t>(value2);
}

void KlayJunction::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    m_name.Clear();
}

KlayLayoutPrim* KlayJunction::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    // The junction itself serves as the circle argument. The factory also puts the copy into the
    // layout's list and the owner's.
    KlayJunction* copy = layout->AddJunction(owner, *this);
    if (!copy)
        return nullptr;
    copy->SetName(Name());
    // Brings over flags, layer, attributes and properties but no list links, so the copy keeps the
    // places it has just been given.
    copy->KlayLayoutPrim::CopyAttributes(this);
    return copy;
}

KgeoFigure* KlayJunction::CreateFigureCopy()
{
    SetModified();
    return KlayFigurePrim::CreateFigureCopy();
}

void KlayJunction::SetName(const char* name)
{
    SetModified();
    m_name.AssignText(name);
}
