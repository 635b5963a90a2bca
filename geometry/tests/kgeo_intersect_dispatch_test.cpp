// The intersection dispatch: every pair of kinds reaches a test of its own shapes, not of their bounding
// boxes. Each kind has a large figure running diagonally from (0, 0) to (1000, 1000), so that the corner
// around (950, 50) of its bounding box is empty (the box itself fills it), and a small probe of each kind
// that fits in 25 units around a point. A probe in the empty corner must not touch; a probe on the large
// figure must, in both argument orders.
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Large {
    std::string name;
    std::shared_ptr<KgeoFigure> figure;
    KgeoPoint on;           // a point of the figure where a probe touches it
    bool fillsCorner;       // the figure covers the corner of its bounding box
};

KgeoVectorText Text(const KgeoPoint& at, const char* s, std::int32_t size)
{
    return KgeoVectorText(at, s, size, size, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

std::vector<Large> LargeFigures()
{
    const KgeoPoint diagonal[] = {{0, 0}, {400, 500}, {1000, 1000}};
    const KgeoPoint band[] = {{0, 0}, {20, 0}, {1000, 980}, {1000, 1000}, {980, 1000}, {0, 20}};
    KgeoVectorText text = Text({0, 0}, "ABCDEFGHIJ", 100);
    text.Rotate(kPi / 4, {0, 0});
    return {
        {"arc", std::make_shared<KgeoArc>(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, KgeoPoint{1000, 1000}, 1),
         {293, 707}, false},
        {"box", std::make_shared<KgeoBox>(0, 0, 1000, 1000), {500, 500}, true},
        {"circle", std::make_shared<KgeoCircle>(KgeoPoint{500, 500}, 500), {500, 500}, false},
        {"donut", std::make_shared<KgeoDonut>(KgeoPoint{500, 500}, 500, 100), {500, 200}, false},
        {"line", std::make_shared<KgeoLine>(KgeoPoint{0, 0}, KgeoPoint{1000, 1000}), {500, 500}, false},
        {"text", std::make_shared<KgeoVectorText>(text), {300, 350}, false},
        {"oblong", std::make_shared<KgeoOblong>(KgeoPoint{20, 20}, KgeoPoint{980, 980}, 40), {500, 500}, false},
        {"polyline", std::make_shared<KgeoPolyline>(diagonal, 3), {400, 500}, false},
        {"polygon", std::make_shared<KgeoPolygon>(band, 6), {500, 500}, false},
        {"rectangle", std::make_shared<KgeoRectangle>(KgeoPoint{500, 500}, 1380, 40, kPi / 4), {500, 500}, false},
        {"oval", std::make_shared<KgeoOval>(KgeoPoint{500, 500}, 40, 1380, kPi / 4), {500, 500}, false},
    };
}

// Small probes of every kind about a point; the dot and the surface-less figure kinds test the
// bounding-box column.
std::vector<std::pair<std::string, std::shared_ptr<KgeoFigure>>> Probes(const KgeoPoint& c)
{
    const KgeoPoint zig[] = {{c.x - 20, c.y}, {c.x, c.y + 20}, {c.x + 20, c.y}};
    const KgeoPoint tri[] = {{c.x - 20, c.y - 20}, {c.x + 20, c.y - 20}, {c.x, c.y + 20}};
    return {
        {"arc", std::make_shared<KgeoArc>(KgeoPoint{c.x + 20, c.y}, c, KgeoPoint{c.x - 20, c.y}, 0)},
        {"box", std::make_shared<KgeoBox>(c.x - 20, c.y - 20, c.x + 20, c.y + 20)},
        {"circle", std::make_shared<KgeoCircle>(c, 20)},
        {"donut", std::make_shared<KgeoDonut>(c, 20, 5)},
        {"dot", std::make_shared<KgeoDot>(c)},
        {"line", std::make_shared<KgeoLine>(KgeoPoint{c.x - 20, c.y - 20}, KgeoPoint{c.x + 20, c.y + 20})},
        {"text", std::make_shared<KgeoVectorText>(Text({c.x - 10, c.y - 5}, "AB", 10))},
        {"oblong", std::make_shared<KgeoOblong>(KgeoPoint{c.x - 10, c.y}, KgeoPoint{c.x + 10, c.y}, 10)},
        {"polyline", std::make_shared<KgeoPolyline>(zig, 3)},
        {"polygon", std::make_shared<KgeoPolygon>(tri, 3)},
        {"rectangle", std::make_shared<KgeoRectangle>(c, 30, 10, 0.5)},
        {"oval", std::make_shared<KgeoOval>(c, 10, 30, 0.5)},
    };
}

}  // namespace

using KgeoIntersectDispatchTest = GeometryTest;

TEST_F(KgeoIntersectDispatchTest, EveryPairTestsItsShapes)
{
    for (const Large& large : LargeFigures()) {
        KgeoBoxRep bounds;
        large.figure->BoundingBox(&bounds);
        const KgeoPoint corner{bounds.x2 - 30, bounds.y1 + 30};
        for (const auto& [name, probe] : Probes(corner)) {
            const int expected = large.fillsCorner ? 1 : 0;
            EXPECT_EQ(KgeoIntersects(*large.figure, *probe), expected) << large.name << " x " << name << " in the corner";
            EXPECT_EQ(KgeoIntersects(*probe, *large.figure), expected) << name << " x " << large.name << " in the corner";
        }
        for (const auto& [name, probe] : Probes(large.on)) {
            EXPECT_EQ(KgeoIntersects(*large.figure, *probe), 1) << large.name << " x " << name << " on it";
            EXPECT_EQ(KgeoIntersects(*probe, *large.figure), 1) << name << " x " << large.name << " on it";
        }
    }
}

TEST_F(KgeoIntersectDispatchTest, ReductionsAndBoundingBoxes)
{
    // A circle in a donut's hole touches it only when it reaches the inner rim.
    const KgeoDonut donut({0, 0}, 100, 50);
    EXPECT_EQ(KgeoIntersects(donut, KgeoCircle({0, 0}, 20)), 0);
    EXPECT_EQ(KgeoIntersects(KgeoCircle({0, 0}, 20), donut), 0);
    EXPECT_EQ(KgeoIntersects(donut, KgeoCircle({30, 0}, 25)), 1);
    EXPECT_EQ(KgeoIntersects(donut, KgeoCircle({300, 0}, 25)), 0);
    // A rectangle turned by 45 degrees: a point-sized box in the empty corner of its bounding box.
    const KgeoRectangle turned({0, 0}, 100, 100, kPi / 4);
    EXPECT_EQ(KgeoIntersects(turned, KgeoBox(60, 60, 60, 60)), 0);
    EXPECT_EQ(KgeoIntersects(KgeoBox(10, 10, 10, 10), turned), 1);
    // A dot against a box: its bounding box, within the tolerance.
    EXPECT_EQ(KgeoIntersects(KgeoDot({101, 50}), KgeoBox(0, 0, 100, 100)), 1);
    EXPECT_EQ(KgeoIntersects(KgeoBox(0, 0, 100, 100), KgeoDot({102, 50})), 0);
    // An oval against an oval: oblong against oblong.
    EXPECT_EQ(KgeoIntersects(KgeoOval({0, 0}, 10, 100, 0.0), KgeoOval({60, 0}, 10, 30, 0.0)), 1);
    EXPECT_EQ(KgeoIntersects(KgeoOval({0, 0}, 10, 100, 0.0), KgeoOval({0, 30}, 10, 30, 0.0)), 0);
    EXPECT_EQ(KgeoIntersects(KgeoOval({0, 0}, 200, 100, 0.0), KgeoBox(0, 0, 5, 5)), 0);   // degenerate
    // Line against arc reaches the same leaf in both orders.
    const KgeoLine line({0, 0}, {200, 200});
    const KgeoArc arc({100, 0}, {0, 0}, {0, 100}, 0);
    EXPECT_EQ(KgeoIntersects(line, arc), KgeoIntersectsLineArc(line, arc));
    EXPECT_EQ(KgeoIntersects(arc, line), KgeoIntersectsLineArc(line, arc));
    // A surface-less figure kind without a column: a text without string touches nothing.
    EXPECT_EQ(KgeoIntersects(Text({0, 0}, nullptr, 10), KgeoBox(-5, -5, 5, 5)), 0);
    EXPECT_EQ(KgeoIntersects(KgeoText({0, 0}, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0), KgeoCircle({0, 0}, 50)), 0);
}
