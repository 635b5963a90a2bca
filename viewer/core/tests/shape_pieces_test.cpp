// Pieces of picked figures: centre lines of oblongs and wide polylines, the nearest element of a wide
// polyline, and the nearest outline piece of a surface with a window.
#include "viewer/core/khbv_shape_pieces.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_window.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Exercises functions that take a figure and return a polyline for one piece of it, or null where
// the figure is of another kind or has no smaller piece. WideTrack supplies polylines with a
// width, and Box reduces a result to its extent, so one comparison covers both position and width.
// Hand-worked figures check exact boxes, while random tracks are checked against distances that
// GEOS computes independently.
class WideTrack : public KpatPolyline {
public:
    WideTrack(const KgeoPoint* points, int count, std::int32_t width) : KpatPolyline(points, count) { SetWidth(width, -1); }
};

KgeoBoxRep Box(const KgeoFigure& figure)
{
    KgeoBoxRep box{};
    figure.BoundingBox(&box);
    return box;
}

}  // namespace

TEST(ShapePieces, CentreLinesHaveNoWidth)
{
    const KgeoOblong oblong({0, 0}, {1000, 0}, 400);
    std::unique_ptr<KpatPolyline> line = KhbvCentreLinePolyline(&oblong);
    ASSERT_NE(line, nullptr);
    // A box of height 0 shows that none of the oblong's 400 is carried into the line.
    EXPECT_EQ(Box(*line), (KgeoBoxRep{0, 0, 1000, 0}));

    const KgeoPoint points[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    const WideTrack track(points, 3, 200);
    line = KhbvCentreLinePolyline(&track);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->VertexCount(), 3);
    EXPECT_EQ(line->MinWidth(), 0);
    // With its width of 200 kept, the box would reach 100 further on each side.
    EXPECT_EQ(Box(*line), (KgeoBoxRep{0, 0, 1000, 1000}));

    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvCentreLinePolyline(&circle), nullptr);
    EXPECT_EQ(KhbvCentreLinePolyline(nullptr), nullptr);
}

TEST(ShapePieces, NearestElementOfAWidePolyline)
{
    const KgeoPoint points[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    const WideTrack track(points, 3, 200);
    // The point is 100 from the second segment, on x = 1000, but about 707 from the first, whose
    // nearest end is (1000, 0).
    std::unique_ptr<KpatPolyline> element = KhbvNearestPolylineElement(track, {1100, 700});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), (KgeoBoxRep{900, -100, 1100, 1100}));   // the wide second segment, round ends
    element = KhbvNearestPolylineElement(track, {100, -50});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), (KgeoBoxRep{-100, -100, 1100, 100}));

    // A count of 2 takes only the first two points, which leaves a single segment.
    const WideTrack single(points, 2, 200);
    EXPECT_EQ(KhbvNearestPolylineElement(single, {10, 10}), nullptr);   // it is its only element
    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvNearestPolylineElement(circle, {0, 0}), nullptr);
}

// On random wide tracks the element offered is one at the least distance from the point, as GEOS
// measures the distance to each segment.
TEST(ShapePieces, NearestElementAgreesWithGeos)
{
    GEOSContextHandle_t geos = GEOS_init_r();
    // The line string takes ownership of the sequence, so only the returned geometry has to be
    // destroyed, by the caller and before GEOS_finish_r.
    const auto segment = [geos](const KgeoPoint& a, const KgeoPoint& b) {
        GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, 2, 2);
        GEOSCoordSeq_setXY_r(geos, sequence, 0, a.x, a.y);
        GEOSCoordSeq_setXY_r(geos, sequence, 1, b.x, b.y);
        return GEOSGeom_createLineString_r(geos, sequence);
    };
    const auto distance = [geos](const GEOSGeometry* line, const KgeoPoint& p) {
        GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos, p.x, p.y);
        double d = -1;
        GEOSDistance_r(geos, line, point, &d);
        GEOSGeom_destroy_r(geos, point);
        return d;
    };
    // The fixed seed makes a run repeatable, so the round number in a failure message leads back
    // to the same track.
    std::mt19937 random(23);
    std::uniform_int_distribution<int> coordinate(-50000, 50000);
    for (int round = 0; round < 200; ++round) {
        std::vector<KgeoPoint> points;
        // Tracks have 2 to 8 vertices: round 0 gives 2, round 6 gives 8, round 7 gives 2 again.
        for (int i = 0; i < 2 + round % 7; ++i)
            points.push_back({coordinate(random), coordinate(random)});
        const WideTrack track(points.data(), static_cast<int>(points.size()), 2000);
        const KgeoPoint p{coordinate(random), coordinate(random)};
        double least = 1e18;
        // The least distance is taken over bare segments; the width of 2000 plays no part in it.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            GEOSGeometry* line = segment(points[i], points[i + 1]);
            least = std::min(least, distance(line, p));
            GEOSGeom_destroy_r(geos, line);
        }
        const std::unique_ptr<KpatPolyline> element = KhbvNearestPolylineElement(track, p);
        // One segment only, so there is no smaller element to offer. This happens every seventh
        // round.
        if (points.size() == 2) {
            EXPECT_EQ(element, nullptr);
            continue;
        }
        ASSERT_NE(element, nullptr) << round;
        ASSERT_EQ(element->VertexCount(), 2) << round;
        GEOSGeometry* chosen = segment(element->VertexPoint(0), element->VertexPoint(1));
        // Distances are compared, not segment indices, because a point nearest to a shared corner
        // is equally far from both segments and either is a right answer. The tolerance is one
        // coordinate unit.
        EXPECT_NEAR(distance(chosen, p), least, 1.0) << "round " << round;
        GEOSGeom_destroy_r(geos, chosen);
    }
    GEOS_finish_r(geos);
}

TEST(ShapePieces, NearestOutlinePieceOfASurfaceWithAWindow)
{
    const KgeoPoint outer[] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    const KgeoPoint inner[] = {{4000, 4000}, {4000, 6000}, {6000, 6000}, {6000, 4000}};
    KpatSurface surface(outer, 4);
    surface.AddNewWindow(inner, 4);
    // The point lies 500 from the window's left edge and 3500 from the outer one, so the window
    // wins; at (500, 5000) the distances are the other way round. The boxes show that a whole
    // outline comes back, not one edge.
    std::unique_ptr<KpatPolyline> piece = KhbvNearestSurfaceOutline(surface, {3500, 5000});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Box(*piece), (KgeoBoxRep{4000, 4000, 6000, 6000}));
    piece = KhbvNearestSurfaceOutline(surface, {500, 5000});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Box(*piece), (KgeoBoxRep{0, 0, 10000, 10000}));
    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvNearestSurfaceOutline(circle, {0, 0}), nullptr);
}
