// Touch tests against outlines of vertex records (board polygons, windows, surface outlines, the outlines of
// tapered board arcs and fillets) and against board surfaces with their windows. "Touch" means sharing a
// point, a gap of up to the integer tolerance included; an outline counts as its filled area, a surface as
// its area less the inside of its windows. Every test answers 1 or 0 and posts nothing.
//
// Each kind of figure X has three forms:
//   records form   X against the records: X's reference point inside the outline, else a walk of the closed
//                  outline's elements until one touches X (oblongs and board lines: one distance instead);
//   boxed form     the box relation of X's box and the records' box first (disjoint: 0, crossing shape: 1),
//                  the records form only when it leaves the answer open;
//   surface form   X against a surface's pen outline (or the surface): the box relation, the outline's
//                  records form, and, when X's box lies strictly inside the surface's box, the first window
//                  that encloses X's box and holds X's window point decides: X touches that window's edges,
//                  or lies in the hole.
// Work figures (pen outlines, circles of full-circle outlines, text outline polygons, element copies) live
// for one call.
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "pattern/kpat_vertex.h"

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
class KpatSurface;

// How two boxes lie (edges that touch are not disjoint).
enum KpatBoxRelationCode : int {
    KpatBoxesDisjoint = 1,
    KpatBoxesCrossing = 2,        // one strictly wider and strictly lower than the other: the outlines cross
    KpatBoxesOverlap = 3,         // the answer stays open
    KpatBoxFirstInside = 4,       // a strictly inside b
    KpatBoxSecondInside = 5,      // b strictly inside a
};
int KpatBoxRelation(const KgeoBoxRep& a, const KgeoBoxRep& b);
// The box of any figure, by its BoundingBox operation.
KgeoBoxRep KpatBoxOf(const KgeoFigure& figure);

// Records forms.
int KpatTouchLineVertices(const KgeoLine& line, const KpatVertex* records, int count);
int KpatTouchBoxVertices(const KgeoBox& box, const KpatVertex* records, int count);
int KpatTouchCircleVertices(const KgeoCircle& circle, const KpatVertex* records, int count);
int KpatTouchArcVertices(const KgeoArc& arc, const KpatVertex* records, int count);
int KpatTouchPolylineVertices(const KgeoPolyline& polyline, const KpatVertex* records, int count);
int KpatTouchPolygonVertices(const KgeoPolygon& polygon, const KpatVertex* records, int count);
int KpatTouchOblongVertices(const KgeoOblong& oblong, const KpatVertex* records, int count);
// A uniform board arc (a tapered one goes through its outline: KpatTouchWideArcOutline).
int KpatTouchWideArcVertices(const KpatArc& arc, const KpatVertex* records, int count);

// Boxed forms (what the dispatch calls).
int KpatTouchLineOutline(const KgeoLine& line, const KpatVertex* records, int count);
int KpatTouchBoxOutline(const KgeoBox& box, const KpatVertex* records, int count);
int KpatTouchCircleOutline(const KgeoCircle& circle, const KpatVertex* records, int count);
int KpatTouchArcOutline(const KgeoArc& arc, const KpatVertex* records, int count);
int KpatTouchPolylineOutline(const KgeoPolyline& polyline, const KpatVertex* records, int count);
int KpatTouchPolygonOutline(const KgeoPolygon& polygon, const KpatVertex* records, int count);
int KpatTouchOblongOutline(const KgeoOblong& oblong, const KpatVertex* records, int count);
int KpatTouchTextOutline(const KgeoText& text, const KpatVertex* records, int count);
int KpatTouchWideLineOutline(const KpatLine& line, const KpatVertex* records, int count);
int KpatTouchWideArcOutline(const KpatArc& arc, const KpatVertex* records, int count);
int KpatTouchDonutOutline(const KgeoDonut& donut, const KpatVertex* records, int count);

// Surface forms.
int KpatTouchLineSurface(const KgeoLine& line, const KpatSurface& surface);
int KpatTouchBoxSurface(const KgeoBox& box, const KpatSurface& surface);
int KpatTouchCircleSurface(const KgeoCircle& circle, const KpatSurface& surface);
int KpatTouchArcSurface(const KgeoArc& arc, const KpatSurface& surface);
int KpatTouchPolylineSurface(const KgeoPolyline& polyline, const KpatSurface& surface);
int KpatTouchPolygonSurface(const KgeoPolygon& polygon, const KpatSurface& surface);
int KpatTouchOblongSurface(const KgeoOblong& oblong, const KpatSurface& surface);
int KpatTouchTextSurface(const KgeoText& text, const KpatSurface& surface);
int KpatTouchWideArcSurface(const KpatArc& arc, const KpatSurface& surface);
int KpatTouchSurfaceLine(const KpatSurface& surface, const KgeoLine& line);
int KpatTouchSurfaceWideArc(const KpatSurface& surface, const KpatArc& arc);

// Two outlines, an outline against a surface, two surfaces. The clip box limits the element walks to where
// the two can meet.
int KpatTouchVerticesVertices(const KpatVertex* r1, int c1, const KpatVertex* r2, int c2, const KgeoBoxRep& clip);
int KpatTouchOutlines(const KpatVertex* r1, int c1, const KpatVertex* r2, int c2);
int KpatTouchVerticesWindows(const KpatVertex* records, int count, const KpatSurface& surface, const KgeoBoxRep& clip);
int KpatTouchOutlineSurface(const KpatSurface& surface, const KpatVertex* records, int count);
int KpatTouchSurfaces(const KpatSurface& s1, const KpatSurface& s2);
int KpatTouchSurfacesBoxed(const KpatSurface& s1, const KpatSurface& s2, const KgeoBoxRep& box1, const KgeoBoxRep& box2);

// Board polygon forms: X against the polygon's records by X's boxed form (the pen width plays no part).
int KpatTouchLinePatPolygon(const KgeoLine& line, const KpatPolygon& polygon);
int KpatTouchBoxPatPolygon(const KgeoBox& box, const KpatPolygon& polygon);
int KpatTouchCirclePatPolygon(const KgeoCircle& circle, const KpatPolygon& polygon);
int KpatTouchArcPatPolygon(const KgeoArc& arc, const KpatPolygon& polygon);
int KpatTouchPolylinePatPolygon(const KgeoPolyline& polyline, const KpatPolygon& polygon);
int KpatTouchPolygonPatPolygon(const KgeoPolygon& plain, const KpatPolygon& polygon);
int KpatTouchOblongPatPolygon(const KgeoOblong& oblong, const KpatPolygon& polygon);
int KpatTouchTextPatPolygon(const KgeoText& text, const KpatPolygon& polygon);
int KpatTouchWideLinePatPolygon(const KpatLine& line, const KpatPolygon& polygon);
int KpatPolygonCrossesFigure(const KpatPolygon& polygon, const KgeoLine& line);
int KpatTouchPatPolygonOutline(const KpatPolygon& polygon, const KpatVertex* records, int count);

// Records against any figure, by the figure's type code.
int KpatVertexCrossesFigure(const KpatVertex* records, int count, const KgeoFigure& figure);
