// KgeoCircleEquation: a circle kept in the exact form the region engine computes with, {D, E, F} with
// D = -2 cx, E = -2 cy, F = 2 r. The record is valid when D and E are integers below 2^33 in magnitude and F
// an integer in [0, 2^32): centre and radius are then exact multiples of 0.5 and every doubled quantity the
// exact tests form is an integer.
// Also here: the exact test of an integer point's unit cell against a circle.
#pragma once

#include "foundation/kgeo_point.h"

struct KgeoCircleEquation {
    double D = 0.0;
    double E = 0.0;
    double F = 0.0;

    void Clear() { D = E = F = 0.0; }
    // Stores the circle and answers 1 when the record is valid, else 0 (the values are stored either way).
    int Set(double cx, double cy, double r);
    double CentreX() const { return -D / 2; }
    double CentreY() const { return -E / 2; }
    double Radius() const { return F / 2; }

    int PointRelation(const KgeoPoint& p, int mode) const;
    // The crossing points of two circles, rounded to the nearest integer points (ties up): the count 0 to 2,
    // or -1 when a crossing could not be rounded.
    int CrossPoints(const KgeoCircleEquation& other, KgeoPoint* first, KgeoPoint* second) const;
};

// 1 when the circle passes through the unit cell centred on the point, else 0. Mode 0 uses the floating
// filters, mode 1 only the interval filter, higher modes only the exact big-integer stage; all modes
// give the same answer.
int KgeoCirclePointRelationExact(const KgeoPoint& p, const KgeoCircleEquation& circle, int mode);
// The crossings of two circles (geometry/kgeo_circle_cross.cpp): with R >= r the reference circle of the
// larger radius (the second given for equal radii), the crossing left of the direction from the
// reference centre to the other centre goes to `first`. Equal and concentric circles have none.
int KgeoCircleEquationCrossPoints(const KgeoCircleEquation& first, const KgeoCircleEquation& second,
                                  KgeoPoint* firstOut, KgeoPoint* secondOut);
