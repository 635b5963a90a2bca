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

// The points of an arc element walked in world units (the radius mapped for the step count).
void KgrDevice::WalkWorldArc(const KgeoArc& arc, std::vector<KgeoPoint>& out)
{
    const int radiusInWorld = radiusInWorld_;
    radiusInWorld_ = 1;
    ArcRecordToPointsUnique(KgrArc(arc, 1, coordinateShift_), out);
    radiusInWorld_ = radiusInWorld;
}

std::unique_ptr<KgeoPolyline> KgrDevice::FlattenPatternPolyline(const KgeoFigure& polyline, int draw)
{
    std::vector<KgeoPoint> points, walk;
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
            if (arc->radius > worldLengths_[0] && KgeoBox(box).Overlaps(visibleBox_)) {
                WalkWorldArc(*arc, walk);
                if (SquaredGap(walk.back(), arc->start) < SquaredGap(walk.front(), arc->start))
                    points.insert(points.end(), walk.rbegin(), walk.rend());
                else
                    points.insert(points.end(), walk.begin(), walk.end());
            } else {
                points.push_back(arc->start);
                points.push_back(arc->end);
            }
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
    std::vector<KgeoPoint> points, walk;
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
            const bool visible = TransformDepth() > 1 || KgeoBox(box).Overlaps(visibleBox_);
            if (arc->radius > worldLengths_[0] && visible) {
                WalkWorldArc(*arc, walk);
                if (arc->flags & KgeoArc::Clockwise)
                    points.insert(points.end(), walk.rbegin(), walk.rend());
                else
                    points.insert(points.end(), walk.begin(), walk.end());
            } else {
                points.push_back(arc->start);
                points.push_back(arc->end);
            }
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
