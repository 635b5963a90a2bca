// Surfaces with windows: storage through the surface, transforms, area, containment and nearest points.
#include <numbers>
#include <set>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_surface.h"
#include "geometry_test_support.h"

namespace {

const KgeoPoint kOutline[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const KgeoPoint kHole[] = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
const KgeoPoint kSecondHole[] = {{8, 8}, {9, 8}, {9, 9}};

// A surface that counts the blocks it hands out, as a persistent surface does with its database heap.
class CountingSurface : public KgeoSurface {
public:
    using KgeoSurface::KgeoSurface;
    ~CountingSurface() override { RemoveWindows(); }   // while Free still counts
    void* Alloc(std::size_t size) const override
    {
        void* block = KgeoSurface::Alloc(size);
        blocks.insert(block);
        return block;
    }
    void Free(void* block) const override
    {
        blocks.erase(block);
        KgeoSurface::Free(block);
    }
    mutable std::set<void*> blocks;
};

KgeoSurface Sample()
{
    KgeoSurface s(KgeoPolyPoints(kOutline, 4));
    s.AddWindow(KgeoPolyPoints(kHole, 4));
    return s;
}

}  // namespace

using KgeoSurfaceTest = GeometryTest;

TEST_F(KgeoSurfaceTest, AreaAndContainment)
{
    const KgeoSurface s = Sample();
    EXPECT_DOUBLE_EQ(s.Area(), 84.0);
    EXPECT_EQ(s.ContainsPoint({5, 5}), 0);
    EXPECT_EQ(s.ContainsPoint({1, 5}), 1);
    EXPECT_EQ(s.ContainsPoint({20, 5}), 0);
    const KgeoPoint both[] = {{1, 1}, {9, 9}};
    const KgeoPoint holeToo[] = {{1, 1}, {5, 5}};
    EXPECT_EQ(s.ContainsPolyline(both, 2), 1);
    EXPECT_EQ(s.ContainsPolyline(holeToo, 2), 0);
    EXPECT_EQ(s.TypeCode(), KgeoTypeSurface);
    EXPECT_EQ(s.FirstWindow()->TypeCode(), KgeoTypeWindow);
    EXPECT_EQ(s.FirstWindow()->Surface(), &s);
}

TEST_F(KgeoSurfaceTest, TransformsCarryTheWindows)
{
    KgeoSurface s = Sample();
    s.Move({5, 5});
    EXPECT_EQ(*s.FirstWindow()->PointAt(0), (KgeoPoint{8, 8}));
    s.Rotate(std::numbers::pi / 2, {10, 10});
    KgeoBoxRep outer, hole;
    s.BoundingBox(&outer);
    s.FirstWindow()->BoundingBox(&hole);
    EXPECT_EQ(outer, Box(5, 5, 15, 15));
    EXPECT_EQ(hole, Box(8, 8, 12, 12));      // still centred
    s.MoveTo({100, 100});
    s.FirstWindow()->BoundingBox(&hole);
    EXPECT_EQ(hole, Box(98, 98, 102, 102));  // the window keeps its place relative to the outline
    KgeoAffine mirror;
    mirror.MirrorX(100);
    s.Transform(mirror);
    s.FirstWindow()->BoundingBox(&hole);
    EXPECT_EQ(hole, Box(98, 98, 102, 102));
    s.Scale(2.0, {100, 100});
    s.FirstWindow()->BoundingBox(&hole);
    EXPECT_EQ(hole, Box(96, 96, 104, 104));
    s.MirrorLine({0, 0}, {10, 0});
    s.FirstWindow()->BoundingBox(&hole);
    EXPECT_EQ(hole, Box(96, -104, 104, -96));
    KgeoSurface empty;
    EXPECT_EQ(empty.Move({1, 1}), 0);
}

TEST_F(KgeoSurfaceTest, NearestPointsInTheHole)
{
    const KgeoSurface s = Sample();
    KgeoPoint n{};
    EXPECT_EQ(s.NearestToPoint({20, 5}, &n), 10);
    EXPECT_EQ(n, (KgeoPoint{10, 5}));
    EXPECT_EQ(s.NearestToPoint({1, 5}, &n), 0);
    EXPECT_EQ(s.NearestToPoint({5, 4}, &n), 1);
    EXPECT_EQ(n, (KgeoPoint{5, 3}));
    // Nearest to the hole's closing edge (3, 7)-(3, 3): the open chain of the window's points would
    // answer 2 (the corner edges) instead of 1.
    EXPECT_EQ(s.NearestToPoint({4, 5}, &n), 1);
    EXPECT_EQ(n, (KgeoPoint{3, 5}));
    EXPECT_EQ(s.DistanceToPoint({4, 5}), 1);

    KgeoBoxRep pair;
    const KgeoPoint inHole[] = {{4, 5}, {5, 5}};
    EXPECT_EQ(s.NearestToPolyline(inHole, 2, &pair), 1);
    EXPECT_EQ(pair, Box(3, 5, 4, 5));
    const KgeoPoint acrossRim[] = {{1, 5}, {5, 5}};
    EXPECT_EQ(s.NearestToPolyline(acrossRim, 2, &pair), 0);
    const KgeoPoint outside[] = {{20, 0}, {20, 10}};
    EXPECT_EQ(s.NearestToPolyline(outside, 2, &pair), 10);
    EXPECT_EQ(s.DistanceToPolyline(outside, 2), 10);
}

TEST_F(KgeoSurfaceTest, CopiesAndStorageThroughTheSurface)
{
    CountingSurface s(KgeoPolyPoints(kOutline, 4));
    s.AddWindow(KgeoPolyPoints(kHole, 4));
    s.AddWindow(KgeoPolyPoints(kSecondHole, 3));
    EXPECT_EQ(s.WindowCount(), 2);
    EXPECT_GE(s.blocks.size(), 2u);   // both window blocks come from the surface

    KgeoSurface copy(s);
    ASSERT_EQ(copy.WindowCount(), 2);
    EXPECT_EQ(copy.FirstWindow()->EqualPoints(*s.FirstWindow()), 1);
    EXPECT_EQ(copy.NextWindow(copy.FirstWindow())->PointCount(), 3);
    EXPECT_EQ(copy.IsEqual(s), 1);

    KgeoSurface plain(KgeoPolyPoints(kOutline, 4));
    copy = plain;
    EXPECT_EQ(copy.WindowCount(), 0);
    copy = s;
    EXPECT_EQ(copy.WindowCount(), 2);

    // A window deleted on its own goes back to its surface's Free.
    KgeoWindow* second = s.NextWindow(s.FirstWindow());
    const std::size_t before = s.blocks.size();
    delete second;
    EXPECT_EQ(s.WindowCount(), 1);
    EXPECT_EQ(s.blocks.size(), before - 1);

    // A clone is unlinked and owned by the caller.
    KgeoFigure* clone = s.FirstWindow()->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<KgeoWindow*>(clone)->Surface(), nullptr);
    delete clone;
    KgeoFigure* surfaceClone = s.Clone();
    EXPECT_EQ(static_cast<KgeoSurface*>(surfaceClone)->WindowCount(), 1);
    delete surfaceClone;

    s.RemoveWindows();
    EXPECT_EQ(s.WindowCount(), 0);
}
