// The distance and nearest-point operations of the board surface (and of the surface views, mesh planes
// and layout surfaces that inherit them). They work on the surface as drawn with its pen
// (KpatPenSurface): a point that lies in a window is measured to that window's rim, any other point
// to the outline (0 and the point itself inside it). A polyline is placed by its first point alone.
#include "pattern/kpat_surface.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::WindowHolding;

int KpatSurface::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const KpatPenSurface resolved(*this);
    const KpatSurface& s = resolved.Get();
    if (const KpatWindow* w = WindowHolding(s, p))
        return KpatOutlineView(*w).NearestOutlinePoint(p, nearest);
    return KpatOutlineView(s).NearestToPoint(p, nearest);
}

int KpatSurface::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (points == nullptr || count <= 0)
        return KgeoNoDistance;
    const KpatPenSurface resolved(*this);
    const KpatSurface& s = resolved.Get();
    if (const KpatWindow* w = WindowHolding(s, points[0]))
        return KpatOutlineView(*w).NearestOutlinePair(points, count, pair);
    return KpatOutlineView(s).NearestToPolyline(points, count, pair);
}

int KpatSurface::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoPoint nearest = p;
    return NearestToPoint(p, &nearest);
}

int KpatSurface::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}
