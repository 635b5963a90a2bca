// Containment of one figure in another: KpatFigureContains(A, B) answers 1 when every point of B lies in
// A, else 0. Figures are closed point sets; boxes, circles, donuts, oblongs, ovals, rectangles, polygons,
// square holes and surfaces are filled areas (a donut and a surface without their holes as containers; a
// contained donut by its outer circle, a contained surface by its outline); lines and arcs are their
// centre lines when thin and their wide bodies (round ends) when they have a width; a board polyline is
// the union of its wide elements; a text is its outline polygon. The slack follows the container's own
// point test (tol, the integer tolerance: a box and a board polygon accept points up to tol outside, a
// circle only points closer than its radius less tol).
//
// Dispatch: a first level on A's kind picks a container entry (converting rectangles, ovals, board
// rectangles, oblongs, square holes and donuts into a kind that is tested), and each container entry picks
// a leaf by B's kind (kpat_contains_dispatch.cpp; the table is data). A container kind without an entry
// contains nothing; a contained kind an entry does not know is tested by its bounding box. Nothing is
// posted. The generated outlines live in storage of each call, so containment never depends on the tests
// that ran before it.
#pragma once

#include "geometry/kgeo_box_rep.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoPolygon;
class KgeoPolyline;
class KgeoText;
class KpatArc;
class KpatLine;
class KpatPolygon;
class KpatPolyline;
class KpatSquareHole;
class KpatSurface;

// The rule of the containment table that decides (A, B) for their type codes: the legend name of the
// design ("bb", "g1" ... "y4", "O", "o1", "o2"), or null for a container kind that contains nothing.
const char* KpatContainsRule(int containerCode, int containedCode);

// The top entry and the entry for a board polygon as B.
int KpatFigureContains(const KgeoFigure& a, const KgeoFigure& b);
int KpatFigureContainsPolygon(const KgeoFigure& a, const KpatPolygon& b);

// Container entries, each choosing a leaf by B's kind.
int KpatBoxContains(const KgeoBox& box, const KgeoFigure& b);
int KpatCircleContains(const KgeoCircle& circle, const KgeoFigure& b);
int KpatGeoPolygonContains(const KgeoPolygon& polygon, const KgeoFigure& b);
int KpatPolygonContains(const KpatPolygon& polygon, const KgeoFigure& b);
int KpatSurfaceContains(const KpatSurface& surface, const KgeoFigure& b);
int KpatPolylineContains(const KpatPolyline& polyline, const KgeoFigure& b);
int KpatPatLineContains(const KpatLine& line, const KgeoFigure& b);
int KpatPatArcContains(const KpatArc& arc, const KgeoFigure& b);
int KpatOblongContains(const KgeoOblong& oblong, const KgeoFigure& b);
int KpatSquareHoleContains(const KpatSquareHole& hole, const KgeoFigure& b);
int KpatDonutContains(const KgeoDonut& donut, const KgeoFigure& b);

// B's bounding box inside the box widened by tol.
int KpatFigureContainsBoundingBox(const KgeoBox& box, const KgeoFigure& b);
// A's ContainsPoint accepts both end points of the line.
int KpatFigureContainsByGeometry(const KgeoFigure& a, const KgeoLine& b);

// Leaves with a box, circle or plain polygon container and a board figure inside.
int KpatBoxContainsPolygon(const KgeoBox& box, const KpatPolygon& p);
int KpatCircleContainsPatLine(const KgeoCircle& circle, const KpatLine& line);
int KpatCircleContainsPatArc(const KgeoCircle& circle, const KpatArc& arc);
int KpatCircleContainsPolygon(const KgeoCircle& circle, const KpatPolygon& p);
int KpatCircleContainsSquareHole(const KgeoCircle& circle, const KpatSquareHole& hole);
int KpatGeoPolygonContainsPatLine(const KgeoPolygon& g, const KpatLine& line);
int KpatGeoPolygonContainsPatArc(const KgeoPolygon& g, const KpatArc& arc);
int KpatGeoPolygonContainsPolygon(const KgeoPolygon& g, const KpatPolygon& p);

// ---- A board polygon as the container (its drawn outline: the pen outline when it has a pen width).
// The chain test: every segment of the point chain stays inside; n >= 1.
int KpatPolygonContainsPointChain(const KpatPolygon& p, const KgeoPoint* points, int n);
int KpatPolygonContainsBox(const KpatPolygon& p, const KgeoBox& box);
int KpatPolygonContainsLine(const KpatPolygon& p, const KgeoLine& line);
int KpatPolygonContainsGeoPolyline(const KpatPolygon& p, const KgeoPolyline& g);
int KpatPolygonContainsGeoPolygon(const KpatPolygon& p, const KgeoPolygon& g);
int KpatPolygonContainsText(const KpatPolygon& p, const KgeoText& text);
int KpatPolygonContainsOblong(const KpatPolygon& p, const KgeoOblong& oblong);
int KpatPolygonContainsSquareHole(const KpatPolygon& p, const KpatSquareHole& hole);
int KpatPolygonContainsPatLine(const KpatPolygon& p, const KpatLine& line);
int KpatPolygonContainsCircle(const KpatPolygon& p, const KgeoCircle& circle);   // a donut by its outer circle
int KpatPolygonContainsArc(const KpatPolygon& p, const KgeoArc& arc);
int KpatPolygonContainsPatArc(const KpatPolygon& p, const KpatArc& arc);
int KpatPolygonContainsPolygon(const KpatPolygon& p, const KpatPolygon& q);
// The edge step of the polygon-in-polygon test: no element of Q meets P's elements near the clip box
// other than at an end point of one of them.
int KpatPolygonContainsEdges(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& clip);

// Relations of two outline elements: 1 apart (or an arc only grazing), 2 meeting at an end point of one of
// them, 3 crossing.
int KpatLineLineRelation(const KgeoLine& l1, const KgeoLine& l2);
int KpatLineArcRelation(const KgeoLine& line, const KgeoArc& arc);
int KpatArcArcRelation(const KgeoArc& c1, const KgeoArc& c2);
// Position of a point on an arc: 0 outside the span, 1 the start, 2 the end, 4 strictly inside.
int KpatArcPointPosition(const KgeoArc& arc, const KgeoPoint& p);
// Position on the first arc in bits 0-3, on the second in bits 4-7 (0x44: strictly inside both).
int KpatArcCrossingCode(const KgeoArc& c1, const KgeoArc& c2, const KgeoPoint& p);
// The crossing points of B's and E's circles that lie in both spans (0, 1 or 2 with their codes), -1 for
// an arc without a centre vector.
int KpatArcArcCrossings(const KgeoArc& b, const KgeoArc& e, KgeoPoint points[2], int codes[2], const KgeoPoint& centreB);

// ---- A surface as the container: its pen outline contains B by the polygon tests, and no window crosses
// B (touching a window's rim is allowed).
int KpatSurfaceContainsLine(const KpatSurface& s, const KgeoLine& line);
int KpatSurfaceContainsBox(const KpatSurface& s, const KgeoBox& box);
int KpatSurfaceContainsCircle(const KpatSurface& s, const KgeoCircle& circle);
int KpatSurfaceContainsGeoPolyline(const KpatSurface& s, const KgeoPolyline& g);
int KpatSurfaceContainsGeoPolygon(const KpatSurface& s, const KgeoPolygon& g);
int KpatSurfaceContainsText(const KpatSurface& s, const KgeoText& text);
int KpatSurfaceContainsArc(const KpatSurface& s, const KgeoArc& arc);
int KpatSurfaceContainsOblong(const KpatSurface& s, const KgeoOblong& oblong);
int KpatSurfaceContainsPatLine(const KpatSurface& s, const KpatLine& line);
int KpatSurfaceContainsPatArc(const KpatSurface& s, const KpatArc& arc);
int KpatSurfaceContainsPolyline(const KpatSurface& s, const KpatPolyline& p);
int KpatSurfaceContainsPolygon(const KpatSurface& s, const KpatPolygon& p);
int KpatSurfaceContainsSurface(const KpatSurface& s, const KpatSurface& t);
int KpatSurfaceContainsSquareHole(const KpatSurface& s, const KpatSquareHole& hole);
// S contains the area of T; hasWindows set when T has windows of its own (a window of S inside one of T's
// windows then does not prevent containment).
int KpatSurfaceContainsArea(const KpatSurface& s, const KpatSurface& t, int hasWindows);
// A window of a container crosses X: a box made of the record against X first, then the window's outline.
int KpatBoxCrossesFigure(const KgeoBoxRep& record, const KgeoFigure& x);

// ---- A board polyline as the container: one of the surfaces of its outline contains B.
int KpatPolylineContainsBox(const KpatPolyline& p, const KgeoBox& box);
int KpatPolylineContainsCircle(const KpatPolyline& p, const KgeoCircle& circle);
int KpatPolylineContainsLine(const KpatPolyline& p, const KgeoLine& line);
int KpatPolylineContainsGeoPolyline(const KpatPolyline& p, const KgeoPolyline& g);
int KpatPolylineContainsGeoPolygon(const KpatPolyline& p, const KgeoPolygon& g);
int KpatPolylineContainsText(const KpatPolyline& p, const KgeoText& text);
int KpatPolylineContainsPatLine(const KpatPolyline& p, const KpatLine& line);
int KpatPolylineContainsArc(const KpatPolyline& p, const KgeoArc& arc);
int KpatPolylineContainsOblong(const KpatPolyline& p, const KgeoOblong& oblong);
int KpatPolylineContainsPolygon(const KpatPolyline& p, const KpatPolygon& q);
int KpatPolylineContainsSurface(const KpatPolyline& p, const KpatSurface& s);
int KpatPolylineContainsSquareHole(const KpatPolyline& p, const KpatSquareHole& hole);
int KpatPolylineContainsPatArc(const KpatPolyline& p, const KpatArc& arc);
int KpatPolylineContainsPolyline(const KpatPolyline& p, const KpatPolyline& q);

// ---- A board polyline as the contained figure: every wide element is contained.
int KpatCircleContainsPolyline(const KgeoCircle& circle, const KpatPolyline& p);
int KpatGeoPolygonContainsPolyline(const KgeoPolygon& g, const KpatPolyline& p);
int KpatPolygonContainsPolyline(const KpatPolygon& q, const KpatPolyline& p);
