// Box records and the box figure.
#include <cstdint>
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

using KgeoBoxTest = GeometryTest;

TEST_F(KgeoBoxTest, RecordBuilders)
{
    // Sizes are halved as integers, so an odd size loses a unit: 5 / 2 gives 2 on each side of the
    // centre, and the box spans 4, not 5.
    KgeoBoxRep r;
    EXPECT_EQ(r.SetByCentre({0, 0}, 5, 5), Box(-2, -2, 2, 2));
    EXPECT_EQ(r.SetCorners({10, 0}, {0, 10}), Box(0, 0, 10, 10));
    // Width and height are added to the origin as given, so a negative height stays as y2 = -5
    // below y1 = 0; unlike SetCorners and SetCoords, nothing is sorted here.
    EXPECT_EQ(r.SetByOrigin(10, -5, {0, 0}), Box(0, 0, 10, -5));
    EXPECT_EQ(r.SetSize(7, 3), Box(0, 0, 7, 3));
    EXPECT_EQ(r.SetCoords(5, 9, 1, 2), Box(1, 2, 5, 9));
    // Shrinking by 6 takes the x range 0..10 to 6..4; the ends have crossed and come back sorted
    // as 4..6.
    r.SetCoords(0, 0, 10, 10);
    EXPECT_EQ(r.Expand(-6), Box(4, 4, 6, 6));
    r.SetCoords(0, 0, 10, 10);
    // Each setter replaces one side and sorts again. With x in 0..10, X1 = 15 gives 10..15; X2 =
    // -3 then replaces the 15, not the 10, and gives -3..10. The second step depends on the state
    // left by the first.
    r.SetX1(15);
    EXPECT_EQ(r, Box(10, 0, 15, 10));
    r.SetX2(-3);
    EXPECT_EQ(r, Box(-3, 0, 10, 10));
    // The x midpoint of -3 and 10 is 3.5 and comes out as 3. Together with the limits test, where
    // -0.5 becomes -1, this fixes the rounding as downwards, not towards zero.
    EXPECT_EQ(r.Centre(), (KgeoPoint{3, 5}));
    KgeoPoint c[4];
    // The corner order is part of the contract: from (x1, y1) up to (x1, y2), across to (x2, y2),
    // and down to (x2, y1).
    Box(0, 0, 2, 3).Corners(c);
    EXPECT_EQ(c[0], (KgeoPoint{0, 0}));
    EXPECT_EQ(c[1], (KgeoPoint{0, 3}));
    EXPECT_EQ(c[2], (KgeoPoint{2, 3}));
    EXPECT_EQ(c[3], (KgeoPoint{2, 0}));
}

TEST_F(KgeoBoxTest, RecordContainmentAndUnion)
{
    const KgeoBoxRep r = Box(0, 0, 10, 10);
    // ContainsPoint allows one unit beyond a side, so x = 11 passes and 12 fails. The Encloses
    // methods are exact, with the border itself counted as inside.
    EXPECT_EQ(r.ContainsPoint({11, 5}), 1);
    EXPECT_EQ(r.ContainsPoint({12, 5}), 0);
    EXPECT_EQ(r.EnclosesPoint({11, 5}), 0);
    EXPECT_EQ(r.EnclosesPoint({10, 5}), 1);
    EXPECT_EQ(r.EnclosesBox(Box(1, 1, 10, 10)), 1);
    EXPECT_EQ(r.EnclosesBox(Box(1, 1, 11, 10)), 0);
    KgeoBoxRep g = r;
    g.IncludePoint({-5, 20});
    EXPECT_EQ(g, Box(-5, 0, 10, 20));
    g.Include(Box(0, -1, 30, 0));
    EXPECT_EQ(g, Box(-5, -1, 30, 20));
    // The union is the smallest box around both operands, so it also covers the gap between 10 and
    // 20 that belongs to neither.
    EXPECT_EQ(r | Box(20, 20, 30, 30), Box(0, 0, 30, 30));
    EXPECT_EQ(r.HasExtent(), 1);
    EXPECT_EQ(Box(3, 3, 3, 3).HasExtent(), 0);
}

TEST_F(KgeoBoxTest, RecordSaturatesAtTheLimits)
{
    KgeoBoxRep r;
    // Half of 10 is 5. INT32_MAX + 5 and INT32_MIN - 5 do not fit in 32 bits, so those sides stop
    // at the limit while the opposite sides still move by the full 5.
    EXPECT_EQ(r.SetByCentre({INT32_MAX, INT32_MIN}, 10, 10), Box(INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MIN + 5));
    r.SetCoords(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // The sum of the two limits is -1, and half of that rounds down to -1. A plain 32-bit width of
    // this box would overflow.
    EXPECT_EQ(r.Centre(), (KgeoPoint{-1, -1}));
    EXPECT_EQ(r.Expand(5), Box(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
}

TEST_F(KgeoBoxTest, DefaultAndSortingConstructors)
{
    const KgeoBox empty;
    EXPECT_EQ(empty.Rep(), Box(0, 0, 0, 0));
    EXPECT_EQ(KgeoBox(KgeoPoint{10, 0}, KgeoPoint{0, 10}).Rep(), Box(0, 0, 10, 10));
    EXPECT_EQ(KgeoBox(10, -5, KgeoPoint{0, 0}).Rep(), Box(0, 0, 10, -5));
    EXPECT_EQ(KgeoBox(KgeoPoint{0, 0}, 5, 5).Rep(), Box(-2, -2, 2, 2));
    EXPECT_EQ(KgeoBox(9, 8, 1, 2).Rep(), Box(1, 2, 9, 8));
}

TEST_F(KgeoBoxTest, FigureOperations)
{
    KgeoBox b(0, 0, 10, 10);
    // The box is moved by its centre: (5, 5) goes to (100, 100), which puts the sides at 95 and
    // 105.
    EXPECT_EQ(b.MoveTo({100, 100}), 1);
    EXPECT_EQ(b.Rep(), Box(95, 95, 105, 105));

    KgeoBox flat(0, 0, 10, 0);
    // A quarter turn takes (10, 0) to (0, 10), so positive angles run from the x axis towards the
    // y axis.
    flat.Rotate(std::numbers::pi / 2, {0, 0});
    EXPECT_EQ(flat.Rep(), Box(0, 0, 0, 10));

    KgeoBox m(0, 0, 10, 4);
    // MirrorX negates x offsets from the given point. The range 0..10 becomes 0..-10 and is stored
    // sorted as -10..0.
    m.MirrorX({0, 0});
    EXPECT_EQ(m.Rep(), Box(-10, 0, 0, 4));
    m.MirrorPoint({0, 0});
    EXPECT_EQ(m.Rep(), Box(0, -4, 10, 0));

    KgeoBox s(1, 1, 3, 3);
    s.Scale(-1.0, {0, 0});   // a negative factor does not re-sort
    EXPECT_EQ(s.Rep(), Box(-1, -1, -3, -3));

    KgeoAffine t;
    // The half turn sends the corners to (-1, -2) and (-3, -4). Transform sorts them again, where
    // Scale with a negative factor leaves them swapped.
    t.Rotate(std::numbers::pi);
    KgeoBox tb(1, 2, 3, 4);
    tb.Transform(t);
    EXPECT_EQ(tb.Rep(), Box(-3, -4, -1, -2));

    const KgeoBox q(0, 0, 10, 20);
    KgeoPoint ref{};
    EXPECT_EQ(*q.ReferencePoint(&ref), (KgeoPoint{5, 10}));
    EXPECT_DOUBLE_EQ(q.Area(), 200.0);
    EXPECT_EQ(q.Length(), 60);
    EXPECT_EQ(KgeoBox(INT32_MIN, 0, INT32_MAX, 0).Length(), INT32_MAX);   // saturates
    EXPECT_EQ(q.IsDegenerate(), 0);
    EXPECT_EQ(KgeoBox(3, 3, 3, 3).IsDegenerate(), 1);
    // Equality allows a difference of one unit on each coordinate: x1 = 1 and y2 = 21 still match
    // 0 and 20, but x1 = 2 does not.
    EXPECT_EQ(q.IsEqual(KgeoBox(1, 0, 10, 21)), 1);
    EXPECT_EQ(q.IsEqual(KgeoBox(2, 0, 10, 20)), 0);
    // The second argument limits how many points are read, so the outside point (30, 30) matters
    // only with a count of 2. An empty polyline counts as contained.
    const KgeoPoint poly[] = {{1, 1}, {30, 30}};
    EXPECT_EQ(q.ContainsPolyline(poly, 1), 1);
    EXPECT_EQ(q.ContainsPolyline(poly, 2), 0);
    EXPECT_EQ(q.ContainsPolyline(poly, 0), 1);
}

TEST_F(KgeoBoxTest, DistancesAndNearestPoints)
{
    const KgeoBox b(0, 0, 10, 10);
    struct Case { KgeoPoint p; int distance; KgeoPoint nearest; };
    // Outside a corner the distance is diagonal: (13, 14) exceeds (10, 10) by 3 and 4, giving 5.
    // An inside point has distance 0 and is its own nearest point.
    const Case cases[] = {
        {{13, 14}, 5, {10, 10}}, {{-3, 5}, 3, {0, 5}}, {{5, 5}, 0, {5, 5}}, {{5, -7}, 7, {5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.DistanceToPoint(c.p), c.distance) << c.p;
        KgeoPoint n{};
        EXPECT_EQ(b.NearestToPoint(c.p, &n), c.distance) << c.p;
        EXPECT_EQ(n, c.nearest) << c.p;
    }
    const KgeoPoint outside[] = {{20, 5}, {20, 20}};
    KgeoBoxRep pair;
    // The first corner of the pair lies on the box and the second on the polyline. All heights
    // from 5 to 10 tie at distance 10, so the result depends on the edge order.
    EXPECT_EQ(b.NearestToPolyline(outside, 2, &pair), 10);
    EXPECT_EQ(pair, Box(10, 10, 20, 10));   // the top edge comes before the right edge
    EXPECT_EQ(b.DistanceToPolyline(outside, 2), 10);
    const KgeoPoint crossing[] = {{-5, 5}, {20, 5}};
    EXPECT_EQ(b.NearestToPolyline(crossing, 2, &pair), 0);
    const KgeoPoint inside[] = {{5, 5}, {50, 50}};
    EXPECT_EQ(b.NearestToPolyline(inside, 2, &pair), 0);
    EXPECT_EQ(pair, Box(5, 5, 5, 5));
}

TEST_F(KgeoBoxTest, OverlapIntersectionAndOutcodes)
{
    const KgeoBox a(0, 0, 10, 10);
    const KgeoBox edge(10, 0, 20, 10);
    // Boxes that share only the side x = 10 do not overlap, yet their intersection is a valid box
    // of zero width and posts no status. One unit of gap is needed before Intersect posts
    // KgeoStatusBoxesApart.
    EXPECT_EQ(a.Overlaps(edge), 0);
    EXPECT_EQ(a.Intersect(edge).Rep(), Box(10, 0, 10, 10));
    EXPECT_EQ(Posted(), 0);
    a.Intersect(KgeoBox(11, 0, 20, 10));
    EXPECT_EQ(Code(), KgeoStatusBoxesApart);
    EXPECT_EQ(Severity(), 1);
    EXPECT_EQ((a & KgeoBox(5, 5, 20, 20)).Rep(), Box(5, 5, 10, 10));

    // Outcodes use the exact sides without the one-unit tolerance, so y = 11 is already outside.
    // Bit 1 marks y above the box and bit 8 marks x beyond its right side; a corner region
    // combines two bits.
    EXPECT_EQ(a.OutCode({5, 11}), 1);
    EXPECT_EQ(a.OutCode({-1, -1}), 2 | 4);
    EXPECT_EQ(a.OutCode({11, 5}), 8);
    EXPECT_EQ(a.BoxOutCode(KgeoBox(11, 11, 12, 12)), 8 | 1);
    EXPECT_EQ(a.BoxOutCode(KgeoBox(-5, -5, -1, -1)), 4 | 2);
    EXPECT_EQ(a.ContainsBox(KgeoBox(-1, 0, 11, 10)), 1);
    EXPECT_EQ(a.EnclosesBox(KgeoBox(-1, 0, 11, 10)), 0);
    EXPECT_EQ((a + KgeoPoint{5, 5}).Rep(), Box(5, 5, 15, 15));
    EXPECT_EQ((a - KgeoPoint{5, 5}).Rep(), Box(-5, -5, 5, 5));
    EXPECT_EQ((a | KgeoBox(20, 20, 30, 30)).Rep(), Box(0, 0, 30, 30));
    // The operator on figures is tolerant too: each side here differs by at most one unit.
    EXPECT_TRUE(a == KgeoBox(1, 1, 11, 9));
}

TEST_F(KgeoBoxTest, WidthHeightAnchors)
{
    struct Case { int anchor; KgeoBoxRep expected; };
    // Anchor 0 keeps the left side, 2 keeps the right side, and 1 keeps the centre: 5 - 2 = 3 and
    // 5 + 2 = 7.
    const Case widths[] = {{0, Box(0, 0, 4, 10)}, {2, Box(6, 0, 10, 10)}, {1, Box(3, 0, 7, 10)}};
    for (const Case& c : widths) {
        KgeoBox b(0, 0, 10, 10);
        b.SetWidth(4, c.anchor);
        EXPECT_EQ(b.Rep(), c.expected) << c.anchor;
    }
    // Heights use other anchor values than widths: 0 keeps y1, 8 keeps y2, and 4 keeps the centre.
    const Case heights[] = {{0, Box(0, 0, 10, 4)}, {8, Box(0, 6, 10, 10)}, {4, Box(0, 3, 10, 7)}};
    for (const Case& c : heights) {
        KgeoBox b(0, 0, 10, 10);
        b.SetHeight(4, c.anchor);
        EXPECT_EQ(b.Rep(), c.expected) << c.anchor;
    }
}

TEST_F(KgeoBoxTest, RotatedBoundingBox)
{
    const KgeoBox b(-10, -10, 10, 10);
    // The corners lie 14.14 from the origin and land on the axes after an eighth of a turn, so
    // each side rounds to 14.
    EXPECT_EQ(b.RotatedBoundingBox(std::numbers::pi / 4, {0, 0}).Rep(), Box(-14, -14, 14, 14));
    EXPECT_EQ(KgeoBox(0, 0, 10, 4).RotatedBoundingBox(std::numbers::pi / 2, {0, 0}).Rep(), Box(-4, 0, 0, 10));
}
