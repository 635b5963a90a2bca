// Unit direction vectors scaled by 2^30.
#include "geometry/kgeo_evector.h"

#include <cmath>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"

// Normalises a direction into 2^30 units: (3, 4) has length 5 and becomes (644245094, 858993459).
// The point and integer constructors widen to double and delegate to the double one, while Times
// undoes the scaling.
KgeoEVector::KgeoEVector(const KgeoPoint& v) : KgeoEVector(static_cast<double>(v.x), static_cast<double>(v.y)) {}

KgeoEVector::KgeoEVector(std::int32_t dx, std::int32_t dy)
    : KgeoEVector(static_cast<double>(dx), static_cast<double>(dy))
{
}

KgeoEVector::KgeoEVector(double dx, double dy)
{
    const double length = KgeoHypot(dx, dy);
    // Returning early keeps the members' initial zeros, so a zero, infinite or NaN length gives
    // (0, 0).
    if (length == 0.0 || !std::isfinite(length)) {
        KReportError(KgeoStatusNullDirection);
        return;
    }
    x = KgeoRound(KgeoUnitScale / length * dx);
    y = KgeoRound(KgeoUnitScale / length * dy);
}

KgeoEVector KgeoEVector::FromAngle(double angle)
{
    return FromComponents(KgeoRound(KgeoUnitScale * std::cos(angle)), KgeoRound(KgeoUnitScale * std::sin(angle)));
}

void KgeoEVector::SetNull()
{
    x = 0;
    y = 0;
    KReportError(KgeoStatusNullDirection);
}

KgeoPoint* KgeoEVector::Times(KgeoPoint* out, double length) const
{
    // At length 10, x = 644245094 gives 5.9999..., rounded to 6.
    out->x = KgeoRound(length * x / KgeoUnitScale);
    out->y = KgeoRound(length * y / KgeoUnitScale);
    return out;
}
