// Reference arithmetic for the exact-predicate tests: GMP integers (mpz_class), written independently of
// KgeoBigInt, with the sign of a + b sqrt(s) and the rounding of such values, so that the geometry's
// answers can be checked on random and near-degenerate inputs.
#pragma once

#include <gmpxx.h>

#include <cmath>
#include <cstdint>

#include "geometry/kgeo_big_int.h"

inline mpz_class Mpz(std::int64_t v)
{
    mpz_class z;
    mpz_set_si(z.get_mpz_t(), v);
    return z;
}

// A double that holds an integer (|v| < 2^53), as used for doubled centres and radii.
inline mpz_class MpzOfIntegralDouble(double v)
{
    return Mpz(static_cast<std::int64_t>(v));
}

inline int Sign(const mpz_class& z) { return sgn(z); }

// Sign of a + b sqrt(s) for s >= 0.
inline int SignWithRoot(const mpz_class& a, const mpz_class& b, const mpz_class& s)
{
    const int sa = sgn(a);
    const int sb = s == 0 ? 0 : sgn(b);
    if (sb == 0)
        return sa;
    if (sa == 0 || sa == sb)
        return sb;
    const int c = cmp(mpz_class(a * a), mpz_class(b * b * s));   // |a| vs |b| sqrt(s)
    return c == 0 ? 0 : (c > 0 ? sa : sb);
}

// The nearest integer to (p + q sqrt(s)) / t, t > 0, ties rounding up: the n with
// n - 1/2 <= value < n + 1/2, found from a floating guess and corrected exactly.
inline std::int64_t RoundWithRoot(const mpz_class& p, const mpz_class& q, const mpz_class& s, const mpz_class& t)
{
    const double guess = (p.get_d() + q.get_d() * std::sqrt(s.get_d())) / t.get_d();
    std::int64_t n = static_cast<std::int64_t>(std::floor(guess + 0.5));
    // value >= n - 1/2  <=>  2p - (2n - 1) t + 2q sqrt(s) >= 0
    auto atOrAbove = [&](std::int64_t k2) { return SignWithRoot(2 * p - Mpz(k2) * t, 2 * q, s) >= 0; };
    while (!atOrAbove(2 * n - 1))
        --n;
    while (atOrAbove(2 * n + 1))
        ++n;
    return n;
}

inline mpz_class ToMpz(const KgeoBigInt& v)
{
    mpz_class z = 0;
    for (int i = v.count - 1; i >= 0; --i)
        z = z * (1 << 26) + v.limbs[i];
    return v.sign ? z : mpz_class(-z);
}
