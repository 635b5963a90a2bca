// KgeoRectangle (type code 13): a rectangle turned by any angle about its centre; at angle 0 the width runs
// along x. It answers its measures by turning the question into its own frame and asking the axis-parallel
// box of its size. KgeoOval (type code 14) is the same record read as a rectangle whose short sides are
// fully rounded: the oblong of the oval's width whose centre line has the length height - width, turned by
// the angle (at angle 0 the long extent runs along x); an oval wider than high is degenerate.
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoBox;
class KgeoOblong;

class KgeoRectangle : public KgeoFigure {
public:
    KgeoPoint centre{0, 0};
    std::int32_t width = 0;
    std::int32_t height = 0;
    double angle = 0.0;

    KgeoRectangle() = default;
    KgeoRectangle(const KgeoPoint& c, std::int32_t w, std::int32_t h, double a) : centre(c), width(w), height(h), angle(a) {}
    KgeoRectangle(const KgeoBox& box, double a);

    int Rotate(double a, const KgeoPoint& c) override;
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    int Scale(double factor, const KgeoPoint& c) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    double Area() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsDegenerate() const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    void SetAngle(double a) { angle = a; }
    int HasExtent() const { return width != 0 && height != 0 ? 1 : 0; }
    void Corners(KgeoPoint out[4]) const;    // the turned corners in the order of KgeoBox::Corners
    int EqualValues(const KgeoRectangle& other) const;
};

class KgeoOval : public KgeoRectangle {
public:
    KgeoOval() = default;
    KgeoOval(const KgeoPoint& c, std::int32_t w, std::int32_t h, double a) : KgeoRectangle(c, w, h, a) {}
    explicit KgeoOval(const KgeoRectangle& r) : KgeoRectangle(r) {}

    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;   // 770 and (0,0)-(max,max) when degenerate
    KgeoFigure* Clone() const override;
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    double Area() const override;
    int Length() const override;                               // the height
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;

    int CentreLine(KgeoBoxRep* out) const;     // 0 when degenerate; not sorted
    int ToOblong(KgeoOblong* out) const;       // 0 when degenerate
};
