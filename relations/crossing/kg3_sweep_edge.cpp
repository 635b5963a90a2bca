// Sweep edges: setting from a curve, the reverse test, output curves, taking over a whole edge list, and
// the pool's blocks (the steps taken for every edge are inline in the header).
#include "relations/crossing/kg3_sweep_edge.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "foundation/kgeo_round.h"
#include "relations/crossing/kg3_column_order.h"
#include "relations/crossing/kg3_exact.h"

// The y of a source curve at abscissa x (clamped to the curve's x range), as a double.
double Kg3CurveYAt(const Kg3Curve& c, double x)
{
    const double x0 = c.start.x, y0 = c.start.y, x1 = c.end.x, y1 = c.end.y;
    x = std::clamp(x, std::min(x0, x1), std::max(x0, x1));
    if (!c.IsKind(Kg3Curve::kArcKind))
        return x0 == x1 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    const auto& arc = static_cast<const Kg3Arc&>(c);
    const double cx = arc.circle.CentreX(), cy = arc.circle.CentreY(), r = arc.circle.Radius();
    const double root = std::sqrt(std::max(0.0, r * r - (x - cx) * (x - cx)));
    return (y0 + y1 > 2 * cy) ? cy + root : cy - root;
}

Kg3SweepEdge::Kg3SweepEdge(const Kg3Curve* source, int sign, int loopNumber)
{
    Set(source, sign, loopNumber);
}

void Kg3SweepEdge::Set(const Kg3Curve* source, int sign, int loopNumber)
{
    curve = source;
    number = loopNumber;
    flags = (sign ? kNegative : 0) | (source->IsKind(Kg3Curve::kArcKind) ? kArc : 0);
    lineX = source->start.x;
    lineY = source->start.y;
    xLow = std::min(source->start.x, source->end.x);
    xHigh = std::max(source->start.x, source->end.x);
    const double dx = static_cast<double>(source->end.x) - source->start.x;
    slope = dx != 0 ? (static_cast<double>(source->end.y) - source->start.y) / dx : 0;
    const bool horizontal = !IsArc() & (slope == 0) & (xLow < xHigh);   // slope is 0 for a vertical one too
    if (horizontal)
        flags |= kHorizontalSource;
    SetSteepRange();
    SetEnds(source->start, source->end);
}

// A segment is steep or not along its whole length. A monotone arc piece climbs faster than kSteepSlope
// only where |x - cx| > k r, k = s / sqrt(1 + s^2) for the slope s: next to the vertical tangent, at one of
// its ends. The flag kSteepSomewhere follows the range.
void Kg3SweepEdge::SetSteepRange()
{
    constexpr double kInfinity = 1e300;
    steepLow = 1;
    steepHigh = 0;
    if (!IsArc()) {
        if (std::fabs(slope) > kSteepSlope) {
            steepLow = -kInfinity;
            steepHigh = kInfinity;
        }
    } else {
        const KgeoCircleEquation& circle = static_cast<const Kg3Arc*>(curve)->circle;
        const double k = kSteepSlope / std::sqrt(1 + kSteepSlope * kSteepSlope);
        const double cx = circle.CentreX(), reach = circle.Radius() * k;
        if (xHigh > cx + reach - 1) {
            steepLow = std::max<double>(xLow, cx + reach) - 1;
            steepHigh = xHigh + 1.0;
        } else if (xLow < cx - reach + 1) {
            steepLow = xLow - 1.0;
            steepHigh = std::min<double>(xHigh, cx - reach) + 1;
        }
    }
    flags = steepLow <= steepHigh ? flags | kSteepSomewhere : flags & ~kSteepSomewhere;
}


bool Kg3SweepEdge::IsReverseOf(const Kg3SweepEdge& other) const
{
    if (!(P == other.Q) || !(Q == other.P))
        return false;
    const bool arc = IsArc();
    if (arc != other.IsArc())
        return false;
    if (!arc)
        return true;
    return static_cast<const Kg3Arc*>(curve)->ccw != static_cast<const Kg3Arc*>(other.curve)->ccw;
}

bool Kg3SameCurveShape(const Kg3SweepEdge& a, const Kg3SweepEdge& b)
{
    const bool arc = a.IsArc();
    if (arc != b.IsArc())
        return false;
    if (!arc)
        return true;
    return static_cast<const Kg3Arc*>(a.curve)->circle.F == static_cast<const Kg3Arc*>(b.curve)->circle.F;
}

Kg3Curve* Kg3SweepEdge::MakeCurve() const
{
    Kg3Curve* out;
    if (IsArc()) {
        const auto* source = static_cast<const Kg3Arc*>(curve);
        auto* arc = new Kg3Arc;
        const KgeoPoint centre{KgeoTruncate(source->circle.CentreX()), KgeoTruncate(source->circle.CentreY())};
        arc->Set(P, centre, Q, KgeoTruncate(source->circle.Radius()), source->ccw);
        out = arc;
    } else {
        out = new Kg3Segment(P, Q);
    }
    out->tag = curve->tag;
    out->SetEndFlags(OutputEndFlags());
    return out;
}

std::uint32_t Kg3SweepEdge::OutputEndFlags() const
{
    std::uint32_t markers = 0;
    if (P == curve->start)
        markers |= curve->EndFlags() & 1;
    if (Q == curve->end)
        markers |= curve->EndFlags() & 2;
    return markers;
}

Kg3Curve* Kg3SweepEdge::ReversedCurve() const
{
    if (!curve)
        return new Kg3Segment(P, Q);
    Kg3Curve* reversed = curve->Clone();
    reversed->Reverse();
    return reversed;
}

// ---- edge list ------------------------------------------------------------------------------------

void Kg3EdgeList::TakeAll(Kg3EdgeList* other)
{
    if (other == this || other->IsEmpty())
        return;
    other->head_->prev = tail_;
    if (tail_)
        tail_->next = other->head_;
    else
        head_ = other->head_;
    tail_ = other->tail_;
    count_ += other->count_;
    other->Reset();
}

// ---- pool -----------------------------------------------------------------------------------------

static_assert(std::is_trivially_destructible_v<Kg3SweepEdge>);

void Kg3EdgePool::NextBlock()
{
    if (blocksUsed_ == blocks_.size())
        blocks_.emplace_back(new Item[kItemsPerBlock]);
    ++blocksUsed_;
    usedInBlock_ = 0;
}

void Kg3EdgePool::Blocks::Recycle()
{
    const std::size_t kept = kKg3KeptBytes / (kItemsPerBlock * sizeof(Kg3SweepEdge));
    if (blocks.size() > kept)
        blocks.resize(kept);
}

// ---- order in the active list ----------------------------------------------------------------------

int Kg3EdgeCompare(const Kg3SweepEdge& e, const Kg3SweepEdge& n, int threshold, std::int32_t x)
{
    const int order = Kg3CompareEdgeCurves(n, e, x);
    return order != 0 ? order : Kg3CoincidentEdgeOrder(e, n, threshold);
}

int Kg3CoincidentEdgeOrder(const Kg3SweepEdge& e, const Kg3SweepEdge& n, int threshold)
{
    const bool sameDirection = n.RunsRight() == e.RunsRight();
    const bool sameSign = n.Sign() == e.Sign();
    const bool nRunsLeft = !n.RunsRight();
    const auto above = [](bool condition) { return condition ? 1 : -1; };
    if (sameDirection)
        return sameSign ? 0 : above(nRunsLeft ? n.Sign() == 0 : n.Sign() == 1);
    if (!sameSign)
        return above(nRunsLeft ? threshold < 0 : threshold >= 0);
    if (n.number == e.number)
        return above(nRunsLeft ? n.Sign() == 1 : n.Sign() == 0);
    return above(nRunsLeft ? n.Sign() == 0 : n.Sign() == 1);
}

// Two segments on one line (not vertical) meet the probe at one point and never turn apart: the exact
// comparison answers 0 for them, as here without it (coincident tracks of grid-aligned input ask it).
int Kg3CompareEdgeCurves(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x)
{
    if (a.HasHorizontalSource() && b.HasHorizontalSource())
        return a.lineY < b.lineY ? -1 : a.lineY > b.lineY ? 1 : 0;
    if (!a.IsArc() && !b.IsArc() && a.xLow < a.xHigh && b.xLow < b.xHigh) {
        const Kg3Curve& s = *a.curve;
        const Kg3Curve& t = *b.curve;
        if (Kg3Cross(s.start, s.end, t.start) == 0 && Kg3Cross(s.start, s.end, t.end) == 0)
            return 0;
    }
    return Kg3CompareCurvesAtColumn(x, *a.curve, *b.curve);
}
