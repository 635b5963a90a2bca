// Rounding rule, integer and real point helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <numbers>
#include <random>

#include "foundation/kgeo_point.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"

// KgeoRound is the scalar rule that other tests here use as their reference: half is added away
// from zero and the fraction cut off, so 2.5 gives 3 and -2.5 gives -3. Values beyond 32 bits end
// at the nearer limit, infinities included, and NaN gives 0.
TEST(KgeoRound, HalfAwayFromZero)
{
    struct Case { double v; std::int32_t expected; };
    const Case cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.5, 1}, {-0.4999, 0}, {0.0, 0},
        {0.49999999999999994, 1},   // v + 0.5 is 1.0 in doubles: the rule, not std::round
        {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {2147483647.4, INT32_MAX}, {-2147483648.6, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN}, {-0.0, 0},
        // The last values below each limit, and the first that round onto it.
        {2147483646.4999995, 2147483646}, {2147483646.5, INT32_MAX}, {-2147483647.4999995, -2147483647},
        {-2147483647.5, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KgeoRound(c.v), c.expected) << c.v;
}

TEST(KgeoRound, BothCoordinatesAtOnceRoundAsEachAlone)
{
    // Ties of both signs, the doubles next to them, -0.0, the values about each limit, infinities and NaN,
    // paired every way (each lane must keep its own sign and saturation), then random doubles of every
    // magnitude and random bit patterns (NaNs and denormals among them). The form without clamps answers
    // the same for every pair its precondition allows (both below 2^31 - 1 in magnitude).
    auto inRange = [](double x, double y) { return std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0; };
    auto samePair = [](const KgeoRoundedPair& a, const KgeoRoundedPair& b) { return a.x == b.x && a.y == b.y; };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double awkward[] = {
        0.0, -0.0, 0.5, -0.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994, std::nextafter(0.5, 0.0),
        std::nextafter(-0.5, 0.0), 1e-310, -1e-310, 2147483646.4999995, 2147483646.5, 2147483647.0, 2147483648.0,
        -2147483647.4999995, -2147483647.5, -2147483648.0, -2147483648.5, -2147483649.0, 1e300, -1e300, inf, -inf, nan,
    };
    for (const double x : awkward) {
        for (const double y : awkward) {
            // KgeoRound alone supplies the expected value for each coordinate, so a mix-up between
            // the two shows as soon as x and y round differently.
            const KgeoRoundedPair r = KgeoRoundBoth(x, y);
            EXPECT_EQ(r.x, KgeoRound(x)) << x << " " << y;
            EXPECT_EQ(r.y, KgeoRound(y)) << x << " " << y;
            // Comparisons with NaN are false, so NaN fails inRange as infinities do, and the form
            // without clamps is called only within its precondition.
            if (inRange(x, y)) {
                EXPECT_TRUE(samePair(KgeoRoundBothInRange(x, y), r)) << x << " " << y;
            }
        }
    }
    // A fixed seed repeats the same 200000 pairs on every run.
    std::mt19937_64 rng(64);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-4, 40);
    for (int i = 0; i < 200000; ++i) {
        // Exponents from -4 to 40 give magnitudes from fractions up to 2^40, on both sides of the
        // 2^31 limit.
        double x = std::ldexp(unit(rng), exponent(rng)), y = std::ldexp(unit(rng), exponent(rng));
        if (i % 4 == 0) {
            // Copying the bytes turns random bits into a double without breaking the aliasing
            // rules; a cast of the pointer would break them.
            const std::uint64_t bits[2] = {rng(), rng()};
            std::memcpy(&x, &bits[0], sizeof x);
            std::memcpy(&y, &bits[1], sizeof y);
        } else if (i % 4 == 1) {
            // Below 2^41 a half is exactly representable, so these are true ties and not values
            // close to one.
            x = std::floor(x) + 0.5;   // ties
            y = std::floor(y) - 0.5;
        }
        const KgeoRoundedPair r = KgeoRoundBoth(x, y);
        // ASSERT stops at the first mismatch instead of printing one for each of the many pairs.
        ASSERT_EQ(r.x, KgeoRound(x)) << x;
        ASSERT_EQ(r.y, KgeoRound(y)) << y;
        if (inRange(x, y)) {
            ASSERT_TRUE(samePair(KgeoRoundBothInRange(x, y), r)) << x << " " << y;
        }
    }
}

TEST(KgeoRound, RealValuesKeepTheRuleBeyondTheIntRange)
{
    struct Case { double v, expected; };
    // From 2^52 up to 2^53 neighbouring doubles are 1 apart, so such a value is already whole and
    // must come back unchanged.
    const double big = std::ldexp(1.0, 52) + 1;   // odd: v + 0.5 would round to the next even integer
    const Case cases[] = {
        {0.49999999999999994, 1.0}, {-0.49999999999999994, -1.0}, {-3000000000.5, -3000000001.0}, {3000000000.5, 3000000001.0},
        {big, big}, {-big, -big}, {1e300, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KgeoRoundReal(c.v), c.expected) << c.v;
        // The integer form is compared only where the result fits: 3000000000.5 would saturate
        // there, while the real form gives 3000000001.
        if (std::fabs(c.v) < 2e9) {
            EXPECT_EQ(KgeoRound(c.v), static_cast<std::int32_t>(c.expected)) << c.v;
        }
    }
    EXPECT_TRUE(std::isnan(KgeoRoundReal(std::numeric_limits<double>::quiet_NaN())));
}

TEST(KgeoRound, TiesUpDiffersOnlyOnNegativeTies)
{
    // Adding 0.5 and rounding down explains the table: -2.5 becomes -2, while -2.6 becomes -2.1
    // and then -3. Positive values come out as with KgeoRound.
    struct Case { double v; std::int32_t expected; };
    const Case cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.6, -3}, {-0.5, 0}, {2.4999, 2}, {1e300, INT32_MAX}, {-1e300, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KgeoRoundTiesUp(c.v), c.expected) << c.v;
}

TEST(KgeoRound, Clamp32Saturates)
{
    // The sum is formed in 64 bits; in 32 bits it would overflow before the clamp could see it.
    EXPECT_EQ(KgeoClamp32(std::int64_t{INT32_MAX} + 5), INT32_MAX);
    EXPECT_EQ(KgeoClamp32(std::int64_t{INT32_MIN} - 5), INT32_MIN);
    EXPECT_EQ(KgeoClamp32(-7), -7);
}

TEST(KgeoPoint, SetRoundedAndIsNear)
{
    KgeoPoint p{};
    p.SetRounded(KgeoRealPoint(2.5, -2.5));
    EXPECT_EQ(p, (KgeoPoint{3, -3}));
    const double raw[2] = {-0.5, 0.49};
    // The array is read as x, then y: -0.5 is a tie and goes to -1, and 0.49 falls to 0.
    p.AssignRounded(raw);
    EXPECT_EQ(p, (KgeoPoint{-1, 0}));

    const KgeoPoint a{10, 10};
    // The tolerance holds for each axis separately and includes its limit: (11, 9) is about 1.41
    // away in a straight line but only 1 on either axis.
    EXPECT_EQ(a.IsNear({11, 9}, 1), 1);
    EXPECT_EQ(a.IsNear({12, 10}, 1), 0);
    EXPECT_EQ((KgeoPoint{INT32_MIN, 0}).IsNear({INT32_MAX, 0}, 1), 0);   // no overflow at the limits
}

TEST(KgeoPoint, RotateAboutAndRotate)
{
    KgeoPoint p{10, 0};
    // A positive angle turns +x towards +y. The cosine of pi / 2 is not exactly 0 in doubles, so
    // the result needs rounding to land on (0, 10).
    p.RotateAbout(std::numbers::pi / 2, {0, 0});
    EXPECT_EQ(p, (KgeoPoint{0, 10}));
    KgeoPoint q{20, 10};
    // The offset from the centre is (10, 0); half a turn makes it (-10, 0), and adding the centre
    // gives (0, 10).
    q.RotateAbout(std::numbers::pi, {10, 10});
    EXPECT_EQ(q, (KgeoPoint{0, 10}));
    KgeoPoint v{3, 0};
    // Both coordinates are 3 * 0.7071, about 2.12, and round to 2. The length drops from 3 to
    // about 2.83, so repeated turns of an integer vector can drift.
    EXPECT_EQ(v.Rotate(std::numbers::pi / 4), 1);
    EXPECT_EQ(v, (KgeoPoint{2, 2}));
}

TEST(KgeoPoint, VectorArithmeticSaturates)
{
    KgeoPoint p{5, -5};
    p += {1, 2};
    EXPECT_EQ(p, (KgeoPoint{6, -3}));
    EXPECT_EQ(p - KgeoPoint({1, 1}), (KgeoPoint{5, -4}));
    const KgeoPoint corner{INT32_MAX, INT32_MIN};
    // Each coordinate stops at its own limit, so a corner that is pushed outwards stays where it
    // is instead of wrapping to the opposite side.
    EXPECT_EQ(corner + KgeoPoint({1, -1}), corner);
    const KgeoPoint left{INT32_MIN, 0};
    // The true difference is -4294967295, which is clamped to INT32_MIN.
    EXPECT_EQ(left - KgeoPoint({INT32_MAX, 0}), left);
}

TEST(KgeoPoint, AngleClockwiseAndDistances)
{
    struct Case { KgeoPoint v; double angle; };
    // The zero vector has the angle 0, and the negative x axis gives +pi, not -pi.
    const Case cases[] = {
        {{0, 5}, std::numbers::pi / 2}, {{0, -5}, -std::numbers::pi / 2}, {{0, 0}, 0.0},
        {{-1, 0}, std::numbers::pi}, {{1, 1}, std::numbers::pi / 4},
    };
    for (const Case& c : cases) {
        // 99.0 lies outside the range of angles, so an output that was never written shows up.
        double out = 99.0;
        EXPECT_DOUBLE_EQ(c.v.Angle(&out), c.angle);
        EXPECT_DOUBLE_EQ(out, c.angle);
    }
    // With y pointing up, the cross product 1 * (-1) - 0 * 0 = -1 is negative for a clockwise
    // turn; the opposite vector gives 1.
    EXPECT_EQ((KgeoPoint{1, 0}).IsClockwise({0, -1}), 1);
    EXPECT_EQ((KgeoPoint{1, 0}).IsClockwise({0, 1}), 0);

    // 3, 4 and 5 form a right triangle whose root is exact, so plain equality is enough here.
    EXPECT_EQ((KgeoPoint{0, 0}).DistanceSqrt({3, 4}), 5.0L);
    EXPECT_DOUBLE_EQ((KgeoPoint{0, 0}).DistanceToReal(KgeoRealPoint(3.0, 4.0)), 5.0);
    EXPECT_DOUBLE_EQ(KgeoRealPoint(1.0, 1.0).DistanceTo(KgeoRealPoint(4.0, 5.0)), 5.0);
    EXPECT_DOUBLE_EQ(KgeoRealPoint(1.0, 1.0).DistanceToPoint({4, 5}), 5.0);
    // The real points use the same test per axis: 0.5 on both axes still counts as near, while 0.6
    // on one does not.
    EXPECT_EQ(KgeoRealPoint(1.0, 1.0).IsNear(KgeoRealPoint(1.5, 0.5), 0.5), 1);
    EXPECT_EQ(KgeoRealPoint(1.0, 1.0).IsNear(KgeoRealPoint(1.6, 1.0), 0.5), 0);
    // The extreme corners of the coordinate range are measured without overflow.
    EXPECT_GT((KgeoPoint{INT32_MIN, INT32_MIN}).DistanceSqrt({INT32_MAX, INT32_MAX}), 6.0e9L);
}

TEST(KgeoPoint, SwapPoints)
{
    KgeoPoint a{1, 2}, b{3, 4};
    KgeoSwapPoints(a, b);
    EXPECT_EQ(a, (KgeoPoint{3, 4}));
    EXPECT_EQ(b, (KgeoPoint{1, 2}));
}
