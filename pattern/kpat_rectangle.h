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

    KgeoFigure* Clone() const override;
    int TypeCode() const override;

    double PaintAngle() const;                    // the relative painting angle
    void SetPaintAngle(double angle);
};
