// The line figure: transforms, measures and the side, offset, foot and crossing helpers.
#include "geometry/kgeo_line.h"

#include <atomic>
#include <cmath>

#include "foundation/k_config.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

// Implements the segment figure: moving it, measuring it, and locating points relative to it. Most
// of the geometry works on doubles taken from the integer ends and rounds once when a point or
// length is handed back. Containment and crossings are delegated to a KgeoLineEqu built from the
// two ends for each call, so nothing needs refreshing when an end changes. ProjectionZone decides
// which formula RealDistance uses, and DirectionVector feeds the two points beyond the ends. The
// horizontal and vertical tests share a process-wide switch that is read on first use.
void KgeoLine::Transform(const KgeoAffine& t)
{
    t.Apply(&start, start);
    t.Apply(&end, end);
}

// The sum is formed in 64 bits because two 32-bit coordinates can overflow. The shift rounds down
// rather than towards zero, so ends at -3 and 0 give -2.
KgeoPoint* KgeoLine::ReferencePoint(KgeoPoint* out) const
{
    *out = {static_cast<std::int32_t>((std::int64_t{start.x} + end.x) >> 1),
            static_cast<std::int32_t>((std::int64_t{start.y} + end.y) >> 1)};
    return out;
}

KgeoBoxRep* KgeoLine::BoundingBox(KgeoBoxRep* out) const
{
    out->SetCorners(start, end);
    return out;
}

// The caller owns the copy. A derived class that does not override this would be cloned as a bare
// KgeoLine.
KgeoFigure* KgeoLine::Clone() const { return new KgeoLine(*this); }

double KgeoLine::RealLength() const { return KgeoDistance(start, end); }

int KgeoLine::Length() const { return KgeoRound(RealLength()); }

// Each vertex is tested against the infinite line, so points beyond the ends are accepted too. An
// empty list answers 1.
int KgeoLine::ContainsPolyline(const KgeoPoint* points, int count) const
{
    for (int i = count - 1; i >= 0; --i) {
        if (!ContainsPoint(points[i]))
            return 0;
    }
    return 1;
}

int KgeoLine::ContainsPoint(const KgeoPoint& p) const
{
    return KgeoLineEqu(start, end).LineContains(p);
}

int KgeoLine::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoRound(RealDistance(KgeoRealPoint(p)));
}

int KgeoLine::IsEqual(const KgeoFigure& other) const
{
    // The type codes must match before the static_cast below, since other may be any figure.
    if (other.TypeCode() != TypeCode())
        return 0;
    return *this == static_cast<const KgeoLine&>(other) ? 1 : 0;
}

int KgeoLine::TypeCode() const { return KgeoTypeLine; }
int KgeoLine::PointCount() const { return 2; }
const KgeoPoint* KgeoLine::Points() const { return &start; }

// Direction counts: the same segment with its ends swapped is unequal unless the ends lie within t
// of each other. Being a tolerance test it is not transitive, so it cannot serve as a key for
// sorting or hashing.
bool KgeoLine::operator==(const KgeoLine& other) const
{
    const int t = KgeoGetTolerance();
    return start.IsNear(other.start, t) && end.IsNear(other.end, t);
}

void KgeoLine::Translate(const KgeoPoint& v)
{
    start += v;
    end += v;
}

void KgeoMoveHorizontalSpan(KgeoLine* line, const KgeoPoint& v)
{
    line->start.x = KgeoClamp32(std::int64_t{line->start.x} + v.x);
    line->end.x = KgeoClamp32(std::int64_t{line->end.x} + v.x);
    line->start.y = KgeoClamp32(std::int64_t{line->start.y} + v.y);
}

int KgeoLine::Side(const KgeoPoint& p) const
{
    // (start - p) x (end - p)
    const double ax = static_cast<double>(start.x) - p.x, ay = static_cast<double>(start.y) - p.y;
    const double bx = static_cast<double>(end.x) - p.x, by = static_cast<double>(end.y) - p.y;
    const double cross = ax * by - ay * bx;
    // The cross product is twice the area of the triangle p, start, end, so the tolerance limits
    // an area and not a distance. The longer the line, the closer p must be to get 2. For (0, 0)
    // to (10, 0) and p = (5, 5) the value is 50, which answers 0, left.
    if (KgeoIsZeroDouble(cross))
        return 2;
    return cross > 0.0 ? 0 : 1;
}

int KgeoLine::TurnOf(const KgeoLine& other) const
{
    const double theta = KgeoAtan2(Dy(), Dx());
    // This is the length of other measured perpendicular to this line, so a short other line can
    // count as parallel at a steeper angle than a long one.
    const double across = other.Dy() * std::cos(theta) - other.Dx() * std::sin(theta);
    if (KgeoIsZeroDouble(across))
        return -1;
    return across < 0.0 ? 1 : 0;
}

int KgeoLine::Offset(double d, int side)
{
    const double length = RealLength();
    if (KgeoIsZeroDouble(length))
        return 0;
    const double k = d / length;
    // The left normal (-Dy, Dx) is scaled to length d. For (0, 0) to (30, 40) and d = 5, k is 0.1
    // and v is (-4, 3); side 1 gives (4, -3).
    KgeoPoint v{KgeoRound(-Dy() * k), KgeoRound(Dx() * k)};
    if (side != 0)
        v = {KgeoRound(Dy() * k), KgeoRound(-Dx() * k)};
    // Both ends move by the same rounded vector, so the line keeps its exact length and direction.
    Translate(v);
    return 1;
}

void KgeoLine::WideOutline(std::int32_t width, KgeoPoint out[4]) const
{
    KgeoLine a(*this);
    KgeoLine b(*this);
    // The halving is an integer division: a width of 5 moves each copy by 2. For a line too short
    // to offset both copies stay put and the outline collapses onto the line.
    a.Offset(width / 2, 0);
    b.Offset(width / 2, 1);
    out[0] = a.start;
    out[1] = a.end;
    out[2] = b.end;
    out[3] = b.start;
}

void KgeoLine::Foot(KgeoPoint* out, const KgeoPoint& p) const
{
    const double dx = Dx();
    const double dy = Dy();
    // Without a direction the foot is p itself, not the start point.
    if (dx == 0.0 && dy == 0.0) {
        *out = p;
    } else if (dx == 0.0) {
        *out = {start.x, p.y};
    } else if (dy == 0.0) {
        *out = {p.x, start.y};
    } else {
        const double q = dx * dx + dy * dy;
        // The coordinates are copied before out is written, so out may point to p or to an end of
        // the line. For (0, 0) to (10, 10) and p = (10, 0), q is 200 and both coordinates come to
        // 1000 / 200 = 5.
        const double px = p.x, py = p.y, x1 = start.x, y1 = start.y;
        out->x = KgeoRound((dx * dy * (py - y1) + dx * dx * px + dy * dy * x1) / q);
        out->y = KgeoRound((dx * dy * (px - x1) + dy * dy * py + dx * dx * y1) / q);
    }
}

void KgeoLine::DirectionVector(KgeoPoint* out, double length) const
{
    const double l = RealLength();
    if (l == 0.0) {
        *out = {0, 0};
        return;
    }
    *out = {KgeoRound(length * Dx() / l), KgeoRound(length * Dy() / l)};
}

void KgeoLine::PointBeforeStart(KgeoPoint* out, double d) const
{
    KgeoPoint v{0, 0};
    DirectionVector(&v, d);
    *out = start - v;
}

void KgeoLine::PointAfterEnd(KgeoPoint* out, double d) const
{
    KgeoPoint v{0, 0};
    DirectionVector(&v, d);
    *out = end + v;
}

int KgeoLine::ProjectionZone(const KgeoRealPoint& p) const
{
    const double x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    if (x1 == x2 && y1 == y2)
        return -1;
    // The comparisons are strict, so a point level with either end belongs to zone 1.
    if (x1 == x2 || y1 == y2) {
        // Axis-parallel: compare along the running axis in the direction of the line.
        const double a = x1 == x2 ? y1 : x1;
        const double b = x1 == x2 ? y2 : x2;
        const double v = x1 == x2 ? p.y : p.x;
        if (a < b)
            return v < a ? 0 : (v > b ? 2 : 1);
        return v > a ? 0 : (v < b ? 2 : 1);
    }
    // Both dot products use the vector from end to start. For (0, 0) to (10, 10), p = (-1, 0)
    // gives 10 here and zone 0, while p = (11, 10) gives -10 in the next test and zone 2.
    if ((x1 - x2) * (p.x - x1) + (y1 - y2) * (p.y - y1) > 0.0)
        return 0;
    if ((x1 - x2) * (p.x - x2) + (y1 - y2) * (p.y - y2) < 0.0)
        return 2;
    return 1;
}

int KgeoLine::ProjectsInside(const KgeoPoint& p) const
{
    return ProjectionZone(KgeoRealPoint(p)) == 1 ? 1 : 0;
}

double KgeoLine::RealDistance(const KgeoRealPoint& p) const
{
    // Only zone 1 divides by the length. A zero-length line has zone -1 and takes the default
    // branch, the distance to its single point.
    switch (ProjectionZone(p)) {
    case 1: {
        const double cross = KgeoRealCrossProduct(KgeoRealPoint(start), KgeoRealPoint(end), p);
        return std::fabs(cross) / RealLength();
    }
    case 0: return p.DistanceToPoint(start);
    default: return p.DistanceToPoint(end);
    }
}

int KgeoLine::IntersectParams(const KgeoLine& other, double* s, double* u) const
{
    return KgeoLineEqu(start, end).IntersectParams(KgeoLineEqu(other.start, other.end), s, u);
}

int KgeoLine::SegmentContains(const KgeoPoint& p, int* atEnd) const
{
    return KgeoLineEqu(start, end).SegmentContains(p, atEnd);
}

int KgeoLine::CrossPoint(const KgeoLine& other, KgeoPoint* out, int unbounded) const
{
    double s = 0.0;
    double u = 0.0;
    // IntersectParams must run first because it fills s and u for the range checks. On failure out
    // is left unchanged.
    if (!IntersectParams(other, &s, &u) || (!unbounded && (s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0))) {
        KgeoPostError(KgeoStatusNoCrossing);
        return 0;
    }
    *out = KgeoLineEqu(start, end).RoundedPointAt(s);
    return 1;
}

namespace {

// The precision switch of the horizontal and vertical tests: -1 unread, 0 exact, 1 within the tolerance.
std::atomic<int> g_linePrecision{-1};   // read on first use, from any thread

bool CompareWithinTolerance()
{
    int precision = g_linePrecision.load(std::memory_order_relaxed);
    if (precision < 0) {
        const char* value = KGetConfigVar("KHB_LINE_HORV_PRECISION");
        // Any non-empty value switches the tolerance on, even "0". Relaxed ordering is enough
        // because no other data depends on the switch; threads that race here merely repeat the
        // read.
        precision = value && *value ? 1 : 0;
        g_linePrecision.store(precision, std::memory_order_relaxed);
    }
    return precision == 1;
}

bool SameCoordinate(std::int32_t a, std::int32_t b)
{
    return CompareWithinTolerance() ? KgeoCompare(a, b) == 0 : a == b;
}

}  // namespace

void KgeoForgetLinePrecisionSwitch()
{
    g_linePrecision = -1;
}

// A zero-length line answers 1, as both coordinates match.
int KgeoLine::IsHorizontalOrVertical() const
{
    return SameCoordinate(start.x, end.x) || SameCoordinate(start.y, end.y) ? 1 : 0;
}

int KgeoLine::IsHorizontal() const
{
    return SameCoordinate(start.y, end.y) ? 1 : 0;
}
