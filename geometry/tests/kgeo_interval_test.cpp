// Outward-rounded intervals and normalised line equations.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_interval.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_coef.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// The interval holds [lo, hi] and is wider by at most two rounding steps on each side.
void ExpectOutward(const KgeoInterval& got, double lo, double hi, const char* label)
{
    // The comparison is strict, so even an exact result such as [1, 1] has to be widened; a
    // routine that returned the bounds unrounded would fail here.
    EXPECT_LT(got.lo, lo) << label;
    EXPECT_GT(got.hi, hi) << label;
    // The slack is relative, four units of 2^-52 times the bound, about 8.9e-15 for a bound of 10.
    // The added 1e-300 leaves room at a bound of 0, where the relative term vanishes.
    EXPECT_GE(got.lo, lo - 4 * std::ldexp(std::fabs(lo), -52) - 1e-300) << label;
    EXPECT_LE(got.hi, hi + 4 * std::ldexp(std::fabs(hi), -52) + 1e-300) << label;
}

TEST(KgeoIntervalTest, BoundsAreRoundedOutwards)
{
    ExpectOutward(KgeoMakeInterval(1, 1), 1, 1, "make [1, 1]");
    ExpectOutward(KgeoMakeInterval(-3, -2), -3, -2, "make negative");
    ExpectOutward(KgeoMakeInterval(2, 4).Reciprocal(), 0.25, 0.5, "1 / [2, 4]");
    ExpectOutward(KgeoMakeInterval(-4, -2).Reciprocal(), -0.5, -0.25, "1 / [-4, -2]");
    // The divisor holds 0, so the quotient is unbounded. The expected ends are finite, 1e308 in
    // size and then widened, and not infinities.
    ExpectOutward(KgeoMakeInterval(-1, 1).Reciprocal(), -1e308, 1e308, "1 / [-1, 1]");
    ExpectOutward(KgeoMakeInterval(4, 9).Sqrt(), 2, 3, "sqrt [4, 9]");
    // The brace form sets the ends directly, without the rounding of KgeoMakeInterval. The
    // negative part is cut off, and the lower end must then be exactly 0, not a step below it.
    const KgeoInterval straddling = KgeoInterval{-4, 9}.Sqrt();
    EXPECT_EQ(straddling.lo, 0.0);
    EXPECT_GT(straddling.hi, 3.0);
    EXPECT_EQ(KgeoInterval({-9, -4}).Sqrt().hi, 0.0);
}

TEST(KgeoIntervalTest, ProductTableBySigns)
{
    struct Row {
        KgeoInterval x, y;
        double lo, hi;
    };
    // Three sign classes of x against three of y. When both straddle 0, all four end products
    // matter: {-2, 3} by {-5, 4} gives 10, -8, -15 and 12, hence [-15, 12].
    const Row rows[] = {
        {{2, 3}, {5, 7}, 10, 21},     {{2, 3}, {-7, -5}, -21, -10}, {{2, 3}, {-5, 7}, -15, 21},
        {{-3, -2}, {5, 7}, -21, -10}, {{-3, -2}, {-7, -5}, 10, 21}, {{-3, -2}, {-5, 7}, -21, 15},
        {{-2, 3}, {5, 7}, -14, 21},   {{-2, 3}, {-7, -5}, -21, 14}, {{-2, 3}, {-5, 4}, -15, 12},
    };
    for (const Row& r : rows) {
        const KgeoInterval p = KgeoIntervalProduct(r.x, r.y);
        ExpectOutward(p, r.lo, r.hi, "product");
    }
}

TEST(KgeoIntervalTest, SumsAndDifferencesHoldTheExactValue)
{
    // 2^53 + 1 is not a double: the sum must still be held.
    const KgeoInterval big = KgeoIntervalSum(KgeoExactInterval(std::ldexp(1.0, 53)), KgeoExactInterval(1));
    EXPECT_LE(big.lo, std::ldexp(1.0, 53));
    // The doubles next to 2^53 + 1 are 2^53 and 2^53 + 2, so the upper end has to reach the
    // latter.
    EXPECT_GE(big.hi, std::ldexp(1.0, 53) + 2);
    const KgeoInterval d = KgeoIntervalDifference(KgeoExactInterval(1), KgeoExactInterval(0.1));
    EXPECT_LT(d.lo, 0.9);
    EXPECT_GT(d.hi, 0.9);
}

TEST(KgeoLineCoefTest, EquationAndCrossing)
{
    const KgeoLineCoef horizontal({0, 0}, {10, 0});
    EXPECT_EQ(horizontal.a, 0);
    // One fixed quarter turn of the directions (1, 0) and (0, 1) would make one of the two normals
    // negative. Both are expected positive, so the sign does not tell which way a line runs.
    EXPECT_EQ(horizontal.b, 1);
    EXPECT_EQ(horizontal.c, 0);
    EXPECT_EQ(horizontal.length, 10);
    const KgeoLineCoef vertical(KgeoLine({5, -5}, {5, 5}));
    EXPECT_EQ(vertical.a, 1);
    EXPECT_EQ(vertical.b, 0);
    EXPECT_EQ(vertical.c, -5);
    KgeoPoint p{0, 0};
    EXPECT_EQ(horizontal.Intersect(vertical, &p), 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 0);
}

TEST(KgeoLineCoefTest, NearlyParallelLinesDoNotCross)
{
    // Determinant of the unit directions 0.00005 < (1 / 100)^2: parallel within the tolerance.
    const KgeoLineCoef a({0, 0}, {100, 0});
    KgeoLineCoef b;
    // The fields are set by hand to get an exact determinant. b.b keeps the normal at unit length,
    // and the length of 100 sets the tolerance of 0.0001.
    b.a = 0.00005;
    b.b = std::sqrt(1 - b.a * b.a);
    b.c = 7;
    b.length = 100;
    KgeoPoint p{-1, -1};
    EXPECT_EQ(a.Intersect(b, &p), 0);
    EXPECT_EQ(p.x, -1);
    // Here the determinant is about 0.01, well above 0.0001, so the lines cross.
    const KgeoLineCoef steeper({0, 0}, {100, 1});
    EXPECT_EQ(a.Intersect(steeper, &p), 1);
}

TEST(KgeoLineCoefTest, CoincidentPointsAreReported)
{
    KErrorStack::Clear();
    KgeoLineCoef empty;
    EXPECT_EQ(empty.Set({3, 3}, {3, 3}), 0);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), 777);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 2);
    KgeoPoint p{0, 0};
    EXPECT_EQ(empty.Intersect(KgeoLineCoef({0, 0}, {1, 1}), &p), 0);
    // Nothing was cleared since 777 was posted, so index 0 is the newest entry.
    EXPECT_EQ(KErrorStack::CodeAt(0), 778);
}

}  // namespace
