// Curve lists: node maintenance, loop reversal and chaining, the monotone split of arcs and the exact
// point-in-loop test by a vertical ray.
#include "geometry/kg3_curve_list.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "geometry/kg3_arc.h"

// Keeps a loop's curves chained end to start and decides where a point lies relative to the loop.
// The point test sends a ray upward: rayStep sorts each curve into missed, crossed or touching,
// Kg3LoopWinding gathers the crossed ones and Kg3LoopDirectionSum adds their directions. rayStep
// judges a curve's x range by its end points alone, so a loop with arcs needs SplitArcsMonotone
// first. An empty loop is not chained and contains no point.
bool Kg3CurveList::IsChained() const
{
    const Kg3Curve* head = Head();
    if (!head)
        return false;
    for (const Kg3Curve* c = head; c->link.next; c = c->link.next) {
        if (!(c->end == c->link.next->start))
            return false;
    }
    return Tail()->end == head->start;
}

void Kg3CurveList::Reverse()
{
    // Both steps are needed to keep the chain: P-Q, Q-R, R-P becomes P-R, R-Q, Q-P.
    ReverseOrder();
    for (Kg3Curve& c : *this)
        c.Reverse();
}

void Kg3CurveList::SplitArcsMonotone()
{
    Kg3CurveList source;
    source.TakeAll(this);
    while (std::unique_ptr<Kg3Curve> c = source.PopFront()) {
        if (!c->IsArc()) {
            Append(std::move(c));
            continue;
        }
        const auto& arc = static_cast<const Kg3Arc&>(*c);
        Kg3CurveList pieces;
        arc.SplitMonotoneInto(&pieces);
        for (Kg3Curve& piece : pieces) {
            piece.SetEndFlags(0);
            piece.tag = arc.tag;
        }
        // Inner joints carry no marker. The OR below matters when a single piece is both first and
        // last: markers 3 would otherwise end as 2. The split must yield at least one piece.
        pieces.Head()->SetEndFlags(arc.flags & 1);
        Kg3Curve* last = pieces.Tail();
        last->SetEndFlags(last->EndFlags() | (arc.flags & 2));
        TakeAll(&pieces);
    }
}

namespace {

enum class RayStep { Skip, Collect, OnLoop };

// The point lies directly below, at or above an end point of the curve at the same x.
RayStep atEndColumn(const KgeoPoint& p, const KgeoPoint& endPoint, const Kg3Curve& curve, bool* decided)
{
    *decided = true;
    if (p.y < endPoint.y)
        return curve.PointRelation(p, 0) ? RayStep::OnLoop : RayStep::Collect;
    if (p.y == endPoint.y)
        return RayStep::OnLoop;
    *decided = false;
    // Above the end point the curve may still climb over p, so insideColumn decides.
    return RayStep::Skip;
}

// Strictly inside the curve's x range: crossing with the vertical segment from p to above the curve.
RayStep insideColumn(const KgeoPoint& p, const Kg3Curve& curve)
{
    if (curve.PointRelation(p, 0))
        return RayStep::OnLoop;
    // One above the higher end is enough for a monotone curve; the sum is made in 64 bits and
    // capped, so an end at INT_MAX does not overflow.
    const std::int64_t top = static_cast<std::int64_t>(std::max(curve.start.y, curve.end.y)) + 1;
    const Kg3Segment ray(p, KgeoPoint{p.x, static_cast<std::int32_t>(std::min<std::int64_t>(top, INT_MAX))});
    KgeoPoint c1, c2;
    return Kg3CrossPoints(ray, curve, &c1, &c2) > 0 ? RayStep::Collect : RayStep::Skip;
}

// A curve is collected only for lo <= p.x < hi, so a vertex shared by x ranges 0 to 10 and 10 to
// 20 counts once, and a vertical curve never counts.
RayStep rayStep(const KgeoPoint& p, const Kg3Curve& curve)
{
    const std::int32_t lo = std::min(curve.start.x, curve.end.x);
    const std::int32_t hi = std::max(curve.start.x, curve.end.x);
    if (p.x < lo || p.x > hi)
        return RayStep::Skip;
    if (p.x == hi) {   // the closing column never collects: the next curve reports a shared vertex
        if (p == curve.start)
            return RayStep::OnLoop;
        if (p == curve.end)
            return RayStep::Skip;
        return curve.PointRelation(p, 0) ? RayStep::OnLoop : RayStep::Skip;
    }
    bool decided = false;
    RayStep step = RayStep::Skip;
    if (p.x == curve.start.x)
        step = atEndColumn(p, curve.start, curve, &decided);
    else if (p.x == curve.end.x)
        step = atEndColumn(p, curve.end, curve, &decided);
    return decided ? step : insideColumn(p, curve);
}

}  // namespace

int Kg3LoopWinding(const KgeoPoint& p, Kg3CurveIterator it, std::vector<const Kg3Curve*>* crossed)
{
    for (; !it.AtEnd(); it.Next()) {
        const RayStep step = rayStep(p, *it.Curve());
        if (step == RayStep::OnLoop)
            return 0;
        if (step == RayStep::Collect)
            crossed->push_back(it.Curve());
    }
    return 1;
}

int Kg3LoopDirectionSum(const std::vector<const Kg3Curve*>& crossed)
{
    int sum = 0;
    for (const Kg3Curve* curve : crossed) {
        if (curve->end.x < curve->start.x)
            ++sum;
        else if (curve->end.x > curve->start.x)
            --sum;
    }
    return sum;
}

int Kg3CurveList::ContainsPoint(const KgeoPoint& p) const
{
    std::vector<const Kg3Curve*> crossed;
    if (!Kg3LoopWinding(p, Begin(), &crossed))
        return 0;
    // In a counter-clockwise square from (0,0) to (10,10), (5,5) crosses only the top edge, sum 1,
    // inside; (5,-5) crosses bottom and top, -1 + 1 = 0, outside. Clockwise, the inside sum is -1,
    // hence the test against zero.
    return Kg3LoopDirectionSum(crossed) != 0 ? 1 : -1;
}
