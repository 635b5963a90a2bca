// Invariants that tie the proximity relations together, over random figures of every kind (a small sweep
// by default; HBV_PROXIMITY_SWEEP=n runs n rounds):
//   - the distance equals the nearest-points distance within 2 units (exactly where it measures through the
//     nearest points), and swapped arguments give the same distance (exactly through a mirror cell; within
//     2 units for two board polygons or surfaces, whose walks round each element's distance on its own);
//   - the two nearest points lie at the answered distance (within 2 units) and each within 2 units of
//     its own figure (a unit for the grid, a unit for the two half-width rules of board arcs);
//   - substitutes agree with what they stand for;
//   - containment implies distance 0, and distance 0 implies touch (for even widths: the two relations
//     halve odd widths differently).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_numeric.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "proximity_test_support.h"

namespace {

using namespace proximity_test;

int Rounds(int defaultRounds)
{
    const char* v = std::getenv("HBV_PROXIMITY_SWEEP");
    return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : defaultRounds;
}

// The nearest-point kinds (every supported kind, substitutes and mesh planes included).
const int kNearKinds[] = {kArc, kBox, kCircle, kDot, kDonut, kLine, kOblong, kPolyline, kPolygon, kRectangle, kOval,
                          kPatArc, kTaperedArc, kPatLine, kPatPolyline, kPatPolygon, kPenPolygon, kSurface,
                          kPatRectangle, kSquareHole, kThrmRndLand, kThrmSqrLand, kMeshPlane, kTanArc};

// The distance of a point to a figure as the proximity measures it.
int PointDistance(const KgeoPoint& p, const KgeoFigure& f)
{
    return KpatFigureDistance(KgeoDot(p), f);
}

TEST(ProximityInvariants, NearestPointsAndDistanceAgree)
{
    Maker maker(7);
    const int rounds = Rounds(2);
    for (int round = 0; round < rounds; ++round) {
        for (int ka : kNearKinds) {
            for (int kb : kNearKinds) {
                SCOPED_TRACE(testing::Message() << "round " << round << ": " << KindName(ka) << " x " << KindName(kb));
                const int reach = maker.Uniform(0, 4000);
                const auto a = maker.Make(ka, {0, 0}, 1500);
                const auto b = maker.Make(kb, {reach, maker.Uniform(-2000, 2000)}, 1500);
                KgeoPointPair pair{};
                const int d = KpatNearestPoints(*a, *b, &pair);
                ASSERT_GE(d, 0);
                ASSERT_NE(d, KgeoNoDistance);
                KgeoPointPair swapped{};
                EXPECT_NEAR(KpatNearestPoints(*b, *a, &swapped), d, 2);
                EXPECT_NEAR(KgeoDistance(pair.First(), pair.Second()), d, 2.0);
                // Within 2 units: a point rounded onto the grid lies within a unit of its figure, and a board arc
                // places its points by (w + 1) >> 1 but measures itself by w / 2 truncated (a unit apart for odd
                // widths).
                EXPECT_LE(PointDistance(pair.First(), *a), 2);
                EXPECT_LE(PointDistance(pair.Second(), *b), 2);
                // Two board polygons or surfaces are measured by a walk over one figure's elements against the
                // other, each element's distance rounded on its own: the two orders agree within 2 units.
                const int distance = KpatFigureDistance(*a, *b);
                EXPECT_NEAR(distance, d, 2);
                EXPECT_NEAR(distance, KpatFigureDistance(*b, *a), 2);
            }
        }
    }
}

// Widths are even here: the distance takes (w + 1) >> 1 off a width and the touch tests w / 2, which
// differ by half a unit for odd widths.
TEST(ProximityInvariants, ContainsImpliesDistanceZeroImpliesTouch)
{
    Maker maker(11);
    maker.evenWidths = true;
    const int rounds = Rounds(2);
    int contained = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int ka : kNearKinds) {
            for (int kb : kNearKinds) {
                SCOPED_TRACE(testing::Message() << "round " << round << ": " << KindName(ka) << " x " << KindName(kb));
                const auto a = maker.Make(ka, {0, 0}, 3000);
                const auto b = maker.Make(kb, {maker.Uniform(-600, 600), maker.Uniform(-600, 600)}, 400);
                const int d = KpatFigureDistance(*a, *b);
                if (KpatFigureContains(*a, *b)) {
                    ++contained;
                    EXPECT_EQ(d, 0);
                }
                if (d == 0) {
                    EXPECT_EQ(KpatTouchFigures(*a, *b), 1);
                }
            }
        }
    }
    EXPECT_GT(contained, 0);
}

// A board polygon drawn with a pen touches what reaches into its pen band, as the distance says: figures
// of several kinds 10 units outside a square, against the square without pen, then with pen 26 (a band
// of 13), in both orders.
TEST(ProximityInvariants, PenBandTouchesAsTheDistanceSays)
{
    const KgeoPoint square[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    KpatPolygon polygon(square, 4);
    const KpatArc arc(KgeoArc({500, 1410}, 400, 3.6, 5.8, 0), 0, 0);
    const KpatTanArc corner({963, 963}, 150, {963, 1600}, {1600, 963}, 0);
    const KgeoLine line({-10, -500}, {-10, 1500});
    const KgeoBox box(1010, 200, 1500, 300);
    const KgeoCircle circle({500, -110}, 100);
    const KpatLine wide({500, -60}, {500, -500}, 100, 0);
    for (const KgeoFigure* other : std::initializer_list<const KgeoFigure*>{&arc, &corner, &line, &box, &circle, &wide}) {
        SCOPED_TRACE(other->TypeCode());
        polygon.penWidth = 0;
        ASSERT_GT(KpatFigureDistance(polygon, *other), 0);
        EXPECT_EQ(KpatTouchFigures(polygon, *other), 0);
        polygon.penWidth = 26;
        ASSERT_EQ(KpatFigureDistance(polygon, *other), 0);
        EXPECT_EQ(KpatTouchFigures(polygon, *other), 1);
        EXPECT_EQ(KpatTouchFigures(*other, polygon), 1);
    }
}

// Scaling by -1 about the origin turns a figure half a turn: it then answers its box, length and every
// relation as the figure turned by a rotation does (sizes stay positive; an arc keeps a signed radius).
TEST(ProximityInvariants, HalfTurnByNegativeScaleMeasuresAsTheTurnedFigure)
{
    Maker maker(13);
    for (int kind : {kArc, kCircle, kDonut, kOblong, kRectangle, kOval, kPatArc, kPatLine}) {
        SCOPED_TRACE(KindName(kind));
        const auto figure = maker.Make(kind, {400, 300}, 1500);
        const auto scaled = std::unique_ptr<KgeoFigure>(figure->Clone());
        const auto turned = std::unique_ptr<KgeoFigure>(figure->Clone());
        scaled->Scale(-1.0, {0, 0});
        turned->Rotate(3.141592653589793, {0, 0});
        KgeoBoxRep a, b;
        scaled->BoundingBox(&a);
        turned->BoundingBox(&b);
        EXPECT_LE(a.x1, a.x2);
        EXPECT_LE(a.y1, a.y2);
        EXPECT_NEAR(a.x1, b.x1, 1);
        EXPECT_NEAR(a.y2, b.y2, 1);
        EXPECT_NEAR(scaled->Length(), turned->Length(), 1);
        EXPECT_GE(scaled->Length(), 0);
        EXPECT_NEAR(scaled->Area(), turned->Area(), 1e-6 * std::fabs(turned->Area()) + 1);
        for (int i = 0; i < 4; ++i) {
            const auto other = maker.Make(kCircle, {maker.Uniform(-3000, 3000), maker.Uniform(-3000, 3000)}, 300);
            EXPECT_NEAR(KpatFigureDistance(*scaled, *other), KpatFigureDistance(*turned, *other), 1);
            EXPECT_EQ(KpatTouchFigures(*scaled, *other), KpatTouchFigures(*turned, *other));
        }
    }
}

// A substitute gives what the figure it stands for gives, against every kind.
TEST(ProximityInvariants, SubstitutesAgree)
{
    Maker maker(5);
    for (int kb : kNearKinds) {
        SCOPED_TRACE(KindName(kb));
        const auto other = maker.Make(kb, {maker.Uniform(-3000, 3000), 2500}, 1500);
        const KgeoRectangle rectangle({0, 0}, 800, 500, 0.3);
        KgeoPoint corners[4];
        rectangle.Corners(corners);
        const KgeoPolygon four(corners, 4);
        const KgeoOval oval({0, 0}, 300, 900, 1.1);
        KgeoOblong oblong;
        ASSERT_EQ(oval.ToOblong(&oblong), 1);
        KpatRectangle board(KgeoRectangle({0, 0}, 900, 600, 0.2));
        board.penWidth = 40;
        KpatSurface surface;
        ASSERT_EQ(board.ToSurface(surface), 1);
        const KpatTanArc corner({0, 0}, 300, {1000, 0}, {200, 1000}, 30);
        KpatArc arc;
        arc.SetFromTanArc(corner);
        KpatMeshPlane plane(surface, KpatMeshGrid{});
        const std::pair<const KgeoFigure*, const KgeoFigure*> pairs[] = {
            {&rectangle, &four}, {&oval, &oblong}, {&board, &surface}, {&corner, &arc}, {&plane, &surface}};
        for (const auto& [figure, substitute] : pairs) {
            KgeoPointPair p1{}, p2{}, q1{}, q2{};
            EXPECT_EQ(KpatNearestPoints(*figure, *other, &p1), KpatNearestPoints(*substitute, *other, &p2));
            EXPECT_EQ(p1, p2);
            EXPECT_EQ(KpatNearestPoints(*other, *figure, &q1), KpatNearestPoints(*other, *substitute, &q2));
            EXPECT_EQ(q1, q2);
            EXPECT_EQ(KpatFigureDistance(*figure, *other), KpatFigureDistance(*substitute, *other));
        }
    }
}

}  // namespace
