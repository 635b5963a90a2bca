// Where edges meet the sweep's current column, and the searches of the left order by those places (they
// rise with the slot): the answers the steps of a column look up to find the edges near a point.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "relations/crossing/kg3_left_order.h"

class Kg3ColumnPlaces {
public:
    Kg3ColumnPlaces(const Kg3LeftOrder& order, std::int32_t x) : order_(order), x_(x) {}

    // Where an edge meets the column: its end point there, else its source curve's y at the column.
    double ColumnY(const Kg3SweepEdge& e) const
    {
        if (e.LeftX() == x_)
            return e.LeftY();
        if (e.RightX() == x_)
            return e.RightY();
        return e.YAt(x_);
    }
    // The same seen from one side: from the left an edge ending here is at its right end, from the right
    // an edge starting here at its left end.
    double PositionOnColumn(const Kg3SweepEdge& e, bool leftSide) const
    {
        if (leftSide && e.RightX() == x_)
            return e.RightY();
        if (!leftSide && e.LeftX() == x_)
            return e.LeftY();
        return e.YAt(x_);
    }
    // Where the slot's edge meets the column, seen from the left. A horizontal piece's y is in its key, so
    // the bisections over the left order seldom read the edges themselves. (Inline, as the searches ask it
    // at every step.)
    double SlotPosition(std::size_t slot) const
    {
        const Kg3SlotKey& key = order_.Key(slot);
        if (key.yMin == key.yMax)
            return key.yMin;
        return PositionOnColumn(*order_.Edge(slot), true);
    }
    // The number of slots whose edge meets the column below y, searched from the slot `near`, or by plain
    // bisection with kNoStart for the first search of a walk (galloping out from a slot that is no guess
    // costs twice the bisection). Inline: the walks of the cuts, crossing tests and classifier of every
    // column start with it.
    static constexpr std::size_t kNoStart = SIZE_MAX;
    std::size_t SlotsBelow(double y, std::size_t near) const;
    // An active edge of the left order that meets the column near y, the search starting from *nearSlot
    // (updated); null when no edge of the left order is active.
    Kg3SweepEdge* ActiveNear(double y, std::size_t* nearSlot) const;

private:
    std::size_t Bisect(double y, std::size_t lo, std::size_t hi) const;   // the answer known to lie in [lo, hi]

    const Kg3LeftOrder& order_;
    std::int32_t x_;
};

// The search gallops out from the slot `near` (the answer of the last query of a walk whose queries
// mostly rise), then bisects the bracket found: a few steps when the answer is close.
inline std::size_t Kg3ColumnPlaces::SlotsBelow(double y, std::size_t near) const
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

// The halving keeps a base and a length instead of two bounds, and asks the same slots as a plain halving
// of [lo, hi) by midpoints: where rounding leaves two neighbouring places out of order the answer still
// depends on the slots asked, so the slots asked must not change. Over a long stretch of the left order
// the base moves by a branch, which lets the processor fetch the slot of the next step while the
// comparison waits for its edge; over the last few dozen slots, whose keys are at hand, it moves by a
// mask, so that no branch hangs on which half holds the answer (as good as random: a branch on it is
// mispredicted about every other step).
inline std::size_t Kg3ColumnPlaces::Bisect(double y, std::size_t lo, std::size_t hi) const
{
    constexpr std::size_t kMasked = 64;
    std::size_t base = lo, length = hi - lo;   // the slots [base, base + length) are still to be decided
    while (length > kMasked) {
        const std::size_t half = length / 2;
        if (SlotPosition(base + half) < y) {
            base += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    while (length > 0) {
        const std::size_t half = length / 2;
        const std::size_t below = SlotPosition(base + half) < y;
        base += (half + 1) & (0 - below);
        length = half - (below & ~length & 1);   // below: length - half - 1, which is half - 1 when even
    }
    return base;
}
