// KgeoPolyPoints: a figure made of a counted array of integer points (type code 0). The polygon reads the
// array as a closed outline, the polyline as an open chain; the surface and its windows are polygons.
// The array is obtained, grown and freed only through the figure's Alloc, Realloc and Free, so that a
// derived class can keep it in another heap (a derived class that does so releases it in its own
// destructor: C++ calls the base hooks once the derived part is gone). Out of memory posts 772 (severity
// 4) and leaves the list as it was (constructors leave it empty).
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoPolyPoints : public KgeoFigure {
public:
    KgeoPolyPoints() = default;
    explicit KgeoPolyPoints(int count);                       // room for count points, contents unset
    KgeoPolyPoints(const KgeoPoint* points, int count);       // a copy of the points
    KgeoPolyPoints(const KgeoPolyPoints& other);
    KgeoPolyPoints& operator=(const KgeoPolyPoints& other);
    ~KgeoPolyPoints() override;

    void Transform(const KgeoAffine& t) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;    // an empty list leaves out as it was
    KgeoFigure* Clone() const override;
    int IsEqual(const KgeoFigure& other) const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    // Inserts a point before index (0..count); 771 for a bad index, 772 out of memory; answers 1 or 0.
    int Insert(const KgeoPoint& point, int index);
    int Append(const KgeoPoint& point);                       // the new point's index, or -1
    KgeoPoint* PointAt(int index) { return points_ + index; }   // no check; stale after Insert
    const KgeoPoint* PointAt(int index) const { return points_ + index; }
    void Release();                                           // frees the array; the count stays
    int EqualPoints(const KgeoPolyPoints& other) const;       // equal counts, every point within t

protected:
    // Replaces the array by a copy of `count` points; false (and nothing changed) without memory.
    bool CopyFrom(const KgeoPoint* points, int count);

private:
    KgeoPoint* points_ = nullptr;   // null or at least count_ points, owned
    int count_ = 0;
};
