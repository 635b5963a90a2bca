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
        r->undecided.Clear();
}

std::unique_ptr<Kg3Region> nullWhenEmpty(std::unique_ptr<Kg3Region> r)
{
    if (r && r->IsEmpty())
        return nullptr;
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
    for (const Kg3Curve& c : loop) {
        if (!c.IsArc()) {
            take(c);
            continue;
        }
        Kg3CurveList pieces;
        static_cast<const Kg3Arc&>(c).SplitMonotoneInto(&pieces);
        for (const Kg3Curve& piece : pieces)
            take(piece);
    }
    const std::int64_t reach = std::abs(std::int64_t{distance}) + kRoundingSlack;
    if (low - reach >= INT32_MIN && high + reach <= INT32_MAX)
        return true;
    std::fprintf(stderr, "%s: distance %d carries the loop past the 32-bit coordinate range\n", where, distance);
    return false;
}

// The trace mode of a resolution: the trace style turns the rule over for the negative side.
Kg3TraceMode traceModeFor(bool negative, const Kg3OffsetOptions& options)
{
    return negative == options.GetTraceStyle() ? Kg3TraceMode::kRightmost : Kg3TraceMode::kLeftmost;
}

}  // namespace

std::unique_ptr<Kg3Region> Kg3OffsetLoop(const Kg3OffsetOptions& options, const Kg3CurveList& loop, Kg3LoopSign sign,
                                         Kg3OffsetSide side)
{
    if (!offsetFits(loop, options.distance, "Kg3OffsetLoop"))
        return nullptr;
    Kg3LoopPtr offset = Kg3OffsetLoopCurves(loop, options.distance, side, options.corner);
    if (!offset)
        return nullptr;
    offset->SplitArcsMonotone();
    const bool negative = sign == Kg3LoopSign::kNegative;
    Kg3Region temporary;
    temporary.ListOf(sign).Append(std::move(offset));
    std::unique_ptr<Kg3Region> r = Kg3RegionByWinding(negative ? -1 : 1, traceModeFor(negative, options), temporary,
                                                      Kg3CoincidentMode::kSkipReverse);
    if (!r)
        return nullptr;
    settleUndecided(options, r.get(), &r->ListOf(sign));
    if (negative != options.GetSide())
        r->Invert();
    return r;
}

std::unique_ptr<Kg3Region> Kg3OffsetLoopPositive(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, Kg3LoopSign::kPositive, Kg3OffsetSide::kRight);
}

std::unique_ptr<Kg3Region> Kg3OffsetLoopNegative(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, Kg3LoopSign::kNegative, Kg3OffsetSide::kLeft);
}

std::unique_ptr<Kg3Region> Kg3OffsetLoopPositiveOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, Kg3LoopSign::kPositive, Kg3OffsetSide::kLeft);
}

std::unique_ptr<Kg3Region> Kg3OffsetLoopNegativeOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    return Kg3OffsetLoop(options, loop, Kg3LoopSign::kNegative, Kg3OffsetSide::kRight);
}

std::unique_ptr<Kg3Region> Kg3BorderRegion(const Kg3OffsetOptions& options, const Kg3CurveList& loop)
{
    if (!offsetFits(loop, options.distance, "Kg3BorderRegion"))
        return nullptr;
    const bool side = options.GetSide();
    Kg3Region temporary;
    for (const Kg3Curve& c : loop) {
        if (side)
            temporary.negative.Append(Kg3BorderOfCurve(c, options.distance));
        else
            temporary.positive.Append(Kg3BorderOfCurveReversed(c, options.distance));
    }
    temporary.Prepare();
    return Kg3RegionByWinding(side ? -1 : 1, traceModeFor(side, options), temporary, Kg3CoincidentMode::kSkipReverse);
}

std::unique_ptr<Kg3Region> Kg3BorderShrink(const Kg3OffsetOptions& options, Kg3CurveList* loop)
{
    Kg3OffsetOptions complement;
    complement.Complement(options);
    std::unique_ptr<Kg3Region> r = Kg3BorderRegion(complement, *loop);
    if (!r)
        return nullptr;
    loop->SplitArcsMonotone();
    Kg3LoopList& keep = options.GetSide() ? r->negative : r->positive;
    Kg3LoopList& other = options.GetSide() ? r->positive : r->negative;
    Kg3LoopList kept;
    while (Kg3LoopPtr candidate = keep.PopFront()) {
        if (Kg3LoopRelation(*candidate, *loop) != -1)
            kept.Append(std::move(candidate));
    }
    keep.TakeAll(&kept);
    other.Clear();
    settleUndecided(options, r.get(), &keep);
    return nullWhenEmpty(std::move(r));
}

std::unique_ptr<Kg3Region> Kg3BorderGrow(const Kg3OffsetOptions& options, Kg3CurveList* loop)
{
    std::unique_ptr<Kg3Region> r = Kg3BorderRegion(options, *loop);
    if (!r)
        return nullptr;
    loop->SplitArcsMonotone();
    Kg3LoopList& scan = options.GetSide() ? r->positive : r->negative;
    Kg3LoopList& target = options.GetSide() ? r->negative : r->positive;
    while (Kg3LoopPtr candidate = scan.PopFront()) {
        if (Kg3LoopRelation(*candidate, *loop) == -1)
            target.Append(std::move(candidate));
    }
    settleUndecided(options, r.get(), &target);
    return nullWhenEmpty(std::move(r));
}
