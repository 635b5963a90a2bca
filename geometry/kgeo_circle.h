// KgeoCircle (type code 3): a filled disc given by centre and radius. KgeoDonut (type code 5) derives from it
// and adds the inner radius of its hole. Holes, junctions and ports of the layout model are circles, its
// donuts and thermal lands donuts. Tests read the integer tolerance t; the circle shrinks its disc by t and
// compares strictly with the exact distance, the donut widens its ring by t and compares the rounded one.
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoCircle : public KgeoFigure {
public:
    KgeoPoint centre{0, 0};
    std::int32_t radius = 0;

    KgeoCircle() = default;
    KgeoCircle(const KgeoPoint& c, std::int32_t r) : centre(c), radius(r) {}
    // The circle through three points; collinear points give radius 0, status 773 and the centre at p1.
    KgeoCircle(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3);
    // The circle on the diameter p1 p2.
    KgeoCircle(const KgeoPoint& p1, const KgeoPoint& p2);

    void Transform(const KgeoAffine& t) override;
    int Scale(double factor, const KgeoPoint& c) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;     // the centre
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;      // side round(2 radius) about the centre
    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    double Area() const override;
    int Length() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;         // radius - t > exact distance
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    KgeoRealPoint RealCentre() const { return KgeoRealPoint(centre); }
    long double CentreDistance(const KgeoPoint& p) const { return centre.DistanceSqrt(p); }
};

class KgeoDonut : public KgeoCircle {
public:
    std::int32_t inner = 0;

    KgeoDonut() = default;
    KgeoDonut(const KgeoPoint& c, std::int32_t outer, std::int32_t innerRadius)
        : KgeoCircle(c, outer), inner(innerRadius) {}

    void Transform(const KgeoAffine& t) override;
    int Scale(double factor, const KgeoPoint& c) override;
    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    double Area() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;

    int EqualValues(const KgeoDonut& other) const;   // centres, radii and inner radii within t
};
