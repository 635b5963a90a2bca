// Composition, inversion and application of affine records.
#include "geometry/kgeo_affine.h"

#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// trunc(v * sign * num / den) with the integer products in 64 bits.
std::int32_t ScaleExact(std::int32_t v, std::int32_t sign, const KgeoRatio& r)
{
    // Multiplying before dividing leaves a single truncation towards zero at the end: v = 7, sign
    // = -1 and ratio 1/2 give -7 / 2 = -3, not -4.
    return KgeoClamp32(std::int64_t{v} * sign * r.num / r.den);
}

// The new turn acts after the record's mirror, while angle is applied before it. Taking a turn
// past a single mirror reverses its sense, so with opposite signs b is subtracted: angle 0.3 and b
// = 0.1 leave 0.2.
void TurnAngle(KgeoAffine* t, double b)
{
    if (t->xsign + t->ysign != 0)
        t->angle += b;
    else
        t->angle -= b;
}

}  // namespace

void KgeoAffine::Move(const KgeoPoint& v)
{
    xoff = KgeoClamp32(std::int64_t{xoff} + v.x);
    yoff = KgeoClamp32(std::int64_t{yoff} + v.y);
}

void KgeoAffine::MoveX(std::int32_t dx)
{
    xoff = KgeoClamp32(std::int64_t{xoff} + dx);
}

// The offset turns as a point does (KgeoPoint::Rotate, KgeoPoint::RotateAbout: one formula and one
// rounding for both), and the record's angle with it.
void KgeoAffine::Rotate(double b)
{
    KgeoPoint offset{xoff, yoff};
    offset.Rotate(b);
    xoff = offset.x;
    yoff = offset.y;
    TurnAngle(this, b);
}

void KgeoAffine::RotateAbout(const KgeoPoint& centre, double b)
{
    KgeoPoint offset{xoff, yoff};
    offset.RotateAbout(b, centre);
    xoff = offset.x;
    yoff = offset.y;
    // The centre affects the offset alone; the angle changes by b wherever the centre lies.
    TurnAngle(this, b);
}

void KgeoAffine::Scale(const KgeoRatio& r)
{
    // A zero denominator leaves the whole record as it was, offset and ratio alike.
    if (r.den == 0)
        return;
    xoff = KgeoClamp32(std::int64_t{r.num} * xoff / r.den);
    yoff = KgeoClamp32(std::int64_t{yoff} * r.num / r.den);
    ratio = ratio.Product(r);
}

void KgeoAffine::MirrorX(std::int32_t c)
{
    xsign = -xsign;
    // Each x becomes 2c - x, so the angle can stay: c = 10 and xoff = 4 give 16.
    xoff = KgeoClamp32(2 * std::int64_t{c} - xoff);
}

void KgeoAffine::MirrorY(std::int32_t c)
{
    ysign = -ysign;
    yoff = KgeoClamp32(2 * std::int64_t{c} - yoff);
}

void KgeoAffine::MirrorYReal(double c)
{
    ysign = -ysign;
    // A real c allows an axis between two integers: c = 2.5 and yoff = 1 give 4.
    yoff = KgeoRound(2.0 * c - yoff);
}

KgeoPoint* KgeoAffine::Apply(KgeoPoint* out, const KgeoPoint& p) const
{
    const std::int64_t ox = xoff;
    const std::int64_t oy = yoff;
    int degrees = 0;
    if (angle != 0.0)
        degrees = KgeoClassifyRightAngle(angle);
    // Each branch builds both coordinates before assigning, so out may point to p. The
    // quarter-turn branches swap the coordinates, but the signs stay with the output axis: at 90
    // degrees (3, 5) with xsign = -1, ratio 1 and no offset gives (5, 3).
    if (angle == 0.0) {
        *out = {KgeoClamp32(ScaleExact(p.x, xsign, ratio) + ox), KgeoClamp32(ScaleExact(p.y, ysign, ratio) + oy)};
    } else if (degrees == 90) {
        *out = {KgeoClamp32(ox - ScaleExact(p.y, xsign, ratio)), KgeoClamp32(oy + ScaleExact(p.x, ysign, ratio))};
    } else if (degrees == 180) {
        *out = {KgeoClamp32(ox - ScaleExact(p.x, xsign, ratio)), KgeoClamp32(oy - ScaleExact(p.y, ysign, ratio))};
    } else if (degrees == 270) {
        *out = {KgeoClamp32(ox + ScaleExact(p.y, xsign, ratio)), KgeoClamp32(oy - ScaleExact(p.x, ysign, ratio))};
    } else {
        // Also an angle that classifies as 0 without being exactly 0.
        const double r = ratio.Value();
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double x = p.x;
        const double y = p.y;
        *out = {KgeoRound(xoff + r * xsign * (x * c - y * s)), KgeoRound(yoff + r * ysign * (x * s + y * c))};
    }
    return out;
}

KgeoPoint KgeoAffine::Apply(const KgeoPoint& p) const
{
    KgeoPoint out{0, 0};
    Apply(&out, p);
    return out;
}

std::int32_t KgeoAffine::ScaleLength(std::int32_t n) const
{
    return KgeoClamp32(std::llabs(std::int64_t{ratio.num} * n / ratio.den));
}

int KgeoAffine::MirrorFlags(int bits) const
{
    // Toggling lets two mirrors cancel: bits = 3 with only x mirrored gives 2.
    if (xsign == -1)
        bits ^= 1;
    if (ysign == -1)
        bits ^= 2;
    return bits;
}

void KgeoAffine::Invert(KgeoAffine* out) const
{
    if (ratio.num == 0)
        return;
    out->xsign = xsign;
    out->ysign = ysign;
    out->ratio = ratio.Inverse();
    const double q = out->ratio.Value();
    // Undoing a turn under a single mirror takes the same angle again, otherwise the opposite one.
    // out must be a different record from this one, since angle is read again below.
    out->angle = xsign == ysign ? -angle : angle;
    // o' = -R(-a) (sx ox, sy oy) q, with R(b) the turn by b.
    const double sox = static_cast<double>(xsign) * xoff;
    const double soy = static_cast<double>(ysign) * yoff;
    // The cases name the inverse turn: an angle of 90 degrees lands in case 270, where offset (3,
    // 5) with ratio 1 and no mirrors becomes (-5, 3).
    const int degrees = KgeoClassifyAngle45(-angle);
    double c = 0.0;
    double s = 0.0;
    switch (degrees) {
    case 0: out->xoff = KgeoTruncate(-sox * q); out->yoff = KgeoTruncate(-soy * q); return;
    case 90: out->xoff = KgeoTruncate(soy * q); out->yoff = KgeoTruncate(-sox * q); return;
    case 180: out->xoff = KgeoTruncate(sox * q); out->yoff = KgeoTruncate(soy * q); return;
    case 270: out->xoff = KgeoTruncate(-soy * q); out->yoff = KgeoTruncate(sox * q); return;
    case 45: c = KgeoSqrtHalf; s = KgeoSqrtHalf; break;
    case 135: c = -KgeoSqrtHalf; s = KgeoSqrtHalf; break;
    case 225: c = -KgeoSqrtHalf; s = -KgeoSqrtHalf; break;
    case 315: c = KgeoSqrtHalf; s = -KgeoSqrtHalf; break;
    default: c = std::cos(-angle); s = std::sin(-angle);
    }
    const double e = -sox * q;
    const double f = soy * q;
    out->xoff = KgeoRound(c * e + s * f);
    out->yoff = KgeoRound(s * e - c * f);
}

void KgeoComposeAffine(KgeoAffine* out, const KgeoAffine& a, const KgeoAffine& b)
{
    // Building the result in a local lets out be the same record as a or b.
    KgeoAffine r;
    r.ratio = a.ratio.Product(b.ratio);
    r.xsign = a.xsign * b.xsign;
    r.ysign = a.ysign * b.ysign;
    if (a.angle != 0.0) {
        // Here a's turn has to pass b's mirror, so a single mirror in b reverses it: angles 0.3 in
        // a and 0.1 in b give -0.2.
        r.angle = a.xsign * (b.xsign + b.ysign) != 0 ? a.angle + b.angle : b.angle - a.angle;
        const double c = std::cos(a.angle);
        const double s = std::sin(a.angle);
        const double ra = a.ratio.Value();
        r.xoff = KgeoRound(ra * a.xsign * (b.xoff * c - s * b.yoff) + a.xoff);
        r.yoff = KgeoRound(ra * a.ysign * (b.yoff * c + s * b.xoff) + a.yoff);
    } else {
        // With no turn in a, b's offset takes the same truncating integer path as a point in
        // Apply.
        r.angle = b.angle;
        r.xoff = KgeoClamp32(std::int64_t{ScaleExact(b.xoff, a.xsign, a.ratio)} + a.xoff);
        r.yoff = KgeoClamp32(std::int64_t{ScaleExact(b.yoff, a.ysign, a.ratio)} + a.yoff);
    }
    *out = r;
}

namespace {
// Constant initialisation makes the record usable from other static initialisers, whatever their
// order.
constinit const KgeoAffine g_identity;
}

const KgeoAffine& KgeoIdentityAffine() { return g_identity; }

KgeoBoxRep* KgeoTransformBox(KgeoBoxRep* out, const KgeoAffine& t, const KgeoBoxRep& box)
{
    // Both corners are mapped before the call, so out may be box itself.
    out->SetCorners(t.Apply(box.First()), t.Apply(box.Second()));
    return out;
}
