// KgeoOblong (type code 8): a straight centre line with a width and round ends (a stadium). The oval
// answers its measures through an equivalent oblong; the layout model's oblong geometry inherits it.
// Where a circle of an end is built its radius is width / 2 (truncated); where nearest points are pushed
// out to the rim the half width is (width + 1) >> 1.
#pragma once

#include "geometry/kgeo_line.h"

class KgeoPolygon;

class KgeoOblong : public KgeoLine {
public:
    std::int32_t width = 0;

    KgeoOblong() = default;
    KgeoOblong(const KgeoPoint& p1, const KgeoPoint& p2, std::int32_t w) : KgeoLine(p1, p2), width(w) {}
    KgeoOblong(const KgeoLine& line, std::int32_t w) : KgeoLine(line), width(w) {}

    void Transform(const KgeoAffine& t) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    double Area() const override;
    int Length() const override;
    // 1 as soon as one point (tested from the last) lies in the oblong: unlike the other figures the
    // oblong asks for one point, not for every point.
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;

    KgeoLine CentreLine() const { return KgeoLine(start, end); }
    KgeoPolygon OutlinePolygon() const;    // the rectangle around the centre line (KgeoLine::WideOutline)
};
