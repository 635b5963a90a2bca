// The containment dispatch: the container's kind picks a row (after the conversions of rectangles, ovals,
// board rectangles, oblongs, square holes and donuts), the contained kind a column (after the conversions
// of rectangles, ovals and board rectangles), and each cell names the rule of the design's table (copied
// below, not from the code). Every pair of kinds answers 1 or 0 through the top entry, agreeing with the
// container entry of its row; kinds that contain nothing answer 0, even for themselves.
#include <gtest/gtest.h>

#include <string>

#include "relations/proximity/kpat_figure_contains.h"
#include "proximity_test_support.h"

namespace {

using namespace proximity_test;

// Columns: Arc Box Circle Line Text Oblong GPl GPg PA PL Pl Pg Sf SqH other.
const char* const kGrid[8][15] = {
    {"bb", "g1", "bb", "g2", "g3", "g4", "g5", "g5", "bb", "bb", "bb", "b1", "bb", "bb", "g6"},
    {"c1", "c2", "c3", "c4", "g3", "c5", "g5", "g5", "c6", "c7", "c8", "c9", "c9", "c10", "c11"},
    {"p1", "p2", "p3", "p4", "p11", "p5", "p6", "p7", "p8", "p9", "p10", "p12", "p12", "p11", "p11"},
    {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11", "k12", "k12", "k13", "k14"},
    {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13", "s14", "s2"},
    {"y1", "y1", "y1", "y1", "y1", "y1", "y1", "y1", "y2", "y1", "y1", "y3", "y4", "y3", "y1"},
    {"O", "O", "O", "O", "o1", "O", "o1", "o1", "o2", "O", "O", "O", "O", "O", "O"},
    {"O", "O", "O", "O", "O", "O", "O", "O", "o2", "O", "O", "O", "O", "O", "O"},
};

enum Row { kBoxRow, kCircleRow, kGeoPolygonRow, kPolygonRow, kSurfaceRow, kPolylineRow, kPatLineRow, kPatArcRow };

TEST(ProximityContainsTable, CellsFollowTheDesign)
{
    // Container type codes and the row they take.
    const std::pair<int, int> containers[] = {
        {KgeoTypeBox, kBoxRow}, {KgeoTypeCircle, kCircleRow}, {KgeoTypePolygon, kGeoPolygonRow},
        {KgeoTypeRectangle, kGeoPolygonRow}, {KgeoTypePatPolygon, kPolygonRow}, {KgeoTypePatSquareHole, kPolygonRow},
        {KgeoTypePatSurface, kSurfaceRow}, {KgeoTypePatMeshPlane, kSurfaceRow}, {KgeoTypePatRectangle, kSurfaceRow},
        {KgeoTypeDonut, kSurfaceRow}, {KgeoTypePatPolyline, kPolylineRow}, {KgeoTypeOval, kPolylineRow},
        {KgeoTypePatLine, kPatLineRow}, {KgeoTypeOblong, kPatLineRow}, {KgeoTypePatArc, kPatArcRow}};
    // Contained type codes and the column they take.
    const std::pair<int, int> contained[] = {
        {KgeoTypeArc, 0}, {KgeoTypeBox, 1}, {KgeoTypeCircle, 2}, {KgeoTypeDonut, 2}, {KgeoTypeLine, 3},
        {KgeoTypeText, 4}, {KgeoTypeOblong, 5}, {KgeoTypeOval, 5}, {KgeoTypePolyline, 6}, {KgeoTypePolygon, 7},
        {KgeoTypeRectangle, 7}, {KgeoTypePatArc, 8}, {KgeoTypePatLine, 9}, {KgeoTypePatPolyline, 10},
        {KgeoTypePatPolygon, 11}, {KgeoTypePatSurface, 12}, {KgeoTypePatMeshPlane, 12}, {KgeoTypePatRectangle, 12},
        {KgeoTypePatSquareHole, 13}, {KgeoTypeDot, 14}, {KgeoTypePatFillet, 14}, {KgeoTypePatThrmRndLand, 14},
        {KgeoTypePatTanArc, 14}, {KgeoTypeFigure, 14}};
    for (const auto& [a, row] : containers) {
        for (const auto& [b, column] : contained) {
            SCOPED_TRACE(testing::Message() << "container " << a << ", contained " << b);
            const char* rule = KpatContainsRule(a, b);
            ASSERT_NE(rule, nullptr);
            EXPECT_STREQ(rule, kGrid[row][column]);
        }
    }
    for (int a : {KgeoTypeArc, KgeoTypeDot, KgeoTypeLine, KgeoTypeText, KgeoTypePolyline, KgeoTypeSurface,
                  KgeoTypeWindow, KgeoTypePatWArc, KgeoTypePatWindow, KgeoTypePatFillet, KgeoTypePatThrmRndLand,
                  KgeoTypePatThrmSqrLand, KgeoTypePatLinearDimension, KgeoTypePatTanArc, KgeoTypePatOmitTanArc}) {
        EXPECT_EQ(KpatContainsRule(a, KgeoTypeBox), nullptr) << a;
    }
}

TEST(ProximityContainsTable, EveryPairAnswersThroughItsEntry)
{
    Maker maker(9);
    for (int ka = 0; ka < kKindCount; ++ka) {
        for (int kb = 0; kb < kKindCount; ++kb) {
            SCOPED_TRACE(testing::Message() << KindName(ka) << " contains " << KindName(kb));
            const auto a = maker.Make(ka, {0, 0}, 3000);
            const auto b = maker.Make(kb, {maker.Uniform(-500, 500), maker.Uniform(-500, 500)}, 300);
            const int answer = KpatFigureContains(*a, *b);
            EXPECT_TRUE(answer == 0 || answer == 1);
            if (KpatContainsRule(a->TypeCode(), b->TypeCode()) == nullptr) {
                EXPECT_EQ(answer, 0);
            }
            switch (a->TypeCode()) {
            case KgeoTypeBox: EXPECT_EQ(answer, KpatBoxContains(static_cast<const KgeoBox&>(*a), *b)); break;
            case KgeoTypeCircle: EXPECT_EQ(answer, KpatCircleContains(static_cast<const KgeoCircle&>(*a), *b)); break;
            case KgeoTypePatPolygon: EXPECT_EQ(answer, KpatPolygonContains(static_cast<const KpatPolygon&>(*a), *b)); break;
            case KgeoTypePatSurface: EXPECT_EQ(answer, KpatSurfaceContains(static_cast<const KpatSurface&>(*a), *b)); break;
            case KgeoTypePatPolyline: EXPECT_EQ(answer, KpatPolylineContains(static_cast<const KpatPolyline&>(*a), *b)); break;
            case KgeoTypePatLine: EXPECT_EQ(answer, KpatPatLineContains(static_cast<const KpatLine&>(*a), *b)); break;
            case KgeoTypePatArc: EXPECT_EQ(answer, KpatPatArcContains(static_cast<const KpatArc&>(*a), *b)); break;
            default: break;
            }
        }
        // A figure that contains nothing does not contain itself either.
        const auto self = maker.Make(ka, {0, 0}, 1000);
        if (KpatContainsRule(self->TypeCode(), self->TypeCode()) == nullptr) {
            EXPECT_EQ(KpatFigureContains(*self, *self), 0) << KindName(ka);
        }
    }
}

}  // namespace
