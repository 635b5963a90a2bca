// KpatTanArc (type code 49): the figure of a rounded corner. It keeps the corner, the points before and
// after it and the radius, and derives the rounding arc tangent to both legs or the straight chord between
// the two tangent points. KpatOmitTanArc (type code 50) is the same corner with its tangent arc omitted:
// it is cut by the chord; its box and reference point are the chord's, everything else measures the arc.
//
// With u = previous - corner and v = next - corner: the corner angle theta = KgeoSweepAngle(previous,
// corner, next); the tangent length d = |radius / tan(theta / 2)|; the tangent points T1 = corner + d u/|u|
// and T2 = corner + d v/|v|, rounded. The rounding arc runs from T1 to T2, clockwise when u x v > 0, with
// its centre inside the corner and the tangent mark (4) in its flag word.
//
// The defining points (PointCount 3) are corner, previous, next in this order; the generic transforms act
// on them and leave radius and width alone.
#pragma once

#include <cstdint>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_line.h"

class KpatArc;

class KpatTanArc : public KgeoFigure {
public:
    enum : int { CornerIndex = 0, PreviousIndex = 1, NextIndex = 2 };

    KgeoPoint points[3] = {};     // corner, previous, next
    std::int32_t radius = 0;      // 0: no arc
    std::int32_t width = 0;       // line width of the rounded element; 0 for an outline

    KpatTanArc() = default;
    KpatTanArc(const KgeoPoint& corner, std::int32_t radius, const KgeoPoint& previous, const KgeoPoint& next,
               std::int32_t width);
    // The corner of an arc (SetFromArc); an arc whose ends and centre are collinear posts 776 and keeps
    // radius 0.
    KpatTanArc(const KgeoArc& arc, std::int32_t width);
    KpatTanArc(const KpatTanArc& other) = default;
    // Copies the five values; the object keeps its class.
    KpatTanArc& operator=(const KpatTanArc& other);

    const KgeoPoint& Corner() const { return points[CornerIndex]; }
    const KgeoPoint& Previous() const { return points[PreviousIndex]; }
    const KgeoPoint& Next() const { return points[NextIndex]; }
    void SetCorner(const KgeoPoint& p) { points[CornerIndex] = p; }
    void SetPrevious(const KgeoPoint& p) { points[PreviousIndex] = p; }
    void SetNext(const KgeoPoint& p) { points[NextIndex] = p; }

    // previous and next from the arc's ends, the corner where the tangents at both ends meet; 1, or 0
    // (radius 0) when the ends and the centre are collinear.
    int SetFromArc(const KgeoArc& arc);
    int EqualValues(const KpatTanArc& other) const;

    // 1 when the corner can be rounded on its legs: a radius, legs that are not collinear, and both tangent
    // points within their legs.
    int IsValid() const;
    // The rounding arc; 0 (nothing written) when the legs are collinear.
    int GetArc(KgeoArc& out) const;
    // The chord T1 -> T2; always 1.
    int ChordLine(KgeoLine& out) const;
    // Slides the corner along the longer leg until the arc of the same radius ends at the far point of the
    // shorter leg; 1 when the corner moved.
    int RepairCorner();

    // Figure operations: the wide arc of the rounding arc with the width at both ends answers them.
    void Transform(const KgeoAffine& t) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // the arc's centre; (0, 0) without one
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    double Area() const override;
    int Length() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;          // other of the same type code, equal values
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    double TangentLength() const;   // d

protected:
    KpatArc WideArc() const;
};

class KpatOmitTanArc : public KpatTanArc {
public:
    using KpatTanArc::KpatTanArc;
    KpatOmitTanArc() = default;
    KpatOmitTanArc(const KpatOmitTanArc& other) = default;
    explicit KpatOmitTanArc(const KpatTanArc& corner) : KpatTanArc(corner) {}
    KpatOmitTanArc& operator=(const KpatOmitTanArc& other) = default;
    using KpatTanArc::operator=;   // the values of any corner; the class stays

    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // the chord's midpoint
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;      // the chord as a wide line of the width
    KgeoFigure* Clone() const override;
    int TypeCode() const override;
};

// The rounding arc of the corner previous-corner-next: 1 and the arc, or 0 (unwritten) when the legs are
// collinear within the integer tolerance.
int KpatRoundCorner(const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next,
                    std::int32_t radius, KgeoArc& out);
int KpatRoundRealCorner(const KgeoRealPoint& previous, const KgeoRealPoint& corner, const KgeoRealPoint& next,
                        double radius, KgeoArc& out);
// The chord T1 -> T2 from the 2^30-scaled unit directions of the legs; no validity test; 1.
int KpatCornerChord(const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next,
                    std::int32_t radius, KgeoLine& out);
