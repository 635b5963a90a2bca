// Touch tests between two vertex-record outlines, an outline and a surface, two surfaces, a donut and an
// outline, and the dispatch of records against any figure. The element walks are limited to a clip box
// (where the two can meet): only the first outline's elements that reach it are copied, and the second
// outline's elements outside it are passed over.
#include <memory>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_vertex_measures.h"
#include "relations/crossing/kpat_pen_outline.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/crossing/kpat_touch_polyline.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

// Decides whether two filled outlines share a point by asking cheap questions first: how their
// boxes lie, whether one outline's first point is inside the other, and only then whether any two
// elements meet. KpatTouchVerticesVertices does the element work and asks containment one way
// only, so the callers above it use the box relation to pass the outer outline first. Surfaces
// follow the same path, and KpatTouchVerticesWindows then settles whether a figure inside the
// outer outline lies in a hole. A donut is turned into a surface, and KpatVertexCrossesFigure
// picks the test by type code.
KgeoBoxRep RecordsBox(const KpatVertex* records, int count)
{
    KgeoBoxRep box;
    KpatVertexBoundingBox(box, records, count);
    return box;
}

KgeoBoxRep Intersection(const KgeoBoxRep& a, const KgeoBoxRep& b)
{
    // Valid only for boxes that are not disjoint, otherwise the corners come out reversed. Boxes
    // 0..10 and 10..20 in x give 10..10, a clip of zero width that still holds the shared edge.
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The circle of an outline that is exactly one full-circle arc triple.
bool FullCircleOf(const KpatVertex* records, int count, KgeoCircle* circle)
{
    // The count is checked first, so records[0] is not read for an empty outline. The circle is
    // written only on success, which lets the caller try both outlines with one variable.
    if (count != 3 || !records[0].IsArcCentre())
        return false;
    KgeoArc arc;
    if (!records[0].GetArc(arc, KpatVertexSpan(records, 3)) || !arc.IsFullCircle())
        return false;
    *circle = KgeoCircle(arc.Centre(), arc.radius);
    return true;
}

// A proper element: not a segment of length 0.
bool IsZeroSegment(const KgeoFigure& e)
{
    // Only lines are dropped, for instance (5,5) to (5,5); an arc is kept whatever its ends are.
    if (e.TypeCode() != KgeoTypeLine)
        return false;
    const KgeoLine& l = static_cast<const KgeoLine&>(e);
    return l.start == l.end;
}

}  // namespace

int KpatTouchVerticesVertices(const KpatVertex* r1, int c1, const KpatVertex* r2, int c2, const KgeoBoxRep& clip)
{
    // A full circle on either side goes to the circle test, which needs no clip box and no element
    // copies.
    KgeoCircle circle;
    if (FullCircleOf(r1, c1, &circle))
        return KpatTouchCircleVertices(circle, r2, c2);
    if (FullCircleOf(r2, c2, &circle))
        return KpatTouchCircleVertices(circle, r1, c1);
    // Catches r2 lying wholly inside r1, where no elements meet. The opposite case, r1 inside r2,
    // is not asked here, so a caller that knows which box is the inner one must pass that outline
    // as r2.
    KgeoPoint first;
    if (c2 > 0 && KpatVertexFirstPoint(r2, c2, first) && c1 > 0 && KpatVertexContainsPoint(r1, c1, first))
        return 1;
    if (c1 <= 0 || c2 <= 0)
        return 0;
    const KgeoBox clipBox(clip);
    std::vector<std::unique_ptr<KgeoFigure>> near;
    for (KpatVertexItr it(r1, c1, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || (e->TypeCode() != KgeoTypeLine && e->TypeCode() != KgeoTypeArc) || IsZeroSegment(*e))
            continue;
        // The copies are needed because near is read after this iterator is gone; near owns them.
        if (KgeoIntersectsBoxAny(clipBox, *e))
            near.emplace_back(e->Clone());
    }
    // With no element of r1 in the clip box there is nothing to meet, so the walk of r2 is saved.
    if (near.empty())
        return 0;
    for (KpatVertexItr it(r2, c2, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || (e->TypeCode() != KgeoTypeLine && e->TypeCode() != KgeoTypeArc) || IsZeroSegment(*e))
            continue;
        if (!KgeoIntersectsBoxAny(clipBox, *e))
            continue;
        // Each element of r2 that reaches the clip is tried against each kept element of r1, so
        // the clip on both sides is what keeps this product small.
        for (const std::unique_ptr<KgeoFigure>& f : near) {
            if (KgeoIntersects(*f, *e))
                return 1;
        }
    }
    return 0;
}

int KpatTouchOutlines(const KpatVertex* r1, int c1, const KpatVertex* r2, int c2)
{
    if (c1 <= 0 || c2 <= 0)
        return 0;
    const KgeoBoxRep b1 = RecordsBox(r1, c1);
    const KgeoBoxRep b2 = RecordsBox(r2, c2);
    switch (KpatBoxRelation(b1, b2)) {
    case KpatBoxesDisjoint: return 0;
    case KpatBoxesCrossing: return 1;
    // The arguments are swapped so that the outer outline comes first and the containment test
    // looks for the inner one's first point. The inner box serves as the clip, since the inner
    // outline cannot reach beyond it.
    case KpatBoxFirstInside: return KpatTouchVerticesVertices(r2, c2, r1, c1, b1);
    case KpatBoxSecondInside: return KpatTouchVerticesVertices(r1, c1, r2, c2, b2);
    // Neither box is strictly inside the other, so an outline enclosed by the other must reach a
    // side of its box and meet it there. The one-way containment test is therefore enough in
    // either order.
    default: return KpatTouchVerticesVertices(r1, c1, r2, c2, Intersection(b1, b2));
    }
}

int KpatTouchVerticesWindows(const KpatVertex* records, int count, const KpatSurface& s, const KgeoBoxRep& clip)
{
    // The outer outline is tested first; without contact there the windows cannot matter. The
    // surface goes first because the records are the inner figure.
    if (!KpatTouchVerticesVertices(s.Records(), s.VertexCount(), records, count, clip))
        return 0;
    KgeoPoint first;
    if (count <= 0 || !KpatVertexFirstPoint(records, count, first))
        return 0;
    const KpatWindow* window = nullptr;
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr && window == nullptr; w = s.NextWindow(w)) {
        // Both conditions are needed: the box alone can enclose the records while they lie beside
        // a slanted or hollow window shape. The loop stops at the first window that meets both.
        if (KpatBoxOf(*w).EnclosesBox(clip) && w->ContainsPoint(first))
            window = w;
    }
    // The records are not enclosed by a single window, so contact with the outer outline stands.
    if (window == nullptr)
        return 1;
    const KgeoBox clipBox(clip);
    for (KpatVertexItr it(*window); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const KgeoLine& l = static_cast<const KgeoLine&>(*e);
            // The box test is the cheap filter; only window edges that reach the clip are run
            // against all the records.
            if (KgeoIntersectsLineBox(l, clipBox) && KpatTouchLineVertices(l, records, count))
                return 1;
        } else if (e->TypeCode() == KgeoTypeArc) {
            const KgeoArc& a = static_cast<const KgeoArc&>(*e);
            if (KgeoIntersectsArcBox(a, clipBox) && KpatTouchArcVertices(a, records, count))
                return 1;
        }
    }
    // No window edge is touched and the first point is in the window, so the records lie in the
    // hole.
    return 0;
}

int KpatTouchOutlineSurface(const KpatSurface& surface, const KpatVertex* records, int count)
{
    if (count <= 0)
        return 0;
    // The pen object must stay in scope as long as s is used, since s refers to what it provides.
    const KpatPenSurface pen(surface);
    const KpatSurface& s = pen.Get();
    const KgeoBoxRep rb = RecordsBox(records, count);
    const KgeoBoxRep sb = KpatBoxOf(s);
    switch (KpatBoxRelation(rb, sb)) {
    case KpatBoxesDisjoint: return 0;
    case KpatBoxesCrossing: return 1;
    // Only here can the records lie wholly in a window, so the other cases leave the windows out.
    // With a surface box of 0..100, records at 30..60 come here, while records at 30..120 reach
    // past the surface and do not.
    case KpatBoxFirstInside: return KpatTouchVerticesWindows(records, count, s, rb);
    case KpatBoxSecondInside: return KpatTouchVerticesVertices(records, count, s.Records(), s.VertexCount(), sb);
    default: return KpatTouchVerticesVertices(records, count, s.Records(), s.VertexCount(), Intersection(rb, sb));
    }
}

int KpatTouchSurfaces(const KpatSurface& s1, const KpatSurface& s2)
{
    const KpatPenSurface p1(s1);
    const KpatPenSurface p2(s2);
    return KpatTouchSurfacesBoxed(p1.Get(), p2.Get(), KpatBoxOf(p1.Get()), KpatBoxOf(p2.Get()));
}

// Expects surfaces already taken to their pen outlines, with b1 and b2 being the boxes of s1 and
// s2 in that order. When one box is inside the other, only the outer surface's windows are asked,
// because the outer figure extends past the inner one.
int KpatTouchSurfacesBoxed(const KpatSurface& s1, const KpatSurface& s2, const KgeoBoxRep& b1, const KgeoBoxRep& b2)
{
    switch (KpatBoxRelation(b1, b2)) {
    case KpatBoxesDisjoint: return 0;
    case KpatBoxesCrossing: return 1;
    case KpatBoxFirstInside: return KpatTouchVerticesWindows(s1.Records(), s1.VertexCount(), s2, b1);
    case KpatBoxSecondInside: return KpatTouchVerticesWindows(s2.Records(), s2.VertexCount(), s1, b2);
    default:
        return KpatTouchVerticesVertices(s1.Records(), s1.VertexCount(), s2.Records(), s2.VertexCount(),
                                         Intersection(b1, b2));
    }
}

int KpatTouchDonutOutline(const KgeoDonut& donut, const KpatVertex* records, int count)
{
    // The ring must live until the test returns, as the test reads its records and windows.
    const std::unique_ptr<KpatSurface> ring = KpatDonutSurface(donut);
    return KpatTouchOutlineSurface(*ring, records, count);
}

// The type code alone justifies the casts, so a new case must name the class that carries that
// code. A type without a case is handed to KpatTouchSubstitute, whose callback comes back here
// with the replacement figure and the same records.
int KpatVertexCrossesFigure(const KpatVertex* r, int n, const KgeoFigure& f)
{
    const KpatQuietScope quiet;
    switch (f.TypeCode()) {
    case KgeoTypeArc: return KpatTouchArcOutline(static_cast<const KgeoArc&>(f), r, n);
    case KgeoTypeBox: return KpatTouchBoxOutline(static_cast<const KgeoBox&>(f), r, n);
    case KgeoTypeCircle: return KpatTouchCircleOutline(static_cast<const KgeoCircle&>(f), r, n);
    case KgeoTypeDonut: return KpatTouchDonutOutline(static_cast<const KgeoDonut&>(f), r, n);
    case KgeoTypeLine: return KpatTouchLineOutline(static_cast<const KgeoLine&>(f), r, n);
    case KgeoTypeText: return KpatTouchTextOutline(static_cast<const KgeoText&>(f), r, n);
    case KgeoTypeOblong: return KpatTouchOblongOutline(static_cast<const KgeoOblong&>(f), r, n);
    case KgeoTypePolyline: return KpatTouchPolylineOutline(static_cast<const KgeoPolyline&>(f), r, n);
    case KgeoTypePolygon: return KpatTouchPolygonOutline(static_cast<const KgeoPolygon&>(f), r, n);
    case KgeoTypePatArc: return KpatTouchWideArcOutline(static_cast<const KpatArc&>(f), r, n);
    case KgeoTypePatLine: return KpatTouchWideLineOutline(static_cast<const KpatLine&>(f), r, n);
    case KgeoTypePatPolyline: return KpatTouchPatPolylineOutline(static_cast<const KpatPolyline&>(f), r, n);
    case KgeoTypePatPolygon:
    case KgeoTypePatWindow: return KpatTouchPatPolygonOutline(static_cast<const KpatPolygon&>(f), r, n);
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return KpatTouchOutlineSurface(static_cast<const KpatSurface&>(f), r, n);
    default: break;
    }
    // The substitutes: rectangles, ovals, square holes and thermal lands.
    return KpatTouchSubstitute(f, [&](const KgeoFigure& g) { return KpatVertexCrossesFigure(r, n, g); });
}
