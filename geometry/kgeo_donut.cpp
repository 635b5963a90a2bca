// The donut figure: a ring of an outer and an inner radius about one centre.
#include <cfloat>
#include <cmath>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"

void KgeoDonut::Transform(const KgeoAffine& t)
{
    centre = t.Apply(centre);
    radius = t.ScaleLength(radius);
    inner = t.ScaleLength(inner);
}

// The base class scales the centre and outer radius, and only the inner one is left to do. The
// factor's sign is dropped for it: a factor of -2 turns an inner radius of 10 into 20.
int KgeoDonut::Scale(double factor, const KgeoPoint& c)
{
    KgeoCircle::Scale(factor, c);
    inner = KgeoRound(std::fabs(factor) * inner);
    return 1;
}

KgeoFigure* KgeoDonut::Clone() const { return new KgeoDonut(*this); }
KgeoFigure* KgeoDonut::CopyInto(KgeoFigureStore& store) const { return KgeoCopyPlainInto(*this, store); }

double KgeoDonut::Area() const
{
    const double pi = std::numbers::pi;
    // Each product starts with pi, so it is computed in double and large radii cannot overflow an
    // integer multiplication.
    return pi * radius * radius - pi * inner * inner;
}

int KgeoDonut::ContainsPoint(const KgeoPoint& p) const
{
    const std::int64_t t = KgeoGetTolerance();
    const std::int64_t c = KgeoRound(static_cast<double>(CentreDistance(p)));
    // Both comparisons are strict, so the tolerance decides whether the rims count. With radii 10
    // and 4, a tolerance of 1 accepts rounded distances 4 to 10, while 0 accepts only 5 to 9.
    return c < radius + t && c > inner - t ? 1 : 0;
}

int KgeoDonut::ContainsPolyline(const KgeoPoint* points, int count) const
{
    if (!points || count < 1 || !KgeoCircle::ContainsPolyline(points, count))
        return 0;
    const double holeLimit = static_cast<double>(inner) - KgeoGetTolerance();
    // A single point is measured as a segment of zero length, so that it may not lie in the hole either.
    if (count == 1)
        return KgeoLine(points[0], points[0]).DistanceToPoint(centre) < holeLimit ? 0 : 1;
    // Testing vertices alone would miss a segment that crosses the hole. With inner radius 4 and
    // no tolerance, (-6,0) to (6,0) has both ends in the ring but passes the centre at distance 0,
    // so the answer is 0.
    for (int i = 0; i + 1 < count; ++i) {
        if (KgeoLine(points[i], points[i + 1]).DistanceToPoint(centre) < holeLimit)
            return 0;
    }
    return 1;
}

int KgeoDonut::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoDonut::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoDistanceViaNearest(*this, p);
}

int KgeoDonut::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    // From the ring outwards the hole plays no part and the plain circle answers. Inside the hole
    // the nearest point is on the inner rim, modelled as a full-circle arc that starts and ends
    // right of the centre; the clamp keeps that start within 32 bits.
    if (CentreDistance(p) >= inner)
        return KgeoCircle::NearestToPoint(p, nearest);
    const KgeoPoint rimStart{KgeoClamp32(std::int64_t{centre.x} + inner), centre.y};
    const KgeoArc rim(rimStart, centre, rimStart, inner, KgeoArc::WholeCircle);
    return rim.NearestToPoint(p, nearest);
}

int KgeoDonut::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (!points || count < 1)
        return KgeoNoDistance;   // no points, no distance (as every other figure answers)
    KgeoPoint nearestToRim{0, 0};
    double best = DBL_MAX;
    for (int i = 0; i < count; ++i) {
        const double d = static_cast<double>(CentreDistance(points[i]));
        // One vertex at or beyond the inner rim hands the whole list to a plain circle. It is a
        // separate object, so virtual calls made on it cannot come back to the donut's overrides.
        if (d >= inner)
            return KgeoCircle(centre, radius).NearestToPolyline(points, count, pair);
        if (inner - d < best) {
            // Reached only while every vertex so far is in the hole. If all are, the segments are
            // too, and the vertex farthest from the centre is nearest to the rim: with inner
            // radius 10, distances 3 and 8 leave gaps 7 and 2, so the second wins.
            best = inner - d;
            nearestToRim = points[i];
        }
    }
    pair->SetSecond(nearestToRim);
    KgeoPoint first{0, 0};
    const int d = NearestToPoint(nearestToRim, &first);
    pair->SetFirst(first);
    return d;
}

int KgeoDonut::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    return EqualValues(static_cast<const KgeoDonut&>(other));
}

int KgeoDonut::TypeCode() const { return KgeoTypeDonut; }

int KgeoDonut::EqualValues(const KgeoDonut& o) const
{
    return KgeoIsSamePoint(centre, o.centre) && KgeoIsEqual(radius, o.radius) && KgeoIsEqual(inner, o.inner) ? 1
                                                                                                             : 0;
}
