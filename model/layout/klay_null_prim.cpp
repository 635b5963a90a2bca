// Null primitives: see klay_null_prim.h.
#include "model/layout/klay_null_prim.h"

#include "model/layout/klay_layout.h"

KgeoPoint* KlayNullPrim::ReferencePoint(KgeoPoint* out) const
{
    *out = {0, 0};
    return out;
}

KgeoBoxRep* KlayNullPrim::BoundingBox(KgeoBoxRep* out) const
{
    *out = KgeoBoxRep{};
    return out;
}

KlayLayoutPrim* KlayNullPrim::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    // The copy is made in this primitive's database and stays in no list.
    (void)layout;
    (void)owner;
    auto* copy = new (GetDatabase()) KlayNullPrim();
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}
