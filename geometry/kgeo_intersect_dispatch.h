// KgeoIntersects: whether any two figures touch or overlap (1) or not (0), by the two type codes. A switch
// on the second figure's code picks a per-kind function (KgeoIntersects<Kind>Any, taking that figure and
// the other), which switches on the other figure's code and calls the leaf test of geometry/
// kgeo_intersects.h. Rectangles, ovals and donuts are reduced to polygons, oblongs and circles first;
// every other kind (dot, surface, window, the pattern figures, ...) takes part as its bounding box.
#pragma once

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoOval;
class KgeoPolygon;
class KgeoPolyline;
class KgeoRectangle;
class KgeoText;

int KgeoIntersects(const KgeoFigure& figure1, const KgeoFigure& figure2);

int KgeoIntersectsArcAny(const KgeoArc& arc, const KgeoFigure& other);
int KgeoIntersectsBoxAny(const KgeoBox& box, const KgeoFigure& other);
int KgeoIntersectsCircleAny(const KgeoCircle& circle, const KgeoFigure& other);
int KgeoIntersectsDonutAny(const KgeoDonut& donut, const KgeoFigure& other);
int KgeoIntersectsLineAny(const KgeoLine& line, const KgeoFigure& other);
int KgeoIntersectsTextAny(const KgeoText& text, const KgeoFigure& other);
int KgeoIntersectsOblongAny(const KgeoOblong& oblong, const KgeoFigure& other);
int KgeoIntersectsPolylineAny(const KgeoPolyline& polyline, const KgeoFigure& other);
int KgeoIntersectsPolygonAny(const KgeoPolygon& polygon, const KgeoFigure& other);
int KgeoIntersectsRectangleAny(const KgeoRectangle& rectangle, const KgeoFigure& other);
int KgeoIntersectsOvalAny(const KgeoOval& oval, const KgeoFigure& other);
