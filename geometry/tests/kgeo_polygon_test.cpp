// Point lists, polygons and polylines.
#include <numbers>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_status.h"
#include "geometry_test_support.h"

namespace {

// The same square in three forms: open, with the first point repeated at the end, and in the
// opposite direction. The answers must not depend on the form.
const KgeoPoint kSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const KgeoPoint kSquareClosed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const KgeoPoint kSquareClockwise[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

// A heap whose allocations can be refused, to reach the out-of-memory paths.
class RefusingList : public KgeoPolyPoints {
public:
    // The flag is static and so shared by every list of this class. A test that sets it has to
    // clear it again, or later allocations fail as well.
    static inline bool refuse = false;
    void* Alloc(std::size_t size) const override { return refuse ? nullptr : KgeoPolyPoints::Alloc(size); }
};

}  // namespace

using KgeoPolygonTest = GeometryTest;

TEST_F(KgeoPolygonTest, PointListStorage)
{
    KgeoPolyPoints list;
    // An index may be at most the current count, so 1 is refused on an empty list while 0 works as
    // an append.
    EXPECT_EQ(list.Insert({5, 5}, 1), 0);
    EXPECT_EQ(Code(), KgeoStatusBadInsertIndex);
    EXPECT_EQ(list.Insert({5, 5}, 0), 1);
    EXPECT_EQ(list.PointCount(), 1);
    EXPECT_EQ(list.Append({7, 7}), 1);
    EXPECT_EQ(list.Insert({6, 6}, 1), 1);
    EXPECT_EQ(*list.PointAt(1), (KgeoPoint{6, 6}));
    // The insertion at 1 moved (7, 7) up by one place.
    EXPECT_EQ(*list.PointAt(2), (KgeoPoint{7, 7}));
    EXPECT_EQ(list.Insert({0, 0}, -1), 0);

    KgeoPolyPoints copy(list);
    EXPECT_EQ(copy.EqualPoints(list), 1);
    KgeoPolyPoints small(kSquare, 2);
    small = list;                       // grows
    EXPECT_EQ(small.EqualPoints(list), 1);
    KgeoPolyPoints big(kSquare, 4);
    big = list;                         // reuses its array
    EXPECT_EQ(big.PointCount(), 3);
    EXPECT_EQ(big.IsEqual(list), 1);
    big.Release();
    EXPECT_EQ(big.PointCount(), 0);
    // A negative count gives an empty list.
    EXPECT_EQ(KgeoPolyPoints(-3).PointCount(), 0);

    RefusingList refusing;
    // The first point is added while memory is still granted, so that there is content which the
    // failed append could damage.
    refusing.Append({1, 1});
    RefusingList::refuse = true;
    KErrorStack::Clear();
    // Lack of memory answers -1, distinct from the 0 of a bad index.
    EXPECT_EQ(refusing.Append({2, 2}), -1);
    EXPECT_EQ(Code(), KgeoStatusNoMemory);
    EXPECT_EQ(Severity(), 4);
    EXPECT_EQ(refusing.PointCount(), 1);      // unchanged
    RefusingList::refuse = false;
}

TEST_F(KgeoPolygonTest, BoxesTransformsAndEquality)
{
    const KgeoPolygon p(kSquare, 4);
    KgeoBoxRep box;
    EXPECT_EQ(*p.BoundingBox(&box), Box(0, 0, 10, 10));
    KgeoPoint ref{};
    EXPECT_EQ(*p.ReferencePoint(&ref), (KgeoPoint{5, 5}));
    KgeoPolygon t = p;
    KgeoAffine move;
    move.Move({3, 4});
    t.Transform(move);
    EXPECT_EQ(*t.PointAt(2), (KgeoPoint{13, 14}));
    t.Rotate(std::numbers::pi, {0, 0});
    // A half turn about the origin negates both coordinates.
    EXPECT_EQ(*t.PointAt(2), (KgeoPoint{-13, -14}));
    const KgeoPolygon fromBox(KgeoBox(0, 0, 10, 10));
    // The corners of a box are listed with (0, 10) second, so this polygon runs clockwise, unlike
    // kSquare.
    EXPECT_EQ(*fromBox.PointAt(1), (KgeoPoint{0, 10}));
    EXPECT_EQ(p.IsEqual(KgeoPolygon(kSquare, 4)), 1);
    // The same points in a figure of another type are not equal.
    EXPECT_EQ(p.IsEqual(KgeoPolyline(kSquare, 4)), 0);
    // An empty polygon writes nothing, so a caller has to set the box beforehand or check the
    // count.
    KgeoBoxRep untouched = Box(1, 2, 3, 4);
    KgeoPolygon().BoundingBox(&untouched);
    EXPECT_EQ(untouched, Box(1, 2, 3, 4));
}

TEST_F(KgeoPolygonTest, AreaAndContainment)
{
    for (const KgeoPolygon& p : {KgeoPolygon(kSquare, 4), KgeoPolygon(kSquareClosed, 5), KgeoPolygon(kSquareClockwise, 4)}) {
        // The clockwise outline gives the same positive area, so the sign of the direction is
        // dropped.
        EXPECT_DOUBLE_EQ(p.Area(), 100.0);
        struct Case { KgeoPoint q; int inside; };
        // The border has a tolerance of one unit: (11, 5) is inside, (12, 5) is not. The point
        // (-3, 10) lies level with the top edge, where a count of crossings along the row meets
        // two vertices and an edge at once.
        const Case cases[] = {{{5, 5}, 1}, {{10, 5}, 1}, {{11, 5}, 1}, {{12, 5}, 0}, {{-5, 5}, 0},
                              {{5, -1}, 1}, {{5, 12}, 0}, {{0, 0}, 1}, {{-3, 10}, 0}};
        for (const Case& c : cases)
            EXPECT_EQ(p.ContainsPoint(c.q), c.inside) << c.q << " of " << p.PointCount();
    }
    const KgeoPoint triangle[] = {{0, 0}, {10, 0}, {5, 10}};
    const KgeoPolygon tri(triangle, 3);
    EXPECT_EQ(tri.ContainsPoint({5, 10}), 1);
    // The row through the point touches the outline only at the apex, which must not count as a
    // single crossing.
    EXPECT_EQ(tri.ContainsPoint({-5, 10}), 0);
    EXPECT_EQ(tri.ContainsPoint({5, 5}), 1);
    // The point lies on the extension of the bottom edge, past its end.
    EXPECT_EQ(tri.ContainsPoint({20, 0}), 0);
    // A concave outline: a row through two vertices.
    const KgeoPoint notch[] = {{0, 0}, {30, 0}, {30, 20}, {20, 10}, {10, 20}, {0, 20}};
    const KgeoPolygon n(notch, 6);
    // The point is in the open notch, above the vertex (20, 10) and within the bounding box.
    EXPECT_EQ(n.ContainsPoint({20, 18}), 0);
    EXPECT_EQ(n.ContainsPoint({15, 15}), 1);   // on the notch's edge
    EXPECT_EQ(n.ContainsPoint({5, 15}), 1);
    EXPECT_EQ(n.ContainsPoint({29, 15}), 1);
    // This row meets three vertices at the height of 20, and the next one passes through the
    // bottom of the notch.
    EXPECT_EQ(n.ContainsPoint({-5, 20}), 0);
    EXPECT_EQ(n.ContainsPoint({-5, 10}), 0);
    EXPECT_EQ(KgeoPolygon().ContainsPoint({0, 0}), 0);
    const KgeoPoint single[] = {{4, 4}};
    // One point has no area, but the tolerance around it still applies.
    EXPECT_EQ(KgeoPolygon(single, 1).ContainsPoint({4, 5}), 1);
    EXPECT_DOUBLE_EQ(KgeoPolygon().Area(), 0.0);
}

TEST_F(KgeoPolygonTest, ContainsPolyline)
{
    const KgeoPolygon p(kSquare, 4);
    const KgeoPoint inside[] = {{2, 2}, {8, 8}};
    const KgeoPoint leaving[] = {{2, 2}, {12, 8}};
    const KgeoPoint onEdge[] = {{0, 2}, {0, 8}};
    const KgeoPoint viaCorner[] = {{5, 5}, {10, 10}, {5, 8}};
    const KgeoPoint outside[] = {{-5, -5}, {-2, -8}};
    EXPECT_EQ(p.ContainsPolyline(inside, 2), 1);
    EXPECT_EQ(p.ContainsPolyline(leaving, 2), 0);
    // With a count of 1 only (2, 2) is looked at.
    EXPECT_EQ(p.ContainsPolyline(leaving, 1), 1);
    // Running along the border counts as inside, and so does touching a corner in the next check.
    EXPECT_EQ(p.ContainsPolyline(onEdge, 2), 1);
    EXPECT_EQ(p.ContainsPolyline(viaCorner, 3), 1);
    EXPECT_EQ(p.ContainsPolyline(outside, 2), 0);
    // The repeated first point adds an edge without length, which must not change the result.
    EXPECT_EQ(KgeoPolygon(kSquareClosed, 5).ContainsPolyline(inside, 2), 1);
    // The segment's line runs through the outline's first vertex, which only touches it: a diamond.
    const KgeoPoint diamond[] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    const KgeoPolygon d(diamond, 4);
    const KgeoPoint row[] = {{5, 10}, {15, 10}};
    EXPECT_EQ(d.ContainsPolyline(row, 2), 1);
    // The line x = 10 passes through two vertices, (10, 0) and (10, 20), but the segment stops
    // short of both.
    const KgeoPoint throughTip[] = {{10, 5}, {10, 15}};
    EXPECT_EQ(d.ContainsPolyline(throughTip, 2), 1);
    const KgeoPoint beyondTip[] = {{-5, 10}, {5, 10}};
    EXPECT_EQ(d.ContainsPolyline(beyondTip, 2), 0);
    // An outline vertex touching the segment's line from one side (the vertex (20, 10) of a triangle).
    const KgeoPoint wedge[] = {{20, 10}, {0, 0}, {0, 20}};
    const KgeoPolygon w(wedge, 3);
    const KgeoPoint alongTip[] = {{5, 10}, {10, 10}};
    EXPECT_EQ(w.ContainsPolyline(alongTip, 2), 1);
    // The segment leaves through the tip itself and ends five units beyond it.
    const KgeoPoint pastTip[] = {{5, 10}, {25, 10}};
    EXPECT_EQ(w.ContainsPolyline(pastTip, 2), 0);
    // The line of the segment only touches the outline at its first vertex, the bottom tip (10, 0): both
    // ends lie outside (counting that vertex once would make them inside).
    const KgeoPoint standing[] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    const KgeoPolygon s(standing, 4);
    const KgeoPoint underTip[] = {{4, 0}, {7, 0}};
    EXPECT_EQ(s.ContainsPolyline(underTip, 2), 0);
    EXPECT_EQ(s.ContainsPoint({4, 0}), 0);
}

TEST_F(KgeoPolygonTest, NearestPoints)
{
    const KgeoPolygon p(kSquare, 4);
    KgeoPoint n{};
    EXPECT_EQ(p.NearestToPoint({5, 5}, &n), 0);
    EXPECT_EQ(n, (KgeoPoint{5, 5}));
    EXPECT_EQ(p.NearestToPoint({5, 20}, &n), 10);
    EXPECT_EQ(n, (KgeoPoint{5, 10}));
    // The nearest point is the corner (0, 0), with legs 3 and 4.
    EXPECT_EQ(p.NearestToPoint({-3, -4}, &n), 5);
    EXPECT_EQ(n, (KgeoPoint{0, 0}));
    EXPECT_EQ(p.DistanceToPoint({20, 5}), 10);
    KgeoPoint unchanged{9, 9};
    // Without edges there is no distance: the fixed answer KgeoNoDistance is returned and the
    // output point stays as it was.
    EXPECT_EQ(KgeoPolygon().NearestToPoint({0, 0}, &unchanged), KgeoNoDistance);
    EXPECT_EQ(unchanged, (KgeoPoint{9, 9}));

    const KgeoPoint line[] = {{20, 0}, {20, 20}};
    KgeoBoxRep pair;
    EXPECT_EQ(p.NearestToPolyline(line, 2, &pair), 10);
    EXPECT_EQ(p.DistanceToPolyline(line, 2), 10);
    const KgeoPoint in[] = {{1, 1}, {30, 30}};
    EXPECT_EQ(p.NearestToPolyline(in, 2, &pair), 0);
    // The first point already lies inside, so it serves as both halves of the pair.
    EXPECT_EQ(pair, Box(1, 1, 1, 1));
}

TEST_F(KgeoPolygonTest, Polyline)
{
    const KgeoPolyline l(kSquare, 4);   // open: no edge from (0, 10) back to (0, 0)
    KgeoPoint n{};
    EXPECT_EQ(l.NearestToPoint({-5, 5}, &n), 7);   // the closed outline would answer 5
    // The corners (0, 0) and (0, 10) are equally far, sqrt(50) or about 7.07. The earlier one is
    // the answer.
    EXPECT_EQ(n, (KgeoPoint{0, 0}));
    // A polyline has no interior, so the centre of the square is 5 from the nearest edge, where
    // the polygon answers 0.
    EXPECT_EQ(l.NearestToPoint({5, 5}, &n), 5);
    EXPECT_EQ(l.DistanceToPoint({10, 5}), 0);
    const KgeoPoint one[] = {{1, 1}};
    n = {7, 7};
    // A single point forms no segment, so there is nothing to measure and the point n keeps its
    // value.
    EXPECT_EQ(KgeoPolyline(one, 1).NearestToPoint({0, 0}, &n), KgeoNoDistance);
    EXPECT_EQ(n, (KgeoPoint{7, 7}));
    const KgeoPoint cross[] = {{5, -5}, {5, 5}};
    KgeoBoxRep pair;
    EXPECT_EQ(l.NearestToPolyline(cross, 2, &pair), 0);
    EXPECT_EQ(pair, Box(5, 0, 5, 0));
    EXPECT_EQ(l.DistanceToPolyline(cross, 2), 0);
    EXPECT_EQ(l.Area(), 0.0);
    EXPECT_EQ(l.ContainsPoint({5, 5}), 0);
    EXPECT_EQ(l.TypeCode(), KgeoTypePolyline);
}
