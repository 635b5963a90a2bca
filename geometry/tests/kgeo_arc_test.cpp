// The arc figure: constructors, sweep, length, the 16 cases of the bounding box, transforms and changes.
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::int32_t kUnit = 1073741824;

// Arcs from start, centre and end (the form the drawing records keep), both ways round, radii from under
// one unit to a million, centres off the chord's bisector included; seeded, so a failure repeats.
std::vector<KgeoArc> RandomArcs(int count)
{
    std::mt19937 random(31);
    std::vector<KgeoArc> arcs;
    for (int i = 0; i < count; ++i) {
        const std::int32_t reach = std::int32_t{1} << std::uniform_int_distribution<int>(0, 20)(random);
        std::uniform_int_distribution<std::int32_t> offset(-reach, reach);
        const KgeoPoint centre{std::uniform_int_distribution<std::int32_t>(-5000, 5000)(random), offset(random)};
        const KgeoPoint start{centre.x + offset(random), centre.y + offset(random)};
        KgeoPoint end{centre.x + offset(random), centre.y + offset(random)};
        if (i % 7 == 0)
            end = {2 * centre.x - start.x, 2 * centre.y - start.y};   // a half turn, as a track's round end
        arcs.emplace_back(start, centre, end, static_cast<std::uint16_t>(i % 2 == 0 ? 0 : KgeoArc::Clockwise));
    }
    return arcs;
}

}  // namespace

using KgeoArcTest = GeometryTest;

TEST_F(KgeoArcTest, FromAnglesWholeCircle)
{
    const KgeoArc a({0, 0}, 100, 0.0, 2 * kPi, 0);
    EXPECT_EQ(a.IsFullCircle(), 1);
    EXPECT_EQ(a.start, (KgeoPoint{100, 0}));
    EXPECT_EQ(a.end, (KgeoPoint{100, 0}));
    EXPECT_EQ(a.toCentre, KgeoEVector::FromComponents(-kUnit, 0));
    EXPECT_DOUBLE_EQ(a.SweepAngle(), 2 * kPi);
    EXPECT_EQ(a.Length(), 628);
    EXPECT_EQ(BoxOf(a), Box(-100, -100, 100, 100));
    EXPECT_EQ(KgeoArc({0, 0}, 100, 0.0, 2 * kPi - 0.0001, 0).IsFullCircle(), 1);   // within 0.01 degree
    EXPECT_EQ(KgeoArc({0, 0}, 100, 0.0, kPi, 0).IsFullCircle(), 0);
}

TEST_F(KgeoArcTest, ThroughThreePoints)
{
    const KgeoArc a({0, 0}, {100, 100}, {200, 0});
    EXPECT_EQ(a.radius, 100);
    EXPECT_EQ(a.flags, KgeoArc::Clockwise);
    EXPECT_EQ(a.toCentre, KgeoEVector::FromComponents(kUnit, 0));
    EXPECT_EQ(a.Centre(), (KgeoPoint{100, 0}));
    EXPECT_DOUBLE_EQ(a.SweepAngle(), kPi);
    EXPECT_EQ(a.Length(), 314);
    EXPECT_EQ(BoxOf(a), Box(0, 0, 200, 100));

    const KgeoArc ccw({200, 0}, {100, 100}, {0, 0});
    EXPECT_EQ(ccw.flags, 0);

    const KgeoArc line({0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(line.radius, 0);
    EXPECT_EQ(line.HasCentreVector(), 0);
    EXPECT_EQ(line.flags, KgeoArc::Clockwise);
    EXPECT_EQ(Code(0), KgeoStatusCollinear);
    EXPECT_EQ(Code(1), KgeoStatusNullDirection);

    const KgeoArc circle({0, 0}, {20, 0}, {0, 0});   // start = end: the circle on the diameter
    EXPECT_EQ(circle.flags, KgeoArc::WholeCircle);
    EXPECT_EQ(circle.radius, 10);
    EXPECT_EQ(circle.Centre(), (KgeoPoint{10, 0}));
}

TEST_F(KgeoArcTest, FromStartCentreEnd)
{
    const KgeoArc a({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(a.radius, 100);
    EXPECT_EQ(a.Centre(), (KgeoPoint{0, 0}));
    EXPECT_NEAR(a.SweepAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(a.Length(), 157);
    EXPECT_EQ(BoxOf(a), Box(0, 0, 100, 100));

    // A centre that is not equidistant moves onto the chord's perpendicular bisector.
    const KgeoArc fitted({100, 0}, {10, 0}, {0, 100}, 0);
    EXPECT_EQ(fitted.radius, 95);   // the foot (5, 5)
    const KgeoPoint c = fitted.Centre();
    EXPECT_EQ(c.x, c.y);   // the bisector of (100, 0)-(0, 100) is y = x
    EXPECT_NEAR(KgeoRealPoint(c).DistanceToPoint({100, 0}), KgeoRealPoint(c).DistanceToPoint({0, 100}), 1.0);

    const KgeoArc point({5, 5}, {5, 5}, {6, 5}, 0);   // radius rounds to 0 within the tolerance
    EXPECT_EQ(point.radius, 1);
    const KgeoArc zero({5, 5}, {5, 5}, {5, 5}, 0);
    EXPECT_EQ(zero.radius, 0);
    EXPECT_EQ(zero.toCentre, KgeoEVector::FromComponents(kUnit, 0));
    EXPECT_EQ(zero.IsFullCircle(), 1);
}

// The fit takes the centre's distances exactly as KgeoDistance does (equal legs by sqrt 2, a zero leg as the
// other, saturated past the 32-bit range) and keeps the centre when both round within the tolerance.
TEST_F(KgeoArcTest, FitTakesDistancesAsKgeoDistance)
{
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    struct Case {
        KgeoPoint start, centre, end;
        int tolerance;
    };
    const Case cases[] = {
        {{0, 0}, {7, 7}, {14, 0}, 1},                       // equal legs both ends
        {{0, 0}, {3, 3}, {0, 6}, 0},
        {{0, 0}, {7, 7}, {0, 17}, 1},                       // equal legs to the start, plain ones to the end
        {{3, 9}, {0, 5}, {0, 0}, 0},                        // plain legs to the start, a zero leg to the end
        {{-4, 0}, {0, 0}, {-3, -3}, 0},                     // a zero leg to the start, equal legs to the end
        {{0, 0}, {5, 12}, {18, 0}, 1},                      // 13 against 13.9: refitted
        {{0, 0}, {5, 12}, {18, 0}, 4},                      // the same within a wider tolerance
        {{kMin, 0}, {kMax, 0}, {kMax, kMin}, 1},            // zero legs, both past the 32-bit range
        {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, 1},      // equal legs at the corners
        {{0, 0}, {155827965, 155827965}, {311655930, 0}, 1},   // equal legs: a sqrt 2 rounds up, the root of 2 a^2 down
        {{-1, 0}, {0, 0}, {0, 1}, 0},
        {{-1, 0}, {0, 0}, {1, 1}, -1},                      // a negative tolerance keeps no centre
    };
    for (const Case& c : cases) {
        KgeoToleranceScope scope(c.tolerance);
        const std::int32_t toStart = KgeoRound(KgeoDistance(c.centre, c.start));
        const std::int32_t toEnd = KgeoRound(KgeoDistance(c.centre, c.end));
        const std::int32_t radius = KgeoRound((static_cast<double>(toStart) + toEnd) / 2.0);
        const KgeoArc arc(c.start, c.centre, c.end, KgeoArc::Clockwise);
        if (KgeoIsEqual(radius, toStart) && KgeoIsEqual(radius, toEnd)) {
            EXPECT_EQ(arc.radius, radius) << c.centre.x << "," << c.centre.y;
            KgeoArc given = arc;
            given.SetCentreVector(KgeoRealPoint(c.centre));
            EXPECT_EQ(arc.toCentre, given.toCentre) << c.centre.x << "," << c.centre.y;
        } else {
            const KgeoRealPoint centre = arc.RealCentre();   // refitted onto the chord's bisector
            EXPECT_NEAR(centre.DistanceToPoint(c.start), centre.DistanceToPoint(c.end), 1.0)
                << c.centre.x << "," << c.centre.y;
        }
    }
}

// The derived centre's coordinates round both at once exactly as KgeoRoundReal rounds each, bit for bit (the
// sign of a zero included): ties, values next to them, the ends of the 32-bit range, past 2^52, infinities
// and NaN, each beside a plain value and beside another of the list.
TEST_F(KgeoArcTest, CentreCoordinatesRoundBothAsEach)
{
    const double values[] = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 0.49999999999999994, -0.49999999999999994, 1.5, -1.5,
                             2.5, -2.5, 1e-300, -1e-300, 2147483646.5, -2147483646.5, 2147483646.9, -2147483647.4,
                             2147483647.0, -2147483647.0, 2147483647.5, -2147483648.5, 4503599627370495.5,
                             4503599627370496.0, -4503599627370497.0, 1e300, -1e300, HUGE_VAL, -HUGE_VAL,
                             std::nan("")};
    auto bits = [](double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const double x : values) {
        for (const double y : values) {
            for (const auto& [a, b] : {std::pair{x, y}, std::pair{x, 7.25}, std::pair{-7.75, y}}) {
                const KgeoRealPoint both = KgeoRoundRealBoth(a, b);
                EXPECT_EQ(bits(both.x), bits(KgeoRoundReal(a))) << a << " beside " << b;
                EXPECT_EQ(bits(both.y), bits(KgeoRoundReal(b))) << b << " beside " << a;
            }
        }
    }
}

// The integer centre is RealCentre rounded, for every radius from 0 to the 32-bit limit, starts at +-2^30
// and beyond the point where the centre saturates, and directions whose sums land on halves (ties), near them
// or at a right angle; seeded, so a failure repeats.
TEST_F(KgeoArcTest, CentreIsTheRealCentreRounded)
{
    std::mt19937 random(31);
    const std::int32_t radii[] = {0, 1, 2, 3, 7, 100, 65535, 1 << 20, 1 << 29, (1 << 30) + 1, INT32_MAX};
    const std::int32_t starts[] = {0, 1, -1, 1 << 30, -(1 << 30), INT32_MAX, INT32_MIN};
    std::uniform_int_distribution<std::int32_t> component(-(1 << 30), 1 << 30);
    for (const std::int32_t r : radii) {
        for (const std::int32_t x : starts) {
            for (int i = 0; i < 40; ++i) {
                KgeoArc a;
                // The mirrored start (INT32_MIN's mirror saturating: negating it overflows) or a random y.
                a.start = {x, i % 2 == 0 ? KgeoClamp32(-std::int64_t{x}) : component(random)};
                a.radius = r;
                // Unit directions, a half turn (a tie whenever r is odd), and random components.
                const std::int32_t dx = i < 4 ? (i % 2 == 0 ? 1 << 29 : -(1 << 30)) : component(random);
                const std::int32_t dy = i < 4 ? (i < 2 ? 0 : 1 << 29) : component(random);
                a.toCentre = KgeoEVector::FromComponents(dx, dy);
                const KgeoRealPoint real = a.RealCentre();
                EXPECT_EQ(a.Centre(), (KgeoPoint{KgeoRound(real.x), KgeoRound(real.y)}))
                    << "radius " << r << ", start " << a.start.x << " " << a.start.y << ", direction " << dx << " " << dy;
            }
        }
    }
}

TEST_F(KgeoArcTest, FromVectors)
{
    const KgeoArc a({100, 0}, KgeoEVector::FromComponents(-kUnit, 0), KgeoEVector::FromComponents(0, kUnit), 100, 0);
    EXPECT_EQ(a.end, (KgeoPoint{0, 100}));

    const KgeoArc given({100, 0}, KgeoPoint{0, 0}, {0, 100}, 100, 1);
    EXPECT_EQ(given.toCentre, KgeoEVector::FromComponents(-kUnit, 0));
    EXPECT_EQ(given.flags, 1);

    // The end lies off the circle: the vector is recomputed so that both ends lie on it.
    const KgeoArc repaired({0, 0}, KgeoEVector::FromComponents(0, kUnit), KgeoPoint{100, 0}, 100, 0);
    const KgeoRealPoint c = repaired.RealCentre();
    EXPECT_NEAR(c.DistanceToPoint({0, 0}), 100.0, 1.0);
    EXPECT_NEAR(c.DistanceToPoint({100, 0}), 100.0, 1.0);
    EXPECT_GT(c.y, 0.0);   // on the same side of the chord as the given centre
    // A chord longer than the diameter enlarges the radius and puts the centre on the chord.
    const KgeoArc enlarged({0, 0}, KgeoEVector::FromComponents(0, kUnit), KgeoPoint{300, 0}, 100, 0);
    EXPECT_EQ(enlarged.radius, 150);
    EXPECT_EQ(enlarged.Centre(), (KgeoPoint{150, 0}));

    const KgeoArc fromCentre = KgeoArc::FromCentre({0, 0}, KgeoEVector::FromComponents(kUnit, 0), {0, 100}, 100, 0);
    EXPECT_EQ(fromCentre.start, (KgeoPoint{100, 0}));
    EXPECT_EQ(fromCentre.Centre(), (KgeoPoint{0, 0}));
    EXPECT_NEAR(fromCentre.SweepAngle(), kPi / 2, 1e-9);
}

TEST_F(KgeoArcTest, AxisParallelChordMovesTheEnd)
{
    // Chord along x, centre beyond its x range and not equidistant: the end moves onto the circle about
    // the centre, keeping its distance from the start.
    const KgeoArc a(0, {0, 0}, {-100, 0}, {10, 0});
    EXPECT_EQ(a.radius, 100);
    EXPECT_EQ(a.Centre(), (KgeoPoint{-100, 0}));
    EXPECT_NEAR(KgeoRealPoint(a.end).DistanceToPoint({0, 0}), 10.0, 1.0);
    EXPECT_NEAR(KgeoRealPoint(a.end).DistanceToPoint({-100, 0}), 100.0, 1.0);
    // Otherwise it is the start-centre-end constructor.
    const KgeoArc b(0, {100, 0}, {0, 0}, {0, 100});
    EXPECT_EQ(b.end, (KgeoPoint{0, 100}));
    EXPECT_EQ(b.radius, 100);
}

TEST_F(KgeoArcTest, BoundingBoxQuadrantTable)
{
    // Every pair of start and end quadrants (NE, NW, SW, SE at 45, 135, 225, 315 degrees), both ways.
    const double angles[4] = {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4};
    const std::int32_t r = 1000;
    const std::int32_t h = 707;   // round(1000 sqrt 0.5)
    for (int qs = 0; qs < 4; ++qs) {
        for (int qe = 0; qe < 4; ++qe) {
            for (int cw = 0; cw < 2; ++cw) {
                double a1 = angles[qs];
                double a2 = angles[qe];
                if (qs == qe)
                    a2 = a1 + (cw ? -0.2 : 0.2);   // the short way within the quadrant
                const KgeoArc arc({0, 0}, r, a1, a2, static_cast<std::uint16_t>(cw));
                // Expected: the box of the ends widened at every axis direction passed.
                KgeoBoxRep expected;
                expected.SetCorners(arc.start, arc.end);
                for (int k = 0; k < 4; ++k) {
                    const double axis = k * kPi / 2;
                    if (qs != qe && arc.SpansAngle(axis)) {
                        if (k == 0) expected.x2 = r;
                        if (k == 1) expected.y2 = r;
                        if (k == 2) expected.x1 = -r;
                        if (k == 3) expected.y1 = -r;
                    }
                }
                EXPECT_EQ(BoxOf(arc), expected) << "quadrants " << qs << "->" << qe << (cw ? " cw" : " ccw");
            }
        }
    }
    // Same quadrant the long way round passes all four directions.
    const KgeoArc longWay({0, 0}, r, kPi / 4, kPi / 4 + 0.2, KgeoArc::Clockwise);
    EXPECT_EQ(BoxOf(longWay), Box(-r, -r, r, r));
    EXPECT_EQ(BoxOf(KgeoArc({0, 0}, r, kPi / 4, 3 * kPi / 4, 0)), Box(-h, h, h, r));
}

TEST_F(KgeoArcTest, SweepAndArea)
{
    const KgeoArc quarter({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_NEAR(quarter.Area(), kPi / 2 * 10000 / 2, 1e-6);
    KgeoArc threeQuarters = quarter;
    threeQuarters.flags = KgeoArc::Clockwise;
    EXPECT_NEAR(threeQuarters.SweepAngle(), 3 * kPi / 2, 1e-9);
    EXPECT_EQ(threeQuarters.Length(), 471);
    KgeoArc zero = quarter;
    zero.radius = 0;
    EXPECT_EQ(zero.SweepAngle(), 0.0);
    EXPECT_NEAR(quarter.StartAngle(), 0.0, 1e-12);
    EXPECT_NEAR(quarter.EndAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(quarter.EndCos(), 0.0, 1e-9);
    EXPECT_NEAR(quarter.EndSin(), 1.0, 1e-9);
}

// The drawing of arcs takes an arc whose start lies inside the view as shown without working out its box.
TEST_F(KgeoArcTest, BoxOfAnArcShortOfAWholeCircleHoldsBothEnds)
{
    for (const KgeoArc& arc : RandomArcs(4000)) {
        if (arc.IsFullCircle())
            continue;
        KgeoBoxRep box;
        arc.BoundingBox(&box);
        for (const KgeoPoint& p : {arc.start, arc.end}) {
            ASSERT_TRUE(box.x1 <= p.x && p.x <= box.x2 && box.y1 <= p.y && p.y <= box.y2)
                << "end " << p.x << "," << p.y << " radius " << arc.radius << " flags " << arc.flags;
        }
    }
}

TEST_F(KgeoArcTest, ReverseMirrorAndScale)
{
    KgeoArc a({100, 0}, {0, 0}, {0, 100}, 0);
    KgeoArc r = a;
    r.Reverse();
    EXPECT_EQ(r.flags, KgeoArc::Clockwise);
    EXPECT_EQ(r.start, (KgeoPoint{0, 100}));
    EXPECT_EQ(r.end, (KgeoPoint{100, 0}));
    EXPECT_EQ(BoxOf(r), Box(0, 0, 100, 100));
    EXPECT_EQ(r.Centre(), (KgeoPoint{0, 0}));

    KgeoArc m = a;
    m.MirrorX({0, 0});
    EXPECT_EQ(m.flags, KgeoArc::Clockwise);
    EXPECT_EQ(m.start, (KgeoPoint{-100, 0}));
    EXPECT_EQ(m.end, (KgeoPoint{0, 100}));
    EXPECT_EQ(m.toCentre, KgeoEVector::FromComponents(kUnit, 0));

    KgeoArc y = a;
    y.MirrorY({0, 0});
    EXPECT_EQ(y.end, (KgeoPoint{0, -100}));
    EXPECT_EQ(y.Centre(), (KgeoPoint{0, 0}));
    KgeoArc p = a;
    p.flags |= KgeoArc::TangentMark;
    p.MirrorPoint({0, 0});
    EXPECT_EQ(p.start, (KgeoPoint{-100, 0}));
    EXPECT_EQ(p.Centre(), (KgeoPoint{0, 0}));
    EXPECT_EQ(p.flags & KgeoArc::TangentMark, KgeoArc::TangentMark);

    KgeoArc s = a;
    s.Scale(-2.0, {0, 0});
    EXPECT_EQ(s.radius, -200);
    EXPECT_EQ(s.start, (KgeoPoint{-200, 0}));
    EXPECT_EQ(s.Centre(), (KgeoPoint{0, 0}));   // the negative radius keeps the centre right

    KgeoArc whole({0, 0}, 100, 0.0, 2 * kPi, KgeoArc::TangentMark);
    whole.Reverse();
    EXPECT_EQ(whole.flags, KgeoArc::Clockwise | KgeoArc::WholeCircle | KgeoArc::TangentMark);
}

TEST_F(KgeoArcTest, Rotate)
{
    struct Case { double angle; KgeoPoint start, end, centre; };
    const Case cases[] = {
        {kPi / 2, {0, 100}, {-100, 0}, {0, 0}},
        {kPi, {-100, 0}, {0, -100}, {0, 0}},
        {kPi / 4, {71, 71}, {-71, 71}, {0, 0}},
        {0.3, {96, 30}, {-30, 96}, {0, 0}},
    };
    for (const Case& c : cases) {
        KgeoArc a({100, 0}, {0, 0}, {0, 100}, 0);
        EXPECT_EQ(a.Rotate(c.angle, {0, 0}), 1);
        EXPECT_EQ(a.start, c.start) << c.angle;
        EXPECT_EQ(a.end, c.end) << c.angle;
        EXPECT_EQ(a.Centre(), c.centre) << c.angle;
    }
    KgeoArc unchanged({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(unchanged.Rotate(2 * kPi, {5, 5}), 0);
    EXPECT_EQ(unchanged.start, (KgeoPoint{100, 0}));
    KgeoArc pivot({100, 0}, {0, 0}, {0, 100}, 0);
    pivot.Rotate(kPi / 2, {100, 100});
    EXPECT_EQ(pivot.Centre(), (KgeoPoint{200, 0}));
}

TEST_F(KgeoArcTest, AffineTransform)
{
    KgeoAffine move;
    move.Move({10, 20});
    KgeoArc a({100, 0}, {0, 0}, {0, 100}, KgeoArc::TangentMark);
    a.Transform(move);
    EXPECT_EQ(a.start, (KgeoPoint{110, 20}));
    EXPECT_EQ(a.Centre(), (KgeoPoint{10, 20}));
    EXPECT_EQ(a.flags & KgeoArc::TangentMark, 0);   // the tangent mark is not carried over

    KgeoAffine mirror;
    mirror.MirrorX(0);
    KgeoArc m({100, 0}, {0, 0}, {0, 100}, 0);
    m.Transform(mirror);
    EXPECT_EQ(m.flags, KgeoArc::Clockwise);
    EXPECT_EQ(m.start, (KgeoPoint{-100, 0}));

    KgeoAffine identity;
    KgeoArc same({100, 0}, {0, 0}, {0, 100}, KgeoArc::TangentMark);
    same.Transform(identity);
    EXPECT_EQ(same.flags, KgeoArc::TangentMark);

    // Ends merging under a tiny scale: a short arc stays a degenerate arc, a long one becomes a circle.
    KgeoAffine tiny;
    tiny.Scale(KgeoRatio(1, 1000000));
    KgeoArc shortArc({0, 0}, 400000, 0.0, 10 * kPi / 180, 0);
    shortArc.Transform(tiny);
    EXPECT_EQ(shortArc.IsFullCircle(), 0);
    KgeoArc longArc({0, 0}, 400000, 0.0, 3 * kPi / 2, 0);
    longArc.Transform(tiny);
    EXPECT_EQ(longArc.IsFullCircle(), 1);
}

TEST_F(KgeoArcTest, RadiusAndEquality)
{
    KgeoArc a({100, 0}, {0, 0}, {0, 100}, 0);
    a.SetRadius(50);
    EXPECT_EQ(a.start, (KgeoPoint{50, 0}));
    EXPECT_EQ(a.end, (KgeoPoint{0, 50}));
    EXPECT_EQ(a.Centre(), (KgeoPoint{0, 0}));
    a.SetRadius(0);
    EXPECT_EQ(a.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(a.end, (KgeoPoint{0, 0}));

    const KgeoArc b({100, 0}, {0, 0}, {0, 100}, 0);
    KgeoArc c = b;
    c.flags |= KgeoArc::TangentMark;
    EXPECT_EQ(b.IsEqual(c), 1);   // the tangent mark never enters equality
    c.flags = KgeoArc::Clockwise;
    EXPECT_EQ(b.IsEqual(c), 0);
    KgeoPoint ref{};
    EXPECT_EQ(*b.ReferencePoint(&ref), (KgeoPoint{0, 0}));
    EXPECT_EQ(b.ContainsPoint({1, 1}), 0);   // an arc contains nothing
    EXPECT_EQ(KgeoArcDirection(b), 0);
    EXPECT_EQ(KgeoArcDirection(KgeoArc({0, 0}, 5, 0.0, 2 * kPi, 1)), 2);
}
