// Touch tests against board polylines: chains of wide elements (board arcs, board lines, fillets), each of
// its own width. A test compares bounding boxes first (disjoint: 0, crossing shape: 1), then walks the
// polyline's wide elements and stops at the first that touches. With flag nibble 1 equal to 1 the
// polyline has square ends: a horizontal or vertical line element is taken as its box (width included).
// A fillet element is outlined only when a cheap distance test admits it. Operations whose name ends in
// Elements, and KpatTouchPatPolylineVertices, skip the box test. All answer 1 or 0 and post nothing.
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "pattern/kpat_vertex.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoLine;
class KgeoOblong;
class KgeoPolygon;
class KgeoPolyline;
class KgeoText;
class KpatLine;
class KpatPolygon;
class KpatPolyline;
class KpatSurface;

int KpatTouchLinePatPolylineElements(const KgeoLine& line, const KpatPolyline& polyline);
int KpatTouchLinePatPolyline(const KgeoLine& line, const KpatPolyline& polyline);
int KpatTouchPatPolylineLine(const KpatPolyline& polyline, const KgeoLine& line);
int KpatTouchArcPatPolylineElements(const KgeoArc& arc, const KpatPolyline& polyline);
int KpatTouchArcPatPolyline(const KgeoArc& arc, const KpatPolyline& polyline);
int KpatTouchPatPolylineArc(const KpatPolyline& polyline, const KgeoArc& arc);
int KpatTouchBoxPatPolylineElements(const KgeoBox& box, const KpatPolyline& polyline);
int KpatTouchBoxPatPolyline(const KgeoBox& box, const KpatPolyline& polyline);
int KpatTouchPatPolylineBox(const KpatPolyline& polyline, const KgeoBox& box);
int KpatTouchPolylinePatPolyline(const KgeoPolyline& plain, const KpatPolyline& polyline);
int KpatTouchPatPolylinePolyline(const KpatPolyline& polyline, const KgeoPolyline& plain);
int KpatTouchPolygonPatPolyline(const KgeoPolygon& polygon, const KpatPolyline& polyline);
int KpatCrossesReversed(const KpatPolyline& polyline, const KgeoPolygon& polygon);
int KpatTouchTextPatPolyline(const KgeoText& text, const KpatPolyline& polyline);
int KpatTouchPatPolylineText(const KpatPolyline& polyline, const KgeoText& text);
int KpatTouchCirclePatPolyline(const KgeoCircle& circle, const KpatPolyline& polyline);
int KpatTouchPatPolylineCircle(const KpatPolyline& polyline, const KgeoCircle& circle);
int KpatTouchOblongPatPolyline(const KgeoOblong& oblong, const KpatPolyline& polyline);
int KpatTouchPatPolylineOblong(const KpatPolyline& polyline, const KgeoOblong& oblong);
int KpatTouchWideLinePatPolyline(const KpatLine& line, const KpatPolyline& polyline);
int KpatTouchPatPolylineWideLine(const KpatPolyline& polyline, const KpatLine& line);
int KpatTouchPatPolylineVertices(const KpatPolyline& polyline, const KpatVertex* records, int count,
                                 const KgeoBoxRep& polylineBox, const KgeoBoxRep& recordsBox);
int KpatTouchPatPolylineOutline(const KpatPolyline& polyline, const KpatVertex* records, int count);
int KpatTouchPatPolylinePatPolygon(const KpatPolyline& polyline, const KpatPolygon& polygon);
int KpatTouchPatPolygonPatPolyline(const KpatPolygon& polygon, const KpatPolyline& polyline);
int KpatTouchPatPolylines(const KpatPolyline& p1, const KpatPolyline& p2);
int KpatTouchPatPolylineSurface(const KpatPolyline& polyline, const KpatSurface& surface);

// 1 when the polyline's line elements have square ends (flag nibble 1 equal to 1).
bool KpatPolylineHasSquareEnds(const KpatPolyline& polyline);
