// KgeoFigure: the abstract two-dimensional figure behind which every shape of a board is transformed,
// measured, compared and enumerated. The geometry figures, the pattern figures and the layout model's
// primitives derive from it; the proximity, crossing, drawing and viewer code take `KgeoFigure&` and branch
// on TypeCode(). Other subsystems name the operations by their position in the interface ("slot 11" is the
// bounding box), so the 29 numbered virtual operations below keep this order: add new numbered operations
// only in derived classes, after these. KgeoFigureSlot and KgeoTypeCode list the positions and the type
// codes. CopyInto, last, is this system's own and has no position: nothing names it by one.
//
// Conventions: coordinates are 32-bit database units; angles radians, counter-clockwise with y up;
// doubles are rounded half away from zero (KgeoRound); distances are integers and 0x7fffffff
// (KgeoNoDistance) means none; a nearest pair is a KgeoBoxRep with (x1, y1) on this figure and (x2, y2) on
// the other; a polyline argument is a pointer to consecutive points and a count; truth values are 1 or 0.
// Most figures are described by a short run of defining points (PointCount, Points); the generic transforms
// act on them, so a figure whose geometry is its defining points needs no transform of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgeoAffine;
class KgeoFigureStore;

inline constexpr std::int32_t KgeoNoDistance = 0x7fffffff;

// Type codes of every figure class of the system (TypeCode). Codes 15, 16, 19-21, 23, 24, 30, 31 and 44-48
// are not used.
enum KgeoTypeCode : int {
    KgeoTypeFigure = 0,          // KgeoFigure, KgeoPolyPoints, KpatDimension, KpatDimAssist
    KgeoTypeArc = 1,
    KgeoTypeBox = 2,
    KgeoTypeCircle = 3,
    KgeoTypeDot = 4,
    KgeoTypeDonut = 5,
    KgeoTypeLine = 6,
    KgeoTypeText = 7,            // KgeoText, KgeoVectorText, the vector text of a dimension text
    KgeoTypeOblong = 8,
    KgeoTypePolyline = 9,
    KgeoTypePolygon = 10,
    KgeoTypeSurface = 11,
    KgeoTypeWindow = 12,
    KgeoTypeRectangle = 13,
    KgeoTypeOval = 14,
    KgeoTypePatArc = 17,
    KgeoTypePatWArc = 18,
    KgeoTypePatLine = 22,
    KgeoTypePatPolyline = 25,    // KpatPolyline, KpatEdge, KpatPolylineRef
    KgeoTypePatPolygon = 26,     // KpatPolygon, KpatPolygonRef
    KgeoTypePatSurface = 27,     // KpatSurface, KpatSurfaceRef
    KgeoTypePatWindow = 28,
    KgeoTypePatRectangle = 29,
    KgeoTypePatFillet = 32,
    KgeoTypePatSquareHole = 33,
    KgeoTypePatThermalLand = 34,
    KgeoTypePatThrmRndLand = 35,
    KgeoTypePatThrmSqrLand = 36,
    KgeoTypePatLinearDimension = 37,
    KgeoTypePatAngleDimension = 38,
    KgeoTypePatDiameterDimension = 39,
    KgeoTypePatRadiusDimension = 40,
    KgeoTypePatDimText = 41,
    KgeoTypePatDimLeaderText = 42,
    KgeoTypePatMeshPlane = 43,
    KgeoTypePatTanArc = 49,
    KgeoTypePatOmitTanArc = 50,
};

// Positions of the virtual operations of KgeoFigure, in interface order.
enum KgeoFigureSlot : int {
    KgeoSlotDestructor = 0, KgeoSlotRotate, KgeoSlotTransform, KgeoSlotMove, KgeoSlotMoveTo,
    KgeoSlotMirrorPoint, KgeoSlotMirrorX, KgeoSlotMirrorY, KgeoSlotMirrorLine, KgeoSlotScale,
    KgeoSlotReferencePoint, KgeoSlotBoundingBox, KgeoSlotClone, KgeoSlotArea, KgeoSlotLength,
    KgeoSlotContainsPolyline, KgeoSlotContainsPoint, KgeoSlotDistanceToPolyline, KgeoSlotDistanceToPoint,
    KgeoSlotNearestToPolyline, KgeoSlotNearestToPoint, KgeoSlotIsDegenerate, KgeoSlotIsEqual,
    KgeoSlotTypeCode, KgeoSlotAlloc, KgeoSlotRealloc, KgeoSlotFree, KgeoSlotPointCount, KgeoSlotPoints,
    KgeoSlotCount   // 29
};

class KgeoFigure {
public:
    KgeoFigure() = default;
    KgeoFigure(const KgeoFigure&) = default;
    KgeoFigure& operator=(const KgeoFigure&) = default;

    // 0: releases what the derived class owns (through Free where it allocated through Alloc).
    virtual ~KgeoFigure();
    // 1: generic rotation of the defining points; exact for multiples of 45 degrees (KgeoRotatePoints).
    virtual int Rotate(double angle, const KgeoPoint& centre);
    // 2: maps the figure through an affine record; the base does nothing.
    virtual void Transform(const KgeoAffine& t);
    // 3: adds the offset to every defining point.
    virtual int Move(const KgeoPoint& offset);
    // 4: Move(target - ReferencePoint()).
    virtual int MoveTo(const KgeoPoint& target);
    // 5-7: every defining point p becomes 2c - p; x becomes 2 c.x - x; y becomes 2 c.y - y.
    virtual int MirrorPoint(const KgeoPoint& c);
    virtual int MirrorX(const KgeoPoint& c);
    virtual int MirrorY(const KgeoPoint& c);
    // 8: mirror about the infinite line through a and b, through Transform; 0 when a equals b.
    virtual int MirrorLine(const KgeoPoint& a, const KgeoPoint& b);
    // 9: generic scaling of the defining points about a centre, each rounded.
    virtual int Scale(double factor, const KgeoPoint& centre);
    // 10, 11: every concrete class provides them.
    virtual KgeoPoint* ReferencePoint(KgeoPoint* out) const = 0;
    virtual KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const = 0;
    // 12: a new copy made with new, owned by the caller; null in the base.
    virtual KgeoFigure* Clone() const;
    // 13, 14: enclosed area (0.0) and perimeter or length, rounded (0).
    virtual double Area() const;
    virtual int Length() const;
    // 15, 16: every point of the polyline, or the point, lies inside within the class's tolerance rule (0).
    virtual int ContainsPolyline(const KgeoPoint* points, int count) const;
    virtual int ContainsPoint(const KgeoPoint& p) const;
    // 17, 18: rounded shortest distance, 0 when touching or inside (KgeoNoDistance).
    virtual int DistanceToPolyline(const KgeoPoint* points, int count) const;
    virtual int DistanceToPoint(const KgeoPoint& p) const;
    // 19, 20: the same distance, filling the nearest pair or point. Base: pair = (points[0], points[0]) or
    // nearest = p, and KgeoNoDistance.
    virtual int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const;
    virtual int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const;
    // 21: 1 unless a class says otherwise (a box of coinciding corners, a rectangle without width ...).
    virtual int IsDegenerate() const;
    // 22: same type code, then the values within the tolerance (0 in the base).
    virtual int IsEqual(const KgeoFigure& other) const;
    // 23: KgeoTypeCode of the concrete class.
    virtual int TypeCode() const;
    // 24-26: the only way a figure obtains, grows and frees storage of variable size; a derived class may
    // place it in another heap (the persistent figures use their database's heap). Note that C++ calls the
    // base version while a base constructor or destructor runs.
    virtual void* Alloc(std::size_t size) const;
    virtual void* Realloc(void* block, std::size_t size) const;
    virtual void Free(void* block) const;
    // 27, 28: the defining points (none in the base).
    virtual int PointCount() const;
    virtual const KgeoPoint* Points() const;
    // Unnumbered: the copy that Clone makes, made in a store (kgeo_figure_store.h) with every array it
    // owns: its owner destroys it in place and keeps the store until then. Null where a class copies only
    // through Clone (the base, and the classes that leave it at that). A class that overrides Clone below
    // one that copies here overrides this too, so that a copy is never made as its base.
    virtual KgeoFigure* CopyInto(KgeoFigureStore& store) const;

    KgeoFigure& operator+=(const KgeoPoint& v);    // Move(v)
    KgeoFigure& operator-=(const KgeoPoint& v);    // Move(-v)

protected:
    // The defining points for the in-place transforms (the figure is not const there).
    KgeoPoint* EditablePoints() { return const_cast<KgeoPoint*>(Points()); }
};

// Generic point transforms, shared by the figure defaults and the classes that transform extra points.
// Rotation classifies the angle (KgeoClassifyAngle45): right angles are exact integer operations, odd
// multiples of 45 degrees use sqrt(1/2), other angles cos and sin; every result rounded after the centre
// is added.
void KgeoRotatePoints(KgeoPoint* points, int count, double angle, const KgeoPoint& centre);
void KgeoScalePoints(KgeoPoint* points, int count, double factor, const KgeoPoint& centre);
void KgeoMovePoints(KgeoPoint* points, int count, const KgeoPoint& offset);
void KgeoMirrorPoints(KgeoPoint* points, int count, const KgeoPoint& c, bool mirrorX, bool mirrorY);

// The affine record of the mirror about the infinite line through a and b (a != b).
void KgeoMirrorLineAffine(KgeoAffine* out, const KgeoPoint& a, const KgeoPoint& b);

int KgeoReturnIntMax();   // 0x7fffffff, for pairs of figure kinds that are not measured
// DistanceToPoint / DistanceToPolyline answered through the nearest-point operations.
int KgeoDistanceViaNearest(const KgeoFigure& figure, const KgeoPoint& p);
int KgeoDistanceToPolylineViaNearest(const KgeoFigure& figure, const KgeoPoint* points, int count);
