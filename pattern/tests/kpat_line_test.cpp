// Wide lines: caps, square ends, side lines, round and mitred joins, the corner clearance test, the box and
// containment, and the crossing tests with their end extensions.
#include <tuple>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_line.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

KgeoArc ArcOf(const KpatVertex* triple)
{
    KgeoArc arc;
    triple[0].GetArc(arc, KpatVertexSpan(triple, 3));
    return arc;
}

TEST_F(PatternTest, CapsOfAPointAreTwoHalfCircles)
{
    const KpatLine dot({50, 50}, {50, 50}, 10, 0);
    KpatVertex caps[6];
    dot.OutlineVertices(caps);
    const KgeoArc first = ArcOf(caps), second = ArcOf(caps + 3);
    EXPECT_EQ(first.start, (KgeoPoint{45, 50}));
    EXPECT_EQ(first.end, (KgeoPoint{55, 50}));
    EXPECT_EQ(second.start, (KgeoPoint{55, 50}));
    EXPECT_EQ(second.end, (KgeoPoint{45, 50}));
    EXPECT_EQ(first.radius, 5);
    EXPECT_EQ(first.Centre(), (KgeoPoint{50, 50}));
    EXPECT_EQ(first.flags, KgeoArc::Clockwise);
    KpatVertex corners[4];
    EXPECT_EQ(dot.ExtendedOutlineVertices(corners), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i], Point(i < 2 ? 45 : 55, 50));
    KpatVertex circle[3];
    dot.RoundCapOutline1(circle);
    EXPECT_EQ(ArcOf(circle).IsFullCircle(), 1);
}

TEST_F(PatternTest, CapsTurnAboutTheUnitNormalOfTheLine)
{
    // The start cap runs towards the centre along the normal (-dy, dx), the end cap against it, as 2^30-scaled
    // unit vectors: axis-parallel, diagonal (|dx| = |dy|) and skew lines, long and short.
    const KgeoPoint ends[] = {{1000, 0}, {0, -1000}, {700, 700}, {-3, 3}, {12345, -678}, {-2000000000, 1999999999}};
    for (const KgeoPoint& d : ends) {
        const KpatLine line({7, -5}, {7 + d.x, -5 + d.y}, 31, 0);
        const KgeoEVector normal(-line.Dy(), line.Dx());
        KpatVertex start[3], end[3];
        line.RoundCapOutline1(start);
        line.RoundCapOutline2(end);
        EXPECT_EQ(ArcOf(start).toCentre, normal) << d;
        EXPECT_EQ(ArcOf(end).toCentre, KgeoEVector::FromComponents(-normal.x, -normal.y)) << d;
        EXPECT_EQ(ArcOf(start).radius, 16) << d;
    }
}

TEST_F(PatternTest, ExtensionsMoveCapsAndSquareEnds)
{
    struct Case {
        int extension;
        KgeoPoint startCentre, endCentre;
    };
    for (const Case& c : {Case{100, {-10, 0}, {110, 0}}, Case{-100, {10, 0}, {90, 0}}, Case{0, {0, 0}, {100, 0}}}) {
        SCOPED_TRACE(c.extension);
        const KpatLine line({0, 0}, {100, 0}, 20, c.extension);
        KpatVertex caps[6], start[3], end[3];
        line.OutlineVertices(caps);
        line.RoundCapOutline1(start);
        line.RoundCapOutline2(end);
        EXPECT_EQ(ArcOf(caps).Centre(), c.startCentre);
        EXPECT_EQ(ArcOf(caps + 3).Centre(), c.endCentre);
        EXPECT_EQ(ArcOf(caps).start, (KgeoPoint{c.startCentre.x, -10}));   // from the right side
        EXPECT_EQ(ArcOf(caps).radius, 10);
        EXPECT_EQ(ArcOf(start).EqualValues(ArcOf(caps)), 1);
        EXPECT_EQ(ArcOf(end).EqualValues(ArcOf(caps + 3)), 1);
    }
    const KpatLine extended({0, 0}, {100, 0}, 20, 100);
    KpatVertex square[4];
    EXPECT_EQ(extended.ExtendedOutlineVertices(square), 1);
    EXPECT_EQ(square[0], Point(-10, -10));
    EXPECT_EQ(square[1], Point(-10, 10));
    EXPECT_EQ(square[2], Point(110, 10));
    EXPECT_EQ(square[3], Point(110, -10));
    KgeoLine left, right;
    extended.SideLine1(left);
    extended.SideLine2(right);
    EXPECT_EQ(left, KgeoLine({-10, 10}, {110, 10}));
    EXPECT_EQ(right, KgeoLine({-10, -10}, {110, -10}));
    KgeoPoint l, r;
    KpatLine({0, 0}, {100, 0}, 20, 0).EndCorners(&l, &r);
    EXPECT_EQ(l, (KgeoPoint{110, 10}));
    EXPECT_EQ(r, (KgeoPoint{110, -10}));
}

TEST_F(PatternTest, ExtensionRangeAndBoxAndContainment)
{
    KpatLine line({0, 0}, {100, 0}, 21, 0);
    for (const auto& [value, result] : {std::pair{101, 0}, std::pair{-101, 0}, std::pair{100, 1}, std::pair{-100, 1}})
        EXPECT_EQ(line.SetExtension(value), result) << value;
    EXPECT_EQ(line.extension, -100);
    KgeoBoxRep box;
    EXPECT_EQ(*line.BoundingBox(&box), Box(-11, -11, 111, 11));

    const KpatLine thin({0, 0}, {100, 0}, 3, 100);
    EXPECT_EQ(thin.ContainsPoint({50, 2}), 1);
    EXPECT_EQ(thin.ContainsPoint({50, 3}), 0);
    EXPECT_EQ(thin.ContainsPoint({-3, 0}), 0);   // the extension does not lengthen it here
    const KgeoPoint inside[] = {{0, 0}, {100, 1}};
    EXPECT_EQ(thin.ContainsPolyline(inside, 2), 1);
    EXPECT_EQ(thin.ContainsPolyline(nullptr, 0), 1);
    EXPECT_EQ(thin.DistanceToPoint({50, 12}), 10);
}

TEST_F(PatternTest, LineBoxOfEndsAndWidth)
{
    // The ends' box grown by half the width rounded up: ends in any order, odd, zero and negative widths (a
    // box shrunk past itself turns over), and the coordinate limits.
    const struct {
        KgeoPoint a, b;
        std::int32_t width;
        KgeoBoxRep box;
    } cases[] = {
        {{100, 50}, {0, 0}, 21, {-11, -11, 111, 61}},
        {{0, 0}, {0, 0}, 0, {0, 0, 0, 0}},
        {{0, 0}, {10, 4}, -6, {3, 1, 7, 3}},
        {{0, 0}, {10, 40}, -30, {-5, 15, 15, 25}},
        {{INT32_MAX - 1, INT32_MIN + 1}, {INT32_MAX, INT32_MIN}, 9, {INT32_MAX - 6, INT32_MIN, INT32_MAX, INT32_MIN + 6}},
        {{0, 0}, {1, 1}, INT32_MAX, {-0x40000000, -0x40000000, 0x40000001, 0x40000001}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KpatLine::BoxOf(c.a, c.b, c.width), c.box) << c.width;
        KgeoBoxRep box;
        EXPECT_EQ(*KpatLine(c.a, c.b, c.width, 0).BoundingBox(&box), c.box) << c.width;
    }
}

TEST_F(PatternTest, LinesAtTheCoordinateLimitsSaturate)
{
    const KpatLine line({INT32_MIN + 10, INT32_MIN + 10}, {INT32_MAX - 10, INT32_MAX - 10}, 0x7fffffff, 100);
    KgeoBoxRep box;
    EXPECT_EQ(*line.BoundingBox(&box), Box(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    KpatVertex records[6];
    line.OutlineVertices(records);
    KpatVertex square[4];
    line.ExtendedOutlineVertices(square);
    EXPECT_EQ(line.CrossesLine(line), 1);
    EXPECT_EQ(line.ContainsPoint({0, 0}), 1);
}

TEST_F(PatternTest, CrossingTestsUseTheLengthenedLine)
{
    const KpatLine a({0, 0}, {100, 0}, 10, 0);
    EXPECT_EQ(a.CrossesLine(KpatLine({0, 10}, {100, 10}, 10, 0)), 0);   // 10 apart; reach 9
    EXPECT_EQ(a.CrossesLine(KpatLine({0, 8}, {100, 8}, 10, 0)), 1);
    // Only the second line is lengthened, by round(10 * 100 / 100) at each end.
    EXPECT_EQ(a.CrossesLine(KpatLine({115, 0}, {200, 0}, 10, 100)), 1);
    EXPECT_EQ(a.CrossesLine(KpatLine({115, 0}, {200, 0}, 10, 0)), 0);

    const KpatLine extended({0, 0}, {100, 0}, 20, 100);
    EXPECT_EQ(extended.CrossesFigure(KgeoCircle({125, 0}, 1)), 1);   // the line runs to 120 here
    EXPECT_EQ(KpatLine({0, 0}, {100, 0}, 20, 0).CrossesFigure(KgeoCircle({125, 0}, 1)), 0);
    EXPECT_EQ(extended.CrossesBox(KgeoBox(125, -5, 135, 5)), 1);
    EXPECT_EQ(extended.CrossesBox(KgeoBox(135, -5, 145, 5)), 0);
    EXPECT_EQ(a.CrossesBox(KgeoBox(40, -3, 60, 3)), 1);                // both ends outside, passing through
    EXPECT_EQ(a.CrossesBox(KgeoBox(40, 20, 60, 30)), 0);
}

TEST_F(PatternTest, RoundJoinPutsTheArcOnTheOuterSide)
{
    const KpatLine line({0, 0}, {100, 0}, 20, 0);
    KpatVertex left[3], right[3];
    int nLeft = 0, nRight = 0;
    EXPECT_EQ(line.JoinOutline({100, 100}, left, &nLeft, right, &nRight), 1);   // turning left
    ASSERT_EQ(nLeft, 1);
    ASSERT_EQ(nRight, 3);
    EXPECT_EQ(left[0], Point(90, 10));
    const KgeoArc outer = ArcOf(right);
    EXPECT_EQ(outer.start, (KgeoPoint{100, -10}));
    EXPECT_EQ(outer.end, (KgeoPoint{110, 0}));
    EXPECT_EQ(outer.radius, 10);
    EXPECT_EQ(outer.flags, 0);
    EXPECT_EQ(outer.Centre(), (KgeoPoint{100, 0}));

    EXPECT_EQ(line.JoinOutline({100, -100}, left, &nLeft, right, &nRight), 1);   // turning right
    ASSERT_EQ(nLeft, 3);
    EXPECT_EQ(right[0], Point(90, -10));
    EXPECT_EQ(ArcOf(left).flags, KgeoArc::Clockwise);

    EXPECT_EQ(line.JoinOutline({200, 0}, left, &nLeft, right, &nRight), 1);      // straight on
    EXPECT_EQ(left[0], Point(100, 10));
    EXPECT_EQ(right[0], Point(100, -10));
    EXPECT_EQ(line.JoinOutline({50, 0}, left, &nLeft, right, &nRight), 0);       // folding back
    EXPECT_EQ(KpatLine({0, 0}, {100, 0}, 0, 0).JoinOutline({1, 1}, left, &nLeft, right, &nRight), 1);
    EXPECT_EQ(left[0], Point(100, 0));
    EXPECT_EQ(Posted(), 0);
    // A wide line of length 0 has no direction to join from, and says so.
    KpatLine({100, 0}, {100, 0}, 20, 0).JoinOutline({200, 0}, left, &nLeft, right, &nRight);
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
}

TEST_F(PatternTest, RoundJoinMovesWithTheEndExtension)
{
    // Half width 10: the join sits at P2 + extension / 100 * 10 along the line, on both sides.
    struct Case { std::int32_t extension; std::int32_t x; };
    const Case cases[] = {{0, 100}, {50, 105}, {100, 110}, {-100, 90}, {-35, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const KpatLine line({0, 0}, {100, 0}, 20, c.extension);
        KpatVertex left[3], right[3];
        int nLeft = 0, nRight = 0;
        EXPECT_EQ(line.JoinOutline({200, 0}, left, &nLeft, right, &nRight), 1);   // straight on
        EXPECT_EQ(left[0], Point(c.x, 10));
        EXPECT_EQ(right[0], Point(c.x, -10));
        EXPECT_EQ(line.JoinOutline({100, 100}, left, &nLeft, right, &nRight), 1);  // turning left
        ASSERT_EQ(nRight, 3);
        EXPECT_EQ(ArcOf(right).start, (KgeoPoint{c.x, -10}));
    }
}

TEST_F(PatternTest, MitresAndTheirLimit)
{
    const KpatLine line({0, 0}, {100, 0}, 20, 0);
    KgeoPoint l, r;
    EXPECT_EQ(line.MitreJoinPoints({200, 0}, &l, &r), 1);
    EXPECT_EQ(l, (KgeoPoint{100, 10}));
    EXPECT_EQ(r, (KgeoPoint{100, -10}));
    EXPECT_EQ(line.MitreJoinPoints({50, 0}, &l, &r), 0);
    EXPECT_EQ(line.MitreJoinPoints({100, 100}, &l, &r), 1);
    EXPECT_EQ(l, (KgeoPoint{90, 10}));
    EXPECT_EQ(r, (KgeoPoint{110, -10}));

    KgeoPoint first, second;
    EXPECT_EQ(line.RightMitrePoints({200, 10}, &first, &second), 1);        // gentle turn
    EXPECT_EQ(line.RightMitrePoints({0, 10}, &first, &second), 0);          // sharp left turn: cut
    EXPECT_EQ(first, (KgeoPoint{110, -10}));
    EXPECT_EQ(line.RightMitrePoints({0, -10}, &first, &second), 1);         // sharp right: inner side
    EXPECT_EQ(line.RightMitrePoints({50, 0}, &first, &second), 0);          // folding back: square end
    EXPECT_EQ(first, (KgeoPoint{110, -10}));
    EXPECT_EQ(second, (KgeoPoint{110, 10}));
}

TEST_F(PatternTest, CornerClearanceOfTwoBands)
{
    const KpatLine line({0, 0}, {100, 0}, 20, 0);
    EXPECT_EQ(line.PointBeyondEnds({100, 100}), 0);   // a right angle with long legs
    EXPECT_EQ(line.PointBeyondEnds({100, 5}), 1);     // the next leg is shorter than the half width
    EXPECT_EQ(line.PointBeyondEnds({200, 0}), 0);     // straight on
    EXPECT_EQ(KpatLine({0, 0}, {0, 0}, 20, 0).PointBeyondEnds({5, 5}), 1);
}

}  // namespace
