// Point helpers of the device's drawing routines: the side and corner points of wide lines, ends and dash
// pieces, the corner point of joins, orientation and nearest pairs of rings, ring reordering, the scan-line
// crossing of hatches and the quarter-turn class of an angle.
//
// Offsets are computed in doubles and each coordinate rounded half away from zero (KgeoRound). Products of
// coordinates are formed in 64 bits: device points reach ±20000, so a squared distance or a cross product
// of two such vectors passes 2^31 (40,000² is 1.6 · 10^9 per axis).
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"

// Distances between points.
double KgrDistance(const KgeoPoint& a, const KgeoPoint& b);                          // sqrt(dx² + dy²)
double KgrDistanceAndDirection(const KgeoPoint& a, const KgeoPoint& b, double* c, double* s);   // c, s: unit
std::int64_t KgrSquaredDistance(const KgeoPoint& a, const KgeoPoint& b);
// The doubled signed area of P, Q, A: positive when A lies left of P -> Q (y up).
std::int64_t KgrSideOf(const KgeoPoint& a, const KgeoPoint& p, const KgeoPoint& q);

// Ends and pieces of a wide segment from A to B of half width h (k = h / |AB|, e = round(dy k),
// f = round(dx k), g = round(k (dx + dy)), j = round(k (dx - dy))).
void KgrButtSidePoints(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint* left, KgeoPoint* right, int h);
void KgrSquareSidePoints(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint* left, KgeoPoint* right, int h);
void KgrButtRectangle(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint out[4], int h);
void KgrSquareRectangle(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint out[4], int h);
// A piece from A of length L along S -> T.
void KgrButtPiece(const KgeoPoint& a, const KgeoPoint& s, const KgeoPoint& t, double length, KgeoPoint out[4], int h);
void KgrSquarePiece(const KgeoPoint& a, const KgeoPoint& s, const KgeoPoint& t, double length, KgeoPoint out[4],
                    int h);
// Whether P is sure to lie farther than `width` from its foot on the line through A and B as the runs of a
// wide polyline measure it (the foot rounded to a pixel by KgeoLine::Foot, the distance truncated): its exact
// distance from the line is above width + 2. For device points only (within +-KgrDeviceLimit()); false,
// judging nothing, for A equal to B or a width beyond every device distance. Foot's sums of products are
// exact in doubles for device points, so its rounded foot lies within sqrt(2) / 2 of the exact one (plus
// 2^-36), and the truncated distance from it is then at least width + 1. The products stay under 2^64.
// In line: the runs ask it at every vertex of a polyline record.
inline bool KgrFarFromLine(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& p, int width)
{
    constexpr int kWidest = 1 << 16;   // above every device distance (at most 2 sqrt(2) KgrDeviceLimit())
    if (width < 0 || width > kWidest)
        return false;
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const std::int64_t cross = dx * (std::int64_t{p.y} - a.y) - dy * (std::int64_t{p.x} - a.x);   // below 2^32
    const std::uint64_t magnitude = static_cast<std::uint64_t>(cross < 0 ? -cross : cross);
    const std::uint64_t reach = static_cast<std::uint64_t>(width) + 2;
    return magnitude * magnitude > reach * reach * static_cast<std::uint64_t>(dx * dx + dy * dy);
}
// The crossing of the line through O perpendicular to P - O with the line through T perpendicular to P - T
// (integer division); O when the two are parallel.
KgeoPoint KgrMiterPoint(const KgeoPoint& p, const KgeoPoint& o, const KgeoPoint& t);

// Lists of points.
int KgrNearestIndex(const KgeoPoint& a, const KgeoPoint* points, int count);   // first of the nearest; 0 if empty
void KgrNearestPair(const KgeoPoint* a, int countA, const KgeoPoint* b, int countB, int* i, int* j);
// 1 clockwise (y up: negative doubled area), 2 counter-clockwise, 0 for no area or fewer than 3 points.
int KgrPointsOrientation(const KgeoPoint* points, int count);
void KgrSortByX(KgeoPoint* points, int first, int last);   // ascending x over [first, last]
// Gives the ring the wanted orientation (reversed about start) and rotates start to the front: 1; 0 for no
// area or a start out of range.
int KgrReorderRing(KgeoPoint* points, int count, int wanted, int start);
// Where the edge a -> b meets the scan line y for the hatch scan (prev: the point before a); state carries
// a horizontal run from one edge to the next. 1 with *out set when the edge counts a crossing.
int KgrScanCrossing(const KgeoPoint& prev, const KgeoPoint& a, const KgeoPoint& b, int y, KgeoPoint* out, int* state);
// 1 near pi/2, 2 near pi, 3 near 4.7123989803847 (within 0.0001 each), else 0.
int KgrRightAngleQuadrant(double angle);
