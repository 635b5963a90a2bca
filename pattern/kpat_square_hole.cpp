// The square hole: its numbers, and every shape question answered through its outline polygon.
#include "pattern/kpat_square_hole.h"

#include <cmath>
#include <new>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_tan_arc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

KgeoPoint* KpatSquareHole::ReferencePoint(KgeoPoint* out) const
{
    *out = centre;
    return out;
}

KgeoFigure* KpatSquareHole::Clone() const
{
    return new KpatSquareHole(*this);
}

int KpatSquareHole::TypeCode() const
{
    return KgeoTypePatSquareHole;
}

double KpatSquareHole::Angle() const
{
    return direction.AsPoint().Angle();
}

// The outline is built with its sides along the axes around the centre and turned only at the end,
// so the corner and arc arithmetic can ignore the direction.
std::unique_ptr<KpatPolygon> KpatSquareHole::ToPolygon() const
{
    // The shift rounds down, so an odd size loses one unit: a width of 7 gives d = 3 and an
    // outline 6 wide. The 64-bit halves let the corner sums exceed 32 bits before KgeoClamp32
    // limits them.
    const std::int64_t d = width >> 1;
    const std::int64_t b = height >> 1;
    const auto at = [&](std::int64_t dx, std::int64_t dy) {
        return KgeoPoint{KgeoClamp32(centre.x + dx), KgeoClamp32(centre.y + dy)};
    };
    // Counter-clockwise from the corner at (+d, +b); the sharp outline below takes the same points
    // in reverse to run clockwise.
    const KgeoPoint p[4] = {at(d, b), at(-d, b), at(-d, -b), at(d, -b)};
    std::unique_ptr<KpatPolygon> outline;
    if (KgeoCompare(cornerRadius, 0) <= 0) {
        const KgeoPoint clockwise[4] = {p[3], p[2], p[1], p[0]};
        outline.reset(new (std::nothrow) KpatPolygon(clockwise, 4));
    } else if (cornerRadius < b) {
        outline.reset(new (std::nothrow) KpatPolygon(12));
        for (int k = 0; outline != nullptr && k < 4; ++k) {
            const int corner = (k + 1) % 4;   // P1, P2, P3, P0
            // Each corner is rounded between its two neighbours: k = 0 rounds P1 between P0 and
            // P2, k = 3 rounds P0 between P3 and P1. Where no tangent arc can be made the sharp
            // corner is appended instead, so the outline keeps all four corners.
            const KpatTanArc tangent(p[corner], cornerRadius, p[k], p[(k + 2) % 4], 0);
            KgeoArc arc;
            if (tangent.IsValid() && tangent.GetArc(arc))
                outline->AppendVertex(arc);
            else
                outline->AppendPoint(p[corner]);
        }
    } else {
        // Half the angle each end arc spans. The radius is at least b here, which keeps the
        // quotient within the range of asin. With b = 50 and a radius of 100, alpha is 30 degrees
        // and each arc spans 60; with the radius equal to b it is 90 degrees and the ends are half
        // circles.
        const double alpha = std::asin(static_cast<double>(b) / cornerRadius);
        // The centres lie one radius inside the ends, so the arcs touch x = -d and x = +d. With d
        // = 200 and a radius of 100 they are at -100 and +100 from the hole's centre.
        const KgeoPoint left = at(-d + cornerRadius, 0);
        const KgeoPoint right = at(d - cornerRadius, 0);
        outline.reset(new (std::nothrow) KpatPolygon(6));
        if (outline != nullptr) {
            outline->AppendVertex(KgeoArc(left, cornerRadius, kPi - alpha, kPi + alpha, 0));
            outline->AppendVertex(KgeoArc(right, cornerRadius, -alpha, alpha, 0));
        }
    }
    // A polygon object without records counts as a failure too, so callers need to test only for
    // null.
    if (outline != nullptr && outline->Capacity() == 0)
        return nullptr;   // its records could not be allocated
    if (outline != nullptr)
        outline->Rotate(Angle(), centre);
    return outline;
}

KgeoBoxRep* KpatSquareHole::BoundingBox(KgeoBoxRep* out) const
{
    const std::unique_ptr<KpatPolygon> outline = ToPolygon();
    if (outline == nullptr) {
        out->SetCorners(centre, centre);   // no outline: the box of the centre alone
        return out;
    }
    return outline->BoundingBox(out);
}

int KpatSquareHole::Rotate(double angle, const KgeoPoint& c)
{
    if (!KgeoFigure::Rotate(angle, c))
        return 0;
    // The direction is turned about the origin by the angle alone; c matters only to the centre,
    // which the base has already moved. When the base refuses, the direction stays as it was.
    KgeoPoint d = direction.AsPoint();
    d.Rotate(angle);
    direction = KgeoEVector::FromComponents(d.x, d.y);
    return 1;
}

void KpatSquareHole::Transform(const KgeoAffine& t)
{
    // The direction is the difference of two mapped points, so the translation in t cancels out
    // and only its linear part acts: a pure shift leaves the direction unchanged.
    const KgeoPoint tip = t.Apply(direction.AsPoint());
    const KgeoPoint origin = t.Apply(KgeoPoint{0, 0});
    centre = t.Apply(centre);
    width = t.ScaleLength(width);
    height = t.ScaleLength(height);
    cornerRadius = t.ScaleLength(cornerRadius);
    direction = KgeoEVector(tip - origin);
}

int KpatSquareHole::MirrorPoint(const KgeoPoint& c)
{
    KgeoFigure::MirrorPoint(c);
    // Negation is a half turn, which maps the rectangle onto itself, but Angle and IsEqual still
    // see the change.
    direction = KgeoEVector::FromComponents(-direction.x, -direction.y);
    return 1;
}

int KpatSquareHole::MirrorX(const KgeoPoint& c)
{
    KgeoFigure::MirrorX(c);
    // An angle of 30 degrees becomes 150. The outline is symmetric about its own axes, so changing
    // the direction is enough to mirror the shape.
    direction = KgeoEVector::FromComponents(-direction.x, direction.y);
    return 1;
}

int KpatSquareHole::MirrorY(const KgeoPoint& c)
{
    KgeoFigure::MirrorY(c);
    // An angle of 30 degrees becomes -30.
    direction = KgeoEVector::FromComponents(direction.x, -direction.y);
    return 1;
}

int KpatSquareHole::Scale(double factor, const KgeoPoint& c)
{
    KgeoFigure::Scale(factor, c);
    width = KgeoRound(width * factor);
    height = KgeoRound(height * factor);
    cornerRadius = KgeoRound(cornerRadius * factor);
    return 1;
}

int KpatSquareHole::ContainsPolyline(const KgeoPoint* points, int count) const
{
    const std::unique_ptr<KpatPolygon> outline = ToPolygon();
    return outline != nullptr ? outline->ContainsPolyline(points, count) : 0;
}

// Without an outline the answer is 0, the same as for a point outside. Every call builds a new
// polygon, so code that tests many points does better to call ToPolygon once and ask the result.
int KpatSquareHole::ContainsPoint(const KgeoPoint& p) const
{
    const std::unique_ptr<KpatPolygon> outline = ToPolygon();
    return outline != nullptr ? outline->ContainsPoint(p) : 0;
}

int KpatSquareHole::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}

int KpatSquareHole::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoPoint nearest;
    return NearestToPoint(p, &nearest);
}

int KpatSquareHole::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const std::unique_ptr<KpatPolygon> outline = ToPolygon();
    return outline != nullptr ? outline->NearestToPolyline(points, count, pair) : KgeoNoDistance;
}

// Without an outline the result is KgeoNoDistance and *nearest is not written, so check the
// distance before using the point.
int KpatSquareHole::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const std::unique_ptr<KpatPolygon> outline = ToPolygon();
    return outline != nullptr ? outline->NearestToPoint(p, nearest) : KgeoNoDistance;
}

int KpatSquareHole::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    const auto& o = static_cast<const KpatSquareHole&>(other);
    // The comparison is of the stored numbers, not of the area covered: two holes with opposite
    // directions have the same shape but are not equal.
    return centre == o.centre && direction == o.direction && width == o.width && height == o.height &&
                   cornerRadius == o.cornerRadius
               ? 1
               : 0;
}
