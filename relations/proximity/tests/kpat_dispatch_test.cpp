// The dispatch tables of the proximity relations: every cell of the 17 x 17 nearest-points table and of
// the 24 x 24 distance table holds the rule the design gives it (the grids below are copied from the
// design, not from the code), mirror cells never point at mirror cells, and every pair of kinds reaches
// its cell through the top entries, in both argument orders where the cell is a mirror.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/kgeo_figure.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "proximity_test_support.h"

namespace {

using namespace proximity_test;

// Rows A, columns B: Arc Box Circle Dot Donut Line Oblong Pl Pg PatArc PatLine PPl PPg PSf SqH TRd TSq.
const char* const kNearestGrid[KpatNearKindCount][KpatNearKindCount] = {
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "x", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "W", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "W", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "S1", "S5", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "W", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "S2", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "W", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "S3", "L", "P", "P", "P", "H", "N", "N"},
    {"G", "G", "G", "G", "G", "G", "G", "G", "G", "S4", "L", "P", "P", "P", "H", "N", "N"},
    {"S7", "x", "x", "x", "x", "x", "x", "x", "x", "S11", "S8", "P", "P", "P", "S9", "S10", "S10"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "S6", "P", "P", "P", "H", "N", "N"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "P", "x", "x", "x", "x"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "x", "x", "x", "x"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "P", "P", "x", "x", "x"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "P", "P", "H", "N", "N"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "P", "P", "x", "N", "x"},
    {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "P", "P", "P", "x", "N", "N"},
};

TEST(ProximityTables, NearestPointsCellsFollowTheDesign)
{
    for (int a = 0; a < KpatNearKindCount; ++a) {
        for (int b = 0; b < KpatNearKindCount; ++b) {
            const KpatNearestCell& cell = KpatNearestPointsCell(KpatNearKind(a), KpatNearKind(b));
            SCOPED_TRACE(testing::Message() << "cell " << a << ", " << b);
            EXPECT_STREQ(cell.rule, kNearestGrid[a][b]);
            ASSERT_NE(cell.leaf, nullptr);
            if (std::string(cell.rule) == "x") {
                EXPECT_STRNE(KpatNearestPointsCell(KpatNearKind(b), KpatNearKind(a)).rule, "x");
            }
        }
    }
}

// A figure of each directly measured kind, all within reach of each other around the origin.
const int kNearKindOf[KpatNearKindCount] = {kArc, kBox, kCircle, kDot, kDonut, kLine, kOblong, kPolyline, kPolygon,
                                            kPatArc, kPatLine, kPatPolyline, kPatPolygon, kSurface, kSquareHole,
                                            kThrmRndLand, kThrmSqrLand};

TEST(ProximityTables, EveryPairReachesItsCellInBothOrders)
{
    Maker maker(20);
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<KgeoFigure> figures[KpatNearKindCount];
        for (int k = 0; k < KpatNearKindCount; ++k)
            figures[k] = maker.Make(kNearKindOf[k], {maker.Uniform(-3000, 3000), maker.Uniform(-3000, 3000)}, 2000);
        for (int a = 0; a < KpatNearKindCount; ++a) {
            for (int b = 0; b < KpatNearKindCount; ++b) {
                SCOPED_TRACE(testing::Message() << KindName(kNearKindOf[a]) << " x " << KindName(kNearKindOf[b]));
                const KgeoFigure& fa = *figures[a];
                const KgeoFigure& fb = *figures[b];
                ASSERT_EQ(KpatNearKindOf(fa.TypeCode()), a);
                KgeoPointPair viaTop{1, 2, 3, 4}, viaCell{1, 2, 3, 4}, swapped{5, 6, 7, 8};
                const int d = KpatNearestPoints(fa, fb, &viaTop);
                EXPECT_EQ(d, KpatNearestPointsCell(KpatNearKind(a), KpatNearKind(b)).leaf(fa, fb, &viaCell));
                // The top entry moves a donut's point out of its hole onto the donut (an inner-rim point).
                if (a != KpatNearDonut && b != KpatNearDonut) {
                    EXPECT_EQ(viaTop, viaCell);
                }
                EXPECT_GE(d, 0);
                EXPECT_NE(d, KgeoNoDistance);
                if (std::string(kNearestGrid[a][b]) == "x") {
                    EXPECT_EQ(KpatNearestPoints(fb, fa, &swapped), d);
                    EXPECT_EQ(swapped, KgeoExchanged(viaTop));
                }
            }
        }
    }
}

// The unsupported kinds answer "none" and leave the pair alone, on either side.
TEST(ProximityTables, UnsupportedKindsLeaveThePairAlone)
{
    const KgeoBox box(0, 0, 10, 10);
    const KpatArc wide(KgeoArc({0, 0}, 10, 0.0, 1.0, 0), 2, 2);
    KpatFillet fillet;
    KpatOmitTanArc omitted(KpatTanArc({0, 0}, 10, {100, 0}, {0, 100}, 0));
    const KgeoFigure* unsupported[] = {&fillet, &omitted};
    for (const KgeoFigure* f : unsupported) {
        KgeoPointPair pair{1, 2, 3, 4};
        EXPECT_EQ(KpatNearestPoints(*f, box, &pair), KgeoNoDistance);
        EXPECT_EQ(KpatNearestPoints(box, *f, &pair), KgeoNoDistance);
        EXPECT_EQ(KpatNearestPoints(*f, wide, &pair), KgeoNoDistance);
        EXPECT_EQ(pair, (KgeoPointPair{1, 2, 3, 4}));
    }
}

// Rows A, columns B: Arc Box Circle Dot Donut Line Text Oblong Pl Pg Rect Oval PatArc PatLine PPl PPg PSf
// PRect Fillet SqH TRd TSq Mesh TanArc.
const char* const kDistanceGrid[KpatDistKindCount][KpatDistKindCount] = {
    {"AA", "n", "n", "r", "n", "AL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "BB", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"AL", "n", "n", "r", "n", "LL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "PL"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GG", "GS", "GS", "GG'", "n", "n", "n", "GS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GG", "GS", "GS", "GG'", "n", "n", "n", "GS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "r", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
};

TEST(ProximityTables, DistanceCellsFollowTheDesignAndAreSymmetric)
{
    for (int a = 0; a < KpatDistKindCount; ++a) {
        for (int b = 0; b < KpatDistKindCount; ++b) {
            SCOPED_TRACE(testing::Message() << "cell " << a << ", " << b);
            EXPECT_STREQ(KpatDistanceCell(KpatDistKind(a), KpatDistKind(b)), kDistanceGrid[a][b]);
            // The table measures (A, B) and (B, A) in one order: an "n" faces an "r".
            const std::string ab = kDistanceGrid[a][b];
            const std::string ba = kDistanceGrid[b][a];
            if (ab == "n" && a != b) {
                EXPECT_EQ(ba, "r");
            }
        }
    }
}

// Every pair of the 24 measured kinds (texts aside, which need a font) is measured, in both orders to the
// same distance.
TEST(ProximityTables, EveryDistancePairIsMeasuredAlikeInBothOrders)
{
    Maker maker(24);
    const int kinds[] = {kArc, kBox, kCircle, kDot, kDonut, kLine, kOblong, kPolyline, kPolygon, kRectangle, kOval,
                         kPatArc, kTaperedArc, kPatLine, kPatPolyline, kPatPolygon, kPenPolygon, kSurface,
                         kPatRectangle, kSquareHole, kThrmRndLand, kThrmSqrLand, kMeshPlane, kTanArc};
    std::vector<std::unique_ptr<KgeoFigure>> figures;
    for (int k : kinds)
        figures.push_back(maker.Make(k, {maker.Uniform(-3000, 3000), maker.Uniform(-3000, 3000)}, 2000));
    for (std::size_t i = 0; i < figures.size(); ++i) {
        for (std::size_t j = 0; j < figures.size(); ++j) {
            SCOPED_TRACE(testing::Message() << KindName(kinds[i]) << " x " << KindName(kinds[j]));
            const int d = KpatFigureDistance(*figures[i], *figures[j]);
            EXPECT_GE(d, 0);
            EXPECT_NE(d, KgeoNoDistance);
            EXPECT_EQ(d, KpatFigureDistance(*figures[j], *figures[i]));
        }
    }
}

}  // namespace
