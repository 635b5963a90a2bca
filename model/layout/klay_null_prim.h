// KlayNullPrim (class 12045, primitive kind 16): a primitive without a figure. It stores exactly the
// primitive base part (klay_layout_prim.h). Its transforms change nothing and answer 1, its reference point
// is (0, 0), it has no figure, and its box is the empty box at the origin.
#pragma once

#include "model/layout/klay_figureless_prim.h"

class KlayNullPrim : public KlayFigurelessPrim {
    PK_PERSISTENT_CLASS(KlayNullPrim, KlayClassNullPrim)

public:
    KlayNullPrim() = default;
    explicit KlayNullPrim(PkArchive& archive) : KlayFigurelessPrim(archive) {}

    int PrimKind() const override { return KlayPrimNull; }
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
};
