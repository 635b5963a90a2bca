// Figures when the stream finds no room for a record: the growth of the stream fails, and the figure is
// dropped whole (no record of it left, nothing more of it written) with the out-of-memory error posted
// once; the next figure is written whole again.
#include "drawmodes/kpat_dsm_draw.h"

#include <cmath>
#include <memory>
#include <vector>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "testing/exhaustion/large_failures.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_status.h"

namespace {

// The stream starts with 1024 words; its first growth asks for 8 KiB. Every figure below needs more than
// the start size, and the allocations of its own that reach this size are made before the failures are
// armed (a first draw in full warms the scratch the modes keep between figures; the ring is made first).
constexpr std::size_t kStreamGrowth = 8 * 1024;
constexpr int kFailures = 8;

using StreamExhaustion = DrawModesTest;

// A clockwise ring of n plain points (n records of 4 words each, well past the stream's start size).
KpatPolygon Ring(int n)
{
    std::vector<KgeoPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = -6.283185307179586 * i / n;
        points.push_back({static_cast<std::int32_t>(100000 * std::cos(a)), static_cast<std::int32_t>(100000 * std::sin(a))});
    }
    return KpatPolygon(points.data(), n);
}

KpatPolyline Zigzag(int n)
{
    std::vector<KpatVertex> points;
    for (std::int32_t i = 0; i < n; ++i)
        points.push_back(Point(i * 1000, i % 2 * 1000, 100));
    return Track(points);
}

void ExpectDroppedWithOneError(const char* name)
{
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0) << name;
    EXPECT_TRUE(KpatPrimitiveBuffer::Shared().FigureCut()) << name;
    EXPECT_EQ(KErrorStack::Top(), 0) << name << ": the error is posted once per figure";
    EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory) << name;
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere) << name;
}

// A track through a mode entry: drawn whole once, then with the stream's growth failing (nothing of it
// and one error), then whole again, record for record as the first time. The wide mode writes the outline
// from its chains (AddVertexRecord), the draw mode in place (PolygonRoom).
TEST_F(StreamExhaustion, AFigureWithoutRoomIsDroppedWholeWithTheOutOfMemoryError)
{
    const KpatPolyline track = Zigzag(200);
    for (const bool inPlace : {false, true}) {
        const char* name = inPlace ? "draw mode" : "wide mode";
        auto make = [&]() -> std::unique_ptr<KpatDsmWide> {
            return inPlace ? std::make_unique<KpatDsmDraw>() : std::make_unique<KpatDsmWide>();
        };
        std::vector<StreamRecord> whole;
        {
            const std::unique_ptr<KpatDsmWide> mode = make();
            mode->DrawPolyline(track);
            whole = ReadStream();
            ASSERT_EQ(whole.size(), 1u) << name;
            ASSERT_GT(KpatPrimitiveBuffer::Shared().Cursor(), KpatPrimitiveBuffer::kStartStreamWords) << name;
        }
        KErrorStack::Clear();
        const std::unique_ptr<KpatDsmWide> mode = make();
        {
            const LargeFailures failures(kFailures, kStreamGrowth);
            mode->DrawPolyline(track);
            EXPECT_LT(failures.Left(), kFailures) << name;
        }
        ExpectDroppedWithOneError(name);
        mode->DrawPolyline(track);
        EXPECT_FALSE(KpatPrimitiveBuffer::Shared().FigureCut()) << name;
        const std::vector<StreamRecord> again = ReadStream();
        ASSERT_EQ(again.size(), 1u) << name;
        EXPECT_EQ(again[0].vertices, whole[0].vertices) << name;
    }
}

// A composite figure (a batch): the records written before the one that finds no room go with it, and
// those after it are refused, until the next figure begins.
TEST_F(StreamExhaustion, ABatchCutInTheMiddleKeepsNothingOfItsFigure)
{
    const KpatPolygon ring = Ring(300);
    KErrorStack::Clear();
    KpatDsmBase mode;
    {
        const KpatDsmBatch batch(mode);
        mode.AddCircle(KgeoCircle(KgeoPoint{0, 0}, 500), KpatPrimSolid);
        mode.AddBox(KgeoBox(0, 0, 10, 10), KpatPrimHole);
        {
            const LargeFailures failures(kFailures, kStreamGrowth);
            mode.AddPolygon(ring, KpatPrimSolid);
            EXPECT_LT(failures.Left(), kFailures);
        }
        mode.AddCircle(KgeoCircle(KgeoPoint{0, 0}, 700), KpatPrimSolid);
        EXPECT_EQ(mode.PolygonRoom(4), nullptr);
        mode.AddPolygon(Square(0, 0, 100), KpatPrimSolid);
    }
    ExpectDroppedWithOneError("batch");
    EXPECT_EQ(mode.DrawOblong(KgeoOblong(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 100)), 1);
    EXPECT_EQ(Kinds(), "1/1");
    EXPECT_EQ(KErrorStack::Top(), 0);
}

}  // namespace
