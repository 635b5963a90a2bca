// Normalised line equations and their crossing. Lines count as parallel when the determinant of their unit
// directions lies within (t / L1) (t / L2) of zero, t the integer tolerance: the angle at which two lines
// of these lengths would drift apart by less than t over their whole length.
#include "geometry/kgeo_line_coef.h"

#include <cmath>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

KgeoLineCoef::KgeoLineCoef(const KgeoLine& line)
{
    Set(line.start, line.end);
}

int KgeoLineCoef::Set(const KgeoPoint& p1, const KgeoPoint& p2)
{
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dy = static_cast<double>(p2.y) - p1.y;
    length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        a = b = c = 0.0;
        return KReportError(KgeoStatusCoincidentPoints);
    }
    a = dy / length;
    b = dx / length;
    c = b * p2.y - a * p2.x;
    return 1;
}

int KgeoLineCoef::Intersect(const KgeoLineCoef& other, KgeoPoint* point) const
{
    if (length == 0.0 || other.length == 0.0)
        return KgeoPostError(KgeoStatusZeroDirection);
    const double d = other.a * b - other.b * a;
    const double t = KgeoGetTolerance();
    if (KgeoIsEqualWithin(d, 0.0, (t / other.length) * (t / length)))
        return 0;
    point->x = KgeoRound((other.b * c - other.c * b) / d);
    point->y = KgeoRound((c * other.a - other.c * a) / d);
    return 1;
}
