// KlaySqHole (class 12072, primitive kind 7): a square hole placed directly in a layout. Stored after the
// primitive base part: the square hole record (centre, direction, width, height, corner radius), then the
// linked object.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"

class KlaySqHole : public KlayFigurePrim<KlaySqHole, KpatSquareHole, KlayPrimSqHole> {
    PK_PERSISTENT_CLASS(KlaySqHole, KlayClassSqHole)

public:
    explicit KlaySqHole(const KpatSquareHole& hole) : KlayFigurePrim(hole) {}
    explicit KlaySqHole(PkArchive& archive) : KlayFigurePrim(archive) {}

    KgeoFigure* CreateFigureCopy() override;
    int IsHole() const override { return 1; }
};
