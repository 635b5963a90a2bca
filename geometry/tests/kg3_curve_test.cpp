// Segment curves and arc curves of the region engine: order along a curve, end markers, printing, the
// exact point tests, orientation, circle fitting and the monotone split.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/tests/gmp_reference.h"

namespace {

TEST(Kg3SegmentTest, CompareAlong)
{
    struct Row {
        Kg3Segment s;
        // The points need not lie on the segment: in the first row they are compared by x alone, 2
        // before 3, because the segment is longer in x.
        KgeoPoint p, q;
        int expected;
    };
    const Row rows[] = {
        {{0, 0, 10, 3}, {2, 5}, {3, 0}, -1},   // ordered by x
        {{10, 3, 0, 0}, {2, 5}, {3, 0}, 1},    // reversed
        {{0, 0, 0, 10}, {0, 2}, {0, 7}, -1},   // ordered by y
        {{0, 0, 0, 10}, {3, 4}, {1, 4}, 1},    // equal y: by x
        {{0, 0, 0, -10}, {3, 4}, {1, 4}, 1},   // the secondary axis runs toward +x (start.x is not above end.x)
        {{5, 5, 9, 9}, {7, 7}, {7, 7}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.s.CompareAlong(r.p, r.q), r.expected);
}

TEST(Kg3SegmentTest, ReverseSwapsEndsAndMarkers)
{
    Kg3Segment s(1, 2, 3, 4);
    // Bits 1 and 2 mark the start and the end; 0x100 stands for other flags, which reversing and
    // SetEndFlags must leave alone.
    s.flags = 0x100 | 1;
    s.Reverse();
    EXPECT_EQ(s.start, (KgeoPoint{3, 4}));
    EXPECT_EQ(s.end, (KgeoPoint{1, 2}));
    EXPECT_EQ(s.flags, 0x100u | 2);
    // Gives the swapped markers without the other bits: 0x102 yields 1, not 0x101.
    EXPECT_EQ(Kg3SwapEndFlags(s), 1u);
    s.SetEndFlags(3);
    EXPECT_EQ(s.flags, 0x103u);
}

TEST(Kg3SegmentTest, PrintAndMeasures)
{
    const Kg3Segment s(1, 2, 3, 4);
    std::ostringstream out;
    s.Print(out);
    EXPECT_EQ(out.str(), "Segm(1 2 3 4)\n");
    EXPECT_TRUE(s.IsKind(1));
    EXPECT_FALSE(s.IsKind(0));
    KgeoBoxRep box;
    // Runs right to left and upwards, so the box has to sort each coordinate by itself instead of
    // copying the ends.
    const Kg3Segment back(9, -1, 2, 7);
    back.BoundingBox(&box);
    EXPECT_EQ(box, (KgeoBoxRep{2, -1, 9, 7}));
    EXPECT_EQ(Kg3Segment(0, 0, 3, 4).Length(), 5.0);
    EXPECT_EQ(Kg3Segment(0, 0, 3, 4).Octant(), 1);
    std::unique_ptr<Kg3Curve> copy(back.Clone());
    EXPECT_EQ(copy->start, back.start);
}

TEST(Kg3SegmentTest, OctantCodes)
{
    const KgeoPoint o{0, 0};
    const KgeoPoint to[] = {{5, 0}, {5, 5}, {0, 5}, {-5, 5}, {-5, 0}, {-5, -5}, {0, -5}, {5, -5}, {0, 0}};
    // Even codes are the axis directions and odd ones the open quadrants between them,
    // counter-clockwise from +x. Two equal points have no direction and share code 6 with straight
    // down.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 6};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(KgeoOctantOf(o, to[i]), codes[i]) << i;
}

TEST(Kg3SegmentTest, PointRelationCases)
{
    const Kg3Segment s(0, 0, 10, 5);
    // The mode must not change the answer, so each case is asked in all three.
    for (int mode = 0; mode <= 2; ++mode) {
        EXPECT_EQ(Kg3SegmentPointRelation({4, 2}, s, mode), 1) << mode;
        EXPECT_EQ(Kg3SegmentPointRelation({4, 4}, s, mode), 0) << mode;
        EXPECT_EQ(Kg3SegmentPointRelation({10, 5}, s, mode), 0) << mode;   // an end point
        EXPECT_EQ(Kg3SegmentPointRelation({3, 2}, s, mode), 1) << mode;    // line at 1.5 .. 2: meets the cell
        EXPECT_EQ(Kg3SegmentPointRelation({11, 5}, s, mode), 0) << mode;   // outside the box
    }
}

// Reference for the unit-cell test of a segment, in GMP: the exact stage worked on doubled values.
int ReferenceSegmentRelation(const KgeoPoint& p, const Kg3Segment& s)
{
    // Settled before any cell arithmetic, and by the geometry's own HasInteriorPoint, so the GMP
    // part below checks the cell test and not this filter.
    if (!s.HasInteriorPoint(KgeoRealPoint(p)))
        return 0;
    const std::int64_t dx = std::int64_t(s.end.x) - s.start.x, dy = std::int64_t(s.end.y) - s.start.y;
    // a and b are the segment's extents along its longer and shorter axis, d and c the offsets of
    // p from the start along the same two axes. Equal extents count as y-major.
    const bool yMajor = std::llabs(dy) >= std::llabs(dx);
    mpz_class a = Mpz(yMajor ? dy : dx), b = Mpz(yMajor ? dx : dy);
    const mpz_class d = Mpz(yMajor ? std::int64_t(p.y) - s.start.y : std::int64_t(p.x) - s.start.x);
    const mpz_class c = Mpz(yMajor ? std::int64_t(p.x) - s.start.x : std::int64_t(p.y) - s.start.y);
    // a is the longer extent, so zero means the segment has no length.
    if (a == 0)
        return 0;
    // Negating both keeps the slope b / a, and a positive a lets the comparisons below be
    // multiplied by it without turning round.
    if (a < 0) {
        a = -a;
        b = -b;
    }
    // Over the cell's width the line is lowest at one side and highest at the other; which is
    // which depends on the sign of b. The half units are doubled away, so 2d - 1 stands for d -
    // 1/2.
    const mpz_class dLow2 = b >= 0 ? mpz_class(2 * d - 1) : mpz_class(2 * d + 1);
    const mpz_class dHigh2 = b >= 0 ? mpz_class(2 * d + 1) : mpz_class(2 * d - 1);
    // The line must enter below the cell's upper side and reach its lower side. For (0,0)-(10,5)
    // and p = (3, 2): a = 10, b = 5, d = 3, c = 2, so 5 * 5 < 10 * 5 and 10 * 3 < 5 * 7, a hit.
    const bool first = b * dLow2 < a * (2 * c + 1);
    // True when one coordinate increases and the other does not. Then touching the lower side
    // counts: on (0,10)-(10,0) the cell of (5, 6) gives 90 <= 90 and passes, while (5, 4) fails
    // the first test with 110 < 110.
    const bool oneAxis = (s.start.x < s.end.x) != (s.start.y < s.end.y);
    const mpz_class lhs = a * (2 * c - 1), rhs = b * dHigh2;
    return (first && (oneAxis ? lhs <= rhs : lhs < rhs)) ? 1 : 0;
}

TEST(Kg3SegmentTest, PointRelationAgreesWithGmpNearTheLine)
{
    std::mt19937_64 random(61283);
    std::uniform_int_distribution<std::int32_t> coordinate(-(1 << 30), 1 << 30);
    std::uniform_real_distribution<double> along(0, 1);
    std::uniform_int_distribution<int> jitter(-1, 1);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const Kg3Segment s(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        const double t = along(random);
        // A random position along the segment, rounded and moved by up to one unit, so p falls on
        // or just beside the line. Converting to double first keeps the difference from
        // overflowing.
        const KgeoPoint p{static_cast<std::int32_t>(std::llround(s.start.x + t * (double(s.end.x) - s.start.x))) + jitter(random),
                          static_cast<std::int32_t>(std::llround(s.start.y + t * (double(s.end.y) - s.start.y))) + jitter(random)};
        const int expected = ReferenceSegmentRelation(p, s);
        hits += expected;
        for (int mode = 0; mode <= 2; ++mode)
            ASSERT_EQ(Kg3SegmentPointRelation(p, s, mode), expected) << i << " mode " << mode;
    }
    // Makes sure that enough cells are really met; agreement on zeros alone would say little.
    EXPECT_GT(hits, 2000);
}

TEST(Kg3SegmentTest, PointRelationOnLatticeLines)
{
    // Segments through lattice points with small slopes: every cell is near a boundary.
    std::mt19937_64 random(61284);
    // With n up to 1000 and steps up to 7, the far end is at most 7000 units from the base, well
    // inside 32 bits. Both steps may be 0, giving a segment without length.
    std::uniform_int_distribution<std::int32_t> step(-7, 7), base(-(1 << 30), 1 << 30), k(1, 1000);
    for (int i = 0; i < 3000; ++i) {
        const KgeoPoint s{base(random), base(random)};
        const std::int32_t n = k(random);
        const Kg3Segment seg(s, KgeoPoint{s.x + n * step(random), s.y + n * step(random)});
        for (int j = 0; j < 8; ++j) {
            // Eighths of the segment in integer division, then off by at most one unit, as step /
            // 4 truncates to -1, 0 or 1.
            const KgeoPoint p{s.x + (seg.end.x - s.x) * j / 8 + step(random) / 4,
                              s.y + (seg.end.y - s.y) * j / 8 + step(random) / 4};
            const int expected = ReferenceSegmentRelation(p, seg);
            for (int mode = 0; mode <= 2; ++mode)
                ASSERT_EQ(Kg3SegmentPointRelation(p, seg, mode), expected) << i << " " << j << " mode " << mode;
        }
    }
}

TEST(Kg3ArcTest, OrientExact)
{
    // The result is the sign of (c - a) x (b - a), so a left turn is negative: here 0 * 0 - 10 *
    // 10 = -100.
    EXPECT_EQ(KgeoOrientExact({0, 0}, {10, 0}, {0, 10}), -1);
    EXPECT_EQ(KgeoOrientExact({0, 0}, {0, 10}, {10, 0}), 1);
    EXPECT_EQ(KgeoOrientExact({0, 0}, {5, 5}, {10, 10}), 0);
    // Collinear near 2^31: the products exceed the exact range of doubles.
    const std::int32_t m = 2147483647;
    EXPECT_EQ(KgeoOrientExact({-m, -m + 2}, {0, 1}, {m, m}), 0);
    // One unit lower at c makes the value 2m(m - 1) - (2m - 3)m = m, the small difference of two
    // products near 2^63.
    EXPECT_EQ(KgeoOrientExact({-m, -m + 2}, {0, 1}, {m, m - 1}), 1);
    std::mt19937_64 random(61285);
    std::uniform_int_distribution<std::int32_t> coordinate(-m - 1, m);
    std::uniform_int_distribution<int> small(-3, 3);
    for (int i = 0; i < 5000; ++i) {
        const KgeoPoint a{coordinate(random), coordinate(random)};
        const KgeoPoint b{coordinate(random), coordinate(random)};
        // c near the line a-b, through its midpoint region: often exactly collinear.
        const KgeoPoint c{static_cast<std::int32_t>((std::int64_t(a.x) + b.x) / 2 + small(random)),
                          static_cast<std::int32_t>((std::int64_t(a.y) + b.y) / 2 + small(random))};
        // Every difference starts from a GMP value, since coordinates from the full 32-bit range
        // can differ by almost 2^32.
        const mpz_class v = (Mpz(c.x) - a.x) * (Mpz(b.y) - a.y) - (Mpz(c.y) - a.y) * (Mpz(b.x) - a.x);
        ASSERT_EQ(KgeoOrientExact(a, b, c), sgn(v));
    }
}

struct SplitRow {
    KgeoPoint start, end;
    int pieces;
    // The ends of all pieces but the last, in counter-clockwise order.
    std::vector<KgeoPoint> boundaries;
};

TEST(Kg3ArcTest, MonotoneSplitPieceCounts)
{
    // From (6, 8) to (8, 6) the arc leaves the first quadrant and comes back into it, so all four
    // axis points cut it into five pieces; from (8, 6) to (6, 8) it stays inside and is not cut.
    const SplitRow rows[] = {
        {{10, 0}, {0, 10}, 1, {}},
        {{10, 0}, {-10, 0}, 2, {{0, 10}}},
        {{6, 8}, {8, -6}, 4, {{0, 10}, {-10, 0}, {0, -10}}},
        {{6, 8}, {8, 6}, 5, {{0, 10}, {-10, 0}, {0, -10}, {10, 0}}},
        {{8, 6}, {6, 8}, 1, {}},
        {{10, 0}, {10, 0}, 4, {{0, 10}, {-10, 0}, {0, -10}}},   // whole circle from an axis point
    };
    for (const SplitRow& r : rows) {
        for (int ccw = 1; ccw >= 0; --ccw) {
            Kg3Arc arc;
            // Clockwise: the same span walked from the other end.
            arc.Set(ccw ? r.start : r.end, {0, 0}, ccw ? r.end : r.start, 10, ccw);
            // Both markers are set on the arc to show that the pieces come out with none; the loop
            // below expects flags of 0.
            arc.flags = 3;
            Kg3CurveList list;
            arc.SplitMonotoneInto(&list);
            ASSERT_EQ(list.Count(), r.pieces);
            // IsChained asks for a closed loop, so only the whole circle, whose end is its start,
            // passes.
            EXPECT_EQ(list.IsChained(), r.start == r.end ? 1 : 0);
            EXPECT_EQ(list.Head()->start, arc.start);
            EXPECT_EQ(list.Tail()->end, arc.end);
            int i = 0;
            for (Kg3CurveIterator it = list.Begin(); !it.AtEnd(); it.Next(), ++i) {
                const auto* piece = static_cast<const Kg3Arc*>(it.Curve());
                EXPECT_EQ(piece->ccw, ccw);
                EXPECT_EQ(piece->flags, 0u);
                if (i + 1 < r.pieces) {
                    // A clockwise arc meets the same axis points in reverse: with four pieces, i =
                    // 0, 1, 2 reads entries 2, 1, 0.
                    const KgeoPoint expected = r.boundaries[ccw ? i : r.pieces - 2 - i];
                    EXPECT_EQ(piece->end, expected) << i;
                }
            }
            list.Clear();
        }
    }
}

// Circles reaching past the 32-bit range: the quadrant points there saturate (they overflowed before),
// and the pieces still run chained from the arc's start to its end.
TEST(Kg3ArcTest, MonotoneSplitSaturatesAtTheCoordinateRange)
{
    // With radius 2000 the top of the circle would be at INT32_MAX + 1000, and with radius 1000
    // the rightmost point at INT32_MAX + 900; both must come out as INT32_MAX.
    constexpr std::int32_t kTop = INT32_MAX - 1000, kRight = INT32_MAX - 100;
    struct Row {
        KgeoPoint start, centre, end;
        int radius;
        std::vector<KgeoPoint> boundaries;   // the ends of all pieces but the last
    } const rows[] = {
        {{2000, kTop}, {0, kTop}, {-2000, kTop}, 2000, {{0, INT32_MAX}}},        // over the top
        {{-2000, -kTop}, {0, -kTop}, {2000, -kTop}, 2000, {{0, INT32_MIN}}},     // under the bottom
        // The whole way round from the second quadrant back into it (the probe deciding this saturates too).
        {{kRight - 800, 600}, {kRight, 0}, {kRight - 600, 800}, 1000,
         {{kRight - 1000, 0}, {kRight, -1000}, {INT32_MAX, 0}, {kRight, 1000}}},
        {{kRight - 600, 800}, {kRight, 0}, {kRight - 800, 600}, 1000, {}},     // inside that quadrant
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Kg3Arc arc;
        arc.Set(r.start, r.centre, r.end, r.radius, 1);
        Kg3CurveList list;
        arc.SplitMonotoneInto(&list);
        ASSERT_EQ(list.Count(), static_cast<int>(r.boundaries.size()) + 1) << i;
        EXPECT_EQ(list.Head()->start, r.start) << i;
        std::size_t k = 0;
        // Stops before the tail, whose end is the arc's own. Checking both sides of each joint
        // shows that neighbours share the saturated point and leave no gap.
        for (Kg3Curve* c = list.Head(); c->link.next; c = c->link.next, ++k) {
            EXPECT_EQ(c->end, r.boundaries[k]) << i << " " << k;
            EXPECT_EQ(c->link.next->start, r.boundaries[k]) << i << " " << k;
        }
        EXPECT_EQ(list.Tail()->end, r.end) << i;
        list.Clear();
    }
}

TEST(Kg3ArcTest, QuadrantsAndSplitCount)
{
    int quadrant = 0, first = 0, count = 0;
    std::int64_t key = 0;
    EXPECT_EQ(Kg3Quadrant({0, 0}, {3, 4}, &quadrant, &key), 1);
    EXPECT_EQ(key, 1);
    // Axis points belong to a definite quadrant: (-3, 0) to 2 and (0, -1) to 4.
    EXPECT_EQ(Kg3Quadrant({0, 0}, {-3, 0}, &quadrant, &key), 2);
    EXPECT_EQ(Kg3Quadrant({0, 0}, {-3, -1}, &quadrant, &key), 3);
    EXPECT_EQ(Kg3Quadrant({0, 0}, {0, -1}, &quadrant, &key), 4);
    EXPECT_EQ(Kg3SplitArcAtQuadrants({0, -10}, {0, 0}, {0, 10}, 10, &first, &count), 1);
    EXPECT_EQ(first, 3);
}

TEST(Kg3ArcTest, SetByCentreFitsAnExactCircle)
{
    Kg3Arc arc;
    // Returns 0 on success. The given centre is sqrt(34) = 5.83 from the start, which rounds to
    // radius 6; a circle of radius 6 through both ends has its centre sqrt(36 - 25) = 3.3 from the
    // chord, rounded to 3.
    ASSERT_EQ(arc.SetByCentre({0, 0}, {5, 3}, {10, 0}, 1), 0);
    EXPECT_EQ(arc.circle.Radius(), 6);
    EXPECT_EQ(arc.circle.CentreX(), 5);
    EXPECT_EQ(arc.circle.CentreY(), 3);   // the crossing above the chord, on the given centre's side
    ASSERT_EQ(arc.SetByCentre({0, 0}, {5, -3}, {10, 0}, 1), 0);
    EXPECT_EQ(arc.circle.CentreY(), -3);
    ASSERT_EQ(arc.SetByCentre({0, 0}, {5, 0}, {10, 0}, 0), 0);   // a half circle: the fitting circles touch
    EXPECT_EQ(arc.circle.CentreX(), 5);
    EXPECT_EQ(arc.circle.Radius(), 5);

    Kg3Arc whole;
    // A known circle is set first, so that the refused call can be seen to leave it unchanged.
    whole.circle.Set(1, 1, 1);
    EXPECT_EQ(whole.SetByCentre({7, 7}, {7, 7}, {7, 7}, 1), 1);   // radius 0: refused, circle kept
    EXPECT_EQ(whole.circle.Radius(), 1);
    // Equal start and end mean the whole circle, not an empty arc.
    EXPECT_EQ(whole.SetByCentre({10, 0}, {0, 0}, {10, 0}, 1), 0);
    EXPECT_EQ(whole.circle.Radius(), 10);
    EXPECT_DOUBLE_EQ(whole.SweepAngle(), 2 * std::numbers::pi);
}

TEST(Kg3ArcTest, OrderAndSpan)
{
    Kg3Arc clockwise;
    clockwise.Set({0, 10}, {0, 0}, {10, 0}, 10, 0);
    // -1 means that the first point comes earlier in the arc's own direction, here clockwise from
    // the top.
    EXPECT_EQ(clockwise.CompareAlong({6, 8}, {8, 6}), -1);
    EXPECT_EQ(clockwise.CompareAlong({8, 6}, {10, 0}), -1);
    EXPECT_EQ(clockwise.CompareAlong({8, 6}, {6, 8}), 1);
    EXPECT_EQ(clockwise.CompareAlong({8, 6}, {8, 6}), 0);

    Kg3Arc arc;
    arc.Set({10, 0}, {0, 0}, {0, 10}, 10, 1);
    // (7, 7) is slightly inside the circle, 98 against 100, so the span test does not need a point
    // exactly on it. The ends are left out, as (10, 0) shows.
    EXPECT_EQ(arc.InSpan({7, 7}), 1);
    EXPECT_EQ(arc.InSpan({-7, 7}), 0);
    EXPECT_EQ(arc.InSpan({10, 0}), 0);
    EXPECT_EQ(clockwise.InSpan({7, 7}), 1);
    EXPECT_EQ(clockwise.InSpan({-7, -7}), 0);
    EXPECT_DOUBLE_EQ(arc.SweepAngle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(clockwise.SweepAngle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(arc.Length(), 5 * std::numbers::pi);
    EXPECT_EQ(Kg3ArcPointRelation({7, 7}, arc, 0), 1);
    EXPECT_EQ(Kg3ArcPointRelation({-7, 7}, arc, 0), 0);
    EXPECT_EQ(arc.PointRelation({0, 10}, 0), 0);   // end points are not interior

    KgeoBoxRep box;
    arc.BoundingBox(&box);
    // The box is that of the full circle; the quarter arc alone would need just (0, 0) to (10,
    // 10).
    EXPECT_EQ(box, (KgeoBoxRep{-10, -10, 10, 10}));

    arc.flags = 1;
    // Reversing must flip the direction together with the ends and markers, otherwise the arc
    // would cover the other three quarters of the circle.
    arc.Reverse();
    EXPECT_EQ(arc.ccw, 0);
    EXPECT_EQ(arc.start, (KgeoPoint{0, 10}));
    EXPECT_EQ(arc.flags, 2u);
}

TEST(Kg3ArcTest, Print)
{
    Kg3Arc arc;
    arc.Set({10, 0}, {0, 0}, {0, 10}, 10, 1);
    std::ostringstream out;
    arc.Print(out);
    // Start, end, centre, radius, direction and the angles in degrees; the double spaces are part
    // of the expected text.
    EXPECT_EQ(out.str(), "Arc(10 0 0 10 c 0 0 r 10  CCW ang 0 .. 90 )\n");
}

}  // namespace
