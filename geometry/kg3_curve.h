// Kg3Curve and Kg3Segment: the curves of the region engine (the Boolean and sweep operations on areas).
// A curve runs from an integer start point to an integer end point; loops of curves live in curve lists
// (geometry/kg3_curve_list.h). Curves carry no width and no figure interface; the region engine makes them
// with new and deletes them through Kg3Curve pointers. The arc curve is geometry/kg3_arc.h.
// Kinds: IsKind(0) is true for an arc, IsKind(1) for a segment; IsArc and IsSegment ask it by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "foundation/kgeo_point.h"
#include "geometry/kg3_intrusive_list.h"
#include "geometry/kgeo_box_rep.h"

class Kg3Object {};

class Kg3Curve : public Kg3Object {
public:
    static constexpr int kArcKind = 0;
    static constexpr int kSegmentKind = 1;
    static constexpr std::uint32_t kEndMarkers = 3;   // bit 0 belongs to the start, bit 1 to the end

    KgeoPoint end{0, 0};
    KgeoPoint start{0, 0};
    std::int32_t tag = 0;       // the engine's value, copied to the curves made from this one
    std::uint32_t flags = 0;    // bits 0 and 1: end markers; the other bits belong to the region engine
    Kg3Link<Kg3Curve> link;     // the curve's place in its loop (a copy starts outside every loop)

    virtual ~Kg3Curve() = default;
    virtual int IsKind(int kind) const = 0;
    virtual void Print(std::ostream& out) const = 0;
    virtual KgeoBoxRep* BoundingBox(KgeoBoxRep* box) const = 0;
    virtual double Length() const = 0;
    // -1 when p comes before q going from the start towards the end, 1 when after, 0 at the same place.
    virtual int CompareAlong(const KgeoPoint& p, const KgeoPoint& q) const = 0;
    virtual Kg3Curve* Clone() const = 0;
    // Swaps start and end together with their end markers.
    virtual void Reverse();

    bool IsArc() const { return IsKind(kArcKind) != 0; }
    bool IsSegment() const { return IsKind(kSegmentKind) != 0; }

    std::uint32_t EndFlags() const { return flags & kEndMarkers; }
    void SetEndFlags(std::uint32_t v) { flags = v | (flags & ~kEndMarkers); }
    // 1 when the curve passes through the unit cell centred on the point (exact; mode as for the circle
    // test in geometry/kgeo_circle_equation.h).
    int PointRelation(const KgeoPoint& point, int mode) const;

protected:
    Kg3Curve() = default;
    Kg3Curve(const Kg3Curve&) = default;
    Kg3Curve& operator=(const Kg3Curve&) = default;
};

class Kg3Segment : public Kg3Curve {
public:
    Kg3Segment() = default;
    Kg3Segment(const KgeoPoint& s, const KgeoPoint& e) { start = s; end = e; }
    Kg3Segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
        : Kg3Segment(KgeoPoint{x1, y1}, KgeoPoint{x2, y2}) {}

    int IsKind(int kind) const override { return kind == kSegmentKind; }
    void Print(std::ostream& out) const override;          // "Segm(x1 y1 x2 y2)" and a line end
    KgeoBoxRep* BoundingBox(KgeoBoxRep* box) const override;
    double Length() const override;
    int CompareAlong(const KgeoPoint& p, const KgeoPoint& q) const override;
    Kg3Curve* Clone() const override { return new Kg3Segment(*this); }

    // Segments come from blocks of their own size kept per thread (geometry/kg3_segment_blocks.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    void Extents(std::int32_t* xMin, std::int32_t* xMax, std::int32_t* yMin, std::int32_t* yMax) const;
    int Octant() const;      // direction code of start -> end (KgeoOctantOf)
    int Direction() const { return Octant(); }
    // For a point inside the segment's box (bounds included): true unless its truncated coordinates are
    // the start or the end. False outside the box.
    bool HasInteriorPoint(const KgeoRealPoint& point) const;
};

// Direction code of from -> to: 0 +x, 1 first quadrant, 2 +y, 3 second, 4 -x, 5 third, 6 -y (also for
// equal points), 7 fourth. Even codes are the axis directions.
int KgeoOctantOf(const KgeoPoint& from, const KgeoPoint& to);
int KgeoPointsDiffer(const KgeoPoint& a, const KgeoPoint& b);
int Kg3SamePoint(const KgeoPoint& point, const KgeoPoint* ref);
std::uint32_t Kg3SwapEndFlags(const Kg3Curve& curve);   // the end markers with bits 0 and 1 exchanged

// Exact relation of an integer point to a segment's line within the segment (the unit cell test).
int Kg3SegmentPointRelation(const KgeoPoint& point, const Kg3Segment& segment, int mode);
// Crossing points of two curves of any kinds: the count 0 to 2 (see geometry/kg3_cross_points.h).
int Kg3CrossPoints(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint* p1, KgeoPoint* p2);
