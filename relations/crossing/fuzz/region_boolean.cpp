// Fuzz target for the region engine: the input describes up to 8 loops of up to 16 vertices (segments and
// arcs; self-crossing, touching, collinear and degenerate loops all arise) on a small or a large grid, and
// one operation: a resolution by winding with any threshold, trace and coincident mode, the union and
// intersection entries, the per-piece resolution, the repair checks, or an offset entry. Every result must
// keep the region's invariants (closed, oriented by list, segments meeting only at their ends); anything
// else traps.
//
// Input bytes: [0] operation and options, [1] grid (low 2 bits: unit 1, 7, 997 or 2^22 + 1; the rest
// picks the list of each loop), then per loop a vertex count byte (low 4 bits + 1) and per vertex five
// bytes: x, y (signed, scaled by the unit), a kind byte (bit 0 arc, bit 1 counter-clockwise) and the
// arc's centre offset as two signed bytes (scaled by a quarter unit). Coordinates, circles and offsets so
// stay well inside the 32-bit range the geometry computes in.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "testing/fuzz_bytes.h"

namespace {

using Reader = TstFuzzBytes;

// Every result must keep the region's invariants (Kg3RegionFault); the lists follow the loops'
// orientation unless an offset entry keeps the undecided loops or the outer holes of a grow.
void checkRegion(const Kg3Region* r, bool listsByOrientation = true)
{
    if (r && !Kg3RegionFault(*r, listsByOrientation).empty())
        __builtin_trap();
}

// The geometry computes circle extents in 32 bits: a circle, grown by the largest offset below, must
// lie inside the coordinate range.
bool insideRange(const Kg3Arc& arc)
{
    const double limit = 1073741824.0;
    const double r = arc.circle.Radius();
    return std::fabs(arc.circle.CentreX()) + r < limit && std::fabs(arc.circle.CentreY()) + r < limit;
}

Kg3Curve* makeCurve(const KgeoPoint& a, const KgeoPoint& b, int kind, const KgeoPoint& centreHint)
{
    if (kind & 1) {
        auto* arc = new Kg3Arc;
        if (arc->SetByCentre(a, centreHint, b, (kind & 2) ? 1 : 0) == 0 && insideRange(*arc))
            return arc;
        delete arc;
    }
    return new Kg3Segment(a, b);
}

Kg3CurveList* readLoop(Reader* in, std::int32_t unit)
{
    const int count = (in->Byte() & 15) + 1;
    KgeoPoint points[16];
    int kinds[16];
    KgeoPoint hints[16];
    for (int i = 0; i < count; ++i) {
        points[i] = {in->Signed() * unit, in->Signed() * unit};
        kinds[i] = in->Byte();
        hints[i] = {points[i].x + in->Signed() * (unit / 4 + 1), points[i].y + in->Signed() * (unit / 4 + 1)};
    }
    auto* loop = new Kg3CurveList;
    for (int i = 0; i < count; ++i)
        loop->Append(makeCurve(points[i], points[(i + 1) % count], kinds[i], hints[i]));
    return loop;
}

void runOffset(int op, const Kg3Region& region, std::int32_t unit)
{
    Kg3CurveList* loop = region.positive.Head() ? region.positive.Head() : region.negative.Head();
    if (!loop)
        return;
    Kg3OffsetOptions options;
    options.distance = (op >> 4) * unit / 2 + 1;
    options.corner = (op & 8) ? 95 : 0;
    options.SetKeepUndecided(op & 1);
    options.SetSide(op & 2);
    std::unique_ptr<Kg3Region> r;
    const int entry = op & 4 ? 2 + (op & 1) : (op >> 1) & 1;
    switch (entry) {
    case 0: r = Kg3OffsetLoopPositiveOther(options, *loop); break;
    case 1: r = Kg3OffsetLoopNegative(options, *loop); break;
    case 2: r = Kg3BorderGrow(options, loop); break;
    default: r = Kg3BorderShrink(options, loop); break;
    }
    checkRegion(r.get(), entry != 2 && !options.GetKeepUndecided());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    const int op = in.Byte();
    const int grid = in.Byte();
    static constexpr std::int32_t kUnits[4] = {1, 7, 997, (1 << 22) + 1};
    const std::int32_t unit = kUnits[grid & 3];
    auto region = std::make_unique<Kg3Region>();
    for (int i = 0; i < 8 && !in.AtEnd(); ++i)
        (((grid >> (2 + i % 6)) & 1) ? region->negative : region->positive).Append(readLoop(&in, unit));
    region->Prepare();
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3Region> result;
    const int threshold = ((op >> 2) & 7) - 3;   // -3 .. 4
    const Kg3LoopSign sign = (op >> 3) & 1 ? Kg3LoopSign::kPositive : Kg3LoopSign::kNegative;
    const Kg3CoincidentMode coincident = (op >> 6) & 1 ? Kg3CoincidentMode::kTakeReverse : Kg3CoincidentMode::kSkipReverse;
    switch (op & 3) {
    case 0:
        result = Kg3RegionByWinding(threshold, (op >> 5) & 1 ? Kg3TraceMode::kRightmost : Kg3TraceMode::kLeftmost, *region,
                                    coincident);
        break;
    case 1:
        result = (op & 4) ? Kg3RegionIntersection(*region, sign, coincident) : Kg3RegionUnion(*region, sign, coincident);
        break;
    case 2:
        if (op & 4) {
            int lo = 0, hi = 0;
            Kg3RegionWindingRange(&lo, &hi, *region);
            if (lo > 0 || hi < 0)
                __builtin_trap();
            Kg3RegionNeedsRepair(sign, Kg3RepairCheck::kFull, *region);
        } else {
            result = Kg3RegionByWindingPieces(threshold == 0 ? 1 : threshold, *region);
        }
        break;
    default:
        runOffset(op >> 2, *region, unit);
        break;
    }
    checkRegion(result.get());
    return 0;
}
