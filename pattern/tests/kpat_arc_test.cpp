// Wide arcs: the uniform outline, the rounding of odd widths, tapered outlines of 12, 18, 6 and 3 records,
// side arcs, caps, containment, nearest points and equality.
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/kgeo_round.h"
#include "pattern/kpat_arc.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<KgeoArc> Arcs(const KpatVertex* records, int n)
{
    std::vector<KgeoArc> arcs;
    for (int i = 0; i + 2 < n; i += 3) {
        KgeoArc a;
        records[i].GetArc(a, KpatVertexSpan(records, static_cast<std::size_t>(n)));
        arcs.push_back(a);
    }
    return arcs;
}

std::vector<KgeoArc> Outline(const KpatArc& arc, int* n = nullptr)
{
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    const int count = arc.OutlineVertices(records);
    if (n != nullptr)
        *n = count;
    return Arcs(records, count);
}

// Each piece of a closed outline starts where the one before it ends (within `slack` units).
void ExpectClosed(const std::vector<KgeoArc>& pieces, int slack)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const KgeoArc& a = pieces[i];
        const KgeoArc& b = pieces[(i + 1) % pieces.size()];
        EXPECT_TRUE(a.end.IsNear(b.start, slack)) << "piece " << i << " ends at " << a.end << ", next starts at "
                                                  << b.start;
    }
}

KpatArc Quarter(std::int32_t ws, std::int32_t we, std::uint16_t flags = 0)
{
    return KpatArc(KgeoArc({0, 0}, 1000, 0.0, kPi / 2, flags), ws, we);
}

TEST_F(PatternTest, UniformOutlineRunsCapSideCapSide)
{
    const KpatArc arc = Quarter(100, 100);
    ASSERT_EQ(arc.start, (KgeoPoint{1000, 0}));
    ASSERT_EQ(arc.end, (KgeoPoint{0, 1000}));
    int n = 0;
    const std::vector<KgeoArc> pieces = Outline(arc, &n);
    EXPECT_EQ(n, 12);
    struct Piece {
        KgeoPoint start, end;
        int radius;
    };
    const Piece expected[] = {{{0, 950}, {0, 1050}, 50},
                              {{0, 1050}, {1050, 0}, 1050},
                              {{1050, 0}, {950, 0}, 50},
                              {{950, 0}, {0, 950}, 950}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i].start, expected[i].start) << i;
        EXPECT_EQ(pieces[i].end, expected[i].end) << i;
        EXPECT_EQ(pieces[i].radius, expected[i].radius) << i;
    }
    EXPECT_EQ(pieces[1].flags, KgeoArc::Clockwise);   // the outer side runs clockwise
    ExpectClosed(pieces, 0);
    KgeoBoxRep box, arcBox;
    arc.KgeoArc::BoundingBox(&arcBox);
    arcBox.Expand(50);
    EXPECT_EQ(*arc.BoundingBox(&box), arcBox);
    // Clockwise, the outline starts with the start cap and reverses its inner side.
    const std::vector<KgeoArc> clockwise = Outline(KpatArc(KgeoArc({0, 0}, 1000, kPi / 2, 0.0, KgeoArc::Clockwise), 100, 100));
    ExpectClosed(clockwise, 0);
    EXPECT_EQ(clockwise[1].radius, 1050);
    EXPECT_EQ(clockwise[1].flags, KgeoArc::Clockwise);
}

TEST_F(PatternTest, EachOperationRoundsAnOddWidthItsOwnWay)
{
    const KpatArc arc = Quarter(5, 5);
    const std::vector<KgeoArc> pieces = Outline(arc);
    EXPECT_EQ(pieces[0].radius, 3);      // caps: trunc(5 / 2 + 0.5)
    EXPECT_EQ(pieces[1].radius, 1003);   // outer side R + 3
    EXPECT_EQ(pieces[3].radius, 997);    // inner side R - 3
    KgeoArc side[2];
    EXPECT_EQ(arc.InnerSideArcs(side), 1);
    EXPECT_EQ(side[0].radius, 998);      // trunc(R - 2.5 + 0.5)
    EXPECT_EQ(arc.OuterSideArcs(side), 1);
    EXPECT_EQ(side[0].radius, 1003);
    EXPECT_EQ(arc.ContainsPoint({1003, 0}), 1);   // (5 + 1) >> 1 = 3
    EXPECT_EQ(arc.ContainsPoint({1004, 0}), 0);
    KgeoPoint nearest;
    EXPECT_EQ(arc.NearestToPoint({1002, 0}, &nearest), 0);   // 5 / 2 = 2
    EXPECT_EQ(nearest, (KgeoPoint{1002, 0}));
    EXPECT_EQ(arc.NearestToPoint({1003, 0}, &nearest), 1);
    EXPECT_EQ(arc.NearestToPoint({1010, 0}, &nearest), 8);
    EXPECT_EQ(nearest, (KgeoPoint{1002, 0}));
}

TEST_F(PatternTest, HalfWidthBeyondTheRadiusTurnsTheInnerSideThroughTheCentre)
{
    const KpatArc arc(KgeoArc({0, 0}, 30, 0.0, kPi / 2, 0), 100, 100);
    const std::vector<KgeoArc> pieces = Outline(arc);
    EXPECT_EQ(pieces[3].radius, 20);    // M - R
    EXPECT_EQ(pieces[3].start, (KgeoPoint{-20, 0}));
    ExpectClosed(pieces, 0);
}

TEST_F(PatternTest, NearestPointsOfAUniformArc)
{
    const KpatArc arc = Quarter(100, 100);
    KgeoPoint nearest;
    const KgeoPoint inBand{KgeoRound(1040 / std::sqrt(2.0)), KgeoRound(1040 / std::sqrt(2.0))};
    EXPECT_EQ(arc.NearestToPoint(inBand, &nearest), 0);
    EXPECT_EQ(nearest, inBand);
    EXPECT_EQ(arc.DistanceToPoint({0, 1200}), 150);
    const KgeoPoint line[] = {{1200, 0}, {1300, 0}};
    KgeoBoxRep pair;
    EXPECT_EQ(arc.NearestToPolyline(line, 2, &pair), 150);
    EXPECT_EQ(pair.First(), (KgeoPoint{1050, 0}));
    EXPECT_EQ(pair.Second(), (KgeoPoint{1200, 0}));
}

struct TaperCase {
    const char* name;
    double a0, a1;
    std::uint16_t flags;
    std::int32_t ws, we;
    int records;
};

TEST_F(PatternTest, TaperedOutlinesCloseInEveryDirection)
{
    const TaperCase cases[] = {
        {"quarter, ccw, start narrow", 0.0, kPi / 2, 0, 40, 120, 12},
        {"quarter, ccw, end narrow", 0.0, kPi / 2, 0, 120, 40, 12},
        {"quarter, cw, start narrow", kPi / 2, 0.0, KgeoArc::Clockwise, 40, 120, 12},
        {"quarter, cw, end narrow", kPi / 2, 0.0, KgeoArc::Clockwise, 120, 40, 12},
        {"short, ccw", 0.0, kPi / 6, 0, 40, 120, 12},
        {"half, ccw, start narrow", 0.0, kPi, 0, 40, 120, 18},
        {"half, ccw, end narrow", 0.0, kPi, 0, 120, 40, 18},
        {"half, cw, start narrow", kPi, 0.0, KgeoArc::Clockwise, 40, 120, 18},
        {"half, cw, end narrow", kPi, 0.0, KgeoArc::Clockwise, 120, 40, 18},
    };
    for (const TaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatArc arc(KgeoArc({0, 0}, 1000, c.a0, c.a1, c.flags), c.ws, c.we);
        EXPECT_EQ(arc.CheckTaper(), 1);
        int n = 0;
        const std::vector<KgeoArc> pieces = Outline(arc, &n);
        ASSERT_EQ(n, c.records);
        ExpectClosed(pieces, 2);
        for (const KgeoArc& piece : pieces) {
            if (piece.radius > 1000) {   // the outer side runs clockwise
                EXPECT_EQ(piece.flags & KgeoArc::Clockwise, KgeoArc::Clockwise);
            }
        }
    }
}

TEST_F(PatternTest, LongTaperKeepsTheNarrowWidthOutsideTheWideQuarter)
{
    // Half a turn counter-clockwise from (1000, 0), narrow at the start: the band of width 40 runs from the
    // start to the quarter point (0, 1000); the taper fills the quarter next to the wide end.
    const std::vector<KgeoArc> pieces = Outline(KpatArc(KgeoArc({0, 0}, 1000, 0.0, kPi, 0), 40, 120));
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[2].start, (KgeoPoint{0, 1020}));   // the outer band, cut where the outer taper meets it
    EXPECT_EQ(pieces[2].end, (KgeoPoint{1020, 0}));
    EXPECT_EQ(pieces[2].radius, 1020);
    EXPECT_EQ(pieces[3].Centre(), (KgeoPoint{1000, 0}));   // the narrow cap
    EXPECT_EQ(pieces[3].radius, 20);
    EXPECT_EQ(pieces[4].radius, 980);
    EXPECT_EQ(pieces[0].Centre(), (KgeoPoint{-1000, 0}));   // the wide cap
    EXPECT_EQ(pieces[0].radius, 60);
}

TEST_F(PatternTest, DegenerateTapers)
{
    int n = 0;
    const KpatArc oneZero = Quarter(0, 100);
    const std::vector<KgeoArc> there = Outline(oneZero, &n);
    EXPECT_EQ(n, 6);   // the centre line there and back
    EXPECT_EQ(there[0].EqualValues(oneZero), 1);
    EXPECT_EQ(there[1].start, oneZero.end);
    EXPECT_EQ(there[1].end, oneZero.start);

    // The wide end's circle holds the narrow one: no tangent arc, only the circle around the wider end.
    const KpatArc swallowed(KgeoArc({0, 0}, 100, 0.0, kPi / 2, 0), 10, 400);
    EXPECT_EQ(swallowed.CheckTaper(), 0);
    const std::vector<KgeoArc> circle = Outline(swallowed, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(circle[0].IsFullCircle(), 1);
    EXPECT_EQ(circle[0].radius, 200);
    EXPECT_EQ(circle[0].Centre(), swallowed.end);
    KgeoArc side[2];
    EXPECT_EQ(swallowed.OuterSideArcs(side), 0);
    KpatVertex caps[KpatArc::kMaxOutlineRecords];
    EXPECT_EQ(swallowed.StartCapVertices(caps), 3);
}

TEST_F(PatternTest, CapsOfAUniformArcAreTheCapsOfItsOutline)
{
    // Counter-clockwise the outline runs end cap, outer side, start cap, inner side; clockwise start cap,
    // outer side, end cap, inner side. Odd widths and half widths beyond the radius included.
    const KpatArc arcs[] = {Quarter(100, 100), Quarter(5, 5),
                            KpatArc(KgeoArc({0, 0}, 1000, kPi / 2, 0.0, KgeoArc::Clockwise), 100, 100),
                            KpatArc(KgeoArc({0, 0}, 30, 0.0, kPi / 2, 0), 100, 100),
                            KpatArc(KgeoArc({7, -3}, 31, kPi / 3, -kPi / 4, KgeoArc::Clockwise), 101, 101)};
    for (const KpatArc& arc : arcs) {
        const std::vector<KgeoArc> outline = Outline(arc);
        ASSERT_EQ(outline.size(), 4u);
        const bool clockwise = arc.IsClockwise() != 0;
        auto expectSame = [&arc](const KgeoArc& cap, const KgeoArc& piece) {
            EXPECT_TRUE(cap.start == piece.start && cap.end == piece.end && cap.toCentre == piece.toCentre &&
                        cap.radius == piece.radius && cap.flags == piece.flags)
                << arc.start << " " << arc.end;
        };
        KpatVertex cap[KpatArc::kMaxOutlineRecords];
        ASSERT_EQ(arc.StartCapVertices(cap), 3);
        expectSame(Arcs(cap, 3)[0], outline[clockwise ? 0 : 2]);
        ASSERT_EQ(arc.EndCapVertices(cap), 3);
        expectSame(Arcs(cap, 3)[0], outline[clockwise ? 2 : 0]);
    }
}

TEST_F(PatternTest, SideArcsAndCapsOfATaper)
{
    const KpatArc longTaper(KgeoArc({0, 0}, 1000, 0.0, kPi, 0), 40, 120);
    KgeoArc outer[2], inner[2];
    int nOuter = 0, nInner = 0;
    EXPECT_EQ(longTaper.TaperedSideArcs(outer, &nOuter, inner, &nInner), 4);
    EXPECT_EQ(nOuter, 2);
    // Both sides run from the start towards the end, their pieces joined.
    EXPECT_TRUE(outer[0].end.IsNear(outer[1].start, 1));
    EXPECT_TRUE(inner[0].end.IsNear(inner[1].start, 1));
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    EXPECT_EQ(longTaper.TaperedOutlineVertices(records), 12);
    KpatVertex cap[KpatArc::kMaxOutlineRecords];
    ASSERT_EQ(longTaper.StartCapVertices(cap), 3);
    const std::vector<KgeoArc> startCap = Arcs(cap, 3);
    EXPECT_EQ(startCap[0].radius, 20);   // the narrow band's cap
    ASSERT_EQ(longTaper.EndCapVertices(cap), 3);
    EXPECT_EQ(Arcs(cap, 3)[0].Centre(), longTaper.end);

    const KpatArc uniform = Quarter(100, 100);
    EXPECT_EQ(uniform.TaperedSideArcs(outer, &nOuter, inner, &nInner), 2);
    EXPECT_EQ(uniform.TaperedOutlineVertices(records), 6);
    KgeoArc degenerate[2];
    EXPECT_EQ(KpatArc(KgeoArc(), 10, 10).OuterSideArcs(degenerate), 0);
}

TEST_F(PatternTest, WidthsTakePartInTheirOwnComparisons)
{
    const KpatArc a = Quarter(100, 100), b = Quarter(50, 50);
    EXPECT_EQ(a.IsEqual(b), 1);
    EXPECT_EQ(a.EqualsWithin(b), 0);
    EXPECT_EQ(a.EqualsWithin(Quarter(101, 99)), 1);
    KpatArc r = Quarter(10, 30);
    r.Reverse();
    EXPECT_EQ(r.startWidth, 30);
    EXPECT_EQ(r.start, (KgeoPoint{0, 1000}));
    const KpatArc copy(static_cast<const KgeoFigure&>(r));
    EXPECT_EQ(copy.endWidth, 10);
}

// The coverage test looks at the band's corner at the far end, not at the asked end, on purpose: the
// corner at the asked end lies within half a width of the line's start, inside any line from there, so
// every answer would be 1. The test answers whether a wide line from one
// end covers the arc's band up to its far end: on the outer side when it reaches the far outer corner, on
// the inner side also when the whole inner arc lies within the line's band. Both ends, on a short arc of
// 0.05 radians (far corners 50 units away) and on a quarter turn.
TEST_F(PatternTest, EndCoverageOfAWideLineFromEitherEnd)
{
    const KpatArc shortArc(KgeoArc({0, 0}, 1000, 0.0, 0.05, 0), 100, 100);   // (1000, 0) to (999, 50)
    struct Row {
        const char* what;
        const KpatArc& arc;
        KgeoPoint p;
        int atStart;
        int covered;
    };
    const Row rows[] = {
        {"outwards from the start along the arc", shortArc, {1100, 40}, 1, 1},
        {"outwards from the end along the arc", shortArc, {1100, 10}, 0, 1},
        {"outwards from the start, away from the arc", shortArc, {1100, -500}, 1, 0},
        {"outwards from the end, away from the arc", shortArc, {1100, 550}, 0, 0},
        {"inwards from the start over the arc", shortArc, {900, 60}, 1, 1},
        {"inwards from the end over the arc", shortArc, {900, -10}, 0, 1},
        {"inwards from the start, backwards", shortArc, {900, -500}, 1, 0},
        {"outwards from a quarter turn's start", Quarter(100, 100), {1100, -500}, 1, 0},
        {"outwards from a quarter turn's end", Quarter(100, 100), {-500, 1100}, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.arc.IsEndCovered(r.p, r.atStart), r.covered) << r.what;
        KpatArcSides sides;
        r.arc.TaperedSideArcs(sides.outer, &sides.nOuter, sides.inner, &sides.nInner);
        EXPECT_EQ(r.arc.IsEndCovered(r.p, r.atStart, sides), r.covered) << r.what << ", sides given";
    }
}

// The sides a caller kept from TaperedSideArcs give the answers the test finds by itself, on arcs whose
// sides are one arc, two pieces (a long taper, either way: the start end measures the second), or none
// (a short taper that cannot be built, radius 0), from both ends, towards points all round.
TEST_F(PatternTest, EndCoverageWithTheSidesGivenAnswersAsWithout)
{
    const KpatArc arcs[] = {Quarter(100, 100), Quarter(100, 900), Quarter(100, 100, KgeoArc::Clockwise),
                            KpatArc(KgeoArc({0, 0}, 1000, 0.0, kPi, 0), 40, 120),
                            KpatArc(KgeoArc({0, 0}, 1000, 0.0, kPi, 0), 120, 40),
                            KpatArc(KgeoArc({0, 0}, 1000, 0.0, 0.05, 0), 100, 300),
                            KpatArc(KgeoArc({500, 500}, {500, 500}, {500, 500}, 0), 100, 100)};
    for (const KpatArc& arc : arcs) {
        KpatArcSides sides;
        arc.TaperedSideArcs(sides.outer, &sides.nOuter, sides.inner, &sides.nInner);
        for (int k = 0; k < 16; ++k) {
            const double a = k * std::numbers::pi / 8;
            const KgeoPoint p{KgeoRound(500 + 1500 * std::cos(a)), KgeoRound(500 + 1500 * std::sin(a))};
            for (int atStart = 0; atStart < 2; ++atStart)
                EXPECT_EQ(arc.IsEndCovered(p, atStart, sides), arc.IsEndCovered(p, atStart))
                    << "sides " << sides.nOuter << "/" << sides.nInner << ", point " << k << ", start " << atStart;
        }
    }
}

}  // namespace
