// A mode made while its start buffers cannot be allocated: its construction throws std::bad_alloc and
// leaves no trace of itself. Nothing counts it as live, so the next mode on the thread allocates the
// buffers afresh at their start sizes, and grows them as any first mode does.
#include "drawmodes/kpat_dsm_draw.h"

#include <new>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "testing/exhaustion/large_failures.h"

namespace {

using ModeStartExhaustion = DrawModesTest;

// The start sizes: the stream 1024 words (4 KiB), the vertex scratch and the second side 1024 records of
// 16 bytes each (16 KiB).
constexpr std::size_t kStartStream = 4 * 1024;
constexpr std::size_t kStartRecords = 16 * 1024;

void ExpectFreshModeStarts(const char* name)
{
    const KpatDsmDraw mode;
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    EXPECT_EQ(b.LiveModes(), 1) << name;
    EXPECT_EQ(b.StreamCapacity(), KpatPrimitiveBuffer::kStartStreamWords) << name;
    EXPECT_EQ(b.VertexCapacity(), KpatPrimitiveBuffer::kStartVertices) << name;
    EXPECT_EQ(KpatSecondSide::Shared().Holders(), 1) << name;
    EXPECT_EQ(KpatSecondSide::Shared().Capacity(), 1024) << name;
}

TEST_F(ModeStartExhaustion, AModeWhoseBuffersCannotBeAllocatedIsNotCountedLive)
{
    const struct {
        const char* name;
        std::size_t failing;   // the first allocation of at least this size fails
    } cases[] = {
        {"the stream", kStartStream},
        {"the vertex scratch, after the stream", kStartRecords},
    };
    for (const auto& c : cases) {
        {
            const LargeFailures failures(1, c.failing);
            EXPECT_THROW(KpatDsmDraw{}, std::bad_alloc) << c.name;
            EXPECT_EQ(failures.Left(), 0) << c.name;
        }
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), 0) << c.name;
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().StreamCapacity(), 0) << c.name << ": a part stays allocated";
        EXPECT_EQ(KpatSecondSide::Shared().Holders(), 0) << c.name;
        ExpectFreshModeStarts(c.name);
    }
}

// The second side is allocated after the base's buffers: its failure undoes the base's hold as well.
TEST_F(ModeStartExhaustion, AModeWhoseSecondSideCannotBeAllocatedIsNotCountedLive)
{
    {
        const KpatDsmBase holder;   // keeps the base's buffers, so that the second side's is the one allocated
        const LargeFailures failures(1, kStartRecords);
        EXPECT_THROW(KpatDsmDraw{}, std::bad_alloc);
        EXPECT_EQ(failures.Left(), 0);
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), 1);
        EXPECT_EQ(KpatSecondSide::Shared().Holders(), 0);
    }
    ExpectFreshModeStarts("after the second side failed");
}

}  // namespace
