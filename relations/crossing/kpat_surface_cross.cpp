// Crossing leaves of region-like figures (kpat_surface_cross.h).
#include "relations/crossing/kpat_surface_cross.h"

#include <memory>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_ref_views.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/crossing/kpat_touch_polyline.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_quiet_scope.h"

// Reduces pairs of figures to one test of an outline against a figure. Rectangles, point lists,
// fillets and square holes are first turned into a temporary surface or polygon, and polygons pass
// on through a surface view carrying their pen width. The common test goes from cheap to costly:
// boxes, inset outline, then windows. A polyline is instead taken element by element until one
// crosses, and the swapped forms only exchange the arguments.
int KpatSurfaceCrossesFigure(const KpatSurface& s, const KgeoFigure& f)
{
    const KpatQuietScope quiet;
    const KgeoBox sb(KpatBoxOf(s));
    const KgeoBox fb(KpatBoxOf(f));
    if (!sb.Overlaps(fb))
        return 0;
    // An inset that fails or leaves no vertices counts as no crossing, although the boxes overlap.
    std::vector<KpatVertex> inset;
    if (!s.InsetOutline(inset) || inset.empty())
        return 0;
    if (!KpatVertexCrossesFigure(inset.data(), static_cast<int>(inset.size()), f))
        return 0;
    // With windows inside the outline, a figure lying wholly in one has its box within the
    // surface's box. One that reaches past that box therefore crosses without the windows being
    // asked.
    if (!sb.EnclosesBox(fb))
        return 1;
    // A single window must contain the whole figure; a figure spread over two windows still
    // crosses.
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        if (KpatPolygonContains(*w, f))
            return 0;
    }
    return 1;
}
int KpatFigureCrossesSurface(const KgeoFigure& f, const KpatSurface& s) { return KpatSurfaceCrossesFigure(s, f); }

int KpatRectangleCrossesFigure(const KgeoFigure& r, const KgeoFigure& f)
{
    KpatSurface s;
    // The cast is unchecked, so r must really be a KpatRectangle.
    if (!static_cast<const KpatRectangle&>(r).ToSurface(s))
        return 0;
    return KpatSurfaceCrossesFigure(s, f);
}
int KpatFigureCrossesRectangle(const KgeoFigure& f, const KgeoFigure& r) { return KpatRectangleCrossesFigure(r, f); }

int KpatGeoRectangleCrossesFigure(const KgeoFigure& r, const KgeoFigure& f)
{
    KgeoPoint corners[4];
    static_cast<const KgeoRectangle&>(r).Corners(corners);
    return KpatSurfaceCrossesFigure(KpatSurface(corners, 4), f);
}
int KpatFigureCrossesGeoRectangle(const KgeoFigure& f, const KgeoFigure& r) { return KpatGeoRectangleCrossesFigure(r, f); }

int KpatPointsCrossFigure(const KgeoFigure& points, const KgeoFigure& f)
{
    if (points.PointCount() <= 0)
        return 0;
    return KpatSurfaceCrossesFigure(KpatSurface(points.Points(), points.PointCount()), f);
}
int KpatFigureCrossesPoints(const KgeoFigure& f, const KgeoFigure& points) { return KpatPointsCrossFigure(points, f); }

int KpatPolygonViewCrossesFigure(const KpatPolygon& p, const KgeoFigure& f)
{
    if (p.VertexCount() <= 0)
        return 0;
    // The view is built from the records and their count alone, so the pen width must be set
    // separately, as the inset depends on it. No windows are handed over, so none can exclude the
    // figure.
    KpatSurfaceRef view(p.Records(), p.VertexCount());
    view.penWidth = p.penWidth;
    return KpatSurfaceCrossesFigure(view, f);
}
int KpatFigureCrossesPolygonView(const KgeoFigure& f, const KpatPolygon& p) { return KpatPolygonViewCrossesFigure(p, f); }

int KpatFilletCrossesFigure(const KgeoFigure& fillet, const KgeoFigure& f)
{
    KpatPolygon outline;
    // An outline left without vertices answers 0 through the vertex count test of
    // KpatPolygonViewCrossesFigure.
    KpatFilletOutline(static_cast<const KpatFillet&>(fillet), outline);
    return KpatPolygonViewCrossesFigure(outline, f);
}
int KpatFigureCrossesFillet(const KgeoFigure& f, const KgeoFigure& fillet) { return KpatFilletCrossesFigure(fillet, f); }

int KpatSquareHoleCrossesFigure(const KgeoFigure& hole, const KgeoFigure& f)
{
    const std::unique_ptr<KpatPolygon> polygon = static_cast<const KpatSquareHole&>(hole).ToPolygon();
    return polygon != nullptr ? KpatPolygonViewCrossesFigure(*polygon, f) : 0;
}
int KpatFigureCrossesSquareHole(const KgeoFigure& f, const KgeoFigure& hole) { return KpatSquareHoleCrossesFigure(hole, f); }

int KpatPolylineCrossesFigure(const KgeoFigure& polyline, const KgeoFigure& f)
{
    const KpatPolyline& p = static_cast<const KpatPolyline&>(polyline);
    // The box of the whole polyline is tried first, which spares the walk over its elements for
    // distant figures.
    if (p.VertexCount() <= 0 || !KpatCrossBoundingBoxes(p, f))
        return 0;
    const bool squareEnds = KpatPolylineHasSquareEnds(p);
    const KgeoBox fb(KpatBoxOf(f));
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        // Stays 0 for an element of another type than the three below, which then does not count.
        int crosses = 0;
        if (e->TypeCode() == KgeoTypePatLine) {
            const KpatLine& l = static_cast<const KpatLine&>(*e);
            // With square ends a horizontal or vertical line fills its own box, so the box can
            // stand for its outline. A slanted line fills only part of its box and goes to the
            // wide-line test.
            if (squareEnds && l.IsHorizontalOrVertical()) {
                const KgeoBox box(KpatBoxOf(l));
                const KpatPolygon square(box);
                // A box without area, such as 100 by 0 for a line of width 0, has no inside to
                // inset. Its vertices are tested directly, and the box test that
                // KpatSurfaceCrossesFigure would have made is done here.
                if (box.Area() != 0.0)
                    crosses = KpatPolygonViewCrossesFigure(square, f);
                else
                    crosses = box.Overlaps(fb) && KpatVertexCrossesFigure(square.Records(), square.VertexCount(), f);
            } else {
                crosses = KpatCrossWideLineFigure(l, f);
            }
        } else if (e->TypeCode() == KgeoTypePatArc) {
            crosses = KpatCrossWideArcFigure(static_cast<const KpatArc&>(*e), f);
        } else if (e->TypeCode() == KgeoTypePatFillet) {
            KpatPolygon outline;
            KpatFilletOutline(static_cast<const KpatFillet&>(*e), outline);
            crosses = KpatPolygonViewCrossesFigure(outline, f);
        }
        if (crosses)
            return 1;
    }
    return 0;
}
int KpatFigureCrossesPolyline(const KgeoFigure& f, const KgeoFigure& polyline) { return KpatPolylineCrossesFigure(polyline, f); }

// The two roles differ: the polygon passed first is inset, the other is tested as it stands.
int KpatPolygonCrossesPolygon(const KpatPolygon& a, const KpatPolygon& b)
{
    return b.Capacity() < a.Capacity() ? KpatPolygonViewCrossesFigure(b, a) : KpatPolygonViewCrossesFigure(a, b);
}

int KpatFilletCrossesFillet(const KgeoFigure& a, const KgeoFigure& b)
{
    // Only b is converted here; a gets its outline inside KpatFilletCrossesFigure, and so a is the
    // one that is inset.
    KpatPolygon outline;
    KpatFilletOutline(static_cast<const KpatFillet&>(b), outline);
    return KpatFilletCrossesFigure(a, outline);
}

int KpatSquareHoleCrossesSquareHole(const KgeoFigure& a, const KgeoFigure& b)
{
    const std::unique_ptr<KpatPolygon> pa = static_cast<const KpatSquareHole&>(a).ToPolygon();
    const std::unique_ptr<KpatPolygon> pb = static_cast<const KpatSquareHole&>(b).ToPolygon();
    if (pa == nullptr || pb == nullptr)
        return 0;
    return KpatPolygonViewCrossesFigure(*pa, *pb);
}
