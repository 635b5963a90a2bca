// Crossings of a segment with the border of a box, for the clippers of wide polylines: the edges are tried
// in the order top, bottom, left, right, each crossing rounded to the grid; a crossing at a corner, found
// on two edges, counts once. Two crossings come nearer to the segment's first point first.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

// The number of distinct crossings (0, 1 or 2) written to out.
int KgrClipLineToBox(const KgeoPoint& a, const KgeoPoint& b, const KgeoBoxRep& box, KgeoPoint out[2]);
