// KpatThrmSqrLand (type code 36): the square thermal land: copper between the axis-parallel squares of
// sides 2R and 2r about the centre, cut by the spokes (see KpatThermalLand).
#pragma once

#include "pattern/kpat_thermal_land.h"

class KpatThrmSqrLand : public KpatThermalLand {
public:
    KpatThrmSqrLand() = default;
    explicit KpatThrmSqrLand(const KpatThermalLand& other);
    KpatThrmSqrLand(const KpatThrmSqrLand& other) : KpatThrmSqrLand(static_cast<const KpatThermalLand&>(other)) {}

    KgeoFigure* Clone() const override;
    int TypeCode() const override;
    int CopperPieces(Pieces& pieces) const override;
    int SpokePolygons(Spokes& spokes) const override;
    int IsRound() const override { return 0; }
};
