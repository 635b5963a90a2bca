// Sorting points by distance and along arcs, and cutting arcs at points.
#include "pattern/kpat_arc_points.h"

#include <algorithm>
#include <cmath>

#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Orders points by a floating-point key and cuts arcs at the ordered points. Each sort goes
// through StableSortByKey, and the arc functions take their keys from KpatArcAngleKey. The two
// split functions then walk from the arc's start through the sorted points to its end and append
// to the output list without clearing it. Splitting at points works on a private copy, while
// splitting at crossings reorders the caller's array.
constexpr double kPi = 3.14159265358979323846;

template <typename T, typename KeyOf>
void StableSortByKey(T* items, int n, KeyOf keyOf)
{
    if (n < 2)
        return;
    // Each key is computed once and carried beside its item, so the comparison never calls keyOf
    // again and equal keys keep their input order.
    std::vector<std::pair<double, T>> keyed;
    keyed.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        keyed.emplace_back(keyOf(items[i]), items[i]);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < n; ++i)
        items[i] = keyed[static_cast<std::size_t>(i)].second;
}

bool IsClockwise(const KgeoArc& arc)
{
    // The whole-circle and tangent bits are ignored, but any further bit beside Clockwise makes
    // the test fail.
    return (arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == KgeoArc::Clockwise;
}

}  // namespace

double KpatArcAngleKey(const KgeoArc& arc, const KgeoRealPoint& centre, double startAngle, const KgeoPoint& p)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    double t = 0.0;
    if (dx != 0.0)
        t = std::atan2(dy, dx);
    else if (dy != 0.0)
        t = dy > 0.0 ? kPi / 2 : -kPi / 2;
    // With a start angle of pi/2, a point in direction 0 gets pi/2 on a clockwise arc; otherwise
    // it gets -pi/2, which becomes 3 pi/2.
    double key = IsClockwise(arc) ? startAngle - t : t - startAngle;
    if (key < 0.0)
        key += 2 * kPi;
    return key;
}

void KpatSortPointsByDistance(KgeoPoint* points, int n, const KgeoPoint& reference)
{
    StableSortByKey(points, n, [&](const KgeoPoint& p) { return KgeoSquaredDistance(p, reference); });
}

void KpatSortCrossingsByDistance(KpatCrossPoint* crossings, int n, const KgeoPoint& reference)
{
    StableSortByKey(crossings, n, [&](const KpatCrossPoint& c) { return KgeoSquaredDistance(c.Point(), reference); });
}

int KpatSortPointsAlongArc(KgeoPoint* points, int n, const KgeoArc& arc)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double a0 = arc.StartAngle();
    // The start is pinned to 0, because a rounding error just below 0 would turn into almost 2 pi
    // and sort it last.
    StableSortByKey(points, n, [&](const KgeoPoint& p) { return p == arc.start ? 0.0 : KpatArcAngleKey(arc, c, a0, p); });
    return n;
}

namespace {

// The piece of the arc from a to b with its radius and direction.
KgeoArc Piece(const KgeoArc& arc, const KgeoRealPoint& c, const KgeoPoint& a, const KgeoPoint& b)
{
    KgeoEVector toCentre;
    toCentre.SetScaled(c.x - a.x, c.y - a.y, arc.radius);
    const auto flags = static_cast<std::uint16_t>(arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark));
    return KgeoArc(a, toCentre, b, arc.radius, flags);
}

}  // namespace

void KpatSplitArcAtPoints(const KgeoPoint* points, int n, std::vector<KgeoArc>& out, const KgeoArc& arc)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double a0 = arc.StartAngle();
    std::vector<KgeoPoint> cuts;
    cuts.reserve(static_cast<std::size_t>(std::max(n, 0)) + 2);
    cuts.push_back(arc.start);
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& p = points[i];
        // Points that count as the same as an end are replaced by that exact end, so the equality
        // test in the sort key recognises the start.
        cuts.push_back(KgeoIsSamePoint(p, arc.start) ? arc.start : KgeoIsSamePoint(p, arc.end) ? arc.end : p);
    }
    // Sorting begins at index 1 and the end is appended afterwards, so both ends keep their places
    // whatever the keys are. Two points give four cuts and three pieces.
    StableSortByKey(cuts.data() + 1, n, [&](const KgeoPoint& p) {
        return p == arc.start ? 0.0 : KpatArcAngleKey(arc, c, a0, p);
    });
    cuts.push_back(arc.end);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        out.push_back(Piece(arc, c, cuts[i], cuts[i + 1]));
}

void KpatSplitArcAtCrossings(KpatCrossPoint* crossings, int n, std::vector<KgeoArc>& out, const KgeoArc& arc)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double a0 = arc.StartAngle();
    // Whole records are sorted, so the element numbers stay with their points.
    StableSortByKey(crossings, n, [&](const KpatCrossPoint& x) {
        return x.Point() == arc.start ? 0.0 : KpatArcAngleKey(arc, c, a0, x.Point());
    });
    KgeoPoint from = arc.start;
    for (int i = 0; i <= n; ++i) {
        const KgeoPoint to = i < n ? crossings[i].Point() : arc.end;
        KgeoArc piece = arc;
        piece.SetStart(from);
        piece.SetEnd(to);
        out.push_back(piece);
        from = to;
    }
}
