// KlayNullPrim (class 12045, primitive kind 16): a primitive without a figure. It stores exactly the
// primitive base part (klay_layout_prim.h). Its transforms change nothing and answer 1, its reference point
// is (0, 0), it has no figure, and its box is the empty box at the origin.
#pragma once

#include "model/layout/klay_layout_prim.h"

class KlayNullPrim : public KlayLayoutPrim {
    PK_PERSISTENT_CLASS(KlayNullPrim, KlayClassNullPrim)

public:
    KlayNullPrim() = default;
    explicit KlayNullPrim(PkArchive& archive) : KlayLayoutPrim(archive) {}

    int PrimKind() const override { return KlayPrimNull; }
    int Move(const KgeoPoint&) override { return 1; }
    int MoveTo(const KgeoPoint&) override { return 1; }
    int Rotate(double, const KgeoPoint&) override { return 1; }
    int MirrorPoint(const KgeoPoint&) override { return 1; }
    int MirrorX(const KgeoPoint&) override { return 1; }
    int MirrorY(const KgeoPoint&) override { return 1; }
    int MirrorLine(const KgeoPoint&, const KgeoPoint&) override { return 1; }
    void Transform(const KgeoAffine&) override {}
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    const KgeoFigure* GetFigure() const override { return nullptr; }
    KgeoFigure* GetMutableFigure() override { return nullptr; }
    KgeoFigure* EditFigure() override { return nullptr; }
    const KgeoFigure* TestFigure() const override { return nullptr; }
    const KgeoFigure* PlainFigure() const override { return nullptr; }
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
};
