// Containment in a board polyline: B is contained when one of the surfaces of the polyline's outline
// contains it (so a figure covered by two outline pieces together but by neither alone is not). A point
// of B is first tested against the polyline's bounding box (element widths included). The outline
// surfaces are the union of the wide elements' outlines (lines with round caps, or as boxes with the
// square end style on horizontal and vertical lines; arcs by their band outline; fillets by their
// teardrop), resolved by the region engine. See kpat_figure_contains.h.
#include <memory>
#include <vector>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::BoundsOf;

namespace {

using Surfaces = std::vector<std::unique_ptr<KpatSurface>>;

// The outline polygon of one wide element appended to the list (nothing for other elements).
void AppendElementOutline(const KgeoFigure& e, bool squareEnds, KObjArray<KgeoFigure>& list)
{
    switch (e.TypeCode()) {
    case KgeoTypePatLine: {
        const auto& line = static_cast<const KpatLine&>(e);
        if (squareEnds && line.IsHorizontalOrVertical()) {
            KgeoBoxRep box;
            list.At(list.Count()) = new KpatPolygon(KgeoBox(*line.BoundingBox(&box)));
        } else {
            KpatVertex records[6];
            line.OutlineVertices(records);
            list.At(list.Count()) = new KpatPolygon(records, 6);
        }
        break;
    }
    case KgeoTypePatArc: {
        KpatVertex records[KpatArc::kMaxOutlineRecords]{};
        const int n = static_cast<const KpatArc&>(e).OutlineVertices(records);
        list.At(list.Count()) = new KpatPolygon(records, n);
        break;
    }
    case KgeoTypePatFillet: {
        auto* outline = new KpatPolygon;
        KpatFilletOutline(static_cast<const KpatFillet&>(e), *outline);
        list.At(list.Count()) = outline;
        break;
    }
    default: break;
    }
}

// The surfaces of the polyline's outline without margin: the union of its elements' outlines.
Surfaces OutlineSurfaces(const KpatPolyline& p)
{
    Surfaces surfaces;
    KObjArray<KgeoFigure> outlines;
    const bool square = ((p.flags >> 4) & 0xF) == 1;
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        if (it.Current() != nullptr)
            AppendElementOutline(*it.Current(), square, outlines);
    }
    if (outlines.Count() > 0) {
        Kg3RegionCurveCounter() = 0;
        std::unique_ptr<Kg3Region> region = Kg3RegionFromFigures(outlines, Kg3LoopSign::kPositive);
        region->Prepare();
        std::unique_ptr<Kg3Region> united = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
        if (united != nullptr)
            Kg3RegionToPatSurfaces(united.get(), &surfaces, Kg3LoopSign::kPositive, 0, Kg3OffsetSide::kLeft);
    }
    outlines.DeleteAll();
    return surfaces;
}

// The family of the polyline containers: the point inside the polyline's box (widened by the tolerance),
// then any outline surface that contains B by the surface leaf.
template <typename SurfaceTest>
int InAnyOutlineSurface(const KpatPolyline& p, const KgeoPoint& point, SurfaceTest test)
{
    KgeoBoxRep box;
    if (p.VertexCount() == 0 || !p.BoundingBox(&box)->ContainsPoint(point))
        return 0;
    for (const std::unique_ptr<KpatSurface>& surface : OutlineSurfaces(p)) {
        if (test(*surface))
            return 1;
    }
    return 0;
}

KgeoPoint CentreOfBounds(const KgeoFigure& figure)
{
    KgeoPoint centre{0, 0};
    BoundsOf(figure).ReferencePoint(&centre);
    return centre;
}

}  // namespace

int KpatPolylineContainsBox(const KpatPolyline& p, const KgeoBox& box)
{
    return InAnyOutlineSurface(p, {box.x1, box.y1}, [&](const KpatSurface& s) { return KpatSurfaceContainsBox(s, box); });
}

int KpatPolylineContainsCircle(const KpatPolyline& p, const KgeoCircle& circle)
{
    return InAnyOutlineSurface(p, circle.centre, [&](const KpatSurface& s) { return KpatSurfaceContainsCircle(s, circle); });
}

int KpatPolylineContainsLine(const KpatPolyline& p, const KgeoLine& line)
{
    return InAnyOutlineSurface(p, line.start, [&](const KpatSurface& s) { return KpatSurfaceContainsLine(s, line); });
}

int KpatPolylineContainsGeoPolyline(const KpatPolyline& p, const KgeoPolyline& g)
{
    if (g.PointCount() <= 0)
        return 0;
    return InAnyOutlineSurface(p, g.Points()[0], [&](const KpatSurface& s) { return KpatSurfaceContainsGeoPolyline(s, g); });
}

int KpatPolylineContainsGeoPolygon(const KpatPolyline& p, const KgeoPolygon& g)
{
    if (g.PointCount() <= 0)
        return 0;
    return InAnyOutlineSurface(p, g.Points()[0], [&](const KpatSurface& s) { return KpatSurfaceContainsGeoPolygon(s, g); });
}

int KpatPolylineContainsText(const KpatPolyline& p, const KgeoText& text)
{
    KgeoPolygon outline;
    return KgeoTextOutline(text, &outline) ? KpatPolylineContainsGeoPolygon(p, outline) : 0;
}

int KpatPolylineContainsPatLine(const KpatPolyline& p, const KpatLine& line)
{
    return InAnyOutlineSurface(p, line.start, [&](const KpatSurface& s) { return KpatSurfaceContainsPatLine(s, line); });
}

int KpatPolylineContainsArc(const KpatPolyline& p, const KgeoArc& arc)
{
    return InAnyOutlineSurface(p, arc.start, [&](const KpatSurface& s) { return KpatSurfaceContainsArc(s, arc); });
}

int KpatPolylineContainsOblong(const KpatPolyline& p, const KgeoOblong& oblong)
{
    return InAnyOutlineSurface(p, oblong.start, [&](const KpatSurface& s) { return KpatSurfaceContainsOblong(s, oblong); });
}

int KpatPolylineContainsPolygon(const KpatPolyline& p, const KpatPolygon& q)
{
    const KpatDrawnOutline drawn(q);
    const KpatOutlineView outline(drawn.Get());
    if (outline.VertexCount() == 0)
        return 0;
    return InAnyOutlineSurface(p, CentreOfBounds(outline),
                               [&](const KpatSurface& s) { return KpatSurfaceContainsPolygon(s, outline); });
}

int KpatPolylineContainsSurface(const KpatPolyline& p, const KpatSurface& t)
{
    if (t.VertexCount() == 0)
        return 0;
    const KpatPenSurface pen(t);
    return InAnyOutlineSurface(p, CentreOfBounds(t), [&](const KpatSurface& s) {
        return KpatSurfaceContainsArea(s, pen.Get(), pen.Get().WindowCount());
    });
}

int KpatPolylineContainsSquareHole(const KpatPolyline& p, const KpatSquareHole& hole)
{
    const std::unique_ptr<KpatPolygon> outline = hole.ToPolygon();
    return outline != nullptr ? KpatPolylineContainsPolygon(p, *outline) : 0;
}

int KpatPolylineContainsPatArc(const KpatPolyline& p, const KpatArc& arc)
{
    if (!arc.IsUniform())
        return KpatPolylineContainsPolygon(p, KpatArcOutline(arc).Get());
    return InAnyOutlineSurface(p, arc.start, [&](const KpatSurface& s) { return KpatSurfaceContainsPatArc(s, arc); });
}

int KpatPolylineContainsPolyline(const KpatPolyline& p, const KpatPolyline& q)
{
    KgeoPoint start{0, 0};
    if (!kpat_proximity::PolylineStart(q, &start))
        return 0;
    return InAnyOutlineSurface(p, start, [&](const KpatSurface& s) { return KpatSurfaceContainsPolyline(s, q); });
}
