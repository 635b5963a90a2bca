// Helpers of the drawing modes' strokes and hatch fills: the order in which an arc passes two of its
// points, and the range records by which a scan-line fill sorts the curves of an outline (the window sort
// of the surface strips uses the same order of records by their second word).
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"

class KgeoArc;
class Kg3Curve;
class Kg3CurveList;
class KpatPolygon;

// Swaps p and q when q comes first as the arc is followed from its start in its own direction. Angles are
// compared within 0.01 degree; a point at the start angle always comes first.
void KpatArcStrokePoints(const KgeoArc& arc, KgeoPoint& p, KgeoPoint& q);

// The polygon's outline, rounded corners as their tangent arcs and arcs as monotone pieces, appended to the
// list as region curves tagged `number`; answers the curves appended. An outline that gives a single
// segment gets that segment back in the other direction as well, so that it closes. `ignored` is unused.
int KpatTangentElements(const KpatPolygon& polygon, Kg3CurveList& list, int ignored, int number);

// The ranges of one curve: the primary range (x for axis 1, y for axis 0) and the secondary range, each
// from the smaller to the larger end coordinate, and the curve. Arcs are expected as monotone pieces.
struct KpatSegmentRange {
    std::int32_t primaryLow = 0;
    std::int32_t primaryHigh = 0;
    std::int32_t secondaryLow = 0;
    std::int32_t secondaryHigh = 0;
    const Kg3Curve* curve = nullptr;
};

// One record per curve of the list, in list order, into room the caller provides (list.Count() records);
// answers the number written.
int KpatBoxOfSegments(KpatSegmentRange* records, const Kg3CurveList& list, int axis);
// qsort order of range records by their second word, ascending: -1, 0 or 1.
int KpatCompareSecondInt(const void* a, const void* b);
