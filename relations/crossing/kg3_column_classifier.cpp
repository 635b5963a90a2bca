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
// edge, up and down pieces are a slit and are output together. Only the pieces output become edges; the
// vertical edges of which no piece is kept go back to the pool.
void Kg3ColumnClassifier::ClassifyVerticals(std::vector<Kg3SweepEdge*>* kept)
{
    std::vector<Kg3SweepEdge*>& vertical = line_->column.vertical;
    if (vertical.empty())
        return;
    // On a column of two points every vertical edge runs between them, whole: one gap, whose pieces come in
    // the order of the list (a sort of equal ranges by insertion, as std::sort sorts up to 16 items, moves
    // none).
    constexpr std::size_t kFewWhole = 16;
    if (line_->column.hot.Count() <= 2 && vertical.size() <= kFewWhole)
        ClassifyWholeVerticals(kept);
    else
        ClassifyVerticalPieces(kept);
    vertical.clear();
}

// What a gap's pieces decide, the gap's winding number left of the column taken from the left order by
// its middle (the search starting from *below, which it updates).
Kg3ColumnClassifier::GapVerdict Kg3ColumnClassifier::JudgeGap(std::int32_t low, std::int32_t high, int ups, int downs,
                                                              std::size_t* below) const
{
    const int t = line_->threshold;
    const double mid = (static_cast<double>(low) + high) / 2;
    *below = line_->Places().SlotsBelow(mid, *below);
    const int wl = line_->leftOrder.WindBelow(*below);
    const int wr = wl + ups - downs;
    const bool beyondAll = *below == 0 || *below == line_->leftOrder.Size();
    if (inside(wl, t) != inside(wr, t))
        return wl < wr ? GapVerdict::kOneUp : GapVerdict::kOneDown;
    if (t != 0 && ups == downs && ups > 0 && (slitWinding(wl, t) || beyondAll))
        return GapVerdict::kAll;
    return GapVerdict::kNone;
}

void Kg3ColumnClassifier::ClassifyWholeVerticals(std::vector<Kg3SweepEdge*>* kept)
{
    std::vector<Kg3SweepEdge*>& vertical = line_->column.vertical;
    int ups = 0;
    for (const Kg3SweepEdge* v : vertical)
        ups += runsUp(*v) ? 1 : 0;
    const int downs = static_cast<int>(vertical.size()) - ups;
    std::size_t below = Kg3ColumnPlaces::kNoStart;
    const GapVerdict verdict = JudgeGap(vertical.front()->Ymin(), vertical.front()->Ymax(), ups, downs, &below);
    const Kg3SweepEdge* chosen = nullptr;
    if (verdict == GapVerdict::kOneUp || verdict == GapVerdict::kOneDown) {
        const auto it = std::find_if(vertical.begin(), vertical.end(),
                                     [wantUp = verdict == GapVerdict::kOneUp](const Kg3SweepEdge* v) { return runsUp(*v) == wantUp; });
        chosen = *it;
    }
    for (Kg3SweepEdge* v : vertical) {
        if (verdict == GapVerdict::kAll || v == chosen)
            kept->push_back(v);
        else
            line_->pool->Free(v);
    }
}

// The pieces of the vertical edges between neighbouring column points, in the order of Kg3VerticalPiece:
// each edge's first piece (from its start) in the edge's place, then the further pieces, edge by edge.
void Kg3ColumnClassifier::CutVerticals()
{
    Kg3ColumnWork& column = line_->column;
    std::vector<Kg3VerticalPiece>& pieces = column.verticalPieces;
    std::vector<Kg3VerticalPiece>& later = column.laterPieces;
    pieces.clear();
    later.clear();
    for (std::uint32_t i = 0; i < column.vertical.size(); ++i) {
        const Kg3SweepEdge& v = *column.vertical[i];
        const bool up = runsUp(v);
        const std::int32_t lo = v.Ymin(), hi = v.Ymax();
        const auto [first, end] = column.hot.StrictlyBetween(lo, hi);
        if (first == end) {
            pieces.emplace_back(lo, hi, i, up);
        } else if (up) {
            pieces.emplace_back(lo, first->y, i, up);
            for (auto p = first; p + 1 != end; ++p)
                later.emplace_back(p->y, (p + 1)->y, i, up);
            later.emplace_back((end - 1)->y, hi, i, up);
        } else {
            pieces.emplace_back((end - 1)->y, hi, i, up);
            for (auto p = end - 1; p != first; --p)
                later.emplace_back((p - 1)->y, p->y, i, up);
            later.emplace_back(lo, first->y, i, up);
        }
    }
    pieces.insert(pieces.end(), later.begin(), later.end());
}

// A kept piece as an edge: its vertical edge itself for the first piece kept of it, else a copy.
Kg3SweepEdge* Kg3ColumnClassifier::MakePiece(const Kg3VerticalPiece& piece)
{
    Kg3ColumnWork& column = line_->column;
    Kg3SweepEdge* v = column.vertical[piece.vertical];
    Kg3SweepEdge* e = column.verticalTaken[piece.vertical] ? line_->pool->Copy(*v) : v;
    column.verticalTaken[piece.vertical] = 1;
    const KgeoPoint low{line_->x, piece.low}, high{line_->x, piece.high};
    if (piece.up)
        e->SetEnds(low, high);
    else
        e->SetEnds(high, low);
    return e;
}

void Kg3ColumnClassifier::ClassifyVerticalPieces(std::vector<Kg3SweepEdge*>* kept)
{
    Kg3ColumnWork& column = line_->column;
    CutVerticals();
    std::vector<Kg3VerticalPiece>& pieces = column.verticalPieces;
    Kg3SortVerticalPieces(&pieces);
    column.verticalTaken.assign(column.vertical.size(), 0);
    std::size_t below = Kg3ColumnPlaces::kNoStart;
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t end = first;
        int ups = 0;
        while (end < pieces.size() && pieces[end].SameRange(pieces[first])) {
            ups += pieces[end].up ? 1 : 0;
            ++end;
        }
        const int downs = static_cast<int>(end - first) - ups;
        const GapVerdict verdict = JudgeGap(pieces[first].low, pieces[first].high, ups, downs, &below);
        if (verdict == GapVerdict::kAll) {
            for (std::size_t k = first; k < end; ++k)
                pieces[k].kept = true;
        } else if (verdict != GapVerdict::kNone) {
            const bool wantUp = verdict == GapVerdict::kOneUp;
            for (std::size_t k = first; k < end; ++k) {
                if (pieces[k].up == wantUp) {
                    pieces[k].kept = true;
                    break;
                }
            }
        }
        first = end;
    }
    // The kept pieces become edges only once every gap is judged: their copies take records of the pool
    // that may be those of the ending edges freed above, whose slots the searches of the gaps still ask.
    for (const Kg3VerticalPiece& piece : pieces) {
        if (piece.kept)
            kept->push_back(MakePiece(piece));
    }
    for (std::size_t i = 0; i < column.vertical.size(); ++i) {
        if (!column.verticalTaken[i])
            line_->pool->Free(column.vertical[i]);
    }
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
