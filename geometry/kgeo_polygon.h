// KgeoPolygon: the closed outline of a point list, with its area, point containment by crossing counts
// and the nearest points of the filled outline.
#pragma once

#include "geometry/kgeo_poly_points.h"

class KgeoBox;

// KgeoPolygon (type code 10): the closed outline of its points; the last point connects back to the
// first (repeating the first point at the end is allowed). Orientation is free. Points on the outline,
// within the tolerance, count as inside.
class KgeoPolygon : public KgeoPolyPoints {
public:
    KgeoPolygon() = default;
    explicit KgeoPolygon(int count) : KgeoPolyPoints(count) {}
    KgeoPolygon(const KgeoPoint* points, int count) : KgeoPolyPoints(points, count) {}
    explicit KgeoPolygon(const KgeoPolyPoints& list) : KgeoPolyPoints(list) {}
    explicit KgeoPolygon(const KgeoBox& box);   // (x1,y1), (x1,y2), (x2,y2), (x2,y1)

    KgeoFigure* Clone() const override;
    double Area() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;

    // Crossings of the ray from p towards +x with the outline; odd means inside. A point on the outline
    // answers 1.
    int CrossingCount(const KgeoPoint& p) const;
};

class KgeoLineEqu;

// One edge a -> b of the crossing count of the ray from p towards +x; state and side carry information
// from one edge to the next (a vertex at p's height is counted once). Answers 1 when the edge crosses.
int KgeoEdgeCrossing(const KgeoPoint& p, const KgeoPoint& a, const KgeoPoint& b, int* state, short* side);
// Side of p against a line without tolerance: 2 exactly on it, 0 left, 1 right.
int KgeoSideOfLine(const KgeoLineEqu& line, const KgeoPoint& p);
