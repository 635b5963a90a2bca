// Kg3CurveList: one loop of region curves, an intrusive list (geometry/kg3_intrusive_list.h) of the curves
// themselves. The loop owns its curves: destroying it deletes them, and a loop handed over as a
// std::unique_ptr takes them along. A loop is itself an item of a region's list of loops (its own link).
// Also here: the point-in-loop test and the monotone split of a loop's arcs.
#pragma once

#include <memory>
#include <vector>

#include "geometry/kg3_curve.h"
#include "geometry/kg3_intrusive_list.h"

// A walk over the curves of a loop, from a given curve to the end.
struct Kg3CurveIterator {
    Kg3Curve* curve = nullptr;

    bool AtEnd() const { return curve == nullptr; }
    Kg3Curve* Curve() const { return curve; }
    void Next() { curve = curve->link.next; }
};

class Kg3CurveList : public Kg3IntrusiveList<Kg3Curve> {
public:
    Kg3Link<Kg3CurveList> link;   // the loop's place in a region's list of loops

    Kg3CurveIterator Begin() const { return {Head()}; }

    bool IsChained() const;    // a closed chain: each curve starts where the previous one ends
    void Reverse();            // reverses the order and every curve
    void SplitArcsMonotone();  // replaces each arc by its monotone pieces
    // 1 inside, -1 outside, 0 on the loop (exact).
    int ContainsPoint(const KgeoPoint& p) const;
};

// A loop handed over with its curves.
using Kg3LoopPtr = std::unique_ptr<Kg3CurveList>;
// A list of loops (the lists of a region); it owns the loops and their curves.
using Kg3LoopList = Kg3IntrusiveList<Kg3CurveList>;

// Walks the loop from the iterator and collects the curves that the vertical ray upward from the point
// crosses. Answers 0 (stopping early) when the point lies on the loop, else 1.
int Kg3LoopWinding(const KgeoPoint& p, Kg3CurveIterator it, std::vector<const Kg3Curve*>* crossed);
// Sum over the collected curves of +1 for a curve running to smaller x, -1 for one running to larger x.
int Kg3LoopDirectionSum(const std::vector<const Kg3Curve*>& crossed);
