// The clearance comparison: the thin and reach rules with their tolerance bands, the fold of touching,
// compound walks (polygons, surfaces with windows, wide polylines with square ends) and the bounding-box
// fallback, and the agreement of a zero clearance with the touch tests.
#include <gtest/gtest.h>

#include <random>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_tolerance.h"
#include "relations/crossing/kpat_clearance.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "crossing_test_support.h"

namespace {

class KpatClearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KErrorStack::Clear();
        KgeoSetTolerance(1);
    }
    void TearDown() override { EXPECT_EQ(KErrorStack::Top(), -1) << "posted " << KErrorStack::CodeAt(0); }
};

constexpr int kCloser = KpatClearanceCloser;
constexpr int kEqual = KpatClearanceEqual;
constexpr int kFarther = KpatClearanceFarther;
constexpr int kTouching = KpatClearanceTouching;

TEST_F(KpatClearanceTest, PointAndSegmentBands)
{
    const KgeoLine segment({0, 0}, {100, 0});
    struct Case {
        KgeoPoint point;
        int clearance;
        int unfolded;
        int folded;
    };
    const Case cases[] = {
        {{50, 0}, 0, kEqual, kEqual},       {{50, 0}, 5, kTouching, kCloser}, {{50, 0}, 1, kTouching, kEqual},
        {{50, 10}, 12, kCloser, kCloser},   {{50, 10}, 11, kEqual, kEqual},   {{50, 10}, 10, kEqual, kEqual},
        {{50, 10}, 9, kEqual, kEqual},      {{50, 10}, 8, kFarther, kFarther}, {{50, 0}, -5, kTouching, kEqual},
        {{50, 10}, -5, kFarther, kFarther},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KpatClearancePointFigure(c.point, segment, c.clearance), c.unfolded) << c.point.y << " " << c.clearance;
        EXPECT_EQ(KpatCompareClearancePointLine(c.point, segment, c.clearance), c.folded) << c.point.y << " " << c.clearance;
    }
}

TEST_F(KpatClearanceTest, ReachOfCircles)
{
    const KgeoCircle circle({150, 0}, 100);
    const KgeoPoint p{0, 0};
    EXPECT_EQ(KpatClearancePointFigure(p, circle, 50), kEqual);
    EXPECT_EQ(KpatClearancePointFigure(p, circle, 60), kCloser);
    EXPECT_EQ(KpatClearancePointFigure(p, circle, 0), kFarther);
    const KgeoCircle near({50, 0}, 100);
    EXPECT_EQ(KpatClearancePointFigure(p, near, 0), kEqual);   // overlap with zero clearance is never closer
    const KgeoCircle centred({0, 0}, 100);
    EXPECT_EQ(KpatClearancePointFigure(p, centred, 0), kTouching);
    EXPECT_EQ(KpatFoldTouching(KpatClearancePointFigure(p, centred, 0), 0), kEqual);
    // A negative clearance against a reach figure: closer when the reach less |a| still exceeds the distance.
    EXPECT_EQ(KpatClearancePointFigure({0, 0}, KgeoCircle({50, 0}, 100), -20), kCloser);
}

TEST_F(KpatClearanceTest, WideArcAgainstSegment)
{
    // A uniform board arc of width 10 (reach 5) about (0, 0), radius 100, from (100, 0) to (0, 100).
    const KpatArc arc(KgeoArc({100, 0}, {0, 0}, {0, 100}, std::uint16_t{0}), 10, 10);
    EXPECT_EQ(KpatCompareClearanceWideArcLine(arc, KgeoLine({120, -50}, {120, 50}), 15), kEqual);
    EXPECT_EQ(KpatCompareClearanceWideArcLine(arc, KgeoLine({120, -50}, {120, 50}), 20), kCloser);
    EXPECT_EQ(KpatCompareClearanceWideArcLine(arc, KgeoLine({120, -50}, {120, 50}), 10), kFarther);
    EXPECT_EQ(KpatCompareClearanceWideArcLine(arc, KgeoLine({90, -50}, {110, 50}), 0), kEqual);
    EXPECT_EQ(KpatCompareClearanceWideArcLine(arc, KgeoLine({0, 0}, {10, 10}), 0), kFarther);
}

TEST_F(KpatClearanceTest, CompoundFigures)
{
    // A box wholly inside a board polygon, and a board polygon wholly inside a box: touching.
    const KgeoPoint square[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    const KpatPolygon polygon(square, 4);
    EXPECT_EQ(KpatClearanceBoxFigure(KgeoBox(400, 400, 600, 600), polygon, 10), kTouching);
    EXPECT_EQ(KpatCompareClearanceBoxFigure(KgeoBox(400, 400, 600, 600), polygon, 10), kCloser);
    EXPECT_EQ(KpatCompareClearanceBoxFigure(KgeoBox(400, 400, 600, 600), polygon, 0), kEqual);
    EXPECT_EQ(KpatCompareClearanceBoxFigure(KgeoBox(-100, -100, 1100, 1100), polygon, 10), kCloser);
    // A point in a window is compared with the window only; a point in the material is closer.
    KpatSurface surface(square, 4);
    const KgeoPoint hole[4] = {{200, 200}, {800, 200}, {800, 800}, {200, 800}};
    surface.AddNewWindow(hole, 4);
    EXPECT_EQ(KpatClearancePointFigure({500, 500}, surface, 350), kCloser);
    EXPECT_EQ(KpatClearancePointFigure({500, 500}, surface, 300), kEqual);
    EXPECT_EQ(KpatClearancePointFigure({500, 500}, surface, 299), kEqual);
    EXPECT_EQ(KpatClearancePointFigure({500, 500}, surface, 250), kFarther);
    EXPECT_EQ(KpatClearancePointFigure({100, 500}, surface, 50), kCloser);
    EXPECT_EQ(KpatClearancePointFigure({100, 500}, surface, 0), kEqual);
    EXPECT_EQ(KpatClearanceBoxFigure(KgeoBox(50, 50, 100, 100), surface, 50), kTouching);
}

TEST_F(KpatClearanceTest, SquareEndsAndFallback)
{
    const KgeoPoint points[2] = {{0, 0}, {100, 0}};
    KpatPolyline polyline(points, 2);
    polyline.SetWidth(20, -1);
    // Beside the end: round ends measure from (100, 0), square ends from the box (-10,-10)-(110,10).
    EXPECT_EQ(KpatClearancePointFigure({115, 15}, polyline, 8), kFarther);
    polyline.SetFlagNibble1(1);
    EXPECT_EQ(KpatClearancePointFigure({115, 15}, polyline, 8), kEqual);
    // A tangent arc is compared by its bounding box.
    const KpatTanArc corner({0, 0}, 50, {-200, 0}, {0, 200}, 0);
    KgeoBoxRep box;
    corner.BoundingBox(&box);
    EXPECT_EQ(KpatClearancePointFigure({box.x2 + 10, box.y1}, corner, 10), kEqual);
}

// With a zero clearance a relation other than farther means touching.
TEST_F(KpatClearanceTest, ZeroClearanceAgreesWithTouching)
{
    std::mt19937 random(208);
    std::uniform_int_distribution<int> offset(-2000, 2000);
    for (const int code : crossing_test::kSampleCodes) {
        if (code == 7 || code > 43)
            continue;
        const auto figure = crossing_test::SampleFigure(code, {0, 0}, 1000);
        for (int i = 0; i < 20; ++i) {
            const KgeoPoint p{offset(random), offset(random)};
            const bool touches = KpatTouchFigures(*figure, KgeoBox(p.x - 30, p.y - 30, p.x + 30, p.y + 30)) != 0;
            const int relation = KpatCompareClearanceBoxFigure(KgeoBox(p.x - 30, p.y - 30, p.x + 30, p.y + 30), *figure, 0);
            // Within a unit or two of the boundary the two tests may take the tolerance differently.
            const bool marginal = KpatTouchFigures(*figure, KgeoBox(p.x - 32, p.y - 32, p.x + 32, p.y + 32)) !=
                                  KpatTouchFigures(*figure, KgeoBox(p.x - 28, p.y - 28, p.x + 28, p.y + 28));
            if (!marginal) {
                EXPECT_EQ(relation != kFarther, touches) << code << " at " << p.x << "," << p.y;
            }
        }
    }
}

}  // namespace
