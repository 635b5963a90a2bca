// Worked cases of the proximity relations: the half-width rules, the pinned distances of boxes and arcs,
// the answers that must stay sound where a computation could fail, bad input and hostile coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "proximity_test_support.h"

namespace {

// A board arc about (0, 0) of radius 100 over the upper half, of equal widths w.
KpatArc UpperHalf(int w)
{
    return KpatArc(KgeoArc({0, 0}, 100, 0.0, 3.141592653589793, 0), w, w);
}

TEST(ProximityCases, HalfWidthRulesOfBoardArcs)
{
    // A box 10 units above the centre line (radius 100): width 5 takes (5 + 1) >> 1 = 3 off, width 4 takes 2.
    const KgeoBox box(-5, 110, 5, 120);
    KgeoPointPair pair{};
    EXPECT_EQ(KpatNearestPoints(box, UpperHalf(5), &pair), 7);
    EXPECT_EQ(pair.Second().y, 103);
    EXPECT_EQ(KpatNearestPoints(box, UpperHalf(4), &pair), 8);
    // A dot at the same distance is measured by the board arc's own operation, w / 2 truncated (2 of 5).
    EXPECT_EQ(KpatNearestPoints(KgeoDot({0, 110}), UpperHalf(5), &pair), 8);
    // A box reaching into the band: 0, both points the box's point.
    EXPECT_EQ(KpatNearestPoints(KgeoBox(-5, 102, 5, 120), UpperHalf(5), &pair), 0);
    EXPECT_EQ(pair.First(), pair.Second());
    EXPECT_EQ(pair.First().y, 102);
}

TEST(ProximityCases, BoxAndArcDistances)
{
    struct Case {
        KgeoBox p, q;
        int d;
    } cases[] = {
        {KgeoBox(0, 0, 10, 10), KgeoBox(13, 14, 20, 20), 5},
        {KgeoBox(0, 0, 10, 10), KgeoBox(15, 5, 20, 20), 5},
        {KgeoBox(0, 0, 10, 10), KgeoBox(10, 10, 20, 20), 0},
        {KgeoBox(0, 0, 10, 10), KgeoBox(11, 11, 20, 20), 1},
        {KgeoBox(0, 0, 10, 10), KgeoBox(11, 12, 20, 20), 2},
        {KgeoBox(0, 0, 10, 10), KgeoBox(12, 13, 20, 20), 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KpatDistanceBoxBox(c.p, c.q), c.d);
        EXPECT_EQ(KpatFigureDistance(c.p, c.q), c.d);
    }
    // Two arcs of radius 10 facing each other across 30 units; the nearest points on the centre line.
    const KgeoArc right({0, 0}, 10, -1.5707963267948966, 1.5707963267948966, 0);
    const KgeoArc left({50, 0}, 10, 1.5707963267948966, 4.71238898038469, 0);
    KgeoPointPair pair{};
    EXPECT_EQ(KpatNearestPoints(right, left, &pair), 30);
    EXPECT_EQ(pair, (KgeoPointPair{10, 0, 40, 0}));
    EXPECT_EQ(KpatFigureDistance(right, left), 30);
    // Same centre: a full circle of radius 10 and an arc of radius 4 are 6 apart.
    EXPECT_EQ(KpatFigureDistance(KgeoArc({0, 0}, 10, 0.0, 6.283185307179586, 2), KgeoArc({0, 0}, 4, 0.0, 1.0, 0)), 6);
}

// A board arc lying wholly inside a plain polygon touches it (distance 0), as every other
// polygon leaf answers; the polygon's edges alone would answer the gap to the nearest edge.
TEST(ProximityCases, BoardArcInsideAPolygonIsAtDistanceZero)
{
    const KgeoPoint square[4] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
    const KgeoPolygon polygon(square, 4);
    KgeoPointPair pair{};
    EXPECT_EQ(KpatNearestPoints(polygon, UpperHalf(6), &pair), 0);
    EXPECT_EQ(KpatFigureDistance(polygon, UpperHalf(6)), 0);
    EXPECT_EQ(KpatFigureContains(polygon, UpperHalf(6)), 1);
}

// Relations answer by their result; the status numbers that the geometry helpers post on the
// way (no crossing, null vector) do not reach the error stack.
TEST(ProximityCases, RelationsPostNothing)
{
    KErrorStack::Clear();
    KErrorStack::Push(1234, 2);
    const KgeoPoint outline[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const KpatPolygon polygon(outline, 4);
    const KgeoPoint chain[3] = {{100, 100}, {900, 900}, {100, 900}};
    EXPECT_EQ(KpatFigureContains(polygon, KgeoPolyline(chain, 3)), 1);
    EXPECT_EQ(KpatFigureContains(KgeoCircle({0, 0}, 100), KpatLine({0, 0}, {0, 0}, 0, 0)), 1);
    KgeoPointPair pair{};
    KpatNearestPoints(KpatLine({0, 0}, {0, 0}, 0, 0), polygon, &pair);
    EXPECT_EQ(KErrorStack::Top(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), 1234);
    KErrorStack::Clear();
}

TEST(ProximityCases, EmptyFiguresAnswerNone)
{
    const KgeoPolygon emptyPolygon;
    const KgeoPolyline emptyPolyline;
    const KpatPolygon emptyBoard;
    const KpatPolyline emptyTrack;
    const KgeoBox box(0, 0, 10, 10);
    KpatThrmRndLand noSpokes;
    noSpokes.radius = 100;
    noSpokes.inner = 50;
    noSpokes.spokeCount = 0;
    const KgeoFigure* empties[] = {&emptyPolygon, &emptyPolyline, &emptyBoard, &emptyTrack, &noSpokes};
    for (const KgeoFigure* e : empties) {
        KgeoPointPair pair{1, 2, 3, 4};
        const int d = KpatNearestPoints(box, *e, &pair);
        EXPECT_TRUE(d == KgeoNoDistance || d == -1) << d;
        EXPECT_EQ(pair, (KgeoPointPair{1, 2, 3, 4}));
        EXPECT_EQ(KpatFigureContains(box, *e) + KpatFigureContains(*e, box), 0);
    }
    // An oval without a centre line (wider than high) has no oblong to measure.
    KgeoPointPair pair{1, 2, 3, 4};
    EXPECT_EQ(KpatNearestPoints(KgeoOval({0, 0}, 100, 50, 0.0), box, &pair), KgeoNoDistance);
    EXPECT_EQ(pair, (KgeoPointPair{1, 2, 3, 4}));
    EXPECT_EQ(KpatFigureDistance(KgeoOval({0, 0}, 100, 50, 0.0), box), KgeoNoDistance);
}

// A circle of radius 0 is its centre: measured from either side, it lies as far from a figure as that point
// does, and its nearest point is the centre.
TEST(ProximityCases, ACircleOfRadiusZeroIsItsCentre)
{
    const KgeoCircle point({0, 0}, 0);
    const KgeoCircle circle({200, 10}, 50);
    const KgeoOblong oblong({30, 0}, {100, 0}, 20);
    const KpatLine line({30, 0}, {100, 0}, 20, 0);
    const KgeoBox box(40, -5, 60, 5);
    for (const KgeoFigure* f : std::initializer_list<const KgeoFigure*>{&circle, &oblong, &line, &box}) {
        SCOPED_TRACE(f->TypeCode());
        const int expected = KpatFigureDistance(KgeoDot({0, 0}), *f);
        ASSERT_GT(expected, 0);
        KgeoPointPair pair{};
        EXPECT_EQ(KpatNearestPoints(point, *f, &pair), expected);
        EXPECT_EQ(pair.First(), (KgeoPoint{0, 0}));
        EXPECT_NEAR(KgeoDistance(pair.First(), pair.Second()), expected, 1.0);
        EXPECT_EQ(KpatFigureDistance(point, *f), expected);
        EXPECT_EQ(KpatFigureDistance(*f, point), expected);
    }
}

// A board polyline contains what one surface of its drawn outline holds: square ends reach half the width
// beyond a horizontal element's end, round ones do not cover that box's corners; a self-crossing track
// holds what lies across its crossing; a hairline has no outline and holds nothing.
TEST(ProximityCases, BoardPolylineHoldsWhatItsOutlineHolds)
{
    const KgeoPoint flat[2] = {{0, 0}, {1000, 0}};
    KpatPolyline track(flat, 2);
    track.SetWidth(100, -1);
    const KgeoBox beyondStart(-45, -45, -5, 45);
    EXPECT_EQ(KpatFigureContains(track, beyondStart), 0);
    track.SetFlagNibble1(1);
    EXPECT_EQ(KpatFigureContains(track, beyondStart), 1);
    EXPECT_EQ(KpatFigureContains(track, KgeoBox(-55, -45, -5, 45)), 0);

    const KgeoPoint loop[4] = {{0, 0}, {1000, 0}, {500, -500}, {500, 500}};
    KpatPolyline crossing(loop, 4);
    crossing.SetWidth(100, -1);
    EXPECT_EQ(KpatFigureContains(crossing, KgeoBox(460, -40, 540, 40)), 1);
    EXPECT_EQ(KpatFigureContains(crossing, KgeoLine({100, 0}, {900, 0})), 1);

    KpatPolyline hairline(flat, 2);
    EXPECT_EQ(KpatFigureContains(hairline, KgeoLine({100, 0}, {900, 0})), 0);
    EXPECT_EQ(KpatFigureContains(hairline, KgeoDot({500, 0})), 0);
}

// Coordinates at the 32-bit limits: every relation answers without undefined behaviour (the sanitizers
// of the test build watch), and the sentinel 0x7fffffff of "no point" never enters arithmetic.
TEST(ProximityCases, HostileCoordinatesAreAnsweredWithoutOverflow)
{
    using namespace proximity_test;
    const int edges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    Maker maker(3);
    for (int x : edges) {
        for (int y : edges) {
            for (int kind = 0; kind < kKindCount; ++kind) {
                const auto f = maker.Make(kind, {x / 2, y / 2}, 1000);
                const KgeoBox far(x, y, x, y);
                const KgeoDot dot({x, y});
                KgeoPointPair pair{};
                KpatNearestPoints(*f, far, &pair);
                KpatNearestPoints(dot, *f, &pair);
                KpatFigureDistance(*f, dot);
                KpatFigureContains(*f, far);
                KpatFigureContains(far, *f);
            }
        }
    }
    const KgeoCircle huge({0, 0}, INT_MAX);
    const KgeoDonut ring({INT_MAX, INT_MIN}, INT_MAX, INT_MAX - 1);
    KgeoPointPair pair{};
    EXPECT_GE(KpatNearestPoints(huge, ring, &pair), 0);
    EXPECT_GE(KpatFigureDistance(KgeoArc({INT_MAX, INT_MAX}, INT_MAX, 0.0, 3.0, 0), KgeoArc({INT_MIN, INT_MIN}, INT_MAX, 0.0, 3.0, 1)), 0);
}

}  // namespace
