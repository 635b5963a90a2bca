// Areas: see klay_area.h.
#include "model/layout/klay_area.h"

#include "model/layout/klay_noun_refer.h"
#include "objectdb/pk_archive.h"

// Loads, stores, copies and edits an area: an outline with two values and a name. The constructor
// reads fields in the order Write emits them, so both must change together. Names are read only
// from version 1100 on, while Write always emits one.
KlayArea::KlayArea(PkArchive& archive) : KlayFigurePrim(archive)
{
    try {
        lowValue = archive.ReadBe<std::int32_t>();
        highValue = archive.ReadBe<std::int32_t>();
        if (archive.Version() >= kNameVersion)
            KparaReadString(archive, m_name);
    } catch (...) {
        // When a constructor throws, the object's own destructor does not run, so the record
        // already read by the base part is released here before the exception goes on.
        KlayShapeRecord<KpatSurface>::Release(*this);
        throw;
    }
}

void KlayArea::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    archive.WriteBe<std::int32_t>(lowValue);
    archive.WriteBe<std::int32_t>(highValue);
    KparaWriteString(archive, m_name);
}

void KlayArea::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    m_name.Clear();
}

KlayLayoutPrim* KlayArea::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayArea* copy = layout->AddArea(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayArea::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class passes on its base attributes only.
    if (auto* area = dynamic_cast<KlayArea*>(source)) {
        lowValue = area->lowValue;
        highValue = area->highValue;
        m_name.Assign(area->m_name);
    }
    return 1;
}

int KlayArea::Detach()
{
    SetModified();
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayArea::CreateNounReferIn(KlayLayout* target)
{
    return KlayCreateNounReferTo(*this, target);
}

void KlayArea::SetName(const char* name)
{
    SetModified();
    m_name.AssignText(name);
}
