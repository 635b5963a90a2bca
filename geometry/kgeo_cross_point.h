// Crossing points of figure outlines: segment with segment, circle or arc; circle with circle or arc; arc
// with arc; a segment with a polyline; two polylines; a box outline with a segment. Results are integer
// points snapped by KgeoRound; the pairwise functions write at most two points into the caller's array
// and answer their number (-1 for an arc without a direction vector).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoLine;

// Flags of crossings already recorded at vertices: a rows x columns matrix of flags, all clear after
// Reset. Only the set cells are stored, so that two long point lists need no matrix of their product size.
class KgeoFlagMatrix {
public:
    KgeoFlagMatrix() = default;
    // Sets the sizes (each one larger when its flag is set) and clears every cell.
    void Reset(std::int64_t rows, int addRow, std::int64_t columns, int addColumn);
    // Sets the cell and answers whether it was set before; cells outside the matrix are never set.
    bool TestAndSet(std::int64_t row, std::int64_t column);
    std::int64_t Rows() const { return rows_; }
    std::int64_t Columns() const { return columns_; }

private:
    std::int64_t rows_ = 0;
    std::int64_t columns_ = 0;
    std::set<std::pair<std::int64_t, std::int64_t>> setCells_;
};

int KgeoCrossPointLineLine(const KgeoLine& line1, const KgeoLine& line2, KgeoPoint* point);
int KgeoCrossPointsLineCircle(const KgeoLine& line, const KgeoCircle& circle, KgeoPoint* points);
int KgeoCrossPointsCircleLine(const KgeoCircle& circle, const KgeoLine& line, KgeoPoint* points);
int KgeoCrossPointsLineArc(const KgeoLine& line, const KgeoArc& arc, KgeoPoint* points);
int KgeoCrossPointsArcLine(const KgeoArc& arc, const KgeoLine& line, KgeoPoint* points);
int KgeoCrossPointsSegmentArc(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoArc& arc, KgeoPoint* points);
// 0, 1 (touching) or 2: the first left of the line C1 -> C2, the second right of it.
int KgeoCrossPointsCircleCircle(const KgeoCircle& c1, const KgeoCircle& c2, KgeoPoint* points);
int KgeoCrossPointsCircleArc(const KgeoCircle& circle, const KgeoArc& arc, KgeoPoint* points);
int KgeoCrossPointsArcArc(const KgeoArc& a1, const KgeoArc& a2, KgeoPoint* points);
// The row y across a circle: 0 when it misses, else 2 and span = {x1, y, x2, y}.
int KgeoCircleSpanAtY(const KgeoRealPoint& centre, std::int32_t radius, std::int32_t y, KgeoBoxRep* span);

// Crosses the segment p-q (vertices rowP and rowQ of a first line) with the second line's segments and
// appends the new crossing points to out. A crossing that lies at a vertex of either line is recorded in
// the matrix (rows: 2 * vertex and 2 * vertex + 1 for the segment that starts there, of the first line;
// columns likewise of the second), so that a vertex shared by consecutive segments yields it once.
int KgeoCrossPointsSegmentPolyline(const KgeoPoint& p, const KgeoPoint& q, int rowP, int rowQ,
                                   const KgeoPoint* points, int count, int closed, KgeoFlagMatrix* matrix,
                                   std::vector<KgeoPoint>* out);
// All crossings of two point lists; result receives them (null when there are none). Answers the number.
int KgeoCrossPointsPolylines(const KgeoPoint* points1, int count1, int closed1, const KgeoPoint* points2,
                             int count2, int closed2, std::unique_ptr<KgeoPoint[]>* result);
// Crossings of the box outline with a segment (at most two are written).
int KgeoCrossPointsBoxLine(const KgeoBox& box, const KgeoLine& line, KgeoPoint* points);
int KgeoCrossPointsLineBox(const KgeoLine& line, const KgeoBox& box, KgeoPoint* points);
