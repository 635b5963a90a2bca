// The arc curve: fitting an exact circle, sweep and order along the arc, the angular span test and the
// monotone split at the quadrant points of the circle.
#include "geometry/kg3_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "foundation/kgeo_round.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_interval.h"

namespace {

// Arcs are handled in two ways here: atan2 angles serve the sweep, the span test and printing,
// while order along the arc and the cut into pieces compare integer quadrants and keys.
// Counter-clockwise is the working direction, so clockwise arcs exchange their ends or reverse a
// copy. SplitMonotoneInto drives the cut through SplitMonotone, which gets the number of
// boundaries from Kg3SplitArcAtQuadrants; that in turn may order the ends with CompareAlong on a
// temporary full circle.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Axis directions at the ends of the quadrants, in counter-clockwise order: +y, -x, -y, +x.
constexpr KgeoPoint kQuadrantEnds[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

// Clamping must come before the cast, because converting a double outside the 32-bit range is
// undefined. The cast drops fractions, so callers round first.
std::int32_t clampToCoordinate(double v)
{
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

double angleAbout(double cx, double cy, double x, double y)
{
    return std::atan2(y - cy, x - cx);
}

double distance(const KgeoPoint& a, const KgeoPoint& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

}  // namespace

int KgeoOrientExact(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c)
{
    // Coordinate differences fit in 33 bits, so they are exact doubles; only the products round.
    const double cx = static_cast<double>(c.x) - a.x, cy = static_cast<double>(c.y) - a.y;
    const double bx = static_cast<double>(b.x) - a.x, by = static_cast<double>(b.y) - a.y;
    const double p = cx * by;
    const double q = cy * bx;
    // Certain only when the largest possible p is below the smallest possible q; the next test
    // mirrors it. Near ties go to the big integers, the only path that answers 0.
    if (KgeoOutwardUpper(p) - KgeoOutwardLower(q) < 0)   // the sign of a rounded difference is exact
        return -1;
    if (KgeoOutwardLower(p) - KgeoOutwardUpper(q) > 0)
        return 1;
    return KgeoBigIntCompare(KgeoBigInt(cx) * KgeoBigInt(by), KgeoBigInt(cy) * KgeoBigInt(bx));
}

void Kg3Arc::Reverse()
{
    Kg3Curve::Reverse();
    ccw = ccw ? 0 : 1;
}

int Kg3Arc::Set(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int radius, int direction)
{
    start = s;
    end = e;
    ccw = direction;
    circle.Set(centre.x, centre.y, radius);
    return 0;
}

int Kg3Arc::SetByCentre(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int direction)
{
    // These are stored before any fit is tried, so they change even when the answer is 1.
    start = s;
    end = e;
    ccw = direction;
    if (s == e) {
        const double r = KgeoRoundReal(distance(centre, s));
        if (r < 1)
            return 1;
        circle.Set(centre.x, centre.y, r);
        return 0;
    }
    const int side = KgeoOrientExact(centre, e, s);
    double h = KgeoRoundReal(std::max(distance(centre, e), distance(centre, s)));
    // A radius below half the chord would keep the circles about the two ends from meeting. Ends
    // (0,0) and (5,0) need 2.5, so h is at least 3.
    h = std::max({h, 1.0, std::ceil(distance(e, s) / 2)});
    KgeoCircleEquation aroundStart, aroundEnd;
    aroundStart.Set(s.x, s.y, h);
    aroundEnd.Set(e.x, e.y, h);
    KgeoPoint first{0, 0}, second{0, 0};
    const int crossings = aroundStart.CrossPoints(aroundEnd, &first, &second);
    if (crossings <= 0)
        return 1;
    KgeoPoint found = first;
    // For start (10,0), end (0,10) and centre (0,0), h is 10 and the candidates are (0,0) and
    // (10,10), with orientations 1 and -1; side is 1, so (0,0) wins. A given centre in line with
    // both ends makes side 0 and selects the second.
    if (crossings == 2) {
        const int firstSide = KgeoOrientExact(first, e, s);
        if (firstSide == 0 || firstSide != side)
            found = second;
    }
    circle.Set(found.x, found.y, h);
    return 0;
}

double Kg3Arc::SweepAngle() const
{
    if (start == end)
        return kTwoPi;
    const double cx = circle.CentreX(), cy = circle.CentreY();
    const double a1 = angleAbout(cx, cy, start.x, start.y);
    const double a2 = angleAbout(cx, cy, end.x, end.y);
    double sweep = ccw ? a2 - a1 : a1 - a2;
    // Both angles lie within -pi to pi, so one added turn is enough: counter-clockwise from 170 to
    // -170 degrees gives -340, then 20.
    if (sweep < 0)
        sweep += kTwoPi;
    return sweep;
}

KgeoBoxRep* Kg3Arc::BoundingBox(KgeoBoxRep* box) const
{
    const double cx = circle.CentreX(), cy = circle.CentreY(), r = circle.Radius();
    box->x1 = clampToCoordinate(std::floor(cx - r));
    box->y1 = clampToCoordinate(std::floor(cy - r));
    box->x2 = clampToCoordinate(std::ceil(cx + r));
    box->y2 = clampToCoordinate(std::ceil(cy + r));
    return box;
}

// Axis points belong to one quadrant each: +x and +y to 1, -x to 2, -y to 4. About (0,0) with
// radius 10, the key in quadrant 1 runs from -10 at (10,0) to 10 at (0,10). The centre is not
// subtracted, since it shifts all keys of a quadrant equally.
int Kg3Quadrant(const KgeoPoint& centre, const KgeoPoint& point, int* quadrant, std::int64_t* key)
{
    const std::int64_t x = point.x, y = point.y;
    if (point.x >= centre.x && point.y >= centre.y) {
        *quadrant = 1;
        *key = y - x;
    } else if (point.x < centre.x && point.y >= centre.y) {
        *quadrant = 2;
        *key = -x - y;
    } else if (point.x < centre.x) {
        *quadrant = 3;
        *key = x - y;
    } else {
        *quadrant = 4;
        *key = x + y;
    }
    return *quadrant;
}

int Kg3Arc::CompareAlong(const KgeoPoint& p, const KgeoPoint& q) const
{
    if (p == q)
        return 0;
    // Rounding a half-unit centre up leaves the quadrants of integer points unchanged: x >= 2.5
    // and x >= 3 hold for the same integers.
    const KgeoPoint c{clampToCoordinate(std::ceil(circle.CentreX())), clampToCoordinate(std::ceil(circle.CentreY()))};
    // Counter-clockwise order from the reference point; a clockwise arc is the reverse order from its end.
    const KgeoPoint& ref = ccw ? start : end;
    const KgeoPoint& a = ccw ? p : q;
    const KgeoPoint& b = ccw ? q : p;
    int quadRef, quadA, quadB;
    std::int64_t keyRef, keyA, keyB;
    Kg3Quadrant(c, ref, &quadRef, &keyRef);
    Kg3Quadrant(c, a, &quadA, &keyA);
    Kg3Quadrant(c, b, &quadB, &keyB);
    auto relative = [&](int quad, std::int64_t key) {
        // A point in the reference's quadrant with a smaller key lies behind the reference and is
        // met last, so it ranks 4, after the other quadrants.
        const int rel = (quad - quadRef + 4) % 4;
        return (rel == 0 && key < keyRef) ? 4 : rel;
    };
    const int relA = relative(quadA, keyA);
    const int relB = relative(quadB, keyB);
    if (relA != relB)
        return relA < relB ? -1 : 1;
    if (keyA != keyB)
        return keyA < keyB ? -1 : 1;
    return 0;
}

int Kg3Arc::InSpan(const KgeoRealPoint& point) const
{
    if ((point.x == start.x && point.y == start.y) || (point.x == end.x && point.y == end.y))
        return 0;
    const double cx = circle.CentreX(), cy = circle.CentreY();
    // q -> p runs counter-clockwise over the arc's span.
    const KgeoPoint& q = ccw ? start : end;
    const KgeoPoint& p = ccw ? end : start;
    const double base = angleAbout(cx, cy, q.x, q.y);
    double g = angleAbout(cx, cy, point.x, point.y) - base;
    if (g < 0)
        g += kTwoPi;
    double h = angleAbout(cx, cy, p.x, p.y) - base;
    // Unlike g, a zero h becomes a full turn, so an arc with equal ends spans all directions. For
    // a counter-clockwise arc from 0 to 90 degrees, a point at -90 gives g = 270 against h = 90
    // and is outside.
    if (h <= 0)
        h += kTwoPi;
    return (g >= 0 && g <= h) ? 1 : 0;
}

int Kg3SplitArcAtQuadrants(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int radius,
                           int* firstQuadrant, int* count)
{
    const int cs = KgeoOctantOf(centre, s);
    const int ce = KgeoOctantOf(centre, e);
    const int qs = cs / 2;
    const int qe = ((ce + 7) % 8) / 2;   // an end exactly on an axis belongs to the quadrant ending there
    int n = (qe - qs + 4) % 4;
    // A start on an axis has an even code and opens its quadrant, so the end cannot lie behind it
    // and n stays 0.
    if (n == 0 && cs % 2 == 1) {
        // Start and end in one open quadrant: the arc is either inside it or runs the whole way round.
        const bool rightOfCentre = s.x > centre.x || e.x > centre.x;
        // Past the 32-bit range the probe saturates: it stays on the far side of the centre at its height,
        // which is all the order below needs.
        const std::int64_t probeX = static_cast<std::int64_t>(centre.x) + (rightOfCentre ? -radius : radius);
        const KgeoPoint probe{KgeoClamp32(probeX), centre.y};
        Kg3Arc whole;
        whole.Set(probe, centre, probe, radius, 1);
        // Order is counted from the probe across the centre, so the count does not begin inside
        // the shared quadrant. A start at or after the end passes all four boundaries; equal
        // points thus make a full circle.
        if (whole.CompareAlong(s, e) >= 0)
            n = 4;
    }
    *firstQuadrant = qs;
    *count = n;
    return n;
}

// The direction flag is not read, so a clockwise arc must be reversed first. From (8,6) to (-8,-6)
// about (0,0) with radius 10, the pieces end at (0,10), (-10,0) and the arc's own end.
int Kg3Arc::SplitMonotone(Kg3Arc* pieces[kMaxMonotonePieces]) const
{
    const KgeoPoint c{clampToCoordinate(std::trunc(circle.CentreX())), clampToCoordinate(std::trunc(circle.CentreY()))};
    const int r = clampToCoordinate(std::trunc(circle.Radius()));
    int qs = 0, n = 0;
    Kg3SplitArcAtQuadrants(start, c, end, r, &qs, &n);
    KgeoPoint from = start;
    for (int k = 0; k <= n; ++k) {
        const KgeoPoint& axis = kQuadrantEnds[(qs + k) % 4];
        // A quadrant point of a circle that reaches past the 32-bit range saturates there.
        const KgeoPoint to = k < n ? KgeoPoint{KgeoClamp32(static_cast<std::int64_t>(c.x) + std::int64_t{r} * axis.x),
                                               KgeoClamp32(static_cast<std::int64_t>(c.y) + std::int64_t{r} * axis.y)}
                                   : end;
        Kg3Arc* piece = new Kg3Arc;
        piece->start = from;
        piece->end = to;
        piece->circle = circle;
        piece->ccw = 1;
        pieces[k] = piece;
        from = to;
    }
    return n + 1;
}

void Kg3Arc::SplitMonotoneInto(Kg3CurveList* list) const
{
    Kg3Arc forward(*this);
    if (!ccw)
        forward.Reverse();
    Kg3Arc* pieces[kMaxMonotonePieces];
    const int n = forward.SplitMonotone(pieces);
    for (int k = 0; k < n; ++k) {
        // The reversed copy was cut from this arc's end backwards, so a clockwise arc takes the
        // pieces last to first and turns each one back.
        Kg3Arc* piece = ccw ? pieces[k] : pieces[n - 1 - k];
        if (!ccw)
            piece->Reverse();
        list->Append(piece);
    }
}

int Kg3CrossPointsArcArc(const Kg3Arc& a, const Kg3Arc& b, KgeoPoint* p1, KgeoPoint* p2)
{
    KgeoPoint crossings[2];
    const int n = a.circle.CrossPoints(b.circle, &crossings[0], &crossings[1]);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const KgeoRealPoint point(crossings[i]);
        // The first survivor goes to p1, whichever crossing it was; p2 is written only for a
        // second. Crossings at an end point of either arc drop out.
        if (a.InSpan(point) && b.InSpan(point))
            *(kept++ == 0 ? p1 : p2) = crossings[i];
    }
    return kept;
}

// The answer 0 also covers a point exactly at an arc end, which InSpan rejects before the circle
// is consulted.
int Kg3ArcPointRelation(const KgeoPoint& point, const Kg3Arc& arc, int mode)
{
    if (!arc.InSpan(KgeoRealPoint(point)))
        return 0;
    return KgeoCirclePointRelationExact(point, arc.circle, mode);
}

void Kg3Arc::Print(std::ostream& out) const
{
    const double cx = circle.CentreX(), cy = circle.CentreY();
    auto degrees = [&](const KgeoPoint& p) {
        const double a = angleAbout(cx, cy, p.x, p.y) * 180 / std::numbers::pi;
        return a < 0 ? a + 360 : a;
    };
    out << "Arc(" << start.x << " " << start.y << " " << end.x << " " << end.y << " "
        << "c " << cx << " " << cy << " " << "r " << circle.Radius() << " " << (ccw ? " CCW" : " CW") << " "
        << "ang " << degrees(start) << " .. " << degrees(end) << " " << ")" << '\n';
}
