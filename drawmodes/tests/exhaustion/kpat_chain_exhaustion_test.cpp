// Track outlines when memory runs out while their sides are built: an allocation of the left or right
// chain fails in the middle of an outline, and the outline is dropped whole with the out-of-memory error
// posted, never written cut short.
#include "drawmodes/kpat_dsm_draw.h"

#include <memory>
#include <vector>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "testing/exhaustion/large_failures.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"

namespace {

// The chains' growth beyond their start size of 1024 records fails, not the small blocks of the figures.
// A chain tries to grow at every append once it is full, so each failure loses one record in the middle
// of the outline, and the chains grow again after the last.
constexpr std::size_t kLargeAllocation = 16 * 1024;
constexpr int kLargeFailures = 64;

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
    enum class Failing { Both, Left, Right };   // the chain whose growth fails; the other is grown first
    struct Case {
        const char* name;
        bool draw;     // the draw mode (polygon records), else the wide mode (polylines)
        bool square;
        Failing failing;
    };
    for (const Case c : {Case{"wide round", false, false, Failing::Both}, Case{"draw round", true, false, Failing::Both},
                         Case{"draw square", true, true, Failing::Both}, Case{"wide round left", false, false, Failing::Left},
                         Case{"wide round right", false, false, Failing::Right}, Case{"wide square left", false, true, Failing::Left},
                         Case{"wide square right", false, true, Failing::Right}}) {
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
        if (c.failing == Failing::Left)
            KpatSecondSide::Shared().Grow(4096);
        else if (c.failing == Failing::Right)
            KpatPrimitiveBuffer::Shared().ReserveVertices(4096);
        {
            const LargeFailures failures(kLargeFailures, kLargeAllocation);
            mode->DrawPolyline(track);
            EXPECT_EQ(failures.Left(), 0) << c.name;
        }
        EXPECT_EQ(ReadStream().size(), 0u) << c.name;
        EXPECT_EQ(Code(), KgeoStatusNoMemory) << c.name;
        EXPECT_EQ(Severity(), KSeveritySevere) << c.name;
        // The next outline is drawn whole again.
        mode->DrawPolyline(track);
        EXPECT_EQ(ReadStream().size(), 1u) << c.name;
    }
}

}  // namespace
