// The dispatch tables of the proximity relations: every cell of the 17 x 17 nearest-points table holds the
// rule the design gives it, mirror cells never point at mirror cells, and every pair of kinds reaches its
// cell through the top entries, in both argument orders where the cell is a mirror; every cell of the
// 24 x 24 distance table answers what the design's rule for it computes (the grids below are the design's).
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

// The grid is the design's own table: a pair measured in one order faces its mirror, an "n" an "r".
TEST(ProximityTables, DistanceGridMirrorsNearestPointsCells)
{
    for (int a = 0; a < KpatDistKindCount; ++a) {
        for (int b = 0; b < KpatDistKindCount; ++b) {
            if (std::string(kDistanceGrid[a][b]) == "n" && a != b) {
                EXPECT_STREQ(kDistanceGrid[b][a], "r") << "cell " << a << ", " << b;
            }
        }
    }
}

// The figure a kind is measured as: a rectangle as the polygon of its corners, an oval as its oblong, a
// board rectangle as its surface, a tangent arc as its board arc; any other figure as itself (null).
std::unique_ptr<KgeoFigure> MeasuredAs(const KgeoFigure& f)
{
    switch (f.TypeCode()) {
    case KgeoTypeRectangle: {
        KgeoPoint corners[4];
        static_cast<const KgeoRectangle&>(f).Corners(corners);
        return std::make_unique<KgeoPolygon>(corners, 4);
    }
    case KgeoTypeOval: {
        auto oblong = std::make_unique<KgeoOblong>();
        static_cast<const KgeoOval&>(f).ToOblong(oblong.get());
        return oblong;
    }
    case KgeoTypePatRectangle: {
        auto surface = std::make_unique<KpatSurface>();
        static_cast<const KpatRectangle&>(f).ToSurface(*surface);
        return surface;
    }
    case KgeoTypePatTanArc: {
        auto arc = std::make_unique<KpatArc>();
        arc->SetFromTanArc(static_cast<const KpatTanArc&>(f));
        return arc;
    }
    default: return nullptr;
    }
}

int Nearest(const KgeoFigure& a, const KgeoFigure& b)
{
    KgeoPointPair pair;
    return KpatNearestPoints(a, b, &pair);
}

// What a cell of the grid answers for the measured figures x (row) and y (column).
int CellAnswer(const std::string& rule, const KgeoFigure& x, const KgeoFigure& y)
{
    if (rule == "n")
        return Nearest(x, y);
    if (rule == "r")
        return Nearest(y, x);
    if (rule == "AA")
        return KpatDistanceArcArc(static_cast<const KgeoArc&>(x), static_cast<const KgeoArc&>(y));
    if (rule == "AL") {
        const bool arcFirst = x.TypeCode() == KgeoTypeArc;
        return static_cast<const KgeoArc&>(arcFirst ? x : y).DistanceToLine(static_cast<const KgeoLine&>(arcFirst ? y : x));
    }
    if (rule == "BB")
        return KpatDistanceBoxBox(static_cast<const KgeoBox&>(x), static_cast<const KgeoBox&>(y));
    if (rule == "LL")
        return static_cast<const KgeoLine&>(x).DistanceToLine(static_cast<const KgeoLine&>(y));
    if (rule == "PL") {
        const bool arcFirst = x.TypeCode() == KgeoTypePatArc;
        return KpatDistancePatArcPatLine(static_cast<const KpatArc&>(arcFirst ? x : y),
                                         static_cast<const KpatLine&>(arcFirst ? y : x));
    }
    if (rule == "GG" || rule == "GG'") {
        const KgeoFigure& p = rule == "GG" ? x : y;
        return KpatDistancePatPolygonPatPolygon(static_cast<const KpatPolygon&>(p),
                                                static_cast<const KpatPolygon&>(&p == &x ? y : x));
    }
    if (rule == "GS") {
        const bool polygonFirst = x.TypeCode() == KgeoTypePatPolygon;
        return KpatDistancePatPolygonPatSurface(static_cast<const KpatPolygon&>(polygonFirst ? x : y),
                                                static_cast<const KpatSurface&>(polygonFirst ? y : x));
    }
    const KgeoFigure& s = rule == "SS" ? x : y;
    return KpatDistancePatSurfacePatSurface(static_cast<const KpatSurface&>(s),
                                            static_cast<const KpatSurface&>(&s == &x ? y : x));
}

// Every cell answers what its rule computes on the two figures as they are measured (texts and fillets
// aside, which need a font and an outline of their own).
TEST(ProximityTables, EveryDistanceCellAnswersByItsRule)
{
    Maker maker(11);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<KgeoFigure>> figures;
        for (int k = 0; k < kKindCount; ++k)
            figures.push_back(maker.Make(k, {maker.Uniform(-3000, 3000), maker.Uniform(-3000, 3000)}, 2000));
        for (int i = 0; i < kKindCount; ++i) {
            for (int j = 0; j < kKindCount; ++j) {
                SCOPED_TRACE(testing::Message() << KindName(i) << " x " << KindName(j));
                const KgeoFigure& a = *figures[i];
                const KgeoFigure& b = *figures[j];
                const int aKind = KpatDistKindOf(a.TypeCode());
                const int bKind = KpatDistKindOf(b.TypeCode());
                ASSERT_TRUE(aKind >= 0 && bKind >= 0);
                const std::unique_ptr<KgeoFigure> ma = MeasuredAs(a);
                const std::unique_ptr<KgeoFigure> mb = MeasuredAs(b);
                EXPECT_EQ(KpatFigureDistance(a, b), CellAnswer(kDistanceGrid[aKind][bKind], ma ? *ma : a, mb ? *mb : b));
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
