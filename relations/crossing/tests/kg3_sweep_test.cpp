// The sweep and the loop tracer: shared sides and slits (also of arcs), vertical sides inside and on the boundary,
// coincident vertical pieces, T-junctions, arcs crossing twice on one column, an arc beside its chord, degenerate
// curves, the trace and coincident modes, a boundary run that cannot be closed, an ending side cut on its own
// column, level sides cut together at a crossing, and a crossing found in a later round of a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

using R = RegionPtr;

// Every curve of a result as (start, end), for looking up particular boundary pieces.
std::vector<std::pair<KgeoPoint, KgeoPoint>> CurvesOf(const Kg3Region* r)
{
    std::vector<std::pair<KgeoPoint, KgeoPoint>> out;
    for (const Kg3LoopList* list : {&r->positive, &r->negative, &r->undecided}) {
        for (const Kg3CurveList& n : *list) {
            for (Kg3CurveIterator it = n.Begin(); !it.AtEnd(); it.Next())
                out.emplace_back(it.Curve()->start, it.Curve()->end);
        }
    }
    return out;
}

bool HasCurve(const Kg3Region* r, KgeoPoint a, KgeoPoint b)
{
    const auto curves = CurvesOf(r);
    return std::find(curves.begin(), curves.end(), std::make_pair(a, b)) != curves.end();
}

bool HasVertex(const Kg3Region* r, KgeoPoint p)
{
    for (const auto& [a, b] : CurvesOf(r)) {
        if (a == p || b == p)
            return true;
    }
    return false;
}

// The resolution with the trace mode and the coincident mode given as their numbers (0 or 1).
std::unique_ptr<Kg3Region> Traced(const Kg3Region& region, int threshold, int traceMode, int coincidentMode)
{
    return Kg3RegionByWinding(threshold, traceMode ? Kg3TraceMode::kRightmost : Kg3TraceMode::kLeftmost, region,
                              coincidentMode ? Kg3CoincidentMode::kTakeReverse : Kg3CoincidentMode::kSkipReverse);
}

// The union resolved by each trace mode (leftmost, rightmost) and coincident mode (skip, take the reverse):
// the area it covers and its loop counts, expected[mode][coincident].
void ExpectEveryTracing(const Kg3Region& region, double area, const ListCounts (&expected)[2][2])
{
    for (const int mode : {0, 1}) {
        for (const int coincident : {0, 1}) {
            R u(Traced(region, 1, mode, coincident));
            ASSERT_TRUE(u);
            EXPECT_NEAR(RegionArea(u.get()), area, 1e-6) << mode << coincident;
            EXPECT_EQ(CountsOf(u.get()), expected[mode][coincident]) << mode << coincident << "\n" << Describe(u.get());
        }
    }
}

TEST(Kg3Sweep, SharedSideIsKeptAsASlit)
{
    for (const bool vertical : {true, false}) {
        R region = vertical ? MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(10, 0, 20, 10, true)})
                            : MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(0, 10, 10, 20, true)});
        const KgeoPoint a = vertical ? KgeoPoint{10, 0} : KgeoPoint{0, 10};
        const KgeoPoint b = vertical ? KgeoPoint{10, 10} : KgeoPoint{10, 10};
        ListCounts counts[2];
        for (const int mode : {0, 1}) {
            R u(Traced(*region, 1, mode, 0));
            ASSERT_TRUE(u);
            EXPECT_DOUBLE_EQ(RegionArea(u.get()), 200) << vertical << mode;
            EXPECT_TRUE(HasCurve(u.get(), a, b) && HasCurve(u.get(), b, a)) << vertical << mode << "\n" << Describe(u.get());
            counts[mode] = CountsOf(u.get());
        }
        // One turning rule walks the two squares apart, the other walks the slit into one loop.
        EXPECT_NE(counts[0], counts[1]) << vertical;
    }
}

// The same with an arc as the shared side: the upper half of a disc and the box above it share the arc,
// which each loop runs the other way round, so the tracer must see the two arc pieces as reverses of each
// other (the same ends exchanged, opposite turning). Skipping the reverse, the leftmost rule leaves the
// slit as a loop of its own (zero area, undecided) beside the outline and the rightmost walks the two
// shapes apart; taking it at once, the leftmost closes each arc piece with its reverse (two zero-area
// loops) and the rightmost walks the slit into the outline.
TEST(Kg3Sweep, SharedArcSideIsKeptAsASlit)
{
    auto* half = new Kg3CurveList;
    half->Append(NewArc({-100, 0}, {0, 0}, {100, 0}, 100, 0));
    half->Append(new Kg3Segment({100, 0}, {-100, 0}));
    auto* above = new Kg3CurveList;
    above->Append(NewArc({100, 0}, {0, 0}, {-100, 0}, 100, 1));
    for (const auto& [a, b] : {std::pair<KgeoPoint, KgeoPoint>{{-100, 0}, {-100, 150}}, {{-100, 150}, {100, 150}}, {{100, 150}, {100, 0}}})
        above->Append(new Kg3Segment(a, b));
    R region = MakeRegion({half, above});
    const ListCounts expected[2][2] = {{{1, 0, 1}, {1, 0, 2}}, {{2, 0, 0}, {1, 0, 0}}};
    ExpectEveryTracing(*region, 200 * 150, expected);
}

// An arc piece and a segment with the same ends exchanged are no reverses of each other: a lens (an arc and
// its chord) on a triangle that shares the chord. The tracer comes to the arc's start along the chord and
// must choose between the arc and the triangle's side by their turning order; taking the arc as the
// chord's reverse, the leftmost rule with the reverse taken at once closes the lens on its own.
TEST(Kg3Sweep, ArcIsNoReverseOfItsChord)
{
    auto* lens = new Kg3CurveList;
    lens->Append(NewArc({0, 0}, {120, -50}, {70, 70}, 130, 0));
    lens->Append(new Kg3Segment({70, 70}, {0, 0}));
    auto* triangle = new Kg3CurveList;
    for (const auto& [a, b] : {std::pair<KgeoPoint, KgeoPoint>{{0, 0}, {70, 70}}, {{70, 70}, {70, 0}}, {{70, 0}, {0, 0}}})
        triangle->Append(new Kg3Segment(a, b));
    R region = MakeRegion({lens, triangle});
    const ListCounts expected[2][2] = {{{1, 0, 1}, {1, 0, 1}}, {{2, 0, 0}, {1, 0, 0}}};
    ExpectEveryTracing(*region, RegionArea(region.get()), expected);
}

TEST(Kg3Sweep, InwardSlitsAreKept)
{
    const std::vector<KgeoPoint> slits[] = {
        {{0, 0}, {0, 10}, {5, 10}, {5, 5}, {5, 10}, {10, 10}, {10, 0}},     // vertical slit from the top
        {{0, 0}, {0, 10}, {10, 10}, {10, 6}, {4, 6}, {10, 6}, {10, 0}},     // horizontal slit from the side
    };
    const std::pair<KgeoPoint, KgeoPoint> pieces[] = {{{5, 10}, {5, 5}}, {{10, 6}, {4, 6}}};
    for (int i = 0; i < 2; ++i) {
        R region = MakeRegion({PolygonLoop(slits[i])});
        R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
        ASSERT_TRUE(u) << i;
        EXPECT_DOUBLE_EQ(RegionArea(u.get()), 100) << i;
        const auto [a, b] = pieces[i];
        EXPECT_TRUE(HasCurve(u.get(), a, b) && HasCurve(u.get(), b, a)) << i << "\n" << Describe(u.get());
    }
}

TEST(Kg3Sweep, VerticalSidesInsideAndOnTheBoundary)
{
    // The left side of the second square runs from (5, -5) to (5, 5): the part inside the first square
    // is not output, the part below it is, clipped at (5, 0).
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, -5, 15, 5, true)});
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(u);
    EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0}));
    EXPECT_TRUE(HasCurve(u.get(), {5, -5}, {5, 0})) << Describe(u.get());
    EXPECT_FALSE(HasVertex(u.get(), {5, 5}));
    EXPECT_DOUBLE_EQ(RegionArea(u.get()), 175);
}

// Boxes sharing their left side x = 0 over three overlapping ranges: each left side is cut at the
// column points inside it, and the pieces of one range, coincident, go out once. One set of boxes (nine
// pieces on the column, sorted directly) and twelve (108 pieces, sorted by their keys) give the same side.
TEST(Kg3Sweep, CoincidentVerticalPiecesGroupByTheirRange)
{
    for (const int count : {1, 12}) {
        R region(new Kg3Region);
        for (int i = 0; i < count; ++i) {
            region->positive.Append(RectLoop(0, -10, 10 + i, 2, true));
            region->positive.Append(RectLoop(0, -2, 10 + i, 10, true));
            region->positive.Append(RectLoop(0, -5, 5 + i, 5, true));
        }
        region->Prepare();
        R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
        ASSERT_TRUE(u) << count;
        EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0})) << count;
        EXPECT_DOUBLE_EQ(RegionArea(u.get()), 20.0 * (10 + count - 1)) << count;
        std::vector<std::pair<KgeoPoint, KgeoPoint>> side;
        for (const auto& [a, b] : CurvesOf(u.get())) {
            if (a.x == 0 && b.x == 0)
                side.emplace_back(a, b);
        }
        std::sort(side.begin(), side.end(), [](const auto& p, const auto& q) { return p.first.y < q.first.y; });
        const std::vector<std::pair<KgeoPoint, KgeoPoint>> expected = {
            {{0, -10}, {0, -5}}, {{0, -5}, {0, -2}}, {{0, -2}, {0, 2}}, {{0, 2}, {0, 5}}, {{0, 5}, {0, 10}}};
        EXPECT_EQ(side, expected) << count << "\n" << Describe(u.get());
    }
}

TEST(Kg3Sweep, TouchingPointIsCutOnBothEdges)
{
    // A triangle whose corner touches the square's top side: the side is cut at the touching point.
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), PolygonLoop({{5, 10}, {2, 20}, {8, 20}})});
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(u);
    EXPECT_DOUBLE_EQ(RegionArea(u.get()), 130);
    EXPECT_TRUE(HasCurve(u.get(), {0, 10}, {5, 10}) || HasCurve(u.get(), {5, 10}, {0, 10})) << Describe(u.get());
    // A segment end lying inside another segment on the same column.
    R t = MakeRegion({RectLoop(0, 0, 10, 10, true), PolygonLoop({{10, 5}, {20, 15}, {20, -5}})});
    R v(Kg3RegionUnion(*t, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    EXPECT_DOUBLE_EQ(RegionArea(v.get()), 200);
    EXPECT_TRUE(HasCurve(v.get(), {10, 10}, {10, 5}) || HasCurve(v.get(), {10, 5}, {10, 10})) << Describe(v.get());
}

TEST(Kg3Sweep, ArcsCrossingTwiceOnOneColumn)
{
    // Circles of radius 1000 about (-500, 0) and (500, 0) cross at (0, 866.03) and (0, -866.03).
    R region = MakeRegion({CircleLoop({-500, 0}, 1000, true), CircleLoop({500, 0}, 1000, true)});
    const double lens = 2 * 1000000 * std::acos(0.5) - 500 * std::sqrt(3000000.0);
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(u);
    EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0}));
    EXPECT_NEAR(RegionArea(u.get()), 2 * M_PI * 1000000 - lens, 100);
    EXPECT_TRUE(HasVertex(u.get(), {0, 866}) && HasVertex(u.get(), {0, -866})) << Describe(u.get());
    R i(Kg3RegionIntersection(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    EXPECT_EQ(CountsOf(i.get()), (ListCounts{1, 0, 0}));
    EXPECT_NEAR(RegionArea(i.get()), lens, 100);
}

TEST(Kg3Sweep, DegenerateCurvesAddNothing)
{
    R region = MakeRegion({PolygonLoop({{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}})});
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0}));
    EXPECT_EQ(u->positive.Head()->Count(), 4);
}

TEST(Kg3Sweep, CornerTouchTraceModes)
{
    // Two squares touching at (10, 10): at the shared corner two edges arrive and two leave.
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(10, 10, 20, 20, true)});
    // Mode 0 passes straight through the corner into one loop of eight sides, mode 1 turns back into
    // each square.
    R through(Traced(*region, 1, 0, 0));
    R apart(Traced(*region, 1, 1, 0));
    EXPECT_EQ(CountsOf(through.get()), (ListCounts{1, 0, 0}));
    EXPECT_EQ(through->positive.Head()->Count(), 8);
    EXPECT_EQ(CountsOf(apart.get()), (ListCounts{2, 0, 0}));
    EXPECT_DOUBLE_EQ(RegionArea(through.get()), 200);
}

TEST(Kg3Sweep, CoincidentModeWalksIntoSlits)
{
    // With coincident mode 1 the tracer takes the edge straight back at once.
    R region = MakeRegion({PolygonLoop({{0, 0}, {0, 10}, {5, 10}, {5, 5}, {5, 10}, {10, 10}, {10, 0}})});
    for (const int coincident : {0, 1}) {
        R u(Traced(*region, 1, 1, coincident));
        ASSERT_TRUE(u);
        EXPECT_TRUE(RegionIsConsistent(u.get()));
        EXPECT_DOUBLE_EQ(RegionArea(u.get()), 100);
    }
}

TEST(Kg3Sweep, UnclosedRunIsDroppedAndTheRestSurvives)
{
    // A closed square and an open chain fed straight to the collector (as a re-traced piece would be).
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(20, 0, 30, 10, true)});
    Kg3CurveList* open = new Kg3CurveList;
    open->Append(new Kg3Segment({40, 0}, {40, 10}));
    open->Append(new Kg3Segment({40, 10}, {50, 10}));
    region->positive.Append(open);
    Kg3Sweep sweep(*MakeRegion({}));
    Kg3EdgeList edges;
    int counter = 0;
    Kg3AddLoopEdges(region->positive, 0, &counter, &edges, sweep.Pool());
    sweep.Collector()->AddEdges(&edges, sweep.Pool());
    R traced(sweep.ExtractRegion(Kg3TraceMode::kLeftmost));
    ASSERT_TRUE(traced);
    EXPECT_EQ(CountsOf(traced.get()), (ListCounts{2, 0, 0}));
    EXPECT_EQ(sweep.LostLoops(), 1);
    EXPECT_EQ(sweep.Collector()->Count(), 0);
}

TEST(Kg3Sweep, OutputArcPiecesKeepTheirCircle)
{
    // A clockwise circle of radius 100 with both end markers on its arcs, cut by a square's side.
    R region(new Kg3Region);
    Kg3CurveList* circle = CircleLoop({0, 0}, 100, true);
    circle->Head()->SetEndFlags(3);
    circle->Head()->tag = 42;
    region->positive.Append(circle);
    region->positive.Append(RectLoop(50, -200, 300, 200, true));
    region->Prepare();
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(u);
    int arcs = 0, marked = 0;
    for (Kg3CurveIterator it = u->positive.Head()->Begin(); !it.AtEnd(); it.Next()) {
        if (!it.Curve()->IsArc())
            continue;
        ++arcs;
        const auto& arc = static_cast<const Kg3Arc&>(*it.Curve());
        EXPECT_EQ(arc.circle.Radius(), 100);
        EXPECT_EQ(arc.ccw, 0);
        EXPECT_EQ(arc.tag, 42);
        if (arc.EndFlags() != 0) {
            ++marked;
            // Only the ends that are the source circle's own start (100, 0) keep their markers; that
            // point lies inside the square, so no marker may survive.
        }
    }
    EXPECT_GT(arcs, 0);
    EXPECT_EQ(marked, 0);
}

// Level sides lying on one line y = 10 (of loops running either way round, a square given twice) are
// crossed by the vertical sides x = 4 and x = 6 of a small box, where nothing else starts or ends: they are
// cut there together. Their order among themselves decides the winding numbers of the pieces, so the
// boundary must be the one traced when the sides come already split at those points.
TEST(Kg3Sweep, LevelSidesCutTogetherAtACrossing)
{
    using Loop = std::vector<KgeoPoint>;
    // The loop with its sides on y = 10 split at x = 4 and x = 6.
    const auto split = [](const Loop& loop) {
        Loop out;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const KgeoPoint a = loop[i], b = loop[(i + 1) % loop.size()];
            out.push_back(a);
            if (a.y != 10 || b.y != 10)
                continue;
            for (const std::int32_t x : a.x < b.x ? std::vector<std::int32_t>{4, 6} : std::vector<std::int32_t>{6, 4}) {
                if (std::min(a.x, b.x) < x && x < std::max(a.x, b.x))
                    out.push_back({x, 10});
            }
        }
        return out;
    };
    const Loop below = {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, above = {{0, 10}, {0, 20}, {10, 20}, {10, 10}};
    const Loop belowOtherWay(below.rbegin(), below.rend()), aboveOtherWay(above.rbegin(), above.rend());
    const Loop box = {{4, 8}, {4, 12}, {6, 12}, {6, 8}};
    // A loop with a slit along y = 10 (both ways round in one loop), for the negative list.
    const Loop slit = {{0, 0}, {0, 20}, {20, 20}, {20, 10}, {2, 10}, {20, 10}, {20, 0}};
    const Loop strip = {{2, 10}, {2, 15}, {20, 15}, {20, 10}}, stripOtherWay(strip.rbegin(), strip.rend());
    // A side through (4, 10), and one passing through the cell of (4, 10) above it (at (4, 10.4)).
    const Loop diagonal = {{0, 6}, {8, 14}, {0, 14}}, wedge = {{-10, 9}, {10, 11}, {-10, 11}};
    const struct {
        const char* name;
        std::vector<Loop> loops, holes;   // the positive and the negative list
    } cases[] = {
        {"one side", {below, box}, {}},
        {"a side crossing there too", {below, box, diagonal}, {}},
        {"a side passing through the cell", {below, box, wedge}, {}},
        {"shared side", {below, above, box}, {}},
        {"square given twice", {below, below, above, box}, {}},
        {"one square the other way round", {below, aboveOtherWay, box}, {}},
        {"both ways on each side", {below, belowOtherWay, above, aboveOtherWay, box}, {}},
        {"slit and strip", {box}, {slit, stripOtherWay}},
        // Placed again one by one, these sides would not come back in the order they have.
        {"both lists", {below, box, strip}, {slit, above}},
    };
    for (const auto& c : cases) {
        R crossed(new Kg3Region), presplit(new Kg3Region);
        for (const Loop& loop : c.loops) {
            crossed->positive.Append(PolygonLoop(loop));
            presplit->positive.Append(PolygonLoop(split(loop)));
        }
        for (const Loop& loop : c.holes) {
            crossed->negative.Append(PolygonLoop(loop));
            presplit->negative.Append(PolygonLoop(split(loop)));
        }
        crossed->Prepare();
        presplit->Prepare();
        const auto sortedCurves = [](const Kg3Region* r) {
            auto curves = CurvesOf(r);
            std::sort(curves.begin(), curves.end(), [](const auto& p, const auto& q) {
                return std::tie(p.first.x, p.first.y, p.second.x, p.second.y) < std::tie(q.first.x, q.first.y, q.second.x, q.second.y);
            });
            return curves;
        };
        for (const int mode : {0, 1}) {
            for (const int coincident : {0, 1}) {
                R u(Traced(*crossed, 1, mode, coincident)), v(Traced(*presplit, 1, mode, coincident));
                ASSERT_TRUE(u && v) << c.name;
                EXPECT_EQ(sortedCurves(u.get()), sortedCurves(v.get())) << c.name << " mode " << mode << " coincident " << coincident << "\n"
                                            << Describe(u.get()) << "\n" << Describe(v.get());
                EXPECT_DOUBLE_EQ(RegionArea(u.get()), RegionArea(v.get())) << c.name;
            }
        }
    }
}

// On column 22 the side (7, 23)-(24, 8) of the triangle passes through the cells of (22, 9) and (22, 10).
// The steep side (23, 0)-(22, 17) crosses it at (22, 9), found in the column's first round; cut there and
// placed again, the side is tested against its new neighbours, and its crossing with the other steep side
// (21, 25)-(23, 0) at (22, 10) comes only in the column's next round. The side must be cut there too
// rather than run straight from (7, 23) to (22, 9) through the cell of (22, 10).
TEST(Kg3Sweep, ACrossingFoundInALaterRoundOfTheColumnIsCut)
{
    R region = MakeRegion({PolygonLoop({{9, 12}, {7, 23}, {24, 8}}),
                           PolygonLoop({{21, 25}, {23, 0}, {22, 17}, {21, 14}})});
    for (const int mode : {0, 1}) {
        R u(Traced(*region, 1, mode, 0));
        ASSERT_TRUE(u) << mode;
        EXPECT_TRUE(HasCurve(u.get(), {7, 23}, {22, 10})) << mode << "\n" << Describe(u.get());
        EXPECT_FALSE(HasCurve(u.get(), {7, 23}, {22, 9})) << mode;
    }
}

// A steep side ending at (10, 10) or (10, -10) passes through the cell of the other triangle's corner on
// its own column: it is cut there and ends at the corner, the rest of it a vertical piece up to its old
// end. Where the column's steps place the side must follow its moved end, else the vertical piece is
// classified against the wrong winding number: the result loses a triangle or cannot be traced.
TEST(Kg3Sweep, AnEndingSideCutOnItsOwnColumn)
{
    const std::vector<KgeoPoint> loops[][2] = {
        {{{0, 10}, {10, 10}, {9, 0}}, {{10, 8}, {20, 16}, {20, 0}}},         // rising to its end
        {{{9, 0}, {10, -10}, {0, -10}}, {{20, 0}, {20, -16}, {10, -8}}},     // falling to its end
    };
    for (int i = 0; i < 2; ++i) {
        R region = MakeRegion({PolygonLoop(loops[i][0]), PolygonLoop(loops[i][1])});
        R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
        ASSERT_TRUE(u) << i;
        // 50 + 80, and the unit the cut adds between the side and the corner.
        EXPECT_DOUBLE_EQ(RegionArea(u.get()), 131) << i << "\n" << Describe(u.get());
    }
}

}  // namespace
