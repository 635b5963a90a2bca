// The thermal land base: the spoke members, their bound and the comparison of two lands.
#include "pattern/kpat_thermal_land.h"

#include "pattern/kpat_polygon.h"

KpatThermalLand::~KpatThermalLand() = default;

int KpatThermalLand::TypeCode() const
{
    return KgeoTypePatThermalLand;
}

int KpatThermalLand::Differs(const KpatThermalLand& other) const
{
    const bool same = EqualValues(other) && spokeAngle == other.spokeAngle && spokeCount == other.spokeCount &&
                      spokeWidth == other.spokeWidth;
    return same ? 0 : 1;
}

std::int16_t KpatThermalLand::BoundSpokeCount(std::int32_t stored)
{
    if (stored < 0)
        return 0;
    return static_cast<std::int16_t>(stored > KpatThermalMaxSpokes ? KpatThermalMaxSpokes : stored);
}

void KpatThermalLand::CopySpokes(const KpatThermalLand& other)
{
    spokeAngle = other.spokeAngle;
    spokeCount = other.spokeCount;
    spokeWidth = other.spokeWidth;
}
