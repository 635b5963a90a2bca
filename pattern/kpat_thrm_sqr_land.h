// KpatThrmSqrLand (type code 36): the square thermal land: copper between the axis-parallel squares of
// sides 2R and 2r about the centre, cut by the spokes (see KpatThermalLand).
#pragma once

#include "pattern/kpat_thermal_land.h"

class KgeoBox;

class KpatThrmSqrLand : public KpatThermalLand {
public:
    KpatThrmSqrLand() = default;
    explicit KpatThrmSqrLand(const KpatThermalLand& other);
    KpatThrmSqrLand(const KpatThrmSqrLand& other) : KpatThrmSqrLand(static_cast<const KpatThermalLand&>(other)) {}

    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    int TypeCode() const override;
    int CopperPieces(Pieces& pieces) const override;
    int SpokePolygons(Spokes& spokes) const override;
    int IsRound() const override { return 0; }
    // The square annulus: a surface of the outer square with the inner square as window.
    std::unique_ptr<KgeoFigure> Ring() const override;

    // Writes pi / n to *half and answers the meeting radius of neighbouring spoke edges.
    double SpokeMeetRadius(double* half) const;

private:
    // The one piece of a single spoke: the square annulus less the spoke, for a spoke along +x or the
    // first diagonal, turned by the spoke angle's whole quarter turns.
    int SingleSpokePiece(Pieces& pieces, const KgeoBox& outer, const KgeoBox& inner) const;
};
