// KlayObHole (class 12060, primitive kind 8): an oblong (slotted) hole, an oval turned by an angle. Stored
// after the primitive base part: the oval record (centre, width, height, padding, angle), the linked
// object, then the hole fields in the oblong order (klay_hole_fields.h).
#pragma once

#include "geometry/kgeo_rectangle.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_hole_fields.h"

class KlayObHole : public KlayFigurePrim<KlayObHole, KgeoOval, KlayPrimObHole> {
    PK_PERSISTENT_CLASS(KlayObHole, KlayClassObHole)

public:
    // The rectangle taken as an oval.
    explicit KlayObHole(const KgeoRectangle& rectangle);
    explicit KlayObHole(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override;
    int IsHole() const override { return 1; }

    KlayHoleFields fields;
};
