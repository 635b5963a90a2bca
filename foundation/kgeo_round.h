// The one rounding rule of all figure code: every conversion of a double to a coordinate, a distance or a
// length goes through KgeoRound, half away from zero (2.5 -> 3, -2.5 -> -3), as the design data was
// always rounded. It is written as trunc(v + 0.5) / trunc(v - 0.5), not std::round, so that values such as
// 0.49999999999999994 round exactly as the stored data expects (v + 0.5 is 1.0 in doubles).
// Values outside the 32-bit range saturate at its limits and NaN gives 0: a defined answer, never undefined
// behaviour, for hostile coordinates.
#pragma once

#include <cmath>
#include <cstdint>

// Snapping rule for computed points: a crossing point, a foot of a perpendicular, a centre or any other
// point found in doubles is snapped to the integer grid by rounding each coordinate on its own with
// KgeoRound. No other snapping (floor, nearest-even, towards an end point) is applied anywhere; tests that
// need a point "on" a figure compare within the integer tolerance instead of expecting an exact hit.
//
// KgeoRoundReal is the same rule kept in doubles, for values past the 32-bit range (centres far off,
// big-integer conversions): from 2^52 on every double is an integer already and is returned as it is (there
// v + 0.5 would itself be rounded, to the next even integer). NaN stays NaN.
inline double KgeoRoundReal(double v)
{
    if (!(std::fabs(v) < 4503599627370496.0))   // 2^52; also infinities and NaN
        return v;
    return v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

// The rule of KgeoRoundReal with the saturation folded in, as it runs for every point of every figure:
// trunc(v + 0.5) reaches the 32-bit limit exactly when v + 0.5 does, the conversion itself truncates, and
// NaN fails both comparisons.
inline std::int32_t KgeoRound(double v)
{
    if (v >= 0.0) {
        const double t = v + 0.5;
        return t >= 2147483647.0 ? INT32_MAX : static_cast<std::int32_t>(t);
    }
    if (v < 0.0) {
        const double t = v - 0.5;
        return t <= -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(t);
    }
    return 0;
}

// Ties up: floor(v + 0.5), saturating like KgeoRound. Only for the conversions listed below.
inline std::int32_t KgeoRoundTiesUp(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::floor(v + 0.5);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

// Conversions to the nearest integer that keep another rule, each because the stored data and the results
// other programs of the design system compare against were computed that way (they differ from KgeoRound
// only on ties or on negative values):
// - crossing points of curves (geometry/kgeo_cross_rounding.h): ties up, decided exactly, so that a
//   crossing at (1.5, 0.5) is (2, 1) for every pair of figures that meet there;
// - the centre candidate of the arc fit of the region engine (Kg3CentreNear, relations/crossing/
//   kg3_arc_fit.cpp): offsets from the start point ties up (KgeoRoundTiesUp), as the crossing points;
// - the radii of a wide arc's outline (pattern/kpat_arc_outline.cpp): trunc(v + 0.5), which is KgeoRound
//   for the widths, but is also applied to the inner side's radius R - w / 2 and the tangent radius, which
//   may be negative, and whose sign the outline then turns.
// Rounding in one direction (truncation, floor, ceiling) where a rule asks for it is not rounding to the
// nearest integer and is written where it is used.

// Saturates a 64-bit intermediate into the 32-bit coordinate range (sums and differences of coordinates
// are formed in 64 bits; a result that does not fit is clamped rather than wrapped).
inline std::int32_t KgeoClamp32(std::int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Drops the fraction toward zero (where a rule says "truncated" instead of "rounded": the exact paths of
// affine transforms, ratios), saturating like KgeoRound.
inline std::int32_t KgeoTruncate(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::trunc(v);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

// Roundings of the raster engine (platform/gdi). platform/ lies below foundation and cannot include this
// header, so it keeps the rule in its own words:
// - the geometric pen's sub-pixel points: std::llround, half away from zero as KgeoRound, in 64 bits;
// - the half width of an even-width ellipse row: floor(hx + 0.5) of hx >= 0, the same rule on a value that
//   is never negative;
// - the half width of an odd-width ellipse row: floor(hx), on purpose: a row covers the pixels whose
//   centres lie inside the ellipse, which is a floor, not a rounding;
// - the dash walk's leap over whole turns of the pattern: floor of a count of turns, not a rounding.
