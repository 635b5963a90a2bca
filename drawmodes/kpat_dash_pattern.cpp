// The dash pattern's walk along lines and arcs.
#include "drawmodes/kpat_dash_pattern.h"

#include <cmath>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_polyline.h"

// Cuts lines and arcs into the dashes of a repeating sequence of lengths. The constructor builds
// the sequence and decides whether it can be walked at all; the two walks hand dashes to a
// callback and leave s and index ready for the next element, so a track's elements must be walked
// in order with the same two variables. Each sequence has an even number of lengths, so wrapping
// after the last gap leads back to a dash.
KpatDashPattern::KpatDashPattern(const KpatPolyline& polyline)
{
    const double l1 = polyline.dash1, g = polyline.dash2, l2 = polyline.dash3;
    switch (polyline.flags & 0xF) {
    case 2:
        lengths_ = {l1, g, l2, g};
        break;
    case 3:
        lengths_ = {l1, g, l2, g, l2, g};
        break;
    default:   // kind 1, and the kinds 4 to 15 that have no sequence of their own
        lengths_ = {l1, g};
        break;
    }
    for (double& length : lengths_) {
        length = std::max(length, 0.0);
        cycle_ += length;
    }
    // A cycle of at least 1 keeps the division in TooManyPieces defined and makes every round of
    // the walks advance, so their loops end. Lengths 300, 100 and 50 of kind 2 give 300 + 100 + 50
    // + 100 = 550.
    hasCycle_ = cycle_ >= 1.0;
}

bool KpatDashPattern::TooManyPieces(double length) const
{
    return length / cycle_ > kMaxPieces;
}

void KpatDashPattern::WalkLine(const KgeoPoint& a, const KgeoPoint& b, double& s, int& index,
                               const std::function<void(const KgeoPoint&, const KgeoPoint&)>& dash) const
{
    // An element drawn solid leaves s and index as they were.
    if (!hasCycle_ || TooManyPieces(KgeoDistance(a, b))) {
        if (a != b)
            dash(a, b);
        return;
    }
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double v = KgeoHypot(dx, dy);
    KgeoPoint g = a;
    double boundary = s;
    // With lengths 300 and 100, s 0, index -1 and a line of 1000, the boundaries are 0, 300, 400,
    // 700, 800 and 1100. The dashes are 0 to 300, 400 to 700 and 800 to 1000; s becomes 100 and
    // index stays 0, so the next element begins with the remaining 100 of that dash.
    while (boundary < v) {
        // Each boundary is measured from a, not from the previous rounded point, so rounding
        // errors do not add up.
        const KgeoPoint d{KgeoRound(a.x + boundary * dx / v), KgeoRound(a.y + boundary * dy / v)};
        if (index % 2 == 0 && d != g)
            dash(g, d);
        g = d;
        index = Advance(index);
        boundary += LengthAt(index);
    }
    s = boundary - v;
    if (index % 2 == 0 && g != b)
        dash(g, b);
}

namespace {

KgeoRealPoint Turn(const KgeoRealPoint& d, double angle)
{
    const double c = std::cos(angle), sn = std::sin(angle);
    return {d.x * c - d.y * sn, d.x * sn + d.y * c};
}

KgeoEVector Unit(const KgeoRealPoint& d)
{
    return KgeoEVector(d.x, d.y);
}

}  // namespace

void KpatDashPattern::WalkArc(const KgeoArc& arc, double& s, int& index,
                              const std::function<void(const KgeoArc&, bool)>& dash) const
{
    const double r = arc.radius;
    const double len = arc.Length();
    if (!hasCycle_ || r <= 0 || TooManyPieces(len)) {
        dash(arc, true);
        return;
    }
    if (len <= s) {
        s -= len;
        if (index % 2 == 0)
            dash(arc, true);
        return;
    }
    const double sign = arc.IsClockwise() ? -1.0 : 1.0;
    const KgeoRealPoint c = arc.RealCentre();
    const double sweepDegrees = arc.SweepAngle() * 180.0 / 3.14159265358979323846;
    const std::uint16_t flags = static_cast<std::uint16_t>(arc.flags & KgeoArc::Clockwise);
    auto piece = [&](const KgeoRealPoint& from, const KgeoRealPoint& to) {
        const KgeoEVector a = Unit(from), b = Unit(to);
        if (a == b)
            return false;
        const KgeoPoint start{KgeoRound(c.x + r * from.x), KgeoRound(c.y + r * from.y)};
        const KgeoArc p(start, KgeoEVector(-from.x, -from.y), b, arc.radius, flags);
        // If rounding puts the end just behind the start, the piece would run almost a full turn;
        // its sweep then exceeds the arc's and it is dropped.
        if (KgeoCompareDouble(p.SweepAngle() * 180.0 / 3.14159265358979323846, sweepDegrees) > 0)
            return false;
        dash(p, false);
        return true;
    };
    double rest = len - s;
    const double rx = arc.start.x - c.x, ry = arc.start.y - c.y;
    const double rl = std::hypot(rx, ry);
    KgeoRealPoint d = rl > 0 ? KgeoRealPoint(rx / rl, ry / rl) : KgeoRealPoint(1, 0);
    KgeoRealPoint boundary = Turn(d, sign * s / r);
    bool boundaryInside = s > 0;
    if (index % 2 == 0)
        piece(d, boundary);
    for (;;) {
        index = Advance(index);
        d = boundary;
        rest -= LengthAt(index);
        if (rest <= 0)
            break;
        boundary = Turn(d, sign * LengthAt(index) / r);
        boundaryInside = true;
        if (index % 2 == 0)
            piece(d, boundary);
    }
    const KgeoRealPoint endDirection(arc.EndCos(), arc.EndSin());
    const bool drawn = index % 2 == 0 && piece(d, endDirection);
    // On a full circle lying in one dash the start and end directions coincide, so piece takes it
    // for empty. A circle of length 3000 begun at a boundary with a dash of 5000 is handed out
    // whole here, and s becomes 2000.
    if (index % 2 == 0 && !drawn && !boundaryInside && s == 0 && arc.IsFullCircle())
        dash(arc, true);
    s = -rest;
}
