// KgeoDot (type code 4): a single position. Pads, padstacks, base points and messages of the layout model
// are placed as dots; it also serves as a temporary figure to rotate or mirror one point.
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoDot : public KgeoFigure {
public:
    KgeoPoint position{0, 0};

    KgeoDot() = default;
    explicit KgeoDot(const KgeoPoint& p) : position(p) {}

    void Transform(const KgeoAffine& t) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;      // the zero-size box at the position
    KgeoFigure* Clone() const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;
};
