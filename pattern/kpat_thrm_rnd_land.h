// KpatThrmRndLand (type code 35): the round thermal land: copper between the circles of the outer and
// the inner radius, cut by the spokes (see KpatThermalLand).
#pragma once

#include "pattern/kpat_thermal_land.h"

class KpatThrmRndLand : public KpatThermalLand {
public:
    KpatThrmRndLand() = default;
    // The donut and the three spoke members of any land.
    explicit KpatThrmRndLand(const KpatThermalLand& other);
    KpatThrmRndLand(const KpatThrmRndLand& other) : KpatThrmRndLand(static_cast<const KpatThermalLand&>(other)) {}

    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    int TypeCode() const override;
    int CopperPieces(Pieces& pieces) const override;
    int SpokePolygons(Spokes& spokes) const override;
    int IsRound() const override { return 1; }
};
