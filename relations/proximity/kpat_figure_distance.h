// The distance of any two figures, without the points that realise it: the cheap companion of the
// nearest points. Most pairs are measured exactly as KpatNearestPoints measures them; a few have closed
// forms or walks of their own (arc and arc, arc and line, box and box, line and line, board arc and board
// line, board polygons and surfaces among themselves). Unlike the nearest points it measures texts (by
// their outline polygon) and fillets (by their outline), and it refuses no figure: a kind it does not
// measure is measured as its bounding box, on either side. The outline maker measures every element pair
// with it; the polygon and polyline walks prune with the box entries; the layout model asks whether a
// point touches a primitive with KpatDotDistance (touching below 1).
//
// Answers: the distance in database units; 0 when the figures touch or overlap; 0x7fffffff when there is
// nothing to measure; -1 for a text without an outline polygon and for a board polygon without a first
// point. Dispatch: B's kind, then A's kind select one of 24 x 24 cells (KpatDistanceCell), which say how
// the pair is measured: kpat_distance_dispatch.cpp.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoArc;
class KgeoBox;
class KgeoFigure;
class KgeoLine;
class KpatArc;
class KpatLine;
class KpatPolygon;
class KpatSurface;

// The kinds the distance measures, in table order (mesh planes are measured as surfaces but keep a column
// of their own, as the table gives them).
enum KpatDistKind : int {
    KpatDistArc,
    KpatDistBox,
    KpatDistCircle,
    KpatDistDot,
    KpatDistDonut,
    KpatDistLine,
    KpatDistText,
    KpatDistOblong,
    KpatDistPolyline,
    KpatDistPolygon,
    KpatDistRectangle,
    KpatDistOval,
    KpatDistPatArc,
    KpatDistPatLine,
    KpatDistPatPolyline,
    KpatDistPatPolygon,
    KpatDistPatSurface,
    KpatDistPatRectangle,
    KpatDistFillet,
    KpatDistSquareHole,
    KpatDistThrmRndLand,
    KpatDistThrmSqrLand,
    KpatDistMeshPlane,
    KpatDistTanArc,
    KpatDistKindCount   // 24
};

// The kind of a type code, or -1 for a kind measured by its bounding box.
int KpatDistKindOf(int typeCode);

// How one cell is measured: "n" nearest points of (A', B'), "r" of (B', A'), or a special pair: "AA" arc
// and arc, "AL" arc and line, "BB" box and box, "LL" line and line, "PL" board arc and board line, "GG"
// and "GG'" board polygons, "GS" board polygon and surface, "SS" and "SS'" surfaces (the primed forms
// take (B', A')).
const char* KpatDistanceCell(KpatDistKind a, KpatDistKind b);

// The top entry: any two figures.
int KpatFigureDistance(const KgeoFigure& a, const KgeoFigure& b);
// Row entries: the figure of the named kind first, any figure second; each answers
// KpatFigureDistance(other, first).
int KpatDotDistance(const KgeoFigure& dot, const KgeoFigure& figure);
int KpatBoxDistance(const KgeoFigure& box, const KgeoFigure& figure);
// KpatBoxDistance(box, figure).
int KpatDistanceFigureBox(const KgeoFigure& figure, const KgeoBox& box);

// Pair entries other relations call directly.
int KpatDistanceBoxBox(const KgeoBox& p, const KgeoBox& q);
int KpatDistanceBoxLine(const KgeoBox& box, const KgeoLine& line);
int KpatDistancePatArcArc(const KpatArc& wide, const KgeoArc& arc);
int KpatDistancePatArcBox(const KpatArc& wide, const KgeoBox& box);
int KpatDistancePatLineBox(const KpatLine& line, const KgeoBox& box);
int KpatDistancePatPolygonBox(const KpatPolygon& polygon, const KgeoBox& box);

// Point entries: the distance of the point entries of the nearest points, the pair dropped.
int KpatDistancePointPolyline(const KgeoPoint& p, const KgeoFigure& polyline);
int KpatDistancePointPolygon(const KgeoPoint& p, const KgeoFigure& polygon);
int KpatDistancePointDonut(const KgeoPoint& p, const KgeoFigure& donut);
int KpatDistancePointThrmRndLand(const KgeoPoint& p, const KgeoFigure& land);
int KpatDistancePointThrmSqrLand(const KgeoPoint& p, const KgeoFigure& land);
int KpatDistanceBoxPoint(const KgeoBox& box, const KgeoPoint& p);

// The special pairs with computations of their own.
int KpatDistanceArcArc(const KgeoArc& a, const KgeoArc& b);
int KpatDistancePatArcPatLine(const KpatArc& wide, const KpatLine& line);
int KpatDistancePatPolygonPatPolygon(const KpatPolygon& p, const KpatPolygon& q);
int KpatDistancePatPolygonPatSurface(const KpatPolygon& p, const KpatSurface& s);
int KpatDistancePatSurfacePatSurface(const KpatSurface& s, const KpatSurface& t);
// Their helpers: two (pen-widened) polygons decided on one point chosen by their boxes, then by the
// element walk; a polygon against a surface; the element walk of Q's elements against P pruned by P's box.
int KpatDistanceWidenedPolygons(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& boxP, const KgeoBox& boxQ);
int KpatDistanceWidenedPolygonSurface(const KpatPolygon& p, const KpatSurface& s, const KgeoBox& boxP,
                                      const KgeoBox& boxS);
int KpatDistancePatPolygonEdges(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& boxP);
