// The nearest-point leaves of the board shapes, named by the kinds of their two figures in argument order
// (KpatNearestPoints<A><B>): the leaves against board polygons (kpat_nearest_polygon.cpp), surfaces and
// mesh planes (kpat_nearest_surface.cpp) and board polylines (kpat_nearest_polyline.cpp), and the board
// arc, board line, square hole and thermal land leaves with rules of their own (kpat_nearest_board.cpp).
// Answers and pairs as kpat_nearest_points.h says. The thermal-land leaves serve the round and the square
// land alike (they differ only in their pieces).
#pragma once

#include <cstdint>

#include "relations/proximity/kgeo_nearest_points.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoDot;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoPolygon;
class KgeoPolyline;
class KpatArc;
class KpatLine;
class KpatPolygon;
class KpatPolyline;
class KpatSquareHole;
class KpatSurface;
class KpatThermalLand;

// ---- B a board polygon. Edge walks over the polygon's drawn outline (its pen outline when it has a pen
// width), without a containment test of their own.
int KpatNearestPointsArcPatPolygonEdges(const KgeoArc& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolygonPatPolygonEdges(const KpatPolygon& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolylinePatPolygonEdges(const KpatPolyline& a, const KpatPolygon& b, KgeoPointPair* pair);

int KpatNearestPointsArcPatPolygon(const KgeoArc& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsBoxPatPolygon(const KgeoBox& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsCirclePatPolygon(const KgeoCircle& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsDotPatPolygon(const KgeoDot& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsDonutPatPolygon(const KgeoDonut& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsLinePatPolygon(const KgeoLine& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsOblongPatPolygon(const KgeoOblong& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPolylinePatPolygon(const KgeoPolyline& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPolygonPatPolygon(const KgeoPolygon& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcPatPolygon(const KpatArc& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatLinePatPolygon(const KpatLine& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolylinePatPolygon(const KpatPolyline& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolygonPatPolygon(const KpatPolygon& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsPatSurfacePatPolygon(const KpatSurface& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsSquareHolePatPolygon(const KpatSquareHole& a, const KpatPolygon& b, KgeoPointPair* pair);
int KpatNearestPointsThrmLandPatPolygon(const KpatThermalLand& a, const KpatPolygon& b, KgeoPointPair* pair);

// ---- B a surface or mesh plane, resolved to its pen outline first.
int KpatNearestPointsArcPatSurface(const KgeoArc& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsBoxPatSurface(const KgeoBox& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsCirclePatSurface(const KgeoCircle& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsDotPatSurface(const KgeoDot& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsDonutPatSurface(const KgeoDonut& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsLinePatSurface(const KgeoLine& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsOblongPatSurface(const KgeoOblong& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPolylinePatSurface(const KgeoPolyline& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPolygonPatSurface(const KgeoPolygon& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcPatSurface(const KpatArc& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPatLinePatSurface(const KpatLine& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolygonPatSurface(const KpatPolygon& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsPatSurfacePatSurface(const KpatSurface& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsSquareHolePatSurface(const KpatSquareHole& a, const KpatSurface& b, KgeoPointPair* pair);
int KpatNearestPointsThrmLandPatSurface(const KpatThermalLand& a, const KpatSurface& b, KgeoPointPair* pair);

// ---- B a board polyline (no inside; its elements carry their own widths).
int KpatNearestPointsArcPatPolyline(const KgeoArc& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsBoxPatPolyline(const KgeoBox& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsCirclePatPolyline(const KgeoCircle& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsDotPatPolyline(const KgeoDot& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsDonutPatPolyline(const KgeoDonut& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsLinePatPolyline(const KgeoLine& a, const KpatPolyline& b, KgeoPointPair* pair);
// An oblong or a board line (its centre line and width; round ends).
int KpatNearestPointsPatLinePatPolyline(const KgeoLine& a, std::int32_t width, const KpatPolyline& b,
                                        KgeoPointPair* pair);
int KpatNearestPointsPolylinePatPolyline(const KgeoPolyline& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsPolygonPatPolyline(const KgeoPolygon& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcPatPolyline(const KpatArc& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolygonPatPolyline(const KpatPolygon& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolylinePatPolyline(const KpatPolyline& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsPatSurfacePatPolyline(const KpatSurface& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsSquareHolePatPolyline(const KpatSquareHole& a, const KpatPolyline& b, KgeoPointPair* pair);
int KpatNearestPointsThrmLandPatPolyline(const KpatThermalLand& a, const KpatPolyline& b, KgeoPointPair* pair);

// ---- Board arcs, board lines, square holes and thermal lands with rules of their own.
// Board-arc rule (A a box, circle, donut or oblong): a uniform arc by its centre arc less (w + 1) >> 1, a
// tapered arc by its outline polygon.
int KpatNearestPointsBoxPatArc(const KgeoBox& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsCirclePatArc(const KgeoCircle& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsDonutPatArc(const KgeoDonut& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsOblongPatArc(const KgeoOblong& a, const KpatArc& b, KgeoPointPair* pair);
// The board arc's own nearest-point operations (w / 2 truncated) for a dot, a line and a polyline.
int KpatNearestPointsDotPatArc(const KgeoDot& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsLinePatArc(const KgeoLine& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsPolylinePatArc(const KgeoPolyline& a, const KpatArc& b, KgeoPointPair* pair);
// The closing side, then the open chain; a board arc lying inside the polygon answers 0.
int KpatNearestPointsPolygonPatArc(const KgeoPolygon& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcArc(const KpatArc& a, const KgeoArc& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcPatArc(const KpatArc& a, const KpatArc& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcPatLine(const KpatArc& a, const KpatLine& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcSquareHole(const KpatArc& a, const KpatSquareHole& b, KgeoPointPair* pair);
int KpatNearestPointsPatArcThrmLand(const KpatArc& a, const KpatThermalLand& b, KgeoPointPair* pair);
int KpatNearestPointsDotPatLine(const KgeoDot& a, const KpatLine& b, KgeoPointPair* pair);
int KpatNearestPointsPatLinePatLine(const KpatLine& a, const KpatLine& b, KgeoPointPair* pair);

// The thermal rule: the land's copper pieces in order, each measured by `measure` (A against the piece,
// pair in (A, piece) order); the first strictly nearest piece gives the pair, a 0 ends the walk.
// 0x7fffffff and the pair untouched when no piece is measured.
using KpatPieceMeasure = int (*)(const KgeoFigure& a, const KpatPolygon& piece, KgeoPointPair* pair);
int KpatNearestPointsThermalRule(const KgeoFigure& a, const KpatThermalLand& land, KpatPieceMeasure measure,
                                 KgeoPointPair* pair);
