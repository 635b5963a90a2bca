// A reversed text with a stroke width inside a batch: its strokes are taken back and outlined by a draw
// mode; when the stream finds no room for the outlines, the whole batch goes (the records before the text
// with it), with the out-of-memory error once.
#include "drawmodes/kpat_dsm_draw.h"

#include <memory>
#include <string>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "testing/exhaustion/large_failures.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"

namespace {

using KnockoutExhaustion = DrawModesTest;

KgeoVectorText Reversed(const char* s)
{
    return KgeoVectorText({1000, 2000}, s, 1600, 1600, 400, 200, 0, 0, 800, 1, 200, 60, 0, 0);
}

// Draws the batch: two segments and a circle, then the text; answers the cursor after the text.
int DrawBatch(KpatDsmDraw& mode, KgeoFont* font, const char* s, int* textStart)
{
    mode.OpenBatch();
    mode.AddSegment({0, 0}, {100, 0}, 0);
    mode.AddSegment({0, 50}, {100, 50}, 0);
    mode.AddCircle(KgeoCircle({-5000, 0}, 300), 0);
    *textStart = KpatPrimitiveBuffer::Shared().Cursor();
    mode.DrawVectorText(Reversed(s), font, nullptr, 0);
    const int cursor = KpatPrimitiveBuffer::Shared().Cursor();
    mode.CloseBatch();
    return cursor;
}

TEST_F(KnockoutExhaustion, OutlinesWithoutRoomTakeTheWholeBatch)
{
    const FontTestDir dir;
    const auto font = std::make_unique<KgeoFont>(
        dir.Write("demo.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont())).c_str(), 1, 1);
    const std::string text(24, 'I');
    int textStart = 0;
    {
        KpatDsmDraw warm;
        const int whole = DrawBatch(warm, font.get(), text.c_str(), &textStart);
        ASSERT_GT(whole, KpatPrimitiveBuffer::kStartStreamWords) << "the outlines need the stream to grow";
    }
    KErrorStack::Clear();
    KpatDsmDraw mode;
    {
        const LargeFailures failures(8, 8 * 1024);
        DrawBatch(mode, font.get(), text.c_str(), &textStart);
        EXPECT_LT(failures.Left(), 8);
    }
    EXPECT_TRUE(KpatPrimitiveBuffer::Shared().FigureCut());
    EXPECT_EQ(KpatPrimitiveBuffer::Shared().Cursor(), 0) << "nothing of the batch is left";
    EXPECT_EQ(KErrorStack::Top(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory);
}

}  // namespace
