// Offsets of single region curves by a distance d, on integer points and with exact (fitted) arcs, so
// that the results can enter a region:
//   - the swept border of a curve: the counter-clockwise loop around the area a disc of radius d covers
//     while its centre runs along the curve (half-circle caps at the ends);
//   - the parallel offset of a curve on one side (for an arc: the concentric arc, or a single point or
//     segment where the inner side collapses).
// Every piece takes the serial of its curve; end markers are carried as each function says.
#pragma once

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"

// The side of a curve's direction of travel an offset goes to.
enum class Kg3OffsetSide { kLeft = 0, kRight = 1 };

// An integer vector of length d (within the exact circle test) in the direction (dx, dy).
KgeoPoint Kg3IntegerVector(double dx, double dy, int d);
// The left normal of a segment, of length d.
KgeoPoint Kg3SegmentNormal(const Kg3Segment& segment, int d);
// The direction from the arc's centre to its start (or end), of length d, negated for a counter-clockwise
// arc: like a segment's normal it points to the left of the direction of travel.
KgeoPoint Kg3ArcRadial(const Kg3Arc& arc, int d, bool atStart);
// The counter-clockwise half circle about p from p + v to p - v with radius d.
Kg3Arc* Kg3CapArc(const KgeoPoint& p, const KgeoPoint& v, int d);

// The counter-clockwise loop around a segment or arc at distance d (a new loop of new curves).
Kg3LoopPtr Kg3BorderOfCurve(const Kg3Curve& curve, int d);
Kg3LoopPtr Kg3BorderOfCurveReversed(const Kg3Curve& curve, int d);

// The curves parallel to the curve at distance d on the given side of its direction.
Kg3LoopPtr Kg3OffsetCurve(const Kg3Curve& curve, int d, Kg3OffsetSide side);

// Every curve of the list gets the serial and no end markers; then the first curve the start marker of
// bit 0 of flags and the last the end marker of bit 1.
void Kg3SetPieceMarks(Kg3CurveList* list, int serial, std::uint32_t flags);

// The parallel offset of a closed loop with its corners joined: inner corners cut back to where the
// offset pieces meet, outer corners closed by an arc of radius d about the vertex, or, with a non-zero
// corner parameter (degrees) between two segments, by a mitre or a bevel. Null for a degenerate loop.
Kg3LoopPtr Kg3OffsetLoopCurves(const Kg3CurveList& loop, int d, Kg3OffsetSide side, int corner);
Kg3LoopPtr Kg3OffsetLoopRight(const Kg3CurveList& loop, int d, int corner);
Kg3LoopPtr Kg3OffsetLoopLeft(const Kg3CurveList& loop, int d, int corner);

// Centre and radius of an engine arc as integers (truncated, as the engine reads them back).
KgeoPoint Kg3ArcCentre(const Kg3Arc& arc);
int Kg3ArcRadius(const Kg3Arc& arc);
