// Containment in a board polyline: B is contained when one of the surfaces of the polyline's outline
// contains it (so a figure covered by two outline pieces together but by neither alone is not). A point
// of B is first tested against the polyline's bounding box (element widths included). The outline
// surfaces are those of the outline maker (pattern/kpat_outline_maker.h) without margin: the union of the
// stroked wide elements, a self-crossing polyline cut into pieces first. See kpat_figure_contains.h.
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
#include "pattern/kpat_line.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::BoundsOf;

namespace {

// The surfaces of the polyline's outline without margin, as the outline maker makes them (the list owns
// them).
class OutlineSurfaces {
public:
    explicit OutlineSurfaces(const KpatPolyline& p)
    {
        KpatOutlineMaker maker(0, nullptr, nullptr, KpatOutlineMaker::TextBoxes);
        if (maker.MakeOutline(p, list_, 0, 0, 0, 0) < 0)
            list_.DeleteAll();
        for (int i = list_.Count() - 1; i >= 0; --i) {
            if (list_[i]->TypeCode() != KgeoTypePatSurface) {
                delete list_[i];
                list_.RemoveAt(i);
            }
        }
    }
    ~OutlineSurfaces() { list_.DeleteAll(); }
    OutlineSurfaces(const OutlineSurfaces&) = delete;
    OutlineSurfaces& operator=(const OutlineSurfaces&) = delete;
    int Count() const { return list_.Count(); }
    const KpatSurface& At(int i) const { return static_cast<const KpatSurface&>(*list_[i]); }

private:
    KObjArray<KgeoFigure> list_;
};

// The family of the polyline containers: the point inside the polyline's box (widened by the tolerance),
// then any outline surface that contains B by the surface leaf.
template <typename SurfaceTest>
int InAnyOutlineSurface(const KpatPolyline& p, const KgeoPoint& point, SurfaceTest test)
{
    KgeoBoxRep box;
    if (p.VertexCount() == 0 || !p.BoundingBox(&box)->ContainsPoint(point))
        return 0;
    const OutlineSurfaces surfaces(p);
    for (int i = 0; i < surfaces.Count(); ++i) {
        if (test(surfaces.At(i)))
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
