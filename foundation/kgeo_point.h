// KgeoPoint: the integer point {x, y} of database units, also used as a vector and a size; KgeoRealPoint:
// the same in doubles, for centres and crossing points before they are rounded.
// It lives in the foundation because the foundation's containers (KPointArray) hold it; the geometry
// library builds its figures on it. Coordinates are 32-bit; sums and differences are formed in 64 bits
// and saturate at the 32-bit limits (KgeoClamp32), so hostile coordinates never overflow.
// All conversions from doubles round half away from zero (KgeoRound, foundation/kgeo_round.h).
#pragma once

#include <cstdint>

struct KgeoRealPoint;

struct KgeoPoint {
    std::int32_t x;
    std::int32_t y;

    // Foundation point helpers.
    KgeoPoint& SetRounded(const KgeoRealPoint& p);      // x, y = the coordinates rounded half away from zero
    KgeoPoint& SetRounded(const double point[2]);
    KgeoPoint& AssignRounded(const KgeoRealPoint& p);   // the same as SetRounded
    KgeoPoint& AssignRounded(const double point[2]);
    int IsNear(const KgeoPoint& other, int tolerance) const;    // 1 when both |dx| and |dy| <= tolerance
    double DistanceToReal(const KgeoRealPoint& p) const;        // Euclidean distance to a point of doubles
    long double DistanceSqrt(const KgeoPoint& other) const;     // sqrt(dx*dx + dy*dy), in long double
    // Turns the point about a centre by an angle (radians, counter-clockwise): x = cx + round(cos a dx -
    // sin a dy), y = cy + round(cos a dy + sin a dx), each sum rounded half away from zero.
    KgeoPoint& RotateAbout(double angle, const KgeoPoint& centre);
    // The same turn by the angle's cosine c and sine s, for callers that turn several points by one angle.
    KgeoPoint& RotateAbout(double c, double s, const KgeoPoint& centre);

    // Vector arithmetic of the geometry library.
    KgeoPoint& operator+=(const KgeoPoint& v);
    KgeoPoint& operator-=(const KgeoPoint& v);
    KgeoPoint operator+(const KgeoPoint& v) const;
    KgeoPoint operator-(const KgeoPoint& other) const;   // the difference vector this - other
    bool operator==(const KgeoPoint& other) const = default;   // exact equality (no tolerance)
    // Direction angle of the vector: atan2(y, x); on the y axis pi/2 or -pi/2, 0 for the null vector.
    // Written into *out when out is given, and answered.
    double Angle(double* out = nullptr) const;
    int Rotate(double angle);                       // turns the vector about the origin, rounded; answers 1
    int IsClockwise(const KgeoPoint& other) const;  // 1 when x * other.y - y * other.x < 0
    // 0 parallel, 2 perpendicular, 1 otherwise, within the geometry tolerance. Defined by the geometry
    // library (geometry/kgeo_line_equ.cpp) because it reads the process-wide geometry tolerance.
    int DirectionRelation(const KgeoPoint& other) const;
};

void KgeoSwapPoints(KgeoPoint& a, KgeoPoint& b);

struct KgeoRealPoint {
    double x = 0.0;
    double y = 0.0;

    KgeoRealPoint() = default;
    KgeoRealPoint(double px, double py) : x(px), y(py) {}
    explicit KgeoRealPoint(const KgeoPoint& p) : x(p.x), y(p.y) {}

    int IsNear(const KgeoRealPoint& other, double tolerance) const;   // both differences within tolerance
    double DistanceTo(const KgeoRealPoint& other) const;
    double DistanceToPoint(const KgeoPoint& p) const;
};
