// Steps shared by the proximity leaves: measuring into a copy of the pair so that "none" leaves the
// caller's pair alone, mirrored leaves, the minimum rule of candidate walks, the containment short cut,
// and the start point of a board polyline with its sentinel filtered out. Header-only: the leaves of
// every proximity file inline them.
#pragma once

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_polygon.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kgeo_nearest_points.h"

class KpatPolyline;

namespace kpat_proximity {

// Runs a measure on a copy of the pair and keeps the copy only when the measure found something (neither
// 0x7fffffff nor -1).
template <typename Measure>
int Kept(KgeoPointPair* pair, Measure measure)
{
    KgeoPointPair local = *pair;
    const int d = measure(&local);
    if (d != KgeoNoDistance && d >= 0)
        *pair = local;
    return d;
}

// Runs a measure whose pair comes in the opposite order and writes it back exchanged.
template <typename Measure>
int Exchanged(KgeoPointPair* pair, Measure measure)
{
    KgeoPointPair local = KgeoExchanged(*pair);
    const int d = measure(&local);
    *pair = KgeoExchanged(local);
    return d;
}

// The walk's minimum rule: a candidate replaces the best only when strictly smaller (the first of equal
// candidates keeps its pair). True when the walk may stop (the best is 0).
struct KpatBest {
    int distance = KgeoNoDistance;
    KgeoPointPair pair{};
    bool found = false;
    bool Offer(int d, const KgeoPointPair& candidate)
    {
        if (d >= 0 && d < distance) {
            distance = d;
            pair = candidate;
            found = true;
        }
        return found && distance == 0;
    }
    // The answer: the best distance, the pair written only when something was found.
    int Answer(KgeoPointPair* out) const
    {
        if (found)
            *out = pair;
        return distance;
    }
};

// The figure's NearestToPolyline over a point list, written as (point on the list, point on the figure);
// an empty list has nothing to measure.
inline int ListToFigure(const KgeoPoint* points, int count, const KgeoFigure& figure, KgeoPointPair* pair)
{
    if (points == nullptr || count <= 0)
        return KgeoNoDistance;
    return Exchanged(pair, [&](KgeoPointPair* p) {
        return Kept(p, [&](KgeoPointPair* q) { return figure.NearestToPolyline(points, count, q); });
    });
}

// A box against a figure that does not hold the box's reference point: the figure's NearestToPolyline
// over the box's closed corner ring, written as (point on the box, point on the figure).
inline int BoxRingToFigure(const KgeoBox& box, const KgeoFigure& figure, KgeoPointPair* pair)
{
    KgeoPoint ring[5];
    box.Corners(ring);
    ring[4] = ring[0];
    return ListToFigure(ring, 5, figure, pair);
}

// A plain polygon as the first figure: its closing side alone (first and last point), then its open
// chain; the chain wins only when strictly nearer. `measure` (points, count, pair) writes (point on the
// plain polygon, point on the other figure).
template <typename Measure>
int PlainPolygonSides(const KgeoPolygon& a, Measure measure, KgeoPointPair* pair)
{
    const int n = a.PointCount();
    const KgeoPoint* v = a.Points();
    if (v == nullptr || n <= 0)
        return KgeoNoDistance;
    const KgeoPoint closing[2] = {v[0], v[n - 1]};
    KpatBest best;
    KgeoPointPair local = *pair;
    best.Offer(measure(closing, 2, &local), local);
    local = *pair;
    best.Offer(measure(v, n, &local), local);
    return best.Answer(pair);
}

inline KgeoBox BoundsOf(const KgeoFigure& figure)
{
    KgeoBoxRep rep;
    figure.BoundingBox(&rep);
    return KgeoBox(rep);
}

// Every element of a polygon's outline passes the test.
template <typename Test>
bool EveryElement(const KpatPolygon& outline, Test test)
{
    for (KpatVertexItr it(outline); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e != nullptr && !test(*e))
            return false;
    }
    return true;
}

// The first window of the surface (in chain order) that holds the point, or null.
inline const KpatWindow* WindowHolding(const KpatSurface& s, const KgeoPoint& p)
{
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        if (w->ContainsPoint(p))
            return w;
    }
    return nullptr;
}

// The thermal-land rule of the board leaves: the land's copper pieces in order, absent ones passed over,
// each measured by `measure` (piece, pair) unless its distance to the prune box (when given) is not below
// the best so far; the minimum rule, a 0 ending the walk.
template <typename Measure>
int LandPieces(const KpatThermalLand& land, const KgeoBox* prune, Measure measure, KgeoPointPair* pair)
{
    KpatThermalLand::Pieces pieces;
    const int n = land.CopperPieces(pieces);
    KpatBest best;
    for (int i = 0; i < n && i < KpatThermalMaxSpokes; ++i) {
        const KpatPolygon* piece = pieces[static_cast<std::size_t>(i)].get();
        if (piece == nullptr || (prune != nullptr && KpatDistancePatPolygonBox(*piece, *prune) >= best.distance))
            continue;
        KgeoPointPair local = *pair;
        if (best.Offer(measure(*piece, &local), local))
            break;
    }
    return best.Answer(pair);
}

// Both points of the pair at p; answers 0.
inline int Touching(const KgeoPoint& p, KgeoPointPair* pair)
{
    pair->SetFirst(p);
    pair->SetSecond(p);
    return 0;
}

// The point where a board polyline begins (behind a leading fillet); false for a polyline without a
// point (no records, or a first record that is neither a point nor an arc).
bool PolylineStart(const KpatPolyline& polyline, KgeoPoint* out);

// A point that a figure operation gave back as "no point" (both coordinates 0x7fffffff).
inline bool IsNoPoint(const KgeoPoint& p)
{
    return p.x == KgeoNoDistance && p.y == KgeoNoDistance;
}

}  // namespace kpat_proximity
