// The 128-bit segment crossing of the sweep against the geometry library's exact crossing point: the same
// answer and point for random segments of every size, ties at half units included.
#include <gtest/gtest.h>

#include <random>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_exact.h"

namespace {

TEST(Kg3Exact, SegmentCrossingMatchesTheGeometryLibrary)
{
    std::mt19937 rng(128);
    int crossings = 0;
    for (int i = 0; i < 200000; ++i) {
        const int range = i % 4 == 0 ? 4 : (i % 4 == 1 ? 100 : (i % 4 == 2 ? 1000000 : 2000000000));
        std::uniform_int_distribution<int> c(-range / 2 - range % 2, range / 2);
        const Kg3Segment a({c(rng), c(rng)}, {c(rng), c(rng)}), b({c(rng), c(rng)}, {c(rng), c(rng)});
        KgeoPoint ours{0, 0}, theirs{0, 0};
        const int n = Kg3SegmentCrossing128(a, b, &ours);
        ASSERT_EQ(n, Kg3CrossPointSegmentSegment(a, b, &theirs)) << i;
        if (n) {
            ++crossings;
            ASSERT_EQ(ours.x, theirs.x) << i;
            ASSERT_EQ(ours.y, theirs.y) << i;
        }
    }
    EXPECT_GT(crossings, 10000);
    KgeoPoint p;
    ASSERT_EQ(Kg3SegmentCrossing128(Kg3Segment({0, 0}, {3, 1}), Kg3Segment({0, 1}, {3, 0}), &p), 1);
    EXPECT_EQ(p.x, 2);   // (1.5, 0.5) rounds up on both axes
    EXPECT_EQ(p.y, 1);
}

}  // namespace
