// Integer arc fitting: an arc of a board shape (integer start, end, centre and radius) generally has its
// end points off its circle, which the region engine cannot use. The fitter replaces it by one to three
// engine arcs whose integer ends lie on their own circles (the exact unit-cell test of the circle
// equation), with integer centres and radii close to the given ones, joined end to start exactly:
//   1. the given circle, or one with the radius changed by one unit or the centre moved by one unit;
//   2. the exact circle through both ends on the side of the given centre, when its centre stays close;
//   3. the same searches about a nearby centre for a radius that spans the chord;
//   4. else the arc cut at its quadrant points (exact integer points) and each piece fitted exactly.
// Fitted arcs are counter-clockwise from A to B; a clockwise request is fitted from its end to its start.
#pragma once

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_arc.h"

inline constexpr int kKg3MaxFittedArcs = 3;

// Fits the arc from s to e about centre c with radius r, counter-clockwise when ccw is set; otherwise the
// arcs run from e to s (counter-clockwise) and the caller reverses them. Answers their count (1 to 3).
int Kg3FitArc(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw, Kg3Arc out[kKg3MaxFittedArcs]);
// A new list of new arcs from s to e in the requested direction.
Kg3LoopPtr Kg3FitArcList(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw);
// Appends the monotone pieces of the fitted arcs, from s to e in the requested direction.
void Kg3FitArcMonotone(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw, Kg3CurveList* list);

// The steps of the fitting, each building a counter-clockwise arc from a to b.
int Kg3ArcWithCentre(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, Kg3Arc* out);
int Kg3ArcByFit(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, Kg3Arc* out);
int Kg3ArcRadiusFor(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int r);
KgeoPoint Kg3CentreNear(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, int* inRange);
int Kg3SplitAtQuadrants(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, Kg3Arc out[kKg3MaxFittedArcs]);
// 1 when the circle (cx, cy, r) passes through the cells of p and q and the distances from its centre to
// them differ by less than one unit.
int Kg3CircleFits(std::int32_t cx, std::int32_t cy, int r, const KgeoPoint& p, const KgeoPoint& q);
// The crossing of the circles (a, ra) and (b, rb) on the side of the line a -> b where ref lies; 0 when
// the circles do not cross (out untouched).
int Kg3CirclePoint(KgeoRealPoint* out, const KgeoPoint& a, const KgeoPoint& b, double ra, double rb,
                   const KgeoPoint& ref);

// The plain arc figure from its centre, the unit direction from the centre to its start, its end point,
// radius and flags.
KgeoArc* KgeoArcFromCentre(const KgeoEVector& startDirection, KgeoArc* out, const KgeoPoint& centre,
                           const KgeoPoint& end, std::int32_t radius, std::uint16_t flags);
