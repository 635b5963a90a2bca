// Clipping against a box: the crossings of a segment with the box's border (for the clippers of wide
// polylines) and the clipping of a closed polygon (for the compact lists of very large areas). Crossings:
// the edges are tried in the order top, bottom, left, right, each crossing rounded to the grid; a crossing
// at a corner, found on two edges, counts once. Two crossings come nearer to the segment's first point first.
#pragma once

#include <vector>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_box_rep.h"

// The number of distinct crossings (0, 1 or 2) written to out.
int KgrClipLineToBox(const KgeoPoint& a, const KgeoPoint& b, const KgeoBoxRep& box, KgeoPoint out[2]);

// Clips a closed device polygon to a box: the result coincides with the polygon inside the box and runs
// along the box's border outside it, so that filling it fills exactly the visible part. The polygon is
// closed first (its first point appended when the last differs); consecutive equal points are dropped.
// The result replaces the first `count` points of `points`; answers its count.
int KgrClipPolygonToBox(std::vector<KgeoPoint>& points, int count, const KgeoBox& box);
