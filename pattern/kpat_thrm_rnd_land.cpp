// The round thermal land: ring-sector pieces between the spokes and the spoke bars.
#include "pattern/kpat_thrm_rnd_land.h"

#include "pattern/kpat_polygon.h"

KpatThrmRndLand::KpatThrmRndLand(const KpatThermalLand& other) : KpatThermalLand()
{
    static_cast<KgeoDonut&>(*this) = other;
    CopySpokes(other);
}

KgeoFigure* KpatThrmRndLand::Clone() const
{
    return new KpatThrmRndLand(*this);
}

int KpatThrmRndLand::TypeCode() const
{
    return KgeoTypePatThrmRndLand;
}

int KpatThrmRndLand::CopperPieces(Pieces& pieces) const
{
    for (auto& p : pieces)
        p.reset();
    return 0;
}

int KpatThrmRndLand::SpokePolygons(Spokes&) const
{
    return 0;
}
