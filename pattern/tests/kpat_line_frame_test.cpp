// The segment frame of the track outline and what uses it: the frame's side points are the perpendicular
// points of the shared helper to the last bit; the caps and side lines from the frame are the line's own;
// the join with its clearance test answers and writes exactly what the line's own join and clearance test
// do, over random and awkward corners.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_line_frame.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const KgeoRealPoint& a, const KgeoRealPoint& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;

// Directions and points where the arithmetic is awkward: axis-parallel, exact diagonals (KgeoHypot's
// sqrt 2 path), tiny, huge and at the ends of the coordinate range.
std::vector<KgeoPoint> AwkwardPoints()
{
    return {{0, 0},       {1, 0},          {0, -1},        {1, 1},           {-1, 1},       {3, 4},
            {7, -7},      {1000, 0},       {0, 1000},      {123456, 123456}, {-5, 2},       {2, 1},
            {kMax, 0},    {0, kMin},       {kMax, kMax},   {kMin, kMin},     {kMax, kMin},  {kMin + 1, kMax - 1},
            {kMax - 3, 7}, {-1000000, 999999}, {46341, -46341}, {1 << 30, 1 << 30}, {-(1 << 30), 1}};
}

KgeoPoint RandomPoint(std::mt19937& rng, std::int32_t span)
{
    std::uniform_int_distribution<std::int32_t> d(-span, span);
    return {d(rng), d(rng)};
}

// Segments P -> Q of every pair of awkward points and of random points at several scales.
std::vector<std::pair<KgeoPoint, KgeoPoint>> Segments()
{
    std::vector<std::pair<KgeoPoint, KgeoPoint>> out;
    const std::vector<KgeoPoint> awkward = AwkwardPoints();
    for (const KgeoPoint& p : awkward) {
        for (const KgeoPoint& q : awkward)
            out.emplace_back(p, q);
    }
    std::mt19937 rng(63);
    for (const std::int32_t span : {3, 100, 100000, kMax}) {
        for (int i = 0; i < 2000; ++i)
            out.emplace_back(RandomPoint(rng, span), RandomPoint(rng, span));
    }
    return out;
}

TEST_F(PatternTest, FrameSidePointsAreThePerpendicularPointsToTheBit)
{
    for (const auto& [p, q] : Segments()) {
        for (const std::int32_t width : {1, 2, 25, 1000001, kMax}) {
            const KpatLineFrame f(KpatLine(p, q, width, 0));
            const KgeoRealPoint at(q);
            KgeoRealPoint left, right;
            KgeoRealPerpendicularPoints(at, KgeoRealPoint(at.x + f.dx, at.y + f.dy), &left, &right, f.hw);
            EXPECT_TRUE(SameBits(left, KgeoRealPoint(at.x - f.ox, at.y + f.oy))) << p << q << width;
            EXPECT_TRUE(SameBits(right, KgeoRealPoint(at.x + f.ox, at.y - f.oy))) << p << q << width;
            // The same direction at another half width, as the second leg of a join takes it.
            const double h = 17.5;
            double ox, oy;
            f.OffsetsFor(h, &ox, &oy);
            KgeoRealPerpendicularPoints(at, KgeoRealPoint(at.x + f.dx, at.y + f.dy), &left, &right, h);
            EXPECT_TRUE(SameBits(left, KgeoRealPoint(at.x - ox, at.y + oy))) << p << q << width;
            // The band offsets as the clearance test forms them from the reversed leg a = P - Q (equal as
            // values: a zero may carry the other sign, which only meets sums with a non-zero term).
            const double ax = static_cast<double>(p.x) - q.x, ay = static_cast<double>(p.y) - q.y;
            const double la = KgeoHypot(ax, ay);
            if (la != 0.0) {
                EXPECT_EQ(f.cx, f.hw * -ay / la) << p << q << width;
                EXPECT_EQ(f.cy, f.hw * -ax / la) << p << q << width;
            }
        }
    }
}

TEST_F(PatternTest, CapsAndSideLinesFromTheFrameAreTheLinesOwn)
{
    const std::int32_t extensions[] = {0, 50, -100, 100, -7};
    int i = 0;
    for (const auto& [p, q] : Segments()) {
        const KpatLine line(p, q, 1 + (i % 97) * 13, extensions[i % 5]);
        ++i;
        const KpatLineFrame f(line);
        KgeoLine own, framed;
        line.SideLine1(own);
        line.SideLine(f, true, framed);
        EXPECT_EQ(framed.start, own.start) << p << q;
        EXPECT_EQ(framed.end, own.end) << p << q;
        line.SideLine2(own);
        line.SideLine(f, false, framed);
        EXPECT_EQ(framed.start, own.start) << p << q;
        EXPECT_EQ(framed.end, own.end) << p << q;
        KpatVertex capOwn[3], capFramed[3];
        line.RoundCapOutline1(capOwn);
        line.RoundCapOutline1(f, capFramed);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(capFramed[k], capOwn[k]) << p << q;
        line.RoundCapOutline2(capOwn);
        line.RoundCapOutline2(f, capFramed);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(capFramed[k], capOwn[k]) << p << q;
    }
}

struct JoinResult {
    int accepted = 0;
    int leftCount = 0, rightCount = 0;
    KpatVertex left[3], right[3];
};

void ExpectSameJoin(const KpatLine& a, const KpatLine& b)
{
    JoinResult old, fused;
    old.accepted = a.JoinOutline(b.end, old.left, &old.leftCount, old.right, &old.rightCount) != 0 &&
                   a.PointBeyondEnds(b.end) == 0;
    fused.accepted = a.JoinAndClear(KpatLineFrame(a), b, KpatLineFrame(b), fused.left, &fused.leftCount, fused.right,
                                    &fused.rightCount);
    ASSERT_EQ(fused.accepted, old.accepted) << a.start << a.end << b.end << " width " << a.width << "/" << b.width;
    if (!old.accepted)
        return;
    ASSERT_EQ(fused.leftCount, old.leftCount) << a.start << a.end << b.end;
    ASSERT_EQ(fused.rightCount, old.rightCount) << a.start << a.end << b.end;
    for (int i = 0; i < old.leftCount; ++i)
        EXPECT_EQ(fused.left[i], old.left[i]) << a.start << a.end << b.end;
    for (int i = 0; i < old.rightCount; ++i)
        EXPECT_EQ(fused.right[i], old.right[i]) << a.start << a.end << b.end;
}

TEST_F(PatternTest, FusedJoinMatchesTheJoinAndClearanceTest)
{
    // Corners of awkward points (turns, straight runs, fold-backs, legs shorter than the width) with
    // equal and different widths, and random corners at several scales.
    const std::vector<KgeoPoint> awkward = AwkwardPoints();
    for (const KgeoPoint& p : awkward) {
        for (const KgeoPoint& q : awkward) {
            if (p == q)
                continue;
            for (const KgeoPoint& r : awkward) {
                if (r == q)
                    continue;
                ExpectSameJoin(KpatLine(p, q, 20, 0), KpatLine(q, r, 20, 0));
                ExpectSameJoin(KpatLine(p, q, 7, 0), KpatLine(q, r, 300, 0));
            }
        }
    }
    std::mt19937 rng(2063);
    std::uniform_int_distribution<std::int32_t> widths(1, 400);
    for (const std::int32_t span : {4, 60, 5000, 1 << 20, kMax}) {
        for (int i = 0; i < 5000; ++i) {
            const KgeoPoint p = RandomPoint(rng, span), q = RandomPoint(rng, span), r = RandomPoint(rng, span);
            if (p == q || q == r)
                continue;
            const std::int32_t w = widths(rng);
            ExpectSameJoin(KpatLine(p, q, w, 0), KpatLine(q, r, i % 3 == 0 ? widths(rng) : w, 0));
        }
    }
}

TEST_F(PatternTest, CornerClearanceAnswersTheSameForTheMirroredCorner)
{
    // Mirroring x negates every cross product and the side the band corners move to, exactly in doubles:
    // a corner turning left must answer as its mirror turning right, on both branches of the test. Awkward
    // corners (the x range kept mirrorable), random ones, and ones whose next leg goes straight on or is
    // shorter than the half width.
    auto mirrored = [](const KgeoPoint& p) { return KgeoPoint{-p.x, p.y}; };
    auto expectSymmetric = [&](const KgeoPoint& p, const KgeoPoint& q, const KgeoPoint& r, std::int32_t w) {
        EXPECT_EQ(KpatLine(p, q, w, 0).PointBeyondEnds(r), KpatLine(mirrored(p), mirrored(q), w, 0).PointBeyondEnds(mirrored(r)))
            << p << q << r << " width " << w;
    };
    std::vector<KgeoPoint> awkward;
    for (const KgeoPoint& p : AwkwardPoints()) {
        if (p.x != kMin)
            awkward.push_back(p);
    }
    for (const KgeoPoint& p : awkward) {
        for (const KgeoPoint& q : awkward) {
            for (const KgeoPoint& r : awkward) {
                for (const std::int32_t w : {1, 20, 300, 99999})
                    expectSymmetric(p, q, r, w);
            }
        }
    }
    std::mt19937 rng(64);
    std::uniform_int_distribution<std::int32_t> widths(0, 500);
    for (const std::int32_t span : {3, 60, 100000, kMax}) {
        for (int i = 0; i < 5000; ++i) {
            const KgeoPoint p = RandomPoint(rng, span), q = RandomPoint(rng, span);
            // Kept inside -kMax..kMax, where mirroring is exact.
            auto at = [](std::int64_t x, std::int64_t y) {
                return KgeoPoint{std::max(KgeoClamp32(x), -kMax), std::max(KgeoClamp32(y), -kMax)};
            };
            KgeoPoint r = RandomPoint(rng, span);
            if (i % 4 == 0)   // straight on, or near it
                r = at(q.x + (std::int64_t{q.x} - p.x) / 3, q.y + (std::int64_t{q.y} - p.y) / 3);
            else if (i % 4 == 1)   // a leg shorter than the half width
                r = at(std::int64_t{q.x} + (i % 7) - 3, std::int64_t{q.y} + (i % 5) - 2);
            expectSymmetric(p, q, r, widths(rng));
        }
    }
}

TEST_F(PatternTest, FusedJoinFallsBackWhereFramesDoNotApply)
{
    // An end extension moves P2 off the corner; a hairline; a next segment that does not start at P2.
    const KpatLine a({0, 0}, {100, 0}, 20, 50);
    ExpectSameJoin(a, KpatLine({100, 0}, {100, 100}, 20, 0));
    ExpectSameJoin(KpatLine({0, 0}, {100, 0}, 0, 0), KpatLine({100, 0}, {100, 100}, 20, 0));
    ExpectSameJoin(KpatLine({0, 0}, {100, 0}, 20, 0), KpatLine({90, 5}, {100, 100}, 20, 0));
}

}  // namespace
