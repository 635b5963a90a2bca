// KlaySurface (class 12064, primitive kind 4): a filled outline with windows (cut-outs) on a layer. Flag bit
// 4 of the primitive's flags is the surface's own switch (TestFlagBit4, SetFlagBit4). Stored after the
// primitive base part: the surface record (klay_pat_records.h; the old polygon form below version 704),
// then the linked object.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"

class KlaySurface : public KlayFigurePrim<KlaySurface, KpatSurface, KlayPrimSurface> {
    PK_PERSISTENT_CLASS(KlaySurface, KlayClassSurface)

public:
    explicit KlaySurface(const KpatSurface& surface) : KlayFigurePrim(surface) {}
    explicit KlaySurface(PkArchive& archive) : KlayFigurePrim(archive) {}

    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    KgeoFigure* CreateFigureCopy() override;
    int TestFlagBit4() const override { return (Flags() & FlagBit4) ? 1 : 0; }

    // The operation it adds: marks modified and sets or clears flag bit 4.
    virtual void SetFlagBit4(bool on);
};
