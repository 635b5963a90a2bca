// The tool outline of a board polygon or surface as a figure: the outline a round tool as wide as the pen
// width exposes inside it (KpatDsmBase::DrawPolygonWithArcs on a temporary mode with its batch open, read
// back from the vertex scratch). A surface's outline and every window are turned each on its own.
#pragma once

#include <memory>

class KpatPolygon;
class KpatSurface;

// A copy repaired with the duplicate, collinear and orientation repairs, turned into its tool outline:
// a new polygon of pen width 0, or null when the polygon has NoPenOutline or no pen width, or nothing
// comes out.
std::unique_ptr<KpatPolygon> KpatToolOutlinePolygon(const KpatPolygon& polygon, int option);
// The outline's and each window's tool outline (windows that give nothing are left out); null when the
// outline gives nothing or the surface has no pen.
std::unique_ptr<KpatSurface> KpatToolOutlineSurface(const KpatSurface& surface, int option);
