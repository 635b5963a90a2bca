// The figure interface over every figure class of the library: bounding boxes, the generic and the
// class-specific transforms seen through the bounding box, clones and type codes. The transforms checked
// here map every shape's box exactly: moves, turns by right angles, mirrors and scaling by 2.
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry_test_support.h"

namespace {

// Checks figures of many classes through one common interface, driven by a table. Kinds() pairs a
// factory with the type code, box and point count its figure must report. The first test compares
// these values on a fresh figure and on its clone; the second applies each operation to a fresh
// figure and compares the resulting box with one computed from the table's box alone. Comparisons
// are exact, so a new row needs coordinates that stay whole under every operation.
constexpr double kPi = std::numbers::pi;

struct Kind {
    std::string name;
    // Builds a new figure on each call, since the transforms change a figure in place and one case
    // must not affect the next.
    std::function<std::unique_ptr<KgeoFigure>()> make;
    int typeCode;
    KgeoBoxRep box;
    // Counts defining points, not corners: 1 for the circle (its centre), 2 for the box, and 4 for
    // the surface, whose three hole points are left out.
    int pointCount;
};

// Shared by the polyline and the polygon: the polygon's closing edge runs between existing points,
// so both have the same box.
const KgeoPoint kTriangle[] = {{10, 20}, {50, 20}, {30, 60}};

std::unique_ptr<KgeoFigure> SurfaceWithHole()
{
    const KgeoPoint outline[] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
    const KgeoPoint hole[] = {{20, 20}, {40, 20}, {40, 40}};
    auto s = std::make_unique<KgeoSurface>(KgeoPolyPoints(outline, 4));
    // The hole lies inside the outline and so leaves the box at (0, 0, 100, 80).
    s->AddWindow(KgeoPolyPoints(hole, 3));
    return s;
}

std::vector<Kind> Kinds()
{
    // Boxes follow from the constructor arguments. The circle at (30, 40) with radius 20 spans x
    // 10 to 50; the donut has the same box, its 8 having no effect. The oblong of width 20 reaches
    // 10 past its end points, so x 20 to 40 becomes 10 to 50. The arc covers only the half above y
    // = 40. The oval's extent of 40 lies along y at angle pi/2.
    return {
        {"box", [] { return std::make_unique<KgeoBox>(10, 20, 50, 60); }, 2, Box(10, 20, 50, 60), 2},
        {"line", [] { return std::make_unique<KgeoLine>(KgeoPoint{50, 20}, KgeoPoint{10, 60}); }, 6, Box(10, 20, 50, 60), 2},
        {"circle", [] { return std::make_unique<KgeoCircle>(KgeoPoint{30, 40}, 20); }, 3, Box(10, 20, 50, 60), 1},
        {"donut", [] { return std::make_unique<KgeoDonut>(KgeoPoint{30, 40}, 20, 8); }, 5, Box(10, 20, 50, 60), 1},
        {"dot", [] { return std::make_unique<KgeoDot>(KgeoPoint{30, 40}); }, 4, Box(30, 40, 30, 40), 1},
        {"arc", [] { return std::make_unique<KgeoArc>(KgeoPoint{50, 40}, KgeoPoint{30, 40}, KgeoPoint{10, 40}, 0); }, 1,
         Box(10, 40, 50, 60), 2},
        {"polyline", [] { return std::make_unique<KgeoPolyline>(kTriangle, 3); }, 9, Box(10, 20, 50, 60), 3},
        {"polygon", [] { return std::make_unique<KgeoPolygon>(kTriangle, 3); }, 10, Box(10, 20, 50, 60), 3},
        {"surface", SurfaceWithHole, 11, Box(0, 0, 100, 80), 4},
        {"oblong", [] { return std::make_unique<KgeoOblong>(KgeoPoint{20, 40}, KgeoPoint{40, 40}, 20); }, 8,
         Box(10, 30, 50, 50), 2},
        {"rectangle", [] { return std::make_unique<KgeoRectangle>(KgeoPoint{30, 40}, 40, 20, 0.0); }, 13, Box(10, 30, 50, 50), 1},
        {"oval", [] { return std::make_unique<KgeoOval>(KgeoPoint{30, 40}, 20, 40, kPi / 2); }, 14, Box(20, 20, 40, 60), 1},
    };
}

}  // namespace

using KgeoFigureTableTest = GeometryTest;

TEST_F(KgeoFigureTableTest, BoxesCodesAndClones)
{
    for (const Kind& k : Kinds()) {
        const std::unique_ptr<KgeoFigure> f = k.make();
        EXPECT_EQ(BoxOf(*f), k.box) << k.name;
        EXPECT_EQ(f->TypeCode(), k.typeCode) << k.name;
        EXPECT_EQ(f->PointCount(), k.pointCount) << k.name;
        const std::unique_ptr<KgeoFigure> clone(f->Clone());
        // Stops the test here, because the lines below dereference the clone.
        ASSERT_NE(clone, nullptr) << k.name;
        EXPECT_EQ(clone->IsEqual(*f), 1) << k.name;
        EXPECT_EQ(clone->TypeCode(), k.typeCode) << k.name;
        EXPECT_EQ(BoxOf(*clone), k.box) << k.name;
        // A clone that shared its points with the original would carry it along and still compare
        // equal; the inequality below shows that the two are independent.
        clone->Move({1000, 0});
        EXPECT_EQ(clone->IsEqual(*f), 0) << k.name;
    }
}

TEST_F(KgeoFigureTableTest, TransformsSeenThroughTheBoundingBox)
{
    struct Op {
        std::string name;
        std::function<void(KgeoFigure&)> apply;
        // Maps the untransformed box to the expected one, keeping x1 <= x2 and y1 <= y2. A mirror
        // or turn that negates an axis therefore swaps its bounds: mirroring at x = 5 sends x to
        // 10 - x, so 10..50 becomes -40..0.
        std::function<KgeoBoxRep(const KgeoBoxRep&)> expected;
    };
    // The order matters: turning first sends (x, y) to (-y, x), and the move then gives (5 - y, 7
    // + x), so the box (10, 20, 50, 60) becomes (-55, 17, -15, 57). Moving first would give (-y -
    // 7, x + 5).
    KgeoAffine quarterTurn;
    quarterTurn.Rotate(kPi / 2);
    quarterTurn.Move({5, 7});
    const std::vector<Op> ops = {
        {"move", [](KgeoFigure& f) { f.Move({100, -30}); },
         [](const KgeoBoxRep& b) { return Box(b.x1 + 100, b.y1 - 30, b.x2 + 100, b.y2 - 30); }},
        {"rotate pi", [](KgeoFigure& f) { f.Rotate(kPi, {0, 0}); },
         [](const KgeoBoxRep& b) { return Box(-b.x2, -b.y2, -b.x1, -b.y1); }},
        {"rotate pi/2", [](KgeoFigure& f) { f.Rotate(kPi / 2, {0, 0}); },
         [](const KgeoBoxRep& b) { return Box(-b.y2, b.x1, -b.y1, b.x2); }},
        {"mirror x", [](KgeoFigure& f) { f.MirrorX({5, 0}); },
         [](const KgeoBoxRep& b) { return Box(10 - b.x2, b.y1, 10 - b.x1, b.y2); }},
        {"mirror y", [](KgeoFigure& f) { f.MirrorY({0, 5}); },
         [](const KgeoBoxRep& b) { return Box(b.x1, 10 - b.y2, b.x2, 10 - b.y1); }},
        {"mirror point", [](KgeoFigure& f) { f.MirrorPoint({0, 0}); },
         [](const KgeoBoxRep& b) { return Box(-b.x2, -b.y2, -b.x1, -b.y1); }},
        {"mirror line", [](KgeoFigure& f) { f.MirrorLine({0, 3}, {10, 3}); },
         [](const KgeoBoxRep& b) { return Box(b.x1, 6 - b.y2, b.x2, 6 - b.y1); }},
        {"scale 2", [](KgeoFigure& f) { f.Scale(2.0, {0, 0}); },
         [](const KgeoBoxRep& b) { return Box(2 * b.x1, 2 * b.y1, 2 * b.x2, 2 * b.y2); }},
        {"affine", [quarterTurn](KgeoFigure& f) { f.Transform(quarterTurn); },
         [](const KgeoBoxRep& b) { return Box(5 - b.y2, 7 + b.x1, 5 - b.y1, 7 + b.x2); }},
    };
    for (const Kind& k : Kinds()) {
        for (const Op& op : ops) {
            const std::unique_ptr<KgeoFigure> f = k.make();
            op.apply(*f);
            EXPECT_EQ(BoxOf(*f), op.expected(k.box)) << k.name << " after " << op.name;
        }
        const std::unique_ptr<KgeoFigure> f = k.make();
        KgeoPoint reference{};
        // Read before MoveTo, because the shift expected below is measured from the old reference
        // point.
        f->ReferencePoint(&reference);
        f->MoveTo({1000, 2000});
        KgeoPoint moved{};
        EXPECT_EQ(*f->ReferencePoint(&moved), (KgeoPoint{1000, 2000})) << k.name;
        // The whole figure must shift with its reference point: one at x = 30 moves by 970, taking
        // a left edge from 10 to 980.
        EXPECT_EQ(BoxOf(*f).x1 - k.box.x1, 1000 - reference.x) << k.name;
    }
}
