// The containment dispatchers: the contained figure's type code chooses the leaf test.
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "relations/proximity/kpat_figure_contains.h"

namespace {

// Builds the rectangle's four corners into a polygon so the point-list and polygon tests can take
// it, as a rectangle has no leaf test of its own. The result is a temporary that lives until the
// calling return statement has finished, which is long enough for the tests that take it by
// reference.
KgeoPolygon CornersOf(const KgeoRectangle& rectangle)
{
    KgeoPoint corners[4];
    rectangle.Corners(corners);
    return KgeoPolygon(corners, 4);
}

// The oval's equivalent oblong handed to a test; 0 for a degenerate oval.
template <typename Test>
int WithOblong(const KgeoFigure& figure, Test test)
{
    KgeoOblong oblong;
    // The cast is unchecked, so callers may come here only under KgeoTypeOval. When ToOblong
    // fails, the test is not run and the oval counts as not contained.
    return static_cast<const KgeoOval&>(figure).ToOblong(&oblong) ? test(oblong) : 0;
}

// Serves the default branches that need a whole box; the circle dispatcher uses
// KgeoContainsBoundingBoxCorners instead.
KgeoBox BoundsOf(const KgeoFigure& figure)
{
    KgeoBoxRep bounds;
    figure.BoundingBox(&bounds);
    return KgeoBox(bounds);
}

}  // namespace

// Each cast relies on the type code naming the figure's real class, so a new code must be listed
// only beside a class that the cast fits.
int KgeoCircleContains(const KgeoCircle& circle, const KgeoFigure& figure)
{
    switch (figure.TypeCode()) {
    case KgeoTypeArc: return KgeoCircleContainsArc(circle, static_cast<const KgeoArc&>(figure));
    case KgeoTypeBox: return KgeoContainsBoxCorners(circle, static_cast<const KgeoBox&>(figure));
    case KgeoTypeCircle:
    case KgeoTypeDonut: return KgeoCircleContainsCircle(circle, static_cast<const KgeoCircle&>(figure));
    case KgeoTypeLine: return KgeoContainsLinePoints(circle, static_cast<const KgeoLine&>(figure));
    case KgeoTypeText: return KgeoContainsTextOutline(circle, static_cast<const KgeoText&>(figure));
    case KgeoTypeOblong: return KgeoCircleContainsOblong(circle, static_cast<const KgeoOblong&>(figure));
    case KgeoTypePolyline:
    // A disc is convex: when all vertices lie in it, so do the edges between them and the area
    // they enclose. Polyline and polygon can therefore share one vertex test, and a rectangle can
    // join them through its corners.
    case KgeoTypePolygon: return KgeoContainsPointList(circle, static_cast<const KgeoPolyPoints&>(figure));
    case KgeoTypeRectangle: return KgeoContainsPointList(circle, CornersOf(static_cast<const KgeoRectangle&>(figure)));
    case KgeoTypeOval:
        return WithOblong(figure, [&](const KgeoOblong& o) { return KgeoCircleContainsOblong(circle, o); });
    // This is stricter than the figure itself may need, since a box corner can stick out of the
    // circle while the figure inside the box does not.
    default: return KgeoContainsBoundingBoxCorners(circle, figure);
    }
}

int KgeoBoxContains(const KgeoBox& box, const KgeoFigure& figure)
{
    switch (figure.TypeCode()) {
    case KgeoTypeArc:
    case KgeoTypeCircle:
    // For an upright box, holding a figure and holding its bounding box are the same question, so
    // the round kinds need no curve test here.
    case KgeoTypeDonut: return KpatFigureContainsBoundingBox(box, figure);
    case KgeoTypeBox: return KgeoBoxContainsBox(box, static_cast<const KgeoBox&>(figure));
    case KgeoTypeLine: return KgeoContainsLineEnds(box, static_cast<const KgeoLine&>(figure));
    case KgeoTypeText: return KgeoContainsTextOutline(box, static_cast<const KgeoText&>(figure));
    case KgeoTypeOblong: return KgeoBoxContainsOblong(box, static_cast<const KgeoOblong&>(figure));
    case KgeoTypePolyline:
    case KgeoTypePolygon: return KgeoContainsPointList(box, static_cast<const KgeoPolyPoints&>(figure));
    case KgeoTypeRectangle: return KgeoContainsPointList(box, CornersOf(static_cast<const KgeoRectangle&>(figure)));
    case KgeoTypeOval: return WithOblong(figure, [&](const KgeoOblong& o) { return KgeoBoxContainsOblong(box, o); });
    // Unlike the KgeoTypeBox case, this asks the box's own ContainsBox and does not pass through
    // KgeoBoxContainsBox with its widening.
    default: return box.ContainsBox(BoundsOf(figure));
    }
}

// A polygon may be concave, so an edge can leave it although both ends are inside. That is why
// lines, polylines and polygons get tests of their own here instead of the shared vertex test used
// for circles and boxes.
int KgeoPolygonContains(const KgeoPolygon& polygon, const KgeoFigure& figure)
{
    switch (figure.TypeCode()) {
    case KgeoTypeArc: return KgeoPolygonContainsArc(polygon, static_cast<const KgeoArc&>(figure));
    case KgeoTypeBox: return KgeoPolygonContainsBox(polygon, static_cast<const KgeoBox&>(figure));
    case KgeoTypeCircle:
    case KgeoTypeDonut: return KgeoPolygonContainsCircle(polygon, static_cast<const KgeoCircle&>(figure));
    case KgeoTypeLine: return KgeoPolygonContainsLine(polygon, static_cast<const KgeoLine&>(figure));
    case KgeoTypeText: return KgeoPolygonContainsText(polygon, static_cast<const KgeoText&>(figure));
    case KgeoTypeOblong: return KgeoPolygonContainsOblong(polygon, static_cast<const KgeoOblong&>(figure));
    case KgeoTypePolyline: return KgeoPolygonContainsPolyline(polygon, static_cast<const KgeoPolyPoints&>(figure));
    case KgeoTypePolygon: return KgeoPolygonContainsPolygon(polygon, static_cast<const KgeoPolyPoints&>(figure));
    case KgeoTypeRectangle:
        // The rectangle is tested as a closed four-point polygon, not as a polyline, so it follows
        // the same rules as KgeoTypePolygon.
        return KgeoPolygonContainsPolygon(polygon, CornersOf(static_cast<const KgeoRectangle&>(figure)));
    case KgeoTypeOval:
        return WithOblong(figure, [&](const KgeoOblong& o) { return KgeoPolygonContainsOblong(polygon, o); });
    default: return KgeoPolygonContainsBox(polygon, BoundsOf(figure));
    }
}
