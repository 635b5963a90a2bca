// Nearest points of the plain figures: for every ordered pair of arc, box, circle, dot, donut, line,
// oblong, polyline and polygon, the distance between them and one pair of points that realises it. The
// nearest-points dispatch, the board-shape leaves and the polygon edge walks build on these leaves.
//
// Result: the distance in database units, rounded; 0 when the figures touch or overlap; 0x7fffffff
// (KgeoNoDistance) when there is nothing to measure (an empty point list), the pair then left as the
// caller passed it. The pair (a KgeoPointPair) holds the point on the first figure in (x1, y1) and the
// point on the second in (x2, y2), whatever order a leaf computed them in.
//
// Most leaves hand the work to one figure operation (NearestToPoint, NearestToPolyline, ContainsPoint) of
// one of the two figures and fix the pair up. Widened figures (circles by their radius, oblongs by half
// their width, (w + 1) >> 1) are measured by their centre figure and the allowance is taken off
// afterwards (KgeoNearestAllowance). Ties between candidates keep the first one.
#pragma once

#include <cstdint>

#include "geometry/kgeo_box_rep.h"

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

// The nearest pair of two figures: (x1, y1) on the first, (x2, y2) on the second.
using KgeoPointPair = KgeoBoxRep;

// The pair with its two points exchanged.
inline KgeoPointPair KgeoExchanged(const KgeoPointPair& pair)
{
    return {pair.x2, pair.y2, pair.x1, pair.y1};
}

// Which end of the pair lies on the widened figure's centre figure.
enum class KgeoWidened { kFirst, kSecond };

// The width and radius allowance: d is the distance of the centre figure and a the allowance. When
// d - a < 1 the figures overlap: the answer is 0 and the widened end takes the other end's point.
// Otherwise the widened end moves a units towards the other (the step rounded half away from zero) and
// the answer is d - a. A distance of 0x7fffffff or below 0 is passed on unchanged.
int KgeoNearestAllowance(int d, std::int64_t a, KgeoWidened widened, KgeoPointPair* pair);
// Half a width as the leaves take it off: (w + 1) >> 1, formed in 64 bits.
std::int64_t KgeoHalfWidthUp(std::int32_t width);

// The donut hole test: the point lies strictly closer to the centre than the inner radius.
bool KgeoInDonutHole(const KgeoDonut& donut, const KgeoPoint& p);
// The donut's inner rim as a whole-circle arc starting at (centre x + inner radius, centre y).
KgeoArc KgeoDonutInnerRim(const KgeoDonut& donut);

// A point against any figure: the point first, the figure's NearestToPoint second.
int KgeoNearestPointsPointFigure(const KgeoPoint& point, const KgeoFigure& figure, KgeoPointPair* pair);
// An arc against any plain figure of type codes 1-6 and 8-10; 0x7fffffff for any other kind.
int KgeoNearestPointsArcFigure(const KgeoArc& arc, const KgeoFigure& figure, KgeoPointPair* pair);

int KgeoNearestPointsArcArc(const KgeoArc& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsArcBox(const KgeoArc& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsArcCircle(const KgeoArc& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsArcDot(const KgeoArc& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsArcDonut(const KgeoArc& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsArcLine(const KgeoArc& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsArcOblong(const KgeoArc& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsArcPolyline(const KgeoArc& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsArcPolygon(const KgeoArc& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsBoxArc(const KgeoBox& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxBox(const KgeoBox& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxCircle(const KgeoBox& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxDot(const KgeoBox& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxDonut(const KgeoBox& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxLine(const KgeoBox& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxOblong(const KgeoBox& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxPolyline(const KgeoBox& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsBoxPolygon(const KgeoBox& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsCircleArc(const KgeoCircle& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleBox(const KgeoCircle& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleCircle(const KgeoCircle& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleDot(const KgeoCircle& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleDonut(const KgeoCircle& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleLine(const KgeoCircle& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsCircleOblong(const KgeoCircle& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsCirclePolyline(const KgeoCircle& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsCirclePolygon(const KgeoCircle& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsDotArc(const KgeoDot& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsDotBox(const KgeoDot& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsDotCircle(const KgeoDot& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsDotDot(const KgeoDot& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsDotDonut(const KgeoDot& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsDotLine(const KgeoDot& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsDotOblong(const KgeoDot& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsDotPolyline(const KgeoDot& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsDotPolygon(const KgeoDot& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsDonutArc(const KgeoDonut& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutBox(const KgeoDonut& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutCircle(const KgeoDonut& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutDot(const KgeoDonut& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutDonut(const KgeoDonut& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutLine(const KgeoDonut& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutOblong(const KgeoDonut& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutPolyline(const KgeoDonut& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsDonutPolygon(const KgeoDonut& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsLineArc(const KgeoLine& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsLineBox(const KgeoLine& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsLineCircle(const KgeoLine& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsLineDot(const KgeoLine& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsLineDonut(const KgeoLine& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsLineLine(const KgeoLine& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsLineOblong(const KgeoLine& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsLinePolyline(const KgeoLine& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsLinePolygon(const KgeoLine& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsOblongArc(const KgeoOblong& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongBox(const KgeoOblong& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongCircle(const KgeoOblong& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongDot(const KgeoOblong& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongDonut(const KgeoOblong& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongLine(const KgeoOblong& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongOblong(const KgeoOblong& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongPolyline(const KgeoOblong& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsOblongPolygon(const KgeoOblong& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsPolylineArc(const KgeoPolyline& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineBox(const KgeoPolyline& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineCircle(const KgeoPolyline& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineDot(const KgeoPolyline& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineDonut(const KgeoPolyline& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineLine(const KgeoPolyline& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylineOblong(const KgeoPolyline& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylinePolyline(const KgeoPolyline& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsPolylinePolygon(const KgeoPolyline& a, const KgeoPolygon& b, KgeoPointPair* pair);

int KgeoNearestPointsPolygonArc(const KgeoPolygon& a, const KgeoArc& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonBox(const KgeoPolygon& a, const KgeoBox& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonCircle(const KgeoPolygon& a, const KgeoCircle& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonDot(const KgeoPolygon& a, const KgeoDot& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonDonut(const KgeoPolygon& a, const KgeoDonut& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonLine(const KgeoPolygon& a, const KgeoLine& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonOblong(const KgeoPolygon& a, const KgeoOblong& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonPolyline(const KgeoPolygon& a, const KgeoPolyline& b, KgeoPointPair* pair);
int KgeoNearestPointsPolygonPolygon(const KgeoPolygon& a, const KgeoPolygon& b, KgeoPointPair* pair);
