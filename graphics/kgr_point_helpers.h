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
