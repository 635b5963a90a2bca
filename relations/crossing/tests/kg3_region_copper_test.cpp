// The union of grid-aligned copper (testing/grid_copper.h: pads, pour rectangles, orthogonal and
// 45-degree tracks with many coincident and collinear edges) against Clipper's union by the non-zero rule.
// Every vertex and every crossing of such shapes lies on the integer grid, so both answers are exact: the
// areas agree exactly, and so does the membership of points away from every edge. The zero-area loops the
// union may give are slits only: abutting shapes (a track ending on another's end) keep their common side
// as a pair of opposite edges, which closes on itself where the tracing walks past it.
//
// A few hundred shapes by default; HBV_COPPER_SHAPES sets another count (the benchmark's 10^4 and 10^5
// take seconds to minutes under the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"
#include "testing/clipper_paths.h"
#include "testing/grid_copper.h"

namespace {

using hbv_testing::GridCopperBoard;
using hbv_testing::Paths;

int ShapeCount()
{
    const char* text = std::getenv("HBV_COPPER_SHAPES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 400;
}

RegionPtr RegionOf(const Paths& shapes)
{
    RegionPtr region(new Kg3Region);
    for (const hbv_testing::Path& p : shapes) {
        Kg3CurveList* loop = PolygonLoop(p);
        loop->Reverse();   // positive loops run clockwise
        region->positive.Append(loop);
    }
    return region;
}

// Every curve of the loop has its reverse in the loop: a zero-width slit walked there and back.
bool IsSlit(const Kg3CurveList& loop)
{
    for (const Kg3Curve& c : loop) {
        bool reversed = false;
        for (const Kg3Curve& d : loop)
            reversed = reversed || (d.start == c.end && d.end == c.start);
        if (!reversed)
            return false;
    }
    return true;
}

struct CopperCase {
    const char* name;
    GridCopperBoard board;
};

void PrintTo(const CopperCase& c, std::ostream* out)
{
    *out << c.name << ", " << c.board.shapes << " shapes";
}

class Kg3RegionCopper : public ::testing::TestWithParam<CopperCase> {};

TEST_P(Kg3RegionCopper, UnionAgreesWithClipper)
{
    const CopperCase& c = GetParam();
    const Paths shapes = hbv_testing::GridCopper(c.board);
    const RegionPtr region = RegionOf(shapes);
    const RegionPtr ours = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(RegionIsConsistent(ours.get()));
    const ClipperLib::Paths theirs = hbv_testing::ClipperUnion(hbv_testing::ToClipper(shapes));
    EXPECT_EQ(RegionArea(ours.get()), hbv_testing::ClipperArea(theirs)) << c.name;
    for (const Kg3CurveList& loop : ours->undecided)
        EXPECT_TRUE(IsSlit(loop)) << c.name;
    // Every edge lies on a line x = 50 a, y = 50 b or x -+ y = 50 c (the copper's step is 50 units and its
    // edges run along the axes and the diagonals through step points), so points at 13 and 1 units past a
    // step point are off every edge.
    std::mt19937 rng(c.board.seed);
    const std::int64_t width = c.board.width, height = c.board.height;
    std::uniform_int_distribution<std::int64_t> x(0, (c.board.swapXY ? height : width) - 1), y(0, (c.board.swapXY ? width : height) - 1);
    int inside = 0;
    for (int i = 0; i < 2000; ++i) {
        const KgeoPoint p{static_cast<std::int32_t>(x(rng) * c.board.step + 13), static_cast<std::int32_t>(y(rng) * c.board.step + 1)};
        const bool ourAnswer = RegionWinding(ours.get(), p) > 0;
        ASSERT_EQ(ourAnswer, hbv_testing::ClipperContains(theirs, p)) << c.name << " at " << p;
        inside += ourAnswer ? 1 : 0;
    }
    EXPECT_GT(inside, 0) << c.name;
}

GridCopperBoard Board(GridCopperBoard b, unsigned seed)
{
    b.seed = seed;
    return b;
}

// The shapes crowded onto a board of 3000 grid steps a side: tracks overlap and cross everywhere.
GridCopperBoard SmallBoard(int shapes)
{
    GridCopperBoard b;
    b.shapes = shapes;
    b.width = b.height = 3000;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Kg3RegionCopper,
    ::testing::Values(CopperCase{"fixed board", Board(hbv_testing::FixedCopperBoard(ShapeCount()), 1)},
                      CopperCase{"constant density", Board(hbv_testing::ConstantDensityCopperBoard(ShapeCount()), 2)},
                      CopperCase{"crowded small board", Board(SmallBoard(ShapeCount()), 3)},
                      CopperCase{"wide along x", Board(hbv_testing::FixedCopperBoard(ShapeCount(), 10), 4)},
                      CopperCase{"wide along y", Board(hbv_testing::FixedCopperBoard(ShapeCount(), 10, true), 4)}),
    [](const ::testing::TestParamInfo<CopperCase>& info) { return std::to_string(info.index); });

}  // namespace
