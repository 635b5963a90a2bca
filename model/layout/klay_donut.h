// KlayDonut (class 12059, primitive kind 25): a ring on a layer; its box is its outer circle's. Stored after
// the primitive base part: the donut record (centre, outer and inner radius), then the linked object.
#pragma once

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_figure_prim.h"

class KlayDonut : public KlayFigurePrim<KlayDonut, KgeoDonut, KlayPrimDonut> {
    PK_PERSISTENT_CLASS(KlayDonut, KlayClassDonut)

public:
    explicit KlayDonut(const KgeoDonut& donut) : KlayFigurePrim(donut) {}
    explicit KlayDonut(PkArchive& archive) : KlayFigurePrim(archive) {}
};
