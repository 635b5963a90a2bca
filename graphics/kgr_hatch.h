// Scan-line hatching of rings in a rotated frame, and the outline simplification the hatches use.
//
// The rings are in the hatch frame (the device turned by minus the hatch angle). For scan lines from the
// lowest point of the rings upwards, every pitch pixels and inside the device's hatch scan range, the
// crossings of all rings are collected (a vertex on the scan line counts once where the outline passes
// through it, not where it only touches it), sorted and paired, so that holes stay empty; each pair is
// turned back into the device frame as a segment. No crossing is dropped, however many a line has.
#pragma once

#include <vector>

#include "foundation/kgeo_point.h"

struct KgrHatchSegment {
    KgeoPoint a, b;
};

// Each ring ends with its closing point (equal to its first). Segments are appended to out, their ends
// rounded and clamped to +-20000.
void KgrHatchRings(const std::vector<std::vector<KgeoPoint>>& rings, double c, double s, int pitch, int scanLow,
                   int scanHigh, std::vector<KgrHatchSegment>& out);
// Drops middle points of runs on one x or one y, then points within 1 unit of the last kept one, until
// nothing changes; answers the new count.
int KgrSimplifyOutline(KgeoPoint* points, int count);
