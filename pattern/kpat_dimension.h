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

#include <cstdint>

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

    std::int32_t angleMode = 1;

private:
    void SwapArrows();
};

class KpatDiameterDimension : public KpatArrowDimension {
public:
    explicit KpatDiameterDimension(int withText = 1) : KpatArrowDimension(withText) {}
    KpatDiameterDimension(const KpatDiameterDimension& other) = default;
    int TypeCode() const override { return KgeoTypePatDiameterDimension; }
    KgeoFigure* Clone() const override { return new KpatDiameterDimension(*this); }
};

class KpatRadiusDimension : public KpatArrowDimension {
public:
    explicit KpatRadiusDimension(int withText = 1) : KpatArrowDimension(withText) {}
    KpatRadiusDimension(const KpatRadiusDimension& other) = default;
    int TypeCode() const override { return KgeoTypePatRadiusDimension; }
    KgeoFigure* Clone() const override { return new KpatRadiusDimension(*this); }
};
