// Containment of one figure in a circle, a box or a polygon. The three dispatchers choose a leaf test by
// the contained figure's type code; kinds without a test of their own are judged by their bounding box.
// Containment is closed: touching the container's boundary from inside counts as contained unless a test
// says otherwise. Every test answers 1 or 0 and posts nothing.
#pragma once

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoPolygon;
class KgeoPolyPoints;
class KgeoText;

// Dispatchers (container, contained figure).
int KgeoCircleContains(const KgeoCircle& circle, const KgeoFigure& figure);
int KgeoBoxContains(const KgeoBox& box, const KgeoFigure& figure);
int KgeoPolygonContains(const KgeoPolygon& polygon, const KgeoFigure& figure);

// Generic leaves through the container's slots.
int KgeoContainsLineEnds(const KgeoFigure& container, const KgeoLine& line);       // ContainsPoint of both ends
int KgeoContainsLinePoints(const KgeoFigure& container, const KgeoLine& line);     // ContainsPolyline of both
int KgeoContainsPointList(const KgeoFigure& container, const KgeoPolyPoints& list);
int KgeoContainsBoxCorners(const KgeoFigure& container, const KgeoBox& box);
int KgeoContainsTextOutline(const KgeoFigure& container, const KgeoText& text);    // 0 without outline
int KgeoBoxContainsBox(const KgeoBox& box, const KgeoBox& other);                  // widened by the tolerance
// The four corners of the figure's bounding box through the container's ContainsPolyline.
int KgeoContainsBoundingBoxCorners(const KgeoFigure& container, const KgeoFigure& figure);

// Circle containers.
int KgeoCircleContainsCircle(const KgeoCircle& circle, const KgeoCircle& other);   // a donut by its outer radius
int KgeoCircleContainsArc(const KgeoCircle& circle, const KgeoArc& arc);
int KgeoCircleContainsOblong(const KgeoCircle& circle, const KgeoOblong& oblong);

// Box containers.
int KgeoBoxContainsOblong(const KgeoBox& box, const KgeoOblong& oblong);

// Polygon containers.
int KgeoPolygonContainsLine(const KgeoPolygon& polygon, const KgeoLine& segment);
int KgeoPolygonContainsPolyline(const KgeoPolygon& polygon, const KgeoPolyPoints& polyline);
int KgeoPolygonContainsPolygon(const KgeoPolygon& polygon, const KgeoPolyPoints& other);
int KgeoPolygonContainsBox(const KgeoPolygon& polygon, const KgeoBox& box);
int KgeoPolygonContainsText(const KgeoPolygon& polygon, const KgeoText& text);
int KgeoPolygonContainsCircle(const KgeoPolygon& polygon, const KgeoCircle& circle);
int KgeoPolygonContainsOblong(const KgeoPolygon& polygon, const KgeoOblong& oblong);
int KgeoPolygonContainsArc(const KgeoPolygon& polygon, const KgeoArc& arc);
