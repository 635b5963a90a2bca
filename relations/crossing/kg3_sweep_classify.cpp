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
    const int t = threshold_;
    std::vector<Kg3SweepEdge*> kept;
    int left = 0;
    for (std::size_t i = 0; i < leftOrder_.size(); ++i) {
        Kg3SweepEdge* e = leftOrder_[i];
        const int c = e->Contribution();
        if (!EndsHere(*e)) {
            left += c;
            continue;
        }
        Kg3SweepEdge* upper = i + 1 < leftOrder_.size() ? leftOrder_[i + 1] : nullptr;
        if (upper && EndsHere(*upper) && IsSlitPair(*e, *upper)) {
            // A zero-width slit: kept when it would bound the set one step further in or out.
            const bool keep = t != 0 && (t > 0 ? IsBoundary(left, c, t + 1) || IsBoundary(left, c, t - 2)
                                               : IsBoundary(left, c, t - 1) || IsBoundary(left, c, t + 2));
            for (Kg3SweepEdge* s : {e, upper}) {
                if (keep)
                    kept.push_back(s);
                else
                    pool_->Free(s);
            }
            ++i;
            continue;
        }
        if (IsBoundary(left, c, t))
            kept.push_back(e);
        else
            pool_->Free(e);
        left += c;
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

// Vertical pieces run between neighbouring column points. For each such gap the winding numbers just left
// and just right of the column decide: across the threshold, one piece running up (left < right) or down
// is output; equal and next to the set, or beyond every other edge, up and down pieces are a slit and
// are output together.
void Kg3SweepStatus::ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept)
{
    if (vertical_.empty())
        return;
    const int t = threshold_;
    std::sort(vertical_.begin(), vertical_.end(), [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) {
        return a->Ymin() != b->Ymin() ? a->Ymin() < b->Ymin() : a->Ymax() < b->Ymax();
    });
    std::vector<double> leftPos, rightPos;
    std::vector<int> leftSum{0}, rightSum{0};
    for (const Kg3SweepEdge* e : leftOrder_) {
        leftPos.push_back(PositionOnColumn(*e, true));
        leftSum.push_back(leftSum.back() + e->Contribution());
    }
    for (const Kg3SweepEdge* a = active_.Head(); a; a = a->next) {
        rightPos.push_back(PositionOnColumn(*a, false));
        rightSum.push_back(rightSum.back() + a->Contribution());
    }
    std::size_t li = 0, ri = 0;
    for (std::size_t first = 0; first < vertical_.size();) {
        std::size_t end = first;
        int ups = 0;
        while (end < vertical_.size() && vertical_[end]->Ymin() == vertical_[first]->Ymin()
               && vertical_[end]->Ymax() == vertical_[first]->Ymax()) {
            ups += runsUp(*vertical_[end]) ? 1 : 0;
            ++end;
        }
        const int downs = static_cast<int>(end - first) - ups;
        const double mid = (static_cast<double>(vertical_[first]->Ymin()) + vertical_[first]->Ymax()) / 2;
        while (li < leftPos.size() && leftPos[li] < mid)
            ++li;
        while (ri < rightPos.size() && rightPos[ri] < mid)
            ++ri;
        const int wl = leftSum[li], wr = rightSum[ri];
        const bool beyondAll = (li == 0 && ri == 0) || (li == leftPos.size() && ri == rightPos.size());
        Kg3SweepEdge* chosen = nullptr;
        bool keepAll = false;
        if (inside(wl, t) != inside(wr, t)) {
            const bool wantUp = wl < wr;
            for (std::size_t k = first; k < end && !chosen; ++k) {
                if (runsUp(*vertical_[k]) == wantUp)
                    chosen = vertical_[k];
            }
        } else if (t != 0 && wl == wr && ups == downs && ups > 0 && (slitWinding(wl, t) || beyondAll)) {
            keepAll = true;
        }
        for (std::size_t k = first; k < end; ++k) {
            if (keepAll || vertical_[k] == chosen)
                kept->push_back(vertical_[k]);
            else
                pool_->Free(vertical_[k]);
        }
        first = end;
    }
    vertical_.clear();
}

void Kg3SweepStatus::WindingRange(int* lo, int* hi)
{
    ClearChanged();
    int left = 0;
    for (std::size_t i = 0; i < leftOrder_.size(); ++i) {
        Kg3SweepEdge* e = leftOrder_[i];
        Kg3SweepEdge* upper = i + 1 < leftOrder_.size() ? leftOrder_[i + 1] : nullptr;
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
    for (Kg3SweepEdge* v : vertical_)
        pool_->Free(v);
    vertical_.clear();
    ClearColumn();
}

void Kg3SweepStatus::ClearColumn()
{
    ClearChanged();
    leftOrder_.clear();
    endingSlots_.clear();
    starting_.clear();
    endHints_.clear();
    vertical_.clear();
    points_.clear();
    forced_.clear();
}
