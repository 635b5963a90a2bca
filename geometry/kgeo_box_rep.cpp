// Operations of the plain box record.
#include "geometry/kgeo_box_rep.h"

#include <algorithm>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_tolerance.h"

KgeoBoxRep& KgeoBoxRep::SetByCentre(const KgeoPoint& centre, std::int32_t w, std::int32_t h)
{
    x1 = KgeoClamp32(std::int64_t{centre.x} - (w >> 1));
    x2 = KgeoClamp32(std::int64_t{centre.x} + (w >> 1));
    y1 = KgeoClamp32(std::int64_t{centre.y} - (h >> 1));
    y2 = KgeoClamp32(std::int64_t{centre.y} + (h >> 1));
    return *this;
}

KgeoBoxRep& KgeoBoxRep::SetByOrigin(std::int32_t w, std::int32_t h, const KgeoPoint& origin)
{
    x1 = origin.x;
    y1 = origin.y;
    x2 = KgeoClamp32(std::int64_t{origin.x} + w);
    y2 = KgeoClamp32(std::int64_t{origin.y} + h);
    return *this;
}

KgeoBoxRep& KgeoBoxRep::SetSize(std::int32_t w, std::int32_t h)
{
    x1 = 0;
    y1 = 0;
    x2 = w;
    y2 = h;
    return *this;
}

KgeoBoxRep& KgeoBoxRep::SetCorners(const KgeoPoint& p1, const KgeoPoint& p2)
{
    return SetCoords(p1.x, p1.y, p2.x, p2.y);
}

KgeoBoxRep& KgeoBoxRep::SetCoords(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2)
{
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
    return Sort();
}

KgeoBoxRep& KgeoBoxRep::Sort()
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return *this;
}

KgeoBoxRep& KgeoBoxRep::Expand(std::int32_t margin)
{
    x1 = KgeoClamp32(std::int64_t{x1} - margin);
    y1 = KgeoClamp32(std::int64_t{y1} - margin);
    x2 = KgeoClamp32(std::int64_t{x2} + margin);
    y2 = KgeoClamp32(std::int64_t{y2} + margin);
    return Sort();
}

void KgeoBoxRep::SetX1(std::int32_t v)
{
    if (v > x2) {
        x1 = x2;
        x2 = v;
    } else {
        x1 = v;
    }
}

void KgeoBoxRep::SetY1(std::int32_t v)
{
    if (v > y2) {
        y1 = y2;
        y2 = v;
    } else {
        y1 = v;
    }
}

void KgeoBoxRep::SetX2(std::int32_t v)
{
    if (v < x1) {
        x2 = x1;
        x1 = v;
    } else {
        x2 = v;
    }
}

void KgeoBoxRep::SetY2(std::int32_t v)
{
    if (v < y1) {
        y2 = y1;
        y1 = v;
    } else {
        y2 = v;
    }
}

KgeoPoint KgeoBoxRep::Centre() const
{
    return {static_cast<std::int32_t>((std::int64_t{x1} + x2) >> 1),
            static_cast<std::int32_t>((std::int64_t{y1} + y2) >> 1)};
}

void KgeoBoxRep::Corners(KgeoPoint out[4]) const
{
    out[0] = {x1, y1};
    out[1] = {x1, y2};
    out[2] = {x2, y2};
    out[3] = {x2, y1};
}

int KgeoBoxRep::ContainsPoint(const KgeoPoint& p) const
{
    const std::int64_t t = KgeoGetTolerance();
    return x1 - t <= p.x && p.x <= x2 + t && y1 - t <= p.y && p.y <= y2 + t ? 1 : 0;
}

int KgeoBoxRep::EnclosesPoint(const KgeoPoint& p) const
{
    return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2 ? 1 : 0;
}

int KgeoBoxRep::EnclosesBox(const KgeoBoxRep& o) const
{
    return x1 <= o.x1 && o.x2 <= x2 && y1 <= o.y1 && o.y2 <= y2 ? 1 : 0;
}

void KgeoBoxRep::IncludePoint(const KgeoPoint& p)
{
    if (p.x < x1)
        x1 = p.x;
    else if (p.x > x2)
        x2 = p.x;
    if (p.y < y1)
        y1 = p.y;
    else if (p.y > y2)
        y2 = p.y;
}

KgeoBoxRep KgeoBoxRep::Union(const KgeoBoxRep& o) const
{
    KgeoBoxRep r;
    r.SetCoords(std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2));
    return r;
}

int KgeoBoxRep::HasExtent() const
{
    return x1 != x2 || y1 != y2 ? 1 : 0;
}
