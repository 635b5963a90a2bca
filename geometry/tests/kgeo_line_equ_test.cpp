// Line equations and unit direction vectors.
#include <cmath>

#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_interval.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

using KgeoLineEquTest = GeometryTest;

TEST_F(KgeoLineEquTest, OnLineTests)
{
    // At x = 50 the line is at y = 5. The point (50, 6) is about 0.995 away and is accepted, (50,
    // 7) is about 1.99 away and is not.
    const KgeoLineEqu steep({0, 0}, {100, 10});
    EXPECT_EQ(steep.LineContains({50, 6}), 1);
    EXPECT_EQ(steep.LineContains({50, 7}), 0);
    const KgeoLineEqu flat({0, 0}, {100, 1});   // a component within the tolerance counts as 0
    // With the small component dropped the line is y = 0, so (50, 1) is one unit off and (50, 2)
    // is two.
    EXPECT_EQ(flat.LineContains({50, 1}), 1);
    EXPECT_EQ(flat.LineContains({50, 2}), 0);
    const KgeoLineEqu up({0, 0}, {3, 100});
    EXPECT_EQ(up.LineContains({2, 50}), 1);
    EXPECT_EQ(up.LineContains({4, 50}), 0);

    const KgeoLineEqu seg({0, 0}, {100, 0});
    int atEnd = -1;
    // The tolerance also reaches past the ends: (101, 1) still belongs to the segment and is
    // reported as an end hit through atEnd, while (102, 0) is too far.
    EXPECT_EQ(seg.SegmentContains({101, 1}, &atEnd), 1);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(seg.SegmentContains({102, 0}, &atEnd), 0);
    EXPECT_EQ(seg.SegmentContains({50, 0}, &atEnd), 1);
    EXPECT_EQ(atEnd, 0);
    // The end flag is optional, so a caller may pass null for it.
    EXPECT_EQ(seg.SegmentContains({-1, 0}, nullptr), 1);

    // For a line running to the right, 0 is the side of larger y, 1 the side of smaller y, and 2
    // means on the line within the tolerance.
    EXPECT_EQ(seg.Side({50, 5}), 0);
    EXPECT_EQ(seg.Side({50, -5}), 1);
    EXPECT_EQ(seg.Side({50, 1}), 2);
}

TEST_F(KgeoLineEquTest, ZeroDirectionsPost778)
{
    const KgeoLineEqu point({5, 5}, {5, 5});
    // Without a direction there is no line to test against, so even the defining point is not
    // contained.
    EXPECT_EQ(point.LineContains({5, 5}), 0);
    EXPECT_EQ(Code(), KgeoStatusZeroDirection);
    EXPECT_EQ(Severity(), 3);
    KErrorStack::Clear();
    // The two points differ, but a length of 1 is still within the tolerance and counts as no
    // direction.
    EXPECT_EQ(KgeoLineEqu({0, 0}, {1, 0}).SegmentContains({0, 0}, nullptr), 0);   // within t of zero
    EXPECT_EQ(Code(), KgeoStatusZeroDirection);

    int a = -1, b = -1;
    KErrorStack::Clear();
    // The severity tells which line is at fault: 3 when the line asked has no direction, 2 when it
    // is the argument.
    EXPECT_EQ(point.Intersect(KgeoLineEqu({0, 0}, {1, 1}), &a, &b), 0);
    EXPECT_EQ(Severity(), 3);
    KErrorStack::Clear();
    EXPECT_EQ(KgeoLineEqu({0, 0}, {1, 1}).Intersect(point, &a, &b), 0);
    EXPECT_EQ(Code(), KgeoStatusZeroDirection);
    EXPECT_EQ(Severity(), 2);
}

TEST_F(KgeoLineEquTest, SegmentIntersectionClasses)
{
    struct Case { KgeoPoint a1, a2, b1, b2; int answer, classA, classB; };
    // The answer concerns the extended lines, the classes where the crossing lies on each segment:
    // 1 start, 2 end, 4 between, 8 before the start, 16 past the end. In the fifth row the other
    // line runs from y = 5 to y = 1 and meets y = 0 at parameter 5 / 4, hence 16. The last row has
    // differences of 2^32 - 1, which do not fit in 32 bits.
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, 4, 4},
        {{0, 0}, {10, 0}, {5, 0}, {20, 0}, 1, 0, 0},      // collinear: on the line, classes 0
        {{0, 0}, {10, 0}, {5, 3}, {20, 3}, 0, 0, 0},      // distinct parallels
        {{0, 0}, {10, 0}, {10, -5}, {10, 5}, 1, 2, 4},    // at this line's end
        {{0, 0}, {10, 0}, {0, 5}, {0, 1}, 1, 1, 16},      // at the start, beyond the other's end
        {{0, 0}, {10, 0}, {-5, -5}, {-5, 5}, 1, 8, 4},
        {{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MIN}, {0, INT32_MAX}, 1, 4, 4},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the classes are written as 0 even when the lines do not meet.
        int ca = -1, cb = -1;
        EXPECT_EQ(KgeoLineEqu(c.a1, c.a2).Intersect(KgeoLineEqu(c.b1, c.b2), &ca, &cb), c.answer) << c.b1;
        EXPECT_EQ(ca, c.classA) << c.b1;
        EXPECT_EQ(cb, c.classB) << c.b1;
    }
    KgeoInterval s, u;
    // The second line climbs 20 units from y = -5, so it reaches y = 0 at 5 / 20 = 0.25.
    ASSERT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectRealParams(KgeoLineEqu({5, -5}, {5, 15}), &s, &u), 1);
    EXPECT_TRUE(s.lo < 0.5 && 0.5 < s.hi);
    EXPECT_TRUE(u.lo < 0.25 && 0.25 < u.hi);
    EXPECT_EQ(KgeoClassifyParameters(s.lo, s.hi), 4);
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectRealParams(KgeoLineEqu({0, 5}, {10, 5}), &s, &u), 0);
    // The whole interval is classified, not its middle: one that holds 0 is a start hit, one that
    // holds 1 an end hit, and only an interval clear of both is before, between or past.
    EXPECT_EQ(KgeoClassifyParameters(-0.5, -0.1), 8);
    EXPECT_EQ(KgeoClassifyParameters(1.1, 1.2), 16);
    EXPECT_EQ(KgeoClassifyParameters(-0.1, 0.1), 1);
    EXPECT_EQ(KgeoClassifyParameters(0.9, 1.1), 2);
    EXPECT_EQ(KgeoClassifyParameters(0.4, 0.5), 4);
}

TEST_F(KgeoLineEquTest, CrossingPoints)
{
    KgeoPoint p{};
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 10}).CrossPoint(KgeoLineEqu({0, 10}, {10, 0}), &p), 1);
    EXPECT_EQ(p, (KgeoPoint{5, 5}));
    // CrossPoint needs the crossing to lie on both segments. Here x = 20 is past the first line's
    // end at 10, so it posts an error, while IntersectionPoint extends the lines and answers (20,
    // 0).
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).CrossPoint(KgeoLineEqu({20, -5}, {20, 5}), &p), 0);
    EXPECT_EQ(Code(), KgeoStatusNoCrossing);
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectionPoint(KgeoLineEqu({20, -5}, {20, 5}), &p), 1);
    EXPECT_EQ(p, (KgeoPoint{20, 0}));
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectionPoint(KgeoLineEqu({0, 5}, {10, 5}), &p), 0);
    // The crossing of two nearly parallel lines far outside the 32-bit range is refused.
    EXPECT_EQ(KgeoLineEqu({0, 0}, {1000000000, 1}).IntersectionPoint(KgeoLineEqu({0, 5}, {1000000000, 7}), &p), 0);
    double s = 0, u = 0;
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectParams(KgeoLineEqu({5, -5}, {5, 5}), &s, &u), 1);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).IntersectParam(KgeoLineEqu({2, -5}, {2, 5}), &s), 1);
    EXPECT_DOUBLE_EQ(s, 0.2);
}

TEST_F(KgeoLineEquTest, FootAndSegmentDistance)
{
    const KgeoLineEqu seg({0, 0}, {10, 10});
    KgeoPoint f{};
    seg.Foot(&f, {0, 10});
    EXPECT_EQ(f, (KgeoPoint{5, 5}));
    // The foot is not held to the segment: the parameter is 300 / 200 = 1.5, which gives (15, 15).
    seg.Foot(&f, {30, 0});
    EXPECT_EQ(f, (KgeoPoint{15, 15}));
    // A line without direction yields (0, 0), not its own point (3, 3), so callers cannot take the
    // result for a point of the line.
    KgeoLineEqu({3, 3}, {3, 3}).Foot(&f, {9, 9});
    EXPECT_EQ(f, (KgeoPoint{0, 0}));
    EXPECT_DOUBLE_EQ(KgeoLineEqu({0, 0}, {10, 0}).SegmentDistance({5, 7}), 7.0);
    // The point projects past the end, so the distance goes to (10, 0): legs 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(KgeoLineEqu({0, 0}, {10, 0}).SegmentDistance({13, 4}), 5.0);
    EXPECT_EQ(KgeoLineEqu({0, 0}, {10, 0}).SegmentDistanceRounded({5, -3}), 3);
}

TEST_F(KgeoLineEquTest, DirectionRelation)
{
    // Opposite directions count as parallel. The answers are 0 for parallel, 2 for perpendicular
    // and 1 for anything else.
    EXPECT_EQ((KgeoPoint{10, 0}).DirectionRelation({-20, 0}), 0);
    EXPECT_EQ((KgeoPoint{10, 0}).DirectionRelation({0, 5}), 2);
    EXPECT_EQ((KgeoPoint{10, 0}).DirectionRelation({5, 5}), 1);
    EXPECT_EQ((KgeoPoint{100, 0}).DirectionRelation({100, 1}), 0);   // within the scaled tolerance
}

TEST_F(KgeoLineEquTest, UnitVectors)
{
    const KgeoEVector v(KgeoPoint{3, 4});
    // Components are fixed-point numbers in which 1073741824, or 2^30, stands for 1. The vector
    // (3, 4) has length 5 and so becomes 0.6 and 0.8 of that.
    EXPECT_EQ(v.x, KgeoRound(1073741824.0 * 0.6));
    EXPECT_EQ(v.y, KgeoRound(1073741824.0 * 0.8));
    const KgeoEVector none(KgeoPoint{0, 0});
    EXPECT_EQ(none.IsNull(), 1);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    EXPECT_EQ(Severity(), 2);
    EXPECT_EQ(KgeoEVector::FromAngle(0.0), KgeoEVector::FromComponents(1073741824, 0));
    KgeoPoint out{};
    v.Times(&out, 10.0);
    EXPECT_EQ(out, (KgeoPoint{6, 8}));
    KgeoEVector scaled;
    // The third argument is the length to divide by. A length of 0.5 gives the null vector even
    // though 0.5 / 0.5 would be a whole unit; with 2.0 the same quotient is accepted.
    scaled.SetScaled(0.5, 0.0, 0.5);
    EXPECT_EQ(scaled.IsNull(), 1);
    scaled.SetScaled(2.0, 0.0, 2.0);
    EXPECT_EQ(scaled.x, 1073741824);
    // Each square is 2^62 and their sum 2^63 is one past the signed 64-bit range, so the length
    // cannot be formed in signed 64-bit integers.
    const KgeoEVector far(KgeoPoint{INT32_MIN, INT32_MIN});
    EXPECT_EQ(far.x, far.y);
    EXPECT_EQ(far.x, KgeoRound(-1073741824.0 / std::sqrt(2.0)));
}
