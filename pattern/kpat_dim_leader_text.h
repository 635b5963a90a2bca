// KpatDimLeaderText (type code 42): a dimension text (kpat_dim_text.h) with a leader: an arrow at its start,
// a bend (first leader point) and an end (second leader point), or, with the circle leader set, a circle
// about the second point through the first. With the arrow extension 1 the leader continues beyond the arrow
// tip by the arrow's length. Its transforms act on the texts, then on the arrow and the two points, and stop
// at the first part that answers 0.
#pragma once

#include "geometry/kgeo_circle.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"

class KpatDimLeaderText : public KpatDimText {
public:
    KpatDimLeaderText() = default;
    // A copy of a dimension text; of a leader text, with its leader.
    explicit KpatDimLeaderText(const KpatDimText& text);
    KpatDimLeaderText(const KpatDimLeaderText& other) : KpatDimLeaderText(static_cast<const KpatDimText&>(other)) {}
    KpatDimLeaderText& operator=(const KpatDimLeaderText& other);

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    // The text's box, with the leader lines (or the first line and the circle) and the arrow extension.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    int IsEqual(const KgeoFigure& other) const override { return other.TypeCode() == TypeCode() ? 1 : 0; }
    int TypeCode() const override { return KgeoTypePatDimLeaderText; }
    KgeoFigure* Clone() const override { return new KpatDimLeaderText(*this); }

    void Assign(const KpatDimLeaderText& other) { *this = other; }

    // The leader's lines (kpat_dim_measures.cpp): from the arrow tip to the bend, from the bend to the end,
    // the arrow's extension (from its point beyond the tip, away from the bend, to the tip), and the circle
    // about the end through the bend.
    void FirstLeaderLine(KgeoLine& out) const { out = KgeoLine(arrow.tip, firstPoint); }
    void SecondLeaderLine(KgeoLine& out) const { out = KgeoLine(firstPoint, secondPoint); }
    void ArrowLine(KgeoLine& out) const { out = KgeoLine(arrow.BeyondTip(firstPoint), arrow.tip); }
    void LeaderCircle(KgeoCircle& out) const;

    KpatDimArrow arrow;
    std::int32_t circleLeader = 0;
    std::int32_t arrowExtension = 0;
    KgeoPoint firstPoint{0, 0};
    KgeoPoint secondPoint{0, 0};

private:
    // The leader's arrow and points through a transform record.
    void MapLeader(const KgeoAffine& t);
};
