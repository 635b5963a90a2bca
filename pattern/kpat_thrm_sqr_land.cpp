// The square thermal land: pieces between the spokes and the spoke bars.
#include "pattern/kpat_thrm_sqr_land.h"

#include "pattern/kpat_polygon.h"

KpatThrmSqrLand::KpatThrmSqrLand(const KpatThermalLand& other) : KpatThermalLand()
{
    static_cast<KgeoDonut&>(*this) = other;
    CopySpokes(other);
}

KgeoFigure* KpatThrmSqrLand::Clone() const
{
    return new KpatThrmSqrLand(*this);
}

int KpatThrmSqrLand::TypeCode() const
{
    return KgeoTypePatThrmSqrLand;
}

int KpatThrmSqrLand::CopperPieces(Pieces& pieces) const
{
    for (auto& p : pieces)
        p.reset();
    return 0;
}

int KpatThrmSqrLand::SpokePolygons(Spokes&) const
{
    return 0;
}
