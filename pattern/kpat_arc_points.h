// Points in order along arcs and from a reference point, and arcs cut at points: the crossing, region
// and proximity code sort crossing points with them, the polygon edge chains cut outline arcs at their
// self-crossings.
//
// The angle key of a point P on an arc (centre C, start angle a0): t = the direction of P - C (exact pi/2
// steps on the axes, 0 at the centre); key = a0 - t on a clockwise arc and t - a0 otherwise, plus 2 pi when
// negative, so that it grows along the arc from 0 at its start. Sorts are stable.
#pragma once

#include <vector>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_arc.h"
#include "pattern/kpat_cross_point.h"

// Nearest to the reference point first.
void KpatSortPointsByDistance(KgeoPoint* points, int n, const KgeoPoint& reference);
void KpatSortCrossingsByDistance(KpatCrossPoint* crossings, int n, const KgeoPoint& reference);
// In the order the arc passes them from its start (a point equal to the start first); answers n.
int KpatSortPointsAlongArc(KgeoPoint* points, int n, const KgeoArc& arc);
// The angle key of p on the arc.
double KpatArcAngleKey(const KgeoArc& arc, const KgeoRealPoint& centre, double startAngle, const KgeoPoint& p);

// Appends the n + 1 arcs into which the points cut the arc, from its start to its end; each keeps the
// arc's radius and direction (a cut point at an end gives a piece whose ends coincide).
void KpatSplitArcAtPoints(const KgeoPoint* points, int n, std::vector<KgeoArc>& out, const KgeoArc& arc);
// The same at the points of crossing records, which are rewritten in the order along the arc.
void KpatSplitArcAtCrossings(KpatCrossPoint* crossings, int n, std::vector<KgeoArc>& out, const KgeoArc& arc);
