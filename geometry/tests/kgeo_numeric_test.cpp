// Numeric helpers: lengths, cross products, circumcentres, quadratics, powers and arc tangents.
#include <cmath>
#include <numbers>

#include "geometry/kgeo_numeric.h"
#include "geometry_test_support.h"

using KgeoNumericTest = GeometryTest;

TEST_F(KgeoNumericTest, LengthsAndCrossProducts)
{
    // The comparison is exact, so a result that is off by one rounding step fails.
    EXPECT_EQ(KgeoHypotInt(3, 3), 3 * 1.4142135623730951);
    EXPECT_EQ(KgeoHypotInt(0, 7), 7.0);
    EXPECT_EQ(KgeoHypotInt(3, -4), 5.0);
    // The difference 2^32 - 1 overflows 32-bit integers and has to be taken in a wider type.
    EXPECT_EQ(KgeoDistance({INT32_MIN, 0}, {INT32_MAX, 0}), 4294967295.0);
    EXPECT_EQ(KgeoSquaredDistance({0, 0}, {3, 4}), 25.0);
    EXPECT_EQ(KgeoRealDistance(KgeoRealPoint(0, 0), KgeoRealPoint(6, 8)), 10.0);
    // The value is 10 * 5 - 0 * 5 = 50, twice the triangle's area, and positive when the third
    // point lies to the left.
    EXPECT_EQ(KgeoCrossProduct({0, 0}, {10, 0}, {5, 5}), 50.0);
    EXPECT_EQ(KgeoOrientation({0, 0}, {10, 0}, {5, 5}), 1);
    EXPECT_EQ(KgeoOrientation({0, 0}, {10, 0}, {5, -5}), -1);
    EXPECT_EQ(KgeoOrientation({0, 0}, {10, 0}, {20, 0}), 0);
    // Exact at the limits, where doubles lose the last unit.
    EXPECT_EQ(KgeoOrientation({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX - 1}, {INT32_MAX - 1, INT32_MAX - 2}), -1);
    double s = 0, t = 0;
    // Two points are tested against one base line, the last two arguments giving s and t in that
    // order.
    KgeoRealCrossProductPair(KgeoRealPoint(0, 0), KgeoRealPoint(1, 0), KgeoRealPoint(0, 1), KgeoRealPoint(0, -1), &s, &t);
    EXPECT_EQ(s, 1.0);
    EXPECT_EQ(t, -1.0);
}

TEST_F(KgeoNumericTest, Circumcentre)
{
    double cx = -1, cy = -1;
    EXPECT_EQ(KgeoCircumcentre({0, 0}, {10, 0}, {0, 10}, &cx, &cy), 1);
    EXPECT_EQ(cx, 5.0);
    EXPECT_EQ(cy, 5.0);
    // The marker values are set again to show that collinear points leave the outputs untouched.
    cx = cy = -1;
    EXPECT_EQ(KgeoCircumcentre({0, 0}, {5, 5}, {10, 10}, &cx, &cy), 0);
    EXPECT_EQ(cx, -1.0);
    KgeoPoint c{};
    EXPECT_EQ(KgeoCircumcentreRounded({0, 0}, {100, 100}, {200, 0}, &c), 1);
    EXPECT_EQ(c, (KgeoPoint{100, 0}));
}

TEST_F(KgeoNumericTest, QuadraticPowerAndAtan)
{
    double roots[2] = {0, 0};
    // A double root is reported once.
    EXPECT_EQ(KgeoSolveQuadratic(1, -2, 1, roots, 0), 1);
    EXPECT_EQ(roots[0], 1.0);
    EXPECT_EQ(KgeoSolveQuadratic(1, 0, 1, roots, 0), 0);
    // With a leading coefficient of 0 the equation is linear: 2x - 4 = 0 gives 2. If the second is
    // 0 too, there is no root to report.
    EXPECT_EQ(KgeoSolveQuadratic(0, 2, -4, roots, 0), 1);
    EXPECT_EQ(roots[0], 2.0);
    EXPECT_EQ(KgeoSolveQuadratic(0, 0, 3, roots, 0), 0);
    // The two roots are stored in ascending order.
    EXPECT_EQ(KgeoSolveQuadratic(1, 0, -4, roots, 0), 2);
    EXPECT_EQ(roots[0], -2.0);
    EXPECT_EQ(roots[1], 2.0);
    // The discriminant is 0 + 4 * 0.25 = 1. It lies within the tolerance of 2 and is taken as 0,
    // so two close roots become one.
    EXPECT_EQ(KgeoSolveQuadratic(1, 0, -0.25, roots, 2.0), 1);   // within the discriminant tolerance

    EXPECT_EQ(KgeoPower(2, -3), 0.125);
    EXPECT_EQ(KgeoPower(3, 0), 1.0);
    EXPECT_EQ(KgeoPower(3, 5), 243.0);
    // INT32_MIN has no positive counterpart in 32 bits, so the exponent cannot simply be negated.
    // The true value is far below the smallest double and becomes 0.
    EXPECT_EQ(KgeoPower(2, INT32_MIN), 0.0);
    EXPECT_EQ(KgeoAtan2(-1, 0), -std::numbers::pi / 2);
    EXPECT_EQ(KgeoAtan2(1, 0), std::numbers::pi / 2);
    EXPECT_EQ(KgeoAtan2(0, 0), 0.0);
    EXPECT_EQ(KgeoAtan2(1, 1), std::atan2(1.0, 1.0));
}
