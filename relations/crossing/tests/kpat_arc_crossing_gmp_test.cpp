// Crossing and touching of arcs against segments, checked with exact rational arithmetic (GMP): the exact
// squared distance from an arc's centre to a segment, and the squared distances of its ends, tell whether
// the segment surely reaches the arc's circle or surely keeps off it. Cases within two units of the circle
// are left out: the relations take the integer tolerance and round their crossing points, and that band is
// where they may differ from the exact answer. Arcs are half circles, and a segment is counted as meeting
// the arc only when every crossing with the circle lies well inside the arc's half (or none does).
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cstdlib>
#include <numbers>
#include <random>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_touch_figures.h"

namespace {

mpz_class Mpz(std::int64_t v)
{
    mpz_class z;
    mpz_set_si(z.get_mpz_t(), v);
    return z;
}

// The exact squared distance from c to the segment.
mpq_class SegmentDistance2(const KgeoPoint& c, const KgeoPoint& a, const KgeoPoint& b)
{
    const mpz_class dx = Mpz(b.x) - a.x, dy = Mpz(b.y) - a.y;
    const mpz_class px = Mpz(c.x) - a.x, py = Mpz(c.y) - a.y;
    const mpz_class len2 = dx * dx + dy * dy;
    const mpz_class dot = px * dx + py * dy;
    if (len2 == 0 || dot <= 0)
        return mpq_class(px * px + py * py);
    if (dot >= len2) {
        const mpz_class qx = Mpz(c.x) - b.x, qy = Mpz(c.y) - b.y;
        return mpq_class(qx * qx + qy * qy);
    }
    const mpz_class cross = px * dy - py * dx;
    return mpq_class(cross * cross, len2);
}

mpz_class Distance2(const KgeoPoint& p, const KgeoPoint& q)
{
    const mpz_class dx = Mpz(p.x) - q.x, dy = Mpz(p.y) - q.y;
    return dx * dx + dy * dy;
}

TEST(KpatArcCrossingGmpTest, HalfCirclesAgainstSegments)
{
    KgeoSetTolerance(1);
    std::mt19937 random(9208);
    std::uniform_int_distribution<int> coord(-3000, 3000);
    std::uniform_int_distribution<int> radius(200, 2000);
    const int rounds = std::getenv("HBV_LARGE_SWEEPS") != nullptr ? 200000 : 3000;
    int decided = 0;
    for (int i = 0; i < rounds; ++i) {
        // The upper half circle about c (y >= c.y), counter-clockwise from the right.
        const KgeoPoint c{coord(random), coord(random)};
        const int r = radius(random);
        const KgeoArc arc({c.x + r, c.y}, c, {c.x - r, c.y}, std::uint16_t{0});
        const KgeoPoint a{coord(random), coord(random)};
        const KgeoPoint b{coord(random), coord(random)};
        // Only segments wholly above the diameter's line by a margin: every crossing lies in the arc's half.
        if (a.y < c.y + 4 || b.y < c.y + 4)
            continue;
        const mpq_class near = SegmentDistance2(c, a, b);
        const mpz_class far = std::max(Distance2(c, a), Distance2(c, b));
        const mpz_class inner = Mpz(r - 2) * (r - 2);
        const mpz_class outer = Mpz(r + 2) * (r + 2);
        int expected = -1;
        if (near > outer || far < inner)
            expected = 0;   // wholly outside the circle, or wholly inside it
        else if (near < inner && far > outer)
            expected = 1;   // from inside the circle to outside it
        if (expected < 0)
            continue;
        ++decided;
        const KgeoLine segment(a, b);
        EXPECT_EQ(KpatTouchFigures(arc, segment), expected) << i;
        EXPECT_EQ(KpatTouchFigures(segment, arc), expected) << i;
        EXPECT_EQ(KpatFiguresCross(arc, segment), expected) << i;
        EXPECT_EQ(KpatFiguresCross(segment, arc), expected) << i;
    }
    EXPECT_GT(decided, rounds / 10);
}

}  // namespace
