// What the dimensions measure and where they reach (kpat_dimension.h, kpat_dim_leader_text.h): the points
// beyond the arrow tips, the assist lines, the dimension lines and arcs, the measured lengths and angle,
// and the boxes that hold all of it. Rounding is half away from zero; sums are taken in 64 bits.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line_equ.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"

namespace {

// A box grown from nothing; (0, 0, 0, 0) when nothing was included.
class BoxOf {
public:
    void Include(const KgeoBoxRep& box)
    {
        // The first box replaces the empty one. A union with it would pull in the origin: a first
        // box of (100, 100, 200, 200) would become (0, 0, 200, 200).
        if (empty_)
            box_ = box;
        else
            box_.Include(box);
        empty_ = false;
    }
    void Include(const KgeoPoint& p) { Include(KgeoBoxRep{p.x, p.y, p.x, p.y}); }
    void Include(const KgeoFigure& figure)
    {
        KgeoBoxRep box;
        figure.BoundingBox(&box);
        Include(box);
    }
    void IncludeSpan(const KgeoPoint& a, const KgeoPoint& b)
    {
        KgeoBoxRep box;
        box.SetCorners(a, b);
        Include(box);
    }
    KgeoBoxRep* Write(KgeoBoxRep* out) const
    {
        *out = empty_ ? KgeoBoxRep{} : box_;
        return out;
    }

private:
    KgeoBoxRep box_{};
    bool empty_ = true;
};

void IncludeText(const KpatDimension& d, BoxOf& box)
{
    // A dimension may have no text; it then adds nothing to the box.
    if (d.Text() != nullptr)
        box.Include(*d.Text());
}

// The direction of a line from its start to its end in [0, 2 pi); the axis cases exact.
double LineAngle(const KgeoLine& l)
{
    const double dx = l.Dx();
    const double dy = l.Dy();
    // A vertical line is decided by the sign of dy alone. One pointing down starts as -pi/2 and
    // becomes 3 pi/2 in Normalize; a line of no length gives 0.
    const double a = dx != 0 ? std::atan2(dy, dx) : dy > 0 ? std::numbers::pi / 2 : dy < 0 ? -std::numbers::pi / 2 : 0.0;
    KgeoAngle angle(a);
    angle.Normalize();
    return angle.Value();
}

}  // namespace

// Steps back from the tip by the arrow's length, on the side away from the given point: tip (0,
// 0), towards (100, 0) and length 30 give (-30, 0). A length below 1 gives the tip itself.
KgeoPoint KpatDimArrow::BeyondTip(const KgeoPoint& towards) const
{
    if (length < 1)
        return tip;
    KgeoPoint out;
    KgeoLine(tip, towards).PointBeforeStart(&out, length);
    return out;
}

int KpatTipDistance(const KgeoPoint& a, const KgeoPoint& b)
{
    // The coordinates become doubles before the subtraction, so it cannot overflow; the clamp then
    // covers distances too long for 32 bits.
    return KgeoClamp32(KgeoRound(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y)));
}

void KpatDimAssistLine(const KpatDimAstArrow& arrow, KgeoLine& out)
{
    const KpatDimSettings& settings = KpatProcessDimSettings();
    const KgeoLine tipToFoot(arrow.tip, arrow.foot);
    KgeoPoint from;
    KgeoPoint to;
    tipToFoot.PointBeforeStart(&from, settings.extensionOffset1);
    // A negative distance after the end lies back inside the line, so the assist line stops short
    // of the foot. With tip (0, 0), foot (0, 1000000) and both offsets 50000 it runs from (0,
    // -50000) to (0, 950000).
    tipToFoot.PointAfterEnd(&to, -static_cast<double>(settings.extensionOffset2));
    out = KgeoLine(from, to);
}

// Fallbacks for a dimension kind that overrides none of these: zero measures and default arrows.
int KpatDimension::MeasuredLength() const { return 0; }
double KpatDimension::MeasuredAngle() const { return 0.0; }
KpatDimArrow KpatDimension::FirstArrow() const { return {}; }
KpatDimArrow KpatDimension::SecondArrow() const { return {}; }

KgeoBoxRep* KpatArrowPairBox(const KpatArrowPair<KpatDimAstArrow>& d, KgeoBoxRep* out)
{
    const std::int32_t overshoot = KpatProcessDimSettings().extensionOffset1;
    BoxOf box;
    IncludeText(d, box);
    for (const KpatDimAstArrow* arrow : {&d.first, &d.second}) {
        // An arrow without an assist line still counts with its tip. Otherwise the span starts at
        // the foot itself, not at the offset from it that KpatDimAssistLine applies, and ends the
        // overshoot beyond the tip.
        if ((arrow->flags & KpatDimAstArrow::NoAssistLine) != 0) {
            box.Include(arrow->tip);
        } else {
            KgeoPoint beyond;
            KgeoLine(arrow->foot, arrow->tip).PointAfterEnd(&beyond, overshoot);
            box.IncludeSpan(arrow->foot, beyond);
        }
    }
    // With placement 1 each arrow reaches outwards, away from the other's tip, so both stretches
    // must be added.
    if (d.arrowPlacement == 1) {
        box.IncludeSpan(d.first.tip, d.first.BeyondTip(d.second.tip));
        box.IncludeSpan(d.second.tip, d.second.BeyondTip(d.first.tip));
    }
    return box.Write(out);
}

KgeoBoxRep* KpatArrowPairBox(const KpatArrowPair<KpatDimArrow>& d, KgeoBoxRep* out)
{
    // Three is the most a Lines method here writes (the diameter's); Lines does not check the room
    // it is given.
    KgeoLine lines[3];
    const int n = d.Lines(lines);
    BoxOf box;
    for (int i = 0; i < n; ++i)
        box.IncludeSpan(lines[i].start, lines[i].end);
    IncludeText(d, box);
    return box.Write(out);
}

int KpatRadiusDimension::Lines(KgeoLine* out) const
{
    int n = 0;
    // Placement 0 ignores the line flag, so there is a line to draw in either case. With other
    // placements bit 1 of lineFlags leaves out the line between the tips.
    if (arrowPlacement == 0 || (lineFlags & 1) == 0)
        out[n++] = KgeoLine(first.tip, second.tip);
    if (arrowPlacement != 0)
        out[n++] = KgeoLine(first.tip, second.BeyondTip(first.tip));
    return n;
}

int KpatDiameterDimension::Lines(KgeoLine* out) const
{
    int n = 0;
    if (arrowPlacement == 0 || (lineFlags & 1) == 0)
        out[n++] = KgeoLine(first.tip, second.tip);
    if (arrowPlacement != 0) {
        // Two separate outer stretches, neither crossing the middle: tips (0, 0) and (100, 0) with
        // lengths 30 give (0, 0) to (-30, 0) and (100, 0) to (130, 0).
        out[n++] = KgeoLine(first.tip, first.BeyondTip(second.tip));
        out[n++] = KgeoLine(second.tip, second.BeyondTip(first.tip));
    }
    return n;
}

int KpatLinearDimension::MeasuredLength() const
{
    const std::int64_t dx = std::int64_t{first.tip.x} - second.tip.x;
    const std::int64_t dy = std::int64_t{first.tip.y} - second.tip.y;
    // For tips (0, 0) and (300, 400), direction 1 gives the vertical distance 400, direction 2 the
    // horizontal 300, and other values the straight distance 500.
    switch (measureDirection) {
    case 1: return KgeoClamp32(dy < 0 ? -dy : dy);
    case 2: return KgeoClamp32(dx < 0 ? -dx : dx);
    default: return KpatTipDistance(first.tip, second.tip);
    }
}

int KpatAngleDimension::Centre(KgeoPoint& out) const
{
    KgeoLine l1;
    KgeoLine l2;
    FirstAssistLine(l1);
    SecondAssistLine(l2);
    // The assist lines are intersected as unbounded lines, and a failure there is passed on as 0.
    // If their directions have relation 0, the midpoint of the tips stands in for the centre.
    if ((l1.end - l1.start).DirectionRelation(l2.end - l2.start) != 0)
        return KgeoLineEqu(l1.start, l1.end).IntersectionPoint(KgeoLineEqu(l2.start, l2.end), &out);
    // The sum is taken in 64 bits and its half fits 32 again. The shift rounds down: 3 and -6 give
    // -2.
    out = {static_cast<std::int32_t>((std::int64_t{second.tip.x} + first.tip.x) >> 1),
           static_cast<std::int32_t>((std::int64_t{second.tip.y} + first.tip.y) >> 1)};
    return 1;
}

// Writes up to three arcs and returns how many; 0 means there is no centre, or no radius to lay
// the outer arcs on.
int KpatAngleDimension::DimensionArcs(KgeoArc* out) const
{
    KgeoPoint c;
    if (!Centre(c))
        return 0;
    const KgeoArc main(std::uint16_t{KgeoArc::Clockwise}, first.tip, c, second.tip);
    if (arrowPlacement == 0) {
        out[0] = main;
        return 1;
    }
    // Must stay ahead of the divisions by r below.
    if (main.radius == 0)
        return 0;
    const double r = main.radius;
    const double a = main.StartAngle();
    const double b = main.EndAngle();
    int n = 0;
    if ((lineFlags & 1) == 0)
        out[n++] = main;
    // Arrow length over radius is the angle of the outer arc: 100000 on a radius of 1000000 is 0.1
    // radians. The main arc runs clockwise from a to b, so a plus that angle and b minus it both
    // lie outside it.
    out[n++] = KgeoArc(c, main.radius, a + first.length / r, a, KgeoArc::Clockwise);
    out[n++] = KgeoArc(c, main.radius, b - second.length / r, b, 0);
    return n;
}

int KpatAngleDimension::MeasuredLength() const
{
    KgeoPoint c;
    if (!Centre(c))
        return 0;
    // The arc measured goes through the feet, not through the tips as the drawn arc does.
    return KgeoArc(std::uint16_t{KgeoArc::Clockwise}, first.foot, c, second.foot).Length();
}

double KpatAngleDimension::MeasuredAngle() const
{
    KgeoLine l1;
    KgeoLine l2;
    FirstAssistLine(l1);
    SecondAssistLine(l2);
    // Taken first minus second, matching the clockwise arc from first to second. Directions of 10
    // and 350 degrees differ by -340, which normalizes to 20.
    KgeoAngle difference(LineAngle(l1) - LineAngle(l2));
    difference.Normalize();
    return difference.Value();
}

KgeoBoxRep* KpatAngleDimension::BoundingBox(KgeoBoxRep* out) const
{
    BoxOf box;
    IncludeText(*this, box);
    KgeoLine line;
    if ((first.flags & KpatDimAstArrow::NoAssistLine) == 0) {
        FirstAssistLine(line);
        box.IncludeSpan(line.start, line.end);
    }
    if ((second.flags & KpatDimAstArrow::NoAssistLine) == 0) {
        SecondAssistLine(line);
        box.IncludeSpan(line.start, line.end);
    }
    KgeoArc arcs[3];
    // Without a centre the count is 0, and the box holds just the text and the assist lines.
    const int n = DimensionArcs(arcs);
    for (int i = 0; i < n; ++i)
        box.Include(arcs[i]);
    return box.Write(out);
}

void KpatDimLeaderText::LeaderCircle(KgeoCircle& out) const
{
    // The second point is the centre and the bend lies on the circle; the radius is rounded to
    // whole units.
    out = KgeoCircle(secondPoint, KpatTipDistance(secondPoint, firstPoint));
}
