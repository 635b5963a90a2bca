// The wide arc as a figure: values, transform, box, containment, distances and nearest points, and the end
// coverage test. A uniform arc answers as the band of half its width about its centre line; a tapered arc
// answers through its outline records laid out as a board polygon.
#include "pattern/kpat_arc.h"

#include <algorithm>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/kgeo_tangent_helpers.h"

namespace {

// The tapered arc's outline records as a polygon (its operations answer for the tapered arc).
KpatPolygon OutlinePolygon(const KpatArc& arc)
{
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    const int n = arc.OutlineVertices(records);
    return KpatPolygon(records, n);
}

}  // namespace

KgeoArc KpatVectorArc(const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end, std::int32_t radius,
                      std::uint16_t flags)
{
    KgeoArc arc;
    arc.start = start;
    arc.end = end;
    arc.toCentre = toCentre;
    arc.radius = radius;
    arc.flags = start == end ? static_cast<std::uint16_t>(flags | KgeoArc::WholeCircle) : flags;
    return arc;
}

KpatArc::KpatArc(const KgeoFigure& figure)
{
    if (figure.TypeCode() == KgeoTypePatArc)
        Assign(static_cast<const KpatArc&>(figure));
    else if (figure.TypeCode() == KgeoTypeArc)
        KgeoArc::operator=(static_cast<const KgeoArc&>(figure));
}

KpatArc& KpatArc::Assign(const KpatArc& other)
{
    KgeoArc::operator=(other);
    startWidth = other.startWidth;
    endWidth = other.endWidth;
    return *this;
}

void KpatArc::SetFromTanArc(const KpatTanArc& corner)
{
    KgeoArc rounded;
    if (KpatRoundRealCorner(KgeoRealPoint(corner.Previous()), KgeoRealPoint(corner.Corner()),
                            KgeoRealPoint(corner.Next()), corner.radius, rounded))
        KgeoArc::operator=(rounded);
    startWidth = endWidth = corner.width;
}

int KpatArc::EqualsWithin(const KpatArc& other) const
{
    return KgeoIsEqual(startWidth, other.startWidth) && KgeoIsEqual(endWidth, other.endWidth) && EqualValues(other)
               ? 1
               : 0;
}

void KpatArc::Reverse()
{
    KgeoArc::Reverse();
    std::swap(startWidth, endWidth);
}

void KpatArc::Transform(const KgeoAffine& t)
{
    KgeoArc mapped;
    KgeoTransformArc(&mapped, t, *this);
    KgeoArc::operator=(mapped);
    startWidth = t.ScaleLength(startWidth);
    endWidth = t.ScaleLength(endWidth);
}

KgeoBoxRep* KpatArc::BoundingBox(KgeoBoxRep* out) const
{
    if (!IsUniform()) {
        KpatVertex records[kMaxOutlineRecords];
        const int n = OutlineVertices(records);
        return KpatVertexBoundingBox(*out, records, n);
    }
    KgeoArc::BoundingBox(out);
    out->Expand(KgeoClamp32((std::int64_t{startWidth} + 1) >> 1));
    return out;
}

KgeoFigure* KpatArc::Clone() const
{
    return new KpatArc(static_cast<const KgeoFigure&>(*this));
}

int KpatArc::ContainsPolyline(const KgeoPoint* points, int count) const
{
    return OutlinePolygon(*this).ContainsPolyline(points, count);
}

int KpatArc::ContainsPoint(const KgeoPoint& p) const
{
    if (!IsUniform())
        return OutlinePolygon(*this).ContainsPoint(p);
    return KgeoArc::DistanceToPoint(p) <= KgeoClamp32((std::int64_t{startWidth} + 1) >> 1) ? 1 : 0;
}

int KpatArc::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    if (!IsUniform())
        return OutlinePolygon(*this).DistanceToPolyline(points, count);
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}

int KpatArc::DistanceToPoint(const KgeoPoint& p) const
{
    if (!IsUniform())
        return OutlinePolygon(*this).DistanceToPoint(p);
    KgeoPoint nearest = p;
    return NearestUniform(p, &nearest);
}

int KpatArc::NearestUniform(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KgeoPoint onArc = p;
    const int d = KgeoArc::NearestToPoint(p, &onArc);
    const std::int32_t half = startWidth / 2;
    if (d == KgeoNoDistance)
        return d;
    const std::int64_t rest = std::int64_t{d} - half;   // a negative width makes it grow: 64 bits
    if (rest < 1) {
        *nearest = p;
        return 0;
    }
    KgeoLine(onArc, p).PointBeforeStart(nearest, -half);
    return KgeoClamp32(rest);
}

int KpatArc::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    if (!IsUniform())
        return OutlinePolygon(*this).NearestToPoint(p, nearest);
    return NearestUniform(p, nearest);
}

int KpatArc::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (!IsUniform())
        return OutlinePolygon(*this).NearestToPolyline(points, count, pair);
    const int d = KgeoArc::NearestToPolyline(points, count, pair);
    if (d == KgeoNoDistance)
        return d;
    const std::int32_t half = startWidth / 2;
    const std::int64_t rest = std::int64_t{d} - half;
    if (rest < 1) {
        pair->SetFirst(pair->Second());
        return 0;
    }
    KgeoPoint moved;
    KgeoLine(pair->First(), pair->Second()).PointBeforeStart(&moved, -half);
    pair->SetFirst(moved);
    return KgeoClamp32(rest);
}

int KpatArc::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    return EqualValues(static_cast<const KgeoArc&>(other));
}

int KpatArc::TypeCode() const
{
    return KgeoTypePatArc;
}

namespace {

// The sign of (t - s) x (p - s), 0 counted as positive.
bool LeftOf(const KgeoPoint& s, const KgeoPoint& t, const KgeoPoint& p)
{
    const double c = (static_cast<double>(t.x) - s.x) * (static_cast<double>(p.y) - s.y) -
                     (static_cast<double>(t.y) - s.y) * (static_cast<double>(p.x) - s.x);
    return c >= 0.0;
}

}  // namespace

int KpatArc::IsEndCovered(const KgeoPoint& p, int atStart) const
{
    return EndCovered(p, atStart, nullptr);
}

int KpatArc::IsEndCovered(const KgeoPoint& p, int atStart, const KpatArcSides& sides) const
{
    return EndCovered(p, atStart, &sides);
}

// The side that lies towards p (the outer one when p is across the tangent from the centre) is measured
// at that end. Known sides are taken when there are arcs of them: without any, the side is the arc
// itself or its degenerate arc at the start, which the side's own call leaves in arrays holding the arc.
int KpatArc::EndCovered(const KgeoPoint& p, int atStart, const KpatArcSides* known) const
{
    const KgeoPoint s = atStart ? start : end;
    const std::int32_t w = atStart ? startWidth : endWidth;
    const std::int32_t half = KgeoClamp32((std::int64_t{w} + 1) >> 1);
    const KpatLine line(s, p, w, 0);
    const KgeoPoint t = atStart ? StartTangentPoint(1000.0) : EndTangentPoint(1000.0);
    KgeoPoint centre;
    ReferencePoint(&centre);
    const bool opposite = LeftOf(s, t, centre) != LeftOf(s, t, p);
    const KgeoArc* sides = nullptr;
    int n = 0;
    if (known != nullptr) {
        sides = opposite ? known->outer : known->inner;
        n = opposite ? known->nOuter : known->nInner;
    }
    KgeoArc own[2];
    if (n == 0) {
        own[0] = own[1] = *this;
        n = opposite ? OuterSideArcs(own) : InnerSideArcs(own);
        sides = own;
    }
    const KgeoArc& side = atStart && n != 1 ? sides[1] : sides[0];
    const KgeoPoint x = atStart ? side.end : side.start;
    if (line.KgeoLine::DistanceToPoint(x) <= half)
        return 1;
    if (opposite)
        return 0;
    const double dot = (static_cast<double>(p.x) - s.x) * (static_cast<double>(t.x) - s.x) +
                       (static_cast<double>(p.y) - s.y) * (static_cast<double>(t.y) - s.y);
    if (dot < 0.0)
        return 0;
    KgeoLine left, right;
    line.SideLine1(left);
    line.SideLine2(right);
    const int reach = std::max(left.DistanceToPoint(centre), right.DistanceToPoint(centre));
    return KgeoCompare(side.radius, reach) < 0 ? 1 : 0;
}
