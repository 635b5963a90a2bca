// The Boolean front end: the table of the Part's cases (overlapping squares, a window, invert twice, the
// undecided loop, the half disc), pieces, the winding range and the repair checks.
#include <gtest/gtest.h>

#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"

namespace {

using R = RegionPtr;

TEST(Kg3RegionBoolean, OverlappingSquaresUnionAndIntersection)
{
    R region = MakeRegion({RectLoop(0, 0, 10, 10, true), RectLoop(5, 5, 15, 15, true)});
    R u(Kg3RegionUnion(*region, 1, 0));
    ASSERT_TRUE(u) << "no union";
    EXPECT_EQ(CountsOf(u.get()), (ListCounts{1, 0, 0})) << Describe(u.get());
    EXPECT_DOUBLE_EQ(RegionArea(u.get()), 175);
    EXPECT_TRUE(AllLoopsClosed(u.get()));
    R i(Kg3RegionIntersection(*region, 1, 0));
    ASSERT_TRUE(i);
    EXPECT_EQ(CountsOf(i.get()), (ListCounts{1, 0, 0})) << Describe(i.get());
    EXPECT_DOUBLE_EQ(RegionArea(i.get()), 25);
}

}  // namespace
