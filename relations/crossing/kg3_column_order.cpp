// Exact curve order on probe lines. All probe work is on scaled values that are integers: a probe at
// c + k/S (S = 2, 4 or 8) has the scaled abscissa Xs = S c + k, a segment's scaled ordinate there is the
// fraction N / Dx, and an arc's is S cy + s sqrt(R) with R = (S r)^2 - (Xs - S cx)^2 (circle equations
// hold 2 cx, 2 cy and 2 r as integers). When the half-unit probe cannot separate two curves, probes at 1/4
// and 3/8 of a unit follow: two different lines share one point and two different circles (or a circle
// and a line) two, so three equal probes mean one line or one circle.
#include "relations/crossing/kg3_column_order.h"

#include <utility>

#include "relations/crossing/kg3_exact.h"

namespace {

// Where a probe lies: the abscissa axis (0: x, 1: y), the scaled abscissa and the scale.
struct Probe {
    int axis;
    Kg3Int128 xs;
    int scale;
};

// The probes of an axis class at coordinate c: 1/2 of a unit out, then 1/4 and 3/8, nearer the point.
Probe probeOf(int directionClass, std::int32_t c, int step)
{
    static constexpr int kNumerators[3] = {1, 1, 3};
    static constexpr int kScales[3] = {2, 4, 8};
    const int outward = (directionClass == 1 || directionClass == 3) ? 1 : -1;
    const int axis = (directionClass == 3 || directionClass == 7) ? 1 : 0;
    const int scale = kScales[step];
    return {axis, static_cast<Kg3Int128>(scale) * c + outward * kNumerators[step], scale};
}

// Which half of its circle an arc heading in an axis class lies on: +1 upper (or right), -1 lower (left).
int arcHalf(int directionClass, bool ccw)
{
    const bool positive = directionClass == 1 || directionClass == 7;
    return (positive == ccw) ? -1 : 1;
}

// The scaled ordinate of a curve on a probe: n / d for a segment (d > 0), centre + s sqrt(radicand) for
// an arc (radicand clamped at 0 where the probe misses the circle).
struct ProbeValue {
    bool arc = false;
    Kg3Int128 n = 0, d = 1;
    Kg3Int128 centre = 0, radicand = 0;
    int s = 1;
};

ProbeValue segmentValue(const Probe& probe, const Kg3Segment& segment)
{
    const auto pick = [&](const KgeoPoint& p, int axis) -> Kg3Int128 { return axis == 0 ? p.x : p.y; };
    const Kg3Int128 x0 = pick(segment.start, probe.axis), y0 = pick(segment.start, 1 - probe.axis);
    const Kg3Int128 x1 = pick(segment.end, probe.axis), y1 = pick(segment.end, 1 - probe.axis);
    ProbeValue v;
    v.n = probe.xs * (y1 - y0) + probe.scale * (y0 * x1 - x0 * y1);
    v.d = x1 - x0;
    if (v.d < 0) {
        v.n = -v.n;
        v.d = -v.d;
    }
    return v;
}

ProbeValue arcValue(const Probe& probe, const Kg3Arc& arc, int half)
{
    const Kg3IntCircle c(arc.circle);
    const Kg3Int128 halfScale = probe.scale / 2;
    const Kg3Int128 centreAlong = -halfScale * (probe.axis == 0 ? c.D : c.E);
    const Kg3Int128 centreAcross = -halfScale * (probe.axis == 0 ? c.E : c.D);
    const Kg3Int128 radius = halfScale * c.F;
    const Kg3Int128 offset = probe.xs - centreAlong;
    ProbeValue v;
    v.arc = true;
    v.centre = centreAcross;
    v.radicand = radius * radius - offset * offset;
    if (v.radicand < 0)
        v.radicand = 0;
    v.s = half;
    return v;
}

KgeoInterval intervalOf(const ProbeValue& v)
{
    if (!v.arc)
        return KgeoIntervalProduct(Kg3IntervalFrom128(v.n), Kg3IntervalFrom128(v.d).Reciprocal());
    const KgeoInterval root = Kg3IntervalFrom128(v.radicand).Sqrt();
    const KgeoInterval centre = Kg3IntervalFrom128(v.centre);
    return v.s > 0 ? KgeoIntervalSum(centre, root) : KgeoIntervalDifference(centre, root);
}

// Exact sign of a - b.
int compareValues(const ProbeValue& a, const ProbeValue& b)
{
    if (!a.arc && !b.arc)
        return Kg3Sign(a.n * b.d - b.n * a.d);
    const KgeoInterval ia = intervalOf(a), ib = intervalOf(b);
    if (ia.hi < ib.lo)
        return -1;
    if (ia.lo > ib.hi)
        return 1;
    if (a.arc && b.arc) {
        if (a.centre == b.centre && a.s == b.s && a.radicand == b.radicand)
            return 0;
        return KgeoExactCompare3(Kg3BigFrom128(a.centre), a.s, Kg3BigFrom128(a.radicand), Kg3BigFrom128(b.centre),
                                 b.s, Kg3BigFrom128(b.radicand));
    }
    if (!a.arc)   // n/d - (centre + s sqrt(R)) has the sign of n - d centre - s d sqrt(R)
        return KgeoExactCompare5(Kg3BigFrom128(a.n), Kg3BigFrom128(a.d), Kg3BigFrom128(b.centre), b.s,
                                 Kg3BigFrom128(b.radicand));
    return -KgeoExactCompare5(Kg3BigFrom128(b.n), Kg3BigFrom128(b.d), Kg3BigFrom128(a.centre), a.s,
                              Kg3BigFrom128(a.radicand));
}

// How a curve is seen on the probes of one class: its arc half (arcs only).
struct Oriented {
    const Kg3Curve* curve;
    int half;
};

ProbeValue valueOn(const Probe& probe, const Oriented& o)
{
    if (o.curve->IsKind(Kg3Curve::kArcKind))
        return arcValue(probe, static_cast<const Kg3Arc&>(*o.curve), o.half);
    return segmentValue(probe, static_cast<const Kg3Segment&>(*o.curve));
}

// Counter-clockwise order of the two crossings with one probe of the class.
int orderOnProbe(int directionClass, std::int32_t c, int step, const Oriented& a, const Oriented& b)
{
    const Probe probe = probeOf(directionClass, c, step);
    const int below = compareValues(valueOn(probe, a), valueOn(probe, b));
    return (directionClass == 1 || directionClass == 7) ? below : -below;
}

Oriented orientedFor(int directionClass, const Kg3Curve& curve, bool ccw)
{
    return {&curve, arcHalf(directionClass, ccw)};
}

bool isArc(const Kg3Curve& c) { return c.IsKind(Kg3Curve::kArcKind) != 0; }

// Order of two segments heading into one class by the turn between their directions (a first when b
// lies counter-clockwise of it); 0 for parallel segments. `flipA` and `flipB` reverse a direction.
int turnOrder(const Kg3Curve& a, bool flipA, const Kg3Curve& b, bool flipB)
{
    const auto direction = [](const Kg3Curve& c, bool flip, Kg3Int128* dx, Kg3Int128* dy) {
        const int sense = flip ? -1 : 1;
        *dx = sense * (static_cast<Kg3Int128>(c.end.x) - c.start.x);
        *dy = sense * (static_cast<Kg3Int128>(c.end.y) - c.start.y);
    };
    Kg3Int128 ax, ay, bx, by;
    direction(a, flipA, &ax, &ay);
    direction(b, flipB, &bx, &by);
    return -Kg3Sign(ax * by - ay * bx);
}

// The full order of two curves of one axis class: the half-unit probe; when the two cross exactly there,
// their order before that crossing (which rounds away from the point, ties going up): for segments the
// reverse of their turn, for anything with an arc the probes at 1/4 and 3/8 of a unit.
int orderInClass(int directionClass, std::int32_t c, const Oriented& a, const Oriented& b, bool flipA, bool flipB)
{
    const int first = orderOnProbe(directionClass, c, 0, a, b);
    if (first != 0)
        return first;
    if (!isArc(*a.curve) && !isArc(*b.curve))
        return -turnOrder(*a.curve, flipA, *b.curve, flipB);
    for (int step = 1; step < 3; ++step) {
        const int next = orderOnProbe(directionClass, c, step, a, b);
        if (next != 0)
            return next;
    }
    return 0;
}

// s(dx, dy) of the class table: +1 when the half-unit point (x + dx/2, y + dy/2) lies right of the
// segment's line taken from its left end to its right end, -1 left, 0 on it.
int halfPointSide(std::int32_t x, std::int32_t y, int dx, int dy, const Kg3Segment& s)
{
    const bool startLeft = s.start.x <= s.end.x;
    const KgeoPoint& l = startLeft ? s.start : s.end;
    const KgeoPoint& r = startLeft ? s.end : s.start;
    const Kg3Int128 lx = 2 * static_cast<Kg3Int128>(l.x), ly = 2 * static_cast<Kg3Int128>(l.y);
    const Kg3Int128 rx = 2 * static_cast<Kg3Int128>(r.x), ry = 2 * static_cast<Kg3Int128>(r.y);
    const Kg3Int128 px = 2 * static_cast<Kg3Int128>(x) + dx, py = 2 * static_cast<Kg3Int128>(y) + dy;
    return -Kg3Sign((rx - lx) * (py - ly) - (ry - ly) * (px - lx));
}

}  // namespace

int Kg3SegmentClass(std::int32_t x, std::int32_t y, const Kg3Segment& segment)
{
    const auto s = [&](int dx, int dy) { return halfPointSide(x, y, dx, dy, segment); };
    switch (segment.Octant()) {
    case 0: return 1;
    case 1: {
        const int v = s(1, 1);
        return v < 0 ? 1 : (v == 0 ? 2 : 3);
    }
    case 2: return 3;
    case 3: {
        const int v = s(-1, 1);
        if (v > 0)
            return 3;
        if (v == 0)
            return 4;
        return s(-1, -1) > 0 ? 5 : 6;
    }
    case 4: return 5;
    case 5: {
        const int v = s(-1, -1);
        return v > 0 ? 5 : (v == 0 ? 6 : 7);
    }
    case 6: return 7;
    default: {
        const int v = s(1, -1);
        if (v > 0)
            return 1;
        if (v == 0)
            return 0;
        return s(-1, -1) > 0 ? 7 : 6;
    }
    }
}

int Kg3ArcClass(std::int32_t x, std::int32_t y, const Kg3Arc& arc)
{
    const Kg3IntCircle c(arc.circle);
    // Doubled: the centre is (-D, -E) / 2, so x < cx is 2x < -D.
    const bool left = 2 * static_cast<std::int64_t>(x) < -c.D;
    const bool lower = 2 * static_cast<std::int64_t>(y) < -c.E;
    const int q = left ? (lower ? 1 : 7) : (lower ? 3 : 5);
    int sx = lower ? 1 : -1;
    int sy = left ? -1 : 1;
    if (!arc.ccw) {
        sx = -sx;
        sy = -sy;
    }
    const Kg3Int128 wx = 2 * static_cast<Kg3Int128>(x) + sx + c.D;
    const Kg3Int128 wy = 2 * static_cast<Kg3Int128>(y) + sy + c.E;
    const bool outside = wx * wx + wy * wy > static_cast<Kg3Int128>(c.F) * c.F;
    if (arc.ccw)
        return outside ? q : (q + 6) % 8;
    return outside ? (q + 2) % 8 : (q + 4) % 8;
}

int Kg3CurveClass(std::int32_t x, std::int32_t y, const Kg3Curve& curve)
{
    if (isArc(curve))
        return Kg3ArcClass(x, y, static_cast<const Kg3Arc&>(curve));
    return Kg3SegmentClass(x, y, static_cast<const Kg3Segment&>(curve));
}

int Kg3CompareOnProbe(std::int32_t c, int directionClass, const Kg3Curve& a, const Kg3Curve& b)
{
    if (directionClass % 2 == 0 || directionClass < 0 || directionClass > 7)
        return kKg3ImpossibleClass;
    const auto ccwOf = [](const Kg3Curve& k) { return isArc(k) && static_cast<const Kg3Arc&>(k).ccw; };
    return orderOnProbe(directionClass, c, 0, orientedFor(directionClass, a, ccwOf(a)),
                        orientedFor(directionClass, b, ccwOf(b)));
}

int Kg3CompareCurvesAtColumn(std::int32_t x, const Kg3Curve& a, const Kg3Curve& b)
{
    // Seen left to right: a curve running towards smaller x is taken reversed (an arc then turns the other
    // way round).
    const bool flipA = a.end.x < a.start.x, flipB = b.end.x < b.start.x;
    const auto ccwSeen = [](const Kg3Curve& k, bool flip) {
        return isArc(k) && (static_cast<const Kg3Arc&>(k).ccw != 0) != flip;
    };
    return orderInClass(1, x, orientedFor(1, a, ccwSeen(a, flipA)), orientedFor(1, b, ccwSeen(b, flipB)), flipA, flipB);
}

int Kg3CompareCurvesAtPoint(std::int32_t x, std::int32_t y, const Kg3Curve& a, const Kg3Curve& b)
{
    const int ca = Kg3CurveClass(x, y, a);
    const int cb = Kg3CurveClass(x, y, b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (ca % 2 == 0)   // only segments fall on the diagonals
        return turnOrder(a, false, b, false);
    const auto ccwOf = [](const Kg3Curve& k) { return isArc(k) && static_cast<const Kg3Arc&>(k).ccw; };
    const std::int32_t c = (ca == 1 || ca == 5) ? x : y;
    return orderInClass(ca, c, orientedFor(ca, a, ccwOf(a)), orientedFor(ca, b, ccwOf(b)), false, false);
}
