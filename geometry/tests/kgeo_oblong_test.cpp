// Oblong, rectangle and oval figures.
#include <cmath>
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

using KgeoOblongTest = GeometryTest;

TEST_F(KgeoOblongTest, Oblong)
{
    const KgeoOblong o({0, 0}, {10, 0}, 4);
    EXPECT_EQ(o.ContainsPoint({5, 2}), 1);
    EXPECT_EQ(o.ContainsPoint({11, 0}), 1);   // within the tolerance of the rectangle's end edge
    // The end circle has radius 2 and reaches x = 12. Unlike the straight edges it gets no extra
    // unit, so (13, 0) is outside.
    EXPECT_EQ(o.ContainsPoint({13, 0}), 0);
    EXPECT_EQ(o.ContainsPoint({5, 4}), 0);
    KgeoPoint n{};
    // The centre line is 10 away and half the width is 2, which leaves 8.
    EXPECT_EQ(o.NearestToPoint({5, 10}, &n), 8);
    EXPECT_EQ(n, (KgeoPoint{5, 2}));
    // A point inside the figure is its own nearest point.
    EXPECT_EQ(o.NearestToPoint({5, 1}, &n), 0);
    EXPECT_EQ(n, (KgeoPoint{5, 1}));
    EXPECT_EQ(o.DistanceToPoint({20, 0}), 8);
    // The two half circles add one width to the centre line, 10 + 4. The area is the 10 by 4
    // rectangle plus one full circle of radius 2.
    EXPECT_EQ(o.Length(), 14);
    EXPECT_DOUBLE_EQ(o.Area(), 40 + 4 * kPi);
    KgeoBoxRep box;
    EXPECT_EQ(*o.BoundingBox(&box), Box(-2, -2, 12, 2));
    const KgeoPoint lastInside[] = {{100, 100}, {5, 0}};
    EXPECT_EQ(o.ContainsPolyline(lastInside, 2), 1);
    EXPECT_EQ(o.ContainsPolyline(lastInside, 1), 0);
    const KgeoPoint above[] = {{0, 10}, {10, 10}};
    KgeoBoxRep pair;
    EXPECT_EQ(o.NearestToPolyline(above, 2, &pair), 8);
    // Only y is checked: the polyline runs parallel to the side, so many pairs share the distance
    // 8 and the x value is a matter of choice.
    EXPECT_EQ(pair.Second().y, 10);
    EXPECT_EQ(pair.First().y, 2);
    EXPECT_EQ(o.DistanceToPolyline(above, 2), 8);
    // One unit of difference is tolerated in the points and in the width. A width off by 3 is not,
    // and neither is a figure of another type with the same ends.
    EXPECT_EQ(o.IsEqual(KgeoOblong({0, 1}, {10, 0}, 5)), 1);
    EXPECT_EQ(o.IsEqual(KgeoOblong({0, 0}, {10, 0}, 7)), 0);
    EXPECT_EQ(o.IsEqual(KgeoLine({0, 0}, {10, 0})), 0);

    // Scaling and transforming work in place, so they run on a copy. The width follows the factor:
    // 4 becomes 8, then 4 again.
    KgeoOblong s = o;
    s.Scale(2.0, {0, 0});
    EXPECT_EQ(s.width, 8);
    EXPECT_EQ(s.end, (KgeoPoint{20, 0}));
    KgeoAffine half;
    half.Scale(KgeoRatio(1, 2));
    s.Transform(half);
    EXPECT_EQ(s.width, 4);
    // A zero-length oblong is its end circle.
    const KgeoOblong dot({0, 0}, {0, 0}, 10);
    // The radius is 5, so 3 is inside and 6 is outside.
    EXPECT_EQ(dot.ContainsPoint({3, 0}), 1);
    EXPECT_EQ(dot.ContainsPoint({6, 0}), 0);
}

TEST_F(KgeoOblongTest, RectangleBoundingBoxes)
{
    struct Case { double angle; KgeoBoxRep box; };
    // The box is the turned extent, rounded and then halved. At kPi / 4 both extents are (10 + 4)
    // * 0.7071, about 9.9, rounded to 10 and halved to 5.
    const Case cases[] = {
        {0.0, Box(-5, -2, 5, 2)}, {kPi / 2, Box(-2, -5, 2, 5)}, {kPi / 4, Box(-5, -5, 5, 5)},
        {kPi, Box(-5, -2, 5, 2)}, {2.0, Box(-4, -5, 4, 5)},   // W = 8, H = 11 (odd sizes lose a unit)
    };
    for (const Case& c : cases) {
        KgeoBoxRep b;
        EXPECT_EQ(*KgeoRectangle({0, 0}, 10, 4, c.angle).BoundingBox(&b), c.box) << c.angle;
    }
}

TEST_F(KgeoOblongTest, RectangleLocalQuestions)
{
    // After the quarter turn the width of 10 runs along y and the height of 4 along x, so the
    // figure spans -2 to 2 in x and -5 to 5 in y.
    const KgeoRectangle r({0, 0}, 10, 4, kPi / 2);
    EXPECT_EQ(r.ContainsPoint({0, 4}), 1);
    EXPECT_EQ(r.ContainsPoint({2, 0}), 1);
    EXPECT_EQ(r.ContainsPoint({4, 0}), 0);
    EXPECT_EQ(r.DistanceToPoint({10, 0}), 8);
    KgeoPoint n{};
    EXPECT_EQ(r.NearestToPoint({10, 0}, &n), 8);
    EXPECT_EQ(n, (KgeoPoint{2, 0}));
    // The square stands on its tip, which lies at about x = 14.14.
    const KgeoRectangle turned({0, 0}, 20, 20, kPi / 4);
    EXPECT_EQ(turned.ContainsPoint({13, 0}), 1);
    // Along the diagonal (12, 12) is about 17 from the centre, while the side is only 10 away.
    EXPECT_EQ(turned.ContainsPoint({12, 12}), 0);   // in the empty corner of its bounding box
    EXPECT_EQ(turned.NearestToPoint({20, 0}, &n), 6);
    // The tip does not fall on a whole unit, so the nearest point is checked within one unit, not
    // exactly.
    EXPECT_TRUE(n.IsNear({14, 0}, 1)) << n;
    const KgeoPoint pts[] = {{20, 0}, {30, 0}};
    KgeoBoxRep pair;
    EXPECT_EQ(turned.NearestToPolyline(pts, 2, &pair), 6);
    EXPECT_TRUE(pair.Second().IsNear({20, 0}, 1));
    EXPECT_EQ(turned.DistanceToPolyline(pts, 2), 6);
    EXPECT_EQ(turned.ContainsPolyline(pts, 2), 0);
    EXPECT_DOUBLE_EQ(r.Area(), 40.0);
    EXPECT_EQ(KgeoRectangle({0, 0}, 0, 4, 0).IsDegenerate(), 1);
    EXPECT_EQ(r.IsDegenerate(), 0);
    KgeoPoint corners[4];
    r.Corners(corners);
    // The local corner (-5, -2) turned by a quarter becomes (2, -5). The opposite corner (5, 2)
    // becomes (-2, 5).
    EXPECT_EQ(corners[0], (KgeoPoint{2, -5}));
    EXPECT_EQ(corners[2], (KgeoPoint{-2, 5}));
    const KgeoRectangle fromBox(KgeoBox(0, 0, 10, 4), 0.5);
    EXPECT_EQ(fromBox.centre, (KgeoPoint{5, 2}));
    EXPECT_EQ(fromBox.width, 10);
    // Angles are compared within 0.01 degree (a half-degree turn is a different rectangle), a
    // whole turn apart counting as the same angle.
    EXPECT_EQ(fromBox.IsEqual(KgeoRectangle({5, 2}, 10, 4, 0.5 + kPi / 180 / 200)), 1);
    EXPECT_EQ(fromBox.IsEqual(KgeoRectangle({5, 2}, 10, 4, 0.5 + kPi / 180 / 2)), 0);
    EXPECT_EQ(fromBox.IsEqual(KgeoRectangle({5, 2}, 10, 4, 0.5 - 2 * kPi)), 1);
    // A NaN angle must never compare equal, even when every other field matches.
    EXPECT_EQ(fromBox.IsEqual(KgeoRectangle({5, 2}, 10, 4, std::nan(""))), 0);
}

TEST_F(KgeoOblongTest, RectangleTransformsKeepTheAngle)
{
    KgeoRectangle r({10, 0}, 10, 4, 0.3);
    KgeoRectangle y = r;
    y.MirrorY({0, 0});
    // The angle is negated and not brought back into a range from 0 to a whole turn.
    EXPECT_DOUBLE_EQ(y.angle, -0.3);
    KgeoRectangle x = r;
    x.MirrorX({0, 0});
    // Mirroring x turns a direction at 0.3 into one at kPi - 0.3, and the centre moves from 10 to
    // -10.
    EXPECT_DOUBLE_EQ(x.angle, kPi - 0.3);
    EXPECT_EQ(x.centre, (KgeoPoint{-10, 0}));
    KgeoRectangle p = r;
    p.MirrorPoint({0, 0});
    // A point mirror is a half turn, which is added to the angle as it stands, although the
    // outline would look the same without it.
    EXPECT_DOUBLE_EQ(p.angle, 0.3 + kPi);
    KgeoRectangle rot = r;
    rot.Rotate(kPi / 2, {0, 0});
    EXPECT_EQ(rot.centre, (KgeoPoint{0, 10}));
    EXPECT_DOUBLE_EQ(rot.angle, 0.3 + kPi / 2);
    KgeoRectangle line = r;
    // Two equal points give no axis, so the call is refused. The same rectangle is used again in
    // the next call, whose expected result shows that it was left as it was.
    EXPECT_EQ(line.MirrorLine({0, 0}, {0, 0}), 0);
    EXPECT_EQ(line.MirrorLine({0, 0}, {10, 10}), 1);   // about y = x
    EXPECT_EQ(line.centre, (KgeoPoint{0, 10}));
    // Mirroring at an axis of angle kPi / 4 gives twice that angle minus 0.3.
    EXPECT_NEAR(line.angle, kPi / 2 - 0.3, 1e-12);
    KgeoRectangle s = r;
    s.Scale(1.5, {0, 0});
    EXPECT_EQ(s.width, 15);
    EXPECT_EQ(s.height, 6);

    KgeoAffine mirror;
    mirror.MirrorX(0);
    KgeoRectangle t({0, 0}, 10, 4, 0.0);
    t.Transform(mirror);
    // The transform carries no angle of its own that could be added, so the new one has to follow
    // from where a direction is mapped: (1, 0) goes to (-1, 0), hence kPi.
    EXPECT_DOUBLE_EQ(t.angle, kPi);
    KgeoAffine small;
    small.Scale(KgeoRatio(1, 1000));
    small.Rotate(kPi / 6);
    KgeoRectangle u({0, 0}, 10000, 4000, 0.2);
    u.Transform(small);
    EXPECT_EQ(u.width, 10);
    // One unit of rounding on a length of 100 is about 0.01 radian, which sets the allowed error.
    EXPECT_NEAR(u.angle, 0.2 + kPi / 6, 0.01);   // the probe keeps a length of about 100
}

TEST_F(KgeoOblongTest, Oval)
{
    const KgeoOval o({0, 0}, 4, 10, 0.0);
    KgeoBoxRep line;
    ASSERT_EQ(o.CentreLine(&line), 1);
    // The height of 10 is the full length along the angle and includes both round ends. Half of 10
    // - 4 is 3, so the centre line runs from -3 to 3.
    EXPECT_EQ(line, Box(-3, 0, 3, 0));
    KgeoBoxRep box;
    EXPECT_EQ(*o.BoundingBox(&box), Box(-5, -2, 5, 2));
    EXPECT_EQ(o.Length(), 10);
    EXPECT_EQ(o.ContainsPoint({4, 0}), 1);
    EXPECT_EQ(o.ContainsPoint({0, 3}), 1);   // within the tolerance of the side
    EXPECT_EQ(o.ContainsPoint({0, 4}), 0);
    EXPECT_EQ(o.DistanceToPoint({0, 10}), 8);
    struct Case { double angle; KgeoBoxRep line; };
    // The line ends at the centre plus 3 units along the angle and starts at the opposite point,
    // so at kPi it runs from (3, 0) to (-3, 0). At 0.5 the end is (2.63, 1.44), rounded to (3, 1).
    const Case lines[] = {{kPi / 2, Box(0, -3, 0, 3)}, {kPi / 4, Box(-2, -2, 2, 2)}, {kPi, Box(3, 0, -3, 0)},
                          {3 * kPi / 4, Box(2, -2, -2, 2)}, {0.5, Box(-3, -1, 3, 1)}};
    for (const Case& c : lines) {
        KgeoBoxRep l;
        KgeoOval({0, 0}, 4, 10, c.angle).CentreLine(&l);
        EXPECT_EQ(l, c.line) << c.angle;
    }

    // The width exceeds the height, which leaves no room for a centre line. The oval then has no
    // area, holds no point and cannot become an oblong.
    const KgeoOval wide({0, 0}, 12, 10, 0.0);
    EXPECT_EQ(wide.Area(), 0.0);
    EXPECT_EQ(wide.ContainsPoint({0, 0}), 0);
    // The box is still written, with fixed values that are not a measure of the oval.
    EXPECT_EQ(*wide.BoundingBox(&box), Box(0, 0, 0x7fffffff, 0x7fffffff));
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    KgeoOblong oblong;
    EXPECT_EQ(wide.ToOblong(&oblong), 0);
    EXPECT_EQ(o.ToOblong(&oblong), 1);
    EXPECT_EQ(oblong.width, 4);
    EXPECT_NEAR(o.Area(), KgeoOblong({-3, 0}, {3, 0}, 4).Area(), 1e-9);
}

// The oval measures itself without making its oblong: the boxes agree for turned, odd, negative and
// extreme widths and for centres whose box saturates at the edge of the 32-bit range.
TEST_F(KgeoOblongTest, OvalBoxIsItsOblongsBox)
{
    struct Case { KgeoPoint centre; std::int32_t width; std::int32_t height; double angle; };
    // No row has a width above its height, since ToOblong would refuse it; 3 by 3 is the limit,
    // with a centre line of no length. The smallest 32-bit value is written as a difference
    // because 2147483648 does not fit in a 32-bit int literal.
    const Case cases[] = {
        {{0, 0}, 4, 10, 0.0}, {{7, -3}, 5, 11, kPi / 4}, {{100, 200}, 3, 3, 0.3}, {{-50, 9}, -6, 20, 2.5},
        {{0, 0}, 0, 8, kPi / 2}, {{2147483600, -2147483600}, 1000, 5000, 1.1},
        {{0, 0}, -2147483647 - 1, 2147483647, 0.0}, {{-2147483647, 2147483647}, 2147483647, 2147483647, kPi}};
    for (const Case& c : cases) {
        const KgeoOval oval(c.centre, c.width, c.height, c.angle);
        KgeoOblong oblong;
        // The assertion stops the test on failure, because the expected box is taken from this
        // oblong.
        ASSERT_EQ(oval.ToOblong(&oblong), 1) << c.width << " " << c.angle;
        KgeoBoxRep expected;
        KgeoBoxRep box;
        oblong.BoundingBox(&expected);
        EXPECT_EQ(*oval.BoundingBox(&box), expected) << c.width << " " << c.angle;
    }
}
