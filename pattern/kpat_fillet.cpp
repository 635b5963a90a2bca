// Fillet geometry: end point, straight and arc flanks, the arc flanks' radius and ends, the bounding box and
// the placing of the direction point. Reals are rounded half away from zero where they become points.
#include "pattern/kpat_fillet.h"

#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_line.h"

namespace {

KgeoPoint Rounded(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

KgeoPoint Rounded(const KgeoRealPoint& p)
{
    return Rounded(p.x, p.y);
}

// The unit left normal of v.
void LeftNormal(double vx, double vy, double* nx, double* ny)
{
    // A zero vector gives a zero normal instead of a division by zero, so points offset along it
    // stay where they are.
    const double l = KgeoHypot(vx, vy);
    *nx = l == 0.0 ? 0.0 : -vy / l;
    *ny = l == 0.0 ? 0.0 : vx / l;
}

}  // namespace

KpatFillet::KpatFillet(const KpatFillet& other) : KgeoFigure(other)
{
    Assign(other);
}

KpatFillet& KpatFillet::Assign(const KpatFillet& other)
{
    start = other.start;
    direction = other.direction;
    side = other.side;
    option = other.option;
    tipRadius = other.tipRadius;
    width = other.width;
    length = other.Length();
    return *this;
}

KgeoPoint* KpatFillet::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    *out = BoundingBox(&box)->Centre();
    return out;
}

// The copy is allocated with new and passes to the caller.
KgeoFigure* KpatFillet::Clone() const
{
    return new KpatFillet(*this);
}

int KpatFillet::Length() const
{
    return length;
}

int KpatFillet::TypeCode() const
{
    return KgeoTypePatFillet;
}

// |AB| is a divisor in the end point and flank calculations, so each of them tests this first and
// collapses to A when it holds.
bool KpatFillet::StartsAtDirection() const
{
    return KgeoIsZeroDouble(static_cast<double>(start.DistanceSqrt(direction)));
}

KgeoRealPoint KpatFillet::RealEndPoint() const
{
    if (StartsAtDirection())
        return KgeoRealPoint(start);
    // L is measured from A along AB and may pass B: with A (0,0), B (40,0) and L = 80, k is 2 and
    // E is (80,0).
    const double k = length / static_cast<double>(start.DistanceSqrt(direction));
    return {start.x + k * (static_cast<double>(direction.x) - start.x),
            start.y + k * (static_cast<double>(direction.y) - start.y)};
}

KgeoPoint* KpatFillet::EndPoint(KgeoPoint* out) const
{
    *out = Rounded(RealEndPoint());
    return out;
}

// Follows from the flank circle touching the tip circle from outside: its centre lies L along the
// axis and rho + r off it, at distance rho + R from A, so L² + (rho + r)² = (rho + R)². With R =
// 50, r = 10 and L = 80 this gives -4000 / -80 = 50.
double KpatFillet::ArcRadius(std::int32_t r) const
{
    // Equal radii would make the divisor zero.
    if (r == tipRadius)
        return 2147483647.0;
    // Squared as doubles, since the squares of 32-bit values can overflow an integer.
    const double big = tipRadius, small = r, l = length;
    return (big * big - small * small - l * l) / (2.0 * (small - big));
}

void KpatFillet::SideLines(KgeoLine* right, KgeoLine* left) const
{
    if (StartsAtDirection()) {
        *right = *left = KgeoLine(start, start);
        return;
    }
    const double hw = width / 2.0;
    const double c = tipRadius - hw;
    // The side lines of a conductor of width w from `from` to A: SideLine1 (its left) is the right flank.
    auto conductorSides = [&](const KgeoPoint& from) {
        const KpatLine conductor(from, start, width, 0);
        conductor.SideLine1(*right);
        conductor.SideLine2(*left);
    };
    // With R equal to half the width the flanks run parallel and have no apex, so the conductor's
    // own edges from E serve.
    if (KgeoIsZeroDouble(c)) {
        conductorSides(Rounded(RealEndPoint()));
        return;
    }
    // Apex X, where the lines tangent to the tip circle through the conductor edge points meet.
    const double ab = static_cast<double>(start.DistanceSqrt(direction));
    // Similar triangles: the distance to the axis falls from R to hw over the length L, so it
    // reaches zero at L R / (R - hw). With R = 50, w = 20 and L = 80, d is 100. A conductor wider
    // than the tip circle makes d negative and puts X behind A.
    const double d = length * static_cast<double>(tipRadius) / c;
    const double ux = (static_cast<double>(direction.x) - start.x) / ab;
    const double uy = (static_cast<double>(direction.y) - start.y) / ab;
    const KgeoRealPoint x(start.x + d * ux, start.y + d * uy);
    const double q = tipRadius / d;
    // q is the sine of the half angle at X. The negated comparison also catches a NaN, which 0 / 0
    // gives when R and d are both zero.
    if (!(q * q <= 1.0)) {   // X inside the tip circle (or no apex at all)
        conductorSides(Rounded(x));
        return;
    }
    const double vx = x.x - start.x, vy = x.y - start.y;
    // Splits the tangent point into parts along and across AX. For R = 50 and d = 100, q is 0.5
    // and the points lie 25 along and 43.3 to either side, at distance 50 from A.
    const double along = q * q, across = q * std::sqrt(1.0 - q * q);
    const KgeoRealPoint t1(start.x + along * vx + across * vy, start.y + along * vy - across * vx);
    const KgeoRealPoint t2(start.x + along * vx - across * vy, start.y + along * vy + across * vx);
    KgeoRealPoint f1 = x, f2 = x;
    if (width >= 1) {
        // Each flank starts where its tangent is hw off the axis, hw d / R from X: 10 * 100 / 50 =
        // 20 in the example above. For width 0, d equals L and both flanks start at X, which is
        // then E.
        const double k = hw * d / tipRadius / KgeoHypot(t1.x - x.x, t1.y - x.y);
        f1 = {x.x + k * (t1.x - x.x), x.y + k * (t1.y - x.y)};
        f2 = {x.x + k * (t2.x - x.x), x.y + k * (t2.y - x.y)};
    }
    *right = KgeoLine(Rounded(f1), Rounded(t1));
    *left = KgeoLine(Rounded(f2), Rounded(t2));
    // t1 was taken to the right of A to X. When X lies behind A that is the left side looking
    // towards B, so the flanks are exchanged.
    const KgeoRealPoint a(start), b(direction);
    if (!(KgeoRealCrossProduct(b, a, t1) > 0.0))
        std::swap(*right, *left);
}

namespace {

// The working points of the arc flanks: conductor edge points S1 (right), S2 (left), flank centres C1, C2
// and the flank radius.
struct ArcFlankFrame {
    KgeoRealPoint s1, s2, c1, c2;
    double rho = 0.0;

    explicit ArcFlankFrame(const KpatFillet& f, const KgeoRealPoint& e)
    {
        const double hw = f.width / 2.0;
        double nx, ny;
        // The vector runs from E back to A, so its left normal points to the right side as seen
        // from A towards B.
        LeftNormal(f.start.x - e.x, f.start.y - e.y, &nx, &ny);
        // ArcRadius takes a whole half width, so width 5 enters as 3 while the offsets below keep
        // 2.5.
        rho = f.ArcRadius(KgeoRound(hw));
        s1 = {e.x + hw * nx, e.y + hw * ny};
        s2 = {e.x - hw * nx, e.y - hw * ny};
        // Each centre lies on the normal through its edge point, rho beyond it, which makes the
        // arc tangent to the conductor edge. With A (0,0), E (80,0), w = 20 and R = 50, S1 is
        // (80,-10) and C1 is (80,-60).
        c1 = {e.x + (rho + hw) * nx, e.y + (rho + hw) * ny};
        c2 = {e.x - (rho + hw) * nx, e.y - (rho + hw) * ny};
    }
};

// The end is given only as the direction from the centre to A: two circles that touch do so on the
// line through their centres, so the touch point need not be worked out here.
KgeoArc FlankArc(const KgeoRealPoint& s, const KgeoRealPoint& c, const KgeoPoint& a, double rho,
                 std::uint16_t direction)
{
    const KgeoEVector toCentre(c.x - s.x, c.y - s.y);
    const KgeoEVector toEnd(a.x - c.x, a.y - c.y);
    return KgeoArc(Rounded(s), toCentre, toEnd, KgeoRound(rho), direction);
}

// The point where the flank about c touches the tip circle: c + rho (A - c) / |A - c|.
KgeoPoint TouchPoint(const KgeoRealPoint& c, const KgeoPoint& a, double rho)
{
    const double dx = a.x - c.x, dy = a.y - c.y;
    const double l = KgeoHypot(dx, dy);
    // The centre coincides with A when L is 0, as the normal is then zero.
    if (l == 0.0)
        return Rounded(c);
    return Rounded(c.x + rho / l * dx, c.y + rho / l * dy);
}

}  // namespace

KgeoArc* KpatFillet::SideArcs(KgeoArc* right, KgeoArc* left) const
{
    if (StartsAtDirection()) {
        *right = *left = KgeoArc(start, start, start);
        return left;
    }
    // The flanks mirror each other about the axis, so they turn in opposite senses from the
    // conductor to the tip circle.
    const ArcFlankFrame f(*this, RealEndPoint());
    *right = FlankArc(f.s1, f.c1, start, f.rho, 0);
    *left = FlankArc(f.s2, f.c2, start, f.rho, KgeoArc::Clockwise);
    return left;
}

void KpatFillet::ArcTangentPoints(KgeoPoint out[4]) const
{
    if (StartsAtDirection()) {
        out[0] = out[1] = out[2] = out[3] = start;
        return;
    }
    const ArcFlankFrame f(*this, RealEndPoint());
    out[0] = Rounded(f.s1);
    out[1] = Rounded(f.s2);
    out[2] = TouchPoint(f.c1, start, f.rho);
    out[3] = TouchPoint(f.c2, start, f.rho);
}

// Boxes the path of the pen's centre and then grows it by the pen's half width. Only the four
// flank ends enter the box.
KgeoBoxRep* KpatFillet::BoundingBox(KgeoBoxRep* out) const
{
    // Widened to 64 bits so that adding 1 cannot overflow; an odd width rounds up, 5 giving 3.
    const std::int32_t half = KgeoClamp32((std::int64_t{width} + 1) >> 1);
    KpatFillet core(*this);
    // Taking the half width off both radii leaves the arc flanks' centres in place and lengthens
    // their radius by as much: R = 50, w = 20, L = 80 becomes R = 40, w = 0, and the radius goes
    // from 50 to 60. The change is made on a copy, so this fillet keeps its values.
    core.tipRadius = KgeoClamp32(std::int64_t{tipRadius} - half);
    core.width = 0;
    if (HasArcFlanks()) {
        KgeoPoint p[4];
        core.ArcTangentPoints(p);
        // The first two points set the box, replacing whatever the caller's object held; the
        // others can only enlarge it.
        out->SetCorners(p[0], p[1]);
        out->IncludePoint(p[2]);
        out->IncludePoint(p[3]);
    } else {
        KgeoLine right, left;
        core.SideLines(&right, &left);
        right.BoundingBox(out);
        out->IncludePoint(left.start);
        out->IncludePoint(left.end);
    }
    out->Expand(half);
    return out;
}

KgeoPoint KpatFillet::PlaceDirectionPoint(std::int32_t d, KgeoPoint* out)
{
    if (d >= 0) {
        KgeoPoint e;
        EndPoint(&e);
        // With B on E there is no direction from E to B to scale, and the distance used as divisor
        // below would be zero, so the axis through A supplies the direction.
        if (e == direction) {
            KgeoLine(direction, start).PointBeforeStart(&direction, d);
        } else {
            const double l = KgeoDistance(e, direction);
            // With E (80,0), B (200,0) and d = 30, k is 0.25 and B moves to (110,0). A B short of
            // E stays on the side of E facing A.
            const double k = d / l;
            direction = Rounded(e.x + k * (static_cast<double>(direction.x) - e.x),
                                e.y + k * (static_cast<double>(direction.y) - e.y));
        }
    }
    *out = direction;
    return direction;
}
