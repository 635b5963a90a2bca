// The pen outline of a board polygon: the area that the polygon covers when its outline is drawn with a
// round pen of its pen width, i.e. the outline grown by half the pen width ((w + 1) >> 1) with round
// corners, as one polygon. Built by the region engine's swept borders.
#pragma once

#include <memory>

class KpatPolygon;

// The grown outline (the outer loop of the result); null for a polygon without pen width or records, or
// when the engine gives nothing.
std::unique_ptr<KpatPolygon> KpatPolygonPenOutline(const KpatPolygon& polygon);
// The area of the polygon grown (grow set) or shrunk by a distance with round corners; the polygon's own
// area for distance 0, 0 when nothing remains.
double KpatOffsetArea(const KpatPolygon& polygon, int distance, bool grow);
