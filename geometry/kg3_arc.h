// Kg3Arc: the circular-arc curve of the region engine. Its circle is kept as an exact circle equation
// (centre and radius multiples of 0.5, see geometry/kgeo_circle_equation.h) so that crossings and point
// relations are decided exactly, and it cuts itself into pieces monotone in x and y (at most a quarter
// circle each), which the sweep of the region engine needs.
// Also here: the exact orientation test of three integer points and the quadrant helpers of the split.
#pragma once

#include "geometry/kg3_curve.h"
#include "geometry/kgeo_circle_equation.h"

class Kg3CurveList;

class Kg3Arc : public Kg3Curve {
public:
    static constexpr int kMaxMonotonePieces = 5;

    KgeoCircleEquation circle;
    int ccw = 1;                // 1 counter-clockwise, 0 clockwise

    Kg3Arc() = default;
    Kg3Arc(const Kg3Arc&) = default;
    Kg3Arc& operator=(const Kg3Arc&) = default;

    int IsKind(int kind) const override { return kind == kArcKind; }
    void Print(std::ostream& out) const override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* box) const override;   // box of the whole circle
    double Length() const override { return SweepAngle() * circle.Radius(); }
    int CompareAlong(const KgeoPoint& p, const KgeoPoint& q) const override;
    Kg3Curve* Clone() const override { return new Kg3Arc(*this); }
    void Reverse() override;

    // Stores the ends, the direction and the circle of the given centre and radius; answers 0.
    int Set(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int radius, int direction);
    // Fits an exact circle through start and end on the side of the given centre: 0 on success, 1 when no
    // circle fits (the circle is then left as it was).
    int SetByCentre(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int direction);
    double SweepAngle() const;              // 2 pi when start equals end
    KgeoCircleEquation CircleEquation() const { return circle; }
    // 1 when the point lies within the arc's angular sweep and is not exactly one of its end points.
    int InSpan(const KgeoRealPoint& point) const;

    // The counter-clockwise arc cut into monotone pieces (new arcs, tag and flags 0); answers their count.
    int SplitMonotone(Kg3Arc* pieces[kMaxMonotonePieces]) const;
    // The pieces appended to the list as new nodes, running the same way as this arc.
    void SplitMonotoneInto(Kg3CurveList* list) const;
};

// Sign of (c - a) x (b - a): 1 when a, b, c turn clockwise, -1 counter-clockwise, 0 collinear. Exact.
int KgeoOrientExact(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c);
// Quadrant 1 to 4 of a point about a centre and its key, which grows counter-clockwise within a quadrant
// along any circle about the centre (keys compare only for points of one circle).
int Kg3Quadrant(const KgeoPoint& centre, const KgeoPoint& point, int* quadrant, std::int64_t* key);
// For the counter-clockwise arc about an integer centre: the quadrant 0..3 of its start (the index of the
// first axis direction it meets, in the order +y, -x, -y, +x) and the number of quadrant boundaries it
// passes (0 to 4). Answers the count.
int Kg3SplitArcAtQuadrants(const KgeoPoint& s, const KgeoPoint& centre, const KgeoPoint& e, int radius,
                           int* firstQuadrant, int* count);
// Crossing points of two arcs inside both spans: the count 0 to 2.
int Kg3CrossPointsArcArc(const Kg3Arc& a, const Kg3Arc& b, KgeoPoint* p1, KgeoPoint* p2);
int Kg3ArcPointRelation(const KgeoPoint& point, const Kg3Arc& arc, int mode);
