// Plane arithmetic shared by the figures, the pattern figures and the relation subsystems: lengths with an
// exact path for diagonals, distances, cross products, the centre of the circle through three points, a
// quadratic solver with a discriminant tolerance, integer powers and an arc tangent with fixed axis cases.
// All intermediate values are doubles (coordinates converted before they are subtracted, so nothing
// overflows); the exact integer orientation test is KgeoOrientation.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"

// The distances and cross products run for every corner of every outline, so they are defined here, inline;
// each keeps its one expression, so the doubles are the same wherever it is expanded.

// |a| = |b|: |a| sqrt 2; a 0 term: the other; else sqrt(a^2 + b^2).
inline double KgeoHypot(double a, double b)
{
    const double A = std::fabs(a);
    const double B = std::fabs(b);
    if (A == B)
        return A * 1.4142135623730951;
    const double m = A < B ? A : B;
    const double M = A < B ? B : A;
    if (m == 0.0)
        return M;
    return std::sqrt(M * M + m * m);
}

inline double KgeoHypotInt(std::int64_t a, std::int64_t b)
{
    return KgeoHypot(static_cast<double>(a), static_cast<double>(b));
}

inline double KgeoDistance(const KgeoPoint& p, const KgeoPoint& q)
{
    return KgeoHypotInt(std::int64_t{q.x} - p.x, std::int64_t{q.y} - p.y);
}

inline double KgeoRealDistance(const KgeoRealPoint& p, const KgeoRealPoint& q)
{
    return KgeoHypot(q.x - p.x, q.y - p.y);
}

inline double KgeoSquaredDistance(const KgeoPoint& p, const KgeoPoint& q)
{
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    return dx * dx + dy * dy;
}

inline double KgeoRealSquaredDistance(const KgeoRealPoint& p, const KgeoRealPoint& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return dx * dx + dy * dy;
}

// (p1 - p0) x (p2 - p0): positive when p2 lies left of the direction p0 -> p1.
inline double KgeoRealCrossProduct(const KgeoRealPoint& p0, const KgeoRealPoint& p1, const KgeoRealPoint& p2)
{
    return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
}

inline double KgeoCrossProduct(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2)
{
    return KgeoRealCrossProduct(KgeoRealPoint(p0), KgeoRealPoint(p1), KgeoRealPoint(p2));
}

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
