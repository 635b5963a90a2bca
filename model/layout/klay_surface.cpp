// Surfaces: see klay_surface.h.
#include "model/layout/klay_surface.h"

// Copies a surface by letting the target layout add a new one from this one, then carrying over
// the attributes; null from the layout is passed on.
KlayLayoutPrim* KlaySurface::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlaySurface* copy = layout->AddSurface(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

KgeoFigure* KlaySurface::CreateFigureCopy()
{
    SetModified();
    return KlayFigurePrim::CreateFigureCopy();
}

void KlaySurface::SetFlagBit4(bool on)
{
    SetFlags(on ? (Flags() | FlagBit4) : (Flags() & ~FlagBit4));
}
