// KgeoBox: the axis-parallel box as a figure (type code 2). Its two corners are its defining points, so the
// generic transforms act on them; the transforms that may invert the corners re-sort them (all but Scale
// with a negative factor). The default box is (0, 0)-(0, 0): the toolkit keeps its geometry in
// default-constructed boxes. Layout information objects inherit it.
#pragma once

#include "geometry/kgeo_figure.h"

class KgeoBox : public KgeoFigure {
public:
    // The corners, readable as four coordinates or as the two defining points.
    union {
        struct {
            std::int32_t x1, y1, x2, y2;
        };
        KgeoPoint corner[2];
    };

    KgeoBox() { Set(KgeoBoxRep{}); }
    KgeoBox(const KgeoPoint& centre, std::int32_t width, std::int32_t height);       // not sorted
    KgeoBox(std::int32_t width, std::int32_t height, const KgeoPoint& origin);        // not sorted
    KgeoBox(std::int32_t width, std::int32_t height);                                // (0,0)-(w,h)
    explicit KgeoBox(const KgeoBoxRep& rep);                                         // as given
    KgeoBox(const KgeoPoint& p1, const KgeoPoint& p2);                               // sorted
    KgeoBox(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2);  // sorted
    KgeoBox(const KgeoBox& other) : KgeoFigure(other) { Set(other.Rep()); }
    KgeoBox& operator=(const KgeoBox& other);

    int Rotate(double angle, const KgeoPoint& centre) override;   // the corners turned, then re-sorted
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;      // x1 + ((x2 - x1) >> 1), likewise y
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    double Area() const override;
    int Length() const override;                                   // the perimeter, saturating
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;          // within the tolerance
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsDegenerate() const override;                             // both corners coincide
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    KgeoBoxRep Rep() const { return {x1, y1, x2, y2}; }
    void Set(const KgeoBoxRep& rep);
    void Set(const KgeoBox& box) { Set(box.Rep()); }
    void Expand(std::int32_t margin);
    void SetX1(std::int32_t v);
    void SetY1(std::int32_t v);
    void SetX2(std::int32_t v);
    void SetY2(std::int32_t v);
    // Anchor bits: 2 keep x2, else 1 keep the centre, else keep x1.
    void SetWidth(std::int32_t width, int anchor);
    // Anchor bits: 8 keep y2, else 4 keep the centre, else keep y1.
    void SetHeight(std::int32_t height, int anchor);
    void Corners(KgeoPoint out[4]) const;                          // (x1,y1), (x1,y2), (x2,y2), (x2,y1)
    int Overlaps(const KgeoBox& o) const;                          // the interiors meet
    // Bit 1: y > y2; 2: y < y1; 4: x < x1; 8: x > x2.
    int OutCode(const KgeoPoint& p) const;
    // 8 wholly right, else 4 wholly left; plus 1 wholly above, else 2 wholly below.
    int BoxOutCode(const KgeoBox& o) const;
    int ContainsBox(const KgeoBox& o) const;                       // inside this box widened by t
    int EnclosesBox(const KgeoBox& o) const;                       // inside, no tolerance
    void Include(const KgeoBox& o);
    KgeoBox operator|(const KgeoBox& o) const;
    // The intersection; boxes apart post the warning 774 and answer (0, 0)-(0, 0).
    KgeoBox Intersect(const KgeoBox& o) const;
    KgeoBox operator&(const KgeoBox& o) const { return Intersect(o); }
    KgeoBox operator+(const KgeoPoint& v) const;
    KgeoBox operator-(const KgeoPoint& v) const;
    bool operator==(const KgeoBox& o) const;                       // corners within t
    bool operator!=(const KgeoBox& o) const { return !(*this == o); }
    int HasExtent() const;
    // The bounding box of the box turned by an angle about a centre (generic rotation of the corners).
    KgeoBox RotatedBoundingBox(double angle, const KgeoPoint& centre) const;

private:
    void Sort();
};
