// Nearest-point leaves of board arcs, board lines, square holes and thermal lands: each reduces its
// board shape to plain figures or to board polygons and corrects the answer for the shape's width. A
// uniform board arc is measured by its centre arc; a tapered one by its outline polygon. The half width
// is (w + 1) >> 1, except where the board arc's own nearest-point operations are asked (w / 2
// truncated): against a dot, a line, a polyline and a plain polygon.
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
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_thermal_land.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::Exchanged;

namespace {

// The (A, PatPolygon) cell for a figure of the given kind.
int AgainstPolygon(KpatNearKind kind, const KgeoFigure& a, const KpatPolygon& polygon, KgeoPointPair* pair)
{
    return KpatNearestPointsCell(kind, KpatNearPatPolygon).leaf(a, polygon, pair);
}

// The board-arc rule: A's plain leaf against the centre arc, then B's half width off on B's side; a
// tapered arc by its outline.
template <typename A>
int BoardArcRule(const A& a, KpatNearKind kind, int (*centreLeaf)(const A&, const KgeoArc&, KgeoPointPair*),
                 const KpatArc& b, KgeoPointPair* pair)
{
    if (!b.IsUniform())
        return AgainstPolygon(kind, a, KpatArcOutline(b).Get(), pair);
    const int d = centreLeaf(a, KpatCentreArc(b), pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(b.startWidth), KgeoWidened::kSecond, pair);
}

}  // namespace

int KpatNearestPointsBoxPatArc(const KgeoBox& a, const KpatArc& b, KgeoPointPair* pair)
{
    return BoardArcRule(a, KpatNearBox, KgeoNearestPointsBoxArc, b, pair);
}

int KpatNearestPointsCirclePatArc(const KgeoCircle& a, const KpatArc& b, KgeoPointPair* pair)
{
    return BoardArcRule(a, KpatNearCircle, KgeoNearestPointsCircleArc, b, pair);
}

int KpatNearestPointsDonutPatArc(const KgeoDonut& a, const KpatArc& b, KgeoPointPair* pair)
{
    return BoardArcRule(a, KpatNearDonut, KgeoNearestPointsDonutArc, b, pair);
}

int KpatNearestPointsOblongPatArc(const KgeoOblong& a, const KpatArc& b, KgeoPointPair* pair)
{
    return BoardArcRule(a, KpatNearOblong, KgeoNearestPointsOblongArc, b, pair);
}

int KpatNearestPointsDotPatArc(const KgeoDot& a, const KpatArc& b, KgeoPointPair* pair)
{
    if (!b.IsUniform())
        return AgainstPolygon(KpatNearDot, a, KpatArcOutline(b).Get(), pair);
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

namespace {

// The board arc's own NearestToPolyline over a point list; its pair (arc, list) written exchanged.
int ListToBoardArc(const KgeoPoint* points, int count, const KpatArc& arc, KgeoPointPair* pair)
{
    if (points == nullptr || count <= 0)
        return KgeoNoDistance;
    return Exchanged(pair, [&](KgeoPointPair* p) {
        return kpat_proximity::Kept(p, [&](KgeoPointPair* q) { return arc.NearestToPolyline(points, count, q); });
    });
}

}  // namespace

int KpatNearestPointsLinePatArc(const KgeoLine& a, const KpatArc& b, KgeoPointPair* pair)
{
    if (!b.IsUniform())
        return AgainstPolygon(KpatNearLine, a, KpatArcOutline(b).Get(), pair);
    const KgeoPoint ends[2] = {a.start, a.end};
    return ListToBoardArc(ends, 2, b, pair);
}

int KpatNearestPointsPolylinePatArc(const KgeoPolyline& a, const KpatArc& b, KgeoPointPair* pair)
{
    if (!b.IsUniform())
        return AgainstPolygon(KpatNearPolyline, a, KpatArcOutline(b).Get(), pair);
    return ListToBoardArc(a.Points(), a.PointCount(), b, pair);
}

// The closing side first, then the open chain; a tie goes to the closing side. A board arc whose band
// keeps clear of every side while its start lies inside the polygon lies wholly inside it: 0.
int KpatNearestPointsPolygonPatArc(const KgeoPolygon& a, const KpatArc& b, KgeoPointPair* pair)
{
    if (!b.IsUniform())
        return AgainstPolygon(KpatNearPolygon, a, KpatArcOutline(b).Get(), pair);
    const int n = a.PointCount();
    const KgeoPoint* v = a.Points();
    if (v == nullptr || n <= 0)
        return KgeoNoDistance;
    const KgeoPoint closing[2] = {v[0], v[n - 1]};
    KgeoPointPair sidePair = *pair;
    const int side = ListToBoardArc(closing, 2, b, &sidePair);
    KgeoPointPair chainPair = *pair;
    const int chain = ListToBoardArc(v, n, b, &chainPair);
    const int d = side <= chain ? side : chain;
    if (d != KgeoNoDistance)
        *pair = side <= chain ? sidePair : chainPair;
    if (d > 0 && a.ContainsPoint(b.start))
        return kpat_proximity::Touching(b.start, pair);
    return d;
}

int KpatNearestPointsPatArcArc(const KpatArc& a, const KgeoArc& b, KgeoPointPair* pair)
{
    if (!a.IsUniform())
        return Exchanged(pair, [&](KgeoPointPair* p) { return AgainstPolygon(KpatNearArc, b, KpatArcOutline(a).Get(), p); });
    const int d = KgeoNearestPointsArcArc(KpatCentreArc(a), b, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.startWidth), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPatArcPatArc(const KpatArc& a, const KpatArc& b, KgeoPointPair* pair)
{
    if (!a.IsUniform() && !b.IsUniform())
        return KpatNearestPointsPatPolygonPatPolygon(KpatArcOutline(a).Get(), KpatArcOutline(b).Get(), pair);
    if (!a.IsUniform())
        return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsPatArcPatPolygon(b, KpatArcOutline(a).Get(), p); });
    if (!b.IsUniform())
        return KpatNearestPointsPatArcPatPolygon(a, KpatArcOutline(b).Get(), pair);
    const int d = Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsPatArcArc(b, KpatCentreArc(a), p); });
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.startWidth), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsPatArcPatLine(const KpatArc& a, const KpatLine& b, KgeoPointPair* pair)
{
    const KgeoOblong oblong(b.start, b.end, b.width);
    if (!a.IsUniform())
        return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsOblongPatPolygon(oblong, KpatArcOutline(a).Get(), p); });
    return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsOblongPatArc(oblong, a, p); });
}

int KpatNearestPointsPatArcSquareHole(const KpatArc& a, const KpatSquareHole& b, KgeoPointPair* pair)
{
    if (!a.IsUniform())
        return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsSquareHolePatPolygon(b, KpatArcOutline(a).Get(), p); });
    const std::unique_ptr<KpatPolygon> outline = b.ToPolygon();
    if (outline == nullptr)
        return KgeoNoDistance;
    return KpatNearestPointsPatArcPatPolygon(a, *outline, pair);
}

namespace {

int PatArcToPiece(const KgeoFigure& arc, const KpatPolygon& piece, KgeoPointPair* pair)
{
    return KpatNearestPointsPatArcPatPolygon(static_cast<const KpatArc&>(arc), piece, pair);
}

}  // namespace

int KpatNearestPointsPatArcThrmLand(const KpatArc& a, const KpatThermalLand& b, KgeoPointPair* pair)
{
    if (!a.IsUniform())
        return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPointsThrmLandPatPolygon(b, KpatArcOutline(a).Get(), p); });
    return KpatNearestPointsThermalRule(a, b, PatArcToPiece, pair);
}

int KpatNearestPointsDotPatLine(const KgeoDot& a, const KpatLine& b, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(a.position, b, pair);
}

int KpatNearestPointsPatLinePatLine(const KpatLine& a, const KpatLine& b, KgeoPointPair* pair)
{
    const KgeoOblong oblong(b.start, b.end, b.width);
    const int d = KgeoNearestPointsLineOblong(a, oblong, pair);
    return KgeoNearestAllowance(d, KgeoHalfWidthUp(a.width), KgeoWidened::kFirst, pair);
}

int KpatNearestPointsThermalRule(const KgeoFigure& a, const KpatThermalLand& land, KpatPieceMeasure measure,
                                 KgeoPointPair* pair)
{
    KpatThermalLand::Pieces pieces;
    const int n = land.CopperPieces(pieces);
    kpat_proximity::KpatBest best;
    for (int i = 0; i < n && i < KpatThermalMaxSpokes; ++i) {
        if (pieces[static_cast<std::size_t>(i)] == nullptr)
            continue;
        KgeoPointPair local = *pair;
        if (best.Offer(measure(a, *pieces[static_cast<std::size_t>(i)], &local), local))
            break;
    }
    return best.Answer(pair);
}
