// Defaults of the figure interface and the generic point transforms that most figures use.
#include "geometry/kgeo_figure.h"

#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Rotation of one point by an exact multiple of 45 degrees (degrees45 = 1, 3, 5, 7), offsets in 64 bits.
KgeoPoint RotateOdd45(std::int64_t dx, std::int64_t dy, const KgeoPoint& c, int degrees)
{
    // At odd multiples of 45 degrees cos and sin are both plus or minus sqrt(1/2), so each
    // coordinate needs just one product. Offset (10, 0) turned by 45 gives sum = diff = 10 and
    // lands at (7, 7) from the centre.
    const double s = KgeoSqrtHalf;
    const double sum = static_cast<double>(dx + dy);
    const double diff = static_cast<double>(dx - dy);
    switch (degrees) {
    case 45: return {KgeoRound(c.x + diff * s), KgeoRound(c.y + sum * s)};
    case 135: return {KgeoRound(c.x - sum * s), KgeoRound(c.y + diff * s)};
    case 225: return {KgeoRound(c.x - diff * s), KgeoRound(c.y - sum * s)};
    default: return {KgeoRound(c.x + sum * s), KgeoRound(c.y - diff * s)};   // 315
    }
}

}  // namespace

void KgeoRotatePoints(KgeoPoint* points, int count, double angle, const KgeoPoint& c)
{
    const int degrees = KgeoClassifyAngle45(angle);
    if (degrees == 0)
        return;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    for (int i = 0; i < count; ++i) {
        KgeoPoint& p = points[i];
        // Both offsets are taken before p is overwritten, since each new coordinate may depend on
        // both old ones. A difference of two 32-bit coordinates can need 33 bits, hence the
        // widening.
        const std::int64_t dx = std::int64_t{p.x} - c.x;
        const std::int64_t dy = std::int64_t{p.y} - c.y;
        switch (degrees) {
        // A quarter turn takes (dx, dy) to (-dy, dx): the point (5, 0) about (2, 0) has offset (3,
        // 0) and becomes (2, 3).
        case 90: p = {KgeoClamp32(c.x - dy), KgeoClamp32(c.y + dx)}; break;
        case 180: p = {KgeoClamp32(2 * std::int64_t{c.x} - p.x), KgeoClamp32(2 * std::int64_t{c.y} - p.y)}; break;
        case 270: p = {KgeoClamp32(c.x + dy), KgeoClamp32(c.y - dx)}; break;
        case 45: case 135: case 225: case 315: p = RotateOdd45(dx, dy, c, degrees); break;
        default: {
            const double fx = static_cast<double>(dx);
            const double fy = static_cast<double>(dy);
            p = {KgeoRound(c.x + cs * fx - sn * fy), KgeoRound(c.y + cs * fy + sn * fx)};
        }
        }
    }
}

void KgeoScalePoints(KgeoPoint* points, int count, double factor, const KgeoPoint& c)
{
    for (int i = 0; i < count; ++i) {
        KgeoPoint& p = points[i];
        // Converting to double before subtracting keeps far-apart coordinates from overflowing.
        // Each call rounds, so scaling is not reversible: 5 about 0 by 0.5 gives 3, and by 2 again
        // gives 6.
        p.x = KgeoRound(c.x + factor * (static_cast<double>(p.x) - c.x));
        p.y = KgeoRound(c.y + factor * (static_cast<double>(p.y) - c.y));
    }
}

void KgeoMovePoints(KgeoPoint* points, int count, const KgeoPoint& offset)
{
    for (int i = 0; i < count; ++i)
        points[i] += offset;
}

// Each flag changes its own coordinate: mirrorX with c.x = 10 takes x = 3 to 17 and leaves y
// alone. The doubling is done in 64 bits because 2 * c.x may not fit in 32.
void KgeoMirrorPoints(KgeoPoint* points, int count, const KgeoPoint& c, bool mirrorX, bool mirrorY)
{
    for (int i = 0; i < count; ++i) {
        KgeoPoint& p = points[i];
        if (mirrorX)
            p.x = KgeoClamp32(2 * std::int64_t{c.x} - p.x);
        if (mirrorY)
            p.y = KgeoClamp32(2 * std::int64_t{c.y} - p.y);
    }
}

void KgeoMirrorLineAffine(KgeoAffine* out, const KgeoPoint& a, const KgeoPoint& b)
{
    out->Reset();
    const KgeoLineEqu line(a, b);
    const KgeoLineEqu xAxis(KgeoPoint{0, 0}, KgeoPoint{0x7fffffff, 0});
    KgeoPoint crossing{0, 0};
    // The mirror is built as a chain whose order matters: move the crossing to the origin, turn
    // the line onto the x axis, flip y, then undo the turn and the move. For the line x = 2, the
    // point (5, 1) goes to (3, 1), (1, -3), (1, 3), (-3, 1) and finally (-1, 1).
    if (line.IntersectionPoint(xAxis, &crossing)) {
        // Swapping a and b changes theta by a half turn, which gives the same mirror.
        const double theta = KgeoEVector(b - a).AsPoint().Angle();
        out->MoveX(KgeoClamp32(-std::int64_t{crossing.x}));   // a crossing at INT32_MIN must not overflow
        out->Rotate(-theta);
        out->MirrorYReal(0.0);
        out->Rotate(theta);
        out->MoveX(crossing.x);
    } else {
        // Without a crossing the line is taken as parallel to the x axis, so a.y alone places it.
        out->MirrorYReal(a.y);
    }
}

KgeoFigure::~KgeoFigure() = default;

int KgeoFigure::Rotate(double angle, const KgeoPoint& centre)
{
    // The points are changed in place through a pointer from Points() with its const cast away, so
    // a derived class must return its own writable storage there. A figure that exposes no points
    // answers 0 and stays as it was.
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    KgeoRotatePoints(points, count, angle, centre);
    return 1;
}

// MirrorLine reaches the figure solely through this call, so a class that is to be mirrored about
// a line has to override it.
void KgeoFigure::Transform(const KgeoAffine&) {}

int KgeoFigure::Move(const KgeoPoint& offset)
{
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    KgeoMovePoints(points, count, offset);
    return 1;
}

int KgeoFigure::MoveTo(const KgeoPoint& target)
{
    KgeoPoint reference{0, 0};
    // The shift goes through the virtual Move, so a class that overrides Move is also served here.
    // A reference at (3, 4) and a target of (10, 10) give the offset (7, 6).
    ReferencePoint(&reference);
    return Move(target - reference);
}

int KgeoFigure::MirrorPoint(const KgeoPoint& c)
{
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    // Mirroring both coordinates equals a half turn about c.
    KgeoMirrorPoints(points, count, c, true, true);
    return 1;
}

int KgeoFigure::MirrorX(const KgeoPoint& c)
{
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    KgeoMirrorPoints(points, count, c, true, false);
    return 1;
}

int KgeoFigure::MirrorY(const KgeoPoint& c)
{
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    KgeoMirrorPoints(points, count, c, false, true);
    return 1;
}

int KgeoFigure::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    // Equal points define no line, and KgeoMirrorLineAffine needs a direction from b - a.
    if (a == b)
        return 0;
    KgeoAffine record;
    KgeoMirrorLineAffine(&record, a, b);
    Transform(record);
    return 1;
}

int KgeoFigure::Scale(double factor, const KgeoPoint& centre)
{
    KgeoPoint* points = EditablePoints();
    const int count = PointCount();
    if (!points || count < 1)
        return 0;
    KgeoScalePoints(points, count, factor, centre);
    return 1;
}

KgeoFigure* KgeoFigure::Clone() const { return nullptr; }
KgeoFigure* KgeoFigure::CopyInto(KgeoFigureStore&) const { return nullptr; }
double KgeoFigure::Area() const { return 0.0; }
int KgeoFigure::Length() const { return 0; }
int KgeoFigure::ContainsPolyline(const KgeoPoint*, int) const { return 0; }
int KgeoFigure::ContainsPoint(const KgeoPoint&) const { return 0; }
int KgeoFigure::DistanceToPolyline(const KgeoPoint*, int) const { return KgeoNoDistance; }
int KgeoFigure::DistanceToPoint(const KgeoPoint&) const { return KgeoNoDistance; }

int KgeoFigure::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    // With no points the pair is left untouched, so a caller must not rely on its contents then.
    if (points && count > 0) {
        pair->SetFirst(points[0]);
        pair->SetSecond(points[0]);
    }
    return KgeoNoDistance;
}

// The point handed back is merely p itself; the returned KgeoNoDistance tells a caller that
// nothing was measured.
int KgeoFigure::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    *nearest = p;
    return KgeoNoDistance;
}

int KgeoFigure::IsDegenerate() const { return 1; }
int KgeoFigure::IsEqual(const KgeoFigure&) const { return 0; }
int KgeoFigure::TypeCode() const { return KgeoTypeFigure; }
// Override Alloc, Realloc and Free together, because a block must be grown and freed by the heap
// it came from. When realloc fails it returns null and the old block remains allocated.
void* KgeoFigure::Alloc(std::size_t size) const { return std::malloc(size); }
void* KgeoFigure::Realloc(void* block, std::size_t size) const { return std::realloc(block, size); }
void KgeoFigure::Free(void* block) const { std::free(block); }
int KgeoFigure::PointCount() const { return 0; }
const KgeoPoint* KgeoFigure::Points() const { return nullptr; }

KgeoFigure& KgeoFigure::operator+=(const KgeoPoint& v)
{
    Move(v);
    return *this;
}

KgeoFigure& KgeoFigure::operator-=(const KgeoPoint& v)
{
    Move(KgeoPoint{0, 0} - v);
    return *this;
}

int KgeoReturnIntMax() { return KgeoNoDistance; }

// Lets a class answer DistanceToPoint from its NearestToPoint, discarding the point found. That
// NearestToPoint must not itself call DistanceToPoint, or the two would recurse without end.
int KgeoDistanceViaNearest(const KgeoFigure& figure, const KgeoPoint& p)
{
    KgeoPoint scratch{0, 0};
    return figure.NearestToPoint(p, &scratch);
}

int KgeoDistanceToPolylineViaNearest(const KgeoFigure& figure, const KgeoPoint* points, int count)
{
    // The pair is required by the call but dropped; the same ban on calling back applies to
    // NearestToPolyline and DistanceToPolyline.
    KgeoBoxRep scratch;
    return figure.NearestToPolyline(points, count, &scratch);
}
