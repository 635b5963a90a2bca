// Containment tests: the leaves for circle, box and polygon containers, and the dispatchers that choose
// one by the contained figure's type code.
#include "geometry/kgeo_contains.h"

#include <algorithm>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_tolerance.h"
#include "relations/proximity/kpat_figure_contains.h"

int KgeoContainsLineEnds(const KgeoFigure& container, const KgeoLine& line)
{
    return container.ContainsPoint(line.start) && container.ContainsPoint(line.end) ? 1 : 0;
}

int KgeoContainsLinePoints(const KgeoFigure& container, const KgeoLine& line)
{
    const KgeoPoint ends[2] = {line.start, line.end};
    return container.ContainsPolyline(ends, 2);
}

int KgeoContainsPointList(const KgeoFigure& container, const KgeoPolyPoints& list)
{
    return container.ContainsPolyline(list.Points(), list.PointCount());
}

int KgeoContainsBoxCorners(const KgeoFigure& container, const KgeoBox& box)
{
    KgeoPoint corners[4];
    box.Corners(corners);
    return container.ContainsPolyline(corners, 4);
}

int KgeoContainsTextOutline(const KgeoFigure& container, const KgeoText& text)
{
    KgeoPolygon outline;
    if (!KgeoTextOutline(text, &outline))
        return 0;
    return container.ContainsPolyline(outline.Points(), outline.PointCount());
}

int KgeoBoxContainsBox(const KgeoBox& box, const KgeoBox& other)
{
    return box.ContainsBox(other);
}

int KgeoContainsBoundingBoxCorners(const KgeoFigure& container, const KgeoFigure& figure)
{
    KgeoBoxRep bounds;
    figure.BoundingBox(&bounds);
    return KgeoContainsBoxCorners(container, KgeoBox(bounds));
}

int KgeoCircleContainsCircle(const KgeoCircle& circle, const KgeoCircle& other)
{
    return static_cast<long double>(circle.radius) >= circle.centre.DistanceSqrt(other.centre) + other.radius ? 1 : 0;
}

int KgeoCircleContainsArc(const KgeoCircle& circle, const KgeoArc& arc)
{
    if (!circle.ContainsPoint(arc.start) || !circle.ContainsPoint(arc.end))
        return 0;
    KgeoPoint crossings[2];
    if (KgeoCrossPointsCircleArc(circle, arc, crossings) != 2)
        return 1;   // an arc without a direction vector (-1) is judged by its ends
    for (const KgeoPoint& x : crossings) {
        if (KgeoIsSamePoint(x, arc.start) || KgeoIsSamePoint(x, arc.end))
            return 1;
    }
    return 0;
}

namespace {

// An oblong lies in a container when the four corners of its covering rectangle do (the container's
// ContainsPolyline) and both end circles of radius width / 2 pass the container's circle test.
template <typename CircleTest>
int OblongInside(const KgeoFigure& container, const KgeoOblong& oblong, CircleTest endCircleInside)
{
    KgeoPoint corners[4];
    oblong.WideOutline(oblong.width, corners);
    if (!container.ContainsPolyline(corners, 4))
        return 0;
    const std::int32_t r = oblong.width / 2;
    return endCircleInside(KgeoCircle(oblong.start, r)) && endCircleInside(KgeoCircle(oblong.end, r)) ? 1 : 0;
}

}  // namespace

int KgeoCircleContainsOblong(const KgeoCircle& circle, const KgeoOblong& oblong)
{
    return OblongInside(circle, oblong, [&](const KgeoCircle& end) { return KgeoCircleContainsCircle(circle, end); });
}

int KgeoBoxContainsOblong(const KgeoBox& box, const KgeoOblong& oblong)
{
    return OblongInside(box, oblong, [&](const KgeoCircle& end) { return KpatFigureContainsBoundingBox(box, end); });
}

namespace {

// The edges of a closed outline in the visiting order of the containment tests: the closing edge from
// the last point to the first, then point i to point i + 1.
template <typename Visit>
bool EveryEdge(const KgeoPolyPoints& outline, Visit visit)
{
    const int n = outline.PointCount();
    const KgeoPoint* v = outline.Points();
    for (int i = 0; i < n; ++i) {
        if (!visit(KgeoLine(v[i == 0 ? n - 1 : i - 1], v[i])))
            return false;
    }
    return true;
}

}  // namespace

// A segment lies in the polygon when its ends do, it crosses no edge properly, and every piece between
// two touch points (where it meets the outline at an end of itself or of an edge) lies inside. The
// pieces are taken in their order along the segment, so that a piece outside between two touch points
// is found wherever the edges that make them lie in the outline.
int KgeoPolygonContainsLine(const KgeoPolygon& polygon, const KgeoLine& segment)
{
    if (!polygon.ContainsPoint(segment.start) || !polygon.ContainsPoint(segment.end))
        return 0;
    std::vector<KgeoPoint> touches;
    const bool crossesNoEdge = EveryEdge(polygon, [&](const KgeoLine& edge) {
        KgeoPoint x{0, 0};
        if (!KgeoCrossPointLineLine(segment, edge, &x))
            return true;
        if (!KgeoIsSamePoint(x, segment.start) && !KgeoIsSamePoint(x, segment.end) &&
            !KgeoIsSamePoint(x, edge.start) && !KgeoIsSamePoint(x, edge.end))
            return false;   // a proper crossing
        touches.push_back(x);
        return true;
    });
    if (!crossesNoEdge)
        return 0;
    const KgeoLineEqu line(segment.start, segment.end);
    auto along = [&line](const KgeoPoint& p) {
        return static_cast<double>(line.dx) * (static_cast<double>(p.x) - line.x0) +
               static_cast<double>(line.dy) * (static_cast<double>(p.y) - line.y0);
    };
    std::sort(touches.begin(), touches.end(),
              [&](const KgeoPoint& a, const KgeoPoint& b) { return along(a) < along(b); });
    for (std::size_t i = 1; i < touches.size(); ++i) {
        const KgeoPoint& a = touches[i - 1];
        const KgeoPoint& b = touches[i];
        const KgeoPoint mid{static_cast<std::int32_t>((std::int64_t{a.x} + b.x) >> 1),
                            static_cast<std::int32_t>((std::int64_t{a.y} + b.y) >> 1)};
        if (!polygon.ContainsPoint(mid))
            return 0;
    }
    return 1;
}

int KgeoPolygonContainsPolyline(const KgeoPolygon& polygon, const KgeoPolyPoints& polyline)
{
    const KgeoPoint* v = polyline.Points();
    for (int i = 1; i < polyline.PointCount(); ++i) {
        if (!KgeoPolygonContainsLine(polygon, KgeoLine(v[i - 1], v[i])))
            return 0;
    }
    return 1;
}

int KgeoPolygonContainsPolygon(const KgeoPolygon& polygon, const KgeoPolyPoints& other)
{
    return EveryEdge(other, [&](const KgeoLine& edge) { return KgeoPolygonContainsLine(polygon, edge) != 0; }) ? 1
                                                                                                               : 0;
}

int KgeoPolygonContainsBox(const KgeoPolygon& polygon, const KgeoBox& box)
{
    KgeoPoint c[4];
    box.Corners(c);
    for (int i = 0; i < 4; ++i) {
        if (!KgeoPolygonContainsLine(polygon, KgeoLine(c[(i + 3) % 4], c[i])))
            return 0;
    }
    return 1;
}

int KgeoPolygonContainsText(const KgeoPolygon& polygon, const KgeoText& text)
{
    KgeoPolygon outline;
    return KgeoTextOutline(text, &outline) ? KgeoPolygonContainsPolygon(polygon, outline) : 0;
}

int KgeoPolygonContainsCircle(const KgeoPolygon& polygon, const KgeoCircle& circle)
{
    if (!polygon.ContainsPoint(circle.centre))
        return 0;
    return EveryEdge(polygon, [&](const KgeoLine& edge) { return edge.DistanceToPoint(circle.centre) >= circle.radius; })
               ? 1
               : 0;
}

int KgeoPolygonContainsOblong(const KgeoPolygon& polygon, const KgeoOblong& oblong)
{
    KgeoPoint c[4];
    oblong.WideOutline(oblong.width, c);
    if (!KgeoPolygonContainsLine(polygon, KgeoLine(c[0], c[1])) || !KgeoPolygonContainsLine(polygon, KgeoLine(c[2], c[3])))
        return 0;
    const std::int32_t r = oblong.width / 2;
    return KgeoPolygonContainsCircle(polygon, KgeoCircle(oblong.start, r)) &&
                   KgeoPolygonContainsCircle(polygon, KgeoCircle(oblong.end, r))
               ? 1
               : 0;
}

int KgeoPolygonContainsArc(const KgeoPolygon& polygon, const KgeoArc& arc)
{
    KgeoBoxRep bounds;
    arc.BoundingBox(&bounds);
    if (!polygon.ContainsPoint(arc.start) || !polygon.ContainsPoint(arc.end) || !polygon.ContainsPoint(bounds.Centre()))
        return 0;
    const KgeoPoint c = arc.Centre();
    return EveryEdge(polygon, [&](const KgeoLine& edge) {
               KgeoPoint crossings[2];
               const int n = KgeoCrossPointsSegmentArc(edge.start, edge.end, arc, crossings);
               for (int i = 0; i < n; ++i) {
                   const KgeoPoint& x = crossings[i];
                   if (KgeoIsSamePoint(x, arc.start) || KgeoIsSamePoint(x, arc.end) || KgeoIsSamePoint(x, edge.start) ||
                       KgeoIsSamePoint(x, edge.end))
                       continue;
                   if (KgeoLineEqu(edge.start, edge.end).SegmentDistanceRounded(c) != arc.radius)
                       return false;   // a real crossing; an equal distance is a tangential touch
               }
               return true;
           })
               ? 1
               : 0;
}
