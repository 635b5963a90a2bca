// Offsets: integer offset vectors, swept borders of segments and arcs, parallel offsets of curves and of
// loops with round, mitred and bevelled corners, and the option record and entries that grow and shrink
// loops through the region engine.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "geometry/kgeo_circle_equation.h"
#include "relations/crossing/kg3_offset_curves.h"
#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

using R = RegionPtr;

std::vector<KgeoPoint> Vertices(const Kg3CurveList& loop)
{
    std::vector<KgeoPoint> v;
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next())
        v.push_back(it.Curve()->start);
    return v;
}

int ArcCount(const Kg3CurveList& loop)
{
    int n = 0;
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next())
        n += it.Curve()->IsArc() ? 1 : 0;
    return n;
}



TEST(Kg3Offset, IntegerVectors)
{
    EXPECT_EQ(Kg3SegmentNormal(Kg3Segment({0, 0}, {3, 4}), 5), (KgeoPoint{-4, 3}));
    EXPECT_EQ(Kg3IntegerVector(1, 0, 7), (KgeoPoint{7, 0}));
    EXPECT_EQ(Kg3IntegerVector(-1, -1, 10), (KgeoPoint{-7, -7}));
    // Every answer lies on the circle of its length (the exact cell test).
    for (int i = 0; i < 64; ++i) {
        const double a = i * 0.1;
        const KgeoPoint v = Kg3IntegerVector(std::cos(a), std::sin(a), 1000 + i);
        KgeoCircleEquation circle;
        circle.Set(0, 0, 1000 + i);
        EXPECT_TRUE(circle.PointRelation(v, 0)) << i;
    }
    // The radial vector of a counter-clockwise arc points towards its centre.
    Kg3Arc arc;
    arc.Set({10, 0}, {0, 0}, {0, 10}, 10, 1);
    EXPECT_EQ(Kg3ArcRadial(arc, 3, true), (KgeoPoint{-3, 0}));
    arc.Reverse();
    EXPECT_EQ(Kg3ArcRadial(arc, 3, true), (KgeoPoint{0, 3}));
}

TEST(Kg3Offset, SegmentBorder)
{
    Kg3Segment s({0, 0}, {100, 0});
    s.tag = 7;
    s.SetEndFlags(1);
    Kg3LoopPtr loop(Kg3BorderOfCurve(s, 10));
    EXPECT_EQ(Vertices(*loop), (std::vector<KgeoPoint>{{0, 10}, {0, -10}, {100, -10}, {100, 10}}));
    EXPECT_TRUE(loop->IsChained());
    EXPECT_EQ(Kg3LoopOrientation(*loop), -1);   // counter-clockwise
    EXPECT_NEAR(LoopArea(*loop), -(2000 + M_PI * 100), 1e-6);
    const std::vector<std::uint32_t> markers{0, 1, 0, 2};
    int i = 0;
    for (Kg3CurveIterator it = loop->Begin(); !it.AtEnd(); it.Next(), ++i) {
        EXPECT_EQ(it.Curve()->tag, 7);
        EXPECT_EQ(it.Curve()->EndFlags(), markers[i]) << i;
    }
    Kg3LoopPtr reversed(Kg3BorderOfCurveReversed(s, 10));
    EXPECT_EQ(Kg3LoopOrientation(*reversed), 1);
}

TEST(Kg3Offset, ArcBorders)
{
    // A quarter of radius 100: outer arc, start cap, inner arc, end cap.
    Kg3Arc quarter;
    quarter.Set({100, 0}, {0, 0}, {0, 100}, 100, 1);
    Kg3LoopPtr thick(Kg3BorderOfCurve(quarter, 10));
    EXPECT_TRUE(thick->IsChained());
    EXPECT_EQ(ArcCount(*thick), thick->Count());
    EXPECT_NEAR(LoopArea(*thick), -(M_PI / 4 * (110 * 110 - 90 * 90) + M_PI * 100), 50);
    // Radius 15 over 300 degrees, distance 10: r - d = 5 builds no inner arc; the caps about the two ends
    // cross and are cut there.
    Kg3Arc tight;
    tight.Set({15, 0}, {0, 0}, {8, -13}, 15, 1);
    Kg3LoopPtr trimmed(Kg3BorderOfCurve(tight, 10));
    EXPECT_TRUE(trimmed->IsChained());
    for (Kg3CurveIterator it = trimmed->Begin(); !it.AtEnd(); it.Next()) {
        const auto& arc = static_cast<const Kg3Arc&>(*it.Curve());
        EXPECT_NE(arc.circle.Radius(), 5) << "an inner arc was built";
    }
    EXPECT_EQ(Kg3LoopOrientation(*trimmed), -1);
}

TEST(Kg3Offset, CurveOffsets)
{
    // A clockwise arc of radius 20 offset inwards by 25 collapses to one segment.
    Kg3Arc cw;
    cw.Set({0, 20}, {0, 0}, {20, 0}, 20, 0);
    Kg3LoopPtr collapsed(Kg3OffsetCurve(cw, 25, Kg3OffsetSide::kRight));
    ASSERT_EQ(collapsed->Count(), 1);
    EXPECT_TRUE(collapsed->Head()->IsSegment());
    // Outwards it grows to radius 45 about the same centre.
    Kg3LoopPtr outer(Kg3OffsetCurve(cw, 25, Kg3OffsetSide::kLeft));
    ASSERT_FALSE(outer->IsEmpty());
    const auto& grown = static_cast<const Kg3Arc&>(*outer->Head());
    EXPECT_EQ(grown.circle.Radius(), 45);
    EXPECT_EQ(grown.start, (KgeoPoint{0, 45}));
    EXPECT_EQ(outer->Tail()->end, (KgeoPoint{45, 0}));
    // A segment on its right and its left.
    Kg3LoopPtr right(Kg3OffsetCurve(Kg3Segment({0, 0}, {10, 0}), 3, Kg3OffsetSide::kRight));
    EXPECT_EQ(right->Head()->start, (KgeoPoint{0, -3}));
    Kg3LoopPtr left(Kg3OffsetCurve(Kg3Segment({0, 0}, {10, 0}), 3, Kg3OffsetSide::kLeft));
    EXPECT_EQ(left->Head()->start, (KgeoPoint{0, 3}));
}

struct CornerCase {
    const char* name;
    int corner;
    int curves, arcs;
    double area;
};

TEST(Kg3Offset, SquareCorners)
{
    // A clockwise 100-square grown by 10 on its left (outside): rounded, mitred and bevelled corners.
    const double bevelCut = 4 * 10 * 10 * (M_SQRT2 - 1) * (M_SQRT2 - 1);   // the four mitre tips cut off
    const CornerCase cases[] = {
        {"round", 0, 8, 4, 100 * 100 + 4 * 1000 + M_PI * 100},
        {"mitre", 90, 4, 0, 120 * 120},
        {"bevel", 100, 8, 0, 120 * 120 - bevelCut},
    };
    for (const CornerCase& c : cases) {
        Kg3LoopPtr square(RectLoop(0, 0, 100, 100, true));
        Kg3LoopPtr offset(Kg3OffsetLoopCurves(*square, 10, Kg3OffsetSide::kLeft, c.corner));
        ASSERT_TRUE(offset) << c.name;
        EXPECT_TRUE(offset->IsChained()) << c.name;
        EXPECT_EQ(offset->Count(), c.curves) << c.name;
        EXPECT_EQ(ArcCount(*offset), c.arcs) << c.name;
        EXPECT_NEAR(LoopArea(*offset), c.area, 20) << c.name;
    }
    // Shrinking cuts the corners back to where the offset sides meet: an 80-square.
    Kg3LoopPtr square(RectLoop(0, 0, 100, 100, true));
    Kg3LoopPtr inner(Kg3OffsetLoopCurves(*square, 10, Kg3OffsetSide::kRight, 0));
    EXPECT_EQ(Vertices(*inner), (std::vector<KgeoPoint>{{10, 10}, {10, 90}, {90, 90}, {90, 10}}));
}

TEST(Kg3Offset, OptionRecord)
{
    Kg3OffsetOptions o;
    EXPECT_EQ(o.flags, Kg3OffsetOptions::kTraceStyle);
    EXPECT_EQ(o.GetTraceStyle(), 1);
    o.SetSide(1);
    o.SetKeepUndecided(1);
    o.distance = 5;
    Kg3OffsetOptions c, back;
    c.Complement(o);
    EXPECT_EQ(c.GetSide(), 0);
    EXPECT_EQ(c.GetTraceStyle(), 0);
    EXPECT_EQ(c.GetKeepUndecided(), 1);
    back.Complement(c);
    EXPECT_EQ(back.flags, o.flags);
    EXPECT_EQ(back.distance, 5);
}

TEST(Kg3Offset, ParallelEntries)
{
    Kg3OffsetOptions o;
    o.distance = 10;
    Kg3LoopPtr square(RectLoop(0, 0, 100, 100, true));
    // A clockwise loop (sign 0): the "other" entry offsets on the left, outwards.
    R grown(Kg3OffsetLoopPositiveOther(o, *square));
    ASSERT_TRUE(grown);
    EXPECT_EQ(CountsOf(grown.get()), (ListCounts{1, 0, 0}));
    EXPECT_NEAR(RegionArea(grown.get()), 100 * 100 + 4 * 1000 + M_PI * 100, 20);
    R shrunk(Kg3OffsetLoopPositive(o, *square));
    ASSERT_TRUE(shrunk);
    EXPECT_DOUBLE_EQ(RegionArea(shrunk.get()), 80 * 80);
    // Shrinking away everything gives nothing.
    o.distance = 60;
    EXPECT_EQ(R(Kg3OffsetLoopPositive(o, *square)), nullptr);
    // A counter-clockwise loop (a window, sign 1) with the side bit 0 comes back inverted: clockwise.
    o.distance = 10;
    Kg3LoopPtr window(RectLoop(0, 0, 100, 100, false));
    R hole(Kg3OffsetLoopNegative(o, *window));
    ASSERT_TRUE(hole);
    EXPECT_EQ(CountsOf(hole.get()), (ListCounts{1, 0, 0}));
}

TEST(Kg3Offset, DistancesPastTheCoordinateRangeAreRefused)
{
    // Grown by 2 * 10^9 a 100-square still fits the 32-bit range and comes out exact up to the rounded
    // corner arcs; a distance that would carry it past the range gives nothing rather than a shape
    // squashed against the limit. The same for a square next to the edge of the range.
    Kg3LoopPtr square(RectLoop(0, 0, 100, 100, true));
    Kg3LoopPtr corner(RectLoop(INT32_MAX - 190, INT32_MAX - 190, INT32_MAX - 100, INT32_MAX - 100, true));
    Kg3OffsetOptions o;
    o.distance = 2000000000;
    const double d = o.distance, want = 100.0 * 100 + 400 * d + M_PI * d * d;
    R parallel(Kg3OffsetLoopPositiveOther(o, *square));
    R border(Kg3BorderGrow(o, square.get()));
    EXPECT_NEAR(RegionArea(parallel.get()) / want, 1, 1e-6);
    EXPECT_NEAR(RegionArea(border.get()) / want, 1, 1e-6);
    for (const int distance : {INT32_MAX, INT32_MIN}) {
        o.distance = distance;
        EXPECT_EQ(R(Kg3OffsetLoopPositiveOther(o, *square)), nullptr) << distance;
        EXPECT_EQ(R(Kg3BorderGrow(o, square.get())), nullptr) << distance;
        EXPECT_EQ(R(Kg3BorderShrink(o, square.get())), nullptr) << distance;
    }
    o.distance = 200;
    EXPECT_EQ(R(Kg3OffsetLoopPositiveOther(o, *corner)), nullptr);
    EXPECT_EQ(R(Kg3BorderGrow(o, corner.get())), nullptr);
    o.distance = 50;
    EXPECT_NEAR(RegionArea(R(Kg3OffsetLoopPositiveOther(o, *corner)).get()), 190 * 190 - (4 - M_PI) * 2500, 20);
    EXPECT_NEAR(RegionArea(R(Kg3BorderGrow(o, corner.get())).get()), 190 * 190 - (4 - M_PI) * 2500, 20);
}

TEST(Kg3Offset, NearlyStraightArcOnACircleNearTheIntLimit)
{
    // The bottom side of a 1000-square is an arc about (500, -2147000000): its offset arcs have radii past
    // the int range, which the fit takes as a guide only. Grown and shrunk like a square.
    Kg3LoopPtr loop(new Kg3CurveList);
    auto* arc = new Kg3Arc;
    ASSERT_EQ(arc->SetByCentre({1000, 0}, {500, -2147000000}, {0, 0}, 1), 0);
    loop->Append(new Kg3Segment({0, 0}, {0, 1000}));
    loop->Append(new Kg3Segment({0, 1000}, {1000, 1000}));
    loop->Append(new Kg3Segment({1000, 1000}, {1000, 0}));
    loop->Append(arc);
    Kg3OffsetOptions o;
    for (const int d : {10, 200000000}) {
        o.distance = d;
        const double grown = 1e6 + 4000.0 * d + M_PI * double(d) * d;
        EXPECT_NEAR(RegionArea(R(Kg3OffsetLoopPositiveOther(o, *loop)).get()) / grown, 1, 1e-6) << d;
        EXPECT_NEAR(RegionArea(R(Kg3BorderGrow(o, loop.get())).get()) / grown, 1, 1e-6) << d;
    }
    o.distance = 10;
    EXPECT_NEAR(RegionArea(R(Kg3OffsetLoopPositive(o, *loop)).get()), 980 * 980, 2);
    EXPECT_NEAR(RegionArea(R(Kg3BorderShrink(o, loop.get())).get()), 980 * 980, 2);
}

TEST(Kg3Offset, RandomLoopsAcrossTheWholeCoordinateRange)
{
    // Self-crossing loops of segments and arcs with vertices anywhere in the 32-bit range, offset by small
    // and large distances with round, mitred and bevelled corners: differences of such coordinates need
    // 33 bits and offset radii may pass the int limit. Every entry gives closed loops.
    for (int seed = 0; seed < 60; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<std::int32_t> coordinate(-2100000000, 2100000000);
        std::uniform_int_distribution<std::int32_t> bulge(0, 100000000);
        const int n = 3 + seed % 6;
        std::vector<KgeoPoint> points;
        for (int i = 0; i < n; ++i)
            points.push_back({coordinate(rng), coordinate(rng)});
        Kg3LoopPtr loop(new Kg3CurveList);
        for (int i = 0; i < n; ++i) {
            const KgeoPoint a = points[i], b = points[(i + 1) % n];
            if (rng() % 3 == 0) {
                auto arc = std::make_unique<Kg3Arc>();
                const KgeoPoint c{static_cast<std::int32_t>((std::int64_t{a.x} + b.x) / 2 + bulge(rng)),
                                  static_cast<std::int32_t>((std::int64_t{a.y} + b.y) / 2)};
                if (arc->SetByCentre(a, c, b, static_cast<int>(rng() % 2)) == 0) {
                    loop->Append(arc.release());
                    continue;
                }
            }
            loop->Append(new Kg3Segment(a, b));
        }
        Kg3OffsetOptions o;
        o.distance = std::array{1, 1000, 40000000, -1000}[seed % 4];
        o.corner = std::array{0, 90, 100}[seed % 3];
        o.SetSide(seed % 5 == 0);
        const R results[] = {R(Kg3OffsetLoopPositive(o, *loop)), R(Kg3OffsetLoopNegativeOther(o, *loop)),
                             R(Kg3BorderGrow(o, loop.get())), R(Kg3BorderShrink(o, loop.get()))};
        for (std::size_t i = 0; i < std::size(results); ++i)   // the grow keeps outer holes with the outline
            EXPECT_TRUE(RegionIsConsistent(results[i].get(), i != 2)) << seed << " " << i;
    }
}

TEST(Kg3Offset, BorderShrinkOfASmallSquareIsEmpty)
{
    Kg3OffsetOptions o;
    o.distance = 6;
    Kg3LoopPtr square(RectLoop(0, 0, 10, 10, true));
    EXPECT_EQ(R(Kg3BorderShrink(o, square.get())), nullptr);
    o.distance = 2;
    R shrunk(Kg3BorderShrink(o, square.get()));
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(CountsOf(shrunk.get()), (ListCounts{1, 0, 0}));
    EXPECT_DOUBLE_EQ(RegionArea(shrunk.get()), 36);
}

TEST(Kg3Offset, BorderGrowClosesANarrowNeck)
{
    // A square ring open at the top through a neck 10 wide; grown by 6 the neck closes and the middle of
    // the cavity stays a hole of the band, outside the loop.
    Kg3LoopPtr ring(PolygonLoop({{0, 0}, {0, 60}, {25, 60}, {25, 50}, {10, 50}, {10, 10}, {50, 10}, {50, 50},
                              {35, 50}, {35, 60}, {60, 60}, {60, 0}}));
    Kg3OffsetOptions o;
    o.distance = 6;
    R grown(Kg3BorderGrow(o, ring.get()));
    ASSERT_TRUE(grown);
    ASSERT_EQ(CountsOf(grown.get()), (ListCounts{2, 0, 0})) << Describe(grown.get());
    int holes = 0;
    for (const Kg3CurveList& n : grown->positive) {
        if (Kg3LoopOrientation(n) < 0) {
            ++holes;
            EXPECT_EQ(n.ContainsPoint({30, 30}), 1);
        }
    }
    EXPECT_EQ(holes, 1);
    // Resolved by winding as the callers do, the hole remains.
    R resolved(Kg3RegionByWinding(1, Kg3TraceMode::kLeftmost, *grown, Kg3CoincidentMode::kSkipReverse));
    EXPECT_EQ(RegionWinding(resolved.get(), {30, 30}), 0);
    EXPECT_EQ(RegionWinding(resolved.get(), {30, 55}), 1);
}

TEST(Kg3Offset, UndecidedLoopsFollowTheOption)
{
    // A loop that runs up and back down along itself has no area: its offset by 0 resolves to one
    // undecided loop (a slit), which the option keeps, in the list of the entry, or drops.
    Kg3LoopPtr flat(PolygonLoop({{30, 0}, {30, 10}}));
    Kg3OffsetOptions o;
    o.distance = 0;
    for (int keep : {0, 1}) {
        o.SetKeepUndecided(keep);
        R r(Kg3OffsetLoopPositive(o, *flat));
        EXPECT_EQ(CountsOf(r.get()), (ListCounts{keep, 0, 0})) << keep;
    }
}

}  // namespace
