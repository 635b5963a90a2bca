// KpatArc (type code 17): the arc-shaped conductor of a board, a circular arc drawn with a round pen whose
// width changes linearly from the start width to the end width (tapered when they differ, uniform when
// equal). It is the figure behind every arc of a wide polyline and every measured tangent arc. Besides the
// figure operations it builds the outline of the band that the pen sweeps: as vertex records for filling
// and for the polygon leaves of the proximity and crossing code, and as end caps and side arcs for the
// drawing modes.
//
// Outline record counts: 12 (uniform, or a tapered arc of up to a quarter turn: cap, side, cap, side),
// 18 (a tapered arc longer than a quarter turn: the taper spans the quarter next to the wide end and the
// rest keeps the narrow width), 6 (a tapered arc with one width 0: the centre line there and back),
// 3 (a tapered arc whose sides cannot be built: the circle around the wider end). Callers give room for 18.
// Half widths: the outline uses M = trunc(w / 2 + 0.5) for radii and caps, the unrounded w / 2 for the
// corner points of the band; the side arcs trunc(R +- w / 2 + 0.5); containment (w + 1) >> 1; the
// nearest points w / 2 truncated.
#pragma once

#include <cstdint>

#include "geometry/kgeo_arc.h"

class KpatTanArc;
struct KpatVertex;

// Both side arcs of an arc as TaperedSideArcs gives them, with its counts: kept by a caller that works
// them out anyway, so that IsEndCovered need not work out one again.
struct KpatArcSides {
    KgeoArc outer[2];
    KgeoArc inner[2];
    int nOuter = 0;
    int nInner = 0;
};

class KpatArc : public KgeoArc {
public:
    static constexpr int kMaxOutlineRecords = 18;

    std::int32_t startWidth = 0;
    std::int32_t endWidth = 0;

    KpatArc() = default;
    KpatArc(const KgeoArc& arc, std::int32_t ws, std::int32_t we) : KgeoArc(arc), startWidth(ws), endWidth(we) {}
    // A board arc handed as a figure: its arc and widths; a plain arc with widths 0.
    explicit KpatArc(const KgeoFigure& figure);

    KpatArc& Assign(const KpatArc& other);
    // The rounding arc of the tangent arc's corner (left as it was when the corner cannot be rounded),
    // with the tangent arc's width at both ends.
    void SetFromTanArc(const KpatTanArc& corner);
    // Both widths equal within the integer tolerance and the same ends, radius and direction.
    int EqualsWithin(const KpatArc& other) const;
    // Reverses the arc and exchanges the two widths.
    void Reverse();
    bool IsUniform() const { return startWidth == endWidth; }

    // Figure operations.
    void Transform(const KgeoAffine& t) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;   // same type code, ends, radius, direction
    int TypeCode() const override;

    // Outline operations (kpat_arc_outline.cpp).
    int OutlineVertices(KpatVertex out[kMaxOutlineRecords]) const;
    // The side arcs only: the outer pieces in order, then the inner pieces reversed, last first (6 or 12
    // records); the whole outline when the sides cannot be built.
    int TaperedOutlineVertices(KpatVertex out[kMaxOutlineRecords]) const;
    // One triple, the cap at that end; a tapered arc whose sides cannot be built writes its whole outline
    // (room for 18). Answers the records written.
    int StartCapVertices(KpatVertex out[kMaxOutlineRecords]) const;
    int EndCapVertices(KpatVertex out[kMaxOutlineRecords]) const;
    // The side as arcs running from the start towards the end: 1 (2 for a long taper, band and tangent
    // piece in order); 0 when the taper's sides cannot be built or for radius 0 (then the degenerate arc at
    // the start point).
    int OuterSideArcs(KgeoArc out[2]) const;
    int InnerSideArcs(KgeoArc out[2]) const;
    // Both sides: their total (2 uniform, 2 to 4 tapered, 0 for radius 0 or sides that cannot be built).
    int TaperedSideArcs(KgeoArc outer[2], int* outerCount, KgeoArc inner[2], int* innerCount) const;
    // 1 for a uniform arc; for a tapered one, 1 when its sides can be built.
    int CheckTaper() const;
    // Coverage of the wide line of that end's width from the start (atStart set) or the end to p.
    int IsEndCovered(const KgeoPoint& p, int atStart) const;
    // The same, with this arc's sides from TaperedSideArcs (a side it found no arcs for is worked out again).
    int IsEndCovered(const KgeoPoint& p, int atStart, const KpatArcSides& sides) const;

private:
    int EndCovered(const KgeoPoint& p, int atStart, const KpatArcSides* known) const;
    int NearestUniform(const KgeoPoint& p, KgeoPoint* nearest) const;
};

// The arc record of an outline piece exactly as given: from start to end, the start-to-centre vector and
// the radius stored as they are (an end a rounding step off the circle stays where it is; the whole-circle
// flag is added when the ends coincide).
KgeoArc KpatVectorArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end, std::int32_t radius,
                      std::uint16_t flags);
