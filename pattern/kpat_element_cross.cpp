// Crossing points of circles, arcs and segments of outlines.
#include "pattern/kpat_element_cross.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Finds where circles, arcs and straight segments meet, with results rounded to integer points.
// The arc test takes the crossings of the two full circles and keeps those within both spans; the
// segment test separates crossing, parallel and overlapping pairs. Each answers the number of
// points written, at most two, and only that many entries of out are meaningful.
KgeoPoint Rounded(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

KgeoPoint RoundedCentre(const KgeoRealPoint& c)
{
    return Rounded(c.x, c.y);
}

}  // namespace

int KpatIsProperSegment(const KgeoFigure& element)
{
    switch (element.TypeCode()) {
    case KgeoTypeLine:
    case KgeoTypePatLine: {
        const auto& line = static_cast<const KgeoLine&>(element);
        return line.start != line.end ? 1 : 0;
    }
    case KgeoTypeArc:
    case KgeoTypePatArc: {
        const auto& arc = static_cast<const KgeoArc&>(element);
        // Equal ends mean either an empty arc or a full circle, and only the circle counts as
        // proper.
        return arc.start != arc.end || arc.IsFullCircle() ? 1 : 0;
    }
    default:
        return 1;
    }
}

int KpatCircleCrossPoints(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2], const KgeoRealPoint& ca,
                          const KgeoRealPoint& cb)
{
    // Concentric circles have no single crossing, and leaving here keeps d above zero for the
    // divisions below.
    if (ca.x == cb.x && ca.y == cb.y)
        return 0;
    const double ra = a.radius, rb = b.radius;
    const double dx = cb.x - ca.x, dy = cb.y - ca.y;
    const double d = KgeoHypot(dx, dy);
    const double inner = std::fabs(ra - rb) - d;
    if (inner == 0.0) {
        // Touching from inside: the point lies on the line of centres, measured from the larger
        // circle. Radius 2 at (0, 0) and radius 5 at (3, 0) give 3 - 5 = -2, so (-2, 0).
        out[0] = ra <= rb ? Rounded(cb.x - rb * dx / d, cb.y - rb * dy / d) : Rounded(ca.x + ra * dx / d, ca.y + ra * dy / d);
        return 1;
    }
    if (inner > 0.0)
        return 0;
    const double apart = ra + rb - d;
    if (apart == 0.0) {
        out[0] = Rounded(ca.x + ra * dx / d, ca.y + ra * dy / d);
        return 1;
    }
    if (apart < 0.0)
        return 0;
    // k is the cosine of the angle at ca between the line of centres and a crossing; the clamp
    // keeps rounding from making the root's argument negative. Radii 5 and 5 with centres (0, 0)
    // and (6, 0) give k = 0.6 and w = 0.8, hence (3, 4) and (3, -4).
    const double k = std::clamp((d * d + ra * ra - rb * rb) / (2 * ra * d), -1.0, 1.0);
    const double w = std::sqrt(1 - k * k);
    const double l = ra / d;
    out[0] = Rounded(ca.x + l * (dx * k - w * dy), ca.y + l * (dy * k + w * dx));
    out[1] = Rounded(ca.x + l * (dx * k + w * dy), ca.y + l * (dy * k - w * dx));
    return 2;
}

int KpatCompareArcArcClearance(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2])
{
    const KgeoRealPoint ca = a.RealCentre(), cb = b.RealCentre();
    if (RoundedCentre(ca) == RoundedCentre(cb))
        return 0;
    KgeoPoint circle[2];
    const int n = KpatCircleCrossPoints(a, b, circle, ca, cb);
    int kept = 0;
    for (int i = n - 1; i >= 0; --i) {
        const KgeoRealPoint p(circle[i]);
        if (a.InSpanAbout(p, ca) && b.InSpanAbout(p, cb))
            out[kept++] = circle[i];
    }
    // With no crossing kept, a common end point still counts as a meeting; common start points are
    // not looked at.
    if (kept == 0 && a.end == b.end) {
        out[0] = a.end;
        return 1;
    }
    return kept;
}

int KpatCompareLineLineClearance(const KgeoLine& p, const KgeoLine& q, KgeoPoint out[2])
{
    const KgeoLineEqu ep(p), eq(q);
    const double cross = static_cast<double>(ep.dx) * static_cast<double>(eq.dy) -
                         static_cast<double>(ep.dy) * static_cast<double>(eq.dx);
    if (!KgeoIsZeroDouble(cross)) {
        KgeoPoint x;
        // A crossing at either segment's start is refused, so the joint where one outline segment
        // ends and the next begins is not reported.
        if (!ep.IntersectionPoint(eq, &x) || !p.ProjectsInside(x) || !q.ProjectsInside(x) || x == p.start || x == q.start)
            return 0;
        out[0] = x;
        return 1;
    }
    // Zero when q starts on the line through p; otherwise the two are parallel and apart.
    const double offset = static_cast<double>(ep.dx) * (static_cast<double>(q.start.y) - p.start.y) -
                          static_cast<double>(ep.dy) * (static_cast<double>(q.start.x) - p.start.x);
    if (!KgeoIsZeroDouble(offset))
        return 0;
    int n = 0;
    const auto add = [&](const KgeoPoint& e) {
        if (n < 2)
            out[n++] = e;
    };
    // An overlap is bounded by end points lying within the other segment: (0, 0)-(10, 0) and (4,
    // 0)-(15, 0) give (10, 0) and (4, 0). Identical segments offer more than two, hence the limit
    // in add.
    for (const KgeoPoint& e : {p.start, p.end}) {
        if (q.ProjectsInside(e))
            add(e);
    }
    for (const KgeoPoint& e : {q.start, q.end}) {
        if (p.ProjectsInside(e))
            add(e);
    }
    return n == 2 ? 2 : 0;
}
