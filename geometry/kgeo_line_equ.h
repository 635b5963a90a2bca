// KgeoLineEqu: a straight line in parametric form, base point (x0, y0) and direction (dx, dy); the point
// at parameter u is (x0 + u dx, y0 + u dy), u = 0 the start and u = 1 the end. On-line tests, intersection
// parameters, crossing points of two lines and crossings with circles and arcs are computed on it. The
// direction is held in 64 bits so that the difference of any two 32-bit points is exact. The tests read
// the integer tolerance t.
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgeoArc;
class KgeoCircle;
class KgeoLine;
struct KgeoInterval;

class KgeoLineEqu {
public:
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;

    KgeoLineEqu() = default;
    KgeoLineEqu(const KgeoPoint& p1, const KgeoPoint& p2) { Set(p1, p2); }
    explicit KgeoLineEqu(const KgeoLine& line) { SetLine(line); }

    void Set(const KgeoPoint& p1, const KgeoPoint& p2);       // direction p2 - p1, base p1
    void SetLine(const KgeoLine& line);
    void SetDiagonal(const KgeoBoxRep& box);                   // (x1, y1) towards (x2, y2)
    void Move(const KgeoPoint& v);
    KgeoPoint StartPoint() const { return {x0, y0}; }
    KgeoPoint EndPoint() const;
    KgeoRealPoint PointAt(double u) const;                     // (x0 + u dx, y0 + u dy)
    KgeoPoint RoundedPointAt(double u) const;                  // (x0 + round(u dx), y0 + round(u dy))
    int IsNull() const { return dx == 0 && dy == 0 ? 1 : 0; }

    // p lies on the infinite line within t; 0 and status 778 for the direction (0, 0).
    int LineContains(const KgeoPoint& p) const;
    // p lies on the segment within t; *atEnd (when given) 1 when p lies within t of an end rather than
    // strictly inside. 0 and 778 when both direction components are within t of 0.
    int SegmentContains(const KgeoPoint& p, int* atEnd) const;
    // Signed distance of p: 2 within t of the line, 0 left, 1 right (2 for a zero direction).
    int Side(const KgeoPoint& p) const;
    // Parameters of the crossing on this line (s) and on the other (u); 0 when the determinant lies within
    // [-t/2, t/2] (parallel).
    int IntersectParams(const KgeoLineEqu& other, double* s, double* u) const;
    int IntersectParam(const KgeoLineEqu& record, double* s) const;
    // The same parameters as intervals rounded outwards; 0 when the determinant's interval holds 0.
    int IntersectRealParams(const KgeoLineEqu& other, KgeoInterval* s, KgeoInterval* u) const;
    // Crossing of two segments: classThis and classOther are KgeoClassifyParameters of the crossing
    // parameters, decided exactly from 128-bit products (8 before the start, 1 at the start, 4 inside, 2 at
    // the end, 16 beyond); exact where intervals would have to give up near parallel lines. Parallel lines
    // answer LineContains of the other's base point with both classes 0. A zero direction posts 778 (this
    // line with severity 3, the other with severity 2) and answers 0.
    int Intersect(const KgeoLineEqu& other, int* classThis, int* classOther) const;
    // Crossing point of two segments; 0 and status 779 when there is none.
    int CrossPoint(const KgeoLineEqu& other, KgeoPoint* p) const;
    // Crossing point of the two infinite lines; 0 when parallel or outside the 32-bit range.
    int IntersectionPoint(const KgeoLineEqu& other, KgeoPoint* p) const;
    // Foot of the perpendicular from p on the infinite line; (0, 0) when there is none.
    void Foot(KgeoPoint* out, const KgeoPoint& p) const;
    double SegmentDistance(const KgeoPoint& p) const;
    int SegmentDistanceRounded(const KgeoPoint& p) const;

    int CrossCircle(const KgeoCircle& circle, KgeoPoint* points) const;                    // 0 to 2
    int CrossCircleBounded(const KgeoCircle& circle, KgeoPoint* points, int* tangent) const;
    int CrossArc(const KgeoArc& arc, KgeoPoint* points) const;
    int CrossArcBounded(const KgeoArc& arc, KgeoPoint* points, int* tangent) const;
};

// Class of a parameter interval on a segment: 8 when hi < 0, 16 when lo > 1, 1 when lo <= 0, 2 when
// hi >= 1, 4 otherwise, tested in this order.
int KgeoClassifyParameters(double lo, double hi);

// A circle given as a real centre and an integer radius against a line given by its base point and
// direction. The circle is widened by 1.5 units under the root, with the discriminant tolerance 12 r d;
// *tangent is 1 when exactly one root was found. With clamp set, the roots are kept to the segment
// (1.5 units of slack at either end).
int KgeoLineCircleParams(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                         const KgeoLineEqu& line, double u[2], int* tangent, int clamp);
int KgeoLineCircleCrossPoints(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                              const KgeoLineEqu& line, KgeoPoint* points);
int KgeoSegmentCircleCrossPoints(const KgeoRealPoint& centre, std::int32_t radius, const KgeoPoint& base,
                                 const KgeoLineEqu& line, KgeoPoint* points, int* tangent);
