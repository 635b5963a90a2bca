// The outline pieces of a wide line that the drawing modes, the polyline outline and the offset code
// assemble: round caps as arc triples, square ends, round and mitred joins at P2 towards the next point of a
// path, and the corner clearance test. All reals are rounded half away from zero when they become points.
#include <cmath>
#include <numbers>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_line_frame.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kgeo_tangent_helpers.h"

namespace {

// Inline: four to six points of every cap and join are rounded here.
inline KgeoPoint Rounded(double x, double y)
{
    const KgeoRoundedPair r = KgeoRoundBoth(x, y);
    return {r.x, r.y};
}

inline KgeoPoint Rounded(const KgeoRealPoint& p)
{
    return Rounded(p.x, p.y);
}

// The frame of a line for its joins: direction, length, half width and the end shift of the extension.
struct LineFrame {
    double dx, dy, length;     // d and L
    double hw;                 // half width
    double kx, ky;             // extension shift k d / L

    // Without an extension k is 0 exactly, as the quotient would give (hw is finite and L > 0 there).
    explicit LineFrame(const KpatLine& line)
        : dx(line.Dx()), dy(line.Dy()), length(KgeoHypot(dx, dy)), hw(line.width / 2.0)
    {
        Extend(line.extension);
    }
    // The same from the segment's frame, whose d, L and half width are these.
    LineFrame(const KpatLine& line, const KpatLineFrame& frame)
        : dx(frame.dx), dy(frame.dy), length(frame.length), hw(frame.hw)
    {
        Extend(line.extension);
    }

private:
    void Extend(std::int32_t extension)
    {
        const double k = length == 0.0 || extension == 0 ? 0.0 : extension * 0.01 * hw / length;
        kx = k * dx;
        ky = k * dy;
    }
};

// The frame of a line for its caps: the join frame and the unit normal (as the 2^30-scaled vector the
// outline uses).
struct CapFrame : LineFrame {
    KgeoEVector normal;        // n scaled by 2^30
    double nx, ny;             // n, from its 2^30-scaled form

    // The normal is KgeoEVector(-dy, dx) worked out from the length already known (|(-dy, dx)| = L).
    explicit CapFrame(const KpatLine& line) : LineFrame(line) { SetNormal(); }
    CapFrame(const KpatLine& line, const KpatLineFrame& frame) : LineFrame(line, frame) { SetNormal(); }

private:
    void SetNormal()
    {
        if (length == 0.0) {
            KReportError(KgeoStatusNullDirection);
        } else {
            const KgeoRoundedPair n = KgeoRoundBoth(KgeoUnitScale / length * -dy, KgeoUnitScale / length * dx);
            normal = KgeoEVector::FromComponents(n.x, n.y);
        }
        nx = normal.x / KgeoUnitScale;
        ny = normal.y / KgeoUnitScale;
    }
};

// Writes the cap arc from `from` to `to` whose start-to-centre vector is given, clockwise, of the cap
// radius.
void WriteCapArc(KpatVertex* out, const KgeoPoint& from, const KgeoEVector& toCentre, const KgeoPoint& to,
                 std::int32_t radius)
{
    out->SetVectorArc(from, toCentre, to, radius, KgeoArc::Clockwise);
}

KgeoEVector Negated(const KgeoEVector& v)
{
    return KgeoEVector::FromComponents(-v.x, -v.y);
}

// The start cap about P1' (P1 moved back by the extension), from the left side round to the right.
void WriteStartCap(const KgeoPoint& start, const CapFrame& f, KpatVertex* out)
{
    const double cx = start.x - f.kx, cy = start.y - f.ky;
    WriteCapArc(out, Rounded(cx - f.hw * f.nx, cy - f.hw * f.ny), f.normal,
                Rounded(cx + f.hw * f.nx, cy + f.hw * f.ny), KgeoRound(f.hw));
}

// The end cap about P2' (P2 moved on by the extension), from the right side round to the left.
void WriteEndCap(const KgeoPoint& end, const CapFrame& f, KpatVertex* out)
{
    const double cx = end.x + f.kx, cy = end.y + f.ky;
    WriteCapArc(out, Rounded(cx + f.hw * f.nx, cy + f.hw * f.ny), Negated(f.normal),
                Rounded(cx - f.hw * f.nx, cy - f.hw * f.ny), KgeoRound(f.hw));
}

}  // namespace

void KpatLine::OutlineVertices(KpatVertex out[6]) const
{
    if (start == end) {
        const std::int32_t r = KgeoClamp32((std::int64_t{width} + 1) >> 1);
        out[0].SetArc(KgeoArc(start, r, std::numbers::pi, 0.0, KgeoArc::Clockwise));
        out[3].SetArc(KgeoArc(start, r, 0.0, -std::numbers::pi, KgeoArc::Clockwise));
        return;
    }
    RoundCapOutline1(out);
    RoundCapOutline2(out + 3);
}

void KpatLine::RoundCapOutline1(KpatVertex out[3]) const
{
    if (start == end) {
        const std::int32_t r = KgeoClamp32((std::int64_t{width} + 1) >> 1);
        out[0].SetArc(KgeoArc(start, r, 0.0, 2 * std::numbers::pi, KgeoArc::WholeCircle));
        return;
    }
    if (width == 0) {
        out[0].SetArc(KgeoArc(start, start, start));
        return;
    }
    WriteStartCap(start, CapFrame(*this), out);
}

void KpatLine::RoundCapOutline1(const KpatLineFrame& frame, KpatVertex out[3]) const
{
    if (start == end || width == 0)
        RoundCapOutline1(out);
    else
        WriteStartCap(start, CapFrame(*this, frame), out);
}

void KpatLine::RoundCapOutline2(KpatVertex out[3]) const
{
    if (start == end) {
        RoundCapOutline1(out);
        return;
    }
    if (width == 0) {
        out[0].SetArc(KgeoArc(end, end, end));
        return;
    }
    WriteEndCap(end, CapFrame(*this), out);
}

void KpatLine::RoundCapOutline2(const KpatLineFrame& frame, KpatVertex out[3]) const
{
    if (start == end || width == 0)
        RoundCapOutline2(out);
    else
        WriteEndCap(end, CapFrame(*this, frame), out);
}

void KpatLine::EndCorners(KgeoPoint* left, KgeoPoint* right) const
{
    if (start == end || width <= 0) {
        *left = *right = end;
        return;
    }
    const double l = KgeoHypot(Dx(), Dy());
    const double hw = HalfWidth();
    const double ex = end.x + hw * Dx() / l, ey = end.y + hw * Dy() / l;
    const double nx = -Dy() / l, ny = Dx() / l;
    *left = Rounded(ex + hw * nx, ey + hw * ny);
    *right = Rounded(ex - hw * nx, ey - hw * ny);
}

int KpatLine::ExtendedOutlineVertices(KpatVertex out[4]) const
{
    if (width <= 0) {
        for (int i = 0; i < 4; ++i)
            out[i].SetPoint(start);
        return 0;
    }
    if (start == end) {
        const std::int64_t r = (std::int64_t{width} + 1) >> 1;
        const KgeoPoint west{KgeoClamp32(start.x - r), start.y};
        const KgeoPoint east{KgeoClamp32(start.x + r), start.y};
        out[0].SetPoint(west);
        out[1].SetPoint(west);
        out[2].SetPoint(east);
        out[3].SetPoint(east);
        return 0;
    }
    const double hw = HalfWidth();
    const double q = hw * extension * 0.01 / KgeoHypot(Dx(), Dy());
    const double p1x = start.x - q * Dx(), p1y = start.y - q * Dy();
    const double p2x = end.x + q * Dx(), p2y = end.y + q * Dy();
    const double s = hw / KgeoHypot(p2x - p1x, p2y - p1y);
    const double ux = s * (p2x - p1x), uy = s * (p2y - p1y);
    out[0].SetPoint(Rounded(p1x + uy, p1y - ux));
    out[1].SetPoint(Rounded(p1x - uy, p1y + ux));
    out[2].SetPoint(Rounded(p2x - uy, p2y + ux));
    out[3].SetPoint(Rounded(p2x + uy, p2y - ux));
    return 1;
}

namespace {

// The collinear test of a corner P1-P2-Q: c / |P1P2| or c / |QP2| zero within the tolerance (a leg of
// length 0 counts as collinear).
inline bool CornerIsStraight(double c, double leg1, double leg2)
{
    if (leg1 == 0.0 || leg2 == 0.0)
        return true;
    return KgeoIsZeroDouble(c / leg1) || KgeoIsZeroDouble(c / leg2);
}

// 1 when P2 lies inside the circle on the diameter P1-Q (the path goes on), 0 when it folds back.
int GoesOn(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& q)
{
    return KgeoCircle(p1, q).ContainsPoint(p2);
}

// The offset points of a direction at a point: left = at + hw n, right = at - hw n; both `at` for a null
// direction.
inline void OffsetPoints(const KgeoRealPoint& at, double dx, double dy, double hw, KgeoRealPoint* left,
                         KgeoRealPoint* right)
{
    KgeoRealPerpendicularPoints(at, KgeoRealPoint(at.x + dx, at.y + dy), left, right, hw);
}

// An arc triple about `centre` from a to b of the given radius and direction, or one point when a and b
// round to one point. Answers the number of records written. Inlined: the outer side of every round join.
inline __attribute__((always_inline)) int JoinArc(const KgeoRealPoint& a, const KgeoRealPoint& b,
                                                  const KgeoRealPoint& centre, double hw, std::int32_t radius,
                                                  std::uint16_t direction, KpatVertex* out)
{
    const KgeoPoint ra = Rounded(a), rb = Rounded(b);
    if (KgeoIsSamePoint(ra, rb)) {
        out[0].SetPoint(ra);
        return 1;
    }
    KgeoEVector toCentre;
    toCentre.SetScaled(centre.x - a.x, centre.y - a.y, hw);
    out[0].SetVectorArc(ra, toCentre, rb, radius, direction);
    return 3;
}

}  // namespace

int KpatLine::JoinOutline(const KgeoPoint& next, KpatVertex left[3], int* leftCount, KpatVertex right[3],
                          int* rightCount) const
{
    *leftCount = *rightCount = 1;
    if (width == 0) {
        left[0].SetPoint(end);
        right[0].SetPoint(end);
        return 1;
    }
    const LineFrame f(*this);
    // A join needs no normal; a line of length 0 reports its missing direction as a cap frame's does.
    if (f.length == 0.0)
        KReportError(KgeoStatusNullDirection);
    const KgeoRealPoint p2(end.x + f.kx, end.y + f.ky);
    KgeoRealPoint l1, r1;
    OffsetPoints(p2, f.dx, f.dy, f.hw, &l1, &r1);
    const double c = KgeoCrossProduct(start, end, next);
    if (CornerIsStraight(c, f.length, KgeoDistance(next, end))) {
        left[0].SetPoint(Rounded(l1));
        right[0].SetPoint(Rounded(r1));
        return GoesOn(start, end, next);
    }
    KgeoRealPoint l2, r2, inner;
    OffsetPoints(p2, next.x - p2.x, next.y - p2.y, f.hw, &l2, &r2);
    const std::int32_t radius = CapRadius();
    if (c > 0.0) {
        left[0].SetPoint(Rounded(*KgeoRealTangentIntersection(&inner, p2, l1, l2)));
        *rightCount = JoinArc(r1, r2, p2, f.hw, radius, 0, right);
    } else {
        right[0].SetPoint(Rounded(*KgeoRealTangentIntersection(&inner, p2, r1, r2)));
        *leftCount = JoinArc(l1, l2, p2, f.hw, radius, KgeoArc::Clockwise, left);
    }
    return 1;
}

int KpatLine::MitreJoinPoints(const KgeoPoint& next, KgeoPoint* left, KgeoPoint* right) const
{
    const KgeoRealPoint p2(end);
    const double hw = width * 0.5;
    KgeoRealPoint l1, r1;
    OffsetPoints(p2, Dx(), Dy(), hw, &l1, &r1);
    const double c = KgeoCrossProduct(start, end, next);
    if (CornerIsStraight(c, KgeoHypot(Dx(), Dy()), KgeoDistance(next, end))) {
        *left = Rounded(l1);
        *right = Rounded(r1);
        return GoesOn(start, end, next);
    }
    KgeoRealPoint l2, r2, m;
    OffsetPoints(p2, next.x - p2.x, next.y - p2.y, hw, &l2, &r2);
    *left = Rounded(*KgeoRealTangentIntersection(&m, p2, l1, l2));
    *right = Rounded(*KgeoRealTangentIntersection(&m, p2, r1, r2));
    return 1;
}

int KpatLine::RightMitrePoints(const KgeoPoint& next, KgeoPoint* first, KgeoPoint* second) const
{
    const double ux = Dx(), uy = Dy();
    const double bx = static_cast<double>(next.x) - end.x, by = static_cast<double>(next.y) - end.y;
    const double lu = KgeoHypot(ux, uy), lb = KgeoHypot(bx, by);
    if (KgeoIsZeroDouble(lu)) {
        *first = end;
        return 1;
    }
    const double hw = HalfWidth();
    const double cross = ux * by - uy * bx;
    const double dot = ux * bx + uy * by;
    const double r = hw / lu;
    const double px = end.x, py = end.y;
    if (lb == 0.0 || KgeoIsZeroDouble(cross / lu) || KgeoIsZeroDouble(cross / lb)) {
        if (dot >= 0.0) {
            *first = Rounded(px + r * uy, py - r * ux);
            return 1;
        }
        *first = Rounded(px + r * (uy + ux), py + r * (uy - ux));
        *second = Rounded(px + r * (ux - uy), py + r * (ux + uy));
        return 0;
    }
    const double r2 = hw / lb;
    const KgeoRealPoint centre(px, py);
    KgeoRealPoint m;
    KgeoRealTangentIntersection(&m, centre, KgeoRealPoint(px + r * uy, py - r * ux),
                                KgeoRealPoint(px + r2 * by, py - r2 * bx));
    if (cross < 0.0 || KgeoHypot(m.x - px, m.y - py) <= width) {
        *first = Rounded(m);
        return 1;
    }
    *first = Rounded(px + r * (uy + ux), py + r * (uy - ux));
    *second = Rounded(px - r2 * (bx - by), py - r2 * (bx + by));
    return 0;
}

namespace {

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The clearance test of the corner P1-P2-Q from the frames of its two legs: 0 when the far corner of each
// leg's band lies at least r (the first segment's half width) from the other leg's centre line, else 1.
// a = P1 - P2 is the first segment reversed, b = Q - P2 the second; the band corners move off the legs by
// r on the inner side, N(v) = (-v.y, v.x) / |v| (s r (-a.y) / |a| is s times the first frame's c.x, and so
// on, to the last bit).
int BandReachesCorner(const KpatLine& line, const KpatLineFrame& first, const KpatLineFrame& second)
{
    const double ax = static_cast<double>(line.start.x) - line.end.x;
    const double ay = static_cast<double>(line.start.y) - line.end.y;
    const double bx = second.dx, by = second.dy;
    const double la = first.length;
    if (KgeoIsZeroDouble(la))
        return 1;
    const double m = Cross(ax, ay, bx, by) / la;
    if (KgeoIsZeroDouble(m))
        return 0;
    const double lb = second.length;
    if (KgeoIsZeroDouble(lb))
        return 1;
    const double r = first.hw;
    const double s = m > 0.0 ? 1.0 : -1.0;
    double bcx, bcy;
    second.ClearanceFor(r, &bcx, &bcy);
    const double Ax = ax + s * first.cx, Ay = ay - s * first.cy;
    const double Bx = bx + s * bcx, By = by - s * bcy;
    if (m > 0.0) {
        if (Cross(Ax, Ay, bx, by) / lb < r)
            return 1;
        return Cross(ax, ay, Bx, By) / la >= r ? 0 : 1;
    }
    if (Cross(bx, by, Ax, Ay) / lb < r)
        return 1;
    return Cross(Bx, By, ax, ay) / la >= r ? 0 : 1;
}

}  // namespace

// The corner's clearance from the frames of the two legs, the second a segment P2 -> next of this width.
int KpatLine::PointBeyondEnds(const KgeoPoint& next) const
{
    return BandReachesCorner(*this, KpatLineFrame(*this), KpatLineFrame(KpatLine(end, next, width, 0)));
}

int KpatLine::JoinAndClear(const KpatLineFrame& own, const KpatLine& next, const KpatLineFrame& nextFrame,
                           KpatVertex left[3], int* leftCount, KpatVertex right[3], int* rightCount) const
{
    // The frames stand for the side points only where P2 is the corner itself (no extension moves it) and
    // the next segment starts there.
    if (width == 0 || extension != 0 || own.length == 0.0 || next.start != end)
        return JoinOutline(next.end, left, leftCount, right, rightCount) != 0 && PointBeyondEnds(next.end) == 0 ? 1 : 0;
    *leftCount = *rightCount = 1;
    const double c = KgeoCrossProduct(start, end, next.end);
    const bool straight = CornerIsStraight(c, own.length, nextFrame.length);
    if ((straight && GoesOn(start, end, next.end) == 0) || BandReachesCorner(*this, own, nextFrame) != 0)
        return 0;
    const KgeoRealPoint p2(end);
    const KgeoRealPoint l1(p2.x - own.ox, p2.y + own.oy), r1(p2.x + own.ox, p2.y - own.oy);
    if (straight) {
        left[0].SetPoint(Rounded(l1));
        right[0].SetPoint(Rounded(r1));
        return 1;
    }
    double ox, oy;
    nextFrame.OffsetsFor(own.hw, &ox, &oy);
    const KgeoRealPoint l2(p2.x - ox, p2.y + oy), r2(p2.x + ox, p2.y - oy);
    const std::int32_t radius = CapRadius();
    KgeoRealPoint inner;
    if (c > 0.0) {
        left[0].SetPoint(Rounded(*KgeoRealTangentIntersection(&inner, p2, l1, l2)));
        *rightCount = JoinArc(r1, r2, p2, own.hw, radius, 0, right);
    } else {
        right[0].SetPoint(Rounded(*KgeoRealTangentIntersection(&inner, p2, r1, r2)));
        *leftCount = JoinArc(l1, l2, p2, own.hw, radius, KgeoArc::Clockwise, left);
    }
    return 1;
}
