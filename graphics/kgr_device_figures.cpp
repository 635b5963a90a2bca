// The device's figure operations: figures and world shapes decomposed into primitives. Figures' points are
// mapped (consecutive duplicates dropped) into the device's scratch and drawn as points, a polyline or a
// polygon; world boxes, lines, dots, arcs and circles become display records that the record operations
// map themselves. Every operation brackets itself in a batch.
#include <algorithm>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "graphics/kgr_batch.h"


int KgrDevice::MapIntoFigurePoints(const KgeoPoint* points, int count)
{
    count = std::max(count, 0);
    if (figurePoints_.size() < static_cast<std::size_t>(count) + 2)
        figurePoints_.resize(static_cast<std::size_t>(count) + 2);
    return MapPointsDedup(figurePoints_.data(), points, count);
}

void KgrDevice::DrawFigurePoints(const KgeoFigure& figure)
{
    KgrBatch batch(this);
    const int m = MapIntoFigurePoints(figure.Points(), figure.PointCount());
    DrawPoints(figurePoints_.data(), m);
}

void KgrDevice::DrawFigurePolyline(const KgeoFigure& figure)
{
    KgrBatch batch(this);
    const int m = MapIntoFigurePoints(figure.Points(), figure.PointCount());
    if (m == 1)
        figurePoints_[1] = figurePoints_[0];   // all points coincide: a line of two equal points
    DrawPolyline(figurePoints_.data(), std::max(m, 2));
}

void KgrDevice::DrawFigurePolygon(const KgeoFigure& figure)
{
    KgrBatch batch(this);
    const int m = MapIntoFigurePoints(figure.Points(), figure.PointCount());
    DrawPolygon(figurePoints_.data(), m);
}

void KgrDevice::DrawWorldPolyline(const KgeoPoint* points, int count)
{
    KgrBatch batch(this);
    const int m = MapIntoFigurePoints(points, count);
    DrawPolyline(figurePoints_.data(), m);
}

void KgrDevice::DrawWorldBox(const KgeoBox& box)
{
    KgrBatch batch(this);
    DrawBoxRecord(KgrBox(box, coordinateShift_));
}

void KgrDevice::DrawWorldLineFigure(const KgeoLine& line)
{
    DrawWorldLine(line.start, line.end);
}

void KgrDevice::DrawWorldLine(const KgeoPoint& a, const KgeoPoint& b)
{
    KgrBatch batch(this);
    DrawLineRecord(KgrLine(a, b));
}

void KgrDevice::DrawWorldDot(const KgeoPoint& p)
{
    KgrBatch batch(this);
    DrawDotRecord(KgrDot(p, coordinateShift_));
}

int KgrDevice::DrawWorldArc(const KgeoArc& arc)
{
    BeginBatch();
    DrawArcRecord(KgrArc(arc, 0, coordinateShift_));
    return EndBatch();
}

int KgrDevice::DrawWorldCircle(const KgeoCircle& circle)
{
    BeginBatch();
    DrawCircleRecord(KgrCircle(circle, coordinateShift_));
    return EndBatch();
}

int KgrDevice::DrawMarkerAt(const KgeoPoint& world)
{
    BeginBatch();
    DrawMarker(MapPointUnclamped(world));
    return EndBatch();
}

int KgrDevice::DrawMarkersAt(const KgeoPoint* world, int count)
{
    BeginBatch();
    for (int i = 0; i < count; ++i)
        DrawMarker(MapPointUnclamped(world[i]));
    return EndBatch();
}
