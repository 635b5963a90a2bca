// The dimension figures: a measured size drawn as a dimension line with two arrows (radius and diameter
// dimensions) or with two assist lines leading from the measured object (linear and angle dimensions), and
// a text block (kpat_dim_text.h, or the leader text of kpat_dim_leader_text.h) that the dimension owns.
//
//   KpatDimArrow         an arrow head: style, tip, length
//   KpatDimAstArrow      an arrow with the foot of its assist line on the measured object, and flags
//                        (bit 0: the assist line is not drawn)
//   KpatDimension        the abstract dimension: arrow placement (0 inside between the tips, else outside),
//                        line flags, and the owned text (type code 0)
//   KpatDimAssist        a dimension with two assist arrows (type code 0)
//   KpatLinearDimension  (37) assist arrows, linear option, measure direction (1 vertical, 2 horizontal)
//   KpatAngleDimension   (38) assist arrows, angle mode (1 when new)
//   KpatDiameterDimension (39), KpatRadiusDimension (40): two arrows
//
// The transforms act on the arrows, then on the text, and answer the text's result (1 without a text); an
// angle dimension exchanges its arrows when it is mirrored in exactly one axis, so that the angle keeps its
// sense. The text's storage comes from this figure's Alloc and goes back through its Free: a class that
// redirects them must release the text (ReleaseText) in its own destructor. Here the figures hold, copy and
// transform their parts; their box is the text's, the other measures belong to the figure relations.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_line.h"

#include <cstdint>

class KgeoArc;
class KpatDimText;

class KpatDimArrow {
public:
    KpatDimArrow() = default;
    KpatDimArrow(const KpatDimArrow&) = default;
    KpatDimArrow& operator=(const KpatDimArrow&) = default;

    virtual int Rotate(double angle, const KgeoPoint& centre);
    // Maps the tip and scales the length by the transform's ratio.
    virtual void Transform(const KgeoAffine& t);
    virtual int Move(const KgeoPoint& offset);
    virtual int MirrorPoint(const KgeoPoint& c);
    virtual int MirrorX(const KgeoPoint& c);
    virtual int MirrorY(const KgeoPoint& c);
    // Scales the tip about the centre; the length stays.
    virtual int Scale(double factor, const KgeoPoint& centre);

    // The point at the arrow's length beyond the tip, on the far side from `towards` (the tip itself for a
    // length below 1): where the dimension line ends when the arrows sit outside.
    KgeoPoint BeyondTip(const KgeoPoint& towards) const;

    std::int32_t style = 0;
    KgeoPoint tip{0, 0};
    std::int32_t length = 0;

protected:
    // Maps the tip and, in an assist arrow, the foot.
    virtual void Map(const KgeoAffine& t);
};

class KpatDimAstArrow : public KpatDimArrow {
public:
    KpatDimAstArrow() = default;
    KpatDimAstArrow(const KpatDimAstArrow&) = default;
    KpatDimAstArrow& operator=(const KpatDimAstArrow&) = default;
    void Assign(const KpatDimAstArrow& other) { *this = other; }

    // Maps the tip and the foot; the length stays.
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int Scale(double factor, const KgeoPoint& centre) override;

    enum : std::int32_t { NoAssistLine = 1 };   // the flag bit that leaves the assist line out

    KgeoPoint foot{0, 0};
    std::int32_t flags = 0;

private:
    void Map(const KgeoAffine& t) override;
};

class KpatDimension : public KgeoFigure {
public:
    // With withText not 0 the dimension starts with a default text, else without one.
    explicit KpatDimension(int withText);
    KpatDimension(const KpatDimension& other);
    KpatDimension& operator=(const KpatDimension&) = delete;
    ~KpatDimension() override;

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;    // the text's; (0, 0, 0, 0) without one

    // Operations added after the figure interface's. SetText replaces the text by a copy of the given
    // text figure (a leader text for type code 42, else a dimension text) made in this figure's storage;
    // FreeText destroys a text and gives its storage back through Free.
    virtual void SetText(const KgeoFigure& text);
    virtual void FreeText(KpatDimText* text);
    // The measured length (rounded) and angle (radians), 0 unless a dimension measures them
    // (kpat_dim_measures.cpp); copies of the arrows of a two-arrow dimension (default arrows otherwise).
    virtual int MeasuredLength() const;
    virtual double MeasuredAngle() const;
    virtual KpatDimArrow FirstArrow() const;
    virtual KpatDimArrow SecondArrow() const;

    // Copies arrow placement, line flags and a copy of the other's text (or none); the subclasses add their
    // parts.
    void Assign(const KpatDimension& other);
    // Frees the text and forgets it.
    void ReleaseText();
    // Replaces the text by one already made in this figure's storage (null for none).
    void AdoptText(KpatDimText* text);
    const KpatDimText* Text() const { return m_text; }
    KpatDimText* Text() { return m_text; }

    std::int32_t arrowPlacement = 0;
    std::int32_t lineFlags = 0;

protected:
    // The text's result of an operation, 1 without a text.
    template <class Op>
    int OnText(Op op);

    KpatDimText* m_text = nullptr;
};

template <class Arrow>
class KpatArrowPair;
int KpatTipDistance(const KgeoPoint& a, const KgeoPoint& b);
void KpatDimAssistLine(const KpatDimAstArrow& arrow, KgeoLine& out);
KgeoBoxRep* KpatArrowPairBox(const KpatArrowPair<KpatDimAstArrow>& dimension, KgeoBoxRep* out);
KgeoBoxRep* KpatArrowPairBox(const KpatArrowPair<KpatDimArrow>& dimension, KgeoBoxRep* out);

// The shared part of the dimensions with two arrows: the arrows are transformed before the text (whose
// result is answered). KpatDimAssist holds two assist arrows, KpatArrowDimension (the radius and diameter
// dimensions) two plain ones.
template <class Arrow>
class KpatArrowPair : public KpatDimension {
public:
    explicit KpatArrowPair(int withText) : KpatDimension(withText) {}
    KpatArrowPair(const KpatArrowPair& other) : KpatDimension(other), first(other.first), second(other.second) {}

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;

    // The dimension's parts, the text copied (KpatDimension::Assign), and both arrows.
    void Assign(const KpatArrowPair& other);

    // Measures (kpat_dim_measures.cpp): the distance of the tips, rounded; the arrows; the dimension line
    // from tip to tip; and for assist arrows the assist lines, each from the overshoot beyond its tip (away
    // from the foot) to the gap before its foot (the process dimension settings' extension offsets).
    int MeasuredLength() const override { return KpatTipDistance(first.tip, second.tip); }
    KpatDimArrow FirstArrow() const override { return first; }
    KpatDimArrow SecondArrow() const override { return second; }
    void GetFirstArrow(Arrow& out) const { out = first; }
    void GetSecondArrow(Arrow& out) const { out = second; }
    void DimensionLine(KgeoLine& out) const { out = KgeoLine(first.tip, second.tip); }
    // (Member templates, so that only the assist-arrow dimensions have them.)
    template <class A = Arrow>
    void FirstAssistLine(KgeoLine& out) const
    {
        KpatDimAssistLine(static_cast<const A&>(first), out);
    }
    template <class A = Arrow>
    void SecondAssistLine(KgeoLine& out) const
    {
        KpatDimAssistLine(static_cast<const A&>(second), out);
    }
    // The lines drawn for the dimension (room for 3): here the line from tip to tip.
    virtual int Lines(KgeoLine* out) const
    {
        out[0] = KgeoLine(first.tip, second.tip);
        return 1;
    }
    // Assist arrows: the text, each arrow's assist line from its foot to the overshoot beyond its tip (the
    // tip alone without an assist line), and with the arrows outside (placement 1) the lines beyond the
    // tips. Plain arrows: the text and the dimension lines.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override { return KpatArrowPairBox(*this, out); }

    Arrow first;
    Arrow second;
};

using KpatDimAssist = KpatArrowPair<KpatDimAstArrow>;
using KpatArrowDimension = KpatArrowPair<KpatDimArrow>;

class KpatLinearDimension : public KpatDimAssist {
public:
    explicit KpatLinearDimension(int withText = 1) : KpatDimAssist(withText) {}
    KpatLinearDimension(const KpatLinearDimension& other);

    int TypeCode() const override { return KgeoTypePatLinearDimension; }
    KgeoFigure* Clone() const override { return new KpatLinearDimension(*this); }
    void Assign(const KpatLinearDimension& other);
    // Vertical: |y1 - y2| of the tips; horizontal: |x1 - x2|; else the rounded distance of the tips.
    int MeasuredLength() const override;

    std::int32_t linearOption = 0;
    std::int32_t measureDirection = 0;
};

class KpatAngleDimension : public KpatDimAssist {
public:
    explicit KpatAngleDimension(int withText = 1) : KpatDimAssist(withText) {}
    KpatAngleDimension(const KpatAngleDimension& other);

    void Transform(const KgeoAffine& t) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int TypeCode() const override { return KgeoTypePatAngleDimension; }
    KgeoFigure* Clone() const override { return new KpatAngleDimension(*this); }
    void Assign(const KpatAngleDimension& other);

    // The vertex: the crossing of the two assist lines (0 when it leaves the integer range), or the middle
    // of the tips when they are parallel.
    int Centre(KgeoPoint& out) const;
    // The main arc from tip1 about the vertex to tip2 (clockwise); with the arrows outside, also the arcs
    // continuing it beyond each tip by the arrow's length (the main arc left out with the line flag). The
    // count (room for 3): 0 without a vertex, or for a radius of 0 with the arrows outside.
    int DimensionArcs(KgeoArc* out) const;
    // The length of the arc from foot1 about the vertex to foot2; 0 without a vertex.
    int MeasuredLength() const override;
    // The direction of the first assist line less that of the second, in [0, 2 pi).
    double MeasuredAngle() const override;
    // The text, the assist lines of the arrows that have them, and the dimension arcs.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;

    std::int32_t angleMode = 1;

private:
    void SwapArrows();
};

class KpatDiameterDimension : public KpatArrowDimension {
public:
    explicit KpatDiameterDimension(int withText = 1) : KpatArrowDimension(withText) {}
    KpatDiameterDimension(const KpatDiameterDimension& other) = default;
    int TypeCode() const override { return KgeoTypePatDiameterDimension; }
    // Inside: tip to tip. Outside: that line unless left out, then each tip to its point beyond it.
    int Lines(KgeoLine* out) const override;
    KgeoFigure* Clone() const override { return new KpatDiameterDimension(*this); }
};

class KpatRadiusDimension : public KpatArrowDimension {
public:
    explicit KpatRadiusDimension(int withText = 1) : KpatArrowDimension(withText) {}
    KpatRadiusDimension(const KpatRadiusDimension& other) = default;
    int TypeCode() const override { return KgeoTypePatRadiusDimension; }
    // Inside: tip to tip. Outside: that line unless left out, then tip1 to the second arrow's point beyond
    // its tip.
    int Lines(KgeoLine* out) const override;
    KgeoFigure* Clone() const override { return new KpatRadiusDimension(*this); }
};
