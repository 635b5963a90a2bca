// Circular holes: see klay_hole.h.
#include "model/layout/klay_hole.h"

// Extends a circle primitive with hole fields, using the circular field order for both reading and
// writing.
KlayHole::KlayHole(PkArchive& archive) : KlayFigurePrim(archive)
{
    fields.ReadCircular(archive);
}

void KlayHole::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    fields.WriteCircular(archive);
}

int KlayHole::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source that is not a KlayHole gives its base attributes only, and fields stay unchanged.
    if (const auto* hole = dynamic_cast<const KlayHole*>(source))
        fields = hole->fields;
    return 1;
}
