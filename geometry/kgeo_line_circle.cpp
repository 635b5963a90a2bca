// Crossings of straight lines and segments with circles and arcs, on the line equation.
#include <cmath>
#include <initializer_list>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// The circle is widened by 1.5 units under the root (1.5 squared).
constexpr double kWidening = 2.25;
// The slack in coordinate units. It extends the segment at either end and also limits how far
// outside the circle an end point may lie when it replaces a single root.
constexpr double kSlack = 1.5;

// Clamps the roots to the segment with `f` units of slack at either end (see KgeoLineCircleParams).
int ClampRoots(const KgeoRealPoint& centre, std::int32_t radius, const KgeoLineEqu& line, double u[2], int n,
               int* tangent, double f)
{
    // Here f is a fraction of the segment, not a distance: for a length of 100 the caller passes
    // 0.015, so parameters from -0.015 to 1.015 are kept.
    auto inside = [f](double v) { return -f <= v && v <= 1.0 + f; };
    if (n == 2) {
        const bool secondKept = inside(u[1]);
        if (!inside(u[0])) {
            if (!secondKept)
                return 0;
            // The surviving root moves to the front, because callers read only the first n
            // entries.
            u[0] = u[1];
            return 1;
        }
        return secondKept ? 2 : 1;
    }
    if (n != 1)
        return 0;
    if (inside(u[0]))
        return 1;
    // A single root outside the slack can still be kept by moving it to the nearer end, provided
    // that end is at most radius + 1.5 from the centre: for radius 10, up to 11.5. Otherwise the
    // root is dropped and the tangent flag is cleared.
    const double endParam = u[0] < -f ? 0.0 : 1.0;
    const KgeoRealPoint endPoint = line.PointAt(endParam);
    if (!(centre.DistanceTo(endPoint) > radius + kSlack)) {
        u[0] = endParam;
        return 1;
    }
    if (tangent)
        *tangent = 0;
    return 0;
}

int WritePoints(const KgeoLineEqu& line, const KgeoPoint& base, const double u[2], int n, KgeoPoint* points)
{
    for (int i = 0; i < n; ++i) {
        // Only the offset from base is rounded, so u = 0 gives base exactly and u = 1 gives base
        // plus (dx, dy). The addition is done in 64 bits and clamped, since a crossing may lie
        // outside the 32-bit range.
        points[i] = {KgeoClamp32(base.x + std::int64_t{KgeoRound(u[i] * static_cast<double>(line.dx))}),
                     KgeoClamp32(base.y + std::int64_t{KgeoRound(u[i] * static_cast<double>(line.dy))})};
    }
    return n;
}

}  // namespace

int KgeoLineCircleParams(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                         const KgeoLineEqu& line, double u[2], int* tangent, int clamp)
{
    const double dx = static_cast<double>(line.dx);
    const double dy = static_cast<double>(line.dy);
    const double d = dx * dx + dy * dy;
    const double ex = base.x - centre.x;
    const double ey = base.y - centre.y;
    const double r = radius;
    // Putting base + u (dx, dy) into the circle equation gives this quadratic in u. With h the
    // distance from centre to line, its discriminant is 4d(r² + 2.25 - h²), which is exactly -12rd
    // at h = r + 1.5 and 12rd at h = r - 1.5; the last argument is that size.
    const int n = KgeoSolveQuadratic(d, 2.0 * (dy * ey + dx * ex), ex * ex + ey * ey - (r * r + kWidening), u,
                                     12.0 * std::fabs(r) * d);
    // The flag is set before clamping, so two roots cut down to one at the segment ends do not
    // count as a tangent.
    if (tangent)
        *tangent = n == 1 ? 1 : 0;
    if (!clamp)
        return n;
    return ClampRoots(centre, radius, line, u, n, tangent, kSlack / std::sqrt(d));
}

int KgeoLineCircleCrossPoints(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                              const KgeoLineEqu& line, KgeoPoint* points)
{
    double u[2] = {0.0, 0.0};
    const int n = KgeoLineCircleParams(centre, radius, base, line, u, nullptr, 0);
    return WritePoints(line, base, u, n, points);
}

int KgeoSegmentCircleCrossPoints(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                                 const KgeoLineEqu& line, KgeoPoint* points, int* tangent)
{
    double u[2] = {0.0, 0.0};
    const int n = KgeoLineCircleParams(centre, radius, base, line, u, tangent, 1);
    return WritePoints(line, base, u, n, points);
}

int KgeoLineEqu::CrossCircle(const KgeoCircle& circle, KgeoPoint* points) const
{
    return KgeoLineCircleCrossPoints(circle.RealCentre(), circle.radius, StartPoint(), *this, points);
}

int KgeoLineEqu::CrossCircleBounded(const KgeoCircle& circle, KgeoPoint* points, int* tangent) const
{
    return KgeoSegmentCircleCrossPoints(circle.RealCentre(), circle.radius, StartPoint(), *this, points, tangent);
}

int KgeoLineEqu::CrossArc(const KgeoArc& arc, KgeoPoint* points) const
{
    const KgeoRealPoint c = arc.RealCentre();
    KgeoPoint roots[2];
    const int n = KgeoLineCircleCrossPoints(c, arc.radius, StartPoint(), *this, roots);
    int kept = 0;
    // The roots are visited last to first, so two kept points come out in the opposite order to
    // CrossArcBounded.
    for (int i = n - 1; i >= 0; --i) {
        if (arc.InSpanAbout(KgeoRealPoint(roots[i]), c))
            points[kept++] = roots[i];
    }
    return kept;
}

// The tangent flag describes the segment and the full circle. It can remain 1 when the arc's span
// then rejects the point, so read it only with a non-zero result.
int KgeoLineEqu::CrossArcBounded(const KgeoArc& arc, KgeoPoint* points, int* tangent) const
{
    const KgeoRealPoint c = arc.RealCentre();
    KgeoPoint roots[2];
    const int n = KgeoSegmentCircleCrossPoints(c, arc.radius, StartPoint(), *this, roots, tangent);
    if (n == 1) {
        const KgeoPoint& x = roots[0];
        if (arc.InSpanAbout(KgeoRealPoint(x), c)) {
            points[0] = x;
            return 1;
        }
        // A lone crossing just outside the span is still accepted if it matches an arc end in both
        // coordinates, and the arc end itself is returned so that the point joins up exactly.
        for (const KgeoPoint& end : {arc.start, arc.end}) {
            if (KgeoIsEqualUnit(x.x, end.x) && KgeoIsEqualUnit(x.y, end.y)) {
                points[0] = end;
                return 1;
            }
        }
        return 0;
    }
    // With two crossings there is no matching against the arc ends; each must pass the span test
    // by itself.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (arc.InSpanQuick(roots[i]))
            points[kept++] = roots[i];
    }
    return kept;
}

// The points array needs room for two entries in either mode. The bounded branch passes no tangent
// flag, which the parameter code checks for before writing.
int KgeoLine::CrossArc(const KgeoArc& arc, KgeoPoint* points, int unbounded) const
{
    const KgeoLineEqu equ(start, end);
    if (unbounded)
        return equ.CrossArc(arc, points);
    return equ.CrossArcBounded(arc, points, nullptr);
}

int KgeoLine::CrossArcBounded(const KgeoArc& arc, KgeoPoint* points, int* tangent) const
{
    return KgeoLineEqu(start, end).CrossArcBounded(arc, points, tangent);
}
