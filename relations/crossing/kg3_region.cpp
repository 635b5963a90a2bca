// Region housekeeping, loop geometry and the split of a region into pieces.
#include "relations/crossing/kg3_region.h"

#include <cmath>
#include <numbers>

// ---- loop lists -----------------------------------------------------------------------------------

int Kg3LoopList::Count() const
{
    int n = 0;
    for (const Kg3LoopNode* node = head_; node; node = node->next)
        ++n;
    return n;
}

void Kg3LoopList::Append(Kg3CurveList* loop)
{
    auto* node = new Kg3LoopNode;
    node->loop = loop;
    AppendNode(node);
}

void Kg3LoopList::AppendNode(Kg3LoopNode* node)
{
    node->next = nullptr;
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
}

Kg3LoopNode* Kg3LoopList::PopHead()
{
    Kg3LoopNode* node = head_;
    if (!node)
        return nullptr;
    head_ = node->next;
    if (!head_)
        tail_ = nullptr;
    node->next = nullptr;
    return node;
}

void Kg3LoopList::TakeAll(Kg3LoopList* other)
{
    if (other == this || other->IsEmpty())
        return;
    if (tail_)
        tail_->next = other->head_;
    else
        head_ = other->head_;
    tail_ = other->tail_;
    other->head_ = other->tail_ = nullptr;
}

void Kg3LoopList::Clear()
{
    while (Kg3LoopNode* node = PopHead())
        delete node;
}

void Kg3FreeLoops(Kg3LoopList* list)
{
    for (Kg3LoopNode* node = list->Head(); node; node = node->next) {
        if (node->loop) {
            node->loop->Clear();
            delete node->loop;
            node->loop = nullptr;
        }
    }
}

void Kg3DeleteLoops(Kg3LoopList* list)
{
    Kg3FreeLoops(list);
    list->Clear();
}

Kg3RegionList::~Kg3RegionList()
{
    for (Kg3Region* piece : pieces)
        delete piece;
}

// ---- regions --------------------------------------------------------------------------------------

Kg3Region::~Kg3Region()
{
    Kg3FreeLoops(&positive);
    Kg3FreeLoops(&negative);
    Kg3FreeLoops(&undecided);
    Clear();
}

Kg3Region* Kg3Region::Merge(Kg3Region* other)
{
    positive.TakeAll(&other->positive);
    negative.TakeAll(&other->negative);
    undecided.TakeAll(&other->undecided);
    return this;
}

int Kg3Region::IsEmpty() const
{
    return positive.IsEmpty() && negative.IsEmpty() && undecided.IsEmpty() ? 1 : 0;
}

void Kg3Region::Invert()
{
    Kg3LoopList oldPositive;
    oldPositive.TakeAll(&positive);
    positive.TakeAll(&negative);
    negative.TakeAll(&oldPositive);
    for (Kg3LoopList* list : {&positive, &negative}) {
        for (Kg3LoopNode* node = list->Head(); node; node = node->next)
            node->loop->Reverse();
    }
}

void Kg3Region::Prepare()
{
    for (Kg3LoopList* list : {&positive, &negative, &undecided}) {
        for (Kg3LoopNode* node = list->Head(); node; node = node->next)
            node->loop->SplitArcsMonotone();
    }
}

void Kg3Region::Clear()
{
    positive.Clear();
    negative.Clear();
    undecided.Clear();
}

Kg3RegionList* Kg3Region::SplitPieces(int fromNegative)
{
    Kg3LoopList& outer = fromNegative ? negative : positive;
    Kg3LoopList& holes = fromNegative ? positive : negative;
    if (outer.IsEmpty())
        return nullptr;
    auto* result = new Kg3RegionList;
    std::vector<Kg3Region*> inOrder;
    while (Kg3LoopNode* node = outer.PopHead()) {
        auto* piece = new Kg3Region;
        (fromNegative ? piece->negative : piece->positive).AppendNode(node);
        inOrder.push_back(piece);
    }
    result->pieces.assign(inOrder.rbegin(), inOrder.rend());   // each new piece went to the front
    while (Kg3LoopNode* node = holes.PopHead()) {
        Kg3Region* home = nullptr;
        for (Kg3Region* piece : result->pieces) {
            const Kg3LoopList& pieceOuter = fromNegative ? piece->negative : piece->positive;
            if (Kg3LoopRelation(*node->loop, *pieceOuter.Head()->loop) != -1) {
                home = piece;
                break;
            }
        }
        if (home) {
            (fromNegative ? home->positive : home->negative).AppendNode(node);
        } else {
            node->loop->Clear();
            delete node->loop;
            delete node;
        }
    }
    return result;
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
