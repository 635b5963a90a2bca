// The tables a drawing device keeps from one draw to the next (arc walks, outlines, filled shapes) while
// memory runs out: a store whose memory cannot be had throws and leaves the table as if it had not been
// asked. The device outlives the failed draw, so the table must not then answer what it never kept, nor
// fail again once memory is there.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "graphics/kgr_round_arc_cache.h"
#include "platform/gdi/gdi_shape_cache.h"
#include "platform/gdi/gdi_surface.h"
#include "testing/exhaustion/large_failures.h"

namespace {

// Larger than a table's slots, smaller than the points they keep.
constexpr std::size_t kPointsOnly = 64 * 1024;

TEST(KgrKeptTablesExhaustion, OffsetTablesWithoutRoomForTheirPointsStayEmpty)
{
    const KgeoPoint base{100, 200};
    const KgeoPoint points[3] = {{101, 200}, {100, 201}, {99, 200}};
    const KgrRoundArcKey key{1, 2, {1, 0}, {-1, 0}};
    KgrRoundArcCache arcs;
    {
        const LargeFailures failing(1, kPointsOnly);
        EXPECT_THROW(arcs.Store(key, base, points, 3), std::bad_alloc);
    }
    int count = 0;
    EXPECT_EQ(arcs.Find(key, &count), nullptr);
    arcs.Store(key, base, points, 3);
    const KgeoPoint* kept = arcs.Find(key, &count);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kept[2].x, -1);

    KgrSmallArcTable small;
    const KgeoPoint from{1, 0}, to{-1, 0};
    {
        const LargeFailures failing(1, kPointsOnly);
        EXPECT_THROW(small.Store(1, 2, from, to, base, points, 3), std::bad_alloc);
    }
    EXPECT_EQ(small.Find(1, 2, from, to, &count), nullptr);
    small.Store(1, 2, from, to, base, points, 3);
    kept = small.Find(1, 2, from, to, &count);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kept[1].y, 1);
}

// A shape whose runs cannot all be kept is not found: it is drawn again rather than answered with runs
// that were never stored.
TEST(KgrKeptTablesExhaustion, AShapeWhoseRunsFailIsNotFound)
{
    GdiShapeCache cache;
    // A triangle over a filled 64-pixel square keeps 64 runs: 16 shapes fill the runs' first 1,024 places,
    // and the 17th grows them past 4 KB. The triangles differ in their width.
    const auto store = [&](int width) {
        GdiSurface& scratch = cache.Scratch(GdiShapeCache::kMaxSide, GdiShapeCache::kMaxSide);
        for (int y = 0; y <= GdiShapeCache::kMaxSide; ++y) {
            for (int x = 0; x <= GdiShapeCache::kMaxSide; ++x)
                scratch.Row32(y)[x] = 1;
        }
        const GdiPoint points[3] = {{0, 0}, {width, 0}, {0, GdiShapeCache::kMaxSide}};
        int runCount = 0;
        cache.Store(points, 3, GdiFillRule::Alternate, 0, 0, &runCount);
    };
    const auto find = [&](int width, int* runCount) {
        const GdiPoint points[3] = {{0, 0}, {width, 0}, {0, GdiShapeCache::kMaxSide}};
        bool missedBefore = false;
        return cache.Find(points, 3, GdiFillRule::Alternate, runCount, &missedBefore);
    };
    for (int width = 1; width <= 16; ++width)
        store(width);
    int runCount = -1;
    {
        const LargeFailures failing(1, 4096);
        EXPECT_THROW(store(17), std::bad_alloc);
    }
    EXPECT_EQ(find(17, &runCount), nullptr);
    EXPECT_EQ(runCount, 0);
    EXPECT_NE(find(16, &runCount), nullptr);
    EXPECT_EQ(runCount, GdiShapeCache::kMaxSide + 1);
    store(17);
    EXPECT_NE(find(17, &runCount), nullptr);
    EXPECT_EQ(runCount, GdiShapeCache::kMaxSide + 1);
}

}  // namespace
