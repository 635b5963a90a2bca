// Exact crossing points: the documented cases, then agreement with GMP on random and near-degenerate
// inputs (segments through lattice and half-lattice points, near-tangent lines and circles).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/kg3_cross_points.h"
#include "geometry/tests/gmp_reference.h"

namespace {

// Turns a crossing count and the two output slots into a list, so a wrong count, a wrong point and
// a wrong order all show up in one comparison. A count of 0 or less gives an empty list, and a
// single crossing is taken from a.
std::vector<KgeoPoint> Points(int n, const KgeoPoint& a, const KgeoPoint& b)
{
    std::vector<KgeoPoint> v;
    if (n >= 1)
        v.push_back(a);
    if (n >= 2)
        v.push_back(b);
    return v;
}

std::vector<KgeoPoint> CrossSegments(const Kg3Segment& s1, const Kg3Segment& s2)
{
    KgeoPoint p{0, 0};
    // Points takes p by reference and reads it in its body, after the crossing call has filled it,
    // so the order in which the arguments are evaluated does not matter.
    return Points(Kg3CrossPointSegmentSegment(s1, s2, &p), p, p);
}

std::vector<KgeoPoint> CrossSegmentArc(const Kg3Segment& s, const Kg3Arc& arc)
{
    KgeoPoint a{0, 0}, b{0, 0};
    return Points(Kg3CrossPointsSegmentArc(s, arc, &a, &b), a, b);
}

std::vector<KgeoPoint> CrossCircles(const KgeoCircleEquation& c1, const KgeoCircleEquation& c2)
{
    KgeoPoint a{0, 0}, b{0, 0};
    const int n = KgeoCircleEquationCrossPoints(c1, c2, &a, &b);
    // A count of points: with n in 0 to 2 the list the callers compare holds exactly n points.
    EXPECT_TRUE(n == 0 || n == 1 || n == 2) << n;
    return Points(n, a, b);
}

Kg3Arc ArcOf(KgeoPoint start, KgeoPoint centre, KgeoPoint end, int r, int ccw)
{
    Kg3Arc arc;
    arc.Set(start, centre, end, r, ccw);
    return arc;
}

// EXPECT is used because ASSERT needs a function that returns void; a refused Set is reported and
// the circle is still returned.
KgeoCircleEquation Circle(double cx, double cy, double r)
{
    KgeoCircleEquation c;
    EXPECT_EQ(c.Set(cx, cy, r), 1);
    return c;
}

using PointList = std::vector<KgeoPoint>;

TEST(Kg3CrossPointsTest, SegmentCases)
{
    EXPECT_EQ(CrossSegments({0, 0, 2, 2}, {0, 2, 2, 0}), (PointList{{1, 1}}));
    EXPECT_EQ(CrossSegments({0, 0, 3, 1}, {0, 1, 3, 0}), (PointList{{2, 1}}));   // (1.5, 0.5): ties up
    // The same two lines, both walked backwards: rounding follows the position of the crossing,
    // not the direction of the segments.
    EXPECT_EQ(CrossSegments({3, 1, 0, 0}, {3, 0, 0, 1}), (PointList{{2, 1}}));
    EXPECT_EQ(CrossSegments({0, 0, 10, 0}, {5, 0, 5, 10}), PointList{});           // an end point
    EXPECT_EQ(CrossSegments({0, 0, 10, 0}, {0, 1, 10, 1}), PointList{});           // parallel
    EXPECT_EQ(CrossSegments({0, 0, 10, 0}, {2, 0, 8, 0}), PointList{});            // collinear
    EXPECT_EQ(CrossSegments({0, 0, 10, 10}, {0, 0, 10, 10}), PointList{});         // identical
    EXPECT_EQ(CrossSegments({0, 0, 10, 0}, {20, -5, 20, 5}), PointList{});         // lines cross outside
}

TEST(Kg3CrossPointsTest, SegmentArcCases)
{
    // The upper half of the circle of radius 10, walked counter-clockwise from right to left. At
    // height 6 the circle is met at x = +-8, since 100 - 36 = 64.
    const Kg3Arc top = ArcOf({10, 0}, {0, 0}, {-10, 0}, 10, 1);
    // A chord through the circle: the crossing nearer the segment's end first, each inside the span.
    EXPECT_EQ(CrossSegmentArc({-20, 6, 20, 6}, top), (PointList{{8, 6}, {-8, 6}}));
    // Reversing the segment moves its end to the left side, so the same two points come back in
    // the other order.
    EXPECT_EQ(CrossSegmentArc({20, 6, -20, 6}, top), (PointList{{-8, 6}, {8, 6}}));
    EXPECT_EQ(CrossSegmentArc({-20, -6, 20, -6}, top), PointList{});               // below the span
    EXPECT_EQ(CrossSegmentArc({-20, 10, 20, 10}, top), (PointList{{0, 10}}));     // tangent
    EXPECT_EQ(CrossSegmentArc({-20, 11, 20, 11}, top), PointList{});
    // The line through this segment meets the circle at (0, 10) and (0, -10), but the segment
    // stops at (0, 5).
    EXPECT_EQ(CrossSegmentArc({0, 0, 0, 5}, top), PointList{});                    // inside, no crossing
    // Takes the circle alone, without a span: one crossing for a line at height 10, two at height
    // 9.
    EXPECT_EQ(Kg3LineCircleCrossCount({-20, 10, 20, 10}, top.circle), 1);
    EXPECT_EQ(Kg3LineCircleCrossCount({-20, 9, 20, 9}, top.circle), 2);
    KgeoPoint p1, p2;
    EXPECT_EQ(Kg3CrossPoints(top, Kg3Segment(-20, 6, 20, 6), &p1, &p2), 2);     // dispatch, either order
    EXPECT_EQ(p1, (KgeoPoint{8, 6}));
}

TEST(Kg3CrossPointsTest, CircleCases)
{
    EXPECT_EQ(CrossCircles(Circle(0, 0, 5), Circle(6, 0, 5)), (PointList{{3, -4}, {3, 4}}));
    // The centres are 6 apart, so the chord lies at x = 3 with half-length sqrt(25 - 9) = 4.
    // Swapping equal circles swaps the two points, because the order depends on which circle is
    // the reference one; ReferenceCircles reproduces this.
    EXPECT_EQ(CrossCircles(Circle(6, 0, 5), Circle(0, 0, 5)), (PointList{{3, 4}, {3, -4}}));
    EXPECT_EQ(CrossCircles(Circle(0, 0, 5), Circle(6, 0, 1)), (PointList{{5, 0}}));   // touching
    EXPECT_EQ(CrossCircles(Circle(0, 0, 5), Circle(0, 0, 5)), PointList{});           // equal
    EXPECT_EQ(CrossCircles(Circle(0, 0, 5), Circle(0, 0, 3)), PointList{});           // concentric
    EXPECT_EQ(CrossCircles(Circle(0, 0, 5), Circle(20, 0, 5)), PointList{});
    EXPECT_EQ(CrossCircles(Circle(0, 0, 10), Circle(1, 0, 2)), PointList{});          // nested

    // The full circles meet at (3, -4) and (3, 4); both arcs run over the top, so the lower point
    // drops out.
    const Kg3Arc upper = ArcOf({5, 0}, {0, 0}, {-5, 0}, 5, 1);
    const Kg3Arc other = ArcOf({1, 0}, {6, 0}, {11, 0}, 5, 0);   // clockwise over the top
    KgeoPoint a, b;
    EXPECT_EQ(Kg3CrossPointsArcArc(upper, other, &a, &b), 1);
    EXPECT_EQ(a, (KgeoPoint{3, 4}));
}

// ---- references in GMP -----------------------------------------------------------------------

PointList ReferenceSegments(const Kg3Segment& s1, const Kg3Segment& s2)
{
    // One operand is widened to GMP before the subtraction, because the difference of two 32-bit
    // coordinates need not fit in 32 bits.
    const mpz_class d1x = Mpz(s1.end.x) - s1.start.x, d1y = Mpz(s1.end.y) - s1.start.y;
    const mpz_class d2x = Mpz(s2.end.x) - s2.start.x, d2y = Mpz(s2.end.y) - s2.start.y;
    // With c = start x end, a point of the line satisfies x * dy - y * dx = c. Solving the pair
    // gives x = xn / det and y = yn / det. For (0,0)-(3,1) and (0,1)-(3,0): c1 = 0, c2 = -3, det =
    // -6, xn = -9, yn = -3, hence (1.5, 0.5).
    const mpz_class c1 = Mpz(s1.start.x) * s1.end.y - Mpz(s1.end.x) * s1.start.y;
    const mpz_class c2 = Mpz(s2.start.x) * s2.end.y - Mpz(s2.end.x) * s2.start.y;
    mpz_class det = d1x * d2y - d1y * d2x;
    mpz_class xn = d1x * c2 - d2x * c1, yn = d1y * c2 - d2y * c1;
    // Zero for parallel and collinear lines, and also when either segment has no length.
    if (det == 0)
        return {};
    if (det < 0) {
        det = -det;
        xn = -xn;
        yn = -yn;
    }
    mpz_class x, y;   // floor(n / det + 1/2)
    // fdiv rounds toward minus infinity, so ties go up for negative values too: -1.5 becomes -1.
    // In the example above, (18 + 6) / 12 = 2 and (6 + 6) / 12 = 1.
    mpz_fdiv_q(x.get_mpz_t(), mpz_class(2 * xn + det).get_mpz_t(), mpz_class(2 * det).get_mpz_t());
    mpz_fdiv_q(y.get_mpz_t(), mpz_class(2 * yn + det).get_mpz_t(), mpz_class(2 * det).get_mpz_t());
    // Nearly parallel lines can cross far outside the coordinate range; this has to be checked
    // before the narrowing casts below.
    if (!x.fits_sint_p() || !y.fits_sint_p())
        return {};
    const KgeoPoint p{static_cast<std::int32_t>(x.get_si()), static_cast<std::int32_t>(y.get_si())};
    const KgeoRealPoint real(p);
    // The rounded point is tested, not the exact crossing, and with the geometry's own
    // HasInteriorPoint; GMP vouches for the crossing arithmetic, not for this filter.
    if (!s1.HasInteriorPoint(real) || !s2.HasInteriorPoint(real))
        return {};
    return {p};
}

// Crossings of the line of s with the arc's circle, as ((p + q sqrt(D)) / t) per coordinate, in doubled
// centre coordinates; then the duplicate and span filters of the crossing computation.
PointList ReferenceSegmentArc(const Kg3Segment& s, const Kg3Arc& arc)
{
    // D and E hold the negated doubled centre and F the doubled radius, so half-unit circles stay
    // whole numbers here.
    const mpz_class c2x = MpzOfIntegralDouble(-arc.circle.D), c2y = MpzOfIntegralDouble(-arc.circle.E);
    const mpz_class r2 = MpzOfIntegralDouble(arc.circle.F);
    const mpz_class ax = 2 * Mpz(s.start.x) - c2x, ay = 2 * Mpz(s.start.y) - c2y;
    const mpz_class bx = 2 * Mpz(s.end.x) - c2x, by = 2 * Mpz(s.end.y) - c2y;
    const mpz_class dx = Mpz(s.end.x) - s.start.x, dy = Mpz(s.end.y) - s.start.y;
    const mpz_class len2 = dx * dx + dy * dy;
    // A segment without length has no line, and 4 * len2 is the divisor below.
    if (len2 == 0)
        return {};
    // In doubled coordinates the line is |q| / (2 sqrt(len2)) away from the centre, so disc
    // compares that distance with the radius: negative misses, zero touches. For (-20,10)-(20,10)
    // and radius 10 at the origin, len2 = 1600 and q = -1600, so disc = 4 * 400 * 1600 - 1600 *
    // 1600 = 0, and y = 64000 / 6400 = 10.
    const mpz_class q = ax * by - ay * bx;
    const mpz_class disc = 4 * r2 * r2 * len2 - q * q;
    if (disc < 0)
        return {};
    PointList found;
    // The positive root lies further along the segment's direction, so the crossing nearer its end
    // comes first.
    for (int sign : {1, -1}) {
        const KgeoPoint p{
            static_cast<std::int32_t>(RoundWithRoot(2 * c2x * len2 + dy * q, sign * dx, disc, 4 * len2)),
            static_cast<std::int32_t>(RoundWithRoot(2 * c2y * len2 - dx * q, sign * dy, disc, 4 * len2))};
        // Two distinct crossings can round to one lattice point, which is then listed once.
        if (found.empty() || !(found[0] == p))
            found.push_back(p);
        if (disc == 0)
            break;
    }
    PointList kept;
    for (const KgeoPoint& p : found) {
        if (arc.InSpan(KgeoRealPoint(p)) && s.HasInteriorPoint(KgeoRealPoint(p)))
            kept.push_back(p);
    }
    return kept;
}

PointList ReferenceCircles(const KgeoCircleEquation& first, const KgeoCircleEquation& second)
{
    // The circle with the larger radius is the reference, the second one on a tie. This choice
    // fixes the order of the two results, so it must match the code under test.
    const bool secondRef = second.F >= first.F;
    const KgeoCircleEquation& ref = secondRef ? second : first;
    const KgeoCircleEquation& other = secondRef ? first : second;
    const mpz_class cx2 = MpzOfIntegralDouble(-ref.D), cy2 = MpzOfIntegralDouble(-ref.E);
    const mpz_class dx2 = MpzOfIntegralDouble(ref.D - other.D), dy2 = MpzOfIntegralDouble(ref.E - other.E);
    const mpz_class bigR = MpzOfIntegralDouble(ref.F), smallR = MpzOfIntegralDouble(other.F);
    const mpz_class len2 = dx2 * dx2 + dy2 * dy2;
    // Equal and concentric circles have no single chord, and the divisor 4 * len2 would be zero.
    if (len2 == 0)
        return {};
    // m / (2 len2) is how far along the line from the reference centre to the other centre the
    // common chord lies. For radii 5 at (0,0) and (6,0), len2 = m = 144, which is one half.
    const mpz_class m = len2 + bigR * bigR - smallR * smallR;
    // Sixteen times the squared area of the triangle with sides sqrt(len2), bigR and smallR. It is
    // negative when the circles are apart or nested and zero when they touch: radii 5 and 1 at
    // distance 6 give (144 - 64) * (144 - 144) = 0.
    const mpz_class p16 = (len2 - (bigR - smallR) * (bigR - smallR)) * ((bigR + smallR) * (bigR + smallR) - len2);
    if (p16 < 0)
        return {};
    PointList found;
    for (int sign : {1, -1}) {
        // Unlike the segment and arc case, equal rounded points are both kept, so a list of one
        // point means an exact touch.
        found.push_back({static_cast<std::int32_t>(RoundWithRoot(2 * cx2 * len2 + dx2 * m, -sign * dy2, p16, 4 * len2)),
                         static_cast<std::int32_t>(RoundWithRoot(2 * cy2 * len2 + dy2 * m, sign * dx2, p16, 4 * len2))});
        if (p16 == 0)
            break;
    }
    return found;
}

TEST(Kg3CrossPointsTest, SegmentsAgreeWithGmp)
{
    std::mt19937_64 random(61291);
    std::uniform_int_distribution<std::int32_t> wide(-(1 << 30), 1 << 30), narrow(-40, 40), step(-9, 9);
    int crossings = 0;
    for (int i = 0; i < 20000; ++i) {
        Kg3Segment s1, s2;
        if (i % 3 == 0) {   // random
            s1 = Kg3Segment(wide(random), wide(random), wide(random), wide(random));
            s2 = Kg3Segment(wide(random), wide(random), wide(random), wide(random));
        } else {            // through a common lattice or half-lattice point, often nearly parallel
            // Dividing by 4 keeps m within 2^28, so adding k * u, at most 6001 * 9, cannot
            // overflow. The steps may both be 0, which also brings in segments without length.
            const KgeoPoint m{wide(random) / 4, wide(random) / 4};
            const KgeoPoint u{step(random), step(random)}, v{step(random), step(random) + (i % 2)};
            const std::int32_t k = 1 + (i % 7) * 1000;
            // The extra unit at some ends moves the midpoint by half a unit, which puts crossings
            // close to rounding ties.
            s1 = Kg3Segment(m.x - k * u.x, m.y - k * u.y, m.x + k * u.x + (i % 5 == 0), m.y + k * u.y);
            s2 = Kg3Segment(m.x - k * v.x + narrow(random) / 20, m.y - k * v.y, m.x + k * v.x, m.y + k * v.y + 1);
        }
        const PointList expected = ReferenceSegments(s1, s2);
        crossings += !expected.empty();
        ASSERT_EQ(CrossSegments(s1, s2), expected) << i;
    }
    // Guards the generator: if nearly all cases had no crossing, the comparison would prove
    // little.
    EXPECT_GT(crossings, 5000);
}

TEST(Kg3CrossPointsTest, SegmentArcAgreesWithGmp)
{
    std::mt19937_64 random(61292);
    std::uniform_int_distribution<std::int32_t> centre(-(1 << 28), 1 << 28), radius(1, 1 << 27), jitter(-3, 3);
    std::uniform_int_distribution<int> half(0, 1);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    int crossings = 0;
    for (int i = 0; i < 20000; ++i) {
        // Centres and radii are multiples of 0.5, so the doubled values that the reference
        // converts are exact integers.
        const double cx = centre(random) + 0.5 * half(random), cy = centre(random) + 0.5 * half(random);
        const double r = radius(random) + 0.5 * half(random);
        Kg3Arc arc;
        arc.circle.Set(cx, cy, r);
        arc.ccw = half(random);
        const double a0 = angle(random), a1 = angle(random);
        arc.start = {static_cast<std::int32_t>(std::llround(cx + r * std::cos(a0))),
                     static_cast<std::int32_t>(std::llround(cy + r * std::sin(a0)))};
        arc.end = {static_cast<std::int32_t>(std::llround(cx + r * std::cos(a1))),
                   static_cast<std::int32_t>(std::llround(cy + r * std::sin(a1)))};
        // A segment at a random distance, or nearly tangent, to the circle.
        const double dir = angle(random);
        // Odd cases put the line within 3 units of tangency; even ones put it between the centre
        // and the circle.
        const double dist = (i % 2) ? r + jitter(random) : r * (angle(random) / 6.3);
        // The foot of the perpendicular from the centre. The segment runs 2r to either side of it,
        // far enough to pass right through the circle.
        const double fx = cx + dist * std::cos(dir), fy = cy + dist * std::sin(dir);
        const double tx = -std::sin(dir) * 2 * r, ty = std::cos(dir) * 2 * r;
        Kg3Segment s(static_cast<std::int32_t>(std::llround(fx - tx)), static_cast<std::int32_t>(std::llround(fy - ty)),
                     static_cast<std::int32_t>(std::llround(fx + tx)), static_cast<std::int32_t>(std::llround(fy + ty)));
        // Sloping lines with rounded ends rarely touch exactly, so disc == 0 is provoked here.
        // jitter / 2 truncates to -1, 0 or 1.
        if (i % 10 == 9) {   // horizontal, touching the top of the circle or one unit off
            const std::int32_t y = static_cast<std::int32_t>(std::floor(cy + r)) + jitter(random) / 2;
            const std::int32_t x = static_cast<std::int32_t>(cx);
            s = Kg3Segment(x - static_cast<std::int32_t>(r), y, x + static_cast<std::int32_t>(r) + 3, y);
        }
        const PointList expected = ReferenceSegmentArc(s, arc);
        crossings += static_cast<int>(expected.size());
        ASSERT_EQ(CrossSegmentArc(s, arc), expected) << i;
    }
    EXPECT_GT(crossings, 5000);
}

// Random circle pairs, near-tangent ones among them, with centres within +-centreRange and radii up to
// radiusRange, checked against the GMP reference.
void CheckCirclesAgainstGmp(std::uint64_t seed, std::int32_t centreRange, std::int32_t radiusRange, int count)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::int32_t> centre(-centreRange, centreRange), radius(1, radiusRange),
        jitter(-2, 2);
    std::uniform_int_distribution<int> half(0, 1);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    int tangents = 0;
    for (int i = 0; i < count; ++i) {
        const double cx = centre(random) + 0.5 * half(random), cy = centre(random) + 0.5 * half(random);
        const double r1 = radius(random) + 0.5 * half(random);
        // Equal radii exercise the tie in choosing the reference circle, on which the order of the
        // points depends.
        const double r2 = (i % 4 == 0) ? r1 : radius(random) + 0.5 * half(random);
        // Centres at about r1 + r2 or |r1 - r2| apart (near-tangent) or anywhere in between.
        const double a = angle(random);
        double dist = (i % 3 == 0) ? r1 + r2 : (i % 3 == 1) ? std::fabs(r1 - r2) : (r1 + r2) * angle(random) / 6.3;
        dist += jitter(random);
        const KgeoCircleEquation c1 = Circle(cx, cy, r1);
        KgeoCircleEquation c2 = Circle(std::round(cx + dist * std::cos(a)) + 0.5 * half(random),
                                       std::round(cy + dist * std::sin(a)), r2);
        // The sums are multiples of 0.5 and need no rounding, so the touch is exact whenever
        // jitter / 2 is 0, which holds for -1, 0 and 1.
        if (i % 10 == 9)   // touching from outside or inside, exactly or one unit off, along an axis
            c2 = Circle(cx + (i % 20 == 19 ? r1 + r2 : std::fabs(r1 - r2)) + jitter(random) / 2, cy, r2);
        const PointList expected = ReferenceCircles(c1, c2);
        tangents += expected.size() == 1;
        ASSERT_EQ(CrossCircles(c1, c2), expected) << i;
    }
    EXPECT_GT(tangents, 0);
}

TEST(Kg3CrossPointsTest, CirclesAgreeWithGmp)
{
    CheckCirclesAgainstGmp(61293, 1 << 28, 1 << 27, 20000);
}

// Circles that reach the edge of the 32-bit board coordinates: the exact stages stay inside the big
// integer's 208 bits.
TEST(Kg3CrossPointsTest, CirclesAtTheCoordinateRangeAgreeWithGmp)
{
    // The second centre can lie about 2^29 + 2^30 from the origin and its radius adds up to 2^29,
    // reaching 2^31. Crossings also lie on the first circle, which stays within about 2^30, so the
    // rounded points fit in 32 bits.
    CheckCirclesAgainstGmp(7741, 1 << 29, 1 << 29, 4000);
}

}  // namespace
