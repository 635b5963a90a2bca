// KgeoInterval: an interval of doubles whose bounds are always rounded outwards, so that the true value of
// a computation lies inside it. The exact predicates of the region engine decide a sign from the interval
// when it does not hold 0 and fall back to big integers (geometry/kgeo_big_int.h) only when it does.
// Each operation rounds once to nearest and then widens every bound by one directed-rounding factor
// (1 + 2^-52 away from zero, 1 - 2^-52 towards it), which covers that rounding for normal numbers.
#pragma once

struct KgeoInterval {
    double lo = 0.0;
    double hi = 0.0;

    KgeoInterval Sqrt() const;         // negative parts are cut off at 0
    KgeoInterval Reciprocal() const;   // [-1e308, 1e308] widened when the interval holds 0
    KgeoInterval Negated() const { return {-hi, -lo}; }
    bool HoldsZero() const { return lo <= 0.0 && hi >= 0.0; }
    bool IsPositive() const { return lo > 0.0; }
    bool IsNegative() const { return hi < 0.0; }
    double Width() const { return hi - lo; }
};

// Widens a lower bound downwards and an upper bound upwards by one rounding step each.
double KgeoOutwardLower(double lowerBound);
double KgeoOutwardUpper(double upperBound);

KgeoInterval KgeoMakeInterval(double lo, double hi);           // [lo, hi] rounded outwards
inline KgeoInterval KgeoMakeInterval(double v) { return KgeoMakeInterval(v, v); }   // v rounded once
inline KgeoInterval KgeoExactInterval(double v) { return {v, v}; }   // v known exactly (a coordinate)
KgeoInterval KgeoIntervalProduct(const KgeoInterval& x, const KgeoInterval& y);
KgeoInterval KgeoIntervalSum(const KgeoInterval& x, const KgeoInterval& y);
KgeoInterval KgeoIntervalDifference(const KgeoInterval& x, const KgeoInterval& y);
