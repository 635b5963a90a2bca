// Circle equations: validity rules and the unit-cell point test, checked against GMP near the circle.
#include <gtest/gtest.h>

#include <random>

#include "geometry/kgeo_circle_equation.h"
#include "geometry/tests/gmp_reference.h"

namespace {

TEST(KgeoCircleEquationTest, ValidityRules)
{
    struct Row {
        double cx, cy, r;
        int valid;
    };
    // D, E and F hold -2cx, -2cy and 2r and must be whole numbers in range, so centres and radii
    // may lie on half units but not on quarters. The rows step across each limit: F = 2^32 fails
    // and 2^32 - 1 passes; |D| = 2^33 fails and 2^33 - 1 passes. A zero radius is valid, a
    // negative one is not.
    const Row rows[] = {
        {0.5, 0, 1, 1},                   // D = -1
        {0.25, 0, 1, 0},                  // D = -0.5
        {0, 0, std::ldexp(1.0, 31), 0},   // F = 2^32
        {0, 0, std::ldexp(1.0, 31) - 0.5, 1},
        {std::ldexp(1.0, 32), 0, 1, 0},   // |D| = 2^33
        {std::ldexp(1.0, 32) - 0.5, -7.5, 2.5, 1},
        {0, 0, -1, 0},
        {0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        KgeoCircleEquation circle;
        EXPECT_EQ(circle.Set(r.cx, r.cy, r.r), r.valid) << r.cx << " " << r.cy << " " << r.r;
        EXPECT_EQ(circle.D, -2 * r.cx);   // stored either way
    }
}

TEST(KgeoCircleEquationTest, UnitCellCases)
{
    KgeoCircleEquation circle;
    circle.Set(0, 0, 10);
    struct Row {
        KgeoPoint p;
        int on;
    };
    // A point counts as on the circle when the circle passes through the unit square centred on
    // it. For (8, 8) even the nearest corner is 10.61 away, and for (5, 5) the farthest is only
    // 7.78, so both miss radius 10.
    const Row rows[] = {
        {{0, 10}, 1}, {{0, -10}, 1}, {{10, 0}, 1}, {{0, 11}, 0}, {{0, 0}, 0},
        {{7, 7}, 1},    // corners at 9.19 and 10.61
        {{6, 8}, 1},    {{8, 8}, 0}, {{5, 5}, 0},
    };
    for (const Row& r : rows) {
        for (int mode = 0; mode <= 2; ++mode)
            EXPECT_EQ(circle.PointRelation(r.p, mode), r.on) << r.p.x << "," << r.p.y << " mode " << mode;
    }
    KgeoCircleEquation halfCentre;   // centre (0.5, 0.5), radius 2.5: the axis rule does not apply
    // In doubled units (3, 1) has offsets 5 and 1 and F = 5: 16 + 0 < 25 < 36 + 4, so it is on.
    // For (1, 1) the far corner gives 4 + 4 = 8, short of 25.
    halfCentre.Set(0.5, 0.5, 2.5);
    EXPECT_EQ(halfCentre.PointRelation({3, 1}, 0), 1);
    EXPECT_EQ(halfCentre.PointRelation({1, 1}, 0), 0);
}

// The reference: the circle passes through the cell when near^2 < (2r)^2 < far^2 in doubled coordinates,
// or by the axis rule on an axis through the centre.
int ReferenceRelation(const KgeoPoint& p, const KgeoCircleEquation& c)
{
    const mpz_class w2 = 2 * Mpz(p.x) + MpzOfIntegralDouble(c.D);   // 2 (p.x - cx)
    const mpz_class m2 = 2 * Mpz(p.y) + MpzOfIntegralDouble(c.E);
    const mpz_class f = MpzOfIntegralDouble(c.F);
    // On an axis the nearest part of the cell is the middle of a side, not a corner, so the corner
    // formula would be wrong. The test is whether the doubled distance is within 1 of 2r, limits
    // included.
    auto axis = [&](const mpz_class& t2) {
        const mpz_class a = abs(t2);
        return (a >= f - 1 && a <= f + 1) ? 1 : 0;
    };
    if (w2 == 0)
        return axis(m2);
    if (m2 == 0)
        return axis(w2);
    // Both offsets are nonzero here, so their absolute values are at least 1 and the near corner
    // terms cannot go negative before squaring.
    const mpz_class aw = abs(w2), am = abs(m2);
    const mpz_class nearSq = (aw - 1) * (aw - 1) + (am - 1) * (am - 1);
    const mpz_class farSq = (aw + 1) * (aw + 1) + (am + 1) * (am + 1);
    return (nearSq < f * f && f * f < farSq) ? 1 : 0;
}

TEST(KgeoCircleEquationTest, AllModesAgreeWithGmpNearTheCircle)
{
    std::mt19937_64 random(61282);
    std::uniform_int_distribution<std::int64_t> centre(-(std::int64_t(1) << 31) + 1, (std::int64_t(1) << 31) - 1);
    std::uniform_int_distribution<std::int64_t> radius(1, std::int64_t(1) << 29);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_int_distribution<int> jitter(-2, 2), half(0, 1);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        KgeoCircleEquation circle;
        // Halving keeps centres within about 2^30, and radii stay near 2^29, so every sampled
        // point fits in 32 bits. The half steps keep D, E and F whole, which Set requires.
        const double cx = centre(random) / 2 + 0.5 * half(random), cy = centre(random) / 2 + 0.5 * half(random);
        const double r = radius(random) + 0.5 * half(random);
        ASSERT_EQ(circle.Set(cx, cy, r), 1);
        const double a = angle(random);
        // The point is rounded from one on the circle and then shifted by up to 2 units per axis,
        // which keeps the samples where the answer is hard to decide.
        const KgeoPoint p{static_cast<std::int32_t>(std::llround(cx + r * std::cos(a))) + jitter(random),
                          static_cast<std::int32_t>(std::llround(cy + r * std::sin(a))) + jitter(random)};
        const int expected = ReferenceRelation(p, circle);
        hits += expected;
        for (int mode = 0; mode <= 2; ++mode)
            ASSERT_EQ(KgeoCirclePointRelationExact(p, circle, mode), expected) << i << " mode " << mode;
    }
    EXPECT_GT(hits, 2000);   // the sample reaches both answers
}

}  // namespace
