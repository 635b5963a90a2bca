// Ratios, affine records and the transform stack.
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_ratio.h"
#include "geometry/kgeo_transform_stack.h"
#include "geometry_test_support.h"

namespace {
// Checks integer geometry against results worked out by hand: ratios are reduced, then affine
// records built from turns, moves, mirrors and scales are applied to points, inverted and
// composed. Most checks go through Apply, so a wrong field in a record shows up as a wrong point.
// Results are whole units, which makes the way each path rounds or truncates part of what is
// pinned here. The last test covers the stack that keeps such records, including popping past its
// bottom.
constexpr double kPi = std::numbers::pi;
}

using KgeoAffineTest = GeometryTest;

TEST_F(KgeoAffineTest, RatioNormalisation)
{
    struct Case { std::int32_t num, den, expectedNum, expectedDen; };
    // A single negative denominator passes its sign to the numerator (6/-4 gives -3/2), but two
    // negative terms both keep theirs (-6/-4 gives -3/-2). Large terms without a common factor are
    // approximated: 100000/99999 ends as 50000/50000, which equals 1. A zero denominator yields
    // 1/1.
    const Case cases[] = {
        {6, -4, -3, 2}, {-6, -4, -3, -2}, {6, 4, 3, 2}, {-6, 4, -3, 2},
        {100000, 3, 33333, 1}, {3, 100000, 1, 33333}, {100000, 99999, 50000, 50000},
        {131072, 65537, 65536, 32769}, {0, 7, 0, 1}, {5, 0, 1, 1},
        {INT32_MIN, INT32_MIN, -1, -1}, {INT32_MIN, 1, INT32_MIN, 1},
    };
    for (const Case& c : cases) {
        const KgeoRatio r(c.num, c.den);
        EXPECT_EQ(r.num, c.expectedNum) << c.num << "/" << c.den;
        EXPECT_EQ(r.den, c.expectedDen) << c.num << "/" << c.den;
    }
    std::int32_t p = 12, q = 18;
    EXPECT_EQ(KgeoReduceRatio(&p, &q), 1);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 3);
    // Neighbouring integers share no factor, so the result is 0 here, against 1 for 12/18, which
    // reduces exactly.
    p = 100000, q = 99999;
    EXPECT_EQ(KgeoReduceRatio(&p, &q), 0);
    EXPECT_EQ(KgeoGcd(-12, 18), 6);
    EXPECT_EQ(KgeoRatio(3, 2).Inverse(), KgeoRatio(2, 3));
    EXPECT_EQ(KgeoRatio(3, 2).Product(KgeoRatio(4, 9)), KgeoRatio(2, 3));
    EXPECT_EQ(KgeoRatio(7).den, 1);
    // Products that do not fit 32 bits are reduced in 64 bits first.
    EXPECT_EQ(KgeoRatio(65536, 1).Product(KgeoRatio(65536, 65536 * 2)), KgeoRatio(32768, 1));
}

TEST_F(KgeoAffineTest, ApplyExactAndRoundedPaths)
{
    KgeoAffine identity;
    EXPECT_EQ(identity.Apply({7, -3}), (KgeoPoint{7, -3}));
    KgeoAffine half;
    half.Scale(KgeoRatio(1, 2));
    EXPECT_EQ(half.Apply({5, 5}), (KgeoPoint{2, 2}));     // truncated
    // The negative probe tells truncation toward zero from rounding down: -2.5 must give -2, not
    // -3.
    EXPECT_EQ(half.Apply({-5, -5}), (KgeoPoint{-2, -2}));
    KgeoAffine turned = half;
    turned.Rotate(0.3);
    // 0.5 * (5 cos 0.3 - 5 sin 0.3) = 1.649 -> 2; 0.5 * (5 sin 0.3 + 5 cos 0.3) = 3.127 -> 3.
    EXPECT_EQ(turned.Apply({5, 5}), (KgeoPoint{2, 3}));

    KgeoAffine quarter;
    quarter.Rotate(kPi / 2);
    EXPECT_EQ(quarter.Apply({10, 0}), (KgeoPoint{0, 10}));
    KgeoAffine half_turn;
    half_turn.Rotate(kPi);
    EXPECT_EQ(half_turn.Apply({10, 3}), (KgeoPoint{-10, -3}));
    KgeoAffine three_quarter;
    three_quarter.Rotate(3 * kPi / 2);
    EXPECT_EQ(three_quarter.Apply({10, 3}), (KgeoPoint{3, -10}));
    KgeoAffine almost_zero;
    almost_zero.angle = 0.00001;     // classifies as 0 but takes the rounding path
    EXPECT_EQ(almost_zero.Apply({1000, 0}), (KgeoPoint{1000, 0}));
    // The sine of the tiny angle times 1000000 is about 10, so the turn becomes visible; in the
    // probe above it amounts to 0.01 and rounds away.
    EXPECT_EQ(almost_zero.Apply({0, 1000000}), (KgeoPoint{-10, 1000000}));
}

TEST_F(KgeoAffineTest, MirroredRecordAndItsInverse)
{
    KgeoAffine t;
    t.xsign = -1;
    t.angle = kPi / 2;
    // The turn comes first and xsign acts on its result: (0, 10) turns to (-10, 0) and is then
    // mirrored to (10, 0). Together they swap x and y, so this record is its own inverse.
    EXPECT_EQ(t.Apply({10, 0}), (KgeoPoint{0, 10}));
    EXPECT_EQ(t.Apply({0, 10}), (KgeoPoint{10, 0}));
    KgeoAffine inverse;
    t.Invert(&inverse);
    EXPECT_EQ(inverse.Apply({0, 10}), (KgeoPoint{10, 0}));
    EXPECT_EQ(inverse.Apply({10, 0}), (KgeoPoint{0, 10}));
    EXPECT_EQ(t.IsMirroredX(), 1);
    EXPECT_EQ(t.IsMirroredY(), 0);
    EXPECT_EQ(t.MirrorFlags(0), 1);
    EXPECT_EQ(t.MirrorFlags(3), 2);
}

TEST_F(KgeoAffineTest, InverseMapsBack)
{
    struct Case { double angle; int xsign; KgeoPoint offset; KgeoRatio ratio; };
    // The ratios are all 1 or more, so the inverse does not magnify the rounding of the forward
    // step; a shrinking ratio would need a wider tolerance than 2.
    const Case cases[] = {
        {0.0, 1, {5, -7}, KgeoRatio(1, 1)}, {kPi / 2, 1, {100, 20}, KgeoRatio(2, 1)},
        {kPi, -1, {-30, 40}, KgeoRatio(1, 1)}, {3 * kPi / 2, 1, {7, 7}, KgeoRatio(1, 1)},
        {kPi / 4, 1, {1000, 0}, KgeoRatio(1, 1)}, {0.7, -1, {123, -456}, KgeoRatio(3, 1)},
    };
    const KgeoPoint probes[] = {{0, 0}, {1000, 0}, {-250, 4000}};
    for (const Case& c : cases) {
        KgeoAffine t;
        t.angle = c.angle;
        t.xsign = c.xsign;
        t.xoff = c.offset.x;
        t.yoff = c.offset.y;
        t.ratio = c.ratio;
        KgeoAffine inverse;
        t.Invert(&inverse);
        for (const KgeoPoint& p : probes) {
            const KgeoPoint back = inverse.Apply(t.Apply(p));
            EXPECT_TRUE(back.IsNear(p, 2)) << c.angle << ": " << p << " came back as " << back;
        }
    }
    KgeoAffine zero;
    zero.ratio.num = 0;
    KgeoAffine untouched;
    // A ratio of 0 cannot be inverted, and Invert must then leave its output alone; the 99 reveals
    // any write.
    untouched.xoff = 99;
    zero.Invert(&untouched);
    EXPECT_EQ(untouched.xoff, 99);
}

TEST_F(KgeoAffineTest, ChangesCompose)
{
    KgeoAffine turn;
    turn.Rotate(kPi);
    KgeoAffine move;
    move.Move({5, 0});
    KgeoAffine composed;
    // The last operand acts first: (1, 0) turns to (-1, 0), then moves to (4, 0). The opposite
    // order would give (-6, 0).
    KgeoComposeAffine(&composed, move, turn);
    EXPECT_EQ(composed.Apply({1, 0}), (KgeoPoint{4, 0}));

    KgeoAffine a;
    a.Rotate(kPi / 2);
    a.Move({10, 0});
    KgeoAffine b;
    b.Move({3, 4});
    b.MirrorX(0);
    KgeoAffine ab;
    KgeoComposeAffine(&ab, a, b);
    const KgeoPoint p{7, -2};
    // The expected point comes from the records themselves, so this checks agreement between
    // composing and applying b, then a, with turn, offset and mirror combined.
    EXPECT_EQ(ab.Apply(p), a.Apply(b.Apply(p)));

    KgeoAffine r;
    r.RotateAbout({10, 10}, kPi / 2);
    EXPECT_EQ(r.Apply({20, 10}), (KgeoPoint{10, 20}));
    KgeoAffine y;
    y.MirrorY(5);
    EXPECT_EQ(y.Apply({3, 1}), (KgeoPoint{3, 9}));
    KgeoAffine yr;
    // The real-valued axis can lie between two units: y becomes 2 * 2.5 - 1 = 4.
    yr.MirrorYReal(2.5);
    EXPECT_EQ(yr.Apply({3, 1}), (KgeoPoint{3, 4}));
    KgeoAffine s;
    s.Scale(KgeoRatio(3, 2));
    // A length loses its sign and its fraction: 5 * 3 / 2 = 7.5 gives 7.
    EXPECT_EQ(s.ScaleLength(-5), 7);
    EXPECT_EQ(KgeoIdentityAffine().Apply({5, 6}), (KgeoPoint{5, 6}));
}

TEST_F(KgeoAffineTest, TransformStackGrowsAndPops)
{
    KgeoTransformStack stack;
    KgeoAffine records[3];
    for (int i = 0; i < 3; ++i) {
        records[i].xoff = i + 1;
        stack.Push(records[i]);
    }
    EXPECT_EQ(stack.Capacity(), 4);
    EXPECT_EQ(stack.Count(), 3);
    KgeoAffine top;
    stack.Top(&top);
    EXPECT_EQ(top.xoff, 3);
    // There is one pop more than there were pushes: the bottom record stays and is answered again.
    // The leading 3 also shows that Top removed nothing.
    const int expected[] = {3, 2, 1, 1};
    for (int xoff : expected) {
        KgeoAffine out;
        stack.Pop(&out);
        EXPECT_EQ(out.xoff, xoff);
    }
    KgeoTransformStack empty;
    KgeoAffine out;
    out.xoff = 42;
    empty.Pop(&out);
    EXPECT_EQ(out.xoff, 0);   // a stack that never held a record answers the identity
    EXPECT_NE(empty.Grow(600), nullptr);
    // The capacity is one more than the argument, so index 600 has a slot.
    EXPECT_EQ(empty.Capacity(), 601);
    EXPECT_EQ(empty.Grow(-5), empty.Grow(0));
}
