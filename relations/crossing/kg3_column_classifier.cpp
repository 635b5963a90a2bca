// Classifying the edges of a column by the winding numbers beside them: see kg3_column_classifier.h.
#include "relations/crossing/kg3_column_classifier.h"

#include <algorithm>
#include <cassert>

#include "relations/crossing/kg3_vertical_order.h"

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

bool isBoundary(int below, int contribution, int t)
{
    return inside(below, t) != inside(below + contribution, t);
}

bool isSlitPair(const Kg3SweepEdge& e, const Kg3SweepEdge& upper)
{
    return e.IsReverseOf(upper) && Kg3SameCurveShape(e, upper) && (e.number == upper.number || e.Sign() != upper.Sign());
}

}  // namespace

void Kg3ColumnClassifier::Classify(std::vector<Kg3SweepEdge*>* kept)
{
    const Kg3LeftOrder& order = line_->leftOrder;
    std::vector<std::size_t>& endingSlots = line_->column.endingSlots;
    const int t = line_->threshold;
    assert(line_->HasSortedEndingSlots());
    for (std::size_t k = 0; k < endingSlots.size(); ++k) {
        const std::size_t slot = endingSlots[k];
        Kg3SweepEdge* e = order.Edge(slot);
        const int left = order.WindBelow(slot);   // the winding number just below e, left of the column
        const int c = e->Contribution();
        const bool upperEnds = k + 1 < endingSlots.size() && endingSlots[k + 1] == slot + 1;
        if (upperEnds && isSlitPair(*e, *order.Edge(slot + 1))) {
            // A zero-width slit: kept when it would bound the set one step further in or out.
            const bool keep = t != 0 && (t > 0 ? isBoundary(left, c, t + 1) || isBoundary(left, c, t - 2)
                                               : isBoundary(left, c, t - 1) || isBoundary(left, c, t + 2));
            for (Kg3SweepEdge* s : {e, order.Edge(slot + 1)}) {
                if (keep)
                    kept->push_back(s);
                else
                    line_->pool->Free(s);
            }
            ++k;
            continue;
        }
        if (isBoundary(left, c, t))
            kept->push_back(e);
        else
            line_->pool->Free(e);
    }
    ClassifyVerticals(kept);
}

// Vertical pieces run between neighbouring column points. For each such gap the winding numbers just left
// and just right of the column decide (right = left + pieces up - pieces down): across the threshold, one
// piece running up (left < right) or down is output; equal and next to the set, or beyond every other
// edge, up and down pieces are a slit and are output together.
void Kg3ColumnClassifier::ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept)
{
    std::vector<Kg3SweepEdge*>& vertical = line_->column.vertical;
    if (vertical.empty())
        return;
    const int t = line_->threshold;
    Kg3SortVerticalPieces(&vertical, &line_->column.verticalKeys);
    const Kg3ColumnPlaces places = line_->Places();
    const std::size_t n = line_->leftOrder.Size();
    std::size_t below = Kg3ColumnPlaces::kNoStart;
    for (std::size_t first = 0; first < vertical.size();) {
        std::size_t end = first;
        int ups = 0;
        while (end < vertical.size() && vertical[end]->Ymin() == vertical[first]->Ymin()
               && vertical[end]->Ymax() == vertical[first]->Ymax()) {
            ups += runsUp(*vertical[end]) ? 1 : 0;
            ++end;
        }
        const int downs = static_cast<int>(end - first) - ups;
        const double mid = (static_cast<double>(vertical[first]->Ymin()) + vertical[first]->Ymax()) / 2;
        below = places.SlotsBelow(mid, below);
        const int wl = line_->leftOrder.WindBelow(below);
        const int wr = wl + ups - downs;
        const bool beyondAll = below == 0 || below == n;
        Kg3SweepEdge* chosen = nullptr;
        bool keepAll = false;
        if (inside(wl, t) != inside(wr, t)) {
            const bool wantUp = wl < wr;
            for (std::size_t k = first; k < end && !chosen; ++k) {
                if (runsUp(*vertical[k]) == wantUp)
                    chosen = vertical[k];
            }
        } else if (t != 0 && ups == downs && ups > 0 && (slitWinding(wl, t) || beyondAll)) {
            keepAll = true;
        }
        for (std::size_t k = first; k < end; ++k) {
            if (keepAll || vertical[k] == chosen)
                kept->push_back(vertical[k]);
            else
                line_->pool->Free(vertical[k]);
        }
        first = end;
    }
    vertical.clear();
}

void Kg3ColumnClassifier::WindingRange(int* lo, int* hi)
{
    const Kg3LeftOrder& order = line_->leftOrder;
    int left = 0;
    for (std::size_t i = 0; i < order.Size(); ++i) {
        Kg3SweepEdge* e = order.Edge(i);
        Kg3SweepEdge* upper = i + 1 < order.Size() ? order.Edge(i + 1) : nullptr;
        if (line_->EndsHere(*e) && upper && line_->EndsHere(*upper) && e->IsReverseOf(*upper) && Kg3SameCurveShape(*e, *upper)) {
            line_->pool->Free(e);
            line_->pool->Free(upper);
            ++i;
            continue;
        }
        left += e->Contribution();
        *lo = std::min(*lo, left);
        *hi = std::max(*hi, left);
        if (line_->EndsHere(*e))
            line_->pool->Free(e);
    }
    for (Kg3SweepEdge* v : line_->column.vertical)
        line_->pool->Free(v);
    line_->column.vertical.clear();
}
