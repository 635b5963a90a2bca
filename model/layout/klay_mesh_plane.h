// KlayMeshPlane (class 12068, primitive kind 28): a hatched plane whose figure (KpatMeshPlane) holds its
// outline, windows, hole grid, bitmap and further hole patterns. Stored after the primitive base part: the
// mesh plane record (klay_pat_records.h; the old polygon form below version 704), then the linked object.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"

class KlayMeshPlane : public KlayFigurePrim<KlayMeshPlane, KpatMeshPlane, KlayPrimMeshPlane> {
    PK_PERSISTENT_CLASS(KlayMeshPlane, KlayClassMeshPlane)

public:
    explicit KlayMeshPlane(const KpatMeshPlane& plane) : KlayFigurePrim(plane) {}
    explicit KlayMeshPlane(PkArchive& archive) : KlayFigurePrim(archive) {}

    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
};
