// The working memory a union keeps with its thread (the pair table of source crossings, the arrays of the
// queue, the pool and the loop tracer) must never carry anything from one operation into the next: a
// union gives the same loops whatever ran before it on the thread, and whether or not another sweep of the
// thread is alive meanwhile. The expected answers come from fresh threads, whose kept memory is empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "testing/grid_copper.h"
#include "testing/grid_copper_region.h"

namespace {

using hbv_testing::GridCopperBoard;

std::unique_ptr<Kg3Region> RegionOf(const GridCopperBoard& board)
{
    return hbv_testing::CopperRegionOf(hbv_testing::GridCopper(board));
}

// Every loop of every list, curve by curve, with the curves' flags and tags.
std::string Written(const Kg3Region* r)
{
    std::string text;
    if (!r)
        return text;
    for (const Kg3LoopList* list : {&r->positive, &r->negative, &r->undecided}) {
        for (const Kg3CurveList& loop : *list) {
            for (const Kg3Curve& c : loop) {
                char curve[96];
                std::snprintf(curve, sizeof curve, " %d,%d>%d,%d/%x/%d", c.start.x, c.start.y, c.end.x, c.end.y, c.flags, c.tag);
                text += curve;
            }
            text += '\n';
        }
        text += "--\n";
    }
    return text;
}

std::string UnionWritten(const Kg3Region& region)
{
    return Written(Kg3RegionUnion(region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse).get());
}

std::string UnionWritten(const GridCopperBoard& board)
{
    return UnionWritten(*RegionOf(board));
}

template <class Input>
std::string UnionWrittenOnFreshThread(const Input& input)
{
    std::string text;
    std::thread([&] { text = UnionWritten(input); }).join();
    return text;
}

// Moves every other loop of the list, in place: the curves keep their memory and get new crossings.
void ShiftOddLoops(Kg3LoopList* loops, std::int32_t dx, std::int32_t dy)
{
    int index = 0;
    for (Kg3CurveList& loop : *loops) {
        if (index++ % 2 == 0)
            continue;
        for (Kg3Curve& c : loop) {
            c.start = {c.start.x + dx, c.start.y + dy};
            c.end = {c.end.x + dx, c.end.y + dy};
        }
    }
}

// The same curves, moved between two unions: an answer kept from the first union for a pair of them
// (the pair table is the thread's) would be taken for the second.
TEST(Kg3KeptBuffers, UnionOfMovedCurvesGivesTheirOwnLoops)
{
    const std::unique_ptr<Kg3Region> region = RegionOf(hbv_testing::ConstantDensityCopperBoard(300));
    const std::string before = UnionWritten(*region);
    ShiftOddLoops(&region->positive, 37, 23);
    const std::string expected = UnionWrittenOnFreshThread(*region);
    ASSERT_NE(expected, before);
    EXPECT_EQ(UnionWritten(*region), expected);
}

// A sweep built and left waiting while another union runs whole on the same thread: each keeps its own
// arrays.
TEST(Kg3KeptBuffers, NestedSweepsKeepTheirOwnArrays)
{
    const GridCopperBoard outerBoard = hbv_testing::FixedCopperBoard(300);
    const GridCopperBoard innerBoard = hbv_testing::ConstantDensityCopperBoard(200);
    const std::string outerExpected = UnionWrittenOnFreshThread(outerBoard);
    const std::string innerExpected = UnionWrittenOnFreshThread(innerBoard);

    const std::unique_ptr<Kg3Region> outerRegion = RegionOf(outerBoard);
    Kg3Sweep outer(*outerRegion);
    outer.SetThreshold(1);
    EXPECT_EQ(UnionWritten(innerBoard), innerExpected);
    outer.Run();
    EXPECT_EQ(UnionWritten(innerBoard), innerExpected);
    outer.SetCoincidentMode(Kg3CoincidentMode::kSkipReverse);
    EXPECT_EQ(Written(outer.ExtractRegion(Kg3TraceMode::kLeftmost).get()), outerExpected);
}

// Room asked for through Kg3ReserveLarge, below the kept size and past it (where the room is advised to
// be backed by huge pages): the vector holds what it held, has the room, and its new room takes writes.
TEST(Kg3KeptBuffers, LargeRoomKeepsTheItemsAndTakesWrites)
{
    const std::size_t kept = kKg3KeptBytes / sizeof(std::uint64_t);
    for (const std::size_t count : {std::size_t{1000}, kept, 3 * kept + 12345}) {
        std::vector<std::uint64_t> v = {7, 8, 9};
        Kg3ReserveLarge(&v, count);
        ASSERT_GE(v.capacity(), count);
        ASSERT_EQ(v, (std::vector<std::uint64_t>{7, 8, 9}));
        for (std::size_t i = v.size(); i < count; ++i)
            v.push_back(i);
        EXPECT_EQ(v[count - 1], count - 1) << count;
        const std::uint64_t* room = v.data();
        Kg3ReserveLarge(&v, count / 2);   // enough room already: nothing moves
        EXPECT_EQ(v.data(), room);
    }
}

// The advised range never leaves the bytes it is given and takes every whole 2 MiB page inside them.
TEST(Kg3KeptBuffers, HugePagesAdvisedAreThoseWhollyInside)
{
    constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
    struct Case {
        std::uintptr_t begin;
        std::size_t bytes;
        std::uintptr_t first, last;   // first == last: none
    };
    const Case cases[] = {
        {4 * kPage, 2 * kPage, 4 * kPage, 6 * kPage},             // aligned: both pages
        {4 * kPage + 1, 2 * kPage, 5 * kPage, 6 * kPage},         // one byte off: the one page wholly inside
        {4 * kPage + 1, kPage + 100, 5 * kPage, 5 * kPage},       // over a page's length, none wholly inside
        {4 * kPage - 16, 2 * kPage + 32, 4 * kPage, 6 * kPage},   // a little past both ends
        {4 * kPage + 4096, 3 * kPage, 5 * kPage, 7 * kPage},      // unaligned start: the pages after it
        {4 * kPage, kPage - 1, 4 * kPage, 4 * kPage},             // under one page
    };
    for (const Case& c : cases) {
        const Kg3HugePages pages = Kg3HugePagesInside(c.begin, c.bytes);
        EXPECT_EQ(pages.first, c.first) << c.begin << " " << c.bytes;
        EXPECT_EQ(pages.last, c.last) << c.begin << " " << c.bytes;
        EXPECT_LE(c.begin, pages.first);
        EXPECT_LE(pages.last, c.begin + c.bytes);
    }
}

}  // namespace
