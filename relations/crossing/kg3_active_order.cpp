// Placing edges in the active list by their exact order, and the queue of right ends.
#include "relations/crossing/kg3_active_order.h"

#include <cmath>

#include "relations/crossing/kg3_column_order.h"

namespace {

// A cheap answer to "does e lie below a just right of the column x": -1 below, 1 above, 0 when the doubles
// cannot tell (then the exact order decides). The margin covers the rounding of a line's y and the
// cancellation in an arc's square root near its extreme. Inline, forced: every step of a walk that places
// an edge asks it.
inline __attribute__((always_inline)) int roughOrder(const Kg3SweepEdge& a, const Kg3SweepEdge& e, double eY, std::int32_t x)
{
    const double aY = a.YAt(x + 0.5);
    double margin = 1e-3 + 1e-9 * (std::fabs(aY) + std::fabs(eY));
    for (const Kg3SweepEdge* k : {&a, &e}) {
        if (k->IsArc())
            margin += 1e-6 * static_cast<const Kg3Arc*>(k->curve)->circle.Radius();
    }
    if (eY < aY - margin)
        return -1;
    if (eY > aY + margin)
        return 1;
    return 0;
}

// One walk's view of the order: whether the new edge e (at eY just right of the column) lies below an
// active edge. tie is set to the edge whose place came from the coincidence rules, when one did.
struct PlaceOf {
    const Kg3SweepEdge& e;
    double eY;
    std::int32_t x;
    int threshold;

    bool Below(Kg3SweepEdge* a, Kg3SweepEdge** tie) const
    {
        const int rough = roughOrder(*a, e, eY, x);
        if (rough != 0)
            return rough < 0;
        const int order = Kg3CompareEdgeCurves(e, *a, x);
        if (order != 0)
            return order < 0;
        *tie = a;
        return Kg3CoincidentEdgeOrder(*a, e, threshold) == -1;
    }
    bool Coincides(const Kg3SweepEdge& a) const
    {
        return roughOrder(a, e, eY, x) == 0 && Kg3CompareEdgeCurves(e, a, x) == 0;
    }
};

}  // namespace

// The walk starts at the hint (an edge placed just before, an old neighbour, or one found near its start)
// and moves down or up from there. The rules for coincident edges are not an order of the whole list: a
// walk that meets them starts over from the bottom of the run of edges that coincide with the new one
// (they lie together, and every edge below them lies below the new edge too), as a walk from the bottom
// of the list would.
void Kg3ActiveOrder::Insert(Kg3SweepEdge* e, Kg3SweepEdge* hint, std::int32_t x, int threshold)
{
    const PlaceOf place{*e, e->YAt(x + 0.5), x, threshold};
    Kg3SweepEdge* tie = nullptr;
    Kg3SweepEdge* above = nullptr;
    if (hint && place.Below(hint, &tie)) {
        above = hint;
        while (above->prev && place.Below(above->prev, &tie))
            above = above->prev;
    } else {
        above = hint ? hint->next : list_.Head();
        while (above && !place.Below(above, &tie))
            above = above->next;
    }
    if (tie) {
        Kg3SweepEdge* bottom = tie;
        while (bottom->prev && place.Coincides(*bottom->prev))
            bottom = bottom->prev;
        Kg3SweepEdge* ignored = nullptr;
        above = bottom;
        while (above && !place.Below(above, &ignored))
            above = above->next;
    }
    list_.InsertBefore(above, e);
    e->flags |= Kg3SweepEdge::kActive;
    NoteEnd(e);
}

void Kg3ActiveOrder::Remove(Kg3SweepEdge* e)
{
    list_.Remove(e);
    e->flags &= ~Kg3SweepEdge::kActive;
}
