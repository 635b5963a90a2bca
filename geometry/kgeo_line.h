// KgeoLine: the straight segment figure (type code 6) from `start` to `end`. It is the base of the oblong
// and of the pattern figures' wide line; the vertex iterators hand out segments of this class and the box
// measures its edges with it. A line of zero length is allowed; operations that need a direction say what
// they do with it. Tests read the integer tolerance t.
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoArc;

class KgeoLine : public KgeoFigure {
public:
    KgeoPoint start{0, 0};
    KgeoPoint end{0, 0};

    KgeoLine() = default;
    KgeoLine(const KgeoPoint& p1, const KgeoPoint& p2) : start(p1), end(p2) {}

    void Transform(const KgeoAffine& t) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;     // the midpoint, (a + b) >> 1
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;      // the box of the two ends, sorted
    KgeoFigure* Clone() const override;
    int Length() const override;                                  // rounded
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    // p on the infinite line through the ends within t; a zero-length line posts 778 and answers 0.
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    bool operator==(const KgeoLine& other) const;                 // both ends within t
    bool operator!=(const KgeoLine& other) const { return !(*this == other); }
    void Translate(const KgeoPoint& v);                           // both ends moved, not through the interface

    double Dx() const { return static_cast<double>(end.x) - start.x; }
    double Dy() const { return static_cast<double>(end.y) - start.y; }
    double RealLength() const;

    // Cross product (start - p) x (end - p): 2 within t of 0, 0 when p lies left, 1 otherwise.
    int Side(const KgeoPoint& p) const;
    // The other direction's component across this line: -1 parallel (within t), 1 clockwise, 0 otherwise.
    int TurnOf(const KgeoLine& other) const;
    // Moves both ends sideways by d: side 0 to the left, 1 to the right; 0 and no change for a length
    // within t of 0.
    int Offset(double d, int side);
    // The rectangle around the line: copies offset by width / 2 to the left (A) and right (B);
    // out = A.start, A.end, B.end, B.start.
    void WideOutline(std::int32_t width, KgeoPoint out[4]) const;
    void Foot(KgeoPoint* out, const KgeoPoint& p) const;          // foot on the infinite line
    void DirectionVector(KgeoPoint* out, double length) const;    // (0, 0) for a zero-length line
    void PointBeforeStart(KgeoPoint* out, double d) const;        // start - DirectionVector(d)
    void PointAfterEnd(KgeoPoint* out, double d) const;           // end + DirectionVector(d)
    // Where the projection of p falls: 0 before the start, 1 on the segment, 2 beyond the end, -1 for a
    // zero-length line.
    int ProjectionZone(const KgeoRealPoint& p) const;
    int ProjectsInside(const KgeoPoint& p) const;
    double RealDistance(const KgeoRealPoint& p) const;            // distance from p to the segment
    int IntersectParams(const KgeoLine& other, double* s, double* u) const;
    int SegmentContains(const KgeoPoint& p, int* atEnd) const;
    // Crossing point start + round(s (end - start)); unless unbounded is set both parameters must lie in
    // [0, 1]. Parallel lines or parameters outside post 779 and answer 0.
    int CrossPoint(const KgeoLine& other, KgeoPoint* out, int unbounded) const;
    int DistanceToLine(const KgeoLine& other) const;
    int CrossArc(const KgeoArc& arc, KgeoPoint* points, int unbounded) const;
    int CrossArcBounded(const KgeoArc& arc, KgeoPoint* points, int* tangent) const;
    // x1 = x2 or y1 = y2, exactly; within t when the configuration variable KHB_LINE_HORV_PRECISION is
    // set to a non-empty value (read once per process).
    int IsHorizontalOrVertical() const;
    int IsHorizontal() const;
};

// Adds v.x to x1 and x2 and v.y to y1; y2 stays (the cursor drawing of the graphics device).
void KgeoMoveHorizontalSpan(KgeoLine* line, const KgeoPoint& v);

// Forgets the precision switch of the horizontal and vertical tests, so that the next test reads
// KHB_LINE_HORV_PRECISION again (for tests that change the variable).
void KgeoForgetLinePrecisionSwitch();
