// The sweep status, second half: classifying the edges of a column by the winding numbers beside them,
// the vertical pieces on the column, and the winding-range walk.
//
// Winding numbers: an edge running towards smaller x adds +1 to the points above it, one running towards
// larger x adds -1. Walking the left order (the edges as seen just left of the column) bottom to top gives
// the winding number below each ending edge; the edge lies on the boundary of the set {w >= t} (t > 0) or
// {w <= t} (t < 0) when the numbers below and above it fall on different sides of t.
#include <algorithm>

#include "relations/crossing/kg3_sweep_status.h"

namespace {

bool inside(int w, int t)
{
    return t > 0 ? w >= t : (t < 0 ? w <= t : false);
}

// A slit (a pair of coincident opposite pieces) is kept where it touches the set: at winding t or one
// step outside it.
bool slitWinding(int w, int t)
{
    return t > 0 ? (w == t || w == t - 1) : (t < 0 ? (w == t || w == t + 1) : false);
}

bool runsUp(const Kg3SweepEdge& v) { return v.P.y < v.Q.y; }

}  // namespace

bool Kg3SweepStatus::IsBoundary(int below, int contribution, int t) const
{
    return inside(below, t) != inside(below + contribution, t);
}

bool Kg3SweepStatus::IsSlitPair(const Kg3SweepEdge& e, const Kg3SweepEdge& upper) const
{
    return e.IsReverseOf(upper) && Kg3SameCurveShape(e, upper) && (e.number == upper.number || e.Sign() != upper.Sign());
}

void Kg3SweepStatus::Classify(Kg3EdgeList* boundary)
{
    ClearChanged();
    steep_.DropPassed(x_);
    const int t = threshold_;
    std::sort(column_.endingSlots.begin(), column_.endingSlots.end());
    column_.endingSlots.erase(std::unique(column_.endingSlots.begin(), column_.endingSlots.end()), column_.endingSlots.end());
    std::vector<Kg3SweepEdge*>& kept = column_.kept;
    kept.clear();
    for (std::size_t k = 0; k < column_.endingSlots.size(); ++k) {
        const std::size_t slot = column_.endingSlots[k];
        Kg3SweepEdge* e = leftOrder_.Edge(slot);
        const int left = leftOrder_.WindBelow(slot);   // the winding number just below e, left of the column
        const int c = e->Contribution();
        const bool upperEnds = k + 1 < column_.endingSlots.size() && column_.endingSlots[k + 1] == slot + 1;
        if (upperEnds && IsSlitPair(*e, *leftOrder_.Edge(slot + 1))) {
            // A zero-width slit: kept when it would bound the set one step further in or out.
            const bool keep = t != 0 && (t > 0 ? IsBoundary(left, c, t + 1) || IsBoundary(left, c, t - 2)
                                               : IsBoundary(left, c, t - 1) || IsBoundary(left, c, t + 2));
            for (Kg3SweepEdge* s : {e, leftOrder_.Edge(slot + 1)}) {
                if (keep)
                    kept.push_back(s);
                else
                    pool_->Free(s);
            }
            ++k;
            continue;
        }
        if (IsBoundary(left, c, t))
            kept.push_back(e);
        else
            pool_->Free(e);
    }
    ClassifyVerticals(&kept);
    for (Kg3SweepEdge* e : kept)
        boundary->PushBack(e);
    ClearColumn();
}

double Kg3SweepStatus::PositionOnColumn(const Kg3SweepEdge& e, bool leftSide) const
{
    if (leftSide && EndsHere(e))
        return e.Right().y;
    if (!leftSide && StartsHere(e))
        return e.Left().y;
    return e.YAt(x_);
}

// Where the slot's edge meets the column, seen from the left: a horizontal piece's y is in its key, so the
// bisections over the left order seldom read the edges themselves.
double Kg3SweepStatus::SlotPosition(std::size_t slot) const
{
    const Kg3SlotKey& key = leftOrder_.Key(slot);
    if (key.yMin == key.yMax)
        return key.yMin;
    return PositionOnColumn(*leftOrder_.Edge(slot), true);
}

// The number of left-order slots whose edge meets the column below y (their places on the column rise
// along the left order). The search gallops out from the slot `near` (the answer of the last query of a
// walk whose queries mostly rise), then bisects the bracket found: a few steps when the answer is close.
std::size_t Kg3SweepStatus::SlotsBelow(double y, std::size_t near) const
{
    const std::size_t n = leftOrder_.Size();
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
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (SlotPosition(mid) < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Vertical pieces run between neighbouring column points. For each such gap the winding numbers just left
// and just right of the column decide (right = left + pieces up - pieces down): across the threshold, one
// piece running up (left < right) or down is output; equal and next to the set, or beyond every other
// edge, up and down pieces are a slit and are output together.
void Kg3SweepStatus::ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept)
{
    if (column_.vertical.empty())
        return;
    const int t = threshold_;
    std::sort(column_.vertical.begin(), column_.vertical.end(), [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) {
        return a->Ymin() != b->Ymin() ? a->Ymin() < b->Ymin() : a->Ymax() < b->Ymax();
    });
    const std::size_t n = leftOrder_.Size();
    std::size_t below = n / 2;
    for (std::size_t first = 0; first < column_.vertical.size();) {
        std::size_t end = first;
        int ups = 0;
        while (end < column_.vertical.size() && column_.vertical[end]->Ymin() == column_.vertical[first]->Ymin()
               && column_.vertical[end]->Ymax() == column_.vertical[first]->Ymax()) {
            ups += runsUp(*column_.vertical[end]) ? 1 : 0;
            ++end;
        }
        const int downs = static_cast<int>(end - first) - ups;
        const double mid = (static_cast<double>(column_.vertical[first]->Ymin()) + column_.vertical[first]->Ymax()) / 2;
        below = SlotsBelow(mid, below);
        const int wl = leftOrder_.WindBelow(below);
        const int wr = wl + ups - downs;
        const bool beyondAll = below == 0 || below == n;
        Kg3SweepEdge* chosen = nullptr;
        bool keepAll = false;
        if (inside(wl, t) != inside(wr, t)) {
            const bool wantUp = wl < wr;
            for (std::size_t k = first; k < end && !chosen; ++k) {
                if (runsUp(*column_.vertical[k]) == wantUp)
                    chosen = column_.vertical[k];
            }
        } else if (t != 0 && ups == downs && ups > 0 && (slitWinding(wl, t) || beyondAll)) {
            keepAll = true;
        }
        for (std::size_t k = first; k < end; ++k) {
            if (keepAll || column_.vertical[k] == chosen)
                kept->push_back(column_.vertical[k]);
            else
                pool_->Free(column_.vertical[k]);
        }
        first = end;
    }
    column_.vertical.clear();
}

void Kg3SweepStatus::WindingRange(int* lo, int* hi)
{
    ClearChanged();
    steep_.DropPassed(x_);
    int left = 0;
    for (std::size_t i = 0; i < leftOrder_.Size(); ++i) {
        Kg3SweepEdge* e = leftOrder_.Edge(i);
        Kg3SweepEdge* upper = i + 1 < leftOrder_.Size() ? leftOrder_.Edge(i + 1) : nullptr;
        if (EndsHere(*e) && upper && EndsHere(*upper) && e->IsReverseOf(*upper) && Kg3SameCurveShape(*e, *upper)) {
            pool_->Free(e);
            pool_->Free(upper);
            ++i;
            continue;
        }
        left += e->Contribution();
        *lo = std::min(*lo, left);
        *hi = std::max(*hi, left);
        if (EndsHere(*e))
            pool_->Free(e);
    }
    for (Kg3SweepEdge* v : column_.vertical)
        pool_->Free(v);
    column_.vertical.clear();
    ClearColumn();
}

void Kg3SweepStatus::ClearColumn()
{
    ClearChanged();
    CarryLeftOrder();
    column_.endingSlots.clear();
    column_.starting.clear();
    column_.endHints.clear();
    column_.vertical.clear();
    column_.hot.Clear();
    column_.startBands.clear();
    column_.verticalsTested = column_.startingTested = 0;
}
