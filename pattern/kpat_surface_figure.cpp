// Figure operations of the board surface: transforms carried to every window with the painting
// direction, area and containment with the holes. Its distances and nearest points belong to the
// proximity code (relations/proximity/kpat_surface_proximity.cpp).
#include "pattern/kpat_surface.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_vertex_measures.h"
#include "relations/crossing/kpat_pen_outline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

int KpatSurface::Rotate(double angle, const KgeoPoint& centre)
{
    if (!KpatPolygon::Rotate(angle, centre))
        return 0;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->Rotate(angle, centre);
    SetPaintAngle(KgeoAngle(PaintAngle()).Plus(angle));
    return 1;
}

void KpatSurface::Transform(const KgeoAffine& t)
{
    KpatPolygon::Transform(t);
    flags &= ~OrientationKnown;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w)) {
        w->Transform(t);
        w->flags = flags & ~OrientationKnown;
    }
    // The painting direction is a line direction (angles modulo pi): turned and mirrored with the
    // transform, then reconciled with the image of a test line along it.
    const KgeoRatio ratio = t.Ratio();
    const double s = ratio.num < ratio.den && ratio.num != 0 ? 100.0 * ratio.den / ratio.num : 100.0;
    KgeoLine test({0, 0}, {KgeoRound(paintDirection.x / KgeoUnitScale * s), KgeoRound(paintDirection.y / KgeoUnitScale * s)});
    test.Transform(t);
    const double h = (test.end - test.start).Angle();
    double a = KgeoAngle(PaintAngle()).Plus(t.Angle());
    if (t.IsMirroredX())
        a = -a;
    if (t.IsMirroredY())
        a = -a;
    if (KgeoAngle(h).IsEqual(-a) || h == 0.0 || h == kPi)
        a = h;
    else if (h <= 0.0 && a >= 0.0)
        a -= kPi;
    else if (h >= 0.0 && a <= 0.0)
        a += kPi;
    SetPaintAngle(a);
    Repair(OrientationKnown);
}

int KpatSurface::Move(const KgeoPoint& offset)
{
    if (!KpatPolygon::Move(offset))
        return 0;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->Move(offset);
    return 1;
}

int KpatSurface::MoveTo(const KgeoPoint& target)
{
    KgeoPoint reference{0, 0};
    ReferencePoint(&reference);
    return Move(target - reference);
}

int KpatSurface::MirrorPoint(const KgeoPoint& c)
{
    if (!KpatPolygon::MirrorPoint(c))
        return 0;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->MirrorPoint(c);
    SetPaintAngle(PaintAngle() + kPi);
    return 1;
}

namespace {

// A mirror of the outline and the windows that restores their orientation: outline clockwise, windows
// counter-clockwise, all marked OrientationKnown.
template <typename Mirror>
int MirrorOriented(KpatSurface& surface, Mirror mirror)
{
    const bool outlineKnown = (surface.flags & KpatPolygon::OrientationKnown) != 0;
    if (!mirror(static_cast<KpatPolygon&>(surface)))
        return 0;
    if (outlineKnown || !surface.IsClockwise())
        surface.Reverse();
    surface.flags |= KpatPolygon::OrientationKnown;
    for (KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
        const bool known = (w->flags & KpatPolygon::OrientationKnown) != 0;
        mirror(static_cast<KpatPolygon&>(*w));
        if (known) {
            w->Reverse();
            w->flags |= KpatPolygon::OrientationKnown;
        } else {
            w->Repair(KpatPolygon::OrientationKnown);
        }
    }
    return 1;
}

}  // namespace

int KpatSurface::MirrorX(const KgeoPoint& c)
{
    if (!MirrorOriented(*this, [&](KpatPolygon& p) { return p.KpatPolygon::MirrorX(c); }))
        return 0;
    SetPaintAngle(kPi - PaintAngle());
    return 1;
}

int KpatSurface::MirrorY(const KgeoPoint& c)
{
    if (!MirrorOriented(*this, [&](KpatPolygon& p) { return p.KpatPolygon::MirrorY(c); }))
        return 0;
    SetPaintAngle(-PaintAngle());
    return 1;
}

int KpatSurface::Scale(double factor, const KgeoPoint& centre)
{
    if (!KpatPolygon::Scale(factor, centre))
        return 0;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->Scale(factor, centre);
    return 1;
}

double KpatSurface::Area() const
{
    if (penWidth != 0) {
        // Drawn with a round pen: the outline grows and every window shrinks by half the pen width.
        const int h = static_cast<int>((static_cast<long long>(penWidth) + 1) >> 1);
        double area = KpatOffsetArea(*this, h, true);
        for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
            area -= KpatOffsetArea(*w, h, false);
        return std::fabs(area);
    }
    double area = KpatPolygon::Area();
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        area -= w->Area();
    return area;
}

int KpatSurface::ContainsPoint(const KgeoPoint& p) const
{
    if (!KpatPolygon::ContainsPoint(p))
        return 0;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w)) {
        KgeoBoxRep box;
        w->BoundingBox(&box);
        if (box.ContainsPoint(p) && KpatVertexStrictlyContainsPoint(w->Records(), w->VertexCount(), p))
            return 0;
    }
    return 1;
}

namespace {

// A whole circle with the direction bit set as given, the tangent mark kept.
KgeoArc WithCircleDirection(const KgeoArc& arc, std::uint16_t direction)
{
    KgeoArc copy = arc;
    if (arc.flags & KgeoArc::WholeCircle)
        copy.flags = static_cast<std::uint16_t>((arc.flags & KgeoArc::TangentMark) | KgeoArc::WholeCircle | direction);
    return copy;
}

}  // namespace

int KpatSurface::AppendVertex(const KgeoArc& arc)
{
    const int result = KpatPolygon::AppendVertex(WithCircleDirection(arc, KgeoArc::Clockwise));
    flags = 0;
    return result;
}

int KpatWindow::AppendVertex(const KgeoArc& arc)
{
    const int result = KpatPolygon::AppendVertex(WithCircleDirection(arc, 0));
    flags = 0;
    return result;
}
