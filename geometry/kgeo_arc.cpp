// The arc figure: constructors, the derived centre, angles, sweep, length, area and the radius and
// direction changes.
#include "geometry/kgeo_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;

KgeoPoint RoundedPoint(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

// round(2^30 / radius * (centre - start)), the centre vector of SetCentreVector, in line: the fit of every
// arc of a redraw ends here.
KgeoEVector CentreVector(const KgeoPoint& start, std::int32_t radius, const KgeoRealPoint& c)
{
    const double k = KgeoUnitScale / radius;
    const KgeoRoundedPair rounded = KgeoRoundBoth(k * (c.x - start.x), k * (c.y - start.y));
    KgeoEVector v;
    v.x = rounded.x;
    v.y = rounded.y;
    return v;
}

}  // namespace

void KgeoArc::SetCentreVector(const KgeoRealPoint& c)
{
    if (radius == 0)
        return;
    toCentre = CentreVector(start, radius, c);
}

// Step 1: centre, radius and angles.
KgeoArc::KgeoArc(const KgeoPoint& centre, std::int32_t r, double startAngle, double endAngle, std::uint16_t f)
    : radius(r), flags(f)
{
    const double c1 = std::cos(startAngle), s1 = std::sin(startAngle);
    const double c2 = std::cos(endAngle), s2 = std::sin(endAngle);
    start = RoundedPoint(centre.x + r * c1, centre.y + r * s1);
    toCentre = KgeoEVector::FromComponents(KgeoRound(-KgeoUnitScale * c1), KgeoRound(-KgeoUnitScale * s1));
    end = RoundedPoint(centre.x + r * c2, centre.y + r * s2);
    if (KgeoAngle(endAngle - startAngle).IsNotLess(2 * kPi) || end == start)
        flags |= WholeCircle;
}

// Step 2: through three points.
KgeoArc::KgeoArc(const KgeoPoint& s, const KgeoPoint& pass, const KgeoPoint& e) : start(s), end(e)
{
    const double k = KgeoCrossProduct(start, pass, end);
    if (KgeoIsZeroDouble(k)) {
        if (start == end && pass != start) {
            toCentre = KgeoEVector(pass - start);
            radius = KgeoRound(KgeoDistance(start, pass) / 2.0);
            flags = WholeCircle;
            return;
        }
        radius = 0;
        toCentre = KgeoEVector(KgeoPoint{0, 0});   // posts 770
        KReportError(KgeoStatusCollinear);
        flags = Clockwise;
        return;
    }
    flags = k > 0.0 ? 0 : Clockwise;
    KgeoRealPoint c;
    KgeoCircumcentre(start, pass, end, &c.x, &c.y);
    radius = KgeoRound(KgeoHypot(c.x - start.x, c.y - start.y));
    SetCentreVector(c);
}

namespace {

// The rounded distances of step 3 and the radius, their rounded mean.
struct FittedRadius {
    std::int32_t toStart, toEnd, radius;
};

// The centre's distances to start and end, each as KgeoDistance takes it (branch for branch as KgeoHypot:
// equal legs by sqrt 2, a zero leg as the other, else the root of the sum of squares), so that every distance
// is the same double. Both are worked out together, one in each lane of a pair of doubles: every lane takes
// all three forms and keeps the one its legs call for (the same operations, so the same doubles).
#if defined(__SSE2__)
inline __attribute__((always_inline)) KgeoRoundedPair RoundedDistances(const KgeoPoint& start, const KgeoPoint& centre,
                                                                      const KgeoPoint& end)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d a = _mm_and_pd(_mm_set_pd(static_cast<double>(std::int64_t{end.x} - centre.x),
                                            static_cast<double>(std::int64_t{start.x} - centre.x)), absMask);
    const __m128d b = _mm_and_pd(_mm_set_pd(static_cast<double>(std::int64_t{end.y} - centre.y),
                                            static_cast<double>(std::int64_t{start.y} - centre.y)), absMask);
    auto pick = [](__m128d mask, __m128d chosen, __m128d other) {
        return _mm_or_pd(_mm_and_pd(mask, chosen), _mm_andnot_pd(mask, other));
    };
    const __m128d zero = _mm_setzero_pd();
    __m128d d = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b)));
    d = pick(_mm_cmpeq_pd(b, zero), a, d);
    d = pick(_mm_cmpeq_pd(a, zero), b, d);
    d = pick(_mm_cmpeq_pd(a, b), _mm_mul_pd(a, _mm_set1_pd(1.4142135623730951)), d);
    return KgeoRoundBoth(_mm_cvtsd_f64(d), _mm_cvtsd_f64(_mm_unpackhi_pd(d, d)));   // as KgeoRound
}
#else
inline KgeoRoundedPair RoundedDistances(const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end)
{
    return KgeoRoundBoth(KgeoDistance(centre, start), KgeoDistance(centre, end));
}
#endif

FittedRadius FitRadius(const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end)
{
    FittedRadius f{};
    const KgeoRoundedPair rounded = RoundedDistances(start, centre, end);
    f.toStart = rounded.x;
    f.toEnd = rounded.y;
    f.radius = KgeoRound((static_cast<double>(f.toStart) + f.toEnd) / 2.0);
    return f;
}

// Both distances within the tolerance of the radius (KgeoIsEqual), the tolerance read once.
bool FitsBothEnds(const FittedRadius& f)
{
    const std::int64_t t = KgeoGetTolerance();
    const std::int64_t toStart = std::int64_t{f.radius} - f.toStart, toEnd = std::int64_t{f.radius} - f.toEnd;
    return -t <= toStart && toStart <= t && -t <= toEnd && toEnd <= t;
}

}  // namespace

// Step 3: start, centre and end with the centre fitted onto the chord's perpendicular bisector.
KgeoArc::KgeoArc(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, std::uint16_t f)
    : start(s), end(e), flags(f)
{
    AddWholeCircleWhenClosed();
    const FittedRadius fit = FitRadius(start, centre, end);
    radius = fit.radius;
    if (FitsBothEnds(fit)) {
        if (radius != 0) {
            toCentre = CentreVector(start, radius, KgeoRealPoint(centre));
        } else {
            end = start;
            toCentre = KgeoEVector::FromComponents(1073741824, 0);
        }
        return;
    }
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double l2 = dx * dx + dy * dy;
    const double k = KgeoCrossProduct(start, centre, end);
    const KgeoRealPoint foot(start.x + (dx / 2 + k * dy / l2), start.y + (dy / 2 - k * dx / l2));
    radius = KgeoRound(KgeoRealPoint(start).DistanceTo(foot));
    toCentre = KgeoEVector(foot.x - start.x, foot.y - start.y);
}

// Step 4: start, two unit vectors and the radius.
KgeoArc::KgeoArc(const KgeoPoint& s, const KgeoEVector& tc, const KgeoEVector& toEnd, std::int32_t r,
                 std::uint16_t f)
    : start(s), toCentre(tc), radius(r), flags(f)
{
    end = RoundedPoint(start.x + r * (static_cast<double>(tc.x) + toEnd.x) / KgeoUnitScale,
                       start.y + r * (static_cast<double>(tc.y) + toEnd.y) / KgeoUnitScale);
    AddWholeCircleWhenClosed();
}

// Step 5: everything given.
KgeoArc::KgeoArc(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, std::int32_t r, std::uint16_t f)
    : start(s), end(e), radius(r), flags(f)
{
    AddWholeCircleWhenClosed();
    SetCentreVector(KgeoRealPoint(centre));
}

// Step 6: the vector given, repaired when the end lies off the circle.
KgeoArc::KgeoArc(const KgeoPoint& s, const KgeoEVector& tc, const KgeoPoint& e, std::int32_t r, std::uint16_t f)
    : start(s), end(e), toCentre(tc), radius(r), flags(f)
{
    if (start == end) {
        flags |= WholeCircle;
        return;
    }
    const KgeoRealPoint c = RealCentre();
    if (radius <= 0 || KgeoIsZeroDouble(c.DistanceToPoint(end) - radius))
        return;
    const double t = KgeoDistance(start, end);
    double d = 2.0 * radius;
    if (t > d) {
        radius = KgeoRound(t / 2.0);
        d = t;
    }
    double h = d * std::sqrt(std::max(0.0, 1.0 - (t / d) * (t / d)));
    const double side = KgeoRealCrossProduct(KgeoRealPoint(start), KgeoRealPoint(end), c);
    if (side < 0.0)
        h = -h;
    else if (side == 0.0)
        h = 0.0;
    KgeoPoint v = KgeoEVector(t, h).AsPoint();
    v.Rotate(KgeoEVector(end - start).AsPoint().Angle());
    toCentre = KgeoEVector::FromComponents(v.x, v.y);
}

// Step 7: as step 3, but an axis-parallel chord with the centre beyond it moves the end.
KgeoArc::KgeoArc(std::uint16_t f, const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e)
    : KgeoArc(s, centre, e, f)
{
    const FittedRadius fit = FitRadius(s, centre, e);
    if (FitsBothEnds(fit))
        return;
    const bool beyondVertical = s.x == e.x && (centre.y < std::min(s.y, e.y) || centre.y > std::max(s.y, e.y));
    const bool beyondHorizontal = s.y == e.y && (centre.x < std::min(s.x, e.x) || centre.x > std::max(s.x, e.x));
    if (!beyondVertical && !beyondHorizontal)
        return;
    start = s;
    end = e;
    flags = f;
    std::int32_t g = KgeoRound(KgeoDistance(e, s));
    if (g == 1)
        g = 2;
    radius = fit.toStart;
    const KgeoCircle aroundStart(s, g);
    const KgeoCircle aroundCentre(centre, radius);
    KgeoPoint crossings[2];
    const int n = KgeoCrossPointsCircleCircle(aroundStart, aroundCentre, crossings);
    if (n == 2)
        end = KgeoSquaredDistance(crossings[1], e) < KgeoSquaredDistance(crossings[0], e) ? crossings[1] : crossings[0];
    else if (n == 1)
        end = crossings[0];
    SetCentreVector(KgeoRealPoint(centre));
    AddWholeCircleWhenClosed();
}

KgeoArc KgeoArc::FromCentre(const KgeoPoint& centre, const KgeoEVector& direction, const KgeoPoint& end,
                            std::int32_t radius, std::uint16_t flags)
{
    const KgeoPoint start = RoundedPoint(centre.x + static_cast<double>(radius) * direction.x / KgeoUnitScale,
                                         centre.y + static_cast<double>(radius) * direction.y / KgeoUnitScale);
    const KgeoEVector inward = KgeoEVector::FromComponents(-direction.x, -direction.y);
    return KgeoArc(start, inward, end, radius, flags);
}

// KgeoRound of RealCentre's coordinates without rounding them twice: RealCentre rounds each sum to a whole
// double by KgeoRound's rule, which KgeoRound then keeps (or saturates, as it saturates the sum itself), so
// rounding the sums once, both together, is the same point.
KgeoPoint KgeoArc::Centre() const
{
    const KgeoRealPoint sums = CentreSums();
    const KgeoRoundedPair c = KgeoRoundBoth(sums.x, sums.y);
    return {c.x, c.y};
}

double KgeoArc::StartAngle() const
{
    return KgeoAtan2(-static_cast<double>(toCentre.y), -static_cast<double>(toCentre.x));
}

double KgeoArc::EndAngle() const
{
    const KgeoRealPoint c = RealCentre();
    return KgeoAtan2(end.y - c.y, end.x - c.x);
}

double KgeoArc::EndCos() const
{
    if (radius == 0)
        return 1.0;
    return (end.x - CentreSums().x) / radius;
}

double KgeoArc::EndSin() const
{
    if (radius == 0)
        return 0.0;
    return (end.y - CentreSums().y) / radius;
}

double KgeoArc::SweepAngle() const
{
    if (radius == 0)
        return 0.0;
    if (flags & WholeCircle)
        return 2 * kPi;
    return SweepAngleAbout(RealCentre());
}

double KgeoArc::SweepAngleAbout(const KgeoRealPoint& c) const
{
    if (radius == 0)
        return 0.0;
    if (flags & WholeCircle)
        return 2 * kPi;
    const double ex = static_cast<double>(end.x) - start.x;
    const double ey = static_cast<double>(end.y) - start.y;
    const double chord = std::sqrt(ex * ex + ey * ey);
    const double k = (c.x - start.x) * ey - (c.y - start.y) * ex;
    if (k == 0.0)
        return chord > 0.0 ? kPi : 2 * kPi;
    const double r = radius;
    const double phi = std::acos(std::max(-1.0, 1.0 - chord * chord / (2.0 * r * r)));
    const double s = Direction() == 1 ? -k : k;
    return s < 0.0 ? phi : 2 * kPi - phi;
}

int KgeoArc::Length() const
{
    return KgeoRound(SweepAngle() * std::fabs(static_cast<double>(radius)));   // the radius is signed
}

double KgeoArc::Area() const
{
    return SweepAngle() * static_cast<double>(radius) * radius / 2.0;
}

int KgeoArc::EqualValues(const KgeoArc& o) const
{
    return start == o.start && end == o.end && radius == o.radius && Direction() == o.Direction() ? 1 : 0;
}

void KgeoArc::SetRadius(std::int32_t r)
{
    const KgeoRealPoint c = RealCentre();
    if (r == 0) {
        start = end = RoundedPoint(c.x, c.y);
        radius = 0;
        return;
    }
    auto moveOut = [&c, r](KgeoPoint* p) {
        const double d = c.DistanceToPoint(*p);
        if (d == 0.0)
            return;
        const double k = r / d;
        *p = RoundedPoint(c.x + k * (p->x - c.x), c.y + k * (p->y - c.y));
    };
    moveOut(&start);
    moveOut(&end);
    radius = r;
    SetCentreVector(c);
}

void KgeoArc::Reverse()
{
    const std::uint16_t toggled = (flags & Clockwise) ^ Clockwise;
    const std::uint16_t mark = flags & TangentMark;
    if (flags & WholeCircle) {
        flags = toggled | WholeCircle | mark;
        return;
    }
    flags = toggled | mark;
    if (radius == 0)
        return;
    const KgeoRealPoint c = RealCentre();
    std::swap(start, end);
    SetCentreVector(c);
}

KgeoFigure* KgeoArc::Clone() const { return new KgeoArc(*this); }

int KgeoArc::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != KgeoTypeArc)
        return 0;
    return EqualValues(static_cast<const KgeoArc&>(other));
}

int KgeoArc::TypeCode() const { return KgeoTypeArc; }
int KgeoArc::PointCount() const { return 2; }
const KgeoPoint* KgeoArc::Points() const { return &start; }
