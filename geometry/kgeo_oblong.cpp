// The oblong figure: a centre line with a width and round ends.
#include "geometry/kgeo_oblong.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_tolerance.h"

// Adds a width to the centre line inherited from KgeoLine: the base class answers for the line,
// and the results are then extended by half the width. Containment joins a four-cornered outline
// of the straight part with a circle at either end. The nearest-point calls move the line's answer
// towards the target by the half width, and the distance calls pass this figure to helpers so that
// the width counts there too.
void KgeoOblong::Transform(const KgeoAffine& t)
{
    KgeoLine::Transform(t);
    width = t.ScaleLength(width);
}

int KgeoOblong::Scale(double factor, const KgeoPoint& centre)
{
    KgeoFigure::Scale(factor, centre);
    width = KgeoRound(std::fabs(factor) * width);   // turned about the centre, not mirrored in width
    return 1;
}

KgeoBoxRep* KgeoOblong::BoundingBox(KgeoBoxRep* out) const
{
    KgeoLine::BoundingBox(out);
    KgeoBoxRep endBox;
    // The width is widened before its absolute value is taken, as that of the smallest int would
    // overflow. The boxes of the two end circles also cover the straight part between them.
    const std::int32_t half = KgeoClamp32(std::llabs(std::int64_t{width}) / 2);
    out->Include(*KgeoCircle(start, half).BoundingBox(&endBox));
    out->Include(*KgeoCircle(end, half).BoundingBox(&endBox));
    return out;
}

KgeoFigure* KgeoOblong::Clone() const { return new KgeoOblong(*this); }

double KgeoOblong::Area() const
{
    const double w = std::fabs(static_cast<double>(width));
    // The two round ends together make one full circle of diameter w. For a centre line of 20 and
    // width 10 the area is 200 + 78.54. Length is called on KgeoLine because the oblong's own
    // already includes the ends.
    return static_cast<double>(KgeoLine::Length()) * w + std::numbers::pi * w * w * 0.25;
}

int KgeoOblong::Length() const
{
    // Each round end adds half the width to the centre line.
    return KgeoRound(RealLength() + std::fabs(static_cast<double>(width)));
}

KgeoPolygon KgeoOblong::OutlinePolygon() const
{
    KgeoPoint corners[4];
    WideOutline(width, corners);
    return KgeoPolygon(corners, 4);
}

int KgeoOblong::ContainsPoint(const KgeoPoint& p) const
{
    return OutlinePolygon().ContainsPoint(p) || KgeoCircle(start, width / 2).ContainsPoint(p) ||
                   KgeoCircle(end, width / 2).ContainsPoint(p)
               ? 1
               : 0;
}

int KgeoOblong::ContainsPolyline(const KgeoPoint* points, int count) const
{
    if (!points)
        return 0;
    // The three shapes are built once, before the loop, and serve all points.
    const KgeoPolygon outline = OutlinePolygon();
    const KgeoCircle atStart(start, width / 2);
    const KgeoCircle atEnd(end, width / 2);
    // One point inside is enough for the answer 1. Only the points are tested, not the stretches
    // between them, and a count of 0 answers 0.
    for (int i = count - 1; i >= 0; --i) {
        if (outline.ContainsPoint(points[i]) || atStart.ContainsPoint(points[i]) || atEnd.ContainsPoint(points[i]))
            return 1;
    }
    return 0;
}

int KgeoOblong::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const int d = KgeoLine::NearestToPoint(p, nearest);
    // Half the width, rounded up: width 7 gives 4, so a point 10 away from the centre line is 6
    // away from the oblong.
    const int h = static_cast<int>((std::int64_t{width} + 1) >> 1);
    // A point inside or on the rim is its own nearest point.
    if (std::int64_t{d} - h < 1) {
        *nearest = p;
        return 0;
    }
    KgeoLine(*nearest, p).PointBeforeStart(nearest, -h);
    return KgeoClamp32(std::int64_t{d} - h);
}

int KgeoOblong::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const int d = KgeoLine::NearestToPolyline(points, count, pair);
    // The marker must leave before the half width is subtracted, or it would turn into an ordinary
    // distance.
    if (d == KgeoNoDistance)
        return d;
    const int h = static_cast<int>((std::int64_t{width} + 1) >> 1);
    if (std::int64_t{d} - h < 1) {
        // When the figures touch, both points of the pair become the polyline's point.
        pair->SetFirst(pair->Second());
        return 0;
    }
    KgeoPoint moved{0, 0};
    // Only the point on this figure moves out to the rim; the polyline's point stays.
    KgeoLine(pair->First(), pair->Second()).PointBeforeStart(&moved, -h);
    pair->SetFirst(moved);
    return KgeoClamp32(std::int64_t{d} - h);
}

int KgeoOblong::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    // The inherited version measures from the centre line and takes no account of the width.
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoOblong::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoDistanceViaNearest(*this, p);
}

int KgeoOblong::IsEqual(const KgeoFigure& other) const
{
    // The cast below is valid only once the type codes agree.
    if (other.TypeCode() != TypeCode())
        return 0;
    const KgeoOblong& o = static_cast<const KgeoOblong&>(other);
    return KgeoLine::operator==(o) && KgeoIsEqual(width, o.width) ? 1 : 0;
}

int KgeoOblong::TypeCode() const { return KgeoTypeOblong; }
