// The outline services of the crossing code on board polygons: outline crossing points (self and two
// outlines), nearest outline points, fillet outlines and inset outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/crossing/kpat_outline_cross.h"

namespace {

constexpr double kPi = std::numbers::pi;

class KpatOutlineRelations : public ::testing::Test {
protected:
    void SetUp() override
    {
        KErrorStack::Clear();
        KgeoSetTolerance(1);
    }
};

KpatVertex PointRecord(std::int32_t x, std::int32_t y, std::int32_t width = 0, bool rounded = false)
{
    KpatVertex v;
    if (rounded)
        v.SetPointWidth({x, y}, width);
    else
        v.SetPoint({x, y});
    return v;
}

KpatPolygon Polygon(const std::vector<KgeoPoint>& points)
{
    return KpatPolygon(points.data(), static_cast<int>(points.size()));
}

TEST_F(KpatOutlineRelations, SelfCrossings)
{
    std::vector<KpatCrossPoint> records;
    // A rectangle: its corners are where neighbours meet, not crossings.
    const KpatPolygon rectangle = Polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    for (const int offset : {-1, 0})
        EXPECT_EQ(rectangle.OutlineCrossPoints(rectangle, offset, offset, &records, 1), 0) << offset;
    // Two adjacent arcs meeting only at their shared point.
    KpatPolygon arcs;
    arcs.AppendVertex(KgeoArc({0, 0}, 100, kPi, 0.0, KgeoArc::Clockwise));
    arcs.AppendVertex(KgeoArc({0, 0}, 100, 0.0, -kPi, KgeoArc::Clockwise));
    EXPECT_EQ(arcs.OutlineCrossPoints(arcs, -1, -1, &records, 1), 0);
    // A bow tie crosses once, reported once as (K, L) with K < L.
    const KpatPolygon bow = Polygon({{0, 0}, {200, 200}, {200, 0}, {0, 200}});
    ASSERT_EQ(bow.OutlineCrossPoints(bow, -1, -1, &records, 1), 1);
    EXPECT_EQ(records.back().Point(), (KgeoPoint{100, 100}));
    EXPECT_LT(records.back().first, records.back().second);
}

TEST_F(KpatOutlineRelations, CrossingsOfTwoOutlines)
{
    const KpatPolygon a = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const KpatPolygon b = Polygon({{50, 50}, {150, 50}, {150, 150}, {50, 150}});
    std::vector<KpatCrossPoint> records;
    ASSERT_EQ(KpatOutlineCrossPoints(a, b, 10, 20, &records, 0), 2);
    for (const KpatCrossPoint& r : records) {
        EXPECT_GE(r.first, 10);
        EXPECT_GE(r.second, 20);
    }
    // Counting without records gives the same number.
    EXPECT_EQ(KpatOutlineCrossPoints(a, b, 0, 0, nullptr, 0), 2);
    // One collinear edge in common gives its overlap ends, unless the second's edge lies within the first's.
    const KpatPolygon beside = Polygon({{100, 20}, {200, 20}, {200, 150}, {100, 150}});
    records.clear();
    KpatOutlineCrossPoints(a, beside, 0, 0, &records, 0);
    const bool hasOverlapEnd = std::any_of(records.begin(), records.end(), [](const KpatCrossPoint& r) {
        return r.Point() == KgeoPoint{100, 100};
    });
    EXPECT_TRUE(hasOverlapEnd);
    const KpatPolygon inside = Polygon({{100, 20}, {200, 20}, {200, 80}, {100, 80}});
    records.clear();
    KpatOutlineCrossPoints(a, inside, 0, 0, &records, 0);
    for (const KpatCrossPoint& r : records)
        EXPECT_FALSE(r.first == 1 && r.second == 3) << r.x << " " << r.y;
}

TEST_F(KpatOutlineRelations, NearestOutlinePoints)
{
    KpatPolygon square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    KgeoPoint nearest{0, 0};
    EXPECT_EQ(square.NearestOutlinePoint({50, 50}, &nearest), 50);
    EXPECT_EQ(KpatPolygon().NearestOutlinePoint({50, 50}, &nearest), KgeoNoDistance);
    const KgeoPoint line[2] = {{150, -50}, {150, 150}};
    KgeoBoxRep pair;
    EXPECT_EQ(square.NearestToPolyline(line, 2, &pair), 50);
    EXPECT_EQ(pair.First().x, 100);
    EXPECT_EQ(pair.Second().x, 150);
    square.penWidth = 40;
    EXPECT_EQ(square.NearestToPoint({50, 50}, &nearest), 0);   // inside even with a pen
    EXPECT_EQ(square.NearestToPoint({150, 50}, &nearest), 30);
    EXPECT_EQ(nearest, (KgeoPoint{120, 50}));
}

TEST_F(KpatOutlineRelations, FilletOutlines)
{
    KpatFillet f;
    f.start = {0, 0};
    f.direction = {10000, 0};
    f.tipRadius = 1000;
    f.length = 5000;
    f.width = 400;
    struct Case {
        const char* name;
        std::int32_t option;
        std::int32_t width;
        int records;
    };
    const Case cases[] = {
        {"as wide as the pad", 0, 1996, 6},
        {"straight flanks", 0, 400, 10},
        {"arc flanks", 1, 400, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KpatFillet fillet = f;
        fillet.option = c.option;
        fillet.width = c.width;
        KpatPolygon outline;
        KpatFilletOutline(fillet, outline);
        EXPECT_EQ(outline.VertexCount(), c.records);
        EXPECT_EQ(outline.ContainsPoint({3000, 0}), 1);
        EXPECT_EQ(outline.ContainsPoint({3000, 2000}), 0);
    }
    // A polygon made with room for fewer records grows to take the whole outline.
    KpatFillet arcs = f;
    arcs.option = 1;
    KpatPolygon room(6);
    KpatFilletOutline(arcs, room);
    EXPECT_EQ(room.VertexCount(), 12);
    // Kind 2 cuts the tip when the end caps do not meet: the cut adds its points between the caps.
    KpatFillet cut = f;
    cut.option = 2;
    KpatPolygon plain, tipped;
    KpatFilletOutline(f, plain);
    KpatFilletOutline(cut, tipped);
    EXPECT_GE(tipped.VertexCount(), plain.VertexCount());
}

TEST_F(KpatOutlineRelations, InsetOutlineCases)
{
    const auto inset = [](const KpatPolygon& p) {
        std::vector<KpatVertex> out;
        p.InsetOutline(out);
        return out;
    };
    // A square of side 100 without pen: a square of side 96, the same for either orientation.
    const KpatPolygon cw = Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const KpatPolygon ccw = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const std::vector<KpatVertex> a = inset(cw);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_NEAR(KpatPolygon(a.data(), 4).Area(), 96.0 * 96, 1e-9);
    std::vector<KgeoPoint> pa, pb;
    for (const KpatVertex& v : a)
        pa.push_back({v.x, v.y});
    for (const KpatVertex& v : inset(ccw))
        pb.push_back({v.x, v.y});
    std::sort(pa.begin(), pa.end(), [](auto& l, auto& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
    std::sort(pb.begin(), pb.end(), [](auto& l, auto& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
    EXPECT_EQ(pa, pb);
    // A pen of 10 (h = 5): convex corners become rounded corners of radius 3; a concave one stays sharp.
    KpatPolygon ell = Polygon({{0, 0}, {0, 200}, {100, 200}, {100, 100}, {200, 100}, {200, 0}});
    ell.penWidth = 10;
    int rounded = 0, sharp = 0;
    for (const KpatVertex& v : inset(ell)) {
        if (v.IsRoundedCorner()) {
            EXPECT_EQ(v.width, 3);
            ++rounded;
        } else {
            ++sharp;
        }
    }
    EXPECT_EQ(rounded, 5);
    EXPECT_EQ(sharp, 1);
    // A rounded corner of radius 20: 18 on a convex corner.
    std::vector<KpatVertex> corner = {PointRecord(0, 0), PointRecord(0, 100), PointRecord(100, 100, 20, true), PointRecord(100, 0)};
    const std::vector<KpatVertex> c = inset(KpatPolygon(corner.data(), 4));
    const auto arcRecord = std::find_if(c.begin(), c.end(), [](const KpatVertex& v) { return v.IsArcCentre(); });
    ASSERT_NE(arcRecord, c.end());
    EXPECT_EQ(arcRecord->width, 18);
    // A single full circle of radius 50: radius 48.
    const std::vector<KpatVertex> circle = inset(KpatPolygon(KgeoCircle({0, 0}, 50)));
    ASSERT_GE(circle.size(), 3u);
    EXPECT_EQ(circle[0].width, 48);
    // A spike: two cap points two units beyond the tip.
    const std::vector<KpatVertex> spike = inset(Polygon({{0, 0}, {0, 100}, {100, 100}, {300, 100}, {100, 100}, {100, 0}}));
    const int beyond = static_cast<int>(std::count_if(spike.begin(), spike.end(), [](const KpatVertex& v) { return v.x == 302; }));
    EXPECT_EQ(beyond, 2);
    // Nothing for an empty polygon.
    std::vector<KpatVertex> none;
    EXPECT_EQ(KpatPolygon().InsetOutline(none), 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
