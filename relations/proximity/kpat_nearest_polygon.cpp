// Nearest-point leaves whose second figure is a board polygon, and the three edge walks over a polygon's
// drawn outline. Points inside the polygon (its own ContainsPoint: inside or on the outline) decide 0
// through the containment short cut; otherwise the polygon's NearestToPoint and NearestToPolyline
// (measuring its pen outline) or an edge walk answer. See kpat_nearest_leaves.h.
#include <memory>

#include "foundation/kgeo_round.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex_itr.h"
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

// The box of a board polygon as it is measured: its records' box grown by half its pen width, so that the
// distance to the box stays a lower bound of the distance to the polygon.
KgeoBox PenBoundsOf(const KpatPolygon& polygon)
{
    KgeoBox box = BoundsOf(polygon);
    if (polygon.penWidth > 0)
        box.Expand(KgeoClamp32(KgeoHalfWidthUp(polygon.penWidth)));
    return box;
}

// Walks the elements of the drawn outline of `polygon`; `measure` gives a candidate for one element.
template <typename Measure>
int WalkEdges(const KpatPolygon& polygon, Measure measure, KgeoPointPair* pair)
{
    const KpatDrawnOutline drawn(polygon);
    KpatBest best;
    for (KpatVertexItr it(drawn.Get()); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        KgeoPointPair local = *pair;
        if (best.Offer(measure(*e, best.distance, &local), local))
            break;
    }
    return best.Answer(pair);
}

}  // namespace

int KpatNearestPointsArcPatPolygonEdges(const KgeoArc& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    return WalkEdges(
        b,
        [&](const KgeoFigure& e, int, KgeoPointPair* p) { return KgeoNearestPointsArcFigure(a, e, p); }, pair);
}

int KpatNearestPointsPatPolygonPatPolygonEdges(const KpatPolygon& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const KgeoBox box = PenBoundsOf(a);
    return WalkEdges(
        b,
        [&](const KgeoFigure& e, int best, KgeoPointPair* p) {
            return KpatDistanceFigureBox(e, box) < best ? KpatNearestPointsPatPolygonFigure(a, e, p) : KgeoNoDistance;
        },
        pair);
}

int KpatNearestPointsPatPolylinePatPolygonEdges(const KpatPolyline& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const KgeoBox box = BoundsOf(a);
    return WalkEdges(
        b,
        [&](const KgeoFigure& e, int best, KgeoPointPair* p) {
            return KpatDistanceFigureBox(e, box) < best ? KpatNearestPointsPatPolylineFigure(a, e, p) : KgeoNoDistance;
        },
        pair);
}

int KpatNearestPointsArcPatPolygon(const KgeoArc& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    if (b.VertexCount() > 0 && b.ContainsPoint(a.start))
        return Touching(a.start, pair);
    return KpatNearestPointsArcPatPolygonEdges(a, b, pair);
}

int KpatNearestPointsBoxPatPolygon(const KgeoBox& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    KgeoPoint first{0, 0};
    if (!b.FirstPoint(first))
        return -1;
    if (a.ContainsPoint(first))
        return Touching(first, pair);
    return kpat_proximity::BoxRingToFigure(a, b, pair);
}

int KpatNearestPointsCirclePatPolygon(const KgeoCircle& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const int d = KgeoNearestPointsPointFigure(a.centre, b, pair);
    return KgeoNearestAllowance(d, a.radius, KgeoWidened::kFirst, pair);
}

int KpatNearestPointsDotPatPolygon(const KgeoDot& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KpatNearestPointsDonutPatPolygon(const KgeoDonut& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    KgeoPoint first{0, 0};
    if (!b.FirstPoint(first))
        return -1;
    if (KgeoInDonutHole(a, first))
        return KpatNearestPointsArcPatPolygon(KgeoDonutInnerRim(a), b, pair);
    return KpatNearestPointsCirclePatPolygon(KgeoCircle(a.centre, a.radius), b, pair);
}

int KpatNearestPointsLinePatPolygon(const KgeoLine& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const KgeoPoint ends[2] = {a.start, a.end};
    return kpat_proximity::ListToFigure(ends, 2, b, pair);
}

int KpatNearestPointsOblongPatPolygon(const KgeoOblong& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const int d = KpatNearestPointsLinePatPolygon(a, b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.width), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPolylinePatPolygon(const KgeoPolyline& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    return kpat_proximity::ListToFigure(a.Points(), a.PointCount(), b, pair);
}

int KpatNearestPointsPolygonPatPolygon(const KgeoPolygon& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    KgeoPoint first{0, 0};
    if (!b.FirstPoint(first))
        return -1;
    if (a.PointCount() > 0 && a.ContainsPoint(first))
        return Touching(first, pair);
    return kpat_proximity::PlainPolygonSides(
        a, [&](const KgeoPoint* v, int n, KgeoPointPair* p) { return kpat_proximity::ListToFigure(v, n, b, p); }, pair);
}

// The uniform board arc by its centre arc (0 with the start twice when the polygon holds the start), less
// (w + 1) >> 1; a tapered one by its outline.
int KpatNearestPointsPatArcPatPolygon(const KpatArc& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    if (!a.IsUniform())
        return KpatNearestPointsPatPolygonPatPolygon(KpatArcOutline(a).Get(), b, pair);
    if (b.VertexCount() > 0 && b.ContainsPoint(a.start))
        return Touching(a.start, pair);
    const int d = KpatNearestPointsArcPatPolygonEdges(KpatCentreArc(a), b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.startWidth), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPatLinePatPolygon(const KpatLine& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    return KpatNearestPointsOblongPatPolygon(KgeoOblong(a.start, a.end, a.width), b, pair);
}

int KpatNearestPointsPatPolylinePatPolygon(const KpatPolyline& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    KgeoPoint start{0, 0};
    if (kpat_proximity::PolylineStart(a, &start) && b.VertexCount() > 0 && b.ContainsPoint(start))
        return Touching(start, pair);
    return KpatNearestPointsPatPolylinePatPolygonEdges(a, b, pair);
}

int KpatNearestPointsPatPolygonPatPolygon(const KpatPolygon& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    KgeoPoint first{0, 0};
    if (!a.FirstPoint(first))
        return -1;
    if (b.VertexCount() > 0 && b.ContainsPoint(first))
        return Touching(first, pair);
    return KpatNearestPointsPatPolygonPatPolygonEdges(a, b, pair);
}

int KpatNearestPointsSquareHolePatPolygon(const KpatSquareHole& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const std::unique_ptr<KpatPolygon> outline = a.ToPolygon();
    if (outline == nullptr)
        return KgeoNoDistance;
    return KpatNearestPointsPatPolygonPatPolygon(*outline, b, pair);
}

// The land's pieces in order, each against the polygon, pruned by the polygon's box.
int KpatNearestPointsThrmLandPatPolygon(const KpatThermalLand& a, const KpatPolygon& b, KgeoPointPair* pair)
{
    const KgeoBox box = PenBoundsOf(b);
    return kpat_proximity::LandPieces(
        a, &box, [&](const KpatPolygon& piece, KgeoPointPair* p) { return KpatNearestPointsPatPolygonPatPolygon(piece, b, p); },
        pair);
}

namespace kpat_proximity {

bool PolylineStart(const KpatPolyline& polyline, KgeoPoint* out)
{
    if (polyline.VertexCount() == 0)
        return false;
    *out = polyline.LineStartPoint();
    return !IsNoPoint(*out);
}

}  // namespace kpat_proximity
