// Places on the sweep's column and the searches of the left order by them.
#include "relations/crossing/kg3_column_places.h"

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
