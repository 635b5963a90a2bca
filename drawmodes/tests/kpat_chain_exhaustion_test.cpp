// Track outlines when memory runs out while their sides are built: an allocation of the left or right
// chain fails in the middle of an outline, and the outline is dropped whole with the out-of-memory error
// posted, never written cut short.
#include "drawmodes/kpat_dsm_draw.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"

namespace {

// The next g_largeFailures C++ allocations of at least this many bytes fail: the chains' growth beyond
// their start size of 1024 records, not the small blocks of the figures. A chain tries to grow at every
// append once it is full, so each failure loses one record in the middle of the outline, and the chains
// grow again after the last.
constexpr std::size_t kLargeAllocation = 16 * 1024;
constexpr int kLargeFailures = 64;
int g_largeFailures = 0;

void* Allocate(std::size_t bytes)
{
    if (g_largeFailures > 0 && bytes >= kLargeAllocation) {
        --g_largeFailures;
        return nullptr;
    }
    return std::malloc(bytes ? bytes : 1);
}

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t bytes)
{
    if (void* block = Allocate(bytes))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

using ChainExhaustion = DrawModesTest;

// 1200 points whose sides each take well over the chains' 1024 records: a zigzag of round joins, or a
// staircase of mitred square corners.
KpatPolyline LongTrack(bool square)
{
    std::vector<KpatVertex> points;
    for (std::int32_t i = 0; i < 1200; ++i)
        points.push_back(square ? Point((i + 1) / 2 * 1000, i / 2 * 1000, 100) : Point(i * 1000, i % 2 * 1000, 100));
    return Track(points, square ? 0x10 : 0);
}

TEST_F(ChainExhaustion, AnOutlineCutShortIsDroppedWholeWithTheOutOfMemoryError)
{
    struct Case {
        const char* name;
        bool draw;     // the draw mode (polygon records), else the wide mode (polylines)
        bool square;
    };
    for (const Case c : {Case{"wide round", false, false}, Case{"draw round", true, false}, Case{"draw square", true, true}}) {
        const KpatPolyline track = LongTrack(c.square);
        // Drawn once in full: one outline longer than the chains' start size (and the run storage of the
        // walk warmed, so that the failures below meet the chains).
        {
            std::unique_ptr<KpatDsmWide> mode = c.draw ? std::make_unique<KpatDsmDraw>() : std::make_unique<KpatDsmWide>();
            mode->DrawPolyline(track);
            const std::vector<StreamRecord> r = ReadStream();
            ASSERT_EQ(r.size(), 1u) << c.name;
            ASSERT_GT(r[0].vertices.size(), 2048u) << c.name;
        }
        KErrorStack::Clear();
        std::unique_ptr<KpatDsmWide> mode = c.draw ? std::make_unique<KpatDsmDraw>() : std::make_unique<KpatDsmWide>();
        g_largeFailures = kLargeFailures;
        mode->DrawPolyline(track);
        EXPECT_EQ(g_largeFailures, 0) << c.name;
        g_largeFailures = 0;
        EXPECT_EQ(ReadStream().size(), 0u) << c.name;
        EXPECT_EQ(Code(), KgeoStatusNoMemory) << c.name;
        EXPECT_EQ(Severity(), KSeveritySevere) << c.name;
        // The next outline is drawn whole again.
        mode->DrawPolyline(track);
        EXPECT_EQ(ReadStream().size(), 1u) << c.name;
    }
}

}  // namespace
