// The polygon figure: area, point containment by crossing counts, and containment of a polyline's points
// by the parity of the outline crossings along each segment's own line.
#include "geometry/kgeo_polygon.h"

#include <cmath>
#include <cstdlib>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

KgeoPolygon::KgeoPolygon(const KgeoBox& box) : KgeoPolyPoints(4)
{
    if (PointCount() == 4)
        box.Corners(PointAt(0));
}

KgeoFigure* KgeoPolygon::Clone() const { return new KgeoPolygon(*this); }
int KgeoPolygon::TypeCode() const { return KgeoTypePolygon; }

double KgeoPolygon::Area() const
{
    const int n = PointCount();
    const KgeoPoint* p = Points();
    if (n < 1)
        return 0.0;
    // The trapezoid sum, with y measured from the last point's y to keep the products small.
    const double base = 2.0 * p[n - 1].y;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& a = p[i == 0 ? n - 1 : i - 1];
        const KgeoPoint& b = p[i];
        sum += (static_cast<double>(a.x) - b.x) * (static_cast<double>(b.y) + a.y - base);
    }
    return std::fabs(sum) / 2.0;
}

int KgeoEdgeCrossing(const KgeoPoint& p, const KgeoPoint& a, const KgeoPoint& b, int* state, short* side)
{
    const std::int64_t t = KgeoGetTolerance();
    const std::int64_t low = std::min(a.y, b.y) - t;
    const std::int64_t high = std::max(a.y, b.y) + t;
    if (p.y < low || p.y > high) {
        *state = 0;
        *side = -1;
        return 0;
    }
    if (std::llabs(std::int64_t{a.y} - b.y) > t) {
        const double ax = static_cast<double>(a.x) - p.x, ay = static_cast<double>(a.y) - p.y;
        const double bx = static_cast<double>(b.x) - p.x, by = static_cast<double>(b.y) - p.y;
        const double l = (by * ax - bx * ay) / KgeoDistance(a, b);
        const short r = l <= 0.0 ? 1 : 0;
        if (KgeoIsZeroDouble(l)) {
            *side = 2;
            *state = 0;
            return 0;
        }
        if (!KgeoIsEqual(a.y, p.y) && !KgeoIsEqual(b.y, p.y)) {
            *state = 0;
        } else if (*state == 1) {
            *state = 0;
            if (r == *side)
                return 0;   // the vertex at p's height was counted with the previous edge
        } else {
            *state = 1;
        }
        *side = r;
        const bool downward = a.y >= b.y;
        return (downward && l <= 0.0) || (!downward && l > 0.0) ? 1 : 0;
    }
    const std::int64_t left = std::min(a.x, b.x) - t;
    const std::int64_t right = std::max(a.x, b.x) + t;
    if (KgeoIsEqual(p.y, a.y) && left <= p.x && p.x <= right)
        *side = 2;
    return 0;
}

int KgeoPolygon::CrossingCount(const KgeoPoint& p) const
{
    const int n = PointCount();
    const KgeoPoint* v = Points();
    if (n < 1)
        return 0;
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        if (!KgeoIsSamePoint(v[i], v[i == 0 ? n - 1 : i - 1]))
            first = i;
    }
    if (first < 0)   // every point coincides: the outline is that point
        return KgeoIsSamePoint(p, v[0]);
    int state = 0;
    short side = -2;
    KgeoEdgeCrossing(p, v[first == 0 ? n - 1 : first - 1], v[first], &state, &side);
    if (side == 2)
        return 1;
    int count = 0;
    for (int j = first + 1; j < n; ++j) {
        if (KgeoIsSamePoint(v[j - 1], v[j]))
            continue;
        count += KgeoEdgeCrossing(p, v[j - 1], v[j], &state, &side);
        if (side == 2)
            return 1;
    }
    count += KgeoEdgeCrossing(p, v[n - 1], v[first], &state, &side);
    return side == 2 ? 1 : count;
}

int KgeoPolygon::ContainsPoint(const KgeoPoint& p) const
{
    return CrossingCount(p) & 1;
}

int KgeoSideOfLine(const KgeoLineEqu& line, const KgeoPoint& p)
{
    const double dx = static_cast<double>(line.dx);
    const double dy = static_cast<double>(line.dy);
    const double s = (dx * (static_cast<double>(p.y) - line.y0) - dy * (static_cast<double>(p.x) - line.x0)) /
                     KgeoHypot(dx, dy);
    if (s == 0.0)
        return 2;
    return s > 0.0 ? 0 : 1;
}

namespace {

// The crossings of one segment's line with the outline, counted for one of its ends: ahead of q (the
// ray from q through p) or behind p (the ray from p back through q). A vertex of the outline that the
// ray meets is judged by both edges at it: the incoming edge (the vertex is its end, class 2) counts and
// remembers the end's side of it; the outgoing edge (class 1) counts again only when the end lies on the
// other side of it, so a vertex where the outline passes through the ray counts once and one where it
// only touches counts twice.
struct EndCount {
    int crossings = 0;
    int rememberedSide = -1;

    void Add(int edgeClass, const KgeoLineEqu& edge, const KgeoPoint& end)
    {
        if (edgeClass == 4) {
            ++crossings;
        } else if (edgeClass == 1) {
            if (KgeoSideOfLine(edge, end) != rememberedSide)
                ++crossings;
            rememberedSide = -1;
        } else if (edgeClass == 2) {
            ++crossings;
            rememberedSide = KgeoSideOfLine(edge, end);
        }
    }
};

// Both ends of the segment q -> p inside the outline v[0..n-1]; also true for a segment on an edge.
// The walk starts at a vertex off the segment's line, so that no vertex on it is met by its outgoing
// edge before its incoming one.
bool SegmentEndsInside(const KgeoPoint& q, const KgeoPoint& p, const KgeoPoint* v, int n)
{
    int first = 0;
    while (first < n && KgeoOrientation(q, p, v[first]) == 0)
        ++first;
    if (first == n)
        first = 0;
    const KgeoLineEqu segment(q, p);
    EndCount atQ;
    EndCount atP;
    for (int step = 0; step < n; ++step) {
        const int a = (first + step) % n;
        const KgeoLineEqu edge(v[a], v[(a + 1) % n]);
        if (edge.IsNull())
            continue;
        int cs = 0;
        int ce = 0;
        segment.Intersect(edge, &cs, &ce);
        if (cs != 0) {
            if (cs != 8 && cs != 1)
                atQ.Add(ce, edge, q);
            if (cs != 16 && cs != 2)
                atP.Add(ce, edge, p);
            continue;
        }
        const bool qOn = edge.SegmentContains(q, nullptr) != 0;
        const bool pOn = edge.SegmentContains(p, nullptr) != 0;
        if (qOn && pOn)
            return true;   // the segment lies on this edge: on the outline counts as inside
        atQ.crossings += qOn ? 1 : 0;
        atP.crossings += pOn ? 1 : 0;
    }
    return (atQ.crossings & 1) && (atP.crossings & 1);
}

// The number of outline points without a repeated first point at the end.
int OutlineCount(const KgeoPoint* v, int n)
{
    return n > 1 && v[n - 1] == v[0] ? n - 1 : n;
}

}  // namespace

int KgeoPolygon::ContainsPolyline(const KgeoPoint* points, int count) const
{
    if (!points || count < 2)
        return 1;
    const KgeoPoint* v = Points();
    const int n = OutlineCount(v, PointCount());
    if (n < 1)
        return 0;
    for (int i = 1; i < count; ++i) {
        if (points[i - 1] == points[i])
            continue;
        if (!SegmentEndsInside(points[i - 1], points[i], v, n))
            return 0;
    }
    return 1;
}
