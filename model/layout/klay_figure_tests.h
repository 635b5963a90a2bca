// The two figure relations that the layout model asks of its shapes and primitives: whether one figure
// contains another (hit tests of pads and placements against a selection figure) and whether a point lies
// on or in a figure. Both are the proximity library's (KpatFigureContains, KpatDotDistance).
#pragma once

#include "foundation/kgeo_point.h"

class KgeoFigure;

// 1 when `container` contains `figure`, else 0.
int KlayFigureContains(const KgeoFigure& container, const KgeoFigure& figure);
// 1 when the point touches the figure: its distance to the figure is below 1 (an answer of -1 for a figure
// that cannot be measured counts as no touch).
int KlayFigureHasPoint(const KgeoFigure& figure, const KgeoPoint& point);
