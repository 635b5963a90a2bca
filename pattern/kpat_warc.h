// KpatWArc (type code 18): an arc in real coordinates whose centre is moved onto the perpendicular bisector
// of its chord, so that both end points lie exactly on one circle of the mean radius. It exists to bound
// the arcs of an outline tightly (the exact outline box of the surface splits); as a figure it answers
// only its box, reference point, area and length, and the interface's defaults for everything else (it
// has no defining points, so the generic transforms leave it unchanged, and it makes no copy).
#pragma once

#include <cstdint>

#include "geometry/kgeo_figure.h"

class KgeoArc;

class KpatWArc : public KgeoFigure {
public:
    KgeoRealPoint start;
    KgeoRealPoint end;
    KgeoRealPoint centre;          // on the bisector of the chord when one could be found
    double radius = 0.0;
    std::uint16_t flags = 0;       // the source arc's: 1 clockwise, 2 full circle, 4 made from a corner

    KpatWArc() = default;
    // Fills every value from the arc (SetFromArc).
    explicit KpatWArc(const KgeoArc& arc) { SetFromArc(arc); }

    // R is the mean of the end points' distances from the arc's real centre; the centre moves to the
    // candidate of CentresFromChord on the same side of the chord. Posts 773 (severity 2) and keeps the
    // arc's centre when the ends coincide within 1 or the chord exceeds the diameter by more than 1.5.
    KpatWArc& SetFromArc(const KgeoArc& arc);
    // The two centres of radius R through a and b: 0 for ends within 1 of each other or a chord longer than
    // 2R + 1.5; a chord up to 1.5 longer sets R to half the chord (both centres its midpoint).
    int CentresFromChord(const KgeoRealPoint& a, const KgeoRealPoint& b, KgeoRealPoint* first, KgeoRealPoint* second);
    // In [0, 2 pi]; 2 pi for a full circle, 0 for radius 0.
    double SweepAngle() const;

    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre, rounded
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;    // the rounded arc's box (KgeoArc's rule)
    double Area() const override;                              // sweep R^2 / 2
    int Length() const override;                               // trunc(sweep R + 0.5)
    int TypeCode() const override;
};
