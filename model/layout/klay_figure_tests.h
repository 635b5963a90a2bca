// The two figure relations that the layout model asks of its shapes and primitives: whether one figure
// contains another (hit tests of pads and placements against a selection figure) and whether a point lies
// on or in a figure. They stand for the proximity library's double dispatch until it answers every pair of
// figure kinds; until then containers other than circles, boxes and plain polygons contain nothing.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoFigure;

// 1 when `container` contains `figure`, else 0.
int KlayFigureContains(const KgeoFigure& container, const KgeoFigure& figure);
// 1 when the point's distance to the figure is 0 or less.
int KlayFigureHasPoint(const KgeoFigure& figure, const KgeoPoint& point);
