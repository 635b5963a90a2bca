// Nearest points of any two figures: the shortest distance between them and a pair of points that
// realises it, the first point on the first figure (A) and the second on the second (B). The viewer's
// measuring, snapping and picking and the outline maker call KpatNearestPoints; the distance relation
// and the board polygon, surface and polyline leaves call the row entries and leaves directly.
//
// Answers: the distance in database units; 0 when the figures touch or overlap; 0x7fffffff when there
// is nothing to measure (an unsupported kind on either side, an empty figure) and the pair is then left
// as the caller passed it; -1 from the board polygon and surface leaves for a polygon without vertex
// records. Supported kinds: the seventeen measured directly (KpatNearKind) and four that are replaced by
// a substitute for the call (rectangle -> four-point polygon, oval -> oblong, board rectangle -> surface,
// tangent arc -> board arc; a substitute that cannot be made answers 0x7fffffff). Mesh planes are
// measured as surfaces. Texts, fillets, wide arcs of code 18, windows, plain thermal lands, dimensions and
// omitted tangent arcs are not supported.
//
// Dispatch: B's kind, then A's kind select one cell of a 17 x 17 table (KpatNearestPointsCell), which
// names the rule and holds the leaf. A cell marked "x" computes its mirror cell (B, A) and exchanges the
// two points. The table is data: kpat_nearest_dispatch.cpp.
#pragma once

#include "relations/proximity/kgeo_nearest_points.h"

class KgeoBox;
class KgeoFigure;
class KpatPolygon;
class KpatPolyline;

// The kinds measured directly, in table order.
enum KpatNearKind : int {
    KpatNearArc,
    KpatNearBox,
    KpatNearCircle,
    KpatNearDot,
    KpatNearDonut,
    KpatNearLine,
    KpatNearOblong,
    KpatNearPolyline,
    KpatNearPolygon,
    KpatNearPatArc,
    KpatNearPatLine,
    KpatNearPatPolyline,
    KpatNearPatPolygon,
    KpatNearPatSurface,     // surfaces and mesh planes
    KpatNearSquareHole,
    KpatNearThrmRndLand,
    KpatNearThrmSqrLand,
    KpatNearKindCount       // 17
};

// The kind of a type code, or -1 for the substituted and the unsupported codes.
int KpatNearKindOf(int typeCode);
// 1 for the four codes that are measured through a substitute (13, 14, 29, 49).
int KpatNearIsSubstituted(int typeCode);

using KpatNearestLeaf = int (*)(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair);

// One cell of the table: how the pair is computed and the leaf that computes it. Rules: "G" the plain
// pair, "P" the board polygon, surface or polyline leaf, "x" the mirror cell with the points exchanged,
// "W" the board-arc rule, "L" the board line as an oblong, "H" the square hole's outline, "N" the thermal
// land's pieces, "S1" to "S11" the board-arc and board-line leaves with rules of their own.
struct KpatNearestCell {
    const char* rule;
    KpatNearestLeaf leaf;
};
const KpatNearestCell& KpatNearestPointsCell(KpatNearKind a, KpatNearKind b);

// The top entry: any two figures.
int KpatNearestPoints(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair);
// The rows for a box, a board polyline and a board polygon as A (the edge walks call the board rows for
// each element they meet).
int KpatNearestPointsBoxFigure(const KgeoBox& box, const KgeoFigure& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolylineFigure(const KpatPolyline& polyline, const KgeoFigure& b, KgeoPointPair* pair);
int KpatNearestPointsPatPolygonFigure(const KpatPolygon& polygon, const KgeoFigure& b, KgeoPointPair* pair);
// The second level of the dispatch: any A against a B of the given kind (the kind is not checked).
int KpatNearestPointsFigureKind(const KgeoFigure& a, const KgeoFigure& b, KpatNearKind bKind, KgeoPointPair* pair);

// Point entries: the given point is the pair's first point, the figure's nearest point the second.
int KpatNearestPointsPointFigure(const KgeoPoint& p, const KgeoFigure& figure, KgeoPointPair* pair);
int KpatNearestPointsPointBox(const KgeoPoint& p, const KgeoFigure& box, KgeoPointPair* pair);
int KpatNearestPointsPointCircle(const KgeoPoint& p, const KgeoFigure& circle, KgeoPointPair* pair);
int KpatNearestPointsPointDonut(const KgeoPoint& p, const KgeoFigure& donut, KgeoPointPair* pair);
int KpatNearestPointsPointPolyline(const KgeoPoint& p, const KgeoFigure& polyline, KgeoPointPair* pair);
int KpatNearestPointsPointPolygon(const KgeoPoint& p, const KgeoFigure& polygon, KgeoPointPair* pair);
int KpatNearestPointsPointRectangle(const KgeoPoint& p, const KgeoFigure& rectangle, KgeoPointPair* pair);
// A thermal land: the nearest of its copper pieces (0x7fffffff, pair untouched, without pieces).
int KpatNearestPointsPointThrmRndLand(const KgeoPoint& p, const KgeoFigure& land, KgeoPointPair* pair);
int KpatNearestPointsPointThrmSqrLand(const KgeoPoint& p, const KgeoFigure& land, KgeoPointPair* pair);
