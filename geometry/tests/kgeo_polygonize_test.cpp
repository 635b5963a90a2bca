// Polygonising arcs and the precision switch of the horizontal and vertical line tests.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/k_arrays.h"
#include "foundation/k_config.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry_test_support.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

using KgeoPolygonizeTest = GeometryTest;

TEST_F(KgeoPolygonizeTest, StepsAndEnds)
{
    const KgeoArc quarter({1000, 0}, {0, 0}, {0, 1000}, 0);
    KPointArray points;
    const int n = quarter.Polygonize(points, kPi / 8, 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(points[0], (KgeoPoint{1000, 0}));
    EXPECT_EQ(points[2], (KgeoPoint{707, 707}));
    EXPECT_EQ(points[n - 1], (KgeoPoint{0, 1000}));

    // The step is capped at pi/4; with the even flag the steps divide the sweep evenly.
    EXPECT_EQ(quarter.Polygonize(points, 1.0, 0), 3);
    EXPECT_EQ(quarter.Polygonize(points, 0.5, 1), 5);   // pi/2 in 4 steps of pi/8
    EXPECT_EQ(points[4], (KgeoPoint{0, 1000}));

    KgeoArc cw = quarter;
    cw.Reverse();   // clockwise from (0, 1000) to (1000, 0)
    EXPECT_EQ(cw.Polygonize(points, kPi / 8, 1), 5);
    EXPECT_EQ(points[1], (KgeoPoint{383, 924}));
    EXPECT_EQ(points[4], (KgeoPoint{1000, 0}));

    const KgeoArc whole({0, 0}, 100, 0.0, 2 * kPi, 0);
    EXPECT_EQ(whole.Polygonize(points, kPi / 2, 1), 9);   // capped at pi/4
    EXPECT_EQ(points[4], (KgeoPoint{-100, 0}));
    EXPECT_EQ(points[8], points[0]);
    EXPECT_EQ(points.Count(), 9);

    const KgeoArc noDirection({0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(noDirection.Polygonize(points, 0.1, 0), -1);
    EXPECT_EQ(noDirection.PolygonizeByTolerance(points, 1, 0), -1);
}

TEST_F(KgeoPolygonizeTest, ByChordTolerance)
{
    const KgeoArc big({0, 0}, 1000, 0.0, kPi, 0);
    KPointArray points;
    const double step = 2 * std::acos(0.999);   // about 0.0894 radian
    const int expected = static_cast<int>(std::ceil(kPi / step - 1e-9)) + 1;
    EXPECT_EQ(big.PolygonizeByTolerance(points, 1, 1), expected);
    EXPECT_EQ(big.PolygonizeByTolerance(points, 0, 1), expected);   // 0: the integer tolerance
    const KgeoArc small({0, 0}, 10, 0.0, kPi, 0);
    EXPECT_EQ(small.PolygonizeByTolerance(points, 1, 1), 5);       // the pi/4 cap takes over
    // A hostile step does not flood memory.
    EXPECT_LE(big.Polygonize(points, 0.0, 0), (1 << 16) + 2);
    EXPECT_EQ(big.Polygonize(points, std::nan(""), 0), 5);
}

TEST_F(KgeoPolygonizeTest, HorizontalAndVerticalPrecisionSwitch)
{
    const KgeoLine almost({0, 0}, {10, 1});
    unsetenv("KHB_LINE_HORV_PRECISION");
    KResetConfigVarCache();
    KgeoForgetLinePrecisionSwitch();
    EXPECT_EQ(almost.IsHorizontal(), 0);
    EXPECT_EQ(almost.IsHorizontalOrVertical(), 0);
    EXPECT_EQ(KgeoLine({3, 0}, {3, 9}).IsHorizontalOrVertical(), 1);

    setenv("KHB_LINE_HORV_PRECISION", "1", 1);
    KResetConfigVarCache();
    EXPECT_EQ(almost.IsHorizontal(), 0);   // read once: still the first answer
    KgeoForgetLinePrecisionSwitch();
    EXPECT_EQ(almost.IsHorizontal(), 1);
    EXPECT_EQ(KgeoLine({0, 0}, {1, 10}).IsHorizontalOrVertical(), 1);
    unsetenv("KHB_LINE_HORV_PRECISION");
    KResetConfigVarCache();
    KgeoForgetLinePrecisionSwitch();
}
