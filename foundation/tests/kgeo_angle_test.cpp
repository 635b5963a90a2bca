// Normalising and tolerant comparison of angles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/kgeo_angle.h"

namespace {
// Angles are in radians; the tests shift them by whole turns into a range and compare them with a
// tolerance.
constexpr double kPi = std::numbers::pi;
}

TEST(KgeoAngle, NormalizeInto)
{
    // Three turns, 6 pi, come off 7 pi and leave pi, inside [0, 2 pi).
    KgeoAngle a(7 * kPi);
    EXPECT_EQ(a.Normalize(), 1);
    EXPECT_NEAR(a.Value(), kPi, 1e-12);

    KgeoAngle b(-0.1);
    EXPECT_EQ(b.Normalize(), 1);
    EXPECT_NEAR(b.Value(), 2 * kPi - 0.1, 1e-12);

    KgeoAngle c(3.0);
    // No whole turn brings 3.0 into [0, 1), so the call returns 0 and leaves the value alone.
    EXPECT_EQ(c.NormalizeInto(0.0, 1.0), 0);
    EXPECT_EQ(c.Value(), 3.0);

    KgeoAngle d(7.0);   // 7 - 2 pi lies in [0, 1)
    // The bounds are given in reverse and still mean [0, 1); 7 - 2 pi is about 0.717.
    EXPECT_EQ(d.NormalizeInto(1.0, 0.0), 1);
    EXPECT_NEAR(d.Value(), 7.0 - 2 * kPi, 1e-12);

    KgeoAngle e(kPi);   // [-pi, pi): pi itself becomes -pi
    EXPECT_EQ(e.NormalizeInto(-kPi, kPi), 1);
    EXPECT_NEAR(e.Value(), -kPi, 1e-12);
}

TEST(KgeoAngle, HostileValuesEndWithoutHanging)
{
    KgeoAngle huge(1e300);
    // Doubles near 1e300 lie much further apart than 2 pi, so taking off one turn at a time would
    // change nothing and never end.
    EXPECT_EQ(huge.Normalize(), 1);
    EXPECT_GE(huge.Value(), 0.0);
    EXPECT_LT(huge.Value(), 2 * kPi);
    KgeoAngle nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.Normalize(), 0);
    KgeoAngle inf(std::numeric_limits<double>::infinity());
    EXPECT_EQ(inf.Normalize(), 0);
}

TEST(KgeoAngle, ComparisonsWithTolerance)
{
    const KgeoAngle a(1.0);
    // A difference of 0.0001 counts as equal and 0.001 does not. IsLess and IsGreater hold only
    // beyond the tolerance, so 1.0 is not less than 1.0001.
    EXPECT_EQ(a.IsEqual(1.0001), 1);
    EXPECT_EQ(a.IsEqual(1.001), 0);
    EXPECT_EQ(a.IsNotEqual(1.001), 1);
    EXPECT_EQ(a.IsLess(1.001), 1);
    EXPECT_EQ(a.IsLess(1.0001), 0);
    EXPECT_EQ(a.IsGreater(0.999), 1);
    EXPECT_EQ(a.IsGreater(0.9999), 0);
    EXPECT_EQ(a.IsNotLess(1.0001), 1);
    EXPECT_EQ(a.IsNotLess(1.001), 0);
    EXPECT_DOUBLE_EQ(a.Plus(0.5), 1.5);
    EXPECT_DOUBLE_EQ(a.Minus(0.5), 0.5);
    EXPECT_DOUBLE_EQ(a.Times(2.0), 2.0);
}
