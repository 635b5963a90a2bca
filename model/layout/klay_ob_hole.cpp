// Oblong holes: see klay_ob_hole.h.
#include "model/layout/klay_ob_hole.h"

// Builds, stores and copies an oblong hole by adding the hole fields to what the figure primitive
// already does for the oval. Reading and writing both take the base part first and the fields
// second, so the two must change together.
KlayObHole::KlayObHole(const KgeoRectangle& rectangle)
    : KlayFigurePrim(KgeoOval(rectangle.centre, rectangle.width, rectangle.height, rectangle.angle))
{
}

KlayObHole::KlayObHole(PkArchive& archive) : KlayFigurePrim(archive)
{
    fields.ReadOblong(archive);
}

void KlayObHole::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    fields.WriteOblong(archive);
}

KlayLayoutPrim* KlayObHole::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayObHole* copy = layout->AddObHole(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayObHole::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class gives only the common attributes; the hole fields here then keep
    // their values.
    if (const auto* hole = dynamic_cast<const KlayObHole*>(source))
        fields = hole->fields;
    return 1;
}

KgeoFigure* KlayObHole::CreateFigureCopy()
{
    SetModified();
    return KlayFigurePrim::CreateFigureCopy();
}
