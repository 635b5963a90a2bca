// The Boolean front end: the table of the Part's cases (overlapping squares, a window, an empty region,
// invert twice, the undecided loop, the half disc), pieces, the per-piece resolution, the winding range
// and the repair checks.
#include <gtest/gtest.h>

#include <functional>

#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

using R = RegionPtr;

// Loop counts are given in the order positive, negative, undecided. The area is signed: loops that
// bound a hole count negative, so a case made of negative loops expects a negative number.
struct BooleanCase {
    const char* name;
    // A factory and not a finished region, so that the loops are built when the loop over the
    // cases reaches this entry.
    std::function<R()> region;
    // A positive threshold keeps where the winding is at least that high, a negative one where it
    // is at least that low.
    int threshold;
    ListCounts counts;
    double area;
};

TEST(Kg3RegionBoolean, Table)
{
    // Areas follow from inclusion and exclusion: two 10 x 10 squares sharing 5 x 5 give 100 + 100
    // - 25 = 175. The circles lose their lens once, 2r² acos(d/2r) - (d/2) sqrt(4r² - d²) with r =
    // d = 100. The window larger than its outline leaves winding 0 inside the outline and -1
    // around it, so nothing reaches 1.
    const BooleanCase cases[] = {
        {"squares, union", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, 5, 15, 15, true)}); }, 1,
         {1, 0, 0}, 175},
        {"squares, intersection", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, 5, 15, 15, true)}); },
         2, {1, 0, 0}, 25},
        {"square with a window", [] { return MakeRegion({RectLoop(0, 0, 30, 30, true)}, {RectLoop(10, 10, 20, 20, false)}); },
         1, {1, 1, 0}, 800},
        {"disjoint squares", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(20, 0, 30, 10, true)}); }, 1,
         {2, 0, 0}, 200},
        {"negative squares, union", [] { return MakeRegion({}, {RectLoop(0, 0, 10, 10, false), RectLoop(5, 0, 15, 10, false)}); },
         -1, {0, 1, 0}, -150},
        {"window larger than the outline", [] { return MakeRegion({RectLoop(10, 10, 20, 20, true)}, {RectLoop(0, 0, 30, 30, false)}); },
         1, {0, 0, 0}, 0},
        {"threshold 0", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true)}); }, 0, {0, 0, 0}, 0},
        {"empty region", [] { return MakeRegion({}); }, 1, {0, 0, 0}, 0},
        {"circles, union", [] { return MakeRegion({CircleLoop({0, 0}, 100, true), CircleLoop({100, 0}, 100, true)}); }, 1,
         {1, 0, 0}, 2 * M_PI * 10000 - (2 * 10000 * std::acos(0.5) - 50 * std::sqrt(30000.0))},
    };
    for (const BooleanCase& c : cases) {
        R region = c.region();
        // The trace mode goes with the sign of the threshold: leftmost for positive loops,
        // rightmost for negative ones. Threshold 0 takes the rightmost branch too, and expects no
        // region at all.
        R result(Kg3RegionByWinding(c.threshold, c.threshold > 0 ? Kg3TraceMode::kLeftmost : Kg3TraceMode::kRightmost, *region, Kg3CoincidentMode::kSkipReverse));
        EXPECT_EQ(CountsOf(result.get()), c.counts) << c.name << "\n" << Describe(result.get());
        // The relative part of the tolerance matters for the circles, whose area is not a whole
        // number: about 50548, so roughly 51 units of slack. For the squares it stays near 1.
        EXPECT_NEAR(RegionArea(result.get()), c.area, 1 + std::fabs(c.area) * 1e-3) << c.name;
        EXPECT_TRUE(RegionIsConsistent(result.get())) << c.name;
        // A result without loops comes back as a null pointer, not as an empty region, so callers
        // must test for null before they use it.
        if (c.counts == ListCounts{0, 0, 0}) {
            EXPECT_EQ(result, nullptr) << c.name;
        }
    }
}

TEST(Kg3RegionBoolean, UnionAndIntersectionEntries)
{
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, 5, 15, 15, true), RectLoop(8, 0, 12, 20, true)});
    R u(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0}));
    R all(Kg3RegionIntersection(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));   // threshold 3: the part inside all three
    // All three rectangles share x from 8 to 10 and y from 5 to 10, which makes 2 x 5.
    EXPECT_DOUBLE_EQ(RegionArea(all.get()), 2 * 5);
    // The same two squares as holes: the winding is -1 in each and -2 where they overlap, so union
    // and intersection mirror the positive results with the sign changed, -175 and -25.
    R holes = MakeRegion({}, {RectLoop(0, 0, 10, 10, false), RectLoop(5, 5, 15, 15, false)});
    R hu(Kg3RegionUnion(*holes, Kg3LoopSign::kNegative, Kg3CoincidentMode::kSkipReverse));
    EXPECT_DOUBLE_EQ(RegionArea(hu.get()), -175);
    R hi(Kg3RegionIntersection(*holes, Kg3LoopSign::kNegative, Kg3CoincidentMode::kSkipReverse));
    EXPECT_DOUBLE_EQ(RegionArea(hi.get()), -25);
}

// A large boundary has the edges leaving each end found through a large table of start points, with long
// runs of probes: 18,432 pairs of overlapping squares (147,456 edges), each pair one loop of 8 edges.
TEST(Kg3RegionBoolean, UnionTracesEveryLoopOfALargeBoundary)
{
    // Pairs repeat every 20 units but reach over 6, so no pair touches its neighbour and each must
    // come out as a loop of its own.
    constexpr int kColumns = 128, kRows = 144;
    R region(new Kg3Region);
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            region->positive.Append(RectLoop(20 * i, 20 * j, 20 * i + 4, 20 * j + 4, true));
            region->positive.Append(RectLoop(20 * i + 2, 20 * j + 2, 20 * i + 6, 20 * j + 6, true));
        }
    }
    // The loops were appended straight to the list, so the region has to be prepared before the
    // sweep reads it.
    region->Prepare();
    const R result = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
    ASSERT_TRUE(result);
    EXPECT_EQ(CountsOf(result.get()), (ListCounts{kColumns * kRows, 0, 0}));
    for (const Kg3CurveList& loop : result->positive)
        ASSERT_EQ(loop.Count(), 8);
    // Each pair covers 16 + 16 - 4 = 28 units, the 2 x 2 overlap counted once.
    EXPECT_DOUBLE_EQ(RegionArea(result.get()), kColumns * kRows * 28.0);
}

TEST(Kg3RegionBoolean, InvertTwiceRestoresTheRegion)
{
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true)}, {RectLoop(2, 2, 4, 4, false)});
    region->undecided.Append(PolygonLoop({{0, 0}, {5, 0}}));
    // The raw pointer is kept to show that inverting reverses and moves the existing curves
    // instead of replacing them: the same object is looked up again after the second call.
    const Kg3Curve* firstCurve = region->positive.Head()->Head();
    const KgeoPoint start = firstCurve->start;
    region->Invert();
    // The positive and negative lists change places while the undecided loop stays where it is.
    // With one loop in each list the counts cannot show the exchange, so the orientations are
    // checked next.
    EXPECT_EQ(CountsOf(region.get()), (ListCounts{1, 1, 1}));
    EXPECT_EQ(Kg3LoopOrientation(*region->positive.Head()), 1);   // the reversed window
    EXPECT_EQ(Kg3LoopOrientation(*region->negative.Head()), -1);
    EXPECT_EQ(firstCurve->end, start);
    region->Invert();
    EXPECT_EQ(region->positive.Head()->Head(), firstCurve);
    EXPECT_EQ(firstCurve->start, start);
    EXPECT_DOUBLE_EQ(RegionArea(region.get()), 100 - 4);
}

TEST(Kg3RegionBoolean, FoldedLoopIsUndecided)
{
    // A loop that runs out and back along itself: zero area either way.
    R region = MakeRegion({PolygonLoop({{0, 0}, {10, 0}, {10, 10}, {10, 0}})});
    EXPECT_EQ(Kg3LoopOrientation(*region->positive.Head()), 0);
    // Resolved, a vertical slit standing free beside a square comes back as an undecided loop.
    R slit = MakeRegion({RectLoop(0, 0, 10, 10, true), PolygonLoop({{30, 0}, {30, 10}, {30, 0}})});
    R traced(Kg3RegionUnion(*slit, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    EXPECT_EQ(CountsOf(traced.get()), (ListCounts{1, 0, 1}));
    // A square with an antenna: the square resolves, the antenna is dropped.
    R antenna = MakeRegion({PolygonLoop({{0, 0}, {0, 10}, {10, 10}, {20, 10}, {10, 10}, {10, 0}})});
    R result(Kg3RegionUnion(*antenna, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    // The stretch from (10, 10) to (20, 10) is walked out and back, so its windings cancel and 10
    // x 10 is left.
    EXPECT_DOUBLE_EQ(RegionArea(result.get()), 100);
}

TEST(Kg3RegionBoolean, HalfDiscAreaCountsOnlyBigSegments)
{
    // Two quarter arcs and a chord, clockwise: radius 1 counts its chords only, radius 100000 its arcs.
    for (const int r : {1, 100000}) {
        // The chord runs right to left and the arcs return over the top, which is clockwise, the
        // direction of positive area.
        Kg3CurveList loop;
        loop.Append(new Kg3Segment({r, 0}, {-r, 0}));
        loop.Append(NewArc({-r, 0}, {0, 0}, {0, r}, r, 0));
        loop.Append(NewArc({0, r}, {0, 0}, {r, 0}, r, 0));
        const KgeoInterval area = Kg3LoopArea(loop);
        // With radius 1 the chords form a triangle of base 2 and height 1, area 1. With the arcs
        // counted, it is the half disc, πr²/2.
        const double expected = r == 1 ? 1.0 : M_PI * r * double(r) / 2;
        EXPECT_NEAR(area.lo, expected, expected * 1e-9) << r;
        EXPECT_NEAR(area.hi, expected, expected * 1e-9) << r;
        EXPECT_LE(area.lo, area.hi);
        loop.Clear();
    }
}

TEST(Kg3RegionBoolean, ArcSweepAcrossTheNegativeAxis)
{
    // The angle from atan2 jumps between π and -π on the negative x axis. A plain difference of
    // end angles would give the lower arc -π/2 - π = -3π/2, where the quarter turn is π/2. The
    // sign tells the direction, so reversing the arc negates its sweep.
    Kg3Arc upper;   // counter-clockwise from (0, 10) to (-10, 0): ends on the branch cut
    upper.Set({0, 10}, {0, 0}, {-10, 0}, 10, 1);
    EXPECT_NEAR(Kg3ArcSweep(upper), M_PI / 2, 1e-12);
    Kg3Arc lower;   // counter-clockwise from (-10, 0) to (0, -10): starts on it
    lower.Set({-10, 0}, {0, 0}, {0, -10}, 10, 1);
    EXPECT_NEAR(Kg3ArcSweep(lower), M_PI / 2, 1e-12);
    lower.Reverse();
    EXPECT_NEAR(Kg3ArcSweep(lower), -M_PI / 2, 1e-12);
}

TEST(Kg3RegionBoolean, LoopRelation)
{
    const std::unique_ptr<Kg3CurveList> outer(RectLoop(0, 0, 10, 10, true));
    const std::unique_ptr<Kg3CurveList> inner(RectLoop(2, 2, 4, 4, true));
    const std::unique_ptr<Kg3CurveList> away(RectLoop(20, 20, 30, 30, true));
    // Touches the outer square along its left side; its first vertex off it is inside.
    const std::unique_ptr<Kg3CurveList> touching(PolygonLoop({{0, 0}, {0, 10}, {5, 5}}));
    EXPECT_EQ(Kg3LoopRelation(*inner, *outer), 1);
    EXPECT_EQ(Kg3LoopRelation(*away, *outer), -1);
    EXPECT_EQ(Kg3LoopRelation(*touching, *outer), 1);
    // Every vertex of a loop compared with itself lies on the boundary, so none can decide and the
    // answer is 0.
    EXPECT_EQ(Kg3LoopRelation(*outer, *outer), 0);
}

TEST(Kg3RegionBoolean, SplitPieces)
{
    // The holes are listed in the opposite order to the outer loops around them, so pairing by
    // list position would fail; each hole must be matched by where it lies.
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(20, 0, 30, 10, true)},
                          {RectLoop(22, 2, 24, 4, false), RectLoop(2, 2, 4, 4, false), RectLoop(50, 50, 60, 60, false)});
    region->undecided.Append(PolygonLoop({{0, 0}, {5, 0}}));
    const std::vector<R> pieces = region->SplitPieces(Kg3LoopSign::kPositive);
    // Stops the test here if the count is wrong, since both pieces are indexed below.
    ASSERT_EQ(pieces.size(), 2u);
    const Kg3Region& first = *pieces[0];    // the later outer loop first
    EXPECT_EQ(first.positive.Head()->Head()->start, (KgeoPoint{20, 0}));
    EXPECT_EQ(CountsOf(&first), (ListCounts{1, 1, 0}));
    EXPECT_EQ(first.negative.Head()->Head()->start, (KgeoPoint{22, 2}));
    EXPECT_EQ(CountsOf(pieces[1].get()), (ListCounts{1, 1, 0}));
    EXPECT_EQ(CountsOf(region.get()), (ListCounts{0, 0, 1}));   // the stray hole dropped, undecided kept
    EXPECT_TRUE(R(new Kg3Region)->SplitPieces(Kg3LoopSign::kPositive).empty());
}

TEST(Kg3RegionBoolean, PerPieceResolution)
{
    // Two squares touching at a corner and a third apart, each traced again on its own.
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(10, 10, 20, 20, true), RectLoop(40, 0, 50, 10, true)},
                          {RectLoop(42, 2, 44, 4, false)});
    R result(Kg3RegionByWindingPieces(1, *region));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->undecided.IsEmpty());
    // Three squares of 100 less the 2 x 2 hole, which must stay with the third square.
    EXPECT_DOUBLE_EQ(RegionArea(result.get()), 300 - 4);
    EXPECT_EQ(result->negative.Count(), 1);
    EXPECT_EQ(R(Kg3RegionByWindingPieces(1, *MakeRegion({}))), nullptr);
}

// The first flag is the answer expected from the winding range check, the second from the full
// check.
struct RepairCase {
    const char* name;
    std::function<R()> region;
    int lo, hi;
    int needsRepair, needsRepairFull;
};

// A region is in order for the winding range check when its windings stay within 0 and 1.
// Overlapping squares reach 2, and the bow tie has one lobe at 1 and the other at -1. The loop
// that passes (10, 10) twice stays within 0 and 1, so only the full check reports it.
TEST(Kg3RegionBoolean, WindingRangeAndRepairChecks)
{
    const RepairCase cases[] = {
        {"simple square", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true)}); }, 0, 1, 0, 0},
        {"overlapping squares", [] { return MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, 5, 15, 15, true)}); }, 0, 2, 1, 1},
        {"square with window", [] { return MakeRegion({RectLoop(0, 0, 30, 30, true)}, {RectLoop(10, 10, 20, 20, false)}); },
         0, 1, 0, 0},
        {"bow tie", [] { return MakeRegion({PolygonLoop({{0, 0}, {0, 10}, {10, 0}, {10, 10}})}); }, -1, 1, 1, 1},
        {"square touching itself at a corner",
         [] { return MakeRegion({PolygonLoop({{0, 0}, {0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}})}); },
         0, 1, 0, 1},
    };
    for (const RepairCase& c : cases) {
        R region = c.region();
        int lo = 0, hi = 0;
        Kg3RegionWindingRange(&lo, &hi, *region);
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
        EXPECT_EQ(Kg3RegionNeedsRepair(Kg3LoopSign::kPositive, Kg3RepairCheck::kWindingRange, *region), c.needsRepair) << c.name;
        EXPECT_EQ(Kg3RegionNeedsRepair(Kg3LoopSign::kPositive, Kg3RepairCheck::kFull, *region), c.needsRepairFull) << c.name;
    }
}

TEST(Kg3RegionBoolean, CountsMatchKinds)
{
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true)}, {RectLoop(2, 2, 4, 4, false)});
    // Wanted counts, in the order positive, negative, undecided. The region has 1, 1, 0.
    const int same[3] = {1, 1, 0}, moreNegatives[3] = {1, 2, 0}, morePositives[3] = {2, 1, 0};
    EXPECT_EQ(Kg3RegionCountsMatch(*region, same, Kg3CountsRule::kExact), 1);
    EXPECT_EQ(Kg3RegionCountsMatch(*region, moreNegatives, Kg3CountsRule::kExact), 0);
    // The wanted negatives act as an upper limit here: 1 present against 2 wanted passes, though
    // the exact rule refuses it.
    EXPECT_EQ(Kg3RegionCountsMatch(*region, moreNegatives, Kg3CountsRule::kNegativesAtMost), 1);
    EXPECT_EQ(Kg3RegionCountsMatch(*region, morePositives, Kg3CountsRule::kPositivesAtMost), 1);
    // Relaxing the negatives does not relax the positives: 1 present against 2 wanted still fails.
    EXPECT_EQ(Kg3RegionCountsMatch(*region, morePositives, Kg3CountsRule::kNegativesAtMost), 0);
}

TEST(Kg3RegionBoolean, MergeMovesEveryList)
{
    R a = MakeRegion({RectLoop(0, 0, 10, 10, true)});
    R b = MakeRegion({RectLoop(20, 0, 30, 10, true)}, {RectLoop(22, 2, 24, 4, false)});
    b->undecided.Append(PolygonLoop({{0, 0}, {5, 0}}));
    // Merge returns the region it was called on and empties its argument, so a caller that still
    // needs the second region must copy it first.
    EXPECT_EQ(a->Merge(b.get()), a.get());
    EXPECT_EQ(CountsOf(a.get()), (ListCounts{2, 1, 1}));
    EXPECT_TRUE(b->IsEmpty());
}

}  // namespace
