// Conversion into the region engine: outline elements into curves with serials and rounded-corner markers,
// polygons into loops, outlines with windows and figure lists into regions.
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "relations/crossing/kg3_arc_fit.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"

// The markers are bits: 1 for the start of the curve, 2 for its end. An arc that carries both, 3,
// can become a tangent arc again in Kg3LoopToFigures.
std::unique_ptr<Kg3Curve> Kg3NewSegment(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& end)
{
    auto s = std::make_unique<Kg3Segment>(start, end);
    s->tag = serial;
    s->SetEndFlags(markers);
    return s;
}

std::unique_ptr<Kg3Curve> Kg3NewArc(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& centre,
                                    const KgeoPoint& end, int radius, bool ccw)
{
    auto a = std::make_unique<Kg3Arc>();
    a->Set(start, centre, end, radius, ccw);
    a->tag = serial;
    a->SetEndFlags(markers);
    return a;
}

std::unique_ptr<Kg3Curve> Kg3CopyCurve(const Kg3Curve& curve, int serial, std::uint32_t markers)
{
    // Clone hands over ownership. Only the geometry is kept from the source, as the tag and both
    // end flags are replaced.
    std::unique_ptr<Kg3Curve> copy(curve.Clone());
    copy->tag = serial;
    copy->SetEndFlags(markers);
    return copy;
}

namespace {

// An arc figure fitted into exact engine arcs: monotone pieces or whole fitted arcs.
int arcToCurves(int serial, const KgeoArc& arc, Kg3CurveList* loop, Kg3ArcFit fit)
{
    // With the two masked bits gone, 0 means counter-clockwise, and any bit left makes the arc
    // clockwise.
    const bool ccw = (arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == 0;
    // Collected apart from the loop, so that the tagging below touches only this arc's curves and
    // not those already in the loop.
    Kg3CurveList fitted;
    if (fit == Kg3ArcFit::kMonotonePieces)
        Kg3FitArcMonotone(arc.start, arc.Centre(), arc.end, arc.radius, ccw, &fitted);
    else
        fitted.TakeAll(Kg3FitArcList(arc.start, arc.Centre(), arc.end, arc.radius, ccw).get());
    // Has to be read before TakeAll moves the curves out of fitted.
    const bool any = !fitted.IsEmpty();
    for (Kg3Curve& c : fitted) {
        // The shared serial is what later lets canJoin put the pieces of this arc together again.
        c.tag = serial;
        c.SetEndFlags(0);
    }
    loop->TakeAll(&fitted);
    return any ? 1 : 0;
}

// A rounded corner's arc, enlarged by the offset when the corner turns to the selected side and the
// enlarged corner still fits its legs.
int tangentArcToCurves(int serial, const KpatTanArc& corner, Kg3CurveList* loop, int offset, Kg3OffsetSide side)
{
    KgeoArc arc;
    if (!corner.GetArc(arc))
        return 0;
    int result = KgeoTypePatTanArc;
    const int turn = arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark);
    // A turn of 0 is counter-clockwise and goes with the right side, 1 is clockwise and goes with
    // the left. With offset 50 and the left side, a clockwise corner of radius 200 is tried at
    // 250, while a counter-clockwise one stays at 200.
    if (offset != 0 && turn == (side == Kg3OffsetSide::kRight ? 0 : 1)) {
        KpatTanArc enlarged(corner);
        // Added in 64 bits, since a radius near the 32-bit limit would overflow before the clamp
        // could act.
        enlarged.radius = KgeoClamp32(std::int64_t{enlarged.radius} + offset);   // the radius comes from a file
        KgeoArc bigger;
        // When the enlarged corner fails, the original arc is kept but reported as a plain arc.
        // Kg3LoopFromPolygon then sets no corner marks for it.
        if (enlarged.IsValid() && enlarged.GetArc(bigger))
            arc = bigger;
        else
            result = KgeoTypeArc;
    }
    return arcToCurves(serial, arc, loop, Kg3ArcFit::kWholeArcs) ? result : 0;
}

}  // namespace

int Kg3FigureToCurves(int serial, const KgeoFigure& element, Kg3CurveList* loop, Kg3ArcFit fit, int offset,
                      Kg3OffsetSide side)
{
    switch (element.TypeCode()) {
    case KgeoTypeLine: {
        const auto& line = static_cast<const KgeoLine&>(element);
        // A line without length has no direction and would add a degenerate curve, so it yields
        // nothing.
        if (line.start == line.end)
            return 0;
        loop->Append(Kg3NewSegment(serial, 0, line.start, line.end));
        return KgeoTypeLine;
    }
    case KgeoTypeArc:
        return arcToCurves(serial, static_cast<const KgeoArc&>(element), loop, fit) ? KgeoTypeArc : 0;
    case KgeoTypePatTanArc:
        // The fit is not passed on: rounded corners enter as whole arcs whatever the caller asked
        // for.
        return tangentArcToCurves(serial, static_cast<const KpatTanArc&>(element), loop, offset, side);
    case KgeoTypePatOmitTanArc: {
        KgeoArc arc;
        // An omitted corner is replaced by the chord between its arc's ends, so it leaves the
        // engine as a line. Without an arc, or with both ends on one point, there is no chord to
        // add.
        if (!static_cast<const KpatTanArc&>(element).GetArc(arc) || arc.start == arc.end)
            return 0;
        loop->Append(Kg3NewSegment(serial, 0, arc.start, arc.end));
        return KgeoTypePatOmitTanArc;
    }
    default:
        return 0;
    }
}

int Kg3FigureToCurvesPlain(int serial, const KgeoFigure& element, Kg3CurveList* loop, Kg3ArcFit fit)
{
    // With offset 0 no corner is enlarged, so the side passed here has no effect.
    return Kg3FigureToCurves(serial, element, loop, fit, 0, Kg3OffsetSide::kLeft);
}

// One serial per element that gives curves; a rounded corner's curves are marked at both ends and so are
// the curves that meet it (the previous element's last, the next element's first).
Kg3LoopPtr Kg3LoopFromPolygon(const KpatPolygon& polygon, int offset, Kg3OffsetSide side)
{
    int& counter = Kg3RegionCurveCounter();
    auto loop = std::make_unique<Kg3CurveList>();
    // Drawn ahead and replaced only after an element that gave curves, so an empty element uses up
    // no serial. From a counter of 0, three such elements get 0, 1 and 2, and the counter ends at
    // 4.
    int serial = counter++;
    bool afterCorner = false, previousGave = false;
    for (KpatTanVertexItr it(polygon); it.IsValid() && it.Current(); it.Next()) {
        Kg3CurveList run;
        const int result = Kg3FigureToCurves(serial, *it.Current(), &run, Kg3ArcFit::kWholeArcs, offset, side);
        if (run.IsEmpty()) {
            // An element without curves breaks the contact between its neighbours, so no corner
            // mark is carried across it.
            afterCorner = false;
            previousGave = false;
            continue;
        }
        Kg3Curve* first = run.Head();
        Kg3Curve* last = run.Tail();
        if (result == KgeoTypePatTanArc) {
            if (previousGave && !loop->IsEmpty()) {
                // Adds the end bit and keeps the start bit: a line between two rounded corners
                // gets 1 when it is added and 3 when the second corner follows.
                Kg3Curve* before = loop->Tail();
                before->SetEndFlags(before->EndFlags() | 2);
            }
            // If the corner was fitted with several arcs, the first takes the start bit and the
            // last the end bit. Joining them on the way out brings the two together as 3.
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
    if (loop->Count() == 1 && !loop->Head()->IsArc()) {
        const Kg3Curve& only = *loop->Head();
        // The way back closes the loop. It shares the tag, but runs in the opposite direction, so
        // canJoin does not merge the two segments. A single arc is left alone.
        loop->Append(Kg3NewSegment(only.tag, 0, only.end, only.start));
    } else if (afterCorner && !loop->IsEmpty()) {
        // The loop closes from its last element to its first, so a corner at the end also marks
        // the start of the head curve.
        Kg3Curve* head = loop->Head();
        head->SetEndFlags(head->EndFlags() | 1);
    }
    return loop;
}

Kg3LoopPtr Kg3LoopFromPolygonPlain(const KpatPolygon& polygon)
{
    return Kg3LoopFromPolygon(polygon, 0, Kg3OffsetSide::kLeft);
}

bool Kg3PolygonIsClockwise(const KpatPolygon& polygon, bool window)
{
    const double area = polygon.SignedArea();   // counter-clockwise positive, as KpatPolygon::IsClockwise
    // Zero area counts as clockwise for an outline but not for a window. With the positive sign,
    // orientedLoop therefore leaves both as they were drawn.
    return window ? area < 0 : area <= 0;
}

namespace {

// The loop of a polygon, turned to run clockwise when wantClockwise, counter-clockwise otherwise.
Kg3LoopPtr orientedLoop(const KpatPolygon& polygon, bool window, bool wantClockwise)
{
    Kg3LoopPtr loop = Kg3LoopFromPolygonPlain(polygon);
    // The direction is judged on the polygon, not on the fitted curves, so the loop is reversed at
    // most once.
    if (Kg3PolygonIsClockwise(polygon, window) != wantClockwise)
        loop->Reverse();
    return loop;
}

}  // namespace

std::unique_ptr<Kg3Region> Kg3RegionFromPolygon(const KpatPolygon& outline, std::span<const KpatPolygon* const> windows,
                                                Kg3LoopSign sign)
{
    const bool positive = sign == Kg3LoopSign::kPositive;
    auto region = std::make_unique<Kg3Region>();
    (positive ? region->positive : region->negative).Append(orientedLoop(outline, false, positive));
    // Windows run against the outline, so a point inside one sums to 1 - 1 = 0 and falls outside
    // the area that threshold 1 or -1 keeps.
    for (const KpatPolygon* window : windows)
        (positive ? region->negative : region->positive).Append(orientedLoop(*window, true, !positive));
    return region;
}

std::unique_ptr<Kg3Region> Kg3RegionFromSurface(const KpatSurface& surface, Kg3LoopSign sign)
{
    std::vector<const KpatPolygon*> windows;
    // The pointers are borrowed from the surface and used only during this call.
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        windows.push_back(w);
    // The surface is itself a polygon and serves as its own outline.
    return Kg3RegionFromPolygon(surface, windows, sign);
}

std::unique_ptr<Kg3Region> Kg3RegionFromFigures(const KObjArray<KgeoFigure>& figures, Kg3LoopSign sign)
{
    const bool positive = sign == Kg3LoopSign::kPositive;
    auto region = std::make_unique<Kg3Region>();
    // The serial counter runs on from figure to figure, so curves of different figures never share
    // a tag and cannot be joined later. Null entries are skipped.
    for (int i = 0; i < figures.Count(); ++i) {
        const KgeoFigure* figure = figures.Items()[i];
        if (figure && (figure->TypeCode() == KgeoTypePatSurface || figure->TypeCode() == KgeoTypePatMeshPlane)) {
            const std::unique_ptr<Kg3Region> surface = Kg3RegionFromSurface(static_cast<const KpatSurface&>(*figure), sign);
            // Merge keeps the lists apart, so the windows of this surface stay in the list
            // opposite to the sign.
            region->Merge(surface.get());
        } else if (figure && figure->TypeCode() == KgeoTypePatPolygon) {
            region->ListOf(sign).Append(orientedLoop(static_cast<const KpatPolygon&>(*figure), false, positive));
        }
    }
    return region;
}
