// Conversion into the region engine: outline elements into curves with serials and rounded-corner markers,
// polygons into loops, outlines with windows and figure lists into regions.
#include <cmath>
#include <cstdint>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "relations/crossing/kg3_arc_fit.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"

Kg3Curve* Kg3NewSegment(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& end)
{
    auto* s = new Kg3Segment(start, end);
    s->tag = serial;
    s->SetEndFlags(markers);
    return s;
}

Kg3Curve* Kg3NewArc(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& centre,
                    const KgeoPoint& end, int radius, int ccw)
{
    auto* a = new Kg3Arc;
    a->Set(start, centre, end, radius, ccw);
    a->tag = serial;
    a->SetEndFlags(markers);
    return a;
}

Kg3Curve* Kg3CopyCurve(const Kg3Curve& curve, int serial, std::uint32_t markers)
{
    Kg3Curve* copy = curve.Clone();
    copy->tag = serial;
    copy->SetEndFlags(markers);
    return copy;
}

namespace {

// An arc figure fitted into exact engine arcs: monotone pieces (fit mode 1) or whole fitted arcs.
int arcToCurves(int serial, const KgeoArc& arc, Kg3CurveList* loop, int fitMode)
{
    const int ccw = (arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == 0 ? 1 : 0;
    Kg3CurveList fitted;
    if (fitMode)
        Kg3FitArcMonotone(arc.start, arc.Centre(), arc.end, arc.radius, ccw, &fitted);
    else
        fitted.TakeAll(std::unique_ptr<Kg3CurveList>(Kg3FitArcList(arc.start, arc.Centre(), arc.end, arc.radius, ccw)).get());
    const bool any = !fitted.IsEmpty();
    for (Kg3CurveIterator it = fitted.Begin(); !it.AtEnd(); it.Next()) {
        it.Curve()->tag = serial;
        it.Curve()->SetEndFlags(0);
    }
    loop->TakeAll(&fitted);
    return any ? 1 : 0;
}

// A rounded corner's arc, enlarged by the offset when the corner turns to the selected side and the
// enlarged corner still fits its legs.
int tangentArcToCurves(int serial, const KpatTanArc& corner, Kg3CurveList* loop, int offset, int side)
{
    KgeoArc arc;
    if (!corner.GetArc(arc))
        return 0;
    int result = KgeoTypePatTanArc;
    const int turn = arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark);
    if (offset != 0 && turn == (side ? 0 : 1)) {
        KpatTanArc enlarged(corner);
        enlarged.radius = KgeoClamp32(std::int64_t{enlarged.radius} + offset);   // the radius comes from a file
        KgeoArc bigger;
        if (enlarged.IsValid() && enlarged.GetArc(bigger))
            arc = bigger;
        else
            result = KgeoTypeArc;
    }
    return arcToCurves(serial, arc, loop, 0) ? result : 0;
}

}  // namespace

int Kg3FigureToCurves(int serial, const KgeoFigure& element, Kg3CurveList* loop, int fitMode, int offset, int side)
{
    switch (element.TypeCode()) {
    case KgeoTypeLine: {
        const auto& line = static_cast<const KgeoLine&>(element);
        if (line.start == line.end)
            return 0;
        loop->Append(Kg3NewSegment(serial, 0, line.start, line.end));
        return KgeoTypeLine;
    }
    case KgeoTypeArc:
        return arcToCurves(serial, static_cast<const KgeoArc&>(element), loop, fitMode) ? KgeoTypeArc : 0;
    case KgeoTypePatTanArc:
        return tangentArcToCurves(serial, static_cast<const KpatTanArc&>(element), loop, offset, side);
    case KgeoTypePatOmitTanArc: {
        KgeoArc arc;
        if (!static_cast<const KpatTanArc&>(element).GetArc(arc) || arc.start == arc.end)
            return 0;
        loop->Append(Kg3NewSegment(serial, 0, arc.start, arc.end));
        return KgeoTypePatOmitTanArc;
    }
    default:
        return 0;
    }
}

int Kg3FigureToCurvesPlain(int serial, const KgeoFigure& element, Kg3CurveList* loop, int fitMode)
{
    return Kg3FigureToCurves(serial, element, loop, fitMode, 0, 0);
}

// One serial per element that gives curves; a rounded corner's curves are marked at both ends and so are
// the curves that meet it (the previous element's last, the next element's first).
Kg3CurveList* Kg3LoopFromPolygon(const KpatPolygon& polygon, int offset, int side)
{
    int& counter = Kg3RegionCurveCounter();
    auto* loop = new Kg3CurveList;
    int serial = counter++;
    bool afterCorner = false, previousGave = false;
    for (KpatTanVertexItr it(polygon); it.IsValid() && it.Current(); it.Next()) {
        Kg3CurveList run;
        const int result = Kg3FigureToCurves(serial, *it.Current(), &run, 0, offset, side);
        if (run.IsEmpty()) {
            afterCorner = false;
            previousGave = false;
            continue;
        }
        Kg3Curve* first = run.Head()->curve;
        Kg3Curve* last = run.LastNode()->curve;
        if (result == KgeoTypePatTanArc) {
            if (previousGave && !loop->IsEmpty()) {
                Kg3Curve* before = loop->LastNode()->curve;
                before->SetEndFlags(before->EndFlags() | 2);
            }
            first->SetEndFlags(first->EndFlags() | 1);
            last->SetEndFlags(last->EndFlags() | 2);
            afterCorner = true;
        } else {
            first->SetEndFlags(afterCorner ? 1 : 0);
            afterCorner = false;
        }
        loop->TakeAll(&run);
        serial = counter++;
        previousGave = true;
    }
    if (loop->Count() == 1 && !loop->Head()->curve->IsKind(Kg3Curve::kArcKind)) {
        const Kg3Curve& only = *loop->Head()->curve;
        loop->Append(Kg3NewSegment(only.tag, 0, only.end, only.start));
    } else if (afterCorner && !loop->IsEmpty()) {
        Kg3Curve* head = loop->Head()->curve;
        head->SetEndFlags(head->EndFlags() | 1);
    }
    return loop;
}

Kg3CurveList* Kg3LoopFromPolygonPlain(const KpatPolygon& polygon)
{
    return Kg3LoopFromPolygon(polygon, 0, 0);
}

int Kg3PolygonIsClockwise(const KpatPolygon& polygon, bool window)
{
    double area = 0;   // counter-clockwise positive
    for (KpatVertexItr it(polygon); it.IsValid() && it.Current(); it.Next()) {
        const KgeoFigure& e = *it.Current();
        if (e.TypeCode() == KgeoTypeLine) {
            const auto& l = static_cast<const KgeoLine&>(e);
            area += (static_cast<double>(l.start.x) * l.end.y - static_cast<double>(l.end.x) * l.start.y) / 2;
        } else if (e.TypeCode() == KgeoTypeArc) {
            const auto& a = static_cast<const KgeoArc&>(e);
            area += (static_cast<double>(a.start.x) * a.end.y - static_cast<double>(a.end.x) * a.start.y) / 2;
            const double theta = a.SweepAngle(), r = a.radius;
            const double segment = r * r / 2 * (theta - std::sin(theta));
            area += a.IsClockwise() ? -segment : segment;
        }
    }
    return (window ? area < 0 : area <= 0) ? 1 : 0;
}

namespace {

// The loop of a polygon, turned to run clockwise when wantClockwise, counter-clockwise otherwise.
Kg3CurveList* orientedLoop(const KpatPolygon& polygon, bool window, bool wantClockwise)
{
    Kg3CurveList* loop = Kg3LoopFromPolygonPlain(polygon);
    if ((Kg3PolygonIsClockwise(polygon, window) != 0) != wantClockwise)
        loop->Reverse();
    return loop;
}

}  // namespace

Kg3Region* Kg3RegionFromPolygon(const KpatPolygon& outline, std::span<const KpatPolygon* const> windows, int sign)
{
    auto* region = new Kg3Region;
    (sign ? region->positive : region->negative).Append(orientedLoop(outline, false, sign != 0));
    for (const KpatPolygon* window : windows)
        (sign ? region->negative : region->positive).Append(orientedLoop(*window, true, sign == 0));
    return region;
}

Kg3Region* Kg3RegionFromSurface(const KpatSurface& surface, int sign)
{
    std::vector<const KpatPolygon*> windows;
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        windows.push_back(w);
    return Kg3RegionFromPolygon(surface, windows, sign);
}

Kg3Region* Kg3RegionFromFigures(const KObjArray<KgeoFigure>& figures, int sign)
{
    auto* region = new Kg3Region;
    for (int i = 0; i < figures.Count(); ++i) {
        const KgeoFigure* figure = figures.Items()[i];
        if (figure && (figure->TypeCode() == KgeoTypePatSurface || figure->TypeCode() == KgeoTypePatMeshPlane)) {
            std::unique_ptr<Kg3Region> surface(Kg3RegionFromSurface(static_cast<const KpatSurface&>(*figure), sign));
            region->Merge(surface.get());
        } else if (figure && figure->TypeCode() == KgeoTypePatPolygon)
            (sign ? region->positive : region->negative)
                .Append(orientedLoop(static_cast<const KpatPolygon&>(*figure), false, sign != 0));
    }
    return region;
}
