// Where two outline elements meet, as integer points: two circles, two arcs and two line segments. The
// outline comparison of the crossing code walks two polygon outlines element by element and asks these
// for every pair; the self-crossing search of a polygon outline uses the arc and line versions for the
// pairs that are not neighbours.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoArc;
class KgeoFigure;
class KgeoLine;

// 1 for an element that counts in crossing searches: a line (plain or board) whose ends differ, an arc
// (plain or board) whose ends differ or that is a whole circle, any other figure; 0 for a degenerate
// line or arc.
int KpatIsProperSegment(const KgeoFigure& element);

// The crossing points of the circle of a's radius about ca and the circle of b's radius about cb: 0, 1
// (the circles touch) or 2, rounded half away from zero.
int KpatCircleCrossPoints(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2], const KgeoRealPoint& ca,
                          const KgeoRealPoint& cb);
// The crossing points of two arcs inside both spans (end points and whole circles always count); none
// for concentric arcs; when none is found but both arcs end at the same point, that point.
int KpatCompareArcArcClearance(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2]);
// 1 and the crossing of two segments (unless it is the start of either, so that a vertex shared by two
// consecutive outline segments counts once); 2 and the ends of the common part of two overlapping
// collinear segments (p's first); 0 otherwise.
int KpatCompareLineLineClearance(const KgeoLine& p, const KgeoLine& q, KgeoPoint out[2]);
