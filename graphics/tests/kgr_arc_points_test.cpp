// Circle and arc approximation: the step rules at every precision, the point walks, the tables that keep
// walks and outlines as offsets, and the point helpers whose products pass 32 bits at device coordinates of
// +-20000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_arc_points.h"
#include "graphics/kgr_point_helpers.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/kgr_round_arc_cache.h"
#include "graphics/tests/kgr_test_window.h"

namespace {

// An arc of radius r about the origin from the direction at angle a to the one at angle b.
KgrArc ArcAboutTheOrigin(int r, double a, double b)
{
    KgrArc arc({0, 0}, r, {0, 0}, {0, 0});
    arc.startX = std::cos(a);
    arc.startY = std::sin(a);
    arc.endX = std::cos(b);
    arc.endY = std::sin(b);
    return arc;
}

// The same arc walked the other way round.
void TurnTheOtherWay(KgrArc& arc)
{
    std::swap(arc.startX, arc.endX);
    std::swap(arc.startY, arc.endY);
}

// Whether `walked` is the walk `offsets` (about the origin) moved to `centre`, each coordinate clamped to
// +-limit as a walk clamps its points: the same count, and point for point the same offsets. Names the
// first point that differs.
testing::AssertionResult SameOffsets(const std::vector<KgeoPoint>& walked, const std::vector<KgeoPoint>& offsets,
                                     const KgeoPoint& centre, std::int64_t limit)
{
    if (walked.size() != offsets.size())
        return testing::AssertionFailure() << walked.size() << " points walked, " << offsets.size() << " offsets";
    auto moved = [&](std::int32_t c, std::int32_t offset) {
        return static_cast<std::int32_t>(std::clamp(std::int64_t{c} + offset, -limit, limit));
    };
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const KgeoPoint expected{moved(centre.x, offsets[i].x), moved(centre.y, offsets[i].y)};
        if (!(walked[i] == expected))
            return testing::AssertionFailure() << "point " << i << " is " << walked[i].x << "," << walked[i].y
                                               << ", not " << expected.x << "," << expected.y;
    }
    return testing::AssertionSuccess();
}

TEST(KgrStepRules, EveryPrecision)
{
    struct Case {
        int precision, radius, steps;
    } const cases[] = {
        {0, 1, 6},     {0, 5000, 6},   {1, 2, 8},      {1, 50, 10},   {2, 9, 12},    {3, 1, 22},
        {3, 1000, 22}, {4, 7, 18},     {4, 90, 48},    {5, 3, 10},    {5, 50, 48},   {5, 300, 150},
        {5, 501, 720}, {5, 0, 4},      {6, 19, 42},    {6, 200, 48},  {6, 1000, 250}, {7, 176, 117},
        {8, 300, 100}, {9, 1000, 400}, {10, 101, 50}, {5, -7, 4},
    };
    for (int pass = 0; pass < 2; ++pass) {   // the second pass reads answers remembered from the first
        for (const Case& c : cases) {
            KgrCosSin rot;
            EXPECT_EQ(KgrStepCount(c.precision, c.radius, &rot), c.steps) << c.precision << " r " << c.radius;
            EXPECT_NEAR(rot.cos, std::cos(6.283185307179586 / c.steps), 1e-12);
        }
    }
    // Large radii at precisions 6-10 grow the step count with the radius: it is capped, never unbounded.
    KgrCosSin rot;
    EXPECT_EQ(KgrStepCount(10, INT32_MAX, &rot), kGrMaxSteps);
    EXPECT_EQ(KgrStepCount(6, 20000000, &rot), kGrMaxSteps);
}

TEST(KgrArcPoints, CirclesAndArcs)
{
    KgrRecordingDevice d;
    std::vector<KgeoPoint> points;
    d.CircleToPoints(KgeoCircle({100, 100}, 3), points);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points.front(), points.back());
    for (int i = 0; i < 5; ++i)   // opposite points are exact mirror images
        EXPECT_EQ(points[i].x + points[i + 5].x, 200);
    // A full-circle arc figure gives the circle's points.
    std::vector<KgeoPoint> arcPoints;
    d.ArcToPoints(KgeoArc({100, 100}, 3, 0.0, 6.283185307179586, 0), arcPoints);
    EXPECT_EQ(arcPoints, points);
    // A quarter arc of radius 100: 48 / 4 + 1 segments, ending exactly at the arc's end.
    arcPoints.clear();
    const KgeoArc quarter({0, 0}, 100, 0.0, 1.5707963267948966, 0);
    d.ArcToPoints(quarter, arcPoints);
    EXPECT_EQ(arcPoints.size(), 14u);
    EXPECT_EQ(arcPoints.front(), quarter.start);
    EXPECT_EQ(arcPoints.back(), quarter.end);
    // A huge circle at precision 10 stays bounded.
    d.SetCirclePrecision(10);
    d.CircleToPoints(KgeoCircle({0, 0}, 2000000000), points);
    EXPECT_EQ(points.size(), static_cast<std::size_t>(kGrMaxSteps) + 1);
    // Its device points stay within the device limits, as every device point does.
    auto inLimits = [](const std::vector<KgeoPoint>& list) {
        return std::all_of(list.begin(), list.end(),
                           [](const KgeoPoint& p) { return std::abs(p.x) <= 20000 && std::abs(p.y) <= 20000; });
    };
    EXPECT_TRUE(inLimits(points));
    arcPoints.clear();
    d.ArcToPoints(KgeoArc({0, 0}, 2000000000, 0.0, 1.0, 0), arcPoints);
    EXPECT_TRUE(inLimits(arcPoints));
    // A record whose start and end are far off its circle: directions of some 10^6 times a unit vector.
    const KgrArc farOff({-1032297691, -2792}, 1698, {8118, 1798145751}, {1578905664, 725973200});
    d.ArcRecordToPoints(farOff, points);
    EXPECT_TRUE(inLimits(points));
    // Drawn wide and with the user-style pen on a window, it ends (its dashes once ran over billions of
    // pixels).
    KgrTestWindow t(64, 48, 0);
    t.window.SetLineStyle(4);
    t.window.SetLineWidth(10281);
    t.window.SetXorMode(1);
    t.window.DrawArcRecord(farOff);
    t.window.DrawCircleRecord(KgrCircle({0, 0}, 2000000000));
}

TEST(KgrArcPoints, RecordWalksTurnCounterClockwiseToTheExactEnd)
{
    KgrRecordingDevice d;
    std::vector<KgeoPoint> points;
    d.ArcRecordToPoints(KgrArc({0, 0}, 100, {100, 0}, {0, 100}), points);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), (KgeoPoint{100, 0}));
    EXPECT_EQ(points.back(), (KgeoPoint{0, 100}));
    for (const KgeoPoint& p : points)
        EXPECT_TRUE(p.x >= 0 && p.y >= 0);
    d.ArcRecordToPointsUnique(KgrArc({0, 0}, 1, {1, 0}, {-1, 0}), points);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i] == points[i - 1]);
    KgrArc broken({0, 0}, 10, {10, 0}, {0, 10});
    broken.endX = std::nan("");
    d.ArcRecordToPoints(broken, points);   // ends after at most one turn
    EXPECT_LE(points.size(), 60u);
}

// A record walk's steps do not depend on its centre: at any centre its points are those of the same walk
// about the origin, moved there and clamped to the device limits. Near the limits a walk is clamped, well
// inside it is not: both sides of that line, and arcs across it.
TEST(KgrArcPoints, RecordWalksAnywhereAreTheWalkAboutTheOriginMovedAndClamped)
{
    struct Case {
        const char* label;
        KgeoPoint centre;
        int radius;
    };
    const Case cases[] = {
        {"well inside", {1000, -700}, 12},
        {"small, just inside the limit", {19990, 5}, 3},
        {"its start one short of the limit", {19987, 0}, 12},
        {"its start on the limit", {19988, 0}, 12},
        {"across the limit", {19995, 19995}, 12},
        {"across the lower limit", {-19990, -19999}, 30},
        {"centre on the limit", {20000, -20000}, 7},
        {"centre outside", {20500, 3}, 600},
        {"large radius", {0, 0}, 19000},
    };
    const std::pair<KgeoPoint, KgeoPoint> ends[] = {{{1, 0}, {0, 1}}, {{-3, 4}, {-3, -4}}, {{1, 0}, {1, 0}}};
    KgrRecordingDevice d;
    for (const Case& c : cases) {
        for (const auto& [start, end] : ends) {
            auto scaled = [&](const KgeoPoint& p, const KgeoPoint& at) {
                const double length = std::hypot(double(p.x), double(p.y));
                return KgeoPoint{at.x + KgeoRound(c.radius * p.x / length), at.y + KgeoRound(c.radius * p.y / length)};
            };
            std::vector<KgeoPoint> free, walked;
            d.ArcRecordToPoints(KgrArc({0, 0}, c.radius, scaled(start, {0, 0}), scaled(end, {0, 0})), free);
            KgrArc placed({0, 0}, c.radius, scaled(start, {0, 0}), scaled(end, {0, 0}));
            placed.cx = c.centre.x;
            placed.cy = c.centre.y;
            d.ArcRecordToPoints(placed, walked);
            EXPECT_TRUE(SameOffsets(walked, free, c.centre, 20000)) << c.label;
        }
    }
}

// The walk of an arc well inside the limits (whose points are its offsets rounded) and the same arc's walk
// near the limit (each point rounded and clamped, here without reaching the limit) give the same offsets:
// radii 1 to 6000, both senses, whole circles, directions off unit length and directions whose offsets land
// on halves (ties); seeded, so a failure repeats.
TEST(KgrArcPoints, RecordWalksRoundAlikeWellInsideAndNearTheLimit)
{
    std::mt19937 random(70);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    KgrRecordingDevice d;
    for (const int r : {1, 2, 3, 5, 17, 100, 1001, 6000}) {
        for (int i = 0; i < 60; ++i) {
            const double a = angle(random), b = i % 10 == 0 ? a : angle(random);
            KgrArc arc = ArcAboutTheOrigin(r, a, b);
            if (i % 3 == 1) {   // the start's offsets on halves, the end's a little off unit length
                arc.startX = (std::floor(r * arc.startX) + 0.5) / r;
                arc.startY = (std::floor(r * arc.startY) + 0.5) / r;
                arc.endX *= 1.001;
            }
            if (i % 2 == 1)   // the other sense
                TurnTheOtherWay(arc);
            arc.fullCircle = i % 10 == 0 ? 1 : 0;
            for (const bool unique : {false, true}) {
                std::vector<KgeoPoint> inside, nearLimit;
                auto walk = [&](const KgeoPoint& c, std::vector<KgeoPoint>& out) {
                    KgrArc placed = arc;
                    placed.cx = c.x;
                    placed.cy = c.y;
                    if (unique)
                        d.ArcRecordToPointsUnique(placed, out);
                    else
                        d.ArcRecordToPoints(placed, out);
                };
                const KgeoPoint far{20000 - (3 * r) / 2 - 2, -7};
                walk({0, 0}, inside);
                walk(far, nearLimit);
                EXPECT_TRUE(SameOffsets(nearLimit, inside, far, 20000)) << "radius " << r << ", arc " << i;
            }
        }
    }
}

// The same in world units, whose limit is the 32-bit range: radii up to the largest whose walk about the
// origin still counts as inside (reach under 10^9) walk alike there and next to the range's limit, where
// each offset is rounded and clamped on its own; centres on either side, both senses, whole circles.
TEST(KgrArcPoints, WorldUnitWalksRoundAlikeAtTheOriginAndNearTheRangeLimit)
{
    std::mt19937 random(74);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    KgrRecordingDevice d;
    for (const int r : {7, 100003, 30000001, 330000000}) {
        for (int i = 0; i < 40; ++i) {
            const double a = angle(random), b = i % 10 == 0 ? a : angle(random);
            KgrArc arc = ArcAboutTheOrigin(r, a, b);
            arc.fullCircle = i % 10 == 0 ? 1 : 0;
            if (i % 2 == 1)
                TurnTheOtherWay(arc);
            std::vector<KgeoPoint> atOrigin;
            d.ArcRecordToPointsUnique(arc, atOrigin, true);
            const std::int32_t edge = INT32_MAX - (3 * r) / 2 - 2;
            for (const KgeoPoint far : {KgeoPoint{edge, -7}, KgeoPoint{-5, -edge}}) {
                KgrArc placed = arc;
                placed.cx = far.x;
                placed.cy = far.y;
                std::vector<KgeoPoint> nearLimit;
                d.ArcRecordToPointsUnique(placed, nearLimit, true);
                EXPECT_TRUE(SameOffsets(nearLimit, atOrigin, far, INT32_MAX)) << "radius " << r << ", arc " << i;
            }
        }
    }
}

// A table that passes over stores while every key is new keeps a key that comes back within a few stores
// of it, and keeps every store again once that key has been found.
TEST(KgrOffsetTables, KeysThatComeBackAreKeptAfterARunOfNewOnes)
{
    KgrRoundLineCache table;
    const KgeoPoint run[2] = {{5, 5}, {6, 7}};
    for (int i = 0; i < 5000; ++i)
        table.Store({1, 4, {i, 0}}, {0, 0}, run, 2);
    int count = 0;
    const KgrRoundLineKey again{2, 4, {0, 9}};
    for (int stores = 0; stores < 16 && table.Find(again, &count) == nullptr; ++stores)
        table.Store(again, {1, 1}, run, 2);
    const KgeoPoint* offsets = table.Find(again, &count);
    ASSERT_NE(offsets, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(offsets[0], (KgeoPoint{4, 4}));
    EXPECT_EQ(offsets[1], (KgeoPoint{5, 6}));
    table.Store({3, 4, {0, 0}}, {0, 0}, run, 2);
    EXPECT_NE(table.Find({3, 4, {0, 0}}, &count), nullptr);
}

// A store under a key already kept takes its run's place: the find answers the newer run (a second run of
// the key beside the first would never be found).
TEST(KgrOffsetTables, AStoreUnderAKeptKeyReplacesItsRun)
{
    KgrRoundLineCache table;
    const KgeoPoint first[2] = {{5, 5}, {6, 7}}, second[3] = {{1, 2}, {3, 4}, {5, 6}};
    const KgrRoundLineKey key{2, 4, {0, 9}};
    table.Store(key, {0, 0}, first, 2);
    table.Store(key, {0, 0}, second, 3);
    int count = 0;
    const KgeoPoint* offsets = table.Find(key, &count);
    ASSERT_NE(offsets, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(offsets[2], (KgeoPoint{5, 6}));
}

// A kept wide arc's note takes the directions it was walked from whatever its margin (a quarter arc's end
// lies on a step: its last tested product is next to zero), and others only within its margin.
TEST(KgrKeptArcNotes, TheDirectionsWalkedAreTakenWithoutAMargin)
{
    const KgrKeptArcNote note{{}, 1, 0, 0, 1, 0};
    EXPECT_TRUE(note.WalksAlike(20, 1, 0, 0, 1));
    EXPECT_FALSE(note.WalksAlike(20, 1, 0, std::nextafter(0.0, 1.0), 1));
    EXPECT_FALSE(note.WalksAlike(20, 1, 0, 0, std::nextafter(1.0, 0.0)));
}

// Random arc walks, of every size that is kept and at several precisions, with directions of up to the
// length kept, against walks from directions moved by as much as a note of their margin takes: the points
// are the same.
TEST(KgrKeptArcNotes, DirectionsANoteTakesWalkToItsPoints)
{
    KgrTestWindow t(64, 64, 0);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<KgeoPoint> kept, moved;
    int taken = 0;
    for (const int precision : {5, 0, 3, 6, 10}) {
        t.window.SetCirclePrecision(precision);
        for (int i = 0; i < 3000; ++i) {
            KgrArc arc;
            arc.cx = 10000;
            arc.cy = -5000;
            const double size = unit(random);
            arc.radius = 1 + static_cast<int>(unit(random) * (size < 0.6 ? 30 : size < 0.9 ? 300 : 8100));
            const double from = unit(random) * 6.283185307179586, sweep = unit(random) * 6.2;
            const double startLength = unit(random) < 0.3 ? 1 + unit(random) * 4.9e-5 : 1;
            const double endLength = unit(random) < 0.3 ? 1 - unit(random) * 0.3 : 1;
            arc.startX = startLength * std::cos(from);
            arc.startY = startLength * std::sin(from);
            arc.endX = endLength * std::cos(from + sweep);
            arc.endY = endLength * std::sin(from + sweep);
            const double margin = t.window.ArcRecordToPointsWithMargin(arc, kept);
            const KgrKeptArcNote note{{}, arc.startX, arc.startY, arc.endX, arc.endY, margin};
            const double most = (margin / 2 - 3e-7) / (1.5 * arc.radius + 8) * 0.999;
            for (int k = 0; k < 4 && most > 0; ++k) {
                KgrArc other = arc;
                for (double* v : {&other.startX, &other.startY, &other.endX, &other.endY})
                    *v += (unit(random) < 0.5 ? -most : most) * (k == 0 ? 1 : unit(random));
                if (other.startX * other.startX + other.startY * other.startY > 1 + 1e-4 ||
                    !note.WalksAlike(other.radius, other.startX, other.startY, other.endX, other.endY))
                    continue;
                ++taken;
                t.window.ArcRecordToPointsUnique(other, moved);
                ASSERT_EQ(moved, kept) << "precision " << precision << " radius " << arc.radius << " margin " << margin;
            }
        }
    }
    EXPECT_GT(taken, 20000);
}

TEST(KgrPointHelpers, ProductsAtTheDeviceLimits)
{
    // At +-20000 a coordinate difference is 40,000 and its square 1.6e9 per axis.
    EXPECT_EQ(KgrSquaredDistance({-20000, -20000}, {20000, 20000}), 3200000000LL);
    const KgeoPoint ccw[3] = {{-20000, -20000}, {20000, -20000}, {20000, 20000}};
    const KgeoPoint cw[3] = {{-20000, -20000}, {20000, 20000}, {20000, -20000}};
    EXPECT_EQ(KgrPointsOrientation(ccw, 3), 2);
    EXPECT_EQ(KgrPointsOrientation(cw, 3), 1);
    EXPECT_EQ(KgrSideOf({-20000, 20000}, {-20000, -20000}, {20000, -20000}), 1600000000LL);
    EXPECT_EQ(KgrRightAngleQuadrant(-1.5707963267948966), 3);
    EXPECT_EQ(KgrRightAngleQuadrant(0.00005), 0);
    EXPECT_EQ(KgrRightAngleQuadrant(1e300), 0);   // no loop over a huge angle
    // The corner of a right-angle join with half width 10 lies h * sqrt(2) out.
    EXPECT_EQ(KgrMiterPoint({0, 0}, {0, 10}, {10, 0}), (KgeoPoint{10, 10}));
    KgeoPoint ring[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};   // clockwise (y up)
    EXPECT_EQ(KgrReorderRing(ring, 4, 2, 2), 1);
    EXPECT_EQ(ring[0], (KgeoPoint{10, 10}));
    EXPECT_EQ(KgrPointsOrientation(ring, 4), 2);
}

// The miter corner is the crossing of the two offset lines solved exactly, its quotients truncated towards
// zero (and clamped to 32 bits): near the origin and at the limits of coordinates alike, on random corners
// against Cramer's rule worked in 128 bits here.
TEST(KgrPointHelpers, MiterPointIsTheTruncatedExactCrossing)
{
    auto exact = [](const KgeoPoint& p, const KgeoPoint& o, const KgeoPoint& t) {
        const __int128 a1 = std::int64_t{p.x} - o.x, b1 = std::int64_t{p.y} - o.y;
        const __int128 a2 = std::int64_t{p.x} - t.x, b2 = std::int64_t{p.y} - t.y;
        const __int128 c1 = a1 * o.x + b1 * o.y, c2 = a2 * t.x + b2 * t.y, det = a1 * b2 - a2 * b1;
        if (det == 0)
            return o;
        auto clamp = [](__int128 v) { return static_cast<std::int32_t>(std::clamp<__int128>(v, INT32_MIN, INT32_MAX)); };
        return KgeoPoint{clamp((c1 * b2 - c2 * b1) / det), clamp((a1 * c2 - a2 * c1) / det)};
    };
    std::mt19937 random(7);
    for (const std::int32_t span : {30, 20000, (1 << 18) - 1, 1 << 18, INT32_MAX}) {
        auto coordinate = [&] { return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(-span, span)(random)); };
        for (int i = 0; i < 20000; ++i) {
            const KgeoPoint p{coordinate(), coordinate()}, o{coordinate(), coordinate()};
            const KgeoPoint t = i % 5 == 0 ? KgeoPoint{o.x + 1, o.y} : KgeoPoint{coordinate(), coordinate()};
            ASSERT_EQ(KgrMiterPoint(p, o, t), exact(p, o, t)) << span << ": " << p.x << "," << p.y << " " << o.x << ","
                                                              << o.y << " " << t.x << "," << t.y;
        }
    }
}

// The nearest pair of two rings: the first point of a with a strictly nearest point of b, and for it the
// first of its nearest, as the exhaustive search over every pair finds it.
TEST(KgrPointHelpers, NearestPairIsTheFirstOfTheNearest)
{
    auto exhaustive = [](const std::vector<KgeoPoint>& a, const std::vector<KgeoPoint>& b) {
        std::pair<int, int> at{0, 0};
        double best = -1;
        for (std::size_t k = 0; k < a.size(); ++k) {
            for (std::size_t m = 0; m < b.size(); ++m) {
                const double dx = double(b[m].x) - a[k].x, dy = double(b[m].y) - a[k].y;
                if (best < 0 || dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    at = {static_cast<int>(k), static_cast<int>(m)};
                }
            }
        }
        return at;
    };
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int spread = trial % 3 == 0 ? 4 : trial % 3 == 1 ? 100 : 40000;   // small spreads make many ties
        std::vector<KgeoPoint> a(1 + rng() % 40), b(1 + rng() % 40);
        for (auto* ring : {&a, &b})
            for (KgeoPoint& p : *ring)
                p = {static_cast<int>(rng() % spread) - spread / 2, static_cast<int>(rng() % spread) - spread / 2};
        int i = -1, j = -1;
        KgrNearestPair(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), &i, &j);
        EXPECT_EQ(std::make_pair(i, j), exhaustive(a, b)) << "trial " << trial;
    }
    // Two rings of a circle at the finest steps each: found without comparing every pair with every pair.
    KgrRecordingDevice d;
    d.SetCirclePrecision(10);
    std::vector<KgeoPoint> outer, inner;
    d.CircleToPoints(KgeoCircle({0, 0}, 19000), outer);
    d.CircleToPoints(KgeoCircle({300, 0}, 18000), inner);
    int i = -1, j = -1;
    KgrNearestPair(outer.data(), static_cast<int>(outer.size()), inner.data(), static_cast<int>(inner.size()), &i, &j);
    const double gap = KgrDistance(outer[static_cast<std::size_t>(i)], inner[static_cast<std::size_t>(j)]);
    EXPECT_LE(gap, 700.0);   // the rings are 700 apart where they come nearest, give or take rounding
    EXPECT_GT(gap, 698.0);
    // Rings pressed onto the device limits share their x along whole edges.
    d.CircleToPoints(KgeoCircle({0, 0}, 2000000000), outer);
    d.CircleToPoints(KgeoCircle({5, 0}, 1900000000), inner);
    KgrNearestPair(outer.data(), static_cast<int>(outer.size()), inner.data(), static_cast<int>(inner.size()), &i, &j);
    EXPECT_EQ(outer[static_cast<std::size_t>(i)], inner[static_cast<std::size_t>(j)]);
}

}  // namespace
