// The circle figure: construction, transforms, measures, containment and its nearest points.
#include "geometry/kgeo_circle.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

// Models a filled disc by an integer centre and radius and answers size, containment and distance
// questions about it. The polyline queries walk vertices or segments and hand the work to the
// single-point queries. Those inner calls carry the KgeoCircle:: qualifier, which bypasses virtual
// dispatch, so they measure the plain disc even when the object is a derived donut. Distances are
// worked out in floating point and rounded to integers for the caller.
KgeoCircle::KgeoCircle(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3) : centre(p1)
{
    if (!KgeoCircumcentreRounded(p1, p2, p3, &centre)) {
        centre = p1;
        radius = 0;
        KReportError(KgeoStatusCollinear);
        return;
    }
    // Measured from the already rounded centre to p1, so p2 and p3 may lie slightly off the stored
    // rim.
    radius = KgeoLine(centre, p1).Length();
}

KgeoCircle::KgeoCircle(const KgeoPoint& p1, const KgeoPoint& p2)
{
    // The 64-bit sum cannot overflow, and the shift rounds down: coordinates 0 and 3 give 1, 0 and
    // -3 give -2.
    centre = {static_cast<std::int32_t>((std::int64_t{p1.x} + p2.x) >> 1),
              static_cast<std::int32_t>((std::int64_t{p1.y} + p2.y) >> 1)};
    // Depends on the point order when the midpoint was rounded: (0,0),(3,0) gives centre (1,0) and
    // radius 1, the swapped pair radius 2.
    radius = KgeoRound(KgeoDistance(centre, p1));
}

void KgeoCircle::Transform(const KgeoAffine& t)
{
    KgeoTransformCircle(this, t, *this);
}

int KgeoCircle::Scale(double factor, const KgeoPoint& c)
{
    KgeoFigure::Scale(factor, c);
    // A negative factor turns the circle about c: the same circle, so the radius keeps its sign.
    radius = KgeoRound(std::fabs(factor) * radius);
    return 1;
}

KgeoPoint* KgeoCircle::ReferencePoint(KgeoPoint* out) const
{
    *out = centre;
    return out;
}

KgeoBoxRep* KgeoCircle::BoundingBox(KgeoBoxRep* out) const
{
    // Doubling in floating point avoids 32-bit overflow, and a negative radius gives the same box.
    const std::int32_t d = KgeoRound(2.0 * std::fabs(static_cast<double>(radius)));
    out->SetByCentre(centre, d, d);
    return out;
}

KgeoFigure* KgeoCircle::Clone() const { return new KgeoCircle(*this); }
KgeoFigure* KgeoCircle::CopyInto(KgeoFigureStore& store) const { return KgeoCopyPlainInto(*this, store); }

double KgeoCircle::Area() const
{
    return static_cast<double>(radius) * radius * std::numbers::pi;
}

int KgeoCircle::Length() const
{
    return KgeoRound(std::fabs(static_cast<double>(radius)) * 6.283185307179586);
}

int KgeoCircle::ContainsPolyline(const KgeoPoint* points, int count) const
{
    // Testing vertices is enough because a disc is convex; a count of 0 answers 1 without reading
    // points.
    for (int i = count - 1; i >= 0; --i) {
        if (!KgeoCircle::ContainsPoint(points[i]))   // the disc's own test, also under a donut
            return 0;
    }
    return 1;
}

int KgeoCircle::ContainsPoint(const KgeoPoint& p) const
{
    // The comparison is strict: with radius 100 and tolerance 1, a point at distance 98.9 is
    // inside and one at 99 is not.
    return static_cast<long double>(radius) - KgeoGetTolerance() > CentreDistance(p) ? 1 : 0;
}

int KgeoCircle::DistanceToPoint(const KgeoPoint& p) const
{
    const double d = static_cast<double>(CentreDistance(p)) - radius;
    return d < 0.0 ? 0 : KgeoRound(d);
}

int KgeoCircle::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    int best = KgeoNoDistance;
    for (int i = 1; i < count; ++i) {
        const KgeoLine segment(points[i - 1], points[i]);
        int d = 0;
        // The perpendicular foot is nearest when it falls within the segment. Otherwise only the
        // start is measured, since the end is the next segment's start or the last point, handled
        // after the loop.
        if (segment.ProjectsInside(centre)) {
            KgeoPoint foot{0, 0};
            KgeoLineEqu(segment.start, segment.end).Foot(&foot, centre);
            d = KgeoCircle::DistanceToPoint(foot);
        } else {
            d = KgeoCircle::DistanceToPoint(points[i - 1]);
        }
        if (d == 0)
            return 0;
        best = d < best ? d : best;
    }
    const int last = KgeoCircle::DistanceToPoint(points[count - 1]);
    return last < best ? last : best;
}

int KgeoCircle::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    if (radius == 0) {
        // A circle of radius 0 is its centre: no ray from it crosses the rim, and p is not inside.
        *nearest = centre;
        return KgeoRound(static_cast<double>(CentreDistance(p)));
    }
    KgeoPoint crossings[2];
    // A single crossing on the way from the centre means p is outside; any other count makes p its
    // own nearest point at distance 0.
    if (KgeoCrossPointsCircleLine(*this, KgeoLine(centre, p), crossings) == 1) {
        *nearest = crossings[0];
        const std::int64_t d = std::int64_t{KgeoRound(static_cast<double>(CentreDistance(p)))} - radius;
        return d < 1 ? 0 : KgeoClamp32(d);
    }
    *nearest = p;
    return 0;
}

int KgeoCircle::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    // A polyline wholly inside the disc never crosses the rim, so one vertex is tested first to
    // catch it.
    if (KgeoCircle::ContainsPoint(points[0])) {
        pair->SetFirst(points[0]);
        pair->SetSecond(points[0]);
        return 0;
    }
    // Kept as a double so that unrounded segment distances compare exactly; rounding waits until
    // the return.
    double best = DBL_MAX;
    auto offerPoint = [&](const KgeoPoint& p) {
        KgeoPoint n{0, 0};
        const int d = KgeoCircle::NearestToPoint(p, &n);
        // Strict, so on a tie the earlier pair stays.
        if (d < best) {
            best = d;
            pair->SetFirst(n);
            pair->SetSecond(p);
        }
    };
    for (int i = 0; i + 1 < count; ++i) {
        const KgeoLine segment(points[i], points[i + 1]);
        KgeoPoint crossings[2];
        if (KgeoCrossPointsLineCircle(segment, *this, crossings) > 0) {
            pair->SetFirst(crossings[0]);
            pair->SetSecond(crossings[0]);
            return 0;
        }
        if (segment.ProjectsInside(centre)) {
            const double e = std::fabs(segment.RealDistance(KgeoRealPoint(centre)) - radius);
            if (e < best) {
                best = e;
                KgeoPoint foot{0, 0};
                segment.Foot(&foot, centre);
                KgeoPoint n{0, 0};
                // Called only for the rim point; the distance stays e, taken before the foot was
                // rounded to integers.
                KgeoCircle::NearestToPoint(foot, &n);
                pair->SetFirst(n);
                pair->SetSecond(foot);
            }
        } else {
            offerPoint(points[i]);
        }
    }
    // Covers the final vertex, and the only one when count is 1.
    offerPoint(points[count - 1]);
    return KgeoRound(best);
}

int KgeoCircle::IsEqual(const KgeoFigure& other) const
{
    // A circle and a donut with the same centre and radius differ here, and the check also makes
    // the downcast below valid.
    if (other.TypeCode() != TypeCode())
        return 0;
    const KgeoCircle& o = static_cast<const KgeoCircle&>(other);
    return KgeoIsSamePoint(centre, o.centre) && KgeoIsEqual(radius, o.radius) ? 1 : 0;
}

int KgeoCircle::TypeCode() const { return KgeoTypeCircle; }
int KgeoCircle::PointCount() const { return 1; }
const KgeoPoint* KgeoCircle::Points() const { return &centre; }

KgeoCircle* KgeoTransformCircle(KgeoCircle* out, const KgeoAffine& t, const KgeoCircle& circle)
{
    // Each field is read before it is overwritten, so out may be the circle itself, as Transform
    // relies on.
    const std::int32_t r = t.ScaleLength(circle.radius);
    out->centre = t.Apply(circle.centre);
    out->radius = r;
    return out;
}
