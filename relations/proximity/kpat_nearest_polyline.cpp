// Nearest-point leaves whose second figure is a board polyline: an open chain of wide elements (board
// lines, board arcs and fillets) without an inside. An arc and another board polyline are measured element
// by element; the other first figures go through the polyline's own NearestToPoint and NearestToPolyline.
// With the square end style (bits 4-7 of the flags equal to 1) horizontal and vertical line elements are
// measured as their boxes. See kpat_nearest_leaves.h.
#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::Exchanged;
using kpat_proximity::Kept;
using kpat_proximity::KpatBest;
using kpat_proximity::BoundsOf;
using kpat_proximity::Touching;

namespace {

// Tests one exact value of the four-bit field: flags 0x12 give 1 and answer true, flags 0x31 give
// 3 and answer false.
bool SquareEnds(const KpatPolyline& polyline)
{
    return ((polyline.flags >> 4) & 0xF) == 1;
}

// One wide element of a polyline as the walks measure it: a board arc, a board line (as its box with
// square ends on an axis-parallel line), a fillet as its outline polygon. `visit` receives the element
// figure to measure and its kind; other elements are passed over.
template <typename Visit>
int WalkElements(const KpatPolyline& polyline, Visit visit, KgeoPointPair* pair)
{
    // Read once before the walk, since the style belongs to the whole polyline and not to a single
    // element.
    const bool square = SquareEnds(polyline);
    // Kept outside the loop and refilled for each fillet, so a visitor may use the outline during
    // its call but must not hold on to it.
    KpatPolygon filletOutline;
    KpatBest best;
    for (KpatWideVertexItr it(polyline); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        // Every candidate works on its own copy of the caller's pair, so an element that loses or
        // cannot be measured leaves no trace in the result.
        KgeoPointPair local = *pair;
        int d = KgeoNoDistance;
        switch (e->TypeCode()) {
        case KgeoTypePatArc: d = visit(*e, KpatNearPatArc, best.distance, &local); break;
        case KgeoTypePatLine: {
            const auto& line = static_cast<const KpatLine&>(*e);
            // A slanted line keeps its board-line form even with square ends, because an
            // axis-parallel box would cover more than the line does.
            if (square && line.IsHorizontalOrVertical())
                d = visit(BoundsOf(line), KpatNearBox, best.distance, &local);
            else
                d = visit(line, KpatNearPatLine, best.distance, &local);
            break;
        }
        case KgeoTypePatFillet:
            // The records of the previous fillet have to go first, otherwise this outline would be
            // added to a polygon that still holds the old one.
            filletOutline.FreeRecords();
            KpatFilletOutline(static_cast<const KpatFillet&>(*e), filletOutline);
            d = visit(filletOutline, KpatNearPatPolygon, best.distance, &local);
            break;
        default: break;
        }
        // An element of another type arrives here with KgeoNoDistance still in d. A true answer
        // from Offer ends the walk early.
        if (best.Offer(d, local))
            break;
    }
    return best.Answer(pair);
}

}  // namespace

// Each element against the arc, the pair (point on the arc, point on the element).
int KpatNearestPointsArcPatPolyline(const KgeoArc& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    return WalkElements(
        b,
        [&](const KgeoFigure& e, KpatNearKind kind, int, KgeoPointPair* p) {
            // The kind handed over by the walk picks the table column: board arc, box, board line
            // or board polygon. The best distance so far is ignored here, so every element reached
            // is measured in full.
            return KpatNearestPointsCell(KpatNearArc, kind).leaf(a, e, p);
        },
        pair);
}

int KpatNearestPointsBoxPatPolyline(const KgeoBox& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    KgeoPoint start{0, 0};
    // The ring walk below sees just the sides of the box, so a polyline lying wholly inside would
    // get a positive distance. Testing one point is enough: a polyline that starts outside and
    // enters must cross a side.
    if (kpat_proximity::PolylineStart(b, &start) && a.ContainsPoint(start))
        return Touching(start, pair);
    return kpat_proximity::BoxRingToFigure(a, b, pair);
}

int KpatNearestPointsCirclePatPolyline(const KgeoCircle& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // Measures from the centre and then takes off the radius, the allowance going to the first
    // point, which lies on the circle. A centre 100 away with a radius of 30 gives 70.
    const int d = KgeoNearestPointsPointFigure(a.centre, b, pair);
    return KgeoNearestAllowance(d, a.radius, KgeoWidened::kFirst, pair);
}

int KpatNearestPointsDotPatPolyline(const KgeoDot& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KpatNearestPointsDonutPatPolyline(const KgeoDonut& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    KgeoPoint start{0, 0};
    // A polyline that starts in the hole can reach copper first at the inner rim, so that rim is
    // measured as an arc. One that starts elsewhere is measured against the full disc; to get into
    // the hole it would have to cross the ring, so ignoring the hole does no harm.
    if (kpat_proximity::PolylineStart(b, &start) && KgeoInDonutHole(a, start))
        return KpatNearestPointsArcPatPolyline(KgeoDonutInnerRim(a), b, pair);
    return KpatNearestPointsCirclePatPolyline(KgeoCircle(a.centre, a.radius), b, pair);
}

int KpatNearestPointsLinePatPolyline(const KgeoLine& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // The line is handed on as a list of two points, the same route a plain polyline takes with
    // its own points.
    const KgeoPoint ends[2] = {a.start, a.end};
    return kpat_proximity::ListToFigure(ends, 2, b, pair);
}

int KpatNearestPointsPatLinePatPolyline(const KgeoLine& a, std::int32_t width, const KpatPolyline& b,
                                        KgeoPointPair* pair)
{
    const int d = KpatNearestPointsLinePatPolyline(a, b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(width), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPolylinePatPolyline(const KgeoPolyline& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    return kpat_proximity::ListToFigure(a.Points(), a.PointCount(), b, pair);
}

int KpatNearestPointsPolygonPatPolyline(const KgeoPolygon& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    KgeoPoint start{0, 0};
    // The start point settles the case of a polyline inside the polygon, which the sides alone
    // would report as some distance away. The point count is checked first so that ContainsPoint
    // is not asked of an empty polygon.
    if (kpat_proximity::PolylineStart(b, &start) && a.PointCount() > 0 && a.ContainsPoint(start))
        return Touching(start, pair);
    return kpat_proximity::PlainPolygonSides(
        a, [&](const KgeoPoint* points, int count, KgeoPointPair* p) { return kpat_proximity::ListToFigure(points, count, b, p); },
        pair);
}

int KpatNearestPointsPatArcPatPolyline(const KpatArc& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // A tapered arc has no single half width to take off a centre-arc distance, so its outline
    // polygon is measured instead. The temporary outline lives until the call returns.
    if (!a.IsUniform())
        return KpatNearestPointsPatPolygonPatPolyline(KpatArcOutline(a).Get(), b, pair);
    const int d = KpatNearestPointsArcPatPolyline(KpatCentreArc(a), b, pair);
    // The start width stands for the whole arc because the uniform case alone gets here; a width
    // of 7 takes off 4.
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.startWidth), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPatPolygonPatPolyline(const KpatPolygon& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // The mirror leaf puts the polyline's point first; the exchange brings the polygon's point
    // back to the front, as this leaf's argument order requires.
    return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsPatPolylinePatPolygon(b, a, p); });
}

// The first polyline's elements, each against the whole second polyline, pruned by its box.
int KpatNearestPointsPatPolylinePatPolyline(const KpatPolyline& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    const KgeoBox box = BoundsOf(b);
    return WalkElements(
        a,
        [&](const KgeoFigure& e, KpatNearKind kind, int best, KgeoPointPair* p) {
            // The casts rely on the kind that WalkElements passes with each figure. The default
            // branch takes the fillet outlines as KpatPolygon, so a further kind added to the walk
            // needs its own case here.
            switch (kind) {
            case KpatNearPatArc:
                // The cheap distance to the box comes first, and the walk over the second polyline
                // runs when it is below the best so far. With a best of 40, an element 40 or more
                // from the box is skipped by answering KgeoNoDistance.
                if (KpatDistancePatArcBox(static_cast<const KpatArc&>(e), box) < best)
                    return KpatNearestPointsPatArcPatPolyline(static_cast<const KpatArc&>(e), b, p);
                return KgeoNoDistance;
            case KpatNearBox:
                if (KpatDistanceBoxBox(static_cast<const KgeoBox&>(e), box) < best)
                    return KpatNearestPointsBoxPatPolyline(static_cast<const KgeoBox&>(e), b, p);
                return KgeoNoDistance;
            case KpatNearPatLine: {
                const auto& line = static_cast<const KpatLine&>(e);
                if (KpatDistancePatLineBox(line, box) < best)
                    return KpatNearestPointsPatLinePatPolyline(line, line.width, b, p);
                return KgeoNoDistance;
            }
            default:
                if (KpatDistancePatPolygonBox(static_cast<const KpatPolygon&>(e), box) < best)
                    return KpatNearestPointsPatPolygonPatPolyline(static_cast<const KpatPolygon&>(e), b, p);
                return KgeoNoDistance;
            }
        },
        pair);
}

// The polyline against the outline; when that touches, a window enclosing the polyline's box and holding
// its start measures the polyline from inside the hole.
int KpatNearestPointsPatSurfacePatPolyline(const KpatSurface& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // s is obtained from resolved, which therefore has to stay a named local for as long as s is
    // used.
    const KpatPenSurface resolved(a);
    const KpatSurface& s = resolved.Get();
    KgeoPointPair outlinePair = *pair;
    const int d = KpatNearestPointsPatPolygonPatPolyline(KpatOutlineView(s), b, &outlinePair);
    // Any answer but 0 is final, as the polyline then lies clear of the outline and no window
    // matters. The pair is written for a real distance alone; -1 and KgeoNoDistance leave it as it
    // was.
    if (d != 0) {
        if (d != KgeoNoDistance && d >= 0)
            *pair = outlinePair;
        return d;
    }
    KgeoPoint start{0, 0};
    if (kpat_proximity::PolylineStart(b, &start)) {
        const KgeoBoxRep boxB = BoundsOf(b).Rep();
        for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
            // If the polyline's box reaches out of the window's box, part of the polyline has left
            // the window and the touch found above stands. The box test also spares the
            // containment test for most unsuitable windows.
            if (!BoundsOf(*w).Rep().EnclosesBox(boxB) || !w->ContainsPoint(start))
                continue;
            KgeoPointPair inner = *pair;
            // Calls the edge walk directly: the full leaf would find the start inside the window's
            // polygon and answer 0, although that inside is the hole.
            const int e = KpatNearestPointsPatPolylinePatPolygonEdges(b, KpatOutlineView(*w), &inner);
            // The polyline reaches the window's edge, so its own point there serves as both points
            // of the pair.
            if (e == 0)
                return Touching(inner.First(), pair);
            if (e != KgeoNoDistance && e >= 0) {
                *pair = KgeoExchanged(inner);
                // The walk had the polyline first, so the pair was exchanged to put the surface's
                // point in front.
                return e;
            }
            // The first window that passes both tests decides. Without a usable distance from it
            // the result falls back to 0 with the pair found on the outline.
            break;
        }
    }
    *pair = outlinePair;
    return 0;
}

int KpatNearestPointsSquareHolePatPolyline(const KpatSquareHole& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    const std::unique_ptr<KpatPolygon> outline = a.ToPolygon();
    // Without an outline there is nothing to measure, and the pair stays as the caller passed it.
    if (outline == nullptr)
        return KgeoNoDistance;
    return KpatNearestPointsPatPolygonPatPolyline(*outline, b, pair);
}

int KpatNearestPointsThrmLandPatPolyline(const KpatThermalLand& a, const KpatPolyline& b, KgeoPointPair* pair)
{
    // Computed once for all pieces and handed to LandPieces, which uses it to pass over pieces
    // that cannot improve the result.
    const KgeoBox box = BoundsOf(b);
    return kpat_proximity::LandPieces(
        a, &box, [&](const KpatPolygon& piece, KgeoPointPair* p) { return KpatNearestPointsPatPolygonPatPolyline(piece, b, p); },
        pair);
}
