// Curve lists: node maintenance, loop reversal and chaining, the monotone split of arcs and the exact
// point-in-loop test by a vertical ray.
#include "geometry/kg3_curve_list.h"

#include <algorithm>
#include <climits>

#include "geometry/kg3_arc.h"

Kg3CurveList::~Kg3CurveList()
{
    Kg3CurveNode* node = front_.next;
    while (node) {
        Kg3CurveNode* next = node->next;
        delete node;
        node = next;
    }
}

int Kg3CurveList::Count() const
{
    int n = 0;
    for (Kg3CurveNode* node = front_.next; node; node = node->next)
        ++n;
    return n;
}

void Kg3CurveList::LinkAfter(Kg3CurveNode* before, Kg3CurveNode* node)
{
    node->next = before->next;
    before->next = node;
    if (tail_ == before)
        tail_ = node;
}

Kg3CurveNode* Kg3CurveList::PredecessorOf(Kg3CurveNode* node)
{
    for (Kg3CurveNode* before = &front_; before->next; before = before->next) {
        if (before->next == node)
            return before;
    }
    return nullptr;
}

void Kg3CurveList::Append(Kg3Curve* curve)
{
    auto* node = new Kg3CurveNode;
    node->curve = curve;
    AppendNode(node);
}

void Kg3CurveList::AppendNode(Kg3CurveNode* node)
{
    node->next = nullptr;
    LinkAfter(tail_, node);
}

void Kg3CurveList::PrependNode(Kg3CurveNode* node)
{
    LinkAfter(&front_, node);
}

void Kg3CurveList::InsertNodeBefore(Kg3CurveNode* given, Kg3CurveNode* node)
{
    if (!given) {
        AppendNode(node);
        return;
    }
    if (Kg3CurveNode* before = PredecessorOf(given))
        LinkAfter(before, node);
}

void Kg3CurveList::RemoveNode(Kg3CurveNode* node)
{
    Kg3CurveNode* before = PredecessorOf(node);
    if (!before)
        return;
    before->next = node->next;
    if (tail_ == node)
        tail_ = before;
    node->next = nullptr;
}

void Kg3CurveList::DeleteItems()
{
    for (Kg3CurveNode* node = front_.next; node; node = node->next) {
        delete node->curve;
        node->curve = nullptr;
    }
}

void Kg3CurveList::Clear()
{
    DeleteItems();
    Kg3CurveNode* node = front_.next;
    while (node) {
        Kg3CurveNode* next = node->next;
        delete node;
        node = next;
    }
    front_.next = nullptr;
    tail_ = &front_;
}

void Kg3CurveList::TakeAll(Kg3CurveList* other)
{
    if (other == this || other->IsEmpty())
        return;
    tail_->next = other->front_.next;
    tail_ = other->tail_;
    other->front_.next = nullptr;
    other->tail_ = &other->front_;
}

int Kg3CurveList::IsChained() const
{
    const Kg3CurveNode* head = front_.next;
    if (!head)
        return 0;
    for (const Kg3CurveNode* node = head; node->next; node = node->next) {
        if (!(node->curve->end == node->next->curve->start))
            return 0;
    }
    return tail_->curve->end == head->curve->start ? 1 : 0;
}

void Kg3CurveList::Reverse()
{
    Kg3CurveNode* reversed = nullptr;
    Kg3CurveNode* node = front_.next;
    Kg3CurveNode* oldHead = node;
    while (node) {
        Kg3CurveNode* next = node->next;
        node->curve->Reverse();
        node->next = reversed;
        reversed = node;
        node = next;
    }
    if (oldHead) {
        front_.next = reversed;
        tail_ = oldHead;
    }
}

void Kg3CurveList::SplitArcsMonotone()
{
    Kg3CurveNode* node = front_.next;
    front_.next = nullptr;
    tail_ = &front_;
    while (node) {
        Kg3CurveNode* next = node->next;
        if (!node->curve->IsKind(Kg3Curve::kArcKind)) {
            AppendNode(node);
            node = next;
            continue;
        }
        const auto* arc = static_cast<const Kg3Arc*>(node->curve);
        Kg3CurveList pieces;
        arc->SplitMonotoneInto(&pieces);
        for (Kg3CurveNode* piece = pieces.Head(); piece; piece = piece->next) {
            piece->curve->SetEndFlags(0);
            piece->curve->tag = arc->tag;
        }
        pieces.Head()->curve->SetEndFlags(arc->flags & 1);
        Kg3Curve* last = pieces.LastNode()->curve;
        last->SetEndFlags(last->EndFlags() | (arc->flags & 2));
        TakeAll(&pieces);
        delete arc;
        delete node;
        node = next;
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
    return RayStep::Skip;
}

// Strictly inside the curve's x range: crossing with the vertical segment from p to above the curve.
RayStep insideColumn(const KgeoPoint& p, const Kg3Curve& curve)
{
    if (curve.PointRelation(p, 0))
        return RayStep::OnLoop;
    const std::int64_t top = static_cast<std::int64_t>(std::max(curve.start.y, curve.end.y)) + 1;
    const Kg3Segment ray(p, KgeoPoint{p.x, static_cast<std::int32_t>(std::min<std::int64_t>(top, INT_MAX))});
    KgeoPoint c1, c2;
    return Kg3CrossPoints(ray, curve, &c1, &c2) > 0 ? RayStep::Collect : RayStep::Skip;
}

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
    return Kg3LoopDirectionSum(crossed) != 0 ? 1 : -1;
}
