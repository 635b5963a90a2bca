// Point helpers of the foundation and the vector arithmetic of the geometry library on KgeoPoint and
// KgeoRealPoint. Every double result is rounded with KgeoRound; every integer sum saturates.
#include "foundation/kgeo_point.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/kgeo_round.h"

// Most operations funnel into a few cores: the rounding overloads end in this one, rotations in
// the cosine and sine form of RotateAbout, and binary plus and minus in the compound operators.
// Coordinates are widened to 64 bits or to floating point before they are combined, since two
// 32-bit values can differ by more than 32 bits hold.
KgeoPoint& KgeoPoint::SetRounded(const KgeoRealPoint& p)
{
    x = KgeoRound(p.x);
    y = KgeoRound(p.y);
    return *this;
}

KgeoPoint& KgeoPoint::SetRounded(const double point[2])
{
    return SetRounded(KgeoRealPoint(point[0], point[1]));
}

KgeoPoint& KgeoPoint::AssignRounded(const KgeoRealPoint& p)
{
    return SetRounded(p);
}

KgeoPoint& KgeoPoint::AssignRounded(const double point[2])
{
    return SetRounded(point);
}

int KgeoPoint::IsNear(const KgeoPoint& other, int tolerance) const
{
    const std::int64_t dx = std::int64_t{x} - other.x;
    const std::int64_t dy = std::int64_t{y} - other.y;
    // A negative tolerance answers 0 even for identical points.
    return std::llabs(dx) <= tolerance && std::llabs(dy) <= tolerance ? 1 : 0;
}

double KgeoPoint::DistanceToReal(const KgeoRealPoint& p) const
{
    const double dx = p.x - x;
    const double dy = p.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

long double KgeoPoint::DistanceSqrt(const KgeoPoint& other) const
{
    const long double dx = static_cast<long double>(other.x) - x;
    const long double dy = static_cast<long double>(other.y) - y;
    return std::sqrt(dx * dx + dy * dy);
}

KgeoPoint& KgeoPoint::RotateAbout(double angle, const KgeoPoint& centre)
{
    return RotateAbout(std::cos(angle), std::sin(angle), centre);
}

KgeoPoint& KgeoPoint::RotateAbout(double c, double s, const KgeoPoint& centre)
{
    // Both offsets are taken before x is overwritten, as y needs the old x. With c = 0 and s = 1,
    // (2, 0) about (1, 0) has offsets 1 and 0 and becomes (1, 1).
    const double dx = static_cast<double>(x) - centre.x;
    const double dy = static_cast<double>(y) - centre.y;
    // The centre is added before rounding, so the sign of the final coordinate settles a tie: -1 +
    // 0.5 = -0.5 gives -1, not 0.
    x = KgeoRound(centre.x + (c * dx - s * dy));
    y = KgeoRound(centre.y + (c * dy + s * dx));
    return *this;
}

KgeoPoint& KgeoPoint::operator+=(const KgeoPoint& v)
{
    // Saturation means that subtracting v again need not restore the point: 2147483647 + 1 stays
    // 2147483647, and taking 1 off gives 2147483646.
    x = KgeoClamp32(std::int64_t{x} + v.x);
    y = KgeoClamp32(std::int64_t{y} + v.y);
    return *this;
}

KgeoPoint& KgeoPoint::operator-=(const KgeoPoint& v)
{
    x = KgeoClamp32(std::int64_t{x} - v.x);
    y = KgeoClamp32(std::int64_t{y} - v.y);
    return *this;
}

KgeoPoint KgeoPoint::operator+(const KgeoPoint& v) const
{
    KgeoPoint r = *this;
    return r += v;
}

KgeoPoint KgeoPoint::operator-(const KgeoPoint& other) const
{
    KgeoPoint r = *this;
    return r -= other;
}

double KgeoPoint::Angle(double* out) const
{
    double a = 0.0;
    // The result lies in (-pi, pi]; (-1, 0) gives pi.
    if (x != 0)
        a = std::atan2(static_cast<double>(y), static_cast<double>(x));
    else if (y > 0)
        a = std::numbers::pi / 2;
    else if (y < 0)
        a = -std::numbers::pi / 2;
    if (out)
        *out = a;
    return a;
}

int KgeoPoint::Rotate(double angle)
{
    // Each turn rounds to the grid, so lengths drift: (1, 0) turned by pi/4 becomes (1, 1).
    RotateAbout(angle, KgeoPoint{0, 0});
    return 1;
}

int KgeoPoint::IsClockwise(const KgeoPoint& other) const
{
    // For (0, 1) and other (1, 0) the cross product is 0 * 0 - 1 * 1 = -1, which answers 1. A null
    // vector gives 0.
    const double cross = static_cast<double>(x) * other.y - static_cast<double>(y) * other.x;
    return cross < 0.0 ? 1 : 0;
}

void KgeoSwapPoints(KgeoPoint& a, KgeoPoint& b)
{
    std::swap(a, b);
}

int KgeoRealPoint::IsNear(const KgeoRealPoint& other, double tolerance) const
{
    // A NaN coordinate fails the comparison and answers 0.
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance ? 1 : 0;
}

double KgeoRealPoint::DistanceTo(const KgeoRealPoint& other) const
{
    const double dx = other.x - x;
    const double dy = other.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

double KgeoRealPoint::DistanceToPoint(const KgeoPoint& p) const
{
    // Nothing is lost here, as a double holds every 32-bit integer exactly.
    return DistanceTo(KgeoRealPoint(p));
}
