// KpatSquareHole (type code 33): a rectangular hole with optionally rounded corners, placed at a centre
// and turned by a direction vector. Its only geometry is these numbers: every question about its shape
// (containment, distances, box) is answered through the outline polygon that ToPolygon builds on demand.
// The square-hole primitives of the layout model inherit it; the drawing modes draw it and the proximity
// and crossing code reach it through the figure interface.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_figure.h"

class KpatPolygon;

class KpatSquareHole : public KgeoFigure {
public:
    KgeoPoint centre{0, 0};
    KgeoEVector direction;              // the hole's turn, a unit vector scaled by 2^30
    std::int32_t width = 0;             // extent along the direction
    std::int32_t height = 0;            // extent across it
    std::int32_t cornerRadius = 0;      // 0 or less: sharp corners

    KpatSquareHole() = default;
    KpatSquareHole(const KgeoPoint& centre, const KgeoEVector& direction, std::int32_t width, std::int32_t height,
                   std::int32_t cornerRadius)
        : centre(centre), direction(direction), width(width), height(height), cornerRadius(cornerRadius)
    {
    }
    KpatSquareHole(const KpatSquareHole&) = default;
    KpatSquareHole& operator=(const KpatSquareHole&) = default;

    // Figure operations. The transforms act on the centre (the figure base's) and turn the direction;
    // everything else is answered through the outline polygon, built and deleted by each operation.
    int Rotate(double angle, const KgeoPoint& c) override;
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;    // direction negated
    int MirrorX(const KgeoPoint& c) override;        // direction x negated
    int MirrorY(const KgeoPoint& c) override;        // direction y negated
    int Scale(double factor, const KgeoPoint& c) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;    // the outline's (the centre's without one)
    KgeoFigure* Clone() const override;
    double Area() const override { return 0.0; }
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;         // every member exactly
    int TypeCode() const override;
    int PointCount() const override { return 1; }
    const KgeoPoint* Points() const override { return &centre; }

    double Angle() const;   // the direction's angle
    // A new polygon with the hole's outline, owned by the caller; null without memory. Sharp corners:
    // four points, clockwise. A radius below half the height: the four corners rounded by tangent arcs,
    // counter-clockwise. A larger radius: two arcs of that radius about the hole's axis joined by the long
    // sides (an oblong when the radius is half the height). Turned by the direction about the centre.
    std::unique_ptr<KpatPolygon> ToPolygon() const;
};
