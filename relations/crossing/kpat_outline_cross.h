// Crossing points of board polygon outlines: of two outlines (the surfaces with their windows are crossed
// outline pair by outline pair), or of one outline with itself (the scan fill asks for the self-crossings
// of a polygon before it fills it). An outline is the sequence of its proper elements (segments and arcs
// of the closed walk, KpatIsProperSegment), numbered from 0; each crossing is recorded with the numbers of
// the two elements that meet there (KpatCrossPoint).
//
// Self mode tests every pair of elements K < L once. With a non-negative offset every pair uses the exact
// crossings (the region engine's curves); with a negative offset (the scan fill) neighbouring elements
// use the exact crossings and the others the near ones, which never report the start point of an
// element; the vertex where two neighbouring elements meet is never a crossing. Two-outline mode tests
// every element of A against every element of B with KpatCrossElements and adds the offsets to the
// numbers. The records are appended in the order found; the array grows as needed.
#pragma once

#include <vector>

#include "foundation/kgeo_point.h"
#include "pattern/kpat_cross_point.h"

class KgeoArc;
class KgeoFigure;
class KgeoLine;
class KpatPolygon;

// Appends the crossings to `out` (null in two-outline mode: only counted); answers their number.
int KpatOutlineCrossPoints(const KpatPolygon& a, const KpatPolygon& b, int offsetA, int offsetB,
                           std::vector<KpatCrossPoint>* out, int self);

// The crossing of an element of the first outline with one of the second (segments, arcs, board lines):
// the points written into out (0 to 2).
int KpatCrossElements(const KgeoFigure& a, const KgeoFigure& b, KgeoPoint out[2]);
// Exact crossings through the region engine's curves, with the end points that touch the other element.
int KpatCrossSegmentsExact(const KgeoLine& a, const KgeoLine& b, KgeoPoint out[4]);
int KpatCrossArcSegmentExact(const KgeoArc& arc, const KgeoLine& segment, KgeoPoint out[2]);
int KpatCrossArcsExact(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2]);
// Removes every record among the first *count whose point equals p, moving later records down.
void KpatRemoveCrossPoint(KpatCrossPoint* records, int* count, const KgeoPoint& p);
