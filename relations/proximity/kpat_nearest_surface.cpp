// Nearest-point leaves whose second figure is a surface or a mesh plane. Every leaf first resolves the
// surface (its pen outline when it has a pen width) and works on that: the surface's own NearestToPoint
// and NearestToPolyline look at its windows, the outline view sees the outline alone. A figure that starts
// in a window is measured against that window's edges. See kpat_nearest_leaves.h.
#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::Exchanged;
using kpat_proximity::Kept;
using kpat_proximity::KpatBest;
using kpat_proximity::BoundsOf;
using kpat_proximity::Touching;
using kpat_proximity::WindowHolding;

namespace {

// Expects a surface that is already resolved. An arc starting in a window goes straight to that
// window's edges, because a containment test there would take the hole for copper. Any other arc
// is measured against the outline, where a start inside means 0.
int ArcAgainstResolved(const KgeoArc& a, const KpatSurface& s, KgeoPointPair* pair)
{
    if (const KpatWindow* w = WindowHolding(s, a.start))
        return KpatNearestPointsArcPatPolygonEdges(a, KpatOutlineView(*w), pair);
    return KpatNearestPointsArcPatPolygon(a, KpatOutlineView(s), pair);
}

}  // namespace

int KpatNearestPointsArcPatSurface(const KgeoArc& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // The temporary KpatPenSurface lasts to the end of the whole return expression, so the
    // reference from Get() stays valid during the call.
    return ArcAgainstResolved(a, KpatPenSurface(b).Get(), pair);
}

int KpatNearestPointsBoxPatSurface(const KgeoBox& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const KpatPenSurface resolved(b);
    const KpatSurface& s = resolved.Get();
    KgeoPoint first{0, 0};
    // A surface without a first point answers -1 before anything is measured, and the pair is left
    // alone.
    if (!s.FirstPoint(first))
        return -1;
    // Catches a surface lying inside the box, which the walk along the box's sides would report as
    // a distance away.
    if (a.ContainsPoint(first))
        return Touching(first, pair);
    // Passes the surface itself and not its outline view, so a box standing in a window is
    // measured to the window's edge.
    return kpat_proximity::BoxRingToFigure(a, s, pair);
}

int KpatNearestPointsCirclePatSurface(const KgeoCircle& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // The centre is measured as a point and the radius comes off afterwards: 50 from the centre
    // with a radius of 20 gives 30.
    const int d = KgeoNearestPointsPointFigure(a.centre, KpatPenSurface(b).Get(), pair);
    return KgeoNearestAllowance(d, a.radius, KgeoWidened::kFirst, pair);
}

int KpatNearestPointsDotPatSurface(const KgeoDot& a, const KpatSurface& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, KpatPenSurface(b).Get(), pair);
}

int KpatNearestPointsDonutPatSurface(const KgeoDonut& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const KpatPenSurface resolved(b);
    const KpatSurface& s = resolved.Get();
    KgeoPoint first{0, 0};
    if (!s.FirstPoint(first))
        return -1;
    // A surface that begins in the donut's hole faces the inner rim. The helper is called instead
    // of the arc leaf because s is already resolved.
    if (KgeoInDonutHole(a, first))
        return ArcAgainstResolved(KgeoDonutInnerRim(a), s, pair);
    // Otherwise the hole plays no part and the donut is measured as a disc, by its centre less the
    // outer radius.
    const int d = KgeoNearestPointsPointFigure(a.centre, s, pair);
    return KgeoNearestAllowance(d, a.radius, KgeoWidened::kFirst, pair);
}

int KpatNearestPointsLinePatSurface(const KgeoLine& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    return kpat_proximity::ListToFigure(ends, 2, KpatPenSurface(b).Get(), pair);
}

int KpatNearestPointsOblongPatSurface(const KgeoOblong& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // The oblong is passed on as its centre line; half its width, rounded up, then comes off on
    // the oblong's side of the pair, so width 9 takes off 5.
    const int d = KpatNearestPointsLinePatSurface(a, b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.width), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPolylinePatSurface(const KgeoPolyline& a, const KpatSurface& b, KgeoPointPair* pair)
{
    return kpat_proximity::ListToFigure(a.Points(), a.PointCount(), KpatPenSurface(b).Get(), pair);
}

// A plain polygon inside the outline's box is measured with the windows (the surface's own operation),
// one reaching out of it against the outline alone.
int KpatNearestPointsPolygonPatSurface(const KgeoPolygon& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const KpatPenSurface resolved(b);
    const KpatSurface& s = resolved.Get();
    KgeoPoint first{0, 0};
    // This test stands first, so a surface without a first point answers -1 even when the plain
    // polygon is empty too.
    if (!s.FirstPoint(first))
        return -1;
    if (a.PointCount() > 0 && a.ContainsPoint(first))
        return Touching(first, pair);
    const int n = a.PointCount();
    const KgeoPoint* v = a.Points();
    // An empty polygon has no sides to walk and answers KgeoNoDistance with the pair untouched.
    if (v == nullptr || n <= 0)
        return KgeoNoDistance;
    const KpatOutlineView outline(s);
    // With an outline box from 0 to 100 on both axes, a polygon from 20 to 40 may stand in a
    // window and is measured against s; one from 80 to 120 cannot fit in a window, so the outline
    // is enough. Both choices refer to locals of this function, which keeps the reference valid
    // for the walk.
    const KgeoFigure& measure = BoundsOf(outline).EnclosesBox(BoundsOf(a)) ? static_cast<const KgeoFigure&>(s)
                                                                           : static_cast<const KgeoFigure&>(outline);
    return kpat_proximity::PlainPolygonSides(
        a, [&](const KgeoPoint* points, int count, KgeoPointPair* p) { return kpat_proximity::ListToFigure(points, count, measure, p); },
        pair);
}

int KpatNearestPointsPatArcPatSurface(const KpatArc& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // The tapered arc goes on as a polygon with the unresolved surface, since the polygon leaf
    // does its own resolving.
    if (!a.IsUniform())
        return KpatNearestPointsPatPolygonPatSurface(KpatArcOutline(a).Get(), b, pair);
    const int d = KpatNearestPointsArcPatSurface(KpatCentreArc(a), b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.startWidth), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPatLinePatSurface(const KpatLine& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // Builds an oblong from the line's ends and width, so the half width is taken off in the
    // oblong leaf and must not be taken off here again.
    return KpatNearestPointsOblongPatSurface(KgeoOblong(a.start, a.end, a.width), b, pair);
}

int KpatNearestPointsPatPolygonPatSurface(const KpatPolygon& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // The surface leaf does the work with the surface first; the exchange then puts the polygon's
    // point in front.
    return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsPatSurfacePatPolygon(b, a, p); });
}

// The polygon against the outline; when that touches, a window holding the polygon's first point
// measures the polygon from inside the hole.
int KpatNearestPointsPatSurfacePatPolygon(const KpatSurface& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const KpatPenSurface resolved(a);
    const KpatSurface& s = resolved.Get();
    KgeoPoint first{0, 0};
    // Needed before measuring, because the first point later selects the window; a polygon without
    // one answers -1.
    if (!b.FirstPoint(first))
        return -1;
    KgeoPointPair outlinePair = *pair;
    const int d = KpatNearestPointsPatPolygonPatPolygon(KpatOutlineView(s), b, &outlinePair);
    // A polygon clear of the outline cannot be in a window, so this answer is final. The local
    // pair is copied out for a real distance alone.
    if (d != 0) {
        if (d != KgeoNoDistance && d >= 0)
            *pair = outlinePair;
        return d;
    }
    // A 0 so far may just mean that the polygon stands in a hole of the outline. Its first point
    // is enough to choose the window: should the polygon also leave that window, it crosses the
    // edge and the walk below finds 0.
    if (const KpatWindow* w = WindowHolding(s, first)) {
        KgeoPointPair inner = *pair;
        // The edge walk is used because the full polygon leaf would answer 0 for a first point
        // inside the window's polygon.
        const int e = KpatNearestPointsPatPolygonPatPolygonEdges(b, KpatOutlineView(*w), &inner);
        if (e == 0)
            return Touching(inner.First(), pair);
        // The walk had the polygon first, so its pair is exchanged to give the surface's point
        // first. Without a usable distance the outline's 0 stands.
        if (e != KgeoNoDistance && e >= 0) {
            *pair = KgeoExchanged(inner);
            return e;
        }
    }
    *pair = outlinePair;
    return 0;
}

// The larger surface keeps its windows; two surfaces beside each other are measured by their outlines.
int KpatNearestPointsPatSurfacePatSurface(const KpatSurface& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const KpatPenSurface resolvedA(a);
    const KpatPenSurface resolvedB(b);
    const KpatSurface& sa = resolvedA.Get();
    const KpatSurface& sb = resolvedB.Get();
    const KgeoBox boxA = BoundsOf(sa);
    const KgeoBox boxB = BoundsOf(sb);
    // A box from 0 to 100 around one from 20 to 40 means that the second surface may stand in a
    // window of the first. The enclosed surface is reduced to its outline, as its own windows
    // cannot hold the larger one.
    if (boxA.EnclosesBox(boxB))
        return KpatNearestPointsPatSurfacePatPolygon(sa, KpatOutlineView(sb), pair);
    if (boxB.EnclosesBox(boxA))
        return KpatNearestPointsPatPolygonPatSurface(KpatOutlineView(sa), sb, pair);
    // Neither box holds the other, so neither surface can lie in a window of the other and the two
    // outlines are enough.
    return KpatNearestPointsPatPolygonPatPolygon(KpatOutlineView(sa), KpatOutlineView(sb), pair);
}

int KpatNearestPointsSquareHolePatSurface(const KpatSquareHole& a, const KpatSurface& b, KgeoPointPair* pair)
{
    const std::unique_ptr<KpatPolygon> outline = a.ToPolygon();
    // A hole that yields no outline answers KgeoNoDistance and leaves the pair alone.
    if (outline == nullptr)
        return KgeoNoDistance;
    return KpatNearestPointsPatPolygonPatSurface(*outline, b, pair);
}

int KpatNearestPointsThrmLandPatSurface(const KpatThermalLand& a, const KpatSurface& b, KgeoPointPair* pair)
{
    // Resolved once, before the walk over the pieces, and kept as a local because the lambda
    // refers to it for every piece measured.
    const KpatPenSurface resolved(b);
    // No box is passed, so pieces are not pruned by one here, unlike in the polygon and polyline
    // leaves for thermal lands.
    return kpat_proximity::LandPieces(
        a, nullptr,
        [&](const KpatPolygon& piece, KgeoPointPair* p) { return KpatNearestPointsPatPolygonPatSurface(piece, resolved.Get(), p); },
        pair);
}
