// Tangent arcs of rounded corners: the corner geometry (rounding arc, chord, validity, centre), the corner
// of an arc, the corner repair, and the figure operations answered by the wide rounding arc.
#include "pattern/kpat_tan_arc.h"

#include <cmath>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line_coef.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kgeo_tangent_helpers.h"

namespace {

// Converts between a rounded corner, held as three points and a radius, and the arc or chord that
// replaces its tip. The arc and the validity test rest on the same tangent length, the distance
// from the corner to where the arc touches a leg. Radius 0 stands for a corner without an arc, and
// the validity test and the corner repair turn it away first. Measuring calls build a temporary
// wide arc from the current values, so nothing has to be refreshed when a point changes. The
// omitted variant answers only its box and reference point from the chord.
KgeoPoint Rounded(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

// d = |radius / tan(theta / 2)| for the corner angle theta.
double TangentLengthOf(double theta, double radius)
{
    // A right angle with radius 100 gives 100 / tan(45°) = 100. A sweep of 270° gives tan(135°) =
    // -1, and fabs brings it to the same 100.
    return std::fabs(radius / std::tan(theta / 2.0));
}

// The corner geometry on real points (shared by the integer and the real entry).
int RoundCorner(const KgeoRealPoint& p, const KgeoRealPoint& corner, const KgeoRealPoint& n, double theta,
                std::int32_t radius, KgeoArc& out)
{
    const double ux = p.x - corner.x, uy = p.y - corner.y;
    const double vx = n.x - corner.x, vy = n.y - corner.y;
    const double lu = KgeoHypot(ux, uy), lv = KgeoHypot(vx, vy);
    // The sign of c tells the side of the turn. Corner (0, 0), p (100, 0), n (0, 100) and radius
    // 10 give c = -10000: the arc runs clockwise from (10, 0) to (0, 10), and toCentre points from
    // the first of them along (0, 1) to the centre (10, 10).
    const double c = vx * uy - vy * ux;
    // Collinear or empty legs must leave before the divisions by lu and lv; `out` is still
    // unwritten.
    if (KgeoIsZeroDouble(c) || lu == 0.0 || lv == 0.0)
        return 0;
    const double d = TangentLengthOf(theta, radius);
    const KgeoPoint t1 = Rounded(corner.x + d / lu * ux, corner.y + d / lu * uy);
    const KgeoPoint t2 = Rounded(corner.x + d / lv * vx, corner.y + d / lv * vy);
    KgeoEVector toCentre;
    if (c > 0.0)
        toCentre.SetScaled(uy, -ux, lu);
    else
        toCentre.SetScaled(-uy, ux, lu);
    out = KgeoArc(t1, toCentre, t2, radius, c < 0.0 ? KgeoArc::Clockwise : 0);
    // Added with |= so the direction bit given to the constructor survives.
    out.flags |= KgeoArc::TangentMark;
    return 1;
}

}  // namespace

int KpatRoundCorner(const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next,
                    std::int32_t radius, KgeoArc& out)
{
    return RoundCorner(KgeoRealPoint(previous), KgeoRealPoint(corner), KgeoRealPoint(next),
                       KgeoSweepAngle(previous, corner, next), radius, out);
}

int KpatRoundRealCorner(const KgeoRealPoint& previous, const KgeoRealPoint& corner, const KgeoRealPoint& next,
                        double radius, KgeoArc& out)
{
    // The radius is rounded before the tangent length is taken from it, so the tangent points
    // match the integer radius the arc stores: 10.4 counts as 10 in both.
    return RoundCorner(previous, corner, next, KgeoRealSweepAngle(previous, corner, next), KgeoRound(radius), out);
}

int KpatCornerChord(const KgeoPoint& previous, const KgeoPoint& corner, const KgeoPoint& next,
                    std::int32_t radius, KgeoLine& out)
{
    const double d = TangentLengthOf(KgeoSweepAngle(previous, corner, next), radius);
    // Directions from differences taken in reals: legs longer than the 32-bit range keep their direction.
    const KgeoEVector u(static_cast<double>(previous.x) - corner.x, static_cast<double>(previous.y) - corner.y);
    const KgeoEVector v(static_cast<double>(next.x) - corner.x, static_cast<double>(next.y) - corner.y);
    // u and v are unit directions scaled by KgeoUnitScale; dividing by it leaves d as the distance
    // from the corner.
    out = KgeoLine(Rounded(corner.x + d * u.x / KgeoUnitScale, corner.y + d * u.y / KgeoUnitScale),
                   Rounded(corner.x + d * v.x / KgeoUnitScale, corner.y + d * v.y / KgeoUnitScale));
    return 1;
}

KpatTanArc::KpatTanArc(const KgeoPoint& corner, std::int32_t r, const KgeoPoint& previous, const KgeoPoint& next,
                       std::int32_t w)
    : points{corner, previous, next}, radius(r), width(w)
{
}

KpatTanArc::KpatTanArc(const KgeoArc& arc, std::int32_t w) : width(w)
{
    // After a failure the radius is 0, so IsValid and RepairCorner both refuse the object.
    if (!SetFromArc(arc))
        KReportError(KgeoStatusBadTangentArc);
}

KpatTanArc& KpatTanArc::operator=(const KpatTanArc& other)
{
    for (int i = 0; i < 3; ++i)
        points[i] = other.points[i];
    radius = other.radius;
    width = other.width;
    return *this;
}

int KpatTanArc::SetFromArc(const KgeoArc& arc)
{
    // The arc's ends become the far points of the legs, so each leg is just as long as the tangent
    // length. They are stored before the collinear test: on a return of 0 they are already
    // replaced, while the corner keeps its old value.
    SetPrevious(arc.start);
    SetNext(arc.end);
    const KgeoRealPoint s(arc.start), e(arc.end), c = arc.RealCentre();
    // In a half circle the tangents at the two ends are parallel and have no corner to meet in.
    // For the quarter arc from (10, 0) to (0, 10) about (10, 10) they meet at (0, 0).
    if (KgeoIsZeroSquared(KgeoRealCrossProduct(s, c, e))) {
        radius = 0;
        return 0;
    }
    KgeoRealPoint corner;
    KgeoRealTangentIntersection(&corner, c, s, e);
    SetCorner(Rounded(corner.x, corner.y));
    radius = arc.radius;
    return 1;
}

int KpatTanArc::EqualValues(const KpatTanArc& o) const
{
    // The order of the points counts: the same corner with previous and next exchanged is not
    // equal.
    return points[0] == o.points[0] && points[1] == o.points[1] && points[2] == o.points[2] &&
                   radius == o.radius && width == o.width
               ? 1
               : 0;
}

double KpatTanArc::TangentLength() const
{
    return TangentLengthOf(KgeoSweepAngle(Previous(), Corner(), Next()), radius);
}

int KpatTanArc::IsValid() const
{
    if (radius == 0)
        return 0;
    const double a = KgeoDistance(Corner(), Previous());
    const double b = KgeoDistance(Corner(), Next());
    const double k = KgeoCrossProduct(Previous(), Corner(), Next());
    // The tests on a and b come first and guard the divisions. k / a is, up to sign, the distance
    // of next from the line of the first leg, and k / b that of previous from the second, so the
    // collinear test does not depend on leg length.
    if (KgeoIsZeroDouble(a) || KgeoIsZeroDouble(b) || KgeoIsZeroDouble(k / a) || KgeoIsZeroDouble(k / b))
        return 0;
    const double d = TangentLength();
    if (KgeoIsZeroDouble(d))
        return 0;
    // Half a unit of slack allows for far points that were rounded to integers: d = 100.4 on a leg
    // of 100 still passes.
    return KgeoCompareDouble(d, a + 0.5) <= 0 && KgeoCompareDouble(d, b + 0.5) <= 0 ? 1 : 0;
}

int KpatTanArc::GetArc(KgeoArc& out) const
{
    return KpatRoundCorner(Previous(), Corner(), Next(), radius, out);
}

int KpatTanArc::ChordLine(KgeoLine& out) const
{
    return KpatCornerChord(Previous(), Corner(), Next(), radius, out);
}

namespace {

// Of the crossings of `line` with the arc, the one nearer to `towards` (the first at equal distances).
bool NearerCrossing(const KgeoLineEqu& line, const KgeoArc& arc, const KgeoPoint& towards, KgeoPoint* g)
{
    KgeoPoint crossings[2];
    int tangent = 0;
    const int n = line.CrossArcBounded(arc, crossings, &tangent);
    if (n <= 0)
        return false;
    *g = crossings[0];
    if (n == 2 && KgeoSquaredDistance(crossings[1], towards) < KgeoSquaredDistance(crossings[0], towards))
        *g = crossings[1];
    return true;
}

}  // namespace

// Takes the arc at the present corner, finds where it reaches the level of the short leg's far
// point, and shifts by the gap. With corner (0, 0), previous (100, 0), next (0, 20) and radius 50,
// d is 50 and overruns the leg of 20. The long leg moved to y = 20 meets the arc at g = (10, 20),
// so the shift is (-10, 0).
int KpatTanArc::RepairCorner()
{
    if (radius == 0)
        return 0;
    const double a = KgeoDistance(Corner(), Previous());
    const double b = KgeoDistance(Corner(), Next());
    const double d = TangentLength();
    // The longer leg keeps its line; the far point of the shorter one is where the arc must end.
    const bool secondShorter = a > b;
    if (KgeoCompareDouble(d, secondShorter ? b : a) <= 0)
        return 0;
    KgeoArc arc;
    if (!KpatRoundCorner(Previous(), Corner(), Next(), radius, arc))
        return 0;
    const KgeoPoint& longFar = secondShorter ? Previous() : Next();
    const KgeoPoint& shortFar = secondShorter ? Next() : Previous();
    KgeoLineEqu shifted(secondShorter ? Previous() : Corner(), secondShorter ? Corner() : Next());
    // Moved parallel to itself, the long leg's line now passes through the far point of the short
    // leg.
    shifted.Move(shortFar - Corner());
    KgeoPoint g;
    if (!NearerCrossing(shifted, arc, Next(), &g))
        return 0;
    KgeoPoint x;
    const KgeoLineCoef longLeg(secondShorter ? longFar : Corner(), secondShorter ? Corner() : longFar);
    if (!longLeg.Intersect(KgeoLineCoef(g, arc.RadialOffset(g, 1000.0)), &x))
        return 0;
    // g and shortFar both lie on the shifted line, so their difference is parallel to the long
    // leg; added to x, a point of that leg's line, it keeps the corner on the line up to rounding.
    SetCorner(x + (shortFar - g));
    return 1;
}

// Figure operations.

KpatArc KpatTanArc::WideArc() const
{
    KpatArc wide;
    wide.SetFromTanArc(*this);
    return wide;
}

void KpatTanArc::Transform(const KgeoAffine& t)
{
    for (KgeoPoint& p : points)
        t.Apply(&p, p);
    // Radius and width are lengths the point loop does not reach; a radius left behind would no
    // longer fit the scaled legs.
    radius = t.ScaleLength(radius);
    width = t.ScaleLength(width);
}

int KpatTanArc::Scale(double factor, const KgeoPoint& centre)
{
    KgeoFigure::Scale(factor, centre);
    radius = KgeoRound(factor * radius);
    return 1;
}

KgeoPoint* KpatTanArc::ReferencePoint(KgeoPoint* out) const
{
    const double ux = static_cast<double>(Previous().x) - Corner().x, uy = static_cast<double>(Previous().y) - Corner().y;
    const double vx = static_cast<double>(Next().x) - Corner().x, vy = static_cast<double>(Next().y) - Corner().y;
    const double c = uy * vx - ux * vy;
    // With integer coordinates c is a whole number, so the limit of 0.5 singles out collinear or
    // empty legs.
    if (std::fabs(c) <= 0.5 || radius == 0) {
        *out = {0, 0};
        return out;
    }
    const double lu = KgeoHypot(ux, uy), lv = KgeoHypot(vx, vy);
    // lu * v + lv * u points along the bisector, and k sets its length so the centre lies one
    // radius from both legs. Legs (100, 0) and (0, 100) with radius 10 give k = 0.001 and the
    // centre (10, 10) from the corner.
    const double k = radius / std::fabs(c);
    *out = Rounded(Corner().x + k * (lu * vx + lv * ux), Corner().y + k * (lu * vy + lv * uy));
    return out;
}

KgeoBoxRep* KpatTanArc::BoundingBox(KgeoBoxRep* out) const
{
    return WideArc().BoundingBox(out);
}

KgeoFigure* KpatTanArc::Clone() const
{
    return new KpatTanArc(*this);
}

double KpatTanArc::Area() const
{
    return WideArc().Area();
}

int KpatTanArc::Length() const
{
    return WideArc().Length();
}

int KpatTanArc::ContainsPolyline(const KgeoPoint* pts, int count) const
{
    return WideArc().ContainsPolyline(pts, count);
}

int KpatTanArc::ContainsPoint(const KgeoPoint& p) const
{
    return WideArc().ContainsPoint(p);
}

int KpatTanArc::DistanceToPolyline(const KgeoPoint* pts, int count) const
{
    return WideArc().DistanceToPolyline(pts, count);
}

int KpatTanArc::DistanceToPoint(const KgeoPoint& p) const
{
    return WideArc().DistanceToPoint(p);
}

int KpatTanArc::NearestToPolyline(const KgeoPoint* pts, int count, KgeoBoxRep* pair) const
{
    return WideArc().NearestToPolyline(pts, count, pair);
}

int KpatTanArc::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    return WideArc().NearestToPoint(p, nearest);
}

// Equal when the other figure is of this one's kind (a tangent arc, or an omitted tangent arc) with equal
// values: symmetric and reflexive for both kinds.
int KpatTanArc::IsEqual(const KgeoFigure& other) const
{
    // Has to precede the cast, which is valid only for a tangent arc or its omitted variant.
    if (other.TypeCode() != TypeCode())
        return 0;
    return EqualValues(static_cast<const KpatTanArc&>(other));
}

int KpatTanArc::TypeCode() const
{
    return KgeoTypePatTanArc;
}

int KpatTanArc::PointCount() const
{
    return 3;
}

const KgeoPoint* KpatTanArc::Points() const
{
    return points;
}

KgeoPoint* KpatOmitTanArc::ReferencePoint(KgeoPoint* out) const
{
    KgeoLine chord;
    ChordLine(chord);
    return chord.ReferencePoint(out);
}

KgeoBoxRep* KpatOmitTanArc::BoundingBox(KgeoBoxRep* out) const
{
    KgeoLine chord;
    ChordLine(chord);
    return KpatLine(chord, width, 0).BoundingBox(out);
}

// Overridden so that a copy keeps the omitted kind; the inherited one would return a plain tangent
// arc.
KgeoFigure* KpatOmitTanArc::Clone() const
{
    return new KpatOmitTanArc(*this);
}

int KpatOmitTanArc::TypeCode() const
{
    return KgeoTypePatOmitTanArc;
}
