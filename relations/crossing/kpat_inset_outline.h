// The inset outline of a board polygon for the crossing tests: the outline moved inwards by twice the
// integer tolerance, so that a figure that only touches the polygon within the tolerance does not cross
// it; the polygon's pen width is carried into the roundings of its convex corners. The crossing test
// tests the resulting vertex list (with its widths) against the other figure.
#pragma once

#include <vector>

#include "pattern/kpat_vertex.h"

class KpatPolygon;

// Appends the inset records of a clockwise polygon to out (as many as its corners, caps and joining arcs
// need); nothing for a polygon without records.
void KpatInsetVertexList(const KpatPolygon& clockwise, std::vector<KpatVertex>& out);
