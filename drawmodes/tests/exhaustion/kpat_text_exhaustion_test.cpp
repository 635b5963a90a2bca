// A text drawn through a mode's text entry when memory runs out inside it: the exception that escapes
// leaves the mode's batches closed, so that the next figure of the mode is written whole.
#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_simple.h"

#include <memory>
#include <new>
#include <string>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "testing/exhaustion/large_failures.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"

namespace {

class TextExhaustion : public DrawModesTest {
protected:
    const FontTestDir dir_;
    const std::unique_ptr<KgeoFont> font_ = std::make_unique<KgeoFont>(
        dir_.Write("demo.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont())).c_str(), 1, 1);
};

const KgeoVectorText kReversed({1000, 2000}, "III", 1600, 1600, 400, 200, 0, 0, 800, 1, 200, 60, 0, 0);
const KgeoOblong kOblong(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 100);

TEST_F(TextExhaustion, AnExceptionOutOfATextLeavesTheBatchClosed)
{
    KpatDsmDraw mode;
    mode.SetDefaultFonts(font_.get(), font_.get());
    mode.DrawOblong(kOblong);
    const std::string alone = Kinds();
    bool threw = false;
    try {
        const LargeFailures failures(1, 1);
        mode.DrawText(kReversed);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    ASSERT_TRUE(threw) << "an allocation of the text throws";
    EXPECT_EQ(mode.BatchFlag(), 0);
    mode.DrawOblong(kOblong);
    EXPECT_EQ(Kinds(), alone) << "the next figure alone in the stream";
}

// The simple mode hands a text's parts to its inner modes, whose batches it holds open for the text.
TEST_F(TextExhaustion, AnExceptionOutOfASimpleModeTextLeavesItsInnerBatchesClosed)
{
    KpatDsmSimple mode;
    mode.DrawOblong(kOblong);
    const std::string alone = Kinds();
    bool threw = false;
    try {
        const LargeFailures failures(1, 1);
        mode.DrawVectorText(kReversed, font_.get(), font_.get(), 0);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    ASSERT_TRUE(threw) << "an allocation of the text throws";
    EXPECT_EQ(mode.CompositeState(), 0);
    mode.DrawOblong(kOblong);
    mode.DrawOblong(kOblong);
    EXPECT_EQ(Kinds(), alone) << "each figure alone in the stream";
}

}  // namespace
