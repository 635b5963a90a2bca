// Pieces of picked figures: centre lines of oblongs and wide polylines, the nearest element of a wide
// polyline, and the nearest outline piece of a surface with a window.
#include "viewer/core/khbv_shape_pieces.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_window.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(Box(*line), (KgeoBoxRep{0, 0, 1000, 0}));

    const KgeoPoint points[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    const WideTrack track(points, 3, 200);
    line = KhbvCentreLinePolyline(&track);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->VertexCount(), 3);
    EXPECT_EQ(line->MinWidth(), 0);
    EXPECT_EQ(Box(*line), (KgeoBoxRep{0, 0, 1000, 1000}));

    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvCentreLinePolyline(&circle), nullptr);
    EXPECT_EQ(KhbvCentreLinePolyline(nullptr), nullptr);
}

TEST(ShapePieces, NearestElementOfAWidePolyline)
{
    const KgeoPoint points[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    const WideTrack track(points, 3, 200);
    std::unique_ptr<KpatPolyline> element = KhbvNearestPolylineElement(track, {1100, 700});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), (KgeoBoxRep{900, -100, 1100, 1100}));   // the wide second segment, round ends
    element = KhbvNearestPolylineElement(track, {100, -50});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), (KgeoBoxRep{-100, -100, 1100, 100}));

    const WideTrack single(points, 2, 200);
    EXPECT_EQ(KhbvNearestPolylineElement(single, {10, 10}), nullptr);   // it is its only element
    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvNearestPolylineElement(circle, {0, 0}), nullptr);
}

TEST(ShapePieces, NearestOutlinePieceOfASurfaceWithAWindow)
{
    const KgeoPoint outer[] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    const KgeoPoint inner[] = {{4000, 4000}, {4000, 6000}, {6000, 6000}, {6000, 4000}};
    KpatSurface surface(outer, 4);
    surface.AddNewWindow(inner, 4);
    std::unique_ptr<KpatPolyline> piece = KhbvNearestSurfaceOutline(surface, {3500, 5000});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Box(*piece), (KgeoBoxRep{4000, 4000, 6000, 6000}));
    piece = KhbvNearestSurfaceOutline(surface, {500, 5000});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Box(*piece), (KgeoBoxRep{0, 0, 10000, 10000}));
    const KgeoCircle circle({0, 0}, 10);
    EXPECT_EQ(KhbvNearestSurfaceOutline(circle, {0, 0}), nullptr);
}
