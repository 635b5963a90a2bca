// Places on the sweep's column and the searches of the left order by them.
#include "relations/crossing/kg3_column_places.h"

#include <algorithm>

// The search gallops out from the slot `near` (the answer of the last query of a walk whose queries
// mostly rise), then bisects the bracket found: a few steps when the answer is close.
std::size_t Kg3ColumnPlaces::SlotsBelow(double y, std::size_t near) const
{
    const std::size_t n = order_.Size();
    if (near == kNoStart)
        return Bisect(y, 0, n);
    near = std::min(near, n);
    std::size_t lo = 0, hi = n;   // the answer lies in [lo, hi]
    std::size_t step = 1;
    if (near < n && SlotPosition(near) < y) {
        lo = near + 1;
        while (lo + step - 1 < n && SlotPosition(lo + step - 1) < y) {
            lo += step;
            step *= 2;
        }
        hi = std::min(n, lo + step - 1);
    } else {
        hi = near;
        while (hi >= step && !(SlotPosition(hi - step) < y)) {
            hi -= step;
            step *= 2;
        }
        lo = hi >= step ? hi - step + 1 : 0;
    }
    return Bisect(y, lo, hi);
}

std::size_t Kg3ColumnPlaces::Bisect(double y, std::size_t lo, std::size_t hi) const
{
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (SlotPosition(mid) < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The nearest slot to the place found whose edge is still active (the slots of edges that ended or were
// cut on the column are not).
Kg3SweepEdge* Kg3ColumnPlaces::ActiveNear(double y, std::size_t* nearSlot) const
{
    const std::size_t n = order_.Size();
    const std::size_t at = SlotsBelow(y, *nearSlot);
    *nearSlot = at;
    for (std::size_t d = 0; d < n; ++d) {
        if (at + d < n && (order_.Edge(at + d)->flags & Kg3SweepEdge::kActive))
            return order_.Edge(at + d);
        if (d < at && (order_.Edge(at - d - 1)->flags & Kg3SweepEdge::kActive))
            return order_.Edge(at - d - 1);
        if (at + d >= n && d >= at)
            break;
    }
    return nullptr;
}
