// Tolerance, comparisons, angle classification and status posting.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "geometry_test_support.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

using KgeoToleranceTest = GeometryTest;

TEST_F(KgeoToleranceTest, ComparisonsReadTheTolerance)
{
    // At the start tolerance of 1 the limit itself still counts as equal: 5 and 6 differ by 1 and
    // match, 5 and 7 differ by 2 and don't.
    EXPECT_EQ(KgeoIsEqual(5, 6), 1);
    EXPECT_EQ(KgeoIsEqual(5, 7), 0);
    EXPECT_EQ(KgeoCompare(7, 5), 1);
    EXPECT_EQ(KgeoCompare(5, 7), -1);
    EXPECT_EQ(KgeoCompare(5, 6), 0);
    EXPECT_EQ(KgeoCompareDouble(5.0, 6.5), -1);
    EXPECT_EQ(KgeoIsZeroSquared(1.0), 1);
    EXPECT_EQ(KgeoIsEqualUnit(3.0, 4.0), 1);
    // The limit passed in decides here: the difference of 0.2 exceeds 0.1, though the start
    // tolerance of 1 would have accepted it.
    EXPECT_EQ(KgeoIsEqualWithin(3.0, 3.2, 0.1), 0);
    // Each coordinate is tested on its own, so a diagonal step of (1, -1) is the same point
    // although its length is about 1.41.
    EXPECT_EQ(KgeoIsSamePoint({0, 0}, {1, -1}), 1);
    EXPECT_EQ(KgeoIsSamePoint({0, 0}, {2, 0}), 0);
    EXPECT_DOUBLE_EQ(KgeoGetRealTolerance(), 1e-8);

    // The real tolerance follows the integer one: at 0 even 1e-9 is no longer zero, while the
    // factor stays at 1e-8.
    KgeoSetTolerance(0);
    EXPECT_EQ(KgeoIsZero(1), 0);
    EXPECT_EQ(KgeoIsRealZero(1e-9), 0);
    EXPECT_EQ(KgeoGetToleranceFactor(), 1e-8);
    KgeoSetTolerance(1);
    EXPECT_EQ(KgeoIsRealZero(1e-9), 1);
    EXPECT_DOUBLE_EQ(KgeoGetRealTolerance(), 1e-8);
}

TEST_F(KgeoToleranceTest, ZeroTestOfDoublesIsTheClosedIntervalOfTheTolerance)
{
    // -t <= x <= t, at the ends of the interval and just beyond, for zero of either sign, infinities and
    // NaN, under the start tolerance, a larger one, 0 and a negative one (which admits nothing).
    const double nan = std::nan("");
    const double inf = INFINITY;
    for (const int t : {1, 5, 0, -3}) {
        KgeoToleranceScope scope(t);
        const double values[] = {0.0, -0.0, 1.0 * t, -1.0 * t, std::nextafter(1.0 * t, inf),
                                 std::nextafter(-1.0 * t, -inf), 0.5, -0.5, 1e300, -inf, inf, nan};
        // NaN fails both comparisons, so 0 is expected for it; at t = -3 a value would need x >= 3
        // and x <= -3 at once.
        for (const double x : values)
            EXPECT_EQ(KgeoIsZeroDouble(x), -t <= x && x <= t ? 1 : 0) << "t " << t << " x " << x;
    }
}

TEST_F(KgeoToleranceTest, ScopeRestoresTheTolerance)
{
    {
        KgeoToleranceScope zero(0);
        EXPECT_EQ(KgeoGetTolerance(), 0);
    }
    EXPECT_EQ(KgeoGetTolerance(), 1);
}

TEST_F(KgeoToleranceTest, SamePointTakesBothDifferencesIn64Bits)
{
    struct Case { int tolerance; KgeoPoint p, q; int same; };
    // In the INT32_MIN case the true difference is 4294967295; wrapped to 32 bits it would have
    // magnitude 1 and pass the tolerance of 1.
    const Case cases[] = {
        {0, {7, 7}, {7, 7}, 1},
        {0, {7, 7}, {7, 8}, 0},
        {5, {0, 0}, {5, -5}, 1},
        {5, {0, 0}, {-6, 0}, 0},
        {5, {0, 0}, {0, 6}, 0},
        {1, {INT32_MIN, 0}, {INT32_MAX, 0}, 0},   // the difference leaves 32 bits
        {1, {INT32_MAX, INT32_MIN}, {INT32_MAX - 1, INT32_MIN + 1}, 1},
    };
    for (const Case& c : cases) {
        KgeoToleranceScope scope(c.tolerance);
        EXPECT_EQ(KgeoIsSamePoint(c.p, c.q), c.same) << c.tolerance << " " << c.q.x << "," << c.q.y;
        // Swapping the points flips the sign of both differences, which must not change the
        // answer.
        EXPECT_EQ(KgeoIsSamePoint(c.q, c.p), c.same);
    }
}

TEST_F(KgeoToleranceTest, AngleClassification)
{
    struct Case { double angle; int by45; int byRight; };
    // -1 means no class fits. Angles are taken modulo a turn: -0.7854 gives 315, and 5 pi gives
    // 180 after two whole turns.
    const Case cases[] = {
        {-0.00005, 0, 0}, {6.28313, 0, 0}, {0.7854, 45, -1}, {-0.7854, 315, -1}, {0.1, -1, -1},
        {kPi / 4, 45, -1}, {kPi / 2 + 0.00009, 90, 90}, {kPi, 180, 180}, {3 * kPi / 2 + 0.0001, 270, 270},
        {3 * kPi / 2 - 0.0001, -1, -1},   // the 270 window is shifted by 0.00001
        {2 * kPi - 0.00005, 0, 0}, {-kPi / 2, 270, 270}, {5 * kPi, 180, 180},
        {std::nan(""), -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KgeoClassifyAngle45(c.angle), c.by45) << c.angle;
        EXPECT_EQ(KgeoClassifyRightAngle(c.angle), c.byRight) << c.angle;
    }
    // A hostile angle is reduced at once instead of by a loop of 10^299 steps.
    const int far = KgeoClassifyAngle45(1e300);
    // Doubles near 1e300 lie much further apart than a turn, so no particular class is expected,
    // only a valid one or -1.
    EXPECT_TRUE(far == -1 || far % 45 == 0);
}

TEST_F(KgeoToleranceTest, PostersPushWithTheirSeverities)
{
    EXPECT_EQ(KgeoPostError(KgeoStatusZeroDirection), 0);
    EXPECT_EQ(Code(), 778);
    EXPECT_EQ(Severity(), 3);
    // The second post is the one now read back, although its severity is lower than the first's.
    EXPECT_EQ(KgeoPostWarning(KgeoStatusBoxesApart), 0);
    EXPECT_EQ(Code(), 774);
    EXPECT_EQ(Severity(), 1);
}

TEST_F(KgeoToleranceTest, DirectedRoundingFactors)
{
    const KgeoRoundingFactors& f = KgeoGetRoundingFactors();
    EXPECT_GT(f.up, 1.0);
    EXPECT_LT(f.down, 1.0);
    EXPECT_EQ(f.up2, f.up * f.up);
    // Floating-point products depend on their grouping, so this exact comparison has to multiply
    // in the same order.
    EXPECT_EQ(f.down3, f.down * (f.down * f.down));
    EXPECT_GT(3.0 * f.up, 3.0);   // one ulp of widening survives
}
