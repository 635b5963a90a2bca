// Angular spans of an arc, points taken from an arc and changes of one end point. The span tests use
// cross products only: kE, kP and kQ are the signed distances of the end E and the point P from the
// radial line through the start, and of P from the radial line through the end.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct SpanDistances {
    double kE, kP, kQ;
};

// Dividing by the radius turns the cross products into lengths, so callers must have ruled out
// radius 0. For centre (0, 0), start (10, 0), end (0, 10) and P (6, 8) the result is kE = -10, kP
// = -8, kQ = -6: negative values lie on the counter-clockwise side of the start's radius and the
// clockwise side of the end's.
SpanDistances Distances(const KgeoArc& arc, const KgeoRealPoint& p, const KgeoRealPoint& c)
{
    const KgeoRealPoint s(arc.start);
    const KgeoRealPoint e(arc.end);
    const double r = std::fabs(static_cast<double>(arc.radius));
    return {KgeoRealCrossProduct(s, c, e) / r, KgeoRealCrossProduct(s, c, p) / r, KgeoRealCrossProduct(c, e, p) / r};
}

// P lies within the tolerance band of the radial line through B, not on its ray beyond the centre.
bool BandCheck(const KgeoRealPoint& b, const KgeoRealPoint& p, const KgeoRealPoint& c)
{
    // P on the far side of the centre is farther from B than the centre is from either. With the
    // centre at 0 and B at (10, 0), P at (-9, 0) has 361 against 100 and 81 and is refused; P at
    // (9, 1) has 2 and is accepted.
    const double bp = KgeoRealSquaredDistance(b, p);
    return !(bp > KgeoRealSquaredDistance(c, b) && bp > KgeoRealSquaredDistance(c, p));
}

double Normalized(double a)
{
    // One turn is added at most, so the argument must not lie below -2 pi.
    return a < 0.0 ? a + 2 * kPi : a;
}

// Bounds 5e-14 either side of cos(pi / 4) (0.70710678118654757 for the double pi / 4), far wider than
// acos's error: a cosine outside them tells without acos on which side of pi / 4 its angle lies.
constexpr double kCosEighthTurnAbove = 0.7071067811866;
constexpr double kCosEighthTurnBelow = 0.7071067811865;

// SweepAngleAbout(c) < pi / 4 for an arc of non-zero radius that is not a whole circle, from the chord (ex, ey)
// and its length, which the caller has worked out already. Only an arc turning the short way round sweeps
// acos(1 - chord^2 / 2r^2), the long way 2 pi minus that, at least pi (a centre on the chord gives pi or
// 2 pi); and acos is asked only for a cosine within the bounds of cos(pi / 4).
bool SweepsUnderEighthTurn(const KgeoArc& arc, const KgeoRealPoint& c, double ex, double ey, double chord)
{
    // The side of the chord on which the centre lies, with its sign turned for clockwise arcs,
    // tells the short way round (negative) from the long way.
    const double k = (c.x - arc.start.x) * ey - (c.y - arc.start.y) * ex;
    const double s = arc.Direction() == 1 ? -k : k;
    if (!(s < 0.0))
        return false;
    const double r = arc.radius;
    // Rounded ends can make the chord longer than the diameter, so the cosine is held at -1 or
    // above to stay valid for acos. Chord 10 with radius 100 gives 0.995 and is settled without
    // acos.
    const double cosSweep = std::max(-1.0, 1.0 - chord * chord / (2.0 * r * r));
    if (cosSweep > kCosEighthTurnAbove)
        return true;
    if (cosSweep < kCosEighthTurnBelow)
        return false;
    return std::acos(cosSweep) < kPi / 4;
}

}  // namespace

int KgeoArc::SpansAngle(double theta) const
{
    if (flags & WholeCircle)
        return 1;
    const double t = Normalized(theta);
    const double a = Normalized(StartAngle());
    const double b = Normalized(EndAngle());
    // Ends in the same direction count as a full turn even when the WholeCircle flag is not set.
    if (a == b)
        return 1;
    if (Direction() == 1) {
        // Clockwise the angle falls from a to b. If a is below b the arc passes angle 0: with a =
        // 10 and b = 350 degrees it holds everything up to 10 and everything from 350. The
        // counter-clockwise case below is the mirror image.
        if (a >= b)
            return b <= t && t <= a ? 1 : 0;
        return t <= a || t >= b ? 1 : 0;
    }
    if (a <= b)
        return a <= t && t <= b ? 1 : 0;
    return t >= a || t <= b ? 1 : 0;
}

// The tolerant span test: a point up to half the tolerance outside a radial line still counts. It
// looks at direction only, so the distance of p from the circle does not matter.
int KgeoArc::InSpanAbout(const KgeoRealPoint& p, const KgeoRealPoint& c) const
{
    if (radius == 0)
        return 0;
    if (flags & WholeCircle)
        return 1;
    const KgeoRealPoint s(start);
    const KgeoRealPoint e(end);
    if ((p.x == s.x && p.y == s.y) || (p.x == e.x && p.y == e.y))
        return 1;
    const SpanDistances k = Distances(*this, p, c);
    const double t = KgeoGetTolerance() / 2.0;
    // With kE at zero and separate ends, start, centre and end are in one line. The end's line
    // then adds nothing, and the side of the start's line decides alone.
    const bool halfCircle = KgeoIsZeroDouble(k.kE) && !KgeoIsSamePoint(start, end);
    if (Direction() == 1) {
        if (halfCircle)
            return k.kP > -t ? 1 : 0;
        // Beyond half a turn it is enough that P is on the inner side of either radial line; a
        // shorter arc needs both.
        if (k.kE <= 0.0)
            return k.kP > -t || k.kQ > -t ? 1 : 0;
        if (k.kP > 0.0) {
            if (k.kQ > 0.0)
                return 1;
            if (k.kQ <= -t)
                return 0;
            // A radial line runs on through the centre, so its tolerance band also covers points
            // opposite the end. BandCheck keeps those out.
            return BandCheck(e, p, c) ? 1 : 0;
        }
        return k.kP > -t && k.kQ > 0.0 && BandCheck(s, p, c) ? 1 : 0;
    }
    // From here on the counter-clockwise arc repeats the tests above with all signs reversed.
    if (halfCircle)
        return k.kP < t ? 1 : 0;
    if (k.kE > 0.0)
        return k.kP < t || k.kQ < t ? 1 : 0;
    if (k.kP < 0.0) {
        if (k.kQ < 0.0)
            return 1;
        if (k.kQ >= t)
            return 0;
        return BandCheck(e, p, c) ? 1 : 0;
    }
    return k.kP < t && k.kQ < 0.0 && BandCheck(s, p, c) ? 1 : 0;
}

int KgeoArc::InSpanReal(const KgeoRealPoint& p) const
{
    return InSpanAbout(p, RealCentre());
}

int KgeoArc::InSpan(const KgeoPoint& p) const
{
    return InSpanAbout(KgeoRealPoint(p), RealCentre());
}

// Avoids working out the centre by asking on which side of the chord p lies. That matches the span
// only for points on or near the circle, which the caller has to ensure.
int KgeoArc::InSpanQuick(const KgeoPoint& p) const
{
    if (radius == 0)
        return 0;
    if ((flags & WholeCircle) || p == start || p == end)
        return 1;
    const KgeoRealPoint s(start);
    const double k = KgeoRealCrossProduct(s, KgeoRealPoint(p), KgeoRealPoint(end));
    const double d = KgeoSquaredDistance(start, end);
    // The shortcut needs a chord of at least 10 units and p at least sqrt(2) units from it, as k *
    // k / d is the squared distance from the chord. Closer cases, where rounding could turn the
    // sign, go to the full test.
    if (d >= 100.0 && k * k >= 2.0 * d) {
        if (Direction() == 1)
            return k <= 0.0 ? 1 : 0;
        return k > 0.0 ? 1 : 0;
    }
    return InSpanReal(KgeoRealPoint(p));
}

// Unlike InSpanAbout, this compares P's distances with zero and grants no tolerance band; points
// exactly on a radial line are included. The distance functions rely on it to choose between the
// rim and the ends.
int KgeoArcInSpanAbout(const KgeoArc& arc, const KgeoRealPoint& p, const KgeoRealPoint& c)
{
    if (arc.radius == 0)
        return 0;
    if (arc.IsFullCircle())
        return 1;
    const SpanDistances k = Distances(arc, p, c);
    const bool clockwise = arc.Direction() == 1;
    const double r = std::fabs(static_cast<double>(arc.radius));
    // Ends lying close together also bring kE near zero. A true half circle has a chord of twice
    // the radius, so asking for at least one radius tells the two apart.
    if (KgeoIsZeroDouble(k.kE) && KgeoRound(KgeoDistance(arc.start, arc.end)) >= r)
        return clockwise ? (k.kP >= 0.0 ? 1 : 0) : (k.kP <= 0.0 ? 1 : 0);
    if (clockwise) {
        if (k.kE > 0.0)
            return k.kP >= 0.0 && k.kQ >= 0.0 ? 1 : 0;
        return k.kP >= 0.0 || k.kQ >= 0.0 ? 1 : 0;
    }
    if (k.kE <= 0.0)
        return k.kP <= 0.0 && k.kQ <= 0.0 ? 1 : 0;
    return k.kP <= 0.0 || k.kQ <= 0.0 ? 1 : 0;
}

// Tests the two points where the line through the centre, parallel to from-to, meets the circle.
// The one in the direction from `to` towards `from` comes first. The caller must provide room for
// two points.
int KgeoArc::PointInDirection(const KgeoPoint& from, const KgeoPoint& to, KgeoPoint* points) const
{
    if (KgeoIsSamePoint(from, to))
        return 0;
    const KgeoRealPoint c = RealCentre();
    const double theta = KgeoAtan2(static_cast<double>(from.y) - to.y, static_cast<double>(from.x) - to.x);
    int n = 0;
    for (const double a : {theta, theta + kPi}) {
        if (SpansAngle(a))
            points[n++] = {KgeoRound(c.x + radius * std::cos(a)), KgeoRound(c.y + radius * std::sin(a))};
    }
    return n;
}

KgeoPoint KgeoArc::MidPoint() const
{
    if (radius == 0)
        return start;
    const KgeoRealPoint c = RealCentre();
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double h = std::sqrt(dx * dx + dy * dy);
    // Without a usable chord direction, the point opposite the start is taken.
    if ((flags & WholeCircle) || h == 0.0)
        return {KgeoRound(2.0 * c.x - start.x), KgeoRound(2.0 * c.y - start.y)};
    // The chord turned by a right angle and scaled to the radius leads from the centre to the
    // middle, on the side given by the direction. Counter-clockwise from (10, 0) to (0, 10) about
    // (0, 0), k is 0.7071 and the result (7, 7).
    const double k = radius / h;
    const KgeoRealPoint bulge = Direction() == 1 ? KgeoRealPoint(c.x - k * dy, c.y + k * dx)
                                                 : KgeoRealPoint(c.x + k * dy, c.y - k * dx);
    const KgeoRoundedPair rounded = KgeoRoundBoth(bulge.x, bulge.y);   // as KgeoRound
    const KgeoPoint m{rounded.x, rounded.y};
    // On a short arc, rounding can push the point out of the span. The middle of the chord
    // replaces it, summed in 64 bits against overflow; the shift rounds down, so a sum of -3 gives
    // -2.
    if (SweepsUnderEighthTurn(*this, c, dx, dy, h) && !InSpanAbout(KgeoRealPoint(m), c)) {
        return {static_cast<std::int32_t>((std::int64_t{start.x} + end.x) >> 1),
                static_cast<std::int32_t>((std::int64_t{start.y} + end.y) >> 1)};
    }
    return m;
}

// Turns the scaled toCentre by a right angle, to the side that depends on the direction. With
// toCentre scaled to (-1, 0) and start (10, 0), counter-clockwise gives (10, d) and clockwise (10,
// -d).
KgeoPoint KgeoArc::StartTangentPoint(double d) const
{
    const double vx = toCentre.x / KgeoUnitScale;
    const double vy = toCentre.y / KgeoUnitScale;
    if ((flags & ~(WholeCircle | TangentMark)) == Clockwise)
        return {KgeoRound(start.x + d * -vy), KgeoRound(start.y + d * vx)};
    return {KgeoRound(start.x + d * vy), KgeoRound(start.y + d * -vx)};
}

KgeoPoint KgeoArc::EndTangentPoint(double d) const
{
    const double c = EndCos();
    const double s = EndSin();
    if ((flags & ~(WholeCircle | TangentMark)) == Clockwise)
        return {KgeoRound(end.x + d * -s), KgeoRound(end.y + d * c)};
    return {KgeoRound(end.x + d * s), KgeoRound(end.y + d * -c)};
}

// The shift is at right angles to the ray from the centre to p, counter-clockwise, and the sign of
// d is ignored: about (0, 0), p = (10, 0) with d = 5 or -5 gives (10, 5). At the centre there is
// no direction and p comes back unchanged.
KgeoPoint KgeoArc::RadialOffset(const KgeoPoint& p, double d) const
{
    const KgeoRealPoint c = RealCentre();
    const double vx = p.x - c.x;
    const double vy = p.y - c.y;
    const double length = std::sqrt(vx * vx + vy * vy);
    if (length == 0.0)
        return p;
    const double a = std::fabs(d) / length;
    return {KgeoRound(p.x + a * -vy), KgeoRound(p.y + a * vx)};
}

// Counts the arc's crossings with the horizontal ray from p towards larger x; 3 means that p lies
// on the arc. For a whole circle of radius 5 about (0, 0), p = (-10, 3) finds x = 4 and -4 and
// gives 2, p = (0, 3) gives 1.
int KgeoArc::CrossAtCoordinate(const KgeoPoint& p, const KgeoRealPoint& c) const
{
    const double e = p.y - c.y;
    const double r = radius;
    const double rest = r * r - e * e;
    if (rest < 0.0)
        return 0;
    const double w = std::sqrt(rest);
    int count = 0;
    for (const double x : {c.x + w, c.x - w}) {
        if (!InSpanAbout(KgeoRealPoint(x, p.y), c))
            continue;
        if (KgeoIsEqualDouble(p.x, x))
            return 3;
        if (x > p.x)
            ++count;
    }
    return count;
}

int KgeoArc::CrossAt(const KgeoPoint& p) const
{
    return CrossAtCoordinate(p, RealCentre());
}

int KgeoArc::SetStart(const KgeoPoint& p)
{
    if (p == start)
        return 1;
    flags &= ~TangentMark;
    // The centre has to be read before start changes, because it is stored relative to the start;
    // SetCentreVector then restores it for the new start.
    const KgeoRealPoint c = RealCentre();
    if (radius == 0 || !KgeoIsEqual(KgeoRound(c.DistanceToPoint(p)), radius))
        return 0;
    flags &= ~WholeCircle;
    // A start that meets the end closes the arc: both ends become the same point and the flag
    // marks the whole circle.
    if (KgeoIsSamePoint(p, end)) {
        end = p;
        flags |= WholeCircle;
    }
    start = p;
    SetCentreVector(c);
    return 1;
}

int KgeoArc::SetEnd(const KgeoPoint& p)
{
    if (p == end)
        return 1;
    flags &= ~TangentMark;
    const KgeoRealPoint c = RealCentre();
    if (radius == 0 || !KgeoIsEqual(KgeoRound(c.DistanceToPoint(p)), radius))
        return 0;
    flags &= ~WholeCircle;
    if (KgeoIsSamePoint(p, start)) {
        // The start moves only if it differs from p, and the centre vector must then be set anew
        // so that the centre stays in place.
        if (start != p) {
            start = p;
            SetCentreVector(c);
        }
        flags |= WholeCircle;
    }
    end = p;
    return 1;
}

int KgeoArc::PassThrough(const KgeoPoint& centre)
{
    // Builds a new arc first, so that a centre giving radius 0 leaves this one unchanged. Only the
    // direction is handed over from the old flags.
    const KgeoArc rebuilt(start, centre, end, static_cast<std::uint16_t>(Direction()));
    if (rebuilt.radius == 0)
        return 0;
    *this = rebuilt;
    return 1;
}
