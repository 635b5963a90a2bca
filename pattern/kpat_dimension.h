// The bases of the dimensions of a board drawing: the arrow head (KpatDimArrow: tip, style, length), the
// arrow with the foot of its assist line (KpatDimAstArrow), the dimension that owns its text
// (KpatDimension) and the dimension with two assist-line arrows (KpatDimAssist). The concrete dimensions
// (linear, angle, diameter, radius) and the leader text are in kpat_dim_figures.h; the layout model
// derives its stored dimensions from them, the drawing modes draw them and the outline maker outlines them.
//
// Text ownership: a dimension owns its text (a KpatDimText, or a KpatDimLeaderText for a leader) from
// SetText until FreeText, ReleaseText, Assign or its destructor. The text's block comes from the
// dimension's Alloc hook and goes back through its Free hook. A dimension may have no text: the
// operations that forward to the text then leave it out (transforms answer 1, boxes hold the arrows and
// lines alone).
//
// Assist lines use the process dimension settings (KpatProcessDimSettings): extensionOffset1 is the
// overshoot beyond the tip (away from the measured object), extensionOffset2 the gap before the foot.
#pragma once

#include <cstdint>

#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_line.h"

class KgeoAffine;
class KpatDimText;

class KpatDimArrow {
public:
    std::int32_t style = 0;      // drawn by the drawing modes
    KgeoPoint tip{0, 0};         // the point the arrow touches
    std::int32_t length = 0;     // the dimension line runs this far beyond the tip when the arrows are outside

    KpatDimArrow() = default;
    KpatDimArrow(const KpatDimArrow&) = default;
    KpatDimArrow& operator=(const KpatDimArrow&) = default;
    virtual ~KpatDimArrow() = default;

    // The transforms of the points (the tip, and in the assist arrow the foot); all but Transform answer 1.
    virtual int Rotate(double angle, const KgeoPoint& centre);
    // The tip mapped, the length scaled by the ratio (KgeoAffine::ScaleLength).
    virtual void Transform(const KgeoAffine& t);
    virtual int Move(const KgeoPoint& v);
    virtual int MirrorPoint(const KgeoPoint& c);
    virtual int MirrorX(const KgeoPoint& c);
    virtual int MirrorY(const KgeoPoint& c);
    // p -> c + f (p - c), rounded; the length stays.
    virtual int Scale(double factor, const KgeoPoint& centre);

    // The point at the arrow's length beyond the tip, on the far side from `towards`; the tip itself for a
    // length below 1.
    KgeoPoint BeyondTip(const KgeoPoint& towards) const;

protected:
    // The affine record of each mapping, applied to the arrow's points.
    virtual void MapPoints(const KgeoAffine& t);
};

class KpatDimAstArrow : public KpatDimArrow {
public:
    enum : std::int32_t { NoAssistLine = 1 };

    KgeoPoint foot{0, 0};        // where the assist line starts on the measured object
    std::int32_t flags = 0;      // NoAssistLine

    KpatDimAstArrow() = default;
    KpatDimAstArrow(const KpatDimAstArrow&) = default;
    KpatDimAstArrow& operator=(const KpatDimAstArrow&) = default;
    KpatDimAstArrow& Assign(const KpatDimAstArrow& other) { return *this = other; }

    // Tip and foot; Transform leaves the length as it is.
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& v) override;
    int Scale(double factor, const KgeoPoint& centre) override;

protected:
    void MapPoints(const KgeoAffine& t) override;
};

// A box grown from nothing by points, boxes and figures; (0, 0, 0, 0) when nothing was included.
class KpatBoxAccumulator {
public:
    void Include(const KgeoBoxRep& box);
    void Include(const KgeoPoint& p) { Include(KgeoBoxRep{p.x, p.y, p.x, p.y}); }
    void Include(const KgeoFigure& figure);
    void IncludeSpan(const KgeoPoint& a, const KgeoPoint& b);   // the box of the two points
    KgeoBoxRep* Write(KgeoBoxRep* out) const;

private:
    KgeoBoxRep box_{};
    bool empty_ = true;
};

// Type code 0: only used through its subclasses.
class KpatDimension : public KgeoFigure {
public:
    enum : std::int32_t { LineBetweenTipsLeftOut = 1 };   // line flags bit 0, with the arrows outside

    std::int32_t arrowPlacement = 0;   // 0 inside between the tips; otherwise outside, the line continued
    std::int32_t lineFlags = 0;
    KpatDimText* text = nullptr;       // owned (see the file comment)

    // withText != 0: a copy of a default dimension text.
    explicit KpatDimension(int withText);
    KpatDimension(const KpatDimension& other);
    KpatDimension& operator=(const KpatDimension& other) { return Assign(other); }
    ~KpatDimension() override;

    // Placement, line flags and a copy of the other's text (or none).
    KpatDimension& Assign(const KpatDimension& other);
    void ReleaseText();

    // The extra operations of every dimension.
    virtual int MeasuredLength() const;     // 0
    virtual double MeasuredAngle() const;   // 0.0
    // Replaces the text by a copy of the given one (a leader text for type code 42); the previous text is
    // released. A copy that cannot be allocated leaves no text.
    virtual void SetText(const KgeoFigure& newText);
    // Destroys a text of this dimension and gives its block back; null is accepted.
    virtual void FreeText(KpatDimText* old);
    // Copies of the two arrows of a two-arrow dimension (default arrows for the others).
    virtual KpatDimArrow FirstArrow() const;
    virtual KpatDimArrow SecondArrow() const;

    // Figure operations: the transforms forward to the text.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& v) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;    // the text's

protected:
    // The text's box included into the accumulator (nothing without a text).
    void IncludeText(KpatBoxAccumulator& box) const;
};

class KpatDimAssist : public KpatDimension {
public:
    KpatDimAstArrow first;
    KpatDimAstArrow second;

    explicit KpatDimAssist(int withText) : KpatDimension(withText) {}
    // The base copy, then both arrows of an assist dimension (default arrows from any other).
    explicit KpatDimAssist(const KpatDimension& other);
    KpatDimAssist(const KpatDimAssist& other) : KpatDimAssist(static_cast<const KpatDimension&>(other)) {}
    KpatDimAssist& operator=(const KpatDimAssist& other) { return Assign(other); }
    KpatDimAssist& Assign(const KpatDimension& other);

    void GetFirstArrow(KpatDimAstArrow& out) const { out = first; }
    void GetSecondArrow(KpatDimAstArrow& out) const { out = second; }
    KpatDimArrow FirstArrow() const override { return first; }
    KpatDimArrow SecondArrow() const override { return second; }

    // First tip to second tip.
    void DimensionLine(KgeoLine& out) const;
    // From the overshoot beyond the tip to the gap before the foot, on the line from the tip to the foot.
    void FirstAssistLine(KgeoLine& out) const { AssistLine(first, out); }
    void SecondAssistLine(KgeoLine& out) const { AssistLine(second, out); }

    // Each applied to the first arrow, the second and the text; the text's answer.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& v) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    // The text, each arrow's assist line from its foot to the overshoot beyond the tip (the tip alone
    // without an assist line), and with the arrows outside (placement 1) the pieces beyond the tips.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;

private:
    static void AssistLine(const KpatDimAstArrow& arrow, KgeoLine& out);
};
