// The concrete dimensions of a board drawing and the leader text: the linear dimension (type code 37), the
// angle dimension (38), the diameter (39) and radius (40) dimensions and the leader text (42). Each is a
// figure that moves, turns, mirrors, scales and transforms as a whole, reports its box and answers the
// length (and the angle dimension its angle) that it measures; containment and distances are the figure
// interface's defaults (a dimension is annotation, not copper). Bases, arrows and settings: kpat_dimension.h.
#pragma once

#include <cstdint>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"

// The common part of the radius and diameter dimensions: two plain arrows, transformed before the text.
class KpatDimTwoArrows : public KpatDimension {
public:
    KpatDimArrow first;
    KpatDimArrow second;

    explicit KpatDimTwoArrows(int withText) : KpatDimension(withText) {}
    // The base copy, then copies of the other's arrows (FirstArrow, SecondArrow).
    explicit KpatDimTwoArrows(const KpatDimension& other);
    KpatDimTwoArrows& Assign(const KpatDimension& other);

    KpatDimArrow FirstArrow() const override { return first; }
    KpatDimArrow SecondArrow() const override { return second; }
    // round(|tip1 - tip2|).
    int MeasuredLength() const override;

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& v) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    // The boxes of the dimension lines and of the text.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;

    // The dimension lines into out (room for 3); their count.
    virtual int Lines(KgeoLine* out) const = 0;
};

class KpatRadiusDimension : public KpatDimTwoArrows {
public:
    explicit KpatRadiusDimension(int withText) : KpatDimTwoArrows(withText) {}
    explicit KpatRadiusDimension(const KpatDimension& other) : KpatDimTwoArrows(other) {}
    KpatRadiusDimension(const KpatRadiusDimension& other) : KpatDimTwoArrows(other) {}
    KpatRadiusDimension& operator=(const KpatRadiusDimension& other) { return static_cast<KpatRadiusDimension&>(Assign(other)); }

    // Inside: tip1 to tip2. Outside: that line unless left out, then tip1 to the second arrow's point beyond
    // its tip. 1 or 2.
    int Lines(KgeoLine* out) const override;
    KgeoFigure* Clone() const override;
    int TypeCode() const override;
};

class KpatDiameterDimension : public KpatDimTwoArrows {
public:
    explicit KpatDiameterDimension(int withText) : KpatDimTwoArrows(withText) {}
    explicit KpatDiameterDimension(const KpatDimension& other) : KpatDimTwoArrows(other) {}
    KpatDiameterDimension(const KpatDiameterDimension& other) : KpatDimTwoArrows(other) {}
    KpatDiameterDimension& operator=(const KpatDiameterDimension& other)
    {
        return static_cast<KpatDiameterDimension&>(Assign(other));
    }

    // Inside: tip1 to tip2. Outside: that line unless left out, then each tip to its own point beyond it.
    // 1, 2 or 3.
    int Lines(KgeoLine* out) const override;
    KgeoFigure* Clone() const override;
    int TypeCode() const override;
};

class KpatLinearDimension : public KpatDimAssist {
public:
    enum : std::int32_t { MeasureVertical = 1, MeasureHorizontal = 2 };

    std::int32_t linearOption = 0;       // kept and copied, not read here
    std::int32_t measureDirection = 0;   // MeasureVertical, MeasureHorizontal, else along the tips' line

    explicit KpatLinearDimension(int withText) : KpatDimAssist(withText) {}
    KpatLinearDimension(const KpatLinearDimension& other);
    KpatLinearDimension& operator=(const KpatLinearDimension& other) { return Assign(other); }
    KpatLinearDimension& Assign(const KpatLinearDimension& other);

    int MeasuredLength() const override;
    KgeoFigure* Clone() const override;
    int TypeCode() const override;
};

class KpatAngleDimension : public KpatDimAssist {
public:
    std::int32_t angleMode = 1;   // kept and copied

    explicit KpatAngleDimension(int withText) : KpatDimAssist(withText) {}
    explicit KpatAngleDimension(const KpatDimAssist& other);
    KpatAngleDimension(const KpatAngleDimension& other);
    KpatAngleDimension& operator=(const KpatAngleDimension& other) { return Assign(other); }
    KpatAngleDimension& Assign(const KpatAngleDimension& other);

    // The vertex: the crossing of the two assist lines (0 when it leaves the integer range), or the middle
    // of the tips when they are parallel.
    int Centre(KgeoPoint& out) const;
    // The main arc from tip1 about the vertex to tip2 (clockwise), and with the arrows outside the two
    // pieces continuing it beyond the tips by the arrows' lengths (the main arc left out with the line
    // flag). The count (0 without a vertex, or for a radius of 0).
    int DimensionArcs(KgeoArc* out) const;
    // The length of the arc from foot1 about the vertex to foot2; 0 without a vertex.
    int MeasuredLength() const override;
    // The direction of the first assist line less that of the second, in [0, 2 pi).
    double MeasuredAngle() const override;

    // The arrows trade places under a mirror of one axis, so that the angle keeps its sense.
    void Transform(const KgeoAffine& t) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    // The text, the assist lines (arrows that have them) and the dimension arcs.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    int TypeCode() const override;

private:
    void SwapArrows();
};

class KpatDimLeaderText : public KpatDimText {
public:
    KpatDimArrow arrow;                // at the start of the leader
    std::int32_t circleLeader = 0;     // not 0: the leader ends in a circle about the second point
    std::int32_t arrowExtension = 0;   // 1: the leader continues beyond the arrow tip by the arrow length
    KgeoPoint firstPoint{0, 0};        // the bend of the leader
    KgeoPoint secondPoint{0, 0};       // its end (the circle's centre)

    KpatDimLeaderText() = default;
    // The text part of any dimension text; the leader's own parts of a leader text.
    explicit KpatDimLeaderText(const KpatDimText& other);
    KpatDimLeaderText(const KpatDimLeaderText& other) : KpatDimLeaderText(static_cast<const KpatDimText&>(other)) {}
    KpatDimLeaderText& operator=(const KpatDimLeaderText& other) { return Assign(other); }
    KpatDimLeaderText& Assign(const KpatDimText& other);

    void FirstLeaderLine(KgeoLine& out) const { out = KgeoLine(arrow.tip, firstPoint); }
    void SecondLeaderLine(KgeoLine& out) const { out = KgeoLine(firstPoint, secondPoint); }
    // From the arrow's point beyond its tip (away from the first point) to the tip.
    void ArrowLine(KgeoLine& out) const { out = KgeoLine(arrow.BeyondTip(firstPoint), arrow.tip); }
    // About the second point through the first.
    void LeaderCircle(KgeoCircle& out) const;

    // The three texts, then the arrow, then both points; 0 as soon as a part answers 0.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& v) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    int IsEqual(const KgeoFigure& other) const override;   // 1 for any figure of the same type code
    int TypeCode() const override;

private:
    // The arrow and both points mapped through the record.
    void MapLeader(const KgeoAffine& t);
};
