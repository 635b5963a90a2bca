// The arcs a device keeps between redraws: found by their words, walks kept for one scale at a time, and
// the room for both bounded.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/kgr_compact_arcs.h"

namespace {

KgrCompactArcs::Arc ArcAt(std::int32_t x)
{
    KgrCompactArcs::Arc arc;
    arc.key = {1, x + 10, 0, x, 0, x - 10, 0};
    arc.middle = {x, 10};
    return arc;
}

const std::vector<KgeoPoint> kWalk = {{10, 0}, {0, 10}, {-10, 0}};

TEST(KgrCompactArcs, ArcsAreFoundByTheirWordsAndWalksByTheScale)
{
    KgrCompactArcs kept;
    for (std::int32_t x = 0; x < 5000; x += 5)   // past the first table's size: the table grows
        ASSERT_NE(kept.Keep(ArcAt(x)), nullptr);
    KgrCompactArcs::Arc* arc = kept.Find(ArcAt(2500).key);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->middle, (KgeoPoint{2500, 10}));
    // In the order they were kept (read front to back), and out of it.
    for (const std::int32_t x : {2505, 2510, 10, 15, 4995, 0, 2505})
        EXPECT_EQ(kept.Find(ArcAt(x).key)->middle, (KgeoPoint{x, 10})) << x;
    EXPECT_EQ(kept.Find(ArcAt(2511).key), nullptr);
    KgrCompactArcs::Key other = ArcAt(2500).key;
    other[0] = 0;   // the other direction is another arc
    EXPECT_EQ(kept.Find(other), nullptr);

    EXPECT_TRUE(kept.Walk(*arc).empty());
    kept.KeepWalk(*arc, kWalk);
    EXPECT_EQ(std::vector<KgeoPoint>(kept.Walk(*arc).begin(), kept.Walk(*arc).end()), kWalk);

    KgrCompactArcs::Scale same;
    kept.UseScale(same);
    EXPECT_EQ(kept.Walk(*arc).size(), kWalk.size());
    KgrCompactArcs::Scale zoomed;
    zoomed.ratioNum = 2;
    kept.UseScale(zoomed);   // the walks go, the arcs stay
    EXPECT_TRUE(kept.Walk(*kept.Find(ArcAt(2500).key)).empty());
    EXPECT_EQ(kept.ArcCount(), 1000u);
    EXPECT_EQ(kept.WalkPointCount(), 0u);
}

TEST(KgrCompactArcs, RoomIsBounded)
{
    KgrCompactArcs kept(4, 5);
    for (std::int32_t x = 0; x < 4; ++x)
        ASSERT_NE(kept.Keep(ArcAt(x)), nullptr);
    EXPECT_FALSE(kept.HasRoom());
    EXPECT_EQ(kept.Keep(ArcAt(99)), nullptr);

    kept.KeepWalk(*kept.Find(ArcAt(0).key), kWalk);
    kept.KeepWalk(*kept.Find(ArcAt(1).key), kWalk);   // 6 points would pass the 5 allowed
    EXPECT_EQ(kept.Walk(*kept.Find(ArcAt(0).key)).size(), 3u);
    EXPECT_TRUE(kept.Walk(*kept.Find(ArcAt(1).key)).empty());
    EXPECT_EQ(kept.WalkPointCount(), 3u);

    // A new scale with every room taken starts afresh: the arcs of lists that may be gone are dropped.
    KgrCompactArcs::Scale mirrored;
    mirrored.xsign = -1;
    kept.UseScale(mirrored);
    EXPECT_EQ(kept.ArcCount(), 0u);
    EXPECT_EQ(kept.Find(ArcAt(0).key), nullptr);
    EXPECT_NE(kept.Keep(ArcAt(99)), nullptr);
}

}  // namespace
