// KpatFillet (type code 32): the teardrop that widens a conductor where it meets a round end. A circle of
// the tip radius R about the start point A (the wide end) is joined to a conductor of width w whose end E
// lies at the length L from A towards the direction point B. The two flanks are straight lines tangent to
// the tip circle (option word 0 or 2) or concave arcs tangent to the conductor's edges and to the tip
// circle (any other bit set). Polygons and polylines keep a fillet as a fillet record between two vertices
// (KpatVertex::SetFillet, KpatVertex::GetFillet); the drawing, containment and crossing code build one on
// demand and ask for its flanks, end point and box. Right and left are taken looking from A towards B.
//
// The fillet is not defined by points (PointCount 0), so the generic transforms leave it unchanged.
// Unset values are -1; the geometry here does not test them (callers test drawability first).
#pragma once

#include <cstdint>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_line.h"

struct KpatVertex;

class KpatFillet : public KgeoFigure {
public:
    enum : std::int32_t {
        OptionArcFlanks = 1,   // the option bit stored in a fillet record (0x0200)
        OptionPathEnd = 2,     // set by the iterators on a fillet that starts or ends its path
    };

    KgeoPoint start{0, 0};        // A: centre of the tip circle
    KgeoPoint direction{0, 0};    // B: the fillet points from A towards B
    std::int32_t side = 0;        // 1: anchored at the preceding vertex of a record chain; 0: the following
    std::int32_t option = 0;      // flank style (see above)
    std::int32_t tipRadius = -1;  // R
    std::int32_t length = -1;     // L
    std::int32_t width = -1;      // w

    KpatFillet() = default;
    // Copies every value; the length is the source's Length operation.
    KpatFillet(const KpatFillet& other);
    KpatFillet& operator=(const KpatFillet& other) { return Assign(other); }
    KpatFillet& Assign(const KpatFillet& other);

    // Figure operations (those that measure against the teardrop's outline belong to the outline polygon
    // built by the crossing code and are not answered here).
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    int Length() const override;                                 // the length field
    int TypeCode() const override;

    int HasArcFlanks() const { return (option & ~OptionPathEnd) != 0 ? 1 : 0; }
    // E rounded; A when |AB| is zero within the tolerance.
    KgeoPoint* EndPoint(KgeoPoint* out) const;
    // Straight flanks, each from the conductor edge to its tangent point on the tip circle.
    void SideLines(KgeoLine* right, KgeoLine* left) const;
    // Arc flanks, each from the conductor edge to where it touches the tip circle; answers `left`.
    KgeoArc* SideArcs(KgeoArc* right, KgeoArc* left) const;
    // The arc flanks' ends: right start, left start, right end, left end.
    void ArcTangentPoints(KgeoPoint out[4]) const;
    // Radius of the arc flanks for the conductor half width r; 2147483647.0 when r equals R.
    double ArcRadius(std::int32_t r) const;
    // d < 0: no change. Otherwise B moves to distance d from E on B's side (beyond B, away from A, when E is
    // B). Answers B.
    KgeoPoint PlaceDirectionPoint(std::int32_t d, KgeoPoint* out);

    // Outline records (relations/crossing/kpat_fillet_vertices.cpp): the teardrop that a pen of the width
    // draws along the flanks, with the conductor end in an end style: 0 round, 1 square when the conductor
    // runs horizontally or vertically (else round), 2 open (the receiving polygon closes it). At most
    // kMaxOutlineRecords records (13 with straight flanks); 0 for a fillet that cannot be drawn. A fillet
    // that is only its conductor stub gives the stub's outline in the end style.
    static constexpr int kMaxOutlineRecords = 32;
    int OutlineVertices(KpatVertex out[kMaxOutlineRecords], int mode) const;
    int OutlineVerticesRound(KpatVertex out[kMaxOutlineRecords]) const;
    // R and w set, w above 0 and A apart from B.
    int IsDrawable() const;
    // 1 when the fillet is only its conductor stub: no length, a round end not wider than the conductor,
    // or the conductor end E within the inner tip circle.
    int IsStubOnly() const;
    // 1 when the flanks leave a gap at the tip (their caps do not cross and the flanks do not meet inside
    // the inner tip circle), which the drawing modes fill.
    int HasTipGap() const;

private:
    KgeoRealPoint RealEndPoint() const;
    bool StartsAtDirection() const;   // |AB| zero within the tolerance
};
