// The scanner's ways with a single ring (the walk down a monotone ring's two sides, the sweep of a ring's
// monotone chains) against its general sweep of an edge table, on many random small rings: every pixel must
// be covered as often by one as by the other (once or never: a pixel covered twice would show under
// exclusive-or), rows in increasing order. Rings of every kind: convex, star-shaped, self-crossing, thin
// outlines folded back on themselves or wandering in short steps, degenerate ones (repeated points, points
// on one line, flat), near the largest coordinates and the greatest height the chain sweep takes and beyond,
// at the ends of the 32-bit range, of few points and of many, under both fill rules, clipped by the frame's
// edges and by clip rectangles inside it. A ring's box, where ScanRing gives it, must be its points' box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_scan.h"
#include "platform/gdi/tests/gdi_test_rings.h"

namespace {

constexpr int kWidth = 48, kHeight = 40;

// Counts how often each pixel of the frame is covered, and whether the rows came in increasing order.
class CoverageSink final : public GdiSpanSink {
public:
    std::vector<int> counts = std::vector<int>(kWidth * kHeight, 0);
    bool rowsInOrder = true;
    bool insideFrame = true;

    void Span(int y, int x0, int x1) override
    {
        rowsInOrder = rowsInOrder && y >= lastRow_;
        lastRow_ = y;
        if (y < 0 || y >= kHeight || x0 < 0 || x1 > kWidth || x0 >= x1) {
            insideFrame = false;
            return;
        }
        for (int x = x0; x < x1; ++x)
            ++counts[static_cast<std::size_t>(y * kWidth + x)];
    }

private:
    int lastRow_ = -1;
};

std::string Describe(const std::vector<GdiPoint>& ring, GdiFillRule rule, const GdiRect& clip)
{
    std::string text = rule == GdiFillRule::Winding ? "winding" : "alternate";
    text += " clip (" + std::to_string(clip.left) + "," + std::to_string(clip.top) + ")-(" + std::to_string(clip.right) +
            "," + std::to_string(clip.bottom) + ") ring";
    for (const GdiPoint& p : ring)
        text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// Whether ScanRing covers what the general sweep covers, its rows in order and within the frame, and gives
// the points' box where it gives one.
::testing::AssertionResult ScansLikeTheGeneralSweep(GdiPolygonScanner& scanner, const std::vector<GdiPoint>& ring,
                                                    GdiFillRule rule, const GdiRect& clip)
{
    CoverageSink general, ways;
    scanner.Clear();
    scanner.AddRing(ring.data(), static_cast<int>(ring.size()));
    scanner.Scan(rule, clip, static_cast<GdiSpanSink&>(general));
    GdiRect box;
    const bool boxed =
        scanner.ScanRing(ring.data(), static_cast<int>(ring.size()), rule, clip, static_cast<GdiSpanSink&>(ways), &box);
    if (!ways.rowsInOrder || !ways.insideFrame)
        return ::testing::AssertionFailure() << "rows out of order or outside the frame: " << Describe(ring, rule, clip);
    if (ways.counts != general.counts)
        return ::testing::AssertionFailure() << "coverage differs: " << Describe(ring, rule, clip);
    if (boxed) {
        GdiRect points{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
        for (const GdiPoint& p : ring)
            points = {std::min(points.left, p.x), std::min(points.top, p.y), std::max(points.right, p.x),
                      std::max(points.bottom, p.y)};
        if (!(box == points))
            return ::testing::AssertionFailure() << "box differs: " << Describe(ring, rule, clip);
    }
    return ::testing::AssertionSuccess();
}

enum class Kind { Convex, Star, Crossing, Folded, Curve, Degenerate, NearLimit, Tall, Huge, Long, Count };

// n points round the centre at random increasing angles: at the one radius (a convex ring), or each at a
// random share of it (star-shaped).
std::vector<GdiPoint> RoundACentre(std::mt19937& random, GdiPoint centre, int n, int radius, bool star)
{
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(6.283185307179586 * (random() % 10000) / 10000.0);
    std::sort(angles.begin(), angles.end());
    std::vector<GdiPoint> ring;
    for (double a : angles) {
        const double r = star ? radius * static_cast<int>(2 + random() % 9) / 10.0 : radius;
        ring.push_back({centre.x + static_cast<int>(std::lround(r * std::cos(a))),
                        centre.y + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return ring;
}

std::vector<GdiPoint> RandomRing(std::mt19937& random, Kind kind)
{
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    std::vector<GdiPoint> ring;
    const GdiPoint centre{in(-6, kWidth + 6), in(-6, kHeight + 6)};
    switch (kind) {
    case Kind::Convex:
    case Kind::Star: {   // round a centre at increasing angles: convex with one radius, star-shaped with many
        const int n = in(3, 14);
        ring = RoundACentre(random, centre, n, in(1, 20), kind == Kind::Star);
        break;
    }
    case Kind::Crossing:
        for (int i = in(3, 12); i > 0; --i)
            ring.push_back({centre.x + in(-15, 15), centre.y + in(-15, 15)});
        break;
    case Kind::Folded: {   // a zigzag path out and back, the way back moved by at most a pixel
        const int n = in(2, 7);
        for (int i = 0; i < n; ++i)
            ring.push_back({centre.x + in(-20, 20), centre.y + in(-20, 20)});
        for (int i = n - 1; i >= 0; --i)
            ring.push_back({ring[static_cast<std::size_t>(i)].x + in(-1, 1), ring[static_cast<std::size_t>(i)].y + in(-1, 1)});
        break;
    }
    case Kind::Curve: {   // a thin outline along a wandering path of short steps, as a curved track's: long
                          // stretches of rows crossed by two chains that move from edge to edge
        AppendWanderingTrack(ring, random, centre, in(4, 40), 6);
        break;
    }
    case Kind::Degenerate: {
        const int shape = in(0, 3);
        const int n = in(2, 8);
        for (int i = 0; i < n; ++i) {
            if (shape == 0)   // repeated points among a few
                ring.push_back(i % 3 == 0 || ring.empty() ? GdiPoint{centre.x + in(-8, 8), centre.y + in(-8, 8)} : ring.back());
            else if (shape == 1)   // on one line through the centre
                ring.push_back({centre.x + 2 * (i % 4) - 3, centre.y + 3 * (i % 4) - 4});
            else if (shape == 2)   // flat: one row
                ring.push_back({centre.x + in(-10, 10), centre.y});
            else   // one column, down and up
                ring.push_back({centre.x, centre.y + in(-10, 10)});
        }
        break;
    }
    case Kind::Tall: {   // edges down from as many rows above the frame as the chain sweep takes (and a few more),
                         // whose crossings in the frame lie furthest from their upper ends, across up to 2^21 columns
        const int far = (1 << 20) - 1;
        for (int i = in(3, 6); i > 0; --i) {
            if (in(0, 2) == 0)
                ring.push_back({in(-far, far), centre.y - (1 << 16) + in(-2, 2)});
            else
                ring.push_back({centre.x + in(-12, 12), centre.y + in(-12, 12)});
        }
        break;
    }
    case Kind::Huge: {   // a few small rings' points and some from 2^24 (where floats stop holding every
                         // integer) to the ends of the 32-bit range
        const int ends[] = {(1 << 24) - 1, 1 << 24, (1 << 24) + 1, INT32_MAX, -(1 << 24), -(1 << 24) - 1, INT32_MIN};
        for (int i = in(4, 9); i > 0; --i) {
            if (in(0, 3) == 0)
                ring.push_back(in(0, 1) ? GdiPoint{ends[in(0, 6)], centre.y + in(-12, 12)}
                                        : GdiPoint{centre.x + in(-12, 12), ends[in(0, 6)]});
            else
                ring.push_back({centre.x + in(-12, 12), centre.y + in(-12, 12)});
        }
        break;
    }
    case Kind::Long: {   // many points, around 64 (the most a ring's steps are kept in one word for) and past
                         // 256 (the most the chain sweep takes): scattered in a 41x41 box, or round a circle
                         // (y-monotone, so that two stretches and a monotone ring's box are reached too)
        const int sizes[] = {30, 31, 32, 33, 60, 63, 64, 65, 66, 100, 128, 129, 140, 256, 257, 300};
        const int n = sizes[in(0, 15)];
        if (in(0, 1) == 0) {
            for (int i = 0; i < n; ++i)
                ring.push_back({centre.x + in(-20, 20), centre.y + in(-20, 20)});
            break;
        }
        ring = RoundACentre(random, centre, n, in(6, 20), false);
        break;
    }
    default: {   // long edges from the largest coordinates the chain sweep takes (and one past) into the frame
        const int far = (1 << 20) - in(0, 1) * in(0, 1);
        for (int i = in(3, 6); i > 0; --i) {
            const int pick = in(0, 4);
            ring.push_back(pick == 0   ? GdiPoint{-far + 1, in(-far + 1, far)}
                           : pick == 1 ? GdiPoint{in(-far + 1, far - 1), far - 1}
                                       : GdiPoint{centre.x + in(-12, 12), centre.y + in(-12, 12)});
        }
        break;
    }
    }
    return ring;
}

TEST(GdiScanRing, EveryWayCoversWhatTheGeneralSweepCovers)
{
    std::mt19937 random(3117);
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    const int rounds = std::getenv("HBV_SCAN_ROUNDS") ? std::atoi(std::getenv("HBV_SCAN_ROUNDS")) : 3000;
    GdiPolygonScanner scanner;   // one scanner throughout, as a DC keeps one: its storage is reused
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
            std::vector<GdiPoint> ring = RandomRing(random, static_cast<Kind>(k));
            std::rotate(ring.begin(), ring.begin() + in(0, static_cast<int>(ring.size()) - 1), ring.end());
            if (round % 2)
                std::reverse(ring.begin(), ring.end());
            const GdiFillRule rule = round % 3 ? GdiFillRule::Winding : GdiFillRule::Alternate;
            // The frame, or a clip inside it; sometimes one row or column, sometimes empty.
            GdiRect clip{0, 0, kWidth, kHeight};
            if (round % 4 == 1) {
                const int l = in(0, kWidth - 1), t = in(0, kHeight - 1);
                clip = {l, t, in(l, kWidth), in(t, kHeight)};
            }
            ASSERT_TRUE(ScansLikeTheGeneralSweep(scanner, ring, rule, clip));
        }
    }
}

// Star polygons {n/k}: every row crosses two to 2k chains whose order changes within the rows where no edge
// ends (the order is found again mid-run), and their inside differs between the fill rules (the winding
// count reaches k). Whole, cut by the clip's sides, and cut down to a few rows.
TEST(GdiScanRing, StarsWhoseChainsCrossBetweenTheirVerticesMatchTheGeneralSweep)
{
    struct Star {
        int n, k, radius;
        double turn;   // the first vertex's angle, in turns
    };
    const Star stars[] = {{5, 2, 18, 0.0}, {5, 2, 19, 0.13}, {7, 2, 19, 0.05}, {7, 3, 19, 0.21},
                          {9, 4, 19, 0.0}, {11, 5, 18, 0.37}, {8, 3, 17, 0.1}};
    const GdiRect clips[] = {{0, 0, kWidth, kHeight}, {9, 0, 30, kHeight}, {0, 17, kWidth, 21}};
    GdiPolygonScanner scanner;
    for (const Star& star : stars) {
        std::vector<GdiPoint> ring;
        for (int i = 0; i < star.n; ++i) {
            const double a = 6.283185307179586 * (star.turn + static_cast<double>(i * star.k) / star.n);
            ring.push_back({24 + static_cast<int>(std::lround(star.radius * std::cos(a))),
                            20 + static_cast<int>(std::lround(star.radius * std::sin(a)))});
        }
        for (const GdiFillRule rule : {GdiFillRule::Alternate, GdiFillRule::Winding}) {
            for (const GdiRect& clip : clips) {
                ASSERT_TRUE(ScansLikeTheGeneralSweep(scanner, ring, rule, clip));
            }
        }
    }
}

}  // namespace

// Tall zigzags whose chains cover, in all, fewer rows than the chain sweep keeps crossings for, exactly as many
// (two teeth of 65533 rows: four chains of 65533 rows and their slack of three fill 2^18), and more (those go
// through the general sweep): the same pixels either way, under both fill rules.
TEST(GdiScanRing, ZigzagsAsTallAsTheChainSweepTakesMatchTheGeneralSweep)
{
    constexpr int kColumns = 16;
    struct Zigzag {
        int teeth, height;   // two chains a tooth, each `height` rows
    };
    const Zigzag zigzags[] = {{2, 30000}, {2, 65533}, {2, 65534}, {2, 65536}, {3, 60000}, {7, 9000}};
    // Counts how often each pixel of a tall narrow frame is covered.
    struct TallCoverage final : GdiSpanSink {
        std::vector<std::uint8_t> counts;
        explicit TallCoverage(int height) : counts(static_cast<std::size_t>(height) * kColumns, 0) {}
        void Span(int y, int x0, int x1) override
        {
            for (int x = x0; x < x1; ++x)
                ++counts[static_cast<std::size_t>(y) * kColumns + static_cast<std::size_t>(x)];
        }
    };
    GdiPolygonScanner scanner;
    for (const Zigzag& zigzag : zigzags) {
        std::vector<GdiPoint> ring;
        for (int i = 0; i < zigzag.teeth; ++i) {
            ring.push_back({2 * i, 0});
            ring.push_back({2 * i + 1 + i % 2, zigzag.height});
        }
        const GdiRect clip{0, 0, kColumns, zigzag.height};
        for (const GdiFillRule rule : {GdiFillRule::Alternate, GdiFillRule::Winding}) {
            TallCoverage general(zigzag.height), ways(zigzag.height);
            scanner.Clear();
            scanner.AddRing(ring.data(), static_cast<int>(ring.size()));
            scanner.Scan(rule, clip, static_cast<GdiSpanSink&>(general));
            scanner.ScanRing(ring.data(), static_cast<int>(ring.size()), rule, clip, static_cast<GdiSpanSink&>(ways));
            EXPECT_TRUE(ways.counts == general.counts) << zigzag.teeth << " teeth of " << zigzag.height << " rows";
        }
    }
}
