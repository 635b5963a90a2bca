// Plane arithmetic shared by the figures, the pattern figures and the relation subsystems: lengths with an
// exact path for diagonals, distances, cross products, the centre of the circle through three points, a
// quadratic solver with a discriminant tolerance, integer powers and an arc tangent with fixed axis cases.
// All intermediate values are doubles (coordinates converted before they are subtracted, so nothing
// overflows); the exact integer orientation test is KgeoOrientation.
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"

double KgeoHypot(double a, double b);        // |a| = |b|: |a| sqrt 2; a 0 term: the other; else sqrt(a^2 + b^2)
double KgeoHypotInt(std::int64_t a, std::int64_t b);
double KgeoDistance(const KgeoPoint& p, const KgeoPoint& q);
double KgeoRealDistance(const KgeoRealPoint& p, const KgeoRealPoint& q);
double KgeoSquaredDistance(const KgeoPoint& p, const KgeoPoint& q);
double KgeoRealSquaredDistance(const KgeoRealPoint& p, const KgeoRealPoint& q);
// (p1 - p0) x (p2 - p0): positive when p2 lies left of the direction p0 -> p1.
double KgeoCrossProduct(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2);
double KgeoRealCrossProduct(const KgeoRealPoint& p0, const KgeoRealPoint& p1, const KgeoRealPoint& p2);
// s = (b - a) x (c - a), t = (b - a) x (d - a).
void KgeoRealCrossProductPair(const KgeoRealPoint& a, const KgeoRealPoint& b, const KgeoRealPoint& c,
                              const KgeoRealPoint& d, double* s, double* t);
// The exact sign of (p1 - p0) x (p2 - p0): 1 left, -1 right, 0 collinear (__int128 products).
int KgeoOrientation(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2);

// Centre of the circle through three points; 0 (outputs unwritten) when they are collinear.
int KgeoRealCircumcentre(const KgeoRealPoint& p1, const KgeoRealPoint& p2, const KgeoRealPoint& p3,
                         double* cx, double* cy);
int KgeoCircumcentre(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3, double* cx, double* cy);
int KgeoCircumcentreRounded(const KgeoPoint& p1, const KgeoPoint& p2, const KgeoPoint& p3, KgeoPoint* centre);

// Roots of a u^2 + b u + c = 0; a discriminant within [-tol, tol] gives one double root. Answers 0, 1 or 2;
// with two roots, roots[0] = -(b + sqrt D) / 2a and roots[1] = -(b - sqrt D) / 2a.
int KgeoSolveQuadratic(double a, double b, double c, double roots[2], double tol);
double KgeoPower(double x, int n);           // repeated squaring; reciprocal for negative n; 1 for n = 0
double KgeoAtan2(double y, double x);        // atan2, with x = 0 giving 0, pi/2 or -pi/2
