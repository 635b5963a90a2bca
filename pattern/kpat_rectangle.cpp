// The board rectangle: its rounded-corner geometry for containment and the box, the equivalent surface
// for distances, and the painting direction kept relative through mirrors and transforms.
#include "pattern/kpat_rectangle.h"

#include <cmath>
#include <vector>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_surface.h"

namespace {

// Describes a filled, turned rectangle with rounded corners and answers questions about it in two
// ways. Containment works in the rectangle's own unturned frame, by turning the query points back
// about the centre, while distances and nearest points go through a temporary surface built by
// ToSurface. The paint direction is stored relative to the rectangle's angle, so mirrors adjust it
// after the base class has succeeded, and conversions to and from a surface add or subtract the
// angle.
constexpr double kPi = 3.14159265358979323846;
constexpr double kCornerFactor = 0.21460183660255172;   // 1 - pi / 4: what four rounded corners take off

}  // namespace

KgeoFigure* KpatRectangle::Clone() const
{
    return new KpatRectangle(*this);
}

KgeoFigure* KpatRectangle::CopyInto(KgeoFigureStore& store) const
{
    return KgeoCopyPlainInto(*this, store);
}

int KpatRectangle::TypeCode() const
{
    return KgeoTypePatRectangle;
}

double KpatRectangle::PaintAngle() const
{
    return paintDirection.AsPoint().Angle();
}

void KpatRectangle::SetPaintAngle(double a)
{
    paintDirection = KgeoEVector::FromAngle(a);
}

bool KpatRectangle::IsRotated() const
{
    KgeoAngle a(angle);
    // An angle that cannot be normalised counts as unturned. Both ends of the circle are tested,
    // because an angle just below a full turn is as good as 0.
    if (!a.Normalize())
        return false;
    return !a.IsEqual(0.0) && !a.IsEqual(2 * kPi);
}

void KpatRectangle::Transform(const KgeoAffine& t)
{
    KgeoRectangle::Transform(t);
    // The base class has already handled the rectangle itself. Results 1 and 2 reverse the sign of
    // the relative paint angle; for other results it stays, being measured from the rectangle and
    // not from the x axis.
    const int mirrors = t.MirrorFlags(0);
    if (mirrors == 1 || mirrors == 2)
        SetPaintAngle(-PaintAngle());
}

int KpatRectangle::MirrorPoint(const KgeoPoint& c)
{
    if (!KgeoRectangle::MirrorPoint(c))
        return 0;
    // Negating both components is a half turn and avoids the rounding of a trip through an angle.
    paintDirection = KgeoEVector::FromComponents(-paintDirection.x, -paintDirection.y);
    return 1;
}

int KpatRectangle::MirrorX(const KgeoPoint& c)
{
    if (!KgeoRectangle::MirrorX(c))
        return 0;
    // Taking the angle from pi flips the x component and keeps y: pi / 6 becomes 5 pi / 6.
    SetPaintAngle(kPi - PaintAngle());
    return 1;
}

int KpatRectangle::MirrorY(const KgeoPoint& c)
{
    if (!KgeoRectangle::MirrorY(c))
        return 0;
    SetPaintAngle(-PaintAngle());
    return 1;
}

int KpatRectangle::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    if (!KgeoRectangle::MirrorLine(a, b))
        return 0;
    SetPaintAngle(-PaintAngle());
    return 1;
}

void KpatRectangle::InnerCorners(KgeoPoint out[4]) const
{
    // Half sizes are rounded up in 64 bits, so extreme sizes cannot overflow: width 101 with pen
    // 20 gives (81 + 1) >> 1 = 41. The corners are clamped to 32 bits only after the centre is
    // added.
    const std::int64_t hw = (std::int64_t{width} - penWidth + 1) >> 1;
    const std::int64_t hh = (std::int64_t{height} - penWidth + 1) >> 1;
    const auto at = [&](std::int64_t dx, std::int64_t dy) {
        return KgeoPoint{KgeoClamp32(centre.x + dx), KgeoClamp32(centre.y + dy)};
    };
    out[0] = at(-hw, -hh);
    out[1] = at(-hw, hh);
    out[2] = at(hw, hh);
    out[3] = at(hw, -hh);
    KgeoRotatePoints(out, 4, angle, centre);
}

KgeoBoxRep* KpatRectangle::BoundingBox(KgeoBoxRep* out) const
{
    const std::int32_t r = KgeoClamp32((std::int64_t{penWidth} + 1) >> 1);
    // Starts from an empty box at the centre, which lies between opposite corners and so does not
    // enlarge the result. For an unturned 100 by 50 rectangle with pen 20, the corners at 40 and
    // 15 plus radius 10 give half sizes 50 and 25.
    out->SetByCentre(centre, 0, 0);
    KgeoPoint corners[4];
    InnerCorners(corners);
    for (const KgeoPoint& c : corners) {
        KgeoBoxRep disc;
        KgeoCircle(c, r).BoundingBox(&disc);
        out->Include(disc);
    }
    return out;
}

double KpatRectangle::Area() const
{
    // Each corner loses a quarter of the difference between the pen's square and its disc: 100 by
    // 50 with pen 20 gives 5000 - 400 * 0.2146, about 4914.2. The product is formed in double, so
    // large sizes do not overflow.
    return static_cast<double>(width) * height - static_cast<double>(penWidth) * penWidth * kCornerFactor;
}

namespace {

// Containment in the unturned rectangle: inside the full box, and inside the corner disc where the point
// lies beyond both inner sides of a corner.
bool ContainsUnturned(const KpatRectangle& r, const KgeoPoint& p)
{
    if (!KgeoBox(r.centre, r.width, r.height).ContainsPoint(p))
        return false;
    const std::int64_t hw = (std::int64_t{r.width} - r.penWidth + 1) >> 1;
    const std::int64_t hh = (std::int64_t{r.height} - r.penWidth + 1) >> 1;
    const std::int32_t radius = KgeoClamp32((std::int64_t{r.penWidth} + 1) >> 1);
    const std::int64_t dx = std::int64_t{p.x} - r.centre.x, dy = std::int64_t{p.y} - r.centre.y;
    // Only a point beyond both inner sides can fall in a cut-off corner. With 100 by 50 and pen 20
    // the inner half sizes are 40 and 15: an offset of (48, 10) is inside at once, but (48, 23) is
    // about 11.3 from the corner (40, 15), more than the radius 10, and so outside.
    if ((dx < -hw || dx > hw) && (dy < -hh || dy > hh)) {
        const KgeoPoint corner{KgeoClamp32(r.centre.x + (dx < 0 ? -hw : hw)), KgeoClamp32(r.centre.y + (dy < 0 ? -hh : hh))};
        return KgeoCircle(corner, radius).ContainsPoint(p) != 0;
    }
    return true;
}

}  // namespace

int KpatRectangle::ContainsPoint(const KgeoPoint& p) const
{
    KgeoPoint q = p;
    // Turning the point by the opposite angle allows the test against upright sides; an unturned
    // rectangle skips this and keeps the point's exact coordinates.
    if (IsRotated())
        KgeoRotatePoints(&q, 1, -angle, centre);
    return ContainsUnturned(*this, q) ? 1 : 0;
}

int KpatRectangle::ContainsPolyline(const KgeoPoint* points, int count) const
{
    std::vector<KgeoPoint> turned(points, points + (count > 0 ? count : 0));
    if (IsRotated())
        KgeoRotatePoints(turned.data(), count, -angle, centre);
    if (!KgeoBox(centre, width, height).ContainsPolyline(turned.data(), count))
        return 0;
    // Testing the vertices is enough while the pen is no wider than the rectangle: the rounded
    // shape is then convex, so a segment between two contained points stays inside.
    for (const KgeoPoint& q : turned) {
        if (!ContainsUnturned(*this, q))
            return 0;
    }
    return 1;
}

int KpatRectangle::ToSurface(KpatSurface& out) const
{
    if (!HasExtent())
        return 0;
    // The inner rectangle: drawn with the pen it covers exactly the rectangle (the full box drawn with the
    // pen would reach half a pen width beyond it).
    const std::int64_t hw = (std::int64_t{width} - penWidth + 1) >> 1;
    const std::int64_t hh = (std::int64_t{height} - penWidth + 1) >> 1;
    out.Assign(KpatSurface(KgeoBox(KgeoClamp32(centre.x - hw), KgeoClamp32(centre.y - hh), KgeoClamp32(centre.x + hw),
                                   KgeoClamp32(centre.y + hh))));
    // The surface is built upright about the same centre and then turned, so the half sizes above
    // can be used directly. The absolute paint angle is set after the turn.
    out.Rotate(angle, centre);
    out.penWidth = penWidth;
    out.paintWidth = paintWidth;
    out.SetPaintAngle(KgeoAngle(angle).Plus(PaintAngle()));
    return 1;
}

int KpatRectangle::DistanceToPoint(const KgeoPoint& p) const
{
    // Each query builds its own surface. Without extent there is none, and the rectangle is
    // measured as a dot at its centre.
    KpatSurface surface;
    if (!ToSurface(surface))
        return KgeoRound(KgeoDistance(p, centre));
    return surface.DistanceToPoint(p);
}

int KpatRectangle::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KpatSurface surface;
    if (!ToSurface(surface))
        return KgeoDot(centre).DistanceToPolyline(points, count);
    return surface.DistanceToPolyline(points, count);
}

int KpatRectangle::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KpatSurface surface;
    if (!ToSurface(surface))
        return KgeoDot(centre).NearestToPoint(p, nearest);
    return surface.NearestToPoint(p, nearest);
}

int KpatRectangle::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    KpatSurface surface;
    if (!ToSurface(surface))
        return KgeoDot(centre).NearestToPolyline(points, count, pair);
    return surface.NearestToPolyline(points, count, pair);
}

int KpatRectangle::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    // The cast relies on the type code check above and goes only to the base class, whose fields
    // are the ones compared.
    const auto& o = static_cast<const KgeoRectangle&>(other);
    KgeoAngle difference(angle - o.angle);
    difference.Normalize();
    // A tiny negative difference may normalise to nearly a full turn, so both ends count as equal.
    // Angles half a turn apart compare as different, although they cover the same area.
    const bool sameAngle = difference.IsEqual(0.0) || difference.IsEqual(2 * kPi);
    return KgeoIsSamePoint(centre, o.centre) && KgeoIsEqual(width, o.width) && KgeoIsEqual(height, o.height) && sameAngle
               ? 1
               : 0;
}

int KpatRectangle::SetFromPolygon(const KpatSurface& surface)
{
    const KpatVertexSpan used = surface.UsedRecords();
    if (surface.WindowCount() != 0 || used.size() != 4)
        return 0;
    for (const KpatVertex& r : used) {
        if (r.FlagHalf() != KpatVertexPoint)
            return 0;
    }
    const KgeoPoint p[4] = {{used[0].x, used[0].y}, {used[1].x, used[1].y}, {used[2].x, used[2].y}, {used[3].x, used[3].y}};
    const auto mid = [](const KgeoPoint& a, const KgeoPoint& b) {
        return KgeoPoint{KgeoClamp32((std::int64_t{a.x} + b.x) / 2), KgeoClamp32((std::int64_t{a.y} + b.y) / 2)};
    };
    const KgeoPoint m1 = mid(p[0], p[2]), m2 = mid(p[1], p[3]);
    // Equal diagonals that share a midpoint make four points a rectangle. Nothing has been written
    // to this object yet, so a refusal leaves it unchanged.
    if (!KgeoIsEqual(KgeoRound(KgeoDistance(p[0], p[2])), KgeoRound(KgeoDistance(p[1], p[3]))) || !KgeoIsSamePoint(m1, m2))
        return 0;
    // The angle runs along the side from point 0 to point 1, which is also the side measured as
    // the width.
    const KgeoPoint from = mid(p[0], p[3]), to = mid(p[1], p[2]);
    KgeoAngle a(KgeoRealDirectionAngle(KgeoRealPoint(from), KgeoRealPoint(to)));
    a.Normalize();
    centre = m1;
    width = KgeoRound(KgeoDistance(p[0], p[1]));
    height = KgeoRound(KgeoDistance(p[0], p[3]));
    angle = a.Value();
    // Right angles are folded into an upright rectangle. Points (0, 0), (0, 10), (4, 10), (4, 0)
    // give 90 degrees, width 10 and height 4, stored as angle 0, width 4 and height 10.
    switch (KgeoClassifyRightAngle(angle)) {
    case 90:
    case 270:
        angle = 0.0;
        std::swap(width, height);
        break;
    case 180:
        angle = 0.0;
        break;
    default:
        break;
    }
    penWidth = surface.penWidth;
    paintWidth = surface.paintWidth;
    // Uses the angle left by the switch, so that ToSurface, which adds it again, arrives at the
    // surface's own paint angle.
    SetPaintAngle(surface.PaintAngle() - angle);
    return 1;
}
