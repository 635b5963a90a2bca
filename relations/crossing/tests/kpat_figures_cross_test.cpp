// The crossing test and the touch tests over every pair of kinds: each pair reaches a leaf that answers
// (overlapping samples cross and touch, samples far apart do neither, in both orders), the cells that fall
// back to bounding boxes are exactly those of the matrix, crossing implies touching, and figures that stand
// for each other agree. Then the rules the cells apply, case by case.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_tolerance.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_table.h"
#include "crossing_test_support.h"

namespace {

using crossing_test::kSampleCodes;
using crossing_test::SampleFigure;

class KpatFiguresCrossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KErrorStack::Clear();
        KgeoSetTolerance(1);
    }
    void TearDown() override { EXPECT_EQ(KErrorStack::Top(), -1) << "a relation posted " << KErrorStack::CodeAt(0); }
};

// Codes compared by their bounding boxes whatever the other figure (codes above 43 but the tangent arc).
bool BoxOnly(int code) { return code > 43 && code != KgeoTypePatTanArc; }

// The code a figure is measured as: a tangent arc as the board arc it draws.
int MeasuredCode(int code) { return code == KgeoTypePatTanArc ? KgeoTypePatArc : code; }

TEST_F(KpatFiguresCrossTest, EveryPairOfKindsAnswers)
{
    for (const int a : kSampleCodes) {
        for (const int b : kSampleCodes) {
            const auto fa = SampleFigure(a, {0, 0}, 1000);
            const auto near = SampleFigure(b, {0, 0}, 1000);
            const auto far = SampleFigure(b, {500000, 300000}, 1000);
            ASSERT_TRUE(fa && near && far) << a << " " << b;
            // A box-only cell never sees the zero-area box of a second dot (a first one's box is shrunk
            // by the tolerance, which turns it inside out into a box of 2 by 2).
            const bool dotInBoxes = BoxOnly(a) && b == 4;
            // The hairline sample tangent arc lies off the centre the near figures share.
            const bool offCentre = a == KgeoTypePatTanArc || b == KgeoTypePatTanArc;
            if (!offCentre) {
                EXPECT_EQ(KpatFiguresCross(*fa, *near), dotInBoxes ? 0 : 1) << "cross " << a << " " << b;
            }
            EXPECT_EQ(KpatFiguresCross(*fa, *far), 0) << "cross far " << a << " " << b;
            EXPECT_EQ(KpatFiguresCross(*far, *fa), 0) << "cross far " << b << " " << a;
            if (!BoxOnly(a) && !BoxOnly(b) && !offCentre) {
                EXPECT_EQ(KpatTouchFigures(*fa, *near), 1) << "touch " << a << " " << b;
            }
            EXPECT_EQ(KpatTouchFigures(*fa, *far), 0) << "touch far " << a << " " << b;
        }
    }
}

// A diagonal line-like figure and a small figure in a corner of its box: only the cells that compare
// bounding boxes report a crossing, in either order.
TEST_F(KpatFiguresCrossTest, OnlyBoundingBoxCellsSeeTheCorner)
{
    for (const int a : {1, 6, 8, 9, 17, 22, 25}) {
        // The arcs bulge to the right of x = -1000; the others run along the diagonal.
        const KgeoPoint inCorner = a == 1 || a == 17 ? KgeoPoint{-850, 600} : KgeoPoint{700, -700};
        for (const int b : kSampleCodes) {
            const auto diagonal = SampleFigure(a, {0, 0}, 1000);
            const auto corner = SampleFigure(b, inCorner, 60);
            ASSERT_TRUE(diagonal && corner);
            const bool boxes = KpatCrossCellOf(a, MeasuredCode(b)) == KpatCrossCell::kBB;
            EXPECT_EQ(KpatFiguresCross(*diagonal, *corner), boxes ? 1 : 0) << a << " " << b;
            const bool boxesSwapped = KpatCrossCellOf(MeasuredCode(b), a) == KpatCrossCell::kBB;
            EXPECT_EQ(KpatFiguresCross(*corner, *diagonal), boxesSwapped ? 1 : 0) << b << " " << a;
            if (!BoxOnly(b)) {
                EXPECT_EQ(KpatTouchFigures(*diagonal, *corner), 0) << "touch " << a << " " << b;
            }
        }
    }
}

TEST_F(KpatFiguresCrossTest, TouchTableIsComplete)
{
    for (int k = 0; k < static_cast<int>(KpatTouchKind::kCount); ++k) {
        for (int c = 0; c < static_cast<int>(KpatTouchColumn::kCount); ++c)
            EXPECT_NE(KpatTouchLeafOf(static_cast<KpatTouchKind>(k), static_cast<KpatTouchColumn>(c)), nullptr) << k << " " << c;
    }
}

// Random placements: a pair that crosses also touches, where the crossing does not compare bounding boxes
// (the BB cells, and the square thermal land taken as its box), which is coarser than any touch test;
// figures that stand for others agree.
TEST_F(KpatFiguresCrossTest, CrossingImpliesTouching)
{
    std::mt19937 random(20);
    std::uniform_int_distribution<int> offset(-2500, 2500);
    std::uniform_int_distribution<int> size(50, 1500);
    for (const int a : kSampleCodes) {
        for (const int b : kSampleCodes) {
            const KpatCrossCell cell = KpatCrossCellOf(MeasuredCode(a), MeasuredCode(b));
            const bool landBounds = (a == 36 || b == 36) &&
                                    (cell == KpatCrossCell::kBoundsA || cell == KpatCrossCell::kBoundsB);
            if (cell == KpatCrossCell::kBB || landBounds)
                continue;
            for (int i = 0; i < 6; ++i) {
                const auto fa = SampleFigure(a, {0, 0}, 1000);
                const auto fb = SampleFigure(b, {offset(random), offset(random)}, size(random));
                if (KpatFiguresCross(*fa, *fb)) {
                    EXPECT_EQ(KpatTouchFigures(*fa, *fb), 1) << a << " " << b << " #" << i;
                }
            }
        }
    }
}

TEST_F(KpatFiguresCrossTest, SubstitutesAgree)
{
    std::mt19937 random(21);
    std::uniform_int_distribution<int> offset(-2500, 2500);
    const KgeoRectangle rectangle({0, 0}, 2000, 1000, 0.3);
    KgeoPoint corners[4];
    rectangle.Corners(corners);
    const KgeoPolygon corner4(corners, 4);
    const KgeoOval oval({0, 0}, 500, 2000, 0.4);
    KgeoOblong oblong;
    ASSERT_TRUE(oval.ToOblong(&oblong));
    KpatRectangle board(rectangle);
    board.penWidth = 100;
    KpatSurface boardSurface;
    ASSERT_TRUE(board.ToSurface(boardSurface));
    const auto surface = SampleFigure(27, {0, 0}, 1000);
    const auto mesh = SampleFigure(43, {0, 0}, 1000);
    const KpatTanArc corner({0, 0}, 700, {-2000, 0}, {0, 2000}, 120);
    KpatArc drawn;
    drawn.SetFromTanArc(corner);
    const std::pair<const KgeoFigure*, const KgeoFigure*> pairs[] = {
        {&rectangle, &corner4}, {&oval, &oblong}, {&board, &boardSurface}, {surface.get(), mesh.get()}, {&corner, &drawn}};
    for (const int b : kSampleCodes) {
        if (BoxOnly(b))
            continue;
        for (int i = 0; i < 6; ++i) {
            const auto other = SampleFigure(b, {offset(random), offset(random)}, 600);
            for (const auto& [one, two] : pairs) {
                EXPECT_EQ(KpatTouchFigures(*one, *other), KpatTouchFigures(*two, *other)) << one->TypeCode() << " " << b;
                EXPECT_EQ(KpatTouchFigures(*other, *one), KpatTouchFigures(*other, *two)) << one->TypeCode() << " " << b;
                // The crossing agrees too where neither side is compared by its box alone.
                if (KpatCrossCellOf(MeasuredCode(one->TypeCode()), b) != KpatCrossCell::kBB &&
                    KpatCrossCellOf(two->TypeCode(), b) != KpatCrossCell::kBB && b != 36) {
                    EXPECT_EQ(KpatFiguresCross(*one, *other), KpatFiguresCross(*two, *other)) << one->TypeCode() << " " << b;
                }
            }
        }
    }
}

// Empty figures and outlines answer "none": no touch, no crossing, whatever the other figure.
TEST_F(KpatFiguresCrossTest, EmptyFigures)
{
    const KpatPolygon emptyPolygon;
    const KpatSurface emptySurface;
    const KpatPolyline emptyPolyline;
    const KgeoPolygon emptyPoints;
    const KgeoBox box(0, 0, 100, 100);
    for (const KgeoFigure* empty : std::initializer_list<const KgeoFigure*>{&emptyPolygon, &emptySurface, &emptyPolyline, &emptyPoints}) {
        EXPECT_EQ(KpatTouchFigures(*empty, box), 0) << empty->TypeCode();
        EXPECT_EQ(KpatTouchFigures(box, *empty), 0) << empty->TypeCode();
        EXPECT_EQ(KpatFiguresCross(*empty, box), 0) << empty->TypeCode();
        EXPECT_EQ(KpatFiguresCross(box, *empty), 0) << empty->TypeCode();
    }
}

TEST_F(KpatFiguresCrossTest, BoxesAndDots)
{
    const KgeoBox box(0, 0, 100, 100);
    struct Case {
        KgeoBox other;
        int crosses;
    };
    const Case cases[] = {{KgeoBox(100, 0, 200, 100), 0},   // shared edge
                          {KgeoBox(99, 0, 200, 100), 0},    // overlap of tol
                          {KgeoBox(98, 0, 200, 100), 1}};   // overlap of tol + 1
    for (const Case& c : cases)
        EXPECT_EQ(KpatFiguresCross(box, c.other), c.crosses) << c.other.x1;
    const KgeoDot onEdge({100, 50});
    const KgeoDot inside({99, 50});
    EXPECT_EQ(KpatFiguresCross(box, onEdge), 0);
    EXPECT_EQ(KpatFiguresCross(onEdge, box), 0);
    EXPECT_EQ(KpatFiguresCross(box, inside), 1);
    EXPECT_EQ(KpatFiguresCross(inside, box), 1);
}

TEST_F(KpatFiguresCrossTest, CirclesAndWidths)
{
    // Centre distance 299 = r1 + r2 - tol: no crossing; one unit closer: crossing.
    EXPECT_EQ(KpatFiguresCross(KgeoCircle({0, 0}, 100), KgeoCircle({299, 0}, 200)), 0);
    EXPECT_EQ(KpatFiguresCross(KgeoCircle({0, 0}, 100), KgeoCircle({298, 0}, 200)), 1);
    // A board line of width 4 is thin: it crosses what it touches (here 2 = 4 * 0.5 from its end). Of
    // width 5 it is wide and tested with width 1, so the same end crosses nothing.
    const KgeoLine across({10, -50}, {10, 50});
    EXPECT_EQ(KpatFiguresCross(KpatLine({0, 0}, {8, 0}, 4, 0), across), 1);
    EXPECT_EQ(KpatFiguresCross(KpatLine({0, 0}, {7, 0}, 4, 0), across), 0);
    EXPECT_EQ(KpatFiguresCross(KpatLine({0, 0}, {8, 0}, 5, 0), across), 0);
    EXPECT_EQ(KpatFiguresCross(KpatLine({0, 0}, {12, 0}, 5, 0), across), 1);
    // Board arcs: only the start width decides. Start width 3, end 9: thin, a segment 2 = (3 + 1) >> 1 off
    // the start touches and so crosses; start 9, end 3: wide, tested with widths 5 and 0 (the centre arc
    // alone), so the same segment does not cross.
    const KgeoArc quarter({100, 0}, {0, 0}, {0, 100}, std::uint16_t{0});
    const KgeoLine offStart({90, 0}, {98, 0});
    EXPECT_EQ(KpatFiguresCross(KpatArc(quarter, 3, 9), offStart), 1);
    EXPECT_EQ(KpatFiguresCross(KpatArc(quarter, 9, 3), offStart), 0);
}

// A thin oblong and a thin board line, arc, oblong or oval are both tested as they touch (found by the figure-pairs fuzz
// target: each rule sent the pair to the other's and back without end).
TEST_F(KpatFiguresCrossTest, ThinOblongAndThinBoardFigures)
{
    const KgeoOblong oblong({0, 0}, {100, 0}, 2);
    const KpatLine line({50, -50}, {50, 50}, 3, 0);
    const KpatArc arc(KgeoArc({80, 0}, {50, 0}, {50, 30}, std::uint16_t{0}), 3, 3);
    EXPECT_EQ(KpatFiguresCross(line, oblong), 1);
    EXPECT_EQ(KpatFiguresCross(oblong, line), 1);
    EXPECT_EQ(KpatFiguresCross(arc, oblong), 1);
    EXPECT_EQ(KpatFiguresCross(oblong, arc), 1);
    EXPECT_EQ(KpatFiguresCross(KpatLine({50, 10}, {50, 50}, 3, 0), oblong), 0);
    const KgeoOval oval({50, 0}, 2, 100, 0.0);
    EXPECT_EQ(KpatFiguresCross(KpatLine({50, -50}, {50, 50}, 3, 0), oval), 1);
    const KgeoOblong across({50, -50}, {50, 50}, 2);
    EXPECT_EQ(KpatFiguresCross(oblong, across), 1);
    EXPECT_EQ(KpatFiguresCross(across, oval), 1);
    EXPECT_EQ(KpatFiguresCross(oval, across), 1);
}

TEST_F(KpatFiguresCrossTest, DonutHoleAndRoundLandSpokes)
{
    const KgeoDonut donut({0, 0}, 100, 50);
    EXPECT_EQ(KpatFiguresCross(donut, KgeoCircle({0, 0}, 48)), 0);    // in the hole, touching its rim
    EXPECT_EQ(KpatFiguresCross(donut, KgeoCircle({0, 0}, 60)), 1);
    EXPECT_EQ(KpatFiguresCross(KgeoCircle({0, 0}, 48), donut), 0);
    // A round thermal land crosses only through its copper pieces (ring and spokes), not through the gaps
    // that its donut would cover.
    KpatThrmRndLand land;
    land.centre = {0, 0};
    land.radius = 1000;
    land.inner = 500;
    land.spokeAngle = 0;
    land.spokeCount = 4;
    land.spokeWidth = 200;
    const KgeoCircle inGap({750, 0}, 40);
    const KgeoCircle inCopper({530, 530}, 40);
    EXPECT_EQ(KpatFiguresCross(land, inCopper), 1);
    EXPECT_EQ(KpatFiguresCross(inCopper, land), 1);
    EXPECT_EQ(KpatTouchFigures(land, inGap), 0);
    EXPECT_EQ(KpatTouchFigures(inGap, land), 0);
    EXPECT_EQ(KpatFiguresCross(land, inGap), 0);
    EXPECT_EQ(KpatFiguresCross(inGap, land), 0);
}

TEST_F(KpatFiguresCrossTest, TanArcsAndFilletColumn)
{
    const KpatTanArc corner({0, 0}, 50, {-200, 0}, {0, 200}, 0);
    // Measured as the board arc it draws, not by its box: a box at the sharp corner, off the rounding
    // arc, is neither crossed nor touched; one over the arc is both, in either order.
    for (const auto& [box, meets] : {std::pair{KgeoBox(-3, -3, 3, 3), 0}, std::pair{KgeoBox(-30, 0, -10, 40), 1}}) {
        EXPECT_EQ(KpatFiguresCross(corner, box), meets);
        EXPECT_EQ(KpatFiguresCross(box, corner), meets);
        EXPECT_EQ(KpatTouchFigures(corner, box), meets);
        EXPECT_EQ(KpatTouchFigures(box, corner), meets);
    }
    // Legs that give no arc: the tangent arc meets nothing.
    const KpatTanArc straight({0, 0}, 50, {-200, 0}, {200, 0}, 0);
    EXPECT_EQ(KpatFiguresCross(straight, KgeoBox(-300, -300, 300, 300)), 0);
    EXPECT_EQ(KpatTouchFigures(KgeoBox(-300, -300, 300, 300), straight), 0);
    // A fillet as B goes through its outline even against a figure of the row headed "other".
    const auto fillet = SampleFigure(32, {0, 0}, 1000);
    const auto tan = SampleFigure(49, {5000, 0}, 100);
    EXPECT_EQ(KpatCrossCellOf(49, 32), KpatCrossCell::kBB);
    EXPECT_EQ(KpatCrossCellOf(41, 32), KpatCrossCell::kFilletB);
    EXPECT_EQ(KpatFiguresCross(*tan, *fillet), 0);
}

TEST_F(KpatFiguresCrossTest, HalfWidthRounding)
{
    // Touch tests: a board line of width 9 against a segment compares with 9 * 0.5 = 4.5; against a box,
    // with (9 + 1) >> 1 = 5.
    const KpatLine line({0, 0}, {100, 0}, 9, 0);
    EXPECT_EQ(KpatTouchFigures(line, KgeoLine({0, 5}, {100, 5})), 0);
    EXPECT_EQ(KpatTouchFigures(line, KgeoLine({0, 4}, {100, 4})), 1);
    EXPECT_EQ(KpatTouchFigures(line, KgeoBox(0, 5, 100, 20)), 1);
    EXPECT_EQ(KpatTouchFigures(line, KgeoBox(0, 6, 100, 20)), 0);
    // Two board lines of widths 4 and 6 touch at 5 ((4 + 6 + 1) >> 1), not at 6.
    EXPECT_EQ(KpatTouchFigures(KpatLine({0, 0}, {100, 0}, 4, 0), KpatLine({0, 5}, {100, 5}, 6, 0)), 1);
    EXPECT_EQ(KpatTouchFigures(KpatLine({0, 0}, {100, 0}, 4, 0), KpatLine({0, 6}, {100, 6}, 6, 0)), 0);
    // A uniform board arc of width 8 against a polyline 4 units from its centre line touches, 5 does not.
    const KpatArc arc(KgeoArc({100, 0}, {0, 0}, {-100, 0}, std::uint16_t{0}), 8, 8);
    const KgeoPoint near[2] = {{-20, 104}, {20, 104}};
    const KgeoPoint far[2] = {{-20, 105}, {20, 105}};
    EXPECT_EQ(KpatTouchFigures(arc, KgeoPolyline(near, 2)), 1);
    EXPECT_EQ(KpatTouchFigures(arc, KgeoPolyline(far, 2)), 0);
}

TEST_F(KpatFiguresCrossTest, SurfaceWindows)
{
    KgeoPoint outline[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    KpatSurface surface(outline, 4);
    const KgeoPoint hole[4] = {{200, 200}, {800, 200}, {800, 800}, {200, 800}};
    surface.AddNewWindow(hole, 4);
    const KgeoCircle inHole({500, 500}, 100);
    const KgeoCircle overEdge({250, 500}, 100);
    EXPECT_EQ(KpatTouchFigures(surface, inHole), 0);
    EXPECT_EQ(KpatFiguresCross(surface, inHole), 0);
    EXPECT_EQ(KpatFiguresCross(inHole, surface), 0);
    EXPECT_EQ(KpatTouchFigures(surface, overEdge), 1);
    EXPECT_EQ(KpatFiguresCross(surface, overEdge), 1);
    // A box sticking out of the surface's box: windows are not consulted.
    EXPECT_EQ(KpatFiguresCross(surface, KgeoBox(900, 900, 1100, 1100)), 1);
    // A degenerate board rectangle gives no surface and crosses nothing.
    KpatRectangle flat(KgeoRectangle({500, 500}, 0, 100, 0.0));
    EXPECT_EQ(KpatFiguresCross(flat, surface), 0);
    EXPECT_EQ(KpatFiguresCross(surface, flat), 0);
}

TEST_F(KpatFiguresCrossTest, PolylineSquareEnds)
{
    const KgeoPoint points[2] = {{0, 0}, {10, 0}};
    KpatPolyline polyline(points, 2);
    polyline.SetWidth(4, -1);
    const KgeoLine segment({12, 2}, {20, 10});
    EXPECT_EQ(KpatTouchFigures(polyline, segment), 0);   // 2.8 from the centre segment
    polyline.SetFlagNibble1(1);
    EXPECT_EQ(KpatTouchFigures(polyline, segment), 1);   // the element is its box (-2,-2)-(12,2)
    // A box that holds the start point touches at once.
    EXPECT_EQ(KpatTouchFigures(polyline, KgeoBox(-1, -1, 1, 1)), 1);
}

}  // namespace
