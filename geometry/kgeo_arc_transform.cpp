// Transforms and the bounding box of the arc figure, and the affine mapping of arcs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Exact turn of a real offset (dx, dy) by a right angle.
KgeoRealPoint TurnRight(double dx, double dy, int degrees)
{
    switch (degrees) {
    case 90: return {-dy, dx};
    case 180: return {-dx, -dy};
    default: return {dy, -dx};   // 270
    }
}

// Odd multiples of 45 degrees: the offsets (dx - dy, dx + dy) and their variants times sqrt(1/2), rounded.
KgeoRealPoint TurnOdd45(double dx, double dy, int degrees)
{
    const double s = KgeoSqrtHalf;
    const double diff = dx - dy;
    const double sum = dx + dy;
    switch (degrees) {
    case 45: return {static_cast<double>(KgeoRound(diff * s)), static_cast<double>(KgeoRound(sum * s))};
    case 135: return {static_cast<double>(KgeoRound(-sum * s)), static_cast<double>(KgeoRound(diff * s))};
    case 225: return {static_cast<double>(KgeoRound(-diff * s)), static_cast<double>(KgeoRound(-sum * s))};
    default: return {static_cast<double>(KgeoRound(sum * s)), static_cast<double>(KgeoRound(-diff * s))};
    }
}

// One point turned about the pivot, by the class of the angle: exact right angles, odd 45-degree turns
// rounded before the pivot is added, other angles with cos and sin (rounded only when `roundIt`).
KgeoRealPoint TurnPoint(const KgeoRealPoint& p, double angle, const KgeoPoint& pivot, int degrees, bool roundIt)
{
    const double dx = p.x - pivot.x;
    const double dy = p.y - pivot.y;
    KgeoRealPoint offset;
    if (degrees == 90 || degrees == 180 || degrees == 270) {
        offset = TurnRight(dx, dy, degrees);
    } else if (degrees > 0) {
        offset = TurnOdd45(dx, dy, degrees);
    } else {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const KgeoRealPoint turned(pivot.x + (c * dx - s * dy), pivot.y + (c * dy + s * dx));
        if (!roundIt)
            return turned;
        return {static_cast<double>(KgeoRound(turned.x)), static_cast<double>(KgeoRound(turned.y))};
    }
    return {pivot.x + offset.x, pivot.y + offset.y};
}

KgeoPoint ToPoint(const KgeoRealPoint& p)
{
    KgeoPoint q{0, 0};
    return q.SetRounded(p);
}

}  // namespace

int KgeoArc::Rotate(double angle, const KgeoPoint& pivot)
{
    const int degrees = KgeoClassifyAngle45(angle);
    if (degrees == 0)
        return 0;
    const KgeoRealPoint c = RealCentre();
    start = ToPoint(TurnPoint(KgeoRealPoint(start), angle, pivot, degrees, true));
    end = ToPoint(TurnPoint(KgeoRealPoint(end), angle, pivot, degrees, true));
    const KgeoRealPoint turnedCentre = TurnPoint(c, angle, pivot, degrees, false);
    if (radius != 0)
        SetCentreVector(turnedCentre);
    return 1;
}

void KgeoArc::Transform(const KgeoAffine& t)
{
    KgeoArc mapped;
    KgeoTransformArc(&mapped, t, *this);
    *this = mapped;
}

int KgeoArc::MirrorPoint(const KgeoPoint& c)
{
    KgeoFigure::MirrorPoint(c);
    toCentre = KgeoEVector::FromComponents(KgeoClamp32(-std::int64_t{toCentre.x}), KgeoClamp32(-std::int64_t{toCentre.y}));
    return 1;
}

int KgeoArc::MirrorX(const KgeoPoint& c)
{
    KgeoFigure::MirrorX(c);
    toCentre.x = KgeoClamp32(-std::int64_t{toCentre.x});
    flags ^= Clockwise;
    return 1;
}

int KgeoArc::MirrorY(const KgeoPoint& c)
{
    KgeoFigure::MirrorY(c);
    toCentre.y = KgeoClamp32(-std::int64_t{toCentre.y});
    flags ^= Clockwise;
    return 1;
}

int KgeoArc::Scale(double factor, const KgeoPoint& centre)
{
    KgeoFigure::Scale(factor, centre);
    radius = KgeoRound(radius * factor);
    return 1;
}

KgeoPoint* KgeoArc::ReferencePoint(KgeoPoint* out) const
{
    *out = Centre();
    return out;
}

namespace {

// Quadrant of a point about the centre in counter-clockwise order: 0 NE, 1 NW, 2 SW, 3 SE. A point counts
// as right when its x is not below the centre's and as above when its y is not below.
int Quadrant(const KgeoPoint& p, const KgeoPoint& c)
{
    const bool left = p.x < c.x;
    const bool below = p.y < c.y;
    if (!below)
        return left ? 1 : 0;
    return left ? 2 : 3;
}

// Widens the box to the circle's extreme point in the axis direction k (0 east, 1 north, 2 west, 3 south).
// Only widens: on an arc whose ends lie on its circle that point is beyond both ends anyway, and on a
// damaged arc whose ends lie off it the box still holds the ends and stays ordered.
void PassDirection(KgeoBoxRep* box, const KgeoPoint& c, std::int64_t r, int k)
{
    switch (k & 3) {
    case 0: box->x2 = std::max(box->x2, KgeoClamp32(c.x + r)); break;
    case 1: box->y2 = std::max(box->y2, KgeoClamp32(c.y + r)); break;
    case 2: box->x1 = std::min(box->x1, KgeoClamp32(c.x - r)); break;
    default: box->y1 = std::min(box->y1, KgeoClamp32(c.y - r)); break;
    }
}

}  // namespace

// The box of the two ends, widened for every axis direction that the arc passes from the start's quadrant
// to the end's in its direction. The boundary entering quadrant q counter-clockwise is the direction q.
KgeoBoxRep* KgeoArc::BoundingBox(KgeoBoxRep* out) const
{
    const KgeoPoint c = Centre();
    const std::int64_t r = std::llabs(std::int64_t{radius});
    if (flags & WholeCircle) {
        out->SetCoords(KgeoClamp32(c.x - r), KgeoClamp32(c.y - r), KgeoClamp32(c.x + r), KgeoClamp32(c.y + r));
        return out;
    }
    out->SetCorners(start, end);
    const int qs = Quadrant(start, c);
    const int qe = Quadrant(end, c);
    const bool clockwise = Direction() == 1;
    if (qs == qe) {
        const double cross = (static_cast<double>(start.x) - c.x) * (static_cast<double>(end.y) - c.y) -
                             (static_cast<double>(start.y) - c.y) * (static_cast<double>(end.x) - c.x);
        const bool endFirst = clockwise ? cross <= 0.0 : cross >= 0.0;
        if (!endFirst) {
            for (int k = 0; k < 4; ++k)
                PassDirection(out, c, r, k);
        }
        return out;
    }
    if (clockwise) {
        for (int q = qs; q != qe; q = (q + 3) & 3)
            PassDirection(out, c, r, q);
    } else {
        for (int q = qs; q != qe; q = (q + 1) & 3)
            PassDirection(out, c, r, q + 1);
    }
    return out;
}

int KgeoArcDirection(const KgeoArc& arc)
{
    return arc.Direction();
}

KgeoArc* KgeoTransformArc(KgeoArc* out, const KgeoAffine& t, const KgeoArc& arc)
{
    if (t.xsign == 1 && t.ysign == 1 && t.xoff == 0 && t.yoff == 0 && KgeoAngle(t.angle).IsEqual(0.0) &&
        t.ratio.num == t.ratio.den) {
        *out = arc;
        return out;
    }
    std::uint16_t flags = arc.flags;
    if (t.xsign * t.ysign < 0)
        flags ^= KgeoArc::Clockwise;
    flags &= ~(KgeoArc::WholeCircle | KgeoArc::TangentMark);
    if (arc.IsFullCircle())
        flags |= KgeoArc::WholeCircle;
    const KgeoPoint start = t.Apply(arc.start);
    const KgeoPoint centre = t.Apply(arc.Centre());
    const KgeoPoint end = t.Apply(arc.end);
    *out = KgeoArc(flags, start, centre, end);
    if (!arc.IsFullCircle() && out->IsFullCircle() && arc.SweepAngle() < std::numbers::pi)
        out->flags &= ~KgeoArc::WholeCircle;
    return out;
}
