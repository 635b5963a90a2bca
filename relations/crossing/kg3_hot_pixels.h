// The hot pixels of one column of the sweep: the column points (the ends of the edges that start, end or
// stand on the column, and the crossings found on it), each with the unit cell around it. Snap rounding on
// the integer grid: every edge whose source curve passes through the cell of a column point is cut at that
// point, so that edges meet only at their ends and every point of the output is one of the integer points
// found. This class keeps the column's points and answers which of them an edge must be cut at;
// Kg3ColumnCuts does the cutting.
//
// Life cycle per column: Add and AddCrossing collect points (in rounds), Settle sorts the first ones and
// SettleRound those of each round, the queries read them, Clear empties everything for the next column.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "relations/crossing/kg3_pick.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3HotPixels {
public:
    void Add(const KgeoPoint& p) { points_.push_back(p); }
    // A crossing of the two edges found on the column: a hot pixel, and a point each of the two is cut at
    // even where the cell test of its curve would miss it (the crossing was rounded onto the column).
    void AddCrossing(Kg3SweepEdge* a, Kg3SweepEdge* b, const KgeoPoint& p);
    // Sorts all the points by y (dropping repeats), for the queries below: for the column's first points.
    void Settle();
    void Clear();

    // The points, sorted by y once settled. Count before Settle includes the points added since.
    const std::vector<KgeoPoint>& Points() const { return points_; }
    std::size_t Count() const { return points_.size(); }
    // Settle for the end of a round: the points added since the points were last settled (by Settle or
    // SettleRound) go into added, sorted by y and without repeats, those of them not among the settled
    // points into fresh, and all are settled again, in one merge.
    void SettleRound(std::vector<KgeoPoint>* added, std::vector<KgeoPoint>* fresh);

    // The hot pixels of the column x whose cells the edge's source curve passes through, other than the
    // edge's own ends and inside the piece: where the edge is to be cut. The queries of a column come
    // mostly by rising y: each search starts where the last one ended.
    // Inline: a horizontal piece of a horizontal source passes through the cell of an integer point only
    // on the point's own row, and all points of the column lie on x, so a piece that starts or ends on the
    // column (most of the edges asked about) has none inside it, its crossings neither.
    void CellsOf(const Kg3SweepEdge& e, std::int32_t x, std::vector<KgeoPoint>* out)
    {
        const bool onItsLine = e.HasHorizontalSource() & (e.P.y == e.lineY) & (e.Q.y == e.lineY);
        if (onItsLine & !Kg3AllOf(e.LeftX() < x, x < e.RightX()))   // one branch: each test alone is as good as random
            return;
        CellsInside(e, x, onItsLine, out);
    }
    // Whether any points were added since the points were last settled.
    bool HasNewPoints() const { return points_.size() > settledPoints_; }
    // Sorts the points added since by y, where they are (SettleRound then finds them sorted).
    void SortNewPoints();
    // Whether a settled point lies at y, and whether one of the points added since does (they must be
    // sorted, by SortNewPoints since the last Add); the points of the column differ in y only.
    bool HasSettledPointAt(std::int32_t y) const;
    bool HasNewPointAt(std::int32_t y) const;
    // Points that are not among the points yet join the settled ones (they are sorted by y here); the
    // points added since stay after them, to be settled with their round.
    void AddSettled(std::vector<KgeoPoint>* points);
    // The points strictly between two ordinates (where a vertical piece from lo to hi is cut), by y.
    std::pair<std::vector<KgeoPoint>::const_iterator, std::vector<KgeoPoint>::const_iterator> StrictlyBetween(
        std::int32_t lo, std::int32_t hi);

    // Whether a point of a sorted list lies within a unit of a y range, for walks whose ranges mostly rise
    // (the slots of the left order come by their places on the column): the cursor moves from where it
    // stood, and jumps by bisection only when the range is far off.
    struct Cursor {
        std::size_t at = 0;   // the first point at or above the last range's bottom
        bool AnyNear(const std::vector<KgeoPoint>& points, std::int32_t yMin, std::int32_t yMax);
    };

private:
    // CellsOf for every edge but a level one that starts or ends on the column; onItsLine is CellsOf's
    // answer to whether the edge is a horizontal piece lying on its horizontal source's line.
    void CellsInside(const Kg3SweepEdge& e, std::int32_t x, bool onItsLine, std::vector<KgeoPoint>* out);
    // The index of the first point from `from` on that is not below (below(point) is false), found by
    // galloping out from the index `near` and bisecting the bracket; the points below must come first.
    template <class Below>
    std::size_t FirstNotBelow(std::size_t from, std::size_t near, Below below) const;

    // The crossings of one edge are a chain through crossings_, from the entry of the edge in an
    // open-addressed table (at most half full) of the edges that crossed on the column: each crossing is
    // linked as it comes and found without a sort of all of them between rounds. An entry is taken on the
    // column whose stamp it bears; a new column takes a new stamp, so the table is never cleared.
    static constexpr std::uint32_t kNoCrossing = UINT32_MAX;
    struct Crossing {
        KgeoPoint point;
        std::uint32_t next;   // the edge's crossing noted before this one
    };
    struct ChainHead {
        const Kg3SweepEdge* edge;
        std::uint32_t last;     // the edge's crossing noted last
        std::uint32_t stamp;    // of the column that took the entry
    };
    void Link(Kg3SweepEdge* e, const KgeoPoint& p);   // marks the edge and links the crossing
    std::size_t HomeOf(const Kg3SweepEdge* e) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(e) * 0x9E3779B97F4A7C15u) >> headShift_);
    }
    std::uint32_t LastCrossingOf(const Kg3SweepEdge* e) const;
    void GrowHeads();

    std::vector<KgeoPoint> points_;
    std::size_t near_ = 0;   // where the last query's search ended
    std::size_t settledPoints_ = 0;        // the sorted front of the points
    std::vector<KgeoPoint> pointBuffer_;   // SettleRound's merge buffer
    std::vector<Crossing> crossings_;
    std::vector<ChainHead> heads_;              // a power of two entries (none before the first crossing)
    int headShift_ = 64;                        // 64 - log2 of the table's size
    std::size_t headCount_ = 0;                 // the entries taken on this column
    std::uint32_t stamp_ = 1;                   // this column's stamp
    std::vector<Kg3SweepEdge*> crossedEdges_;   // the edges marked as crossed here
};
