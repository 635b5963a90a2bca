// KpatRectangle (type code 29): the filled board rectangle: a turned rectangle drawn with a round pen, so
// that its corners are rounded by half the pen width, with the painting parameters of a surface. The
// layout model's rectangle geometry derives from it; the drawing modes draw it and the proximity code
// measures it. Distances and nearest points are answered on the equivalent KpatSurface (ToSurface);
// containment and the bounding box use the rounded-corner geometry directly.
//
// Geometry: the inner rectangle has the half sizes hw = (width - penWidth + 1) >> 1 and hh = (height -
// penWidth + 1) >> 1 about the centre; the rectangle is the inner rectangle grown by discs of radius
// r = (penWidth + 1) >> 1 about its corners. The painting direction is relative to the rectangle's angle.
#pragma once

#include <cstdint>

#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_rectangle.h"

class KpatSurface;

class KpatRectangle : public KgeoRectangle {
public:
    std::int32_t penWidth = 0;                    // width of the round pen; corners of radius (penWidth + 1) >> 1
    std::int32_t paintWidth = 0;                  // painting width handed to the equivalent surface
    KgeoEVector paintDirection{0x40000000, 0};    // painting angle relative to the rectangle's angle

    KpatRectangle() = default;
    // The rectangle with pen and painting width 0 and painting direction (1, 0).
    explicit KpatRectangle(const KgeoRectangle& rectangle) : KgeoRectangle(rectangle) {}
    KpatRectangle(const KpatRectangle& other) = default;
    KpatRectangle& operator=(const KpatRectangle& other) = default;

    // Figure operations. Mirrors and transforms keep the relative painting angle consistent; pen and
    // painting widths are not scaled. Distances and nearest points are the equivalent surface's (a dot at
    // the centre when the rectangle has no extent).
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;   // the inner corners' discs
    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    double Area() const override;                              // w h - penWidth^2 (1 - pi / 4)
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    // Same type code, centre, sizes (within the integer tolerance) and angle (within the angle tolerance);
    // pen and painting fields are not compared.
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;

    double PaintAngle() const;                    // the relative painting angle
    void SetPaintAngle(double angle);
    // The rectangle of a surface outline of four plain points whose diagonals are equal and share their
    // midpoint; 0 (unchanged) for any other surface.
    int SetFromPolygon(const KpatSurface& surface);
    // The equivalent surface: the inner rectangle turned by the angle, with the pen (so that drawn with it
    // the surface covers the rectangle), the painting width and the absolute painting angle; 0 when width
    // or height is 0.
    int ToSurface(KpatSurface& out) const;
    // The corners of the inner rectangle, turned with the rectangle.
    void InnerCorners(KgeoPoint out[4]) const;
    // The angle counts as a rotation (it is not 0 within the angle tolerance).
    bool IsRotated() const;
};
