// The 128-bit segment crossing of the sweep against the geometry library's exact crossing point: the same
// answer and point for random segments of every size and for axis-parallel ones, ties at half units
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_edge_crossings.h"
#include "relations/crossing/kg3_exact.h"

namespace {

TEST(Kg3Exact, SegmentCrossingMatchesTheGeometryLibrary)
{
    std::mt19937 rng(128);
    int crossings = 0;
    for (int i = 0; i < 200000; ++i) {
        const int range = i % 4 == 0 ? 4 : (i % 4 == 1 ? 100 : (i % 4 == 2 ? 1000000 : 2000000000));
        std::uniform_int_distribution<int> c(-range / 2 - range % 2, range / 2);
        Kg3Segment a({c(rng), c(rng)}, {c(rng), c(rng)}), b({c(rng), c(rng)}, {c(rng), c(rng)});
        // Every other pair has an axis-parallel segment (the sweep's short cut for them), some both.
        switch ((i / 4) % 8) {
        case 1: a.end.x = a.start.x; break;
        case 2: a.end.y = a.start.y; break;
        case 3: b.end.x = b.start.x; break;
        case 4: a.end.x = a.start.x; b.end.y = b.start.y; break;
        default: break;
        }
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

// The sweep's crossings of grid-aligned pieces (axis-parallel and diagonal sources take a short cut) give
// the exact crossing of their sources wherever it lies inside both pieces: on a small grid, so that ends,
// T-junctions and touching diagonals are frequent, with pieces cut from their sources at lattice points.
TEST(Kg3Exact, GridPieceCrossingsMatchTheExactCrossing)
{
    std::mt19937 rng(45);
    std::uniform_int_distribution<int> c(-8, 8), length(1, 8), sign(0, 1), kind(0, 3);
    const auto source = [&] {
        const KgeoPoint s{c(rng), c(rng)};
        const int k = kind(rng), d = length(rng) * (sign(rng) ? 1 : -1), e = length(rng) * (sign(rng) ? 1 : -1);
        const KgeoPoint t = k == 0 ? KgeoPoint{s.x + d, s.y} : k == 1 ? KgeoPoint{s.x, s.y + d}
                          : k == 2 ? KgeoPoint{s.x + d, s.y + (sign(rng) ? d : -d)} : KgeoPoint{s.x + d, s.y + e};
        return Kg3Segment(s, t);
    };
    // A piece between two lattice points of the source (the whole source when it has no others).
    const auto piece = [&](const Kg3Segment& src, Kg3SweepEdge* edge) {
        edge->Set(&src, 0, 0);
        const int dx = src.end.x - src.start.x, dy = src.end.y - src.start.y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if ((dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) || steps < 2)
            return;
        std::uniform_int_distribution<int> at(0, steps);
        int i = at(rng), j = at(rng);
        if (i == j)
            return;
        if (i > j)
            std::swap(i, j);
        const auto point = [&](int k) { return KgeoPoint{src.start.x + dx / steps * k, src.start.y + dy / steps * k}; };
        edge->SetEnds(point(i), point(j));
    };
    Kg3EdgeCrossings crossings(64);
    std::vector<Kg3Segment> sources;   // the table of pairs knows curves by address: each pair its own
    sources.reserve(40000);
    int found = 0;
    for (int n = 0; n < 20000; ++n) {
        const Kg3Segment& a = sources.emplace_back(source());
        const Kg3Segment& b = sources.emplace_back(source());
        if (a.start == a.end || b.start == b.end)
            continue;
        Kg3SweepEdge ea, eb;
        piece(a, &ea);
        piece(b, &eb);
        KgeoPoint exact{0, 0};
        int expected = Kg3SegmentCrossing128(a, b, &exact);
        if (expected && (!ea.BoxHolds(exact) || !eb.BoxHolds(exact) || ea.HasEnd(exact) || eb.HasEnd(exact)
                         || !ea.HasInteriorPoint(exact) || !eb.HasInteriorPoint(exact)))
            expected = 0;
        KgeoPoint out[2] = {};
        const int got = crossings.Between(ea, eb, INT32_MIN, out);
        ASSERT_EQ(got, expected) << n;
        if (got) {
            ++found;
            ASSERT_EQ(out[0], exact) << n;
        }
    }
    EXPECT_GT(found, 100);
}

// The circle about (0, 0) of radius 10 against boxes touching it from outside and from inside, at a side
// and at a corner, exactly on and half a unit off; and a circle of half-unit centre and radius.
TEST(Kg3Exact, CircleMeetsBox)
{
    KgeoCircleEquation circle;
    ASSERT_EQ(circle.Set(0, 0, 10), 1);
    KgeoCircleEquation half;
    ASSERT_EQ(half.Set(0.5, -0.5, 2.5), 1);
    const struct {
        const KgeoCircleEquation& circle;
        Kg3DoubledBox box;
        bool meets;
    } rows[] = {
        {circle, {20, 24, -2, 2}, true},      // touches the side x = 10 from outside
        {circle, {21, 24, -2, 2}, false},     // half a unit beyond it
        {circle, {12, 14, 16, 18}, true},     // nearest corner (6, 8) on the circle
        {circle, {13, 14, 16, 18}, false},
        {circle, {-12, 12, -16, 16}, true},   // inside the disc, farthest corners (6, 8) on the circle
        {circle, {-11, 12, -16, 16}, true},
        {circle, {-11, 11, -16, 16}, false},  // wholly inside the disc
        {circle, {-40, 40, -40, 40}, true},   // around the whole circle
        {half, {-4, 6, -7, 5}, true},         // around it: centre (1, -1), radius 5 doubled
        {half, {6, 8, -2, 0}, true},          // touches x = 3 at (3, -0.5)
        {half, {7, 8, -2, 0}, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(Kg3CircleMeetsBox(rows[i].circle, rows[i].box), rows[i].meets) << i;
}

}  // namespace
