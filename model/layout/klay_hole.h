// KlayHole (class 12055, primitive kind 6): a circular hole drilled directly in a layout. Stored after the
// primitive base part: the circle record, the linked object, then the hole fields in the circular order
// (klay_hole_fields.h).
#pragma once

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_hole_fields.h"

class KlayHole : public KlayFigurePrim<KlayHole, KgeoCircle, KlayPrimHole> {
    PK_PERSISTENT_CLASS(KlayHole, KlayClassHole)

public:
    explicit KlayHole(const KgeoCircle& circle) : KlayFigurePrim(circle) {}
    explicit KlayHole(PkArchive& archive);

    void Write(PkArchive& archive) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    int IsHole() const override { return 1; }

    KlayHoleFields fields;
};
