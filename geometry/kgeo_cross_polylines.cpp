// Crossing points of point lists: a segment with a polyline, two polylines, a box outline with a segment.
// A crossing at a vertex is found by both segments that meet there; the flag matrix keeps it once.
#include <cstddef>
#include <new>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_tolerance.h"

void KgeoFlagMatrix::Reset(std::int64_t rows, int addRow, std::int64_t columns, int addColumn)
{
    rows_ = rows + (addRow ? 1 : 0);
    columns_ = columns + (addColumn ? 1 : 0);
    if (rows_ < 0 || columns_ < 0)
        rows_ = columns_ = 0;
    setCells_.clear();
}

bool KgeoFlagMatrix::TestAndSet(std::int64_t row, std::int64_t column)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return false;
    return !setCells_.insert({row, column}).second;
}

namespace {

// The feature of a line that a crossing X lies on: its vertex (2 * index) when X is one of the segment's
// ends within the tolerance, else the segment that starts at `first` (2 * first + 1).
std::int64_t Feature(const KgeoPoint& x, const KgeoPoint& a, std::int64_t first, const KgeoPoint& b,
                     std::int64_t second)
{
    if (KgeoIsSamePoint(x, a))
        return 2 * first;
    if (KgeoIsSamePoint(x, b))
        return 2 * second;
    return 2 * first + 1;
}

// Crosses p-q with a-b and appends the crossing unless it was recorded at a vertex before.
int CrossOne(const KgeoPoint& p, const KgeoPoint& q, int rowP, int rowQ, const KgeoPoint& a, int colA,
             const KgeoPoint& b, int colB, KgeoFlagMatrix* matrix, std::vector<KgeoPoint>* out)
{
    KgeoPoint x{0, 0};
    if (!KgeoLineEqu(p, q).CrossPoint(KgeoLineEqu(a, b), &x))
        return 0;
    const std::int64_t row = Feature(x, p, rowP, q, rowQ);
    const std::int64_t column = Feature(x, a, colA, b, colB);
    const bool interiorOfBoth = (row & 1) && (column & 1);
    if (!interiorOfBoth && matrix->TestAndSet(row, column))
        return 0;
    out->push_back(x);
    return 1;
}

}  // namespace

int KgeoCrossPointsSegmentPolyline(const KgeoPoint& p, const KgeoPoint& q, int rowP, int rowQ,
                                   const KgeoPoint* points, int count, int closed, KgeoFlagMatrix* matrix,
                                   std::vector<KgeoPoint>* out)
{
    int appended = 0;
    for (int i = 1; i < count; ++i)
        appended += CrossOne(p, q, rowP, rowQ, points[i - 1], i - 1, points[i], i, matrix, out);
    if (closed && count > 1)
        appended += CrossOne(p, q, rowP, rowQ, points[count - 1], count - 1, points[0], 0, matrix, out);
    return appended;
}

int KgeoCrossPointsPolylines(const KgeoPoint* points1, int count1, int closed1, const KgeoPoint* points2,
                             int count2, int closed2, std::unique_ptr<KgeoPoint[]>* result)
{
    result->reset();
    if (!points1 || !points2 || count1 < 2 || count2 < 2)
        return 0;
    KgeoFlagMatrix matrix;
    matrix.Reset(2 * std::int64_t{count1}, 0, 2 * std::int64_t{count2}, 0);
    std::vector<KgeoPoint> found;
    for (int i = 1; i < count1; ++i)
        KgeoCrossPointsSegmentPolyline(points1[i - 1], points1[i], i - 1, i, points2, count2, closed2, &matrix, &found);
    if (closed1) {
        KgeoCrossPointsSegmentPolyline(points1[count1 - 1], points1[0], count1 - 1, 0, points2, count2, closed2,
                                       &matrix, &found);
    }
    if (found.empty())
        return 0;
    result->reset(new (std::nothrow) KgeoPoint[found.size()]);
    if (!*result)
        return 0;
    for (std::size_t i = 0; i < found.size(); ++i)
        (*result)[i] = found[i];
    return static_cast<int>(found.size());
}

int KgeoCrossPointsBoxLine(const KgeoBox& box, const KgeoLine& line, KgeoPoint* points)
{
    if (box.OutCode(line.start) & box.OutCode(line.end))
        return 0;
    const KgeoPoint outline[5] = {{box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1},
                                  {box.x1, box.y1}};
    std::unique_ptr<KgeoPoint[]> found;
    const KgeoPoint segment[2] = {line.start, line.end};
    int n = KgeoCrossPointsPolylines(outline, 5, 0, segment, 2, 0, &found);
    if (n > 1 && found[n - 1] == found[0])
        --n;   // the first corner met as the outline's last point too
    n = n > 2 ? 2 : n;
    for (int i = 0; i < n; ++i)
        points[i] = found[i];
    return n;
}

int KgeoCrossPointsLineBox(const KgeoLine& line, const KgeoBox& box, KgeoPoint* points)
{
    return KgeoCrossPointsBoxLine(box, line, points);
}
