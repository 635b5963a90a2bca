// Pieces of a picked figure that the "another" walk offers: the centre line of a line-like figure, the
// element of a wide polyline nearest to a point and the piece of a surface's outline (its outer outline
// or one of its windows) nearest to a point. Each answer is a new board polyline that the caller owns,
// or null when the figure has no such piece.
#pragma once

#include "foundation/kgeo_point.h"

#include <memory>

class KgeoFigure;
class KpatPolyline;

// Oblong: its centre segment; oval: the polyline of its records; board polyline: a copy. Widths 0.
std::unique_ptr<KpatPolyline> KhbvCentreLinePolyline(const KgeoFigure* figure);
// The line or arc element of a board polyline nearest to the point (the earlier of equal ones); null
// for other figures and for a polyline of at most one element (it is that element already).
std::unique_ptr<KpatPolyline> KhbvNearestPolylineElement(const KgeoFigure& figure, const KgeoPoint& point);
// The outer outline or window of a surface or mesh plane nearest to the point (the earlier of equal
// ones); null for other figures.
std::unique_ptr<KpatPolyline> KhbvNearestSurfaceOutline(const KgeoFigure& figure, const KgeoPoint& point);
