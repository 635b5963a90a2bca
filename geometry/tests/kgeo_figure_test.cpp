// The generic operations of the figure interface, exercised on the line (two defining points) and on a
// figure without defining points.
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "geometry_test_support.h"

namespace {

// Pins down the integer results of rotating, scaling, moving and mirroring a line, including
// rounding, snapping to exact angles and saturation. Most checks read the end points directly
// after a call, and several tests apply further operations to the same line, so their order
// matters. A minimal figure class then shows what the inherited operations return when there are
// no points to work on.
constexpr double kPi = std::numbers::pi;

// A figure with no defining points: the generic transforms must refuse it.
class PointlessFigure : public KgeoFigure {
public:
    // Only this method and BoundingBox are overridden, so the other calls made on this class show
    // inherited behaviour.
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override { *out = {0, 0}; return out; }
    // Leaves the box as the caller passed it.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override { return out; }
};

// Rotates a single point by way of a line with both ends on it, then reads back one end.
KgeoPoint Rotated(KgeoPoint p, double angle, KgeoPoint centre)
{
    KgeoLine line(p, p);
    line.Rotate(angle, centre);
    return line.start;
}

}  // namespace

using KgeoFigureTest = GeometryTest;

TEST_F(KgeoFigureTest, GenericRotation)
{
    struct Case { KgeoPoint p; double angle; KgeoPoint centre; KgeoPoint expected; };
    // Results round to the nearest integer: (100, 0) turned by 0.3 is about (95.53, 29.55), giving
    // (96, 30). Angles close to a quarter turn snap to it; at radius 1000000 an unsnapped extra
    // 0.00009 would show as x = -90. Negating INT32_MIN gives one more than INT32_MAX, hence the
    // saturated result.
    const Case cases[] = {
        {{3, 0}, kPi / 4, {0, 0}, {2, 2}},
        {{3, 0}, kPi / 2, {0, 0}, {0, 3}},
        {{7, 3}, 2 * kPi - 0.00005, {1, 1}, {7, 3}},    // within 0.0001 of a whole turn: unchanged
        {{7, 3}, 0.00009, {1, 1}, {7, 3}},
        {{1000000, 0}, kPi / 2 + 0.00009, {0, 0}, {0, 1000000}},   // the exact quarter turn
        {{10, 20}, kPi, {5, 5}, {0, -10}},
        {{10, 0}, 3 * kPi / 2, {0, 0}, {0, -10}},
        {{10, 0}, 3 * kPi / 4, {0, 0}, {-7, 7}},
        {{10, 0}, 5 * kPi / 4, {0, 0}, {-7, -7}},
        {{10, 0}, 7 * kPi / 4, {0, 0}, {7, -7}},
        {{100, 0}, 0.3, {0, 0}, {96, 30}},
        {{INT32_MAX, 0}, kPi, {0, 0}, {-INT32_MAX, 0}},
        {{INT32_MIN, 0}, kPi, {0, 0}, {INT32_MAX, 0}},   // saturates instead of overflowing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rotated(c.p, c.angle, c.centre), c.expected) << c.p << " by " << c.angle;
}

TEST_F(KgeoFigureTest, GenericScaleMoveAndMirrors)
{
    // Opposite signs show that rounding is symmetric: -1.5 becomes -2, not -1.
    KgeoLine l({3, 3}, {-3, -3});
    EXPECT_EQ(l.Scale(0.5, {0, 0}), 1);
    EXPECT_EQ(l.start, (KgeoPoint{2, 2}));   // 1.5 rounds away from zero
    EXPECT_EQ(l.end, (KgeoPoint{-2, -2}));

    KgeoLine m({1, 2}, {3, 4});
    EXPECT_EQ(m.Move({10, 20}), 1);
    EXPECT_EQ(m.start, (KgeoPoint{11, 22}));
    EXPECT_EQ(m.MirrorPoint({0, 0}), 1);
    EXPECT_EQ(m.start, (KgeoPoint{-11, -22}));
    // Only the x of the argument counts: x becomes 2 * 1 - (-11) = 13 and the 100 is ignored.
    // MirrorY below likewise uses only y, giving 2 * 1 + 22 = 24.
    EXPECT_EQ(m.MirrorX({1, 100}), 1);
    EXPECT_EQ(m.start, (KgeoPoint{13, -22}));
    EXPECT_EQ(m.MirrorY({100, 1}), 1);
    EXPECT_EQ(m.start, (KgeoPoint{13, 24}));
    m += KgeoPoint{1, 1};
    EXPECT_EQ(m.start, (KgeoPoint{14, 25}));
    m -= KgeoPoint{1, 1};
    EXPECT_EQ(m.start, (KgeoPoint{13, 24}));
}

TEST_F(KgeoFigureTest, MirrorLine)
{
    KgeoLine l({2, 1}, {4, 9});
    // Two equal points define no axis, so the call returns 0 and leaves the line as it was.
    EXPECT_EQ(l.MirrorLine({3, 3}, {3, 3}), 0);
    EXPECT_EQ(l.start, (KgeoPoint{2, 1}));

    EXPECT_EQ(l.MirrorLine({0, 5}, {10, 5}), 1);   // y = 5
    EXPECT_EQ(l.start, (KgeoPoint{2, 9}));
    EXPECT_EQ(l.end, (KgeoPoint{4, 1}));

    // Mirroring at y = x swaps the coordinates; the end at the origin lies on the axis and stays
    // put.
    KgeoLine d({10, 0}, {0, 0});
    EXPECT_EQ(d.MirrorLine({0, 0}, {10, 10}), 1);   // the diagonal y = x
    EXPECT_EQ(d.start, (KgeoPoint{0, 10}));
    EXPECT_EQ(d.end, (KgeoPoint{0, 0}));

    // A vertical axis has no finite slope. Here x becomes 20 - x, so 3 goes to 17 and 5 to 15,
    // while y is kept.
    KgeoLine v({3, 7}, {5, 7});
    EXPECT_EQ(v.MirrorLine({10, 0}, {10, 50}), 1);   // x = 10, crossing the x axis at (10, 0)
    EXPECT_EQ(v.start, (KgeoPoint{17, 7}));
    EXPECT_EQ(v.end, (KgeoPoint{15, 7}));
}

TEST_F(KgeoFigureTest, FigureWithoutPointsAndDefaults)
{
    PointlessFigure f;
    EXPECT_EQ(f.Rotate(1.0, {0, 0}), 0);
    EXPECT_EQ(f.Move({1, 1}), 0);
    EXPECT_EQ(f.MirrorPoint({1, 1}), 0);
    EXPECT_EQ(f.Scale(2.0, {0, 0}), 0);
    KgeoPoint nearest{};
    // Without a distance the query point itself comes back as the nearest point, so callers must
    // check the return value before using it.
    EXPECT_EQ(f.NearestToPoint({4, 5}, &nearest), KgeoNoDistance);
    EXPECT_EQ(nearest, (KgeoPoint{4, 5}));
    const KgeoPoint poly[] = {{7, 8}, {9, 9}};
    KgeoBoxRep pair;
    // The fallback puts the polyline's first vertex in both halves of the pair.
    EXPECT_EQ(f.NearestToPolyline(poly, 2, &pair), KgeoNoDistance);
    EXPECT_EQ(pair, Box(7, 8, 7, 8));
    EXPECT_EQ(f.DistanceToPoint({0, 0}), KgeoNoDistance);
    // The inherited Clone yields null, so code that clones through the interface has to check for
    // it.
    EXPECT_EQ(f.Clone(), nullptr);
    EXPECT_EQ(f.IsDegenerate(), 1);
    EXPECT_EQ(f.TypeCode(), KgeoTypeFigure);
    EXPECT_EQ(KgeoReturnIntMax(), 0x7fffffff);
    void* block = f.Alloc(16);
    // The block may move when it grows, so the returned pointer replaces the old one and is the
    // one freed.
    block = f.Realloc(block, 64);
    ASSERT_NE(block, nullptr);
    f.Free(block);
}
