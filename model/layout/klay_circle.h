// KlayCircle (class 12056, primitive kind 24): a filled circle on a layer. Stored after the primitive base
// part: the circle record (centre, radius; klay_geo_records.h), then the linked object (a reference).
#pragma once

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_figure_prim.h"

class KlayCircle : public KlayFigurePrim<KlayCircle, KgeoCircle, KlayPrimCircle> {
    PK_PERSISTENT_CLASS(KlayCircle, KlayClassCircle)

public:
    explicit KlayCircle(const KgeoCircle& circle) : KlayFigurePrim(circle) {}
    explicit KlayCircle(PkArchive& archive) : KlayFigurePrim(archive) {}
};
