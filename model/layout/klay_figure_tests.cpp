// Figure relations of the layout model: see klay_figure_tests.h.
#include "model/layout/klay_figure_tests.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_polygon.h"

int KlayFigureContains(const KgeoFigure& container, const KgeoFigure& figure)
{
    switch (container.TypeCode()) {
    case KgeoTypeCircle:
        return KgeoCircleContains(static_cast<const KgeoCircle&>(container), figure);
    case KgeoTypeBox:
        return KgeoBoxContains(static_cast<const KgeoBox&>(container), figure);
    case KgeoTypePolygon:
        return KgeoPolygonContains(static_cast<const KgeoPolygon&>(container), figure);
    default:
        return 0;
    }
}

int KlayFigureHasPoint(const KgeoFigure& figure, const KgeoPoint& point)
{
    return figure.DistanceToPoint(point) <= 0 ? 1 : 0;
}
