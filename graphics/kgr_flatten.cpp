// Board polylines and polygons with arcs (pattern figures of vertex records) as plain point lists: arcs
// larger than two pixels and in view are walked at the device's circle precision, smaller or hidden ones
// become their chords. The list is drawn at once (as a polyline, or as a polygon with the fill pattern) or
// returned as a new figure in world units.
#include <memory>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "graphics/kgr_device.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

double SquaredGap(const KgeoPoint& a, const KgeoPoint& b)
{
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// Appends an arc element: walked in world units (the radius mapped for the step count) when it is larger
// than two pixels and visible, else its chord. The walk runs counter-clockwise; `reversed` decides from
// the walk whether it is appended backwards.
template <typename Reversed>
void KgrDevice::AppendArcElement(const KgeoArc& arc, bool visible, Reversed reversed, std::vector<KgeoPoint>& points)
{
    if (arc.radius <= worldLengths_[0] || !visible) {
        points.push_back(arc.start);
        points.push_back(arc.end);
        return;
    }
    std::vector<KgeoPoint> walk;
    const int radiusInWorld = radiusInWorld_;
    radiusInWorld_ = 1;
    ArcRecordToPointsUnique(KgrArc(arc, 1, coordinateShift_), walk, true);
    radiusInWorld_ = radiusInWorld;
    if (reversed(walk))
        points.insert(points.end(), walk.rbegin(), walk.rend());
    else
        points.insert(points.end(), walk.begin(), walk.end());
}

std::unique_ptr<KgeoPolyline> KgrDevice::FlattenPatternPolyline(const KgeoFigure& polyline, int draw)
{
    std::vector<KgeoPoint> points;
    for (KpatVertexItr it(polyline); it.IsValid(); it.Next()) {
        const KgeoFigure* element = it.Current();
        if (element == nullptr)
            break;
        if (element->TypeCode() == KgeoTypeLine) {
            const auto* line = static_cast<const KgeoLine*>(element);
            points.push_back(line->start);
            points.push_back(line->end);
        } else if (element->TypeCode() == KgeoTypeArc) {
            const auto* arc = static_cast<const KgeoArc*>(element);
            KgeoBoxRep box;
            arc->BoundingBox(&box);
            // Backwards when the walk ends nearer to the arc's start than it begins.
            AppendArcElement(*arc, KgeoBox(box).Overlaps(visibleBox_) != 0,
                             [arc](const std::vector<KgeoPoint>& walk) {
                                 return SquaredGap(walk.back(), arc->start) < SquaredGap(walk.front(), arc->start);
                             },
                             points);
        }
    }
    if (!draw)
        return std::make_unique<KgeoPolyline>(points.data(), static_cast<int>(points.size()));
    BeginBatch();
    const int m = MapIntoFigurePoints(points.data(), static_cast<int>(points.size()));
    if (m == 1)
        figurePoints_[1] = figurePoints_[0];
    if (m > 0)
        DrawPolyline(figurePoints_.data(), m < 2 ? 2 : m);
    EndBatch();
    return nullptr;
}

std::unique_ptr<KgeoPolygon> KgrDevice::FlattenPatternPolygon(const KpatPolygon& polygon, int draw)
{
    std::vector<KgeoPoint> points;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* element = it.Current();
        if (element == nullptr)
            break;
        if (element->TypeCode() == KgeoTypeLine) {
            const auto* line = static_cast<const KgeoLine*>(element);
            if (points.empty() || !(points.back() == line->start))
                points.push_back(line->start);
        } else if (element->TypeCode() == KgeoTypeArc) {
            const auto* arc = static_cast<const KgeoArc*>(element);
            KgeoBoxRep box;
            arc->BoundingBox(&box);
            // Backwards for a clockwise arc; a deeper transform stack skips the visibility test.
            AppendArcElement(*arc, TransformDepth() > 1 || KgeoBox(box).Overlaps(visibleBox_),
                             [arc](const std::vector<KgeoPoint>&) { return (arc->flags & KgeoArc::Clockwise) != 0; },
                             points);
        }
    }
    if (!points.empty() && !(points.back() == points.front()))
        points.push_back(points.front());
    if (!draw)
        return std::make_unique<KgeoPolygon>(points.data(), static_cast<int>(points.size()));
    BeginBatch();
    const int m = MapIntoFigurePoints(points.data(), static_cast<int>(points.size()));
    DrawPolygon(figurePoints_.data(), m);
    EndBatch();
    return nullptr;
}
