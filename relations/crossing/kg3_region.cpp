// Region housekeeping, loop geometry and the split of a region into pieces.
#include "relations/crossing/kg3_region.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// ---- regions --------------------------------------------------------------------------------------

Kg3Region* Kg3Region::Merge(Kg3Region* other)
{
    positive.TakeAll(&other->positive);
    negative.TakeAll(&other->negative);
    undecided.TakeAll(&other->undecided);
    return this;
}

bool Kg3Region::IsEmpty() const
{
    return positive.IsEmpty() && negative.IsEmpty() && undecided.IsEmpty();
}

void Kg3Region::Invert()
{
    Kg3LoopList oldPositive;
    oldPositive.TakeAll(&positive);
    positive.TakeAll(&negative);
    negative.TakeAll(&oldPositive);
    for (Kg3LoopList* list : {&positive, &negative}) {
        for (Kg3CurveList& loop : *list)
            loop.Reverse();
    }
}

void Kg3Region::Prepare()
{
    for (Kg3LoopList* list : {&positive, &negative, &undecided}) {
        for (Kg3CurveList& loop : *list)
            loop.SplitArcsMonotone();
    }
}

std::vector<std::unique_ptr<Kg3Region>> Kg3Region::SplitPieces(Kg3LoopSign outerSign)
{
    const Kg3LoopSign holeSign = outerSign == Kg3LoopSign::kPositive ? Kg3LoopSign::kNegative : Kg3LoopSign::kPositive;
    Kg3LoopList& outer = ListOf(outerSign);
    Kg3LoopList& holes = ListOf(holeSign);
    std::vector<std::unique_ptr<Kg3Region>> pieces;
    while (std::unique_ptr<Kg3CurveList> loop = outer.PopFront()) {
        auto piece = std::make_unique<Kg3Region>();
        piece->ListOf(outerSign).Append(std::move(loop));
        pieces.push_back(std::move(piece));
    }
    std::reverse(pieces.begin(), pieces.end());   // each new piece went to the front
    while (std::unique_ptr<Kg3CurveList> hole = holes.PopFront()) {
        for (const std::unique_ptr<Kg3Region>& piece : pieces) {
            if (Kg3LoopRelation(*hole, *piece->ListOf(outerSign).Head()) != -1) {
                piece->ListOf(holeSign).Append(std::move(hole));
                break;
            }
        }
    }   // a hole that lies in no piece is deleted here
    return pieces;
}

// ---- loop geometry --------------------------------------------------------------------------------

int Kg3LoopRelation(const Kg3CurveList& a, const Kg3CurveList& b)
{
    for (Kg3CurveIterator it = a.Begin(); !it.AtEnd(); it.Next()) {
        const int relation = b.ContainsPoint(it.Curve()->start);
        if (relation != 0)
            return relation;
    }
    return 0;
}

double Kg3ArcSweep(const Kg3Arc& arc)
{
    const double cx = arc.circle.CentreX(), cy = arc.circle.CentreY();
    const double icx = std::trunc(cx), icy = std::trunc(cy);
    const double pi = std::numbers::pi;
    const bool endOnCut = arc.end.y == icy && arc.end.x < icx;
    const double endAngle = endOnCut ? (arc.ccw ? pi : -pi) : std::atan2(arc.end.y - cy, arc.end.x - cx);
    if (arc.start.y == icy && arc.start.x < icx)
        return arc.ccw ? endAngle + pi : endAngle - pi;
    return endAngle - std::atan2(arc.start.y - cy, arc.start.x - cx);
}

namespace {

KgeoInterval exact(double v) { return KgeoExactInterval(v); }

// The area between an arc and its chord, counter-clockwise positive, as an interval.
KgeoInterval circularSegment(const Kg3Arc& arc)
{
    const double r = arc.circle.Radius(), cx = arc.circle.CentreX(), cy = arc.circle.CentreY();
    const double sx = arc.start.x, sy = arc.start.y, ex = arc.end.x, ey = arc.end.y;
    const KgeoInterval half = exact(0.5);
    const KgeoInterval sector = KgeoIntervalProduct(
        KgeoIntervalProduct(KgeoMakeInterval(Kg3ArcSweep(arc)), KgeoIntervalProduct(exact(r), exact(r))), half);
    // Twice the clockwise-signed area of the triangle centre, start, end.
    const KgeoInterval t1 = KgeoIntervalProduct(exact(cx), exact(ey - sy));
    const KgeoInterval t2 = KgeoIntervalProduct(exact(ex), exact(sy - cy));
    const KgeoInterval t3 = KgeoIntervalProduct(exact(sx), exact(cy - ey));
    const KgeoInterval triangle = KgeoIntervalSum(KgeoIntervalSum(t1, t2), t3);
    return KgeoIntervalSum(sector, KgeoIntervalProduct(triangle, half));
}

}  // namespace

KgeoInterval Kg3LoopArea(const Kg3CurveList& loop)
{
    KgeoInterval sum{0.0, 0.0};
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        const double dx = static_cast<double>(c.end.x) - c.start.x;   // exact: 33 bits
        const double ys = static_cast<double>(c.start.y) + c.end.y;
        sum = KgeoIntervalSum(sum, KgeoIntervalProduct(KgeoIntervalProduct(exact(dx), exact(ys)), exact(0.5)));
        if (!c.IsKind(Kg3Curve::kArcKind))
            continue;
        const auto& arc = static_cast<const Kg3Arc&>(c);
        const KgeoInterval s = circularSegment(arc);
        const double halfChord = std::hypot(dx, static_cast<double>(c.end.y) - c.start.y) / 2;
        const bool bulges = arc.ccw ? s.lo > halfChord : -s.lo > halfChord;
        if (bulges)
            sum = KgeoIntervalDifference(sum, s);
    }
    return sum;
}

int Kg3LoopOrientation(const Kg3CurveList& loop)
{
    const KgeoInterval area = Kg3LoopArea(loop);
    if (area.lo > 0)
        return 1;
    if (area.hi < 0)
        return -1;
    return 0;
}
