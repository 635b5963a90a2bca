// KgeoPolyline: the open chain of segments of a point list, with its nearest points.
#pragma once

#include "geometry/kgeo_poly_points.h"

// KgeoPolyline (type code 9): the open chain of segments between consecutive points.
class KgeoPolyline : public KgeoPolyPoints {
public:
    KgeoPolyline() = default;
    KgeoPolyline(const KgeoPoint* points, int count) : KgeoPolyPoints(points, count) {}
    explicit KgeoPolyline(const KgeoPolyPoints& list) : KgeoPolyPoints(list) {}

    KgeoFigure* Clone() const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;
};
