// The base of the primitives without a figure of their own (the null primitive, noun references): their
// transforms change nothing and answer 1, and their figure accessors answer null.
#pragma once

#include "model/layout/klay_layout_prim.h"

class KlayFigurelessPrim : public KlayLayoutPrim {
public:
    int Move(const KgeoPoint&) override { return 1; }
    int MoveTo(const KgeoPoint&) override { return 1; }
    int Rotate(double, const KgeoPoint&) override { return 1; }
    int MirrorPoint(const KgeoPoint&) override { return 1; }
    int MirrorX(const KgeoPoint&) override { return 1; }
    int MirrorY(const KgeoPoint&) override { return 1; }
    int MirrorLine(const KgeoPoint&, const KgeoPoint&) override { return 1; }
    void Transform(const KgeoAffine&) override {}
    const KgeoFigure* GetFigure() const override { return nullptr; }
    KgeoFigure* GetMutableFigure() override { return nullptr; }
    KgeoFigure* EditFigure() override { return nullptr; }
    const KgeoFigure* TestFigure() const override { return nullptr; }
    const KgeoFigure* PlainFigure() const override { return nullptr; }

protected:
    KlayFigurelessPrim() = default;
    explicit KlayFigurelessPrim(PkArchive& archive) : KlayLayoutPrim(archive) {}
};
