// Exact order of two region curves that leave a common point, seen from a reference direction (an octant
// code of KgeoOctantOf). The region engine walks around a crossing with it to pick the next curve.
// Each function answers -1, 0 or 1, and -999 for a reference octant it does not serve.
#pragma once

#include "geometry/kg3_arc.h"

inline constexpr int kKg3UnservedOctant = -999;

// Order of two segments by their direction codes relative to the reference, and by exact slope when
// both lie in the same open quadrant.
int Kg3CompareAtOctant(int reference, const Kg3Segment& first, const Kg3Segment& second);
int Kg3CompareSegmentPair(int reference, const Kg3Segment& first, const Kg3Segment& second);        // odd
int Kg3CompareSegmentPairOnAxis(int reference, const Kg3Segment& first, const Kg3Segment& second);  // even
// Two arcs by the position of their centres across the reference direction and their directions.
int Kg3CompareArcPair(int reference, const Kg3Arc& first, const Kg3Arc& second);
// Segments go to Kg3CompareSegmentPair, arcs to Kg3CompareArcPair; a mixed pair is not served.
int Kg3CompareCurvePair(int reference, const Kg3Curve& first, const Kg3Curve& second);
