// KgeoArc: the circular-arc figure (type code 1), which also stands for a whole circle. Every other arc of
// the system (wide arcs, tangent arcs of the pattern figures) is built on it.
//
// It stores its two ends, the direction from the start to the centre as a unit vector scaled by 2^30, a
// signed radius and a 16-bit flag word: 1 clockwise (y up), 2 whole circle, 4 tangent-arc mark. The centre
// is never stored: it is derived as start + radius * toCentre / 2^30, each coordinate rounded
// (RealCentre); whenever an operation knows the centre it resets toCentre = round(2^30 / radius *
// (C - start)) so that the derived centre comes back exactly. A toCentre of (0, 0) marks an arc without a
// direction (three collinear points). The direction value of an arc is 2 for a whole circle, else its flags
// without the tangent mark; the tangent mark never enters a direction, span, sweep or equality decision.
// Coordinates are integers; intermediate values are doubles.
#pragma once

#include <cstdint>

#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_real_both.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_figure.h"

class KgeoBox;
class KgeoCircle;
class KgeoLine;
template <typename T>
class KArray;
using KPointArray = KArray<KgeoPoint>;   // foundation/k_arrays.h

class KgeoArc : public KgeoFigure {
public:
    enum : std::uint16_t {
        Clockwise = 1,
        WholeCircle = 2,
        TangentMark = 4,
    };

    KgeoPoint start{0, 0};
    KgeoPoint end{0, 0};
    KgeoEVector toCentre;
    std::int32_t radius = 0;
    std::uint16_t flags = 0;

    KgeoArc() = default;   // zeroed: no direction, radius 0
    // From a centre, a radius and two angles (radians); a whole circle when the angles span a full turn.
    KgeoArc(const KgeoPoint& centre, std::int32_t radius, double startAngle, double endAngle, std::uint16_t flags);
    // Through three points; collinear points give radius 0, no direction, flags 1 and the messages 770, 773
    // (start = end with a different pass point: the whole circle on the diameter start-pass).
    KgeoArc(const KgeoPoint& start, const KgeoPoint& pass, const KgeoPoint& end);
    // From start, centre and end: radius the rounded mean of both distances; a centre that is not
    // equidistant is replaced by its foot on the chord's perpendicular bisector.
    KgeoArc(const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end, std::uint16_t flags);
    // From a start, two unit vectors (start to centre, centre to end) and a radius.
    KgeoArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoEVector& toEnd, std::int32_t radius,
            std::uint16_t flags);
    // Everything given; no consistency test.
    KgeoArc(const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end, std::int32_t radius,
            std::uint16_t flags);
    // The vector given; repaired when the end lies off the circle (the radius grows to half the chord when
    // the chord exceeds the diameter).
    KgeoArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end, std::int32_t radius,
            std::uint16_t flags);
    // As (start, centre, end, flags), except that for an axis-parallel chord with the centre beyond it the
    // end moves (to a crossing of two circles) instead of the centre. Used by the affine transform.
    KgeoArc(std::uint16_t flags, const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end);
    // From the centre and the unit direction centre -> start (2^30 scale): start = centre + radius * dir,
    // toCentre = -dir, then as the vector-given constructor.
    static KgeoArc FromCentre(const KgeoPoint& centre, const KgeoEVector& direction, const KgeoPoint& end,
                              std::int32_t radius, std::uint16_t flags);

    // Figure operations.
    int Rotate(double angle, const KgeoPoint& pivot) override;
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;     // the rounded centre
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    double Area() const override;                                 // the sector area
    int Length() const override;                                  // sweep * radius, rounded
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    int PointCount() const override;
    const KgeoPoint* Points() const override;

    // Queries.
    int IsFullCircle() const { return flags & WholeCircle ? 1 : 0; }
    int HasCentreVector() const { return toCentre.IsNull() ? 0 : 1; }
    // 2 whole circle, else 0 ccw / 1 cw.
    int Direction() const { return flags & WholeCircle ? 2 : flags & ~TangentMark; }
    int IsClockwise() const { return Direction() == 1 ? 1 : 0; }
    // The centre derived from start, radius and toCentre, each coordinate rounded by the one rule and kept as
    // a double, so that a centre outside the 32-bit range is still represented. In line: every arc a redraw
    // maps derives it.
    KgeoRealPoint RealCentre() const
    {
        const KgeoRealPoint c = CentreSums();
        return KgeoRoundRealBoth(c.x, c.y);
    }
    KgeoPoint Centre() const;                                     // RealCentre as an integer point
    double StartAngle() const;
    double EndAngle() const;
    double EndCos() const;
    double EndSin() const;
    double SweepAngle() const;
    // SweepAngle with the centre given: RealCentre(), worked out once by a caller that needs it too.
    double SweepAngleAbout(const KgeoRealPoint& centre) const;
    int EqualValues(const KgeoArc& other) const;                  // start, end, radius, direction value

    // Changes.
    void SetRadius(std::int32_t r);
    void Reverse();

    // Angular spans and points on the arc.
    int SpansAngle(double theta) const;
    int InSpanAbout(const KgeoRealPoint& p, const KgeoRealPoint& centre) const;
    int InSpanReal(const KgeoRealPoint& p) const;
    int InSpan(const KgeoPoint& p) const;
    int InSpanQuick(const KgeoPoint& p) const;
    int PointInDirection(const KgeoPoint& from, const KgeoPoint& to, KgeoPoint* points) const;
    KgeoPoint MidPoint() const;
    KgeoPoint StartTangentPoint(double d) const;
    KgeoPoint EndTangentPoint(double d) const;
    KgeoPoint RadialOffset(const KgeoPoint& p, double d) const;
    // Crossings of the horizontal ray from p towards +x: 0, 1 or 2; 3 when p lies on the arc.
    int CrossAtCoordinate(const KgeoPoint& p, const KgeoRealPoint& centre) const;
    int CrossAt(const KgeoPoint& p) const;
    int SetStart(const KgeoPoint& p);
    int SetEnd(const KgeoPoint& p);
    int PassThrough(const KgeoPoint& centre);
    // Polygonising into a point array from index 0; -1 for an arc without a direction vector.
    int Polygonize(KPointArray& points, double stepAngle, int even) const;
    int PolygonizeByTolerance(KPointArray& points, double chordTolerance, int even) const;

    // Distances and nearest points (the proximity operations and the arc's own pairs).
    int DistanceAbout(const KgeoPoint& p, const KgeoRealPoint& centre) const;
    int DistanceToBox(const KgeoBox& box) const;
    int DistanceToCircle(const KgeoCircle& circle) const;
    int DistanceToLine(const KgeoLine& line) const;
    int DistanceToArc(const KgeoArc& other) const;
    int NearestToPointAbout(const KgeoPoint& p, const KgeoRealPoint& centre, KgeoPoint* nearest) const;

    // Crossing points with a segment, restricted to the segment (0 to 2).
    int CrossLine(const KgeoLine& line, KgeoPoint* points) const;

    // toCentre = round(2^30 / radius * (centre - start)); left as it is for radius 0.
    void SetCentreVector(const KgeoRealPoint& centre);

private:
    // start + radius * toCentre / 2^30 before rounding: the derived centre, summed here for the arc's own
    // members (a drawing mode that holds the start and vector as words sums them the same way).
    KgeoRealPoint CentreSums() const
    {
        return {start.x + static_cast<double>(radius) * toCentre.x / KgeoUnitScale,
                start.y + static_cast<double>(radius) * toCentre.y / KgeoUnitScale};
    }
    void AddWholeCircleWhenClosed()
    {
        if (start == end)
            flags |= WholeCircle;
    }
    void RotateCentreExact(double angle, const KgeoPoint& pivot, int degrees);
};

// The span test without tolerance and without the end-point shortcut (distances and nearest points).
int KgeoArcInSpanAbout(const KgeoArc& arc, const KgeoRealPoint& p, const KgeoRealPoint& centre);
// Points along an arc every step radians (capped at pi/4; with `even` the steps divide the sweep evenly),
// the last one at the end angle; answers the number of points written from index 0.
int KgeoArcPointsByStep(KPointArray& points, double step, double sweep, double startAngle,
                        const KgeoRealPoint& centre, std::uint16_t flags, std::int32_t radius, int even);
int KgeoArcPoints(double step, double sweep, double startAngle, const KgeoRealPoint& centre, std::int32_t radius,
                  std::uint16_t flags, KPointArray& points);
