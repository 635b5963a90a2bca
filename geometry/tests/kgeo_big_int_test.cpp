// Big integers and the exact sign tests: the documented cases, then random agreement with GMP.
#include <gtest/gtest.h>

#include <random>

#include "geometry/kgeo_big_int.h"
#include "geometry/tests/gmp_reference.h"

namespace {

// The value passes through a double, so it is exact only up to 2^53 in magnitude; the random
// operands below stay within 2^40.
KgeoBigInt Big(std::int64_t v) { return KgeoBigInt(static_cast<double>(v)); }

TEST(KgeoBigIntTest, DocumentedCases)
{
    // 0x3ffffff is 2^26 - 1, the largest value of one 26-bit limb. Adding 1 must carry: limb 0,
    // the least significant, becomes 0 and limb 1 becomes 1.
    const KgeoBigInt carried = KgeoBigInt(0x3ffffff) + KgeoBigInt(1);
    EXPECT_EQ(carried.count, 2);
    EXPECT_EQ(carried.limbs[0], 0);
    EXPECT_EQ(carried.limbs[1], 1);

    // Zero has no limbs at all, so a subtraction that cancels must trim count down to 0.
    EXPECT_EQ((KgeoBigInt(5) - KgeoBigInt(5)).count, 0);

    const KgeoBigInt product = KgeoBigInt(-3) * KgeoBigInt(4);
    // A sign of 0 marks a negative number.
    EXPECT_EQ(product.sign, 0);
    EXPECT_EQ(product.ToDouble(), -12.0);

    const KgeoBigInt p100(std::ldexp(1.0, 100));
    EXPECT_EQ(ToMpz(p100 * p100), mpz_class(1) << 200);

    // Halves round away from zero on both sides.
    EXPECT_EQ(KgeoBigInt(2.5).ToDouble(), 3.0);
    EXPECT_EQ(KgeoBigInt(-2.5).ToDouble(), -3.0);
    // 208 is 8 * 26, so 2^208 is the first power of two that needs a ninth limb; the conversion is
    // expected to give zero for it.
    EXPECT_TRUE(KgeoBigInt(std::ldexp(1.0, 208)).IsZero());
}

TEST(KgeoBigIntTest, ZerosCompareEqualWhateverTheirSign)
{
    KgeoBigInt negativeZero;
    // Arithmetic is bypassed here to build a zero that carries the negative mark, which the
    // comparisons must ignore.
    negativeZero.sign = 0;
    const KgeoBigInt zero;
    EXPECT_EQ(KgeoBigIntCompare(negativeZero, zero), 0);
    EXPECT_EQ(KgeoBigIntLessEqual(negativeZero, zero), 1);
    EXPECT_EQ(KgeoBigIntLess(negativeZero, zero), 0);
    EXPECT_EQ(KgeoBigIntGreater(negativeZero, zero), 0);
    EXPECT_FALSE(negativeZero.IsNegative());
}

// The conversion rounds by KgeoRound's rule, as every other conversion does.
TEST(KgeoBigIntTest, DoubleConversionIsExactForLargeIntegers)
{
    // |v| + 0.5 would round 2^52 + 1 up to 2^52 + 2.
    const double odd = std::ldexp(1.0, 52) + 1;
    // From 2^52 on, doubles are one unit apart, so an added half is a tie that goes to the even
    // neighbour.
    EXPECT_EQ(ToMpz(KgeoBigInt(odd)), Mpz(static_cast<std::int64_t>(odd)));
    EXPECT_EQ(ToMpz(KgeoBigInt(0.49999999999999994)), 1);   // the rule of KgeoRound: v + 0.5 is 1.0
    EXPECT_EQ(ToMpz(KgeoBigInt(-0.49999999999999994)), -1);
    EXPECT_EQ(ToMpz(KgeoBigInt(-std::ldexp(3.0, 150))), -(mpz_class(3) << 150));
}

TEST(KgeoBigIntTest, ArithmeticAgreesWithGmp)
{
    std::mt19937_64 random(6128);
    // The bounds keep Big exact while products of two and four factors still spread over several
    // limbs.
    std::uniform_int_distribution<std::int64_t> value(-(std::int64_t(1) << 40), std::int64_t(1) << 40);
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t a = value(random), b = value(random), c = value(random), d = value(random);
        const KgeoBigInt product = Big(a) * Big(b) * Big(c) * Big(d);   // 160 bits
        EXPECT_EQ(ToMpz(product), Mpz(a) * Mpz(b) * Mpz(c) * Mpz(d));
        EXPECT_EQ(ToMpz(Big(a) * Big(b) - Big(c) * Big(d)), Mpz(a) * Mpz(b) - Mpz(c) * Mpz(d));
        EXPECT_EQ(ToMpz(Big(a) + Big(b)), Mpz(a) + Mpz(b));
        const mpz_class x = Mpz(a) * Mpz(b), y = Mpz(c) * Mpz(d);
        // GMP's cmp promises only the sign of its result, so it is reduced to -1, 0 or 1 before
        // the equality check.
        EXPECT_EQ(KgeoBigIntCompare(Big(a) * Big(b), Big(c) * Big(d)), cmp(x, y) < 0 ? -1 : (cmp(x, y) > 0));
        const double back = product.ToDouble();
        const mpz_class exact = ToMpz(product);
        EXPECT_LE(std::fabs(back - exact.get_d()), std::fabs(exact.get_d()) * std::ldexp(1.0, -52));
    }
}

// Lambdas without captures convert to the plain function pointer, which lets calls with different
// argument counts share one table.
struct ExactCase {
    const char* label;
    int (*test)();
    int expected;
};

TEST(KgeoBigIntTest, ExactSignTests)
{
    // The radicands are perfect squares, so each label can be checked by hand:
    // KgeoExactCompare5(7, 2, 1, 1, 9) is the sign of 7 - 2*1 - 2*1*3 = -1.
    const ExactCase cases[] = {
        {"-1/2 vs 1/2", [] { return KgeoExactCompare4(1, -2, 1, 2); }, -1},
        {"2/4 vs 1/2", [] { return KgeoExactCompare4(2, 4, 1, 2); }, 0},
        {"5 = 3 + 2", [] { return KgeoExactRootSumCompare(5, 9, 4); }, 0},
        {"5 < 3 + 3", [] { return KgeoExactRootSumCompare(5, 9, 9); }, -1},
        {"6 > 3 + 2", [] { return KgeoExactRootSumCompare(6, 9, 4); }, 1},
        {"1 + 2 - 3 = 0", [] { return KgeoExactRootDiffCompare(1, 9, 4); }, 0},
        {"0 + 3 - 2 > 0", [] { return KgeoExactRootDiffCompare(0, 4, 9); }, 1},
        {"0 + 2 - 2 = 0", [] { return KgeoExactRootDiffCompare(0, 4, 4); }, 0},
        {"7 - 2*1 - 2*3 = -1", [] { return KgeoExactCompare5(7, 2, 1, 1, 9); }, -1},
        {"7 - 2*1 + 2*3 > 0", [] { return KgeoExactCompare5(7, 2, 1, -1, 9); }, 1},
        {"negative b flips a", [] { return KgeoExactCompare5(-8, -2, 1, 1, 9); }, 0},
        {"(5 - 0) - 3 - 2 = 0", [] { return KgeoExactCompare3(5, -1, 9, 0, 1, 4); }, 0},
        {"(0 - 5) + 3 + 2 = 0", [] { return KgeoExactCompare3(0, 1, 9, 5, -1, 4); }, 0},
        {"(1 - 0) + 3 - 2 > 0", [] { return KgeoExactCompare3(1, 1, 9, 0, 1, 4); }, 1},
    };
    for (const ExactCase& c : cases)
        EXPECT_EQ(c.test(), c.expected) << c.label;
}

TEST(KgeoBigIntTest, RootComparisonsAgreeWithGmp)
{
    std::mt19937_64 random(61281);
    // x - y reaches 6000 in magnitude, as does the sum of two roots of squared radicands, so
    // neither part regularly decides the sign alone.
    std::uniform_int_distribution<std::int64_t> small(-3000, 3000);
    std::uniform_int_distribution<std::int64_t> radicand(0, 3000);
    std::uniform_int_distribution<int> unit(0, 1);
    for (int i = 0; i < 20000; ++i) {
        // Perfect squares often, so that the ties are exercised.
        const std::int64_t rb = radicand(random), rc = radicand(random);
        const std::int64_t b = unit(random) ? rb * rb : rb;
        const std::int64_t c = unit(random) ? rc * rc : rc;
        const std::int64_t x = small(random), y = small(random);
        const int s1 = unit(random) ? 1 : -1, s2 = unit(random) ? 1 : -1;
        // Reference: the sign of (x - y) + s1 sqrt(b) - s2 sqrt(c), by squaring in GMP.
        const mpz_class sb = Mpz(b), sc = Mpz(c);
        // GMP's sqrt truncates to an integer, so squaring the root again reveals a perfect square:
        // 9 gives 3 and 9, but 8 gives 2 and 4.
        const mpz_class root_b = sqrt(sb), root_c = sqrt(sc);
        int expected;
        if (root_b * root_b == sb && root_c * root_c == sc) {
            expected = sgn(mpz_class(Mpz(x - y) + s1 * root_b - s2 * root_c));
        } else {
            // (x - y) + s1 sqrt(b) vs s2 sqrt(c): both sides of the form u + v sqrt(w).
            const mpz_class lhs = Mpz(x - y);
            // sign(lhs + s1 sqrt(b) - s2 sqrt(c)): square out sqrt(c) when the rest's sign is known.
            const int restSign = SignWithRoot(lhs, Mpz(s1), sb);
            // The second root is subtracted, hence the opposite of s2; a zero radicand contributes
            // nothing.
            const int rootSign = c == 0 ? 0 : -s2;
            // Without opposing signs no magnitudes need comparing: the nonzero part decides, and
            // two zeros give 0.
            if (restSign == 0 || rootSign == 0 || restSign == rootSign) {
                expected = restSign != 0 ? restSign : rootSign;
            } else {
                // |lhs + s1 sqrt(b)| vs sqrt(c): (lhs^2 + b - c) + 2 s1 lhs sqrt(b), times restSign.
                const int magnitude = SignWithRoot(lhs * lhs + sb - sc, 2 * s1 * lhs, sb);
                expected = magnitude == 0 ? 0 : (magnitude > 0 ? restSign : rootSign);
            }
        }
        // The first mismatch ends the test, and the message prints the six arguments in call order
        // so that the case can be repeated alone.
        ASSERT_EQ(KgeoExactCompare3(x, s1, b, y, s2, c), expected) << x << " " << s1 << " " << b << " " << y
                                                                     << " " << s2 << " " << c;
    }
}

}  // namespace
