// The region engine's coordinate range (kpat_region_range.h).
#include "relations/crossing/kpat_region_range.h"

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"
#include "relations/crossing/kg3_region.h"

namespace {

// Tests loop points against a square of half-side 2^30 less the reach, first for one loop and then
// for all three loop lists of a region, and stops at the first point outside.
bool PointInRange(const KgeoPoint& p, std::int64_t reach)
{
    const std::int64_t limit = KpatRegionCoordinateLimit - reach;
    return p.x >= -limit && p.x <= limit && p.y >= -limit && p.y <= limit;
}

}  // namespace

bool KpatLoopInRegionRange(const Kg3CurveList& loop, std::int64_t reach)
{
    // The sign is dropped so that an inward offset cannot widen the limit beyond 2^30.
    if (reach < 0)
        reach = -reach;
    for (const Kg3Curve& c : loop) {
        if (!c.IsArc()) {
            if (!PointInRange(c.start, reach) || !PointInRange(c.end, reach))
                return false;
            continue;
        }
        // An arc can bulge past the box of its own two ends; once it is cut into monotone pieces,
        // its extreme points are piece ends and get tested too.
        Kg3CurveList pieces;
        static_cast<const Kg3Arc&>(c).SplitMonotoneInto(&pieces);
        for (const Kg3Curve& piece : pieces) {
            if (!PointInRange(piece.start, reach) || !PointInRange(piece.end, reach))
                return false;
        }
    }
    return true;
}

bool KpatRegionInRange(const Kg3Region& region, std::int64_t reach)
{
    for (const Kg3LoopList* list : {&region.positive, &region.negative, &region.undecided}) {
        for (const Kg3CurveList& loop : *list) {
            if (!KpatLoopInRegionRange(loop, reach))
                return false;
        }
    }
    return true;
}
