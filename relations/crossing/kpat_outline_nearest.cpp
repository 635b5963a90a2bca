// Nearest points of a board polygon's outline to a point or a polyline, and the polygon's nearest-point
// figure operations. A polygon with a pen width is measured on its pen outline, the outline grown by half
// the pen width ((w + 1) >> 1): the nearest point on it lies that far from the nearest point of the
// outline along the direction to the other figure. Containment is the polygon's own.
#include <algorithm>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

// The element of the outline nearest to the other figure (segments and arcs only; the first wins a tie).
template <typename Ask>
int NearestOnOutline(const KpatPolygon& polygon, Ask ask)
{
    int best = KgeoNoDistance;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || (e->TypeCode() != KgeoTypeLine && e->TypeCode() != KgeoTypeArc))
            continue;
        best = std::min(best, ask(*e, best));
        if (best == 0)
            break;
    }
    return best;
}

std::int32_t PenHalf(const KpatPolygon& polygon)
{
    return polygon.penWidth > 0 ? KgeoClamp32((std::int64_t{polygon.penWidth} + 1) >> 1) : 0;
}

// q moved by h towards `towards` (q itself when they coincide).
KgeoPoint TowardsBy(const KgeoPoint& q, const KgeoPoint& towards, std::int32_t h)
{
    const double d = KgeoDistance(q, towards);
    if (h == 0 || d == 0.0)
        return q;
    return {KgeoRound(q.x + h * (static_cast<double>(towards.x) - q.x) / d),
            KgeoRound(q.y + h * (static_cast<double>(towards.y) - q.y) / d)};
}

// The distance to the pen outline: a point within half the pen width of the outline lies on the pen's
// band (0).
int PenDistance(int distance, std::int32_t h)
{
    if (h == 0 || distance == KgeoNoDistance)
        return distance;
    const std::int64_t d = std::int64_t{distance} - h;
    return static_cast<int>(d < 0 ? 0 : d);
}

}  // namespace

int KpatPolygon::NearestOutlinePoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KgeoPoint found = p;
    const int d = NearestOnOutline(*this, [&](const KgeoFigure& e, int best) {
        KgeoPoint q;
        const int di = e.NearestToPoint(p, &q);
        if (di < best)
            found = q;
        return di;
    });
    if (d == KgeoNoDistance)
        return d;
    const std::int32_t h = PenHalf(*this);
    const int pd = PenDistance(d, h);
    *nearest = pd == 0 && h > 0 ? p : TowardsBy(found, p, h);
    return pd;
}

int KpatPolygon::NearestOutlinePair(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    KgeoBoxRep found = *pair;
    const int d = NearestOnOutline(*this, [&](const KgeoFigure& e, int best) {
        KgeoBoxRep candidate;
        const int di = e.NearestToPolyline(points, count, &candidate);
        if (di < best)
            found = candidate;
        return di;
    });
    if (d == KgeoNoDistance)
        return d;
    const std::int32_t h = PenHalf(*this);
    const int pd = PenDistance(d, h);
    found.SetFirst(pd == 0 && h > 0 ? found.Second() : TowardsBy(found.First(), found.Second(), h));
    *pair = found;
    return pd;
}

int KpatPolygon::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    if (ContainsPoint(p)) {
        *nearest = p;
        return 0;
    }
    return NearestOutlinePoint(p, nearest);
}

int KpatPolygon::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (count > 0 && ContainsPoint(points[0])) {
        pair->SetFirst(points[0]);
        pair->SetSecond(points[0]);
        return 0;
    }
    return NearestOutlinePair(points, count, pair);
}
