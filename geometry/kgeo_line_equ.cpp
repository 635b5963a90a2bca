// Line equations: on-line tests, intersection parameters and crossing points of straight lines.
#include "geometry/kgeo_line_equ.h"

#include <cmath>
#include <cstdlib>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_interval.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// A direction component within the tolerance of 0 counts as 0 for the on-line tests.
double Snapped(std::int64_t v)
{
    return KgeoIsZero(v) ? 0.0 : static_cast<double>(v);
}

// Class of an exact parameter n / d (d > 0) on a segment, as KgeoClassifyParameters of [s, s].
int ClassifyExact(__int128 n, __int128 d)
{
    // The caller makes d positive first, so comparing n with 0 and with d places n / d against 0
    // and 1 without a division. With d = 4, n = 3 answers 4, n = 4 answers 2 and n = 5 answers 16.
    if (n < 0)
        return 8;
    if (n > d)
        return 16;
    if (n == 0)
        return 1;
    if (n == d)
        return 2;
    return 4;
}

}  // namespace

void KgeoLineEqu::Set(const KgeoPoint& p1, const KgeoPoint& p2)
{
    // One operand is widened before the subtraction; in 32 bits the difference from -2147483648 to
    // 2147483647 would overflow.
    dx = std::int64_t{p2.x} - p1.x;
    dy = std::int64_t{p2.y} - p1.y;
    x0 = p1.x;
    y0 = p1.y;
}

void KgeoLineEqu::SetLine(const KgeoLine& line)
{
    Set(line.start, line.end);
}

void KgeoLineEqu::SetDiagonal(const KgeoBoxRep& box)
{
    Set(box.First(), box.Second());
}

void KgeoLineEqu::Move(const KgeoPoint& v)
{
    // Only the base moves. The direction stays, so the end point is displaced with it.
    x0 = KgeoClamp32(std::int64_t{x0} + v.x);
    y0 = KgeoClamp32(std::int64_t{y0} + v.y);
}

KgeoPoint KgeoLineEqu::EndPoint() const
{
    // After Set the sum is p2 again, but Move or a direction filled in by hand can put it outside
    // 32 bits, hence the clamp.
    return {KgeoClamp32(x0 + dx), KgeoClamp32(y0 + dy)};
}

KgeoRealPoint KgeoLineEqu::PointAt(double u) const
{
    return {x0 + u * static_cast<double>(dx), y0 + u * static_cast<double>(dy)};
}

KgeoPoint KgeoLineEqu::RoundedPointAt(double u) const
{
    // The offset is rounded by itself and the integer base is added afterwards, so the rounding
    // depends on the direction and u, not on where the base lies. With x0 = 10, dx = 4 and u = 0.3
    // the offset 1.2 becomes 1 and x is 11.
    return {KgeoClamp32(x0 + std::int64_t{KgeoRound(u * static_cast<double>(dx))}),
            KgeoClamp32(y0 + std::int64_t{KgeoRound(u * static_cast<double>(dy))})};
}

int KgeoLineEqu::LineContains(const KgeoPoint& p) const
{
    if (dx == 0 && dy == 0) {
        KgeoPostError(KgeoStatusZeroDirection);
        return 0;
    }
    const double a = Snapped(dx);
    const double b = Snapped(dy);
    const double ex = static_cast<double>(p.x) - x0;
    const double ey = static_cast<double>(p.y) - y0;
    // The division is by the larger component, so the quotient is not blown up by a small divisor.
    // b * (ex / a) is the height of the line over p: for direction (10, 4) from (0, 0) and p = (5,
    // 2) it is 5 / 10 * 4 = 2, equal to ey. The deviation is thus measured along an axis, not
    // perpendicular to the line.
    if (std::fabs(b) < std::fabs(a)) {
        if (b == 0.0)
            return KgeoIsEqual(p.y, y0);
        return KgeoIsEqualDouble(b * (ex / a), ey);
    }
    if (a == 0.0)
        return KgeoIsEqual(p.x, x0);
    return KgeoIsEqualDouble(a * (ey / b), ex);
}

int KgeoLineEqu::SegmentContains(const KgeoPoint& p, int* atEnd) const
{
    // This is stricter than the test in LineContains because u is found below by dividing by the
    // larger snapped component, which would be 0 here.
    if (KgeoIsZero(dx) && KgeoIsZero(dy)) {
        KgeoPostError(KgeoStatusZeroDirection);
        return 0;
    }
    if (!LineContains(p))
        return 0;
    const double a = Snapped(dx);
    const double b = Snapped(dy);
    const double t = KgeoGetTolerance();
    double u = 0.0;
    double e = 0.0;
    if (std::fabs(b) < std::fabs(a)) {
        // e is the tolerance expressed in units of the parameter: with t = 2 and a = 100 it is
        // 0.02, so u may run from -0.02 to 1.02.
        u = (static_cast<double>(p.x) - x0) / a;
        e = t / std::fabs(a);
    } else {
        u = (static_cast<double>(p.y) - y0) / b;
        e = t / std::fabs(b);
    }
    if (!atEnd)
        return -e <= u && u <= 1.0 + e ? 1 : 0;
    // The strict interior is tried before the widened range. On a segment so short that e reaches
    // 0.5 the interior is empty, and each accepted point counts as an end.
    if (e < u && u < 1.0 - e) {
        *atEnd = 0;
        return 1;
    }
    if (-e <= u && u <= 1.0 + e) {
        *atEnd = 1;
        return 1;
    }
    return 0;
}

int KgeoLineEqu::Side(const KgeoPoint& p) const
{
    const double length = KgeoHypotInt(dx, dy);
    if (length == 0.0)
        return 2;
    // The cross product of the direction with p - base, divided by the length, is the signed
    // distance. For direction (10, 0) from (0, 0) and p = (3, 4) it is 40 / 10 = 4, which is left.
    // The zero length has to be answered before this division.
    const double s = (static_cast<double>(dx) * (static_cast<double>(p.y) - y0) -
                      static_cast<double>(dy) * (static_cast<double>(p.x) - x0)) / length;
    if (KgeoIsZeroDouble(s))
        return 2;
    return s > 0.0 ? 0 : 1;
}

int KgeoLineEqu::IntersectParams(const KgeoLineEqu& o, double* s, double* u) const
{
    const double fdx = static_cast<double>(dx), fdy = static_cast<double>(dy);
    const double odx = static_cast<double>(o.dx), ody = static_cast<double>(o.dy);
    // Setting base + s d equal to the other line's base + u d' and eliminating one unknown gives
    // both parameters over the same determinant. From (0, 0) with direction (10, 0) against (4,
    // -2) with direction (0, 8): det = -80, s = -32 / -80 = 0.4 and u = -20 / -80 = 0.25.
    const double det = fdy * odx - fdx * ody;
    const double half = KgeoGetTolerance() / 2.0;
    // A zero direction on either line makes the determinant 0 and also leaves here. The outputs
    // are then untouched, so callers must check the answer before they read them.
    if (-half <= det && det <= half)
        return 0;
    const double qx = static_cast<double>(o.x0) - x0;
    const double qy = static_cast<double>(o.y0) - y0;
    // Either output may be null when the caller needs just one parameter.
    if (s)
        *s = (qy * odx - qx * ody) / det;
    if (u)
        *u = (qy * fdx - qx * fdy) / det;
    return 1;
}

int KgeoLineEqu::IntersectParam(const KgeoLineEqu& record, double* s) const
{
    return IntersectParams(record, s, nullptr);
}

int KgeoLineEqu::IntersectRealParams(const KgeoLineEqu& o, KgeoInterval* s, KgeoInterval* u) const
{
    // Direction components are integers below 2^33: exact as doubles; every product rounds once.
    auto exact = [](double v) { return KgeoExactInterval(v); };
    // The formulas are those of IntersectParams, carried out on intervals. Unlike there, both
    // outputs must be given.
    const KgeoInterval det = KgeoIntervalDifference(
        KgeoIntervalProduct(exact(static_cast<double>(dy)), exact(static_cast<double>(o.dx))),
        KgeoIntervalProduct(exact(static_cast<double>(dx)), exact(static_cast<double>(o.dy))));
    if (det.HoldsZero())
        return 0;
    const KgeoInterval qx = exact(static_cast<double>(o.x0) - x0);
    const KgeoInterval qy = exact(static_cast<double>(o.y0) - y0);
    // The reciprocal is taken only after the test for 0 above, and both parameters share it.
    const KgeoInterval inverse = det.Reciprocal();
    const KgeoInterval ns = KgeoIntervalDifference(KgeoIntervalProduct(qy, exact(static_cast<double>(o.dx))),
                                                   KgeoIntervalProduct(qx, exact(static_cast<double>(o.dy))));
    const KgeoInterval nu = KgeoIntervalDifference(KgeoIntervalProduct(qy, exact(static_cast<double>(dx))),
                                                   KgeoIntervalProduct(qx, exact(static_cast<double>(dy))));
    *s = KgeoIntervalProduct(ns, inverse);
    *u = KgeoIntervalProduct(nu, inverse);
    return 1;
}

int KgeoLineEqu::Intersect(const KgeoLineEqu& o, int* classThis, int* classOther) const
{
    // Both error exits come before the classes are written, so the caller's values survive them.
    if (IsNull()) {
        KgeoPostError(KgeoStatusZeroDirection);
        return 0;
    }
    if (o.IsNull()) {
        KReportError(KgeoStatusZeroDirection);
        return 0;
    }
    *classThis = 0;
    *classOther = 0;
    // The parameters are exact rationals of 64-bit integers: their classes are decided without rounding.
    __int128 det = static_cast<__int128>(dy) * o.dx - static_cast<__int128>(dx) * o.dy;
    // An answer of 1 from here means a shared line, not a crossing; the caller tells the two apart
    // by the classes, which are still 0.
    if (det == 0)
        return LineContains(o.StartPoint());
    const __int128 qx = std::int64_t{o.x0} - x0;
    const __int128 qy = std::int64_t{o.y0} - y0;
    __int128 ns = qy * o.dx - qx * o.dy;
    __int128 nu = qy * dx - qx * dy;
    // ClassifyExact needs a positive denominator. Changing all three signs keeps both quotients:
    // -32 / -80 becomes 32 / 80.
    if (det < 0) {
        det = -det;
        ns = -ns;
        nu = -nu;
    }
    *classThis = ClassifyExact(ns, det);
    *classOther = ClassifyExact(nu, det);
    return 1;
}

int KgeoLineEqu::CrossPoint(const KgeoLineEqu& other, KgeoPoint* p) const
{
    double s = 0.0;
    double u = 0.0;
    // The parameters are tested only once IntersectParams has succeeded. The limits 0 and 1 are
    // included and carry no tolerance, so segments that just miss each other have no crossing
    // point.
    if (!IntersectParams(other, &s, &u) || u < 0.0 || u > 1.0 || s < 0.0 || s > 1.0) {
        KgeoPostError(KgeoStatusNoCrossing);
        return 0;
    }
    *p = RoundedPointAt(s);
    return 1;
}

int KgeoLineEqu::IntersectionPoint(const KgeoLineEqu& other, KgeoPoint* p) const
{
    double s = 0.0;
    if (!IntersectParams(other, &s, nullptr))
        return 0;
    const KgeoRealPoint x = PointAt(s);
    // The range is tested before rounding to 32-bit coordinates. The comparisons stand inside a
    // negation so that a NaN, for which each of them is false, is refused as well.
    if (!(x.x <= 2147483647.0 && x.x >= -2147483648.0 && x.y <= 2147483647.0 && x.y >= -2147483648.0))
        return 0;
    p->SetRounded(x);
    return 1;
}

void KgeoLineEqu::Foot(KgeoPoint* out, const KgeoPoint& p) const
{
    *out = {0, 0};
    // The second line runs through p at right angles to this one, so the determinant is dx^2 +
    // dy^2. For direction (10, 0) from (0, 0) and p = (3, 4), s = 30 / 100 = 0.3 and the foot is
    // (3, 0). As out has already been cleared, it must not be the same object as p.
    KgeoLineEqu normal;
    normal.dx = dy;
    normal.dy = -dx;
    normal.x0 = p.x;
    normal.y0 = p.y;
    double s = 0.0;
    if (IntersectParams(normal, &s, nullptr))
        *out = RoundedPointAt(s);
}

double KgeoLineEqu::SegmentDistance(const KgeoPoint& p) const
{
    KgeoLineEqu normal;
    normal.dx = dy;
    normal.dy = -dx;
    normal.x0 = p.x;
    normal.y0 = p.y;
    double s = 0.0;
    // The distance is measured to the rounded foot, so it can differ slightly from the true
    // perpendicular one. If the foot falls outside the segment, or the direction is zero, the
    // nearer end decides.
    if (IntersectParams(normal, &s, nullptr) && s >= 0.0 && s <= 1.0)
        return KgeoDistance(p, RoundedPointAt(s));
    const double toStart = KgeoDistance(p, StartPoint());
    const double toEnd = KgeoDistance(p, EndPoint());
    return toStart < toEnd ? toStart : toEnd;
}

int KgeoLineEqu::SegmentDistanceRounded(const KgeoPoint& p) const
{
    return KgeoRound(SegmentDistance(p));
}

int KgeoClassifyParameters(double lo, double hi)
{
    // The order decides for intervals that straddle a limit: [-0.1, 0.2] gives 1, [0.9, 1.1] gives
    // 2, and [-0.1, 1.1], which covers both ends, gives 1.
    if (hi < 0.0)
        return 8;
    if (lo > 1.0)
        return 16;
    if (lo <= 0.0)
        return 1;
    if (hi >= 1.0)
        return 2;
    return 4;
}

int KgeoPoint::DirectionRelation(const KgeoPoint& w) const
{
    // Answers 0 for parallel, 2 for perpendicular and 1 for other directions. The threshold grows
    // with the components because a shift of half the tolerance in each of them changes either
    // product by about that much. With tolerance 2, (100, 0) and (100, 1) have cross product 100
    // against t = 201 and count as parallel. A zero vector also gives 0, since the cross product
    // is tested first.
    const double vx = x, vy = y, wx = w.x, wy = w.y;
    const double sum = std::fabs(vx) + std::fabs(vy) + std::fabs(wx) + std::fabs(wy);
    const double t = sum * KgeoGetTolerance() / 2.0;
    const double cross = vx * wy - vy * wx;
    if (-t <= cross && cross <= t)
        return 0;
    const double dot = vx * wx + vy * wy;
    if (-t <= dot && dot <= t)
        return 2;
    return 1;
}
