// The oval: a turned rectangle whose short sides are fully rounded, measured as its equivalent oblong.
#include <cmath>
#include <cstdlib>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

// Measures a turned rounded rectangle by reducing it to a centre line with round ends. The line is
// worked out from centre, angle, width and height, and most measures build a temporary oblong from
// it on each call and pass the question on, so nothing is cached and a changed field takes effect
// at once. The bounding box uses the line directly. The reduction needs width <= height; otherwise
// the forwarded measures answer 0 and the bounding box reports an error.
int KgeoOval::CentreLine(KgeoBoxRep* out) const
{
    if (width > height)
        return 0;
    // Half the length of the centre line: the caps take up width / 2 at each end. Width 40 and
    // height 100 give 30, so at angle 0 the line runs from 30 left of the centre to 30 right of
    // it. Equal sides give 0 and both ends fall on the centre.
    const double d = (static_cast<double>(height) - width) * 0.5;
    const double s = KgeoSqrtHalf;
    double hx = 0.0;
    double hy = 0.0;
    // Multiples of 45 degrees avoid cos and sin, whose results at a quarter turn are not exactly
    // 0.
    switch (KgeoClassifyAngle45(angle)) {
    case 0: hx = d; break;
    case 45: hx = d * s; hy = d * s; break;
    case 90: hy = d; break;
    case 135: hx = -d * s; hy = d * s; break;
    case 180: hx = -d; break;
    case 225: hx = -d * s; hy = -d * s; break;
    case 270: hy = -d; break;
    case 315: hx = d * s; hy = -d * s; break;
    default: hx = d * std::cos(angle); hy = d * std::sin(angle);
    }
    // The offset is rounded once and then both subtracted and added, which keeps the ends
    // symmetric about the centre. The sums are 64-bit, so they are clamped rather than wrapped.
    const std::int64_t x = KgeoRound(hx);
    const std::int64_t y = KgeoRound(hy);
    out->x1 = KgeoClamp32(centre.x - x);
    out->y1 = KgeoClamp32(centre.y - y);
    out->x2 = KgeoClamp32(centre.x + x);
    out->y2 = KgeoClamp32(centre.y + y);
    return 1;
}

int KgeoOval::ToOblong(KgeoOblong* out) const
{
    KgeoBoxRep line;
    if (!CentreLine(&line))
        return 0;
    *out = KgeoOblong(line.First(), line.Second(), width);
    return 1;
}

// The equivalent oblong's box without making it: the centre line's box grown on every side by the radius
// of the end caps (the box of a circle of half the width, as the oblong measures its ends).
KgeoBoxRep* KgeoOval::BoundingBox(KgeoBoxRep* out) const
{
    KgeoBoxRep line;
    if (!CentreLine(&line)) {
        KReportError(KgeoStatusNullDirection);
        out->SetCoords(0, 0, 0x7fffffff, 0x7fffffff);
        return out;
    }
    // Widened before the absolute value, since the most negative 32-bit width has no 32-bit
    // counterpart. The halving truncates: width 41 gives 20.
    const std::int32_t half = KgeoClamp32(std::llabs(std::int64_t{width}) / 2);
    const std::int64_t cap = KgeoRound(2.0 * static_cast<double>(half)) >> 1;
    // The growth below subtracts from x1 and adds to x2, so the corners must be in ascending order
    // here; the line's own ends need not be, as at 180 degrees, where the first end is the right
    // one.
    out->SetCorners(line.First(), line.Second());
    *out = {KgeoClamp32(out->x1 - cap), KgeoClamp32(out->y1 - cap), KgeoClamp32(out->x2 + cap),
            KgeoClamp32(out->y2 + cap)};
    return out;
}

KgeoFigure* KgeoOval::Clone() const { return new KgeoOval(*this); }
KgeoFigure* KgeoOval::CopyInto(KgeoFigureStore& store) const { return KgeoCopyPlainInto(*this, store); }

double KgeoOval::Area() const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.Area() : 0.0;
}

// The full extent, caps included: twice the 30 of the example plus the width 40 is 100. It needs
// no oblong and so is answered for any width.
int KgeoOval::Length() const { return height; }

int KgeoOval::ContainsPolyline(const KgeoPoint* points, int count) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.ContainsPolyline(points, count) : 0;
}

int KgeoOval::ContainsPoint(const KgeoPoint& p) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.ContainsPoint(p) : 0;
}

// Without an equivalent oblong the answer is 0, the same value as for contact.
int KgeoOval::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.DistanceToPolyline(points, count) : 0;
}

int KgeoOval::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.DistanceToPoint(p) : 0;
}

// When there is no oblong, pair is left as it was.
int KgeoOval::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.NearestToPolyline(points, count, pair) : 0;
}

int KgeoOval::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KgeoOblong oblong;
    return ToOblong(&oblong) ? oblong.NearestToPoint(p, nearest) : 0;
}

int KgeoOval::TypeCode() const { return KgeoTypeOval; }
