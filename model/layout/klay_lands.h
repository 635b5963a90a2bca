// The thermal lands that join a pad to a plane through spokes: KlayRdLand (class 12070, primitive kind 26,
// a circular land) and KlaySqLand (class 12071, kind 27, a square land). Both store, after the primitive
// base part, the thermal land record (donut, spoke angle, spoke count, spoke width), then the linked object;
// the figure class gives the land's outline and box.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"

template <class Derived, class Land, int Kind>
class KlayLandPrim : public KlayFigurePrim<Derived, Land, Kind> {
    using Base = KlayFigurePrim<Derived, Land, Kind>;

public:
    using Base::Base;

    // Marks modified, then a copy of the land.
    KgeoFigure* CreateFigureCopy() override
    {
        this->SetModified();
        return Base::CreateFigureCopy();
    }
};

class KlayRdLand : public KlayLandPrim<KlayRdLand, KpatThrmRndLand, KlayPrimRdLand> {
    PK_PERSISTENT_CLASS(KlayRdLand, KlayClassRdLand)

public:
    explicit KlayRdLand(const KpatThrmRndLand& land) : KlayLandPrim(land) {}
    explicit KlayRdLand(PkArchive& archive) : KlayLandPrim(archive) {}
};

class KlaySqLand : public KlayLandPrim<KlaySqLand, KpatThrmSqrLand, KlayPrimSqLand> {
    PK_PERSISTENT_CLASS(KlaySqLand, KlayClassSqLand)

public:
    explicit KlaySqLand(const KpatThrmSqrLand& land) : KlayLandPrim(land) {}
    explicit KlaySqLand(PkArchive& archive) : KlayLandPrim(archive) {}
};
