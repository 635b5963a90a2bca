// The offset entries: a loop offset by parallel curves or grown and shrunk by swept borders, each resolved
// by winding, with the undecided loops kept or dropped by the options.
#include "relations/crossing/kg3_offset_entries.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "relations/crossing/kg3_offset_curves.h"
#include "relations/crossing/kg3_region_boolean.h"

namespace {

// The undecided loops of a result go into `keep` (option bit 1) or are deleted.
void settleUndecided(const Kg3OffsetOptions& options, Kg3Region* r, Kg3LoopList* keep)
{
    if (options.GetKeepUndecided())
        keep->TakeAll(&r->undecided);
    else
        Kg3DeleteLoops(&r->undecided);
}

Kg3Region* nullWhenEmpty(Kg3Region* r)
{
    if (r && r->IsEmpty()) {
        delete r;
        return nullptr;
    }
    return r;
}

// Coordinates are 32-bit database units. An offset reaching past that range cannot be represented: its
// points would saturate at the limit and the shape would come out wrong without notice. So the entries
// refuse a distance that carries the loop's extent (the end points of its monotone pieces), widened by a
// few units for the rounding of normals and fitted arcs, outside the range.
bool offsetFits(const Kg3CurveList& loop, int distance, const char* where)
{
    constexpr std::int64_t kRoundingSlack = 4;
    std::int64_t low = INT32_MAX, high = INT32_MIN;
    const auto take = [&](const Kg3Curve& c) {
        for (const KgeoPoint& p : {c.start, c.end}) {
            low = std::min<std::int64_t>({low, p.x, p.y});
            high = std::max<std::int64_t>({high, p.x, p.y});
        }
    };
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        if (!c.IsKind(Kg3Curve::kArcKind)) {
            take(c);
            continue;
        }
        Kg3CurveList pieces;
        static_cast<const Kg3Arc&>(c).SplitMonotoneInto(&pieces);
        for (Kg3CurveIterator p = pieces.Begin(); !p.AtEnd(); p.Next())
            take(*p.Curve());
        pieces.Clear();
    }
    const std::int64_t reach = std::abs(std::int64_t{distance}) + kRoundingSlack;
    if (low - reach >= INT32_MIN && high + reach <= INT32_MAX)
        return true;
    std::fprintf(stderr, "%s: distance %d carries the loop past the 32-bit coordinate range\n", where, distance);
    return false;
}

void deleteNode(Kg3LoopNode* node)
{
    node->loop->Clear();
    delete node->loop;
    delete node;
}

}  // namespace

Kg3Region* Kg3OffsetLoop(const Kg3OffsetOptions& options, const Kg3CurveList& loop, int a, int b)
{
    if (!offsetFits(loop, options.distance, "Kg3OffsetLoop"))
        return nullptr;
    Kg3CurveList* offset = Kg3OffsetLoopCurves(loop, options.distance, a == b ? 0 : 1, options.corner);
    if (!offset)
        return nullptr;
    offset->SplitArcsMonotone();
    const std::unique_ptr<Kg3Region> temporary(new Kg3Region);
    (a ? temporary->negative : temporary->positive).Append(offset);
    Kg3Region* r = Kg3RegionByWinding(a ? -1 : 1, a == options.GetTraceStyle() ? 1 : 0, *temporary, 0);
    if (!r)
        return nullptr;
    settleUndecided(options, r, a ? &r->negative : &r->positive);
    if (a != options.GetSide())
        r->Invert();
    return r;
}

Kg3Region* Kg3OffsetLoopPositive(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, 0, 1);
}

Kg3Region* Kg3OffsetLoopNegative(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, 1, 1);
}

Kg3Region* Kg3OffsetLoopPositiveOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, 0, 0);
}

Kg3Region* Kg3OffsetLoopNegativeOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, 1, 0);
}

Kg3Region* Kg3BorderRegion(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    if (!offsetFits(loop, options.distance, "Kg3BorderRegion"))
        return nullptr;
    const int side = options.GetSide();
    const std::unique_ptr<Kg3Region> temporary(new Kg3Region);
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        Kg3CurveList* border = side ? Kg3BorderOfCurve(*it.Curve(), options.distance)
                                    : Kg3BorderOfCurveReversed(*it.Curve(), options.distance);
        (side ? temporary->negative : temporary->positive).Append(border);
    }
    temporary->Prepare();
    return Kg3RegionByWinding(side ? -1 : 1, side == options.GetTraceStyle() ? 1 : 0, *temporary, 0);
}

Kg3Region* Kg3BorderShrink(const Kg3OffsetOptions& options, Kg3CurveList* loop)
{
    Kg3OffsetOptions complement;
    complement.Complement(options);
    Kg3Region* r = Kg3BorderRegion(complement, *loop);
    if (!r)
        return nullptr;
    loop->SplitArcsMonotone();
    Kg3LoopList& keep = options.GetSide() ? r->negative : r->positive;
    Kg3LoopList& other = options.GetSide() ? r->positive : r->negative;
    Kg3LoopList kept;
    while (Kg3LoopNode* node = keep.PopHead()) {
        if (Kg3LoopRelation(*node->loop, *loop) == -1)
            deleteNode(node);
        else
            kept.AppendNode(node);
    }
    keep.TakeAll(&kept);
    Kg3DeleteLoops(&other);
    settleUndecided(options, r, &keep);
    return nullWhenEmpty(r);
}

Kg3Region* Kg3BorderGrow(const Kg3OffsetOptions& options, Kg3CurveList* loop)
{
    Kg3Region* r = Kg3BorderRegion(options, *loop);
    if (!r)
        return nullptr;
    loop->SplitArcsMonotone();
    Kg3LoopList& scan = options.GetSide() ? r->positive : r->negative;
    Kg3LoopList& target = options.GetSide() ? r->negative : r->positive;
    while (Kg3LoopNode* node = scan.PopHead()) {
        if (Kg3LoopRelation(*node->loop, *loop) == -1)
            target.AppendNode(node);
        else
            deleteNode(node);
    }
    settleUndecided(options, r, &target);
    return nullWhenEmpty(r);
}
