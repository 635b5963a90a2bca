// The box figure: construction, sorting transforms, measures and box algebra.
#include "geometry/kgeo_box.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

KgeoBox::KgeoBox(const KgeoPoint& centre, std::int32_t width, std::int32_t height)
{
    Set(KgeoBoxRep().SetByCentre(centre, width, height));
}

KgeoBox::KgeoBox(std::int32_t width, std::int32_t height, const KgeoPoint& origin)
{
    Set(KgeoBoxRep().SetByOrigin(width, height, origin));
}

KgeoBox::KgeoBox(std::int32_t width, std::int32_t height)
{
    Set(KgeoBoxRep().SetSize(width, height));
}

KgeoBox::KgeoBox(const KgeoBoxRep& rep)
{
    Set(rep);
}

KgeoBox::KgeoBox(const KgeoPoint& p1, const KgeoPoint& p2)
{
    Set(KgeoBoxRep().SetCorners(p1, p2));
}

KgeoBox::KgeoBox(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2)
{
    Set(KgeoBoxRep().SetCoords(ax1, ay1, ax2, ay2));
}

KgeoBox& KgeoBox::operator=(const KgeoBox& other)
{
    Set(other.Rep());
    return *this;
}

void KgeoBox::Set(const KgeoBoxRep& rep)
{
    x1 = rep.x1;
    y1 = rep.y1;
    x2 = rep.x2;
    y2 = rep.y2;
}

void KgeoBox::Sort()
{
    KgeoBoxRep r = Rep();
    Set(r.Sort());
}

int KgeoBox::Rotate(double angle, const KgeoPoint& centre)
{
    KgeoFigure::Rotate(angle, centre);
    Sort();
    return 1;
}

void KgeoBox::Transform(const KgeoAffine& t)
{
    KgeoBoxRep r;
    Set(*KgeoTransformBox(&r, t, Rep()));
}

int KgeoBox::MirrorPoint(const KgeoPoint& c)
{
    KgeoFigure::MirrorPoint(c);
    Sort();
    return 1;
}

int KgeoBox::MirrorX(const KgeoPoint& c)
{
    KgeoFigure::MirrorX(c);
    Sort();
    return 1;
}

int KgeoBox::MirrorY(const KgeoPoint& c)
{
    KgeoFigure::MirrorY(c);
    Sort();
    return 1;
}

KgeoPoint* KgeoBox::ReferencePoint(KgeoPoint* out) const
{
    *out = {static_cast<std::int32_t>(x1 + ((std::int64_t{x2} - x1) >> 1)),
            static_cast<std::int32_t>(y1 + ((std::int64_t{y2} - y1) >> 1))};
    return out;
}

KgeoBoxRep* KgeoBox::BoundingBox(KgeoBoxRep* out) const
{
    out->SetCoords(x1, y1, x2, y2);
    return out;
}

KgeoFigure* KgeoBox::Clone() const { return new KgeoBox(*this); }

double KgeoBox::Area() const
{
    return static_cast<double>(std::int64_t{y2} - y1) * static_cast<double>(std::int64_t{x2} - x1);
}

int KgeoBox::Length() const
{
    return KgeoClamp32(2 * ((std::int64_t{x2} - x1) + (std::int64_t{y2} - y1)));
}

int KgeoBox::ContainsPolyline(const KgeoPoint* points, int count) const
{
    for (int i = count - 1; i >= 0; --i) {
        if (!KgeoBox::ContainsPoint(points[i]))
            return 0;
    }
    return 1;
}

int KgeoBox::ContainsPoint(const KgeoPoint& p) const
{
    return Rep().ContainsPoint(p);
}

int KgeoBox::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoBox::DistanceToPoint(const KgeoPoint& p) const
{
    const bool withinX = x1 <= p.x && p.x <= x2;
    const bool withinY = y1 <= p.y && p.y <= y2;
    if (withinX && withinY)
        return 0;
    if (withinY)
        return KgeoClamp32(p.x < x1 ? std::int64_t{x1} - p.x : std::int64_t{p.x} - x2);
    if (withinX)
        return KgeoClamp32(p.y < y1 ? std::int64_t{y1} - p.y : std::int64_t{p.y} - y2);
    const KgeoPoint corner{p.x < x1 ? x1 : x2, p.y < y1 ? y1 : y2};
    return KgeoRound(KgeoRealPoint(p).DistanceToPoint(corner));
}

int KgeoBox::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    *nearest = {std::clamp(p.x, std::min(x1, x2), std::max(x1, x2)),
                std::clamp(p.y, std::min(y1, y2), std::max(y1, y2))};
    return KgeoBox::DistanceToPoint(p);
}

int KgeoBox::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (!points || count < 1)
        return KgeoNoDistance;
    if (KgeoBox::ContainsPoint(points[0])) {
        pair->SetFirst(points[0]);
        pair->SetSecond(points[0]);
        return 0;
    }
    KgeoPoint c[4];
    Corners(c);
    int best = KgeoNoDistance;
    for (int i = 0; i < 4; ++i) {
        const KgeoLine edge(c[(i + 3) % 4], c[i]);
        KgeoBoxRep edgePair;
        const int d = edge.NearestToPolyline(points, count, &edgePair);
        if (d < best) {
            best = d;
            *pair = edgePair;
        }
        if (d == 0)
            break;
    }
    return best;
}

int KgeoBox::IsDegenerate() const { return x1 == x2 && y1 == y2 ? 1 : 0; }

int KgeoBox::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    return *this == static_cast<const KgeoBox&>(other) ? 1 : 0;
}

int KgeoBox::TypeCode() const { return KgeoTypeBox; }
int KgeoBox::PointCount() const { return 2; }
const KgeoPoint* KgeoBox::Points() const { return corner; }

void KgeoBox::Expand(std::int32_t margin)
{
    KgeoBoxRep r = Rep();
    Set(r.Expand(margin));
}

void KgeoBox::SetX1(std::int32_t v) { KgeoBoxRep r = Rep(); r.SetX1(v); Set(r); }
void KgeoBox::SetY1(std::int32_t v) { KgeoBoxRep r = Rep(); r.SetY1(v); Set(r); }
void KgeoBox::SetX2(std::int32_t v) { KgeoBoxRep r = Rep(); r.SetX2(v); Set(r); }
void KgeoBox::SetY2(std::int32_t v) { KgeoBoxRep r = Rep(); r.SetY2(v); Set(r); }

namespace {

// One axis of SetWidth / SetHeight: keep the upper side, the centre, or the lower side.
void SetExtent(std::int32_t* lo, std::int32_t* hi, std::int32_t size, bool keepHigh, bool keepCentre)
{
    if (keepHigh) {
        *lo = KgeoClamp32(std::int64_t{*hi} - size);
    } else if (keepCentre) {
        const std::int64_t d = (std::int64_t{size} + *lo - *hi) >> 1;
        *hi = KgeoClamp32(*hi + d);
        *lo = KgeoClamp32(std::int64_t{*hi} - size);
    } else {
        *hi = KgeoClamp32(std::int64_t{*lo} + size);
    }
}

}  // namespace

void KgeoBox::SetWidth(std::int32_t width, int anchor)
{
    SetExtent(&x1, &x2, width, anchor & 2, anchor & 1);
}

void KgeoBox::SetHeight(std::int32_t height, int anchor)
{
    SetExtent(&y1, &y2, height, anchor & 8, anchor & 4);
}

void KgeoBox::Corners(KgeoPoint out[4]) const
{
    Rep().Corners(out);
}

int KgeoBox::Overlaps(const KgeoBox& o) const
{
    return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2 ? 1 : 0;
}

int KgeoBox::OutCode(const KgeoPoint& p) const
{
    int code = 0;
    if (p.y > y2)
        code |= 1;
    if (p.y < y1)
        code |= 2;
    if (p.x < x1)
        code |= 4;
    if (p.x > x2)
        code |= 8;
    return code;
}

int KgeoBox::BoxOutCode(const KgeoBox& o) const
{
    int code = 0;
    if (x2 < o.x1)
        code |= 8;
    else if (o.x2 < x1)
        code |= 4;
    if (y2 < o.y1)
        code |= 1;
    else if (o.y2 < y1)
        code |= 2;
    return code;
}

int KgeoBox::ContainsBox(const KgeoBox& o) const
{
    const std::int64_t t = KgeoGetTolerance();
    return x1 - t <= o.x1 && o.x2 <= x2 + t && y1 - t <= o.y1 && o.y2 <= y2 + t ? 1 : 0;
}

int KgeoBox::EnclosesBox(const KgeoBox& o) const
{
    return Rep().EnclosesBox(o.Rep());
}

void KgeoBox::Include(const KgeoBox& o)
{
    KgeoBoxRep r = Rep();
    r.Include(o.Rep());
    Set(r);
}

KgeoBox KgeoBox::operator|(const KgeoBox& o) const
{
    return KgeoBox(Rep().Union(o.Rep()));
}

KgeoBox KgeoBox::Intersect(const KgeoBox& o) const
{
    if (BoxOutCode(o) != 0) {
        KgeoPostWarning(KgeoStatusBoxesApart);
        return KgeoBox();
    }
    return KgeoBox(std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2));
}

KgeoBox KgeoBox::operator+(const KgeoPoint& v) const
{
    KgeoBox b(*this);
    b.Move(v);
    return b;
}

KgeoBox KgeoBox::operator-(const KgeoPoint& v) const
{
    KgeoBox b(*this);
    b.Move(KgeoPoint{0, 0} - v);
    return b;
}

bool KgeoBox::operator==(const KgeoBox& o) const
{
    return KgeoIsSamePoint(corner[0], o.corner[0]) && KgeoIsSamePoint(corner[1], o.corner[1]);
}

int KgeoBox::HasExtent() const { return Rep().HasExtent(); }

KgeoBox KgeoBox::RotatedBoundingBox(double angle, const KgeoPoint& centre) const
{
    KgeoPoint c[4];
    Corners(c);
    KgeoRotatePoints(c, 4, angle, centre);
    KgeoBoxRep r;
    r.SetCorners(c[0], c[0]);
    for (const KgeoPoint& p : c)
        r.IncludePoint(p);
    return KgeoBox(r);
}
