// Angular spans of arcs, points taken from arcs and changes of one end point.
#include <cmath>
#include <numbers>
#include <random>

#include "geometry/kgeo_arc.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Counter-clockwise quarter from (1000, 0) to (0, 1000) about (0, 0).
KgeoArc Quarter()
{
    return KgeoArc({1000, 0}, {0, 0}, {0, 1000}, 0);
}

}  // namespace

using KgeoArcSpanTest = GeometryTest;

TEST_F(KgeoArcSpanTest, SpansAngleAndMidPoint)
{
    const KgeoArc q = Quarter();
    EXPECT_EQ(q.SpansAngle(kPi / 4), 1);
    EXPECT_EQ(q.SpansAngle(0.0), 1);
    EXPECT_EQ(q.SpansAngle(-kPi / 4), 0);
    EXPECT_EQ(q.SpansAngle(kPi), 0);
    EXPECT_EQ(q.MidPoint(), (KgeoPoint{707, 707}));
    KgeoArc cw = q;
    cw.flags = KgeoArc::Clockwise;   // the other three quarters
    EXPECT_EQ(cw.SpansAngle(kPi), 1);
    EXPECT_EQ(cw.SpansAngle(kPi / 4), 0);
    EXPECT_EQ(cw.MidPoint(), (KgeoPoint{-707, -707}));
    const KgeoArc whole({0, 0}, 1000, 0.0, 2 * kPi, 0);
    EXPECT_EQ(whole.SpansAngle(2.0), 1);
    EXPECT_EQ(whole.MidPoint(), (KgeoPoint{-1000, 0}));
}

// The middle of an arc sweeping less than an eighth of a turn is the chord's middle when its bulge point
// rounds out of the span (tiny arcs whose centre is off the circle). Every arc with start and end within 4
// units of the origin and the centre within 2, both ways round, and arcs of large radii drawn near an eighth
// of a turn, against that rule as SweepAngleAbout and InSpanAbout state it.
TEST_F(KgeoArcSpanTest, MidPointOfAnArcUnderAnEighthTurn)
{
    int chordMiddles = 0;
    auto expectRule = [&chordMiddles](const KgeoArc& arc) {
        if (arc.radius == 0 || arc.IsFullCircle() || arc.start == arc.end)
            return;
        const KgeoRealPoint c = arc.RealCentre();
        const double dx = static_cast<double>(arc.end.x) - arc.start.x;
        const double dy = static_cast<double>(arc.end.y) - arc.start.y;
        const double k = arc.radius / std::sqrt(dx * dx + dy * dy);
        const KgeoPoint bulge = arc.IsClockwise() != 0 ? KgeoPoint{KgeoRound(c.x - k * dy), KgeoRound(c.y + k * dx)}
                                                      : KgeoPoint{KgeoRound(c.x + k * dy), KgeoRound(c.y - k * dx)};
        const KgeoPoint chordMiddle{(arc.start.x + arc.end.x) >> 1, (arc.start.y + arc.end.y) >> 1};
        const bool outOfSpan = arc.SweepAngleAbout(c) < kPi / 4 && !arc.InSpanAbout(KgeoRealPoint(bulge), c);
        chordMiddles += outOfSpan ? 1 : 0;
        EXPECT_EQ(arc.MidPoint(), outOfSpan ? chordMiddle : bulge)
            << arc.start.x << "," << arc.start.y << " " << arc.end.x << "," << arc.end.y << " r " << arc.radius;
    };
    for (std::int32_t sx = -4; sx <= 4; ++sx)
        for (std::int32_t sy = -4; sy <= 4; ++sy)
            for (std::int32_t cx = -2; cx <= 2; ++cx)
                for (std::int32_t cy = -2; cy <= 2; ++cy)
                    for (std::int32_t ex = -4; ex <= 4; ++ex)
                        for (std::int32_t ey = -4; ey <= 4; ++ey)
                            for (const std::uint16_t flags : {0, 1})
                                expectRule(KgeoArc({sx, sy}, {cx, cy}, {ex, ey}, flags));
    EXPECT_GT(chordMiddles, 0);

    std::mt19937 random(58);
    std::uniform_real_distribution<double> turn(-kPi, kPi), offset(-2e-3, 2e-3);
    for (int i = 0; i < 20000; ++i) {
        const double radius = 1e6 * (1 + i % 97);
        const double a = turn(random), sweep = (i % 4 < 2 ? 1 : -1) * (kPi / 4 + offset(random));
        const KgeoPoint start{KgeoRound(radius * std::cos(a)), KgeoRound(radius * std::sin(a))};
        const KgeoPoint end{KgeoRound(radius * std::cos(a + sweep)), KgeoRound(radius * std::sin(a + sweep))};
        expectRule(KgeoArc(start, {0, 0}, end, static_cast<std::uint16_t>(i % 3 == 0 ? KgeoArc::Clockwise : 0)));
    }

    // Arcs from the origin set field by field, the centre vector at 45 degrees and so off the chord's bisector
    // that the bulge point lies out of span, with chords whose cos(sweep) lies within 2e-14 of cos(pi / 4),
    // where only acos tells the sides apart: the first sweeps just under an eighth of a turn, the second just
    // over.
    struct NearEighth {
        KgeoPoint end;
        std::int32_t radius;
        int chordMiddle;
    };
    const NearEighth nearEighth[] = {
        {{441110359, 292070895}, 691224608, 1},
        {{853472822, 82562307}, 1120321473, 0},
    };
    for (const NearEighth& n : nearEighth) {
        KgeoArc arc;
        arc.end = n.end;
        arc.radius = n.radius;
        arc.toCentre = KgeoEVector::FromComponents(759250125, 759250125);
        const int before = chordMiddles;
        expectRule(arc);
        EXPECT_EQ(chordMiddles - before, n.chordMiddle) << n.radius;
    }
}

TEST_F(KgeoArcSpanTest, InSpanWithToleranceBand)
{
    const KgeoArc q = Quarter();
    struct Case { KgeoRealPoint p; int tolerant; int exact; };
    const Case cases[] = {
        {{707, 707}, 1, 1}, {{1000, 0}, 1, 1}, {{707, -707}, 0, 0}, {{-1000, 0}, 0, 0},
        {{1000, -0.4}, 1, 0},       // 0.4 outside the radial line through the start
        {{-1000, -0.4}, 0, 0},      // on the opposite side of the centre within that band
        {{-0.4, 1000}, 1, 0},
        {{0, -1000}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q.InSpanReal(c.p), c.tolerant) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(KgeoArcInSpanAbout(q, c.p, q.RealCentre()), c.exact) << c.p.x << ", " << c.p.y;
    }
    EXPECT_EQ(q.InSpan({1, 1}), 1);
    EXPECT_EQ(q.InSpanQuick({866, 500}), 1);
    EXPECT_EQ(q.InSpanQuick({866, -500}), 0);
    KgeoArc zero = q;
    zero.radius = 0;
    EXPECT_EQ(zero.InSpan({707, 707}), 0);
    // A half circle: the chord passes through the centre.
    const KgeoArc half({1000, 0}, {0, 0}, {-1000, 0}, 0);
    EXPECT_EQ(half.InSpan({0, 1000}), 1);
    EXPECT_EQ(half.InSpan({0, -1000}), 0);
}

TEST_F(KgeoArcSpanTest, PointsOnTheArc)
{
    const KgeoArc q = Quarter();
    KgeoPoint points[2];
    EXPECT_EQ(q.PointInDirection({10, 10}, {0, 0}, points), 1);
    EXPECT_EQ(points[0], (KgeoPoint{707, 707}));
    EXPECT_EQ(q.PointInDirection({5, 5}, {5, 5}, points), 0);
    const KgeoArc whole({0, 0}, 1000, 0.0, 2 * kPi, 0);
    EXPECT_EQ(whole.PointInDirection({10, 0}, {0, 0}, points), 2);
    EXPECT_EQ(points[1], (KgeoPoint{-1000, 0}));

    EXPECT_EQ(q.StartTangentPoint(100), (KgeoPoint{1000, 100}));
    EXPECT_EQ(q.EndTangentPoint(100), (KgeoPoint{100, 1000}));
    KgeoArc cw = q;
    cw.Reverse();
    EXPECT_EQ(cw.StartTangentPoint(100), (KgeoPoint{100, 1000}));
    EXPECT_EQ(q.RadialOffset({1000, 0}, 5), (KgeoPoint{1000, 5}));
    EXPECT_EQ(q.RadialOffset({1000, 0}, -5), (KgeoPoint{1000, 5}));
}

TEST_F(KgeoArcSpanTest, RayCrossings)
{
    const KgeoArc q = Quarter();
    EXPECT_EQ(q.CrossAt({707, 707}), 3);    // on the arc
    EXPECT_EQ(q.CrossAt({0, 500}), 1);
    EXPECT_EQ(q.CrossAt({0, -500}), 0);
    const KgeoArc whole({0, 0}, 1000, 0.0, 2 * kPi, 0);
    EXPECT_EQ(whole.CrossAt({-2000, 0}), 2);
    EXPECT_EQ(whole.CrossAt({-2000, 1000}), 2);   // a tangent row counts twice
    EXPECT_EQ(whole.CrossAt({0, 2000}), 0);
}

TEST_F(KgeoArcSpanTest, ChangesOfAnEnd)
{
    KgeoArc a = Quarter();
    a.flags |= KgeoArc::TangentMark;
    EXPECT_EQ(a.SetStart({997, 3}), 0);   // 3 units inside the circle
    EXPECT_EQ(a.flags & KgeoArc::TangentMark, 0);
    EXPECT_EQ(a.SetStart({1003, 0}), 0);
    EXPECT_EQ(a.start, (KgeoPoint{1000, 0}));
    EXPECT_EQ(a.SetStart({707, -707}), 1);
    EXPECT_EQ(a.start, (KgeoPoint{707, -707}));
    EXPECT_EQ(a.Centre(), (KgeoPoint{0, 0}));
    EXPECT_EQ(a.SetStart({0, 1000}), 1);   // onto the end: a whole circle
    EXPECT_EQ(a.IsFullCircle(), 1);

    KgeoArc b = Quarter();
    EXPECT_EQ(b.SetEnd({-1000, 0}), 1);
    EXPECT_NEAR(b.SweepAngle(), kPi, 1e-9);
    KgeoArc zero = Quarter();
    zero.radius = 0;
    zero.flags = KgeoArc::TangentMark;
    EXPECT_EQ(zero.SetEnd({5, 5}), 0);
    EXPECT_EQ(zero.end, (KgeoPoint{0, 1000}));
    EXPECT_EQ(zero.flags, 0);

    KgeoArc c = Quarter();
    EXPECT_EQ(c.PassThrough({10, 10}), 1);
    EXPECT_EQ(c.Centre(), (KgeoPoint{10, 10}));
    KgeoArc d({5, 5}, {5, 5}, {5, 5}, 0);
    EXPECT_EQ(d.PassThrough({5, 5}), 0);
}
