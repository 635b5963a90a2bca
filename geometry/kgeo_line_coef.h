// KgeoLineCoef: the line through two integer points as a normalised equation a x - b y + c = 0 with
// (b, a) the unit direction, used to intersect the lines of tangent arcs and offset edges. For the line
// from p1 to p2 with (dx, dy) = p2 - p1 and length L: a = dy / L, b = dx / L, c = b p2.y - a p2.x.
// A record of two coincident points is all zero.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoLine;

struct KgeoLineCoef {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double length = 0.0;

    KgeoLineCoef() = default;
    KgeoLineCoef(const KgeoPoint& p1, const KgeoPoint& p2) { Set(p1, p2); }
    explicit KgeoLineCoef(const KgeoLine& line);

    // 1, or 0 with a zeroed record and message 777 reported for coincident points.
    int Set(const KgeoPoint& p1, const KgeoPoint& p2);
    // The crossing point of the two lines, rounded half away from zero: 1, or 0 for parallel lines
    // (nothing written) and for a zero record (status 778 posted).
    int Intersect(const KgeoLineCoef& other, KgeoPoint* point) const;
};
