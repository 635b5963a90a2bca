// Distances and nearest points of polygons (the filled outline) and polylines (the open chain). Every walk
// keeps the first candidate of the least distance (strict comparisons) and stops at distance 0.
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"

namespace {

// The edges of a closed outline, the closing edge from the last point to the first coming first.
template <typename Visit>
void WalkClosedEdges(const KgeoPoint* v, int n, Visit visit)
{
    // Three points give the edges 2-0, 0-1 and 1-2. A single point gives one edge from the point
    // to itself, so it can still be measured. The visitor returns false to end the walk.
    for (int i = 0; i < n; ++i) {
        if (!visit(KgeoLine(v[i == 0 ? n - 1 : i - 1], v[i])))
            return;
    }
}

}  // namespace

int KgeoPolygon::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const int n = PointCount();
    if (n < 1)
        return KgeoNoDistance;
    // The polygon is filled, so a point inside or on the outline is its own nearest point. Only
    // points outside need the edges.
    if (KgeoPolygon::ContainsPoint(p)) {
        *nearest = p;
        return 0;
    }
    int best = KgeoNoDistance;
    WalkClosedEdges(Points(), n, [&](const KgeoLine& edge) {
        KgeoPoint candidate{0, 0};
        const int d = edge.NearestToPoint(p, &candidate);
        // best starts at KgeoNoDistance, so an edge that answers this value is not taken and
        // nearest stays as it was.
        if (d < best) {
            best = d;
            *nearest = candidate;
        }
        // Nothing can beat distance 0, so the remaining edges are skipped.
        return d != 0;
    });
    return best;
}

int KgeoPolygon::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const int n = PointCount();
    if (n < 1 || !points || count < 1)
        return KgeoNoDistance;
    // Testing the first point is enough: if it is outside and a later one inside, the chain must
    // cross the outline, and the edge walk finds that contact. Without this test a chain wholly
    // inside would get its distance to the outline instead of 0.
    if (KgeoPolygon::ContainsPoint(points[0])) {
        pair->SetFirst(points[0]);
        pair->SetSecond(points[0]);
        return 0;
    }
    int best = KgeoNoDistance;
    WalkClosedEdges(Points(), n, [&](const KgeoLine& edge) {
        KgeoBoxRep candidate;
        const int d = edge.NearestToPolyline(points, count, &candidate);
        // The pair is copied together with its distance, so the two always come from the same
        // edge.
        if (d < best) {
            best = d;
            *pair = candidate;
        }
        return d != 0;
    });
    return best;
}

// Goes through the nearest-point search, so distance and nearest points follow the same rules.
int KgeoPolygon::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoPolygon::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoDistanceViaNearest(*this, p);
}

KgeoFigure* KgeoPolyline::Clone() const { return new KgeoPolyline(*this); }
int KgeoPolyline::TypeCode() const { return KgeoTypePolyline; }

int KgeoPolyline::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const int n = PointCount();
    const KgeoPoint* v = Points();
    // Unlike the polygon, a chain needs two points; with a single one there is no edge to measure,
    // and nearest is not written.
    if (n < 2)
        return KgeoNoDistance;
    int best = KgeoNoDistance;
    // n points give n - 1 edges; the last point is not joined to the first.
    for (int i = 0; i + 1 < n; ++i) {
        KgeoPoint candidate{0, 0};
        const int d = KgeoLine(v[i], v[i + 1]).NearestToPoint(p, &candidate);
        if (d < best) {
            best = d;
            *nearest = candidate;
        }
        // Comes after the update above, so nearest already holds the contact point.
        if (d == 0)
            return 0;
    }
    return best;
}

// An open chain encloses nothing, so there is no containment test first: a polyline lying in a bay
// of the chain gets its real distance to the nearest edge.
int KgeoPolyline::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const int n = PointCount();
    const KgeoPoint* v = Points();
    if (n < 2 || !points || count < 1)
        return KgeoNoDistance;
    int best = KgeoNoDistance;
    for (int i = 0; i + 1 < n; ++i) {
        KgeoBoxRep candidate;
        const int d = KgeoLine(v[i], v[i + 1]).NearestToPolyline(points, count, &candidate);
        if (d < best) {
            best = d;
            *pair = candidate;
        }
        if (d == 0)
            return 0;
    }
    return best;
}

int KgeoPolyline::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

// Answers KgeoNoDistance or 0 by the rules of NearestToPoint, for callers that do not need the
// point itself.
int KgeoPolyline::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoDistanceViaNearest(*this, p);
}
