// Measures of a closed outline of vertex records seen through its closed walk (KpatVertexItr): signed
// area, point containment and distances. Board polygons, surfaces and windows answer their figure
// operations with them; the crossing, region and proximity code call them on bare record arrays.
//
// Containment is an even-odd count of the crossings of the ray from the point towards +x. A ray that
// passes through the start point of an element (a vertex) is ambiguous; the count is then taken on a copy
// of the outline turned so that the ray leaves through the widest angular gap between the vertices as
// seen from the point (KpatVertexRotatedCrossings). A point on the outline (within the integer
// tolerance) is inside.
//
// Exactness: the straight parts of the area and the ray crossings of lines are exact (products of 32-bit
// coordinate differences in 128 bits); the arc parts are doubles.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoArc;
struct KpatVertex;

// Signed area of the outline, positive counter-clockwise (y up); 0 for fewer than three records.
double KpatVertexSignedArea(const KpatVertex* records, int count);

// 1 when the point lies inside or on the outline; 0 with fewer than two elements.
int KpatVertexContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p);
// 1 when the point lies inside and not on the outline (within the integer tolerance).
int KpatVertexStrictlyContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p);
// The same with a retry depth (0 on entry): a turned copy whose ray still meets a vertex is retried up to
// depth 3.
int KpatVertexContainsPointAtDepth(const KpatVertex* records, int count, const KgeoPoint& p, int depth);
// The number of crossings of the ray from p towards +x with the outline (arcs through which p itself
// passes are left out).
int KpatVertexRayCrossings(const KpatVertex* records, int count, const KgeoPoint& p);
// The crossing count of a copy turned so that the ray leaves through the widest gap between the start
// points of the first `elements` elements; 0 without memory for the copy.
int KpatVertexRotatedCrossings(const KpatVertex* records, int count, int elements, const KgeoPoint& p, int depth);
// 1 when the ray from p towards +x crosses the segment s-e (horizontal segments never do; both ends count).
int KpatLineRayCrossing(const KgeoPoint& p, const KgeoPoint& s, const KgeoPoint& e);

// Distance from a polyline (point list) to the outline: 0 when its first point lies inside, else the
// smallest DistanceToPolyline of the elements of non-zero length; 0x7fffffff when there is none.
int KpatVertexDistanceToPoint(const KpatVertex* records, int count, const KgeoPoint* points, int n);
// The same from a single point (DistanceToPoint of the elements).
int KpatVertexDistanceToSinglePoint(const KpatVertex* records, int count, const KgeoPoint& p);
// The same from an arc: 0 when its start lies inside.
int KpatVertexDistanceToArc(const KpatVertex* records, int count, const KgeoArc& arc);
// A distance reduced by a pen's half width (w + 1) >> 1: the distance to the polygon grown by the pen,
// 0 when it reaches; none stays none.
int KpatPenReducedDistance(int distance, int penWidth);
