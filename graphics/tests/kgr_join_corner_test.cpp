// The join's corner test against the rule it answers: the shorter segment's squared length compared with the
// corner's distance, truncated or not, for corners near and far, lengths at either side of the distance and
// of its square, and spans past the exact range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "graphics/kgr_join_corner.h"

namespace {

bool TooFarByTheRoot(const KgeoPoint& p, const KgeoPoint& m, std::int64_t shortest, bool truncate)
{
    const double dx = static_cast<double>(m.x) - p.x, dy = static_cast<double>(m.y) - p.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (truncate)
        distance = std::trunc(distance);
    return static_cast<double>(shortest) < distance;
}

TEST(KgrJoinCorner, AgreesWithTheRootForNearAndFarCornersAndEveryLength)
{
    int tooFar = 0, near = 0;
    auto check = [&](const KgeoPoint& p, const KgeoPoint& m) {
        const double dx = static_cast<double>(m.x) - p.x, dy = static_cast<double>(m.y) - p.y;
        const double squareOfDistance = dx * dx + dy * dy;
        const std::int64_t root = static_cast<std::int64_t>(std::sqrt(squareOfDistance));
        const std::int64_t square = static_cast<std::int64_t>(std::min(squareOfDistance, 4e18));
        // Lengths at the distance and at its square, a step either side, and ones no join meets.
        const std::int64_t lengths[] = {root - 1, root, root + 1, square - 1, square, square + 1, 0, -5, INT64_MAX};
        for (const std::int64_t shortest : lengths) {
            for (const bool truncate : {false, true}) {
                const bool expected = TooFarByTheRoot(p, m, shortest, truncate);
                ASSERT_EQ(KgrCornerTooFar(p, m, shortest, truncate), expected)
                    << "p " << p.x << "," << p.y << " m " << m.x << "," << m.y << " shortest " << shortest
                    << " truncate " << truncate;
                (expected ? tooFar : near) += 1;
            }
        }
    };
    std::mt19937_64 random(7);
    const std::int32_t reaches[] = {3, 40, 70000, std::int32_t{1} << 26, std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t reach : reaches) {
        std::uniform_int_distribution<std::int32_t> coord(-reach, reach);
        std::uniform_int_distribution<std::int32_t> base(std::numeric_limits<std::int32_t>::min() / 2,
                                                         std::numeric_limits<std::int32_t>::max() / 2);
        auto moved = [&](std::int32_t v) {
            const std::int64_t w = std::int64_t{v} + coord(random);
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(w, INT32_MIN, INT32_MAX));
        };
        for (int i = 0; i < 20000; ++i) {
            const KgeoPoint p =
                i % 2 == 0 ? KgeoPoint{coord(random), coord(random)} : KgeoPoint{base(random), base(random)};
            check(p, {moved(p.x), moved(p.y)});
        }
    }
    // Corners across the whole range, whose squared distances do not fit in 64 bits.
    check({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX});
    check({INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX});
    check({-2000000000, 0}, {2000000000, 2000000000});
    EXPECT_GT(tooFar, 1000);   // both answers were met often
    EXPECT_GT(near, 1000);
}

}  // namespace
