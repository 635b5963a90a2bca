// Conversions of 128-bit exact values into big integers and outward-rounded intervals.
#include "relations/crossing/kg3_exact.h"

#include <algorithm>

#include "geometry/kg3_curve.h"

KgeoBigInt Kg3BigFrom128(Kg3Int128 v)
{
    KgeoBigInt big;
    big.sign = v < 0 ? 0 : 1;
    unsigned __int128 magnitude = v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    for (int i = 0; i < KgeoBigInt::kLimbCount && magnitude != 0; ++i) {
        big.limbs[i] = static_cast<std::int32_t>(magnitude & KgeoBigInt::kLimbMask);
        magnitude >>= KgeoBigInt::kLimbBits;
    }
    big.Normalize();
    return big;
}

KgeoInterval Kg3IntervalFrom128(Kg3Int128 v)
{
    const double d = static_cast<double>(v);
    if (static_cast<Kg3Int128>(d) == v)
        return KgeoExactInterval(d);
    return KgeoMakeInterval(d);
}

bool Kg3CircleMeetsBox(const KgeoCircleEquation& circle, const Kg3DoubledBox& box)
{
    const Kg3IntCircle c(circle);   // the doubled centre is (-D, -E), the doubled radius F
    const std::int64_t cx = -c.D, cy = -c.E;
    const Kg3Int128 nearX = std::clamp(cx, box.x0, box.x1) - cx, nearY = std::clamp(cy, box.y0, box.y1) - cy;
    const Kg3Int128 farX = std::max(cx - box.x0, box.x1 - cx), farY = std::max(cy - box.y0, box.y1 - cy);
    const Kg3Int128 r2 = static_cast<Kg3Int128>(c.F) * c.F;
    return nearX * nearX + nearY * nearY <= r2 && r2 <= farX * farX + farY * farY;
}

namespace {

// floor(n / d) for d > 0.
Kg3Int128 floorDivide(Kg3Int128 n, Kg3Int128 d)
{
    Kg3Int128 q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

bool insideSegment(const Kg3Segment& s, const KgeoPoint& p)
{
    const bool inBox = std::min(s.start.x, s.end.x) <= p.x && p.x <= std::max(s.start.x, s.end.x)
                       && std::min(s.start.y, s.end.y) <= p.y && p.y <= std::max(s.start.y, s.end.y);
    return inBox && !(p == s.start) && !(p == s.end);
}

}  // namespace

namespace {

// floor((2n + d) / 2d) for d > 0: the nearest integer to n / d, ties up. In 64 bits when the operands
// allow it (they do for the coordinates of boards), else in 128.
Kg3Int128 roundedQuotient(Kg3Int128 n, Kg3Int128 d)
{
    constexpr Kg3Int128 kLimit = Kg3Int128{1} << 60;
    if (-kLimit < n && n < kLimit && d < kLimit) {
        const std::int64_t num = static_cast<std::int64_t>(2 * n + d), den = static_cast<std::int64_t>(2 * d);
        std::int64_t q = num / den;
        if (num % den != 0 && num < 0)
            --q;
        return q;
    }
    return floorDivide(2 * n + d, 2 * d);
}

// The other coordinate of the line of segment s where its x (givenX) or its y has the value, rounded as
// Kg3SegmentCrossing128 rounds; s must not be parallel to that axis' line.
Kg3Int128 roundedAcross(const Kg3Segment& s, std::int64_t value, bool givenX)
{
    const auto along = [givenX](const KgeoPoint& p) { return Kg3Int128{givenX ? p.x : p.y}; };
    const auto across = [givenX](const KgeoPoint& p) { return Kg3Int128{givenX ? p.y : p.x}; };
    Kg3Int128 d = along(s.end) - along(s.start), e = across(s.end) - across(s.start);
    if (d < 0) {
        d = -d;
        e = -e;
    }
    return roundedQuotient(across(s.start) * d + (value - along(s.start)) * e, d);
}

// The crossing point of two non-parallel lines when one of them is axis-parallel: exactly the point of the
// general formula below (the axis coordinate is exact, the other one rounds the same rational value), with
// one division instead of two. False when neither segment is axis-parallel.
bool axisCrossing(const Kg3Segment& a, const Kg3Segment& b, Kg3Int128* x, Kg3Int128* y)
{
    for (const auto& [s, t] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (s->start.x == s->end.x) {
            *x = s->start.x;
            *y = t->start.y == t->end.y ? Kg3Int128{t->start.y} : roundedAcross(*t, s->start.x, true);
            return true;
        }
        if (s->start.y == s->end.y) {
            *y = s->start.y;
            *x = t->start.x == t->end.x ? Kg3Int128{t->start.x} : roundedAcross(*t, s->start.y, false);
            return true;
        }
    }
    return false;
}

// The rounded crossing, when it lies in the 32-bit range and inside both segments (not on an end point).
int keepCrossing(const Kg3Segment& a, const Kg3Segment& b, Kg3Int128 x, Kg3Int128 y, KgeoPoint* out)
{
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return 0;
    const KgeoPoint p{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    if (!insideSegment(a, p) || !insideSegment(b, p))
        return 0;
    *out = p;
    return 1;
}

}  // namespace

int Kg3SegmentCrossing128(const Kg3Segment& a, const Kg3Segment& b, KgeoPoint* out)
{
    if (a.start == b.start && a.end == b.end)
        return 0;
    const Kg3Int128 d1x = static_cast<Kg3Int128>(a.end.x) - a.start.x, d1y = static_cast<Kg3Int128>(a.end.y) - a.start.y;
    const Kg3Int128 d2x = static_cast<Kg3Int128>(b.end.x) - b.start.x, d2y = static_cast<Kg3Int128>(b.end.y) - b.start.y;
    Kg3Int128 det = d1x * d2y - d1y * d2x;
    if (det == 0)
        return 0;
    Kg3Int128 ax, ay;
    if (axisCrossing(a, b, &ax, &ay))
        return keepCrossing(a, b, ax, ay, out);
    const Kg3Int128 c1 = static_cast<Kg3Int128>(a.start.x) * a.end.y - static_cast<Kg3Int128>(a.end.x) * a.start.y;
    const Kg3Int128 c2 = static_cast<Kg3Int128>(b.start.x) * b.end.y - static_cast<Kg3Int128>(b.end.x) * b.start.y;
    Kg3Int128 xn = d1x * c2 - d2x * c1, yn = d1y * c2 - d2y * c1;
    if (det < 0) {
        det = -det;
        xn = -xn;
        yn = -yn;
    }
    // Nearest integer, ties up: floor(v + 1/2) = floor((2n + det) / 2det).
    return keepCrossing(a, b, floorDivide(2 * xn + det, 2 * det), floorDivide(2 * yn + det, 2 * det), out);
}
